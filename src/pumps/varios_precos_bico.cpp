#include "pumps/varios_precos_bico.h"

#include "common/campos.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/layouts_bicos.h"
#include "pumps/precos_bombas.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"

#include <QFile>

namespace {

QString linhaPreco(Valor preco, Valor quantidade, const QString& unidade, const QString& descricao) {
    QString r;
    for (const QString& c : {ValorToTextoMilhar(3, preco), ValorToTextoMilhar(3, quantidade) + ' ' + unidade,
                             ValorToTextoMilhar(2, ArredondeValor(2, preco.vezes(quantidade))), descricao})
        r += DelimitadorCampos + c + DelimitadorCampos;
    return r;
}

}  // namespace

QStringList LinhasPrecosBico(int32_t numero, bool abastecimento, Valor quantidade, Valor preco, QString* titulo) {
    const QString arquivo = ArquivoDados(QStringLiteral("PPBICO.DAT"));
    if (numero < 1 || numero > 999 || !opcoesPrecosBombas().VariosPrecosPorBico || !QFile::exists(arquivo)) return {};
    RegBico b;
    if (!ReturnBico_ByCodigoVenda(numero, b)) {
        MostreErro(QStringLiteral("Não foi possível ler informações do bico ") + QString::number(numero) +
                   QStringLiteral(" para seleção do preço de venda!"));
        return {};
    }
    RegProduto p;
    if (!ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p)) {
        MostreErro(QStringLiteral("Não foi possível ler informações do produto vinculado ao bico ") + QString::number(numero) +
                   QStringLiteral(" para seleção do preço de venda!"));
        return {};
    }
    const QString unidade = ReturnSiglaUnidade(p.leia<"UNIDADE">());
    const Valor bomba = abastecimento ? preco : p.leia<"VENDAFINAL">();
    const Valor qtde = abastecimento ? quantidade : Valor();
    QStringList linhas{linhaPreco(bomba, qtde, unidade, QStringLiteral("PREÇO DA BOMBA (PADRÃO)"))};
    const FimVarredura fim = VarraArquivo<LayoutPrecoBico>(arquivo, [&](const RegPrecoBico& r, int64_t) {
        if (r.leia<"CodigoPemuBico">() == b.leia<"CodigoPemu">())
            linhas << linhaPreco(r.leia<"Preco">(), qtde, unidade, UpperCaseAcentuado(r.leia<"Descricao">()));
        return false;
    });
    if (fim == FimVarredura::SemArquivo || linhas.size() == 1) return {};
    if (titulo)
        *titulo = QStringLiteral("  BICO ") + QString::number(numero) + QStringLiteral("  (") +
                  PrimeirasMaiusculas(b.leia<"Identificacao">()) + ')';
    return linhas;
}

bool EscolhaPrecoBico(int32_t numero, bool abastecimento, Valor quantidade, Valor preco, Valor& escolhido) {
    QString titulo;
    const QStringList linhas = LinhasPrecosBico(numero, abastecimento, quantidade, preco, &titulo);
    if (linhas.isEmpty()) return false;
    PedidoOperador pedido;
    pedido.tipo = TipoPedido::Escolha;
    pedido.titulo = QStringLiteral("Selecione o preço de venda do bico");
    pedido.texto = titulo + QStringLiteral("\rSelecione o preço de venda que será utilizado");
    for (const QString& l : linhas) {
        QStringList c;
        SepareCampos(DelimitadorCampos, l, c);
        // A plain nozzle sale shows only the price and its description.
        pedido.botoes << (abastecimento ? c.join(QStringLiteral("   ")) : c.value(0) + QStringLiteral("   ") + c.value(3));
    }
    const RespostaOperador r = operador().responda(pedido);
    if (r.codigo < 0 || r.codigo >= linhas.size()) return false;
    escolhido = TextoToValor3Dec(ReturnCampo(0, DelimitadorCampos, linhas[r.codigo]).remove(QLatin1Char('.')));
    return true;
}

bool EscolhaPrecoBicoDigitado(int32_t numero, Valor& escolhido) { return EscolhaPrecoBico(numero, false, {}, {}, escolhido); }
