#include "cash/exportacao/itens_cupons.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

struct ProdutoVendido {
    int32_t produto = 0;
    QString codigoBarras, descricao;
    Valor custo, total, quantidade;
};

// Digits without the comma, zeros in front up to the width. The reader takes fixed columns, so
// a number wider than its field is held at the field's largest value and the loss logged.
QString semVirgula(const QString& texto, int largura) {
    const QString digitos = QString(texto).remove(QLatin1Char(','));
    if (digitos.size() <= largura) return digitos.rightJustified(largura, QLatin1Char('0'));
    frmMain().SystemLog(QStringLiteral("Produtos do dia para ZORI: valor ") + texto +
                        QString::fromUtf8(" maior que a coluna; exportado como o maior que cabe."));
    return QString(largura, QLatin1Char('9'));
}

QString linhaProdutoVendido(const ProdutoVendido& p, Valor estoque) {
    QString linha = p.codigoBarras + p.descricao.left(40).leftJustified(40, QLatin1Char(' ')) +
                    semVirgula(ValorToTexto3Dec(p.quantidade), 10) + semVirgula(ValorToTexto(p.total), 9);
    // Without a quantity there is no average cost: zeros, so that the line keeps its width.
    linha += semVirgula(p.quantidade > Valor() ? ValorToTexto(p.custo.divididoPor(p.quantidade)) : QString(), 9);
    linha += semVirgula(ValorToTexto3Dec(estoque < Valor() ? -estoque : estoque), 10);
    linha += estoque < Valor() ? QLatin1Char('-') : QLatin1Char('+');
    return linha;
}

}  // namespace

bool ExporteItensCupons(int32_t dia, bool progresso, QStringList& linhas) {
    EstadoMain& e = frmMain();
    auto indice = abraArquivoRegistros(caminho(e.PastaPDV, QStringLiteral("CUPOM.IDX")), RegCupomIDX::Tamanho,
                                       ModoAbertura::Leitura);
    auto cupons = abraArquivoRegistros(caminho(e.PastaPDV, QStringLiteral("CUPOM.DAT")), RegCupom::Tamanho,
                                       ModoAbertura::Leitura);
    auto itens = abraArquivoRegistros(caminho(e.PastaPDV, QStringLiteral("CUPOM_PRODUTOS.DAT")),
                                      RegCupomProduto::Tamanho, ModoAbertura::Leitura);
    auto produtos = abraArquivoRegistros(caminho(e.PastaDados, QStringLiteral("PRODUTOS.DAT")), RegProduto::Tamanho,
                                         ModoAbertura::Leitura);
    if (!indice) return false;
    RegCupomIDX entrada;
    const int32_t primeiro = BusqueRegistroPorChave(*indice, dia, entrada);
    if (primeiro == -1) return false;
    if (primeiro < 0) {
        MostreMensagem(QStringLiteral("Erro (SEEK) ao ler arquivo ") + e.PastaPDV + QStringLiteral("CUPOM.IDX!"));
        return false;
    }
    if (progresso) e.ProcessandoAbrir(QStringLiteral("Processando, aguarde..."));
    QList<ProdutoVendido> vendidos;
    QHash<QString, int> porChave;
    const int64_t n = indice->quantidade();
    for (int64_t p = primeiro; p < n; ++p) {
        if (!indice->posicione(p) || !indice->leia(entrada.dados())) continue;
        if (entrada.chave() > dia) break;
        RegCupom cupom;
        const int32_t chave = entrada.leia<"INDEXFIELD">();
        if (!cupons || BusqueRegistroPorChave(*cupons, chave, cupom) < 0 || cupom.leia<"CANCELADO">()) continue;
        RegCupomProduto item;
        const int64_t totalItens = itens ? itens->quantidade() : 0;
        for (int32_t i = itens ? BusqueRegistroPorChave(*itens, chave, item) : -1; i >= 0 && i < totalItens; ++i) {
            if (!itens->posicione(i) || !itens->leia(item.dados()) || item.chave() != chave) break;
            if (item.leia<"CANCELADO">() || item.leia<"TIPOITEM">() != 0) continue;
            const QString barras = ValorToTextoLivre(item.leia<"PRODUTO_CODBARRAS">());
            const QString grupo = QString::number(item.leia<"PRODUTO_CODPEMU">()) + QLatin1Char('|') + barras;
            auto onde = porChave.constFind(grupo);
            if (onde == porChave.constEnd()) {
                ProdutoVendido novo;
                novo.produto = item.leia<"PRODUTO_COD">();
                novo.codigoBarras = ValorToTextoLargura(13, item.leia<"PRODUTO_CODBARRAS">());
                novo.descricao = item.leia<"PRODUTO_DESC">();
                onde = porChave.insert(grupo, int(vendidos.size()));
                vendidos << novo;
            }
            ProdutoVendido& v = vendidos[*onde];
            v.custo += ArredondeValor(2, item.leia<"PRECO_CUSTO">().vezes(item.leia<"QUANTIDADE">()));
            v.total += item.leia<"TOTAL">();
            v.quantidade += item.leia<"QUANTIDADE">();
        }
        if (progresso) e.ProcessandoProgresso(int((p + 1) * 100 / n));
    }
    if (progresso) e.ProcessandoProgresso(100);
    QStringList novas;
    for (const ProdutoVendido& v : vendidos) {
        RegProduto produto;
        const bool achado = produtos && BusqueRegistroPorChave(*produtos, v.produto, produto) >= 0;
        novas << linhaProdutoVendido(v, achado ? produto.leia<"ESTOQUEATUAL">() : Valor());
    }
    if (progresso) e.ProcessandoFechar();
    if (novas.isEmpty()) return false;
    linhas = novas;
    return true;
}

bool GraveArquivoZori(const QString& dataAbertura, int32_t diaAbertura) {
    EstadoMain& e = frmMain();
    QStringList linhas;
    if (!ExporteItensCupons(diaAbertura, true, linhas)) return false;
    const QString pasta = caminho(e.PastaShare, QStringLiteral("ZORI"));
    QDir().mkpath(pasta);
    QString cnpj;
    for (QChar c : e.CNPJ)
        if (c.isDigit()) cnpj += c;
    const QString arquivo = caminho(pasta, cnpj.rightJustified(14, QLatin1Char('0')) +
                                               QString(dataAbertura).remove(QLatin1Char('/')) + QStringLiteral(".TXT"));
    QByteArray bytes;
    for (const QString& l : linhas) bytes += Codec::paraWin1252(l) + "\r\n";
    // Whole or not at all: the outside system never finds half a file under the final name.
    return SubstituaArquivo(arquivo, [&bytes](QFile& f) { return f.write(bytes) == bytes.size(); });
}
