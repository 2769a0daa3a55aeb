#include "coupon/produtos_cartao.h"

#include "common/campos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/buffer_documento.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"

namespace {

const QString PrefixoCartao = QStringLiteral("frmVendas_Main.TEF_CartoesCombustivel_ReturnProdutosVendidos");

void logCartao(const QString& texto) {
    EstadoMain& m = frmMain();
    if (m.DebugTransacaoSitef) m.SystemLog(texto);
}

}  // namespace

bool TEF_CartoesCombustivel_ReturnProdutosVendidos(const BufferDocumento& documento, int decimais, QString& texto) {
    texto.clear();
    const bool tres = decimais == 3;
    for (const RegCupomProduto& item : documento.itens()) {
        if (item.leia<"CANCELADO">()) continue;
        RegProduto produto;
        const bool achado = ReturnProdutoMain_ByIndex(item.leia<"PRODUTO_COD">(), produto);
        const bool combustivel = item.leia<"TIPOITEM">() == 1;
        QString codigo;
        if (combustivel) {
            codigo = QStringLiteral("0");
            RegCombustivel c;
            if (ReturnCombustivel_ByBico(item.leia<"BICO_COD">(), c)) codigo = ValorToTextoLivre(c.leia<"CodigoCombustivel">());
        } else if (achado) {
            codigo = ValorToTextoLivre(produto.leia<"CODIGOBARRA">());
        }
        const QString tipo = combustivel ? QStringLiteral("COMBUSTÍVEL") : QStringLiteral("PRODUTO");
        logCartao(QStringLiteral("Passo:%1 ").arg(combustivel ? 4 : 7) + PrefixoCartao + QStringLiteral("  - ") + tipo +
                  QStringLiteral(" - (QtdCasasDecimais: ") + QString::number(decimais) + ')');
        // Cut, never rounded: the card is charged for no more than was sold.
        const Valor quantidade = item.leia<"QUANTIDADE">().corte(tres ? 3 : 2);
        const QString textoQuantidade = ValorToTextoMilhar(tres ? 3 : 2, quantidade);
        logCartao(QStringLiteral("Passo:%1 ").arg(combustivel ? (tres ? 5 : 6) : (tres ? 8 : 9)) + PrefixoCartao +
                  QStringLiteral(" - ") + tipo + QStringLiteral(" - (QuantidadeCom%1Casas: ").arg(tres ? 3 : 2) +
                  textoQuantidade + ')');
        const QString entrada = codigo + ',' + item.leia<"PRODUTO_DESC">() + ',' + ReturnSoDigitos(textoQuantidade) + ',' +
                                ReturnSoDigitos(ValorToTexto(item.leia<"TOTAL">())) + ';';
        texto += entrada;
        logCartao(QStringLiteral("Passo:10 ") + PrefixoCartao + QStringLiteral(" - RESULTADO: ") + entrada);
    }
    return true;
}

bool TEF_ReturnListaProdutosVendidos(const BufferDocumento& documento, QStringList& lista) {
    lista.clear();
    const QString fe(QChar(0xFE));
    for (const RegCupomProduto& item : documento.itens()) {
        const int tipo = item.leia<"TIPOITEM">();
        if (item.leia<"CANCELADO">() || tipo > 2) continue;
        const QString classe = tipo == 0 ? QStringLiteral("1") : tipo == 1 ? QStringLiteral("0") : QStringLiteral("2");
        lista << fe + item.leia<"PRODUTO_DESC">() + fe + fe + classe + IntToStrZeros(8, item.leia<"PRODUTO_CODPEMU">()) + fe +
                     fe + ValorToTexto3Dec(item.leia<"QUANTIDADE">()) + fe + fe +
                     ValorToTexto3Dec(item.leia<"PRECO_VENDA">()) + fe + fe + ValorToTexto(item.leia<"TOTAL">()) + fe;
    }
    return !lista.isEmpty();
}

bool ConsumoAutorizado(int32_t associado, const QStringList& informacoes) {
    if (associado < 1 || informacoes.isEmpty()) return false;
    return ReturnRestoItemPrefixo(informacoes, QStringLiteral("CONSUMO.AUTORIZADO=")) == QLatin1String("T");
}

Valor ReturnLimiteConsumoDisponivel(int32_t associado, const QStringList& informacoes) {
    if (!ConsumoAutorizado(associado, informacoes)) return {};
    return TextoToValor(ReturnRestoItemPrefixo(informacoes, QStringLiteral("CONSUMO.LIMITE_DISPONIVEL=")));
}
