#include "cash/fechamento/opcoes_fechamento.h"

#include "common/arquivos_opcoes.h"
#include "common/estado.h"
#include "common/texto.h"

OpcoesFechamentoCaixa& opcoesFechamentoCaixa() {
    static OpcoesFechamentoCaixa o;
    return o;
}

bool CarregueOpcoesFechamentoCaixa() {
    OpcoesFechamentoCaixa& o = opcoesFechamentoCaixa();
    o = OpcoesFechamentoCaixa();
    o.SenhaComplementar = ReturnSoDigitos(frmMain().CNPJ).left(8);
    const QString nome = QStringLiteral("WC6169046.PEMU");
    const LeituraOpcoes l = CarregueArquivoOpcoes(nome);
    if (l.estado == EstadoOpcoes::Ausente) return false;
    if (!l.lido() || l.linhas.isEmpty()) {
        MostreFalhaAtualizacao(QStringLiteral("Falha na atualização das configurações para fechamento de caixa."));
        return false;
    }
    const QString volume = ValorOpcao(l.linhas, QStringLiteral("VOLUME MAXIMO CUPOM COMPLEMENTAR="));
    const Valor v = OpcaoQuantidade(volume);
    // A negative volume keeps the default; the closing never asks beyond a thousand litres.
    if (v >= Valor())
        o.VolumeMaximoComplementar = v > Valor::deInteiro(1000) ? Valor::deInteiro(1000) : v;
    const QString senha = TireEspacos(ValorOpcao(l.linhas, QStringLiteral("SENHA ESPECIAL CUPOM COMPLEMENTAR=")));
    if (senha.size() > 2) o.SenhaComplementar = senha.left(10);
    return true;
}
