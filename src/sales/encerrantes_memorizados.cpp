#include "sales/encerrantes_memorizados.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"
#include "sales/tela_vendas.h"

namespace {

QString milharEncerrante(Valor v, int decimais) {
    return ValorToTextoMilhar(decimais, v);
}

}  // namespace

QString ArquivoEncerrantesDigitados() { return caminho(frmMain().PastaTemp, QStringLiteral("DIGITADO.ENC")); }

bool EncerrantesMemorizados::Carregue(int32_t caixa, const QVector<RegCupomProduto>& itensAbertos) {
    linhas.clear();
    QStringList arquivo;
    if (!CarregueArquivoTexto(ArquivoEncerrantesDigitados(), arquivo)) return false;
    if (arquivo.size() <= 2 || arquivo[1].trimmed().toInt() != caixa) return false;
    for (int i = 2; i < arquivo.size(); ++i) {
        QStringList campos;
        SepareCampos(DelimitadorCampos, arquivo[i], campos);
        if (campos.size() < 2) continue;
        RegBico bico;
        RegProduto produto;
        if (!ReturnBico_ByIndex(campos[0].toInt(), bico) ||
            !ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), produto))
            continue;
        Valor vendidos;
        for (const RegCupomProduto& item : itensAbertos)
            if (item.leia<"BICO_COD">() == bico.leia<"INDEXFIELD">() && !item.leia<"CANCELADO">())
                vendidos += item.leia<"QUANTIDADE">();
        const Valor sistema = bico.leia<"EncerranteAtual">() + vendidos;
        const Valor digitado = TextoToValor3Dec(QString(campos[1]).remove('.'));
        Valor diferenca = ArredondeValor(3, digitado - sistema);
        Valor valor = ArredondeValor(2, diferenca.vezes(produto.leia<"VENDAFINAL">()));
        // Less than two cents is no fuel to sell.
        if (valor < Valor::deBruto(200)) valor = Valor();
        if (valor.zero()) diferenca = Valor();
        LinhaEncerranteMemorizado l;
        l.bico = bico.leia<"CodigoVenda">();
        l.valor = valor;
        l.colunas = {IntToStrZeros(3, l.bico), bico.leia<"Identificacao">().trimmed(), milharEncerrante(sistema, 3),
                     milharEncerrante(digitado, 3), milharEncerrante(diferenca, 3), milharEncerrante(valor, 2)};
        linhas.push_back(l);
    }
    if (linhas.empty()) return false;
    linhaAtual = 0;
    for (int i = 0; i < int(linhas.size()); ++i)
        if (!linhas[size_t(i)].valor.zero()) {
            linhaAtual = i;
            break;
        }
    Informacao = QStringLiteral("informações memorizadas em ") + arquivo[0].left(10) + QStringLiteral(" às ") +
                 arquivo[0].mid(10, 5) + '.';
    return true;
}

bool EncerrantesMemorizados::Enter() {
    if (linhaAtual < 0 || linhaAtual >= int(linhas.size())) return false;
    const LinhaEncerranteMemorizado& l = linhas[size_t(linhaAtual)];
    if (!(l.valor > Valor())) {
        MostreInformacao(QStringLiteral("O encerrante memorizado deste bico de abastecimento já foi atindigo com as "
                                        "vendas realizadas!"));
        return false;
    }
    TelaVendas* tela = telaVendas();
    if (!tela) return false;
    tela->PrepareVendaBico(l.bico, l.colunas[5]);
    return true;
}
