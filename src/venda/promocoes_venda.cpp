#include "venda/promocoes_venda.h"

#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/buffer_documento.h"
#include "coupon/descontos_venda.h"
#include "coupon/opn.h"
#include "dfe/sat/cfe_sat.h"
#include "partners/scanntech/scanntech.h"
#include "sales/tela_vendas.h"

#include <algorithm>

namespace {

// The CF-e numbers its items 1, 2, 3... leaving out cancelled items and kits, while the answer
// must reach the sale's own item numbers: the n-th item line of the list is the n-th such item.
QList<int> numerosDosItens(const QStringList& lista, const QVector<RegCupomProduto>& itens) {
    QVector<RegCupomProduto> vendidos;
    for (const RegCupomProduto& i : itens)
        if (!i.leia<"CANCELADO">() && i.leia<"TIPOITEM">() != TipoItemKit) vendidos << i;
    std::stable_sort(vendidos.begin(), vendidos.end(), [](const RegCupomProduto& a, const RegCupomProduto& b) {
        return a.leia<"NUMERO_ITEM">() < b.leia<"NUMERO_ITEM">();
    });
    QList<int> numeros;
    int proximo = 0;
    for (const QString& linha : lista) {
        QStringList c;
        SepareCamposMinimo(DelimitadorCampos, linha, c, 12);
        if (c[0] != QLatin1String("01")) continue;
        const int32_t produto = TextoToInteiro(c[1]);
        // A product the list could not read was left out of it: its row is skipped here too.
        while (proximo < vendidos.size() && vendidos[proximo].leia<"PRODUTO_COD">() != produto) ++proximo;
        numeros << (proximo < vendidos.size() ? int(vendidos[proximo++].leia<"NUMERO_ITEM">()) : 0);
    }
    return numeros;
}

// The answer with each segment's CF-e item number turned into the sale's; a segment naming no
// item of the CF-e is dropped.
QString respostaNosItensDaVenda(const QString& resposta, const QList<int>& numeros) {
    QStringList segmentos = resposta.split(u';', Qt::SkipEmptyParts);
    if (segmentos.isEmpty()) return {};
    QStringList saida{segmentos.takeFirst()};
    for (const QString& segmento : std::as_const(segmentos)) {
        QStringList f = segmento.split(u'|');
        bool ok = false;
        const int n = f[0].trimmed().toInt(&ok);
        if (!ok || n < 1 || n > numeros.size() || numeros[n - 1] <= 0) continue;
        f[0] = QString::number(numeros[n - 1]);
        saida << f.join(u'|');
    }
    return saida.join(u';') + u';';
}

}  // namespace

void ApliqueDescontosPromocionais(TelaVendas& tela) {
    EstadoMain& m = frmMain();
    // A closing tried again after its document failed keeps the promotion its items already took.
    if (m.DescontoPromocionalScannTech.bruto() > 0) return;
    if (!m.IntegracaoScannTechAtiva || !m.ModoSAT() || tela.TemTabelaPrecoEspecial() || tela.ClienteSelected ||
        !ScannTech_Iniciada())
        return;
    QStringList lista = SAT_ReturnDadosCupom(ChaveDocumentoAberto(), false);
    // An item already discounted goes without its code, so no promotion is given on top.
    for (QString& linha : lista) {
        QStringList c;
        SepareCamposMinimo(DelimitadorCampos, linha, c, 12);
        if (c[0] != QLatin1String("01") || c.size() < 12) continue;
        if (TextoToValor(c[11]).bruto() > 0) {
            c[3] = QStringLiteral("0");
            linha = JunteCamposDelimitados(DelimitadorCampos, c);
        }
    }
    const QString xml = SAT_GereXMLCFe(lista, QStringLiteral("0.07"));
    if (xml.isEmpty()) return;
    QString resposta;
    ScannTech_ConsulteDescontos(xml, resposta);
    if (resposta.isEmpty() || resposta.startsWith(u'[')) return;
    const DescontosPromocionais r = ApliqueRespostaPromocoes(
        tela.documento(), respostaNosItensDaVenda(resposta, numerosDosItens(lista, tela.documento().itens())),
        [&tela](const RegCupomProduto& item, int linha) { tela.AjusteItemDescontado(item, linha); });
    if (r.total.bruto() <= 0) return;
    m.DescontoPromocionalScannTech = r.total;
    m.DescontosScannTech = r.linhas;
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Desconto promocional"),
                                     QStringLiteral("Você economizou R$ ") + ValorToTextoMilhar(2, r.total), bdOk, mrOk, 0,
                                     0, 0);
}

void GraveDescontosPromocionaisEmitidos(const QString& chaveAcesso) {
    EstadoMain& m = frmMain();
    if (m.IntegracaoScannTechAtiva && !m.DescontosScannTech.isEmpty()) ScannTech_GraveDescontos(m.DescontosScannTech, chaveAcesso);
    EsquecaDescontosPromocionais();
}

void EsquecaDescontosPromocionais() {
    EstadoMain& m = frmMain();
    m.DescontoPromocionalScannTech = Valor();
    m.DescontosScannTech.clear();
}
