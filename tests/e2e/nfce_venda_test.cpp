// On the NFC-e demo station, with its PDV server beside the till: a fueling and a shop item sold
// and paid, the NFC-e authorised by the simulated tax authority, and the authorised document kept
// by the station valid against the official schema.
#include "e2e/caixa_e2e.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The official schemas of the NF-e/NFC-e 4.00 layout, kept in the repository.
QString pastaEsquemas() {
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../../data/xsd/nfe-4.00"));
}

// The sales screen's subtotal, which each registered item changes.
const QRect Subtotal(600, 655, 416, 90);

class CenarioNFCeE2E : public CenarioE2E {
protected:
    bool estacaoNFCe() const override { return true; }
};

// xmllint's verdict on a document against a schema (its output on failure).
::testing::AssertionResult valideEsquema(const QByteArray& xml, const QString& esquema) {
    QTemporaryDir pasta;
    QFile f(pasta.filePath(QStringLiteral("documento.xml")));
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size()) return ::testing::AssertionFailure() << "cannot write";
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmllint"), {"--noout", "--schema", esquema, f.fileName()});
    if (!p.waitForFinished(60000)) return ::testing::AssertionFailure() << "xmllint did not end";
    const QByteArray saida = p.readAll();
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "xmllint: " << saida.toStdString();
}

TEST_F(CenarioNFCeE2E, AFuelAndAShopItemAreAuthorisedInAnNFCeValidAgainstTheSchema) {
    ASSERT_TRUE(QFile::exists(pastaEsquemas() + "/procNFe_v4.00.xsd")) << pastaEsquemas().toStdString();
    // The PDV server first (it starts the simulated tax authority), then the till reaches it.
    ASSERT_TRUE(caixa_->inicieServidorNFCe());
    // The till prints its DANFE on the station's simulated receipt printer, as the README starts it.
    ASSERT_TRUE(caixa_->inicie({"/NFCE:SATDEMO", "/BEMATECH:USB"}));
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    const QString vendas = tela_.aguardeJanela(Janelas::Vendas);

    // No fiscal printer here: each item is seen registered by the subtotal it changes. The top
    // row of the pending list: nozzle 1, 20,000 L of GASOLINA COMUM at 5,799 = 115,98.
    QByteArray antes = tela_.imagem(vendas, Subtotal);
    tela_.xdotool({"mousemove", "--sync", "--window", vendas, "150", "241", "click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(caixa_->aguardeMudanca(vendas, Subtotal, antes)) << "the fueling was not registered";
    // A 3,50 soft drink: 119,48.
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    antes = tela_.imagem(vendas, Subtotal);
    tela_.digite(ProdutosDemo::Refrigerante350);
    tela_.tecle({"Return", "Return"});
    ASSERT_TRUE(caixa_->aguardeMudanca(vendas, Subtotal, antes)) << "the soft drink was not registered";

    // Paid with 200,00 in cash; the server transmits the NFC-e to the simulated authority. A box
    // the till shows instead tells why not: no need to wait longer once it has stood a while (a
    // loaded machine's authorisation may take long; a window without a title is no box).
    const qsizetype caixasAntes = caixa_->caixasMostradas().size();
    ASSERT_TRUE(caixa_->pague("1", "200,00"));
    const QDir documentos(caixa_->arquivo("DATA/SEFAZ_SIMULADA/DOCUMENTOS"));
    QElapsedTimer caixaAberta;
    AguardeCondicao(
        [&] {
            if (!documentos.entryList({"*.json"}, QDir::Files).isEmpty()) return true;
            if (caixa_->caixasMostradas().size() == caixasAntes || tela_.tituloAtivo() != Janelas::Caixa)
                caixaAberta.invalidate();
            else if (!caixaAberta.isValid())
                caixaAberta.start();
            return caixaAberta.isValid() && caixaAberta.elapsed() > 10000;
        },
        60000);
    ASSERT_FALSE(documentos.entryList({"*.json"}, QDir::Files).isEmpty())
        << "the simulated authority authorised no NFC-e; the till's boxes since the payment: "
        << caixa_->caixasMostradas().mid(caixasAntes).join(" / ").toStdString();
    // The DANFE goes to the receipt printer and the sale's closing runs to its end without a box
    // (one that holds the keyboard for a while stops the wait).
    QElapsedTimer outra;
    AguardeCondicao(
        [&] {
            if (caixa_->fechamentosConcluidos() >= 1) return true;
            const QString ativa = tela_.tituloAtivo();
            if (ativa == Janelas::Vendas || ativa == Janelas::Pagamento) outra.invalidate();
            else if (!outra.isValid()) outra.start();
            return outra.isValid() && outra.elapsed() > 5000;
        },
        60000);
    EXPECT_GE(caixa_->fechamentosConcluidos(), 1) << "a box stands over the sale's closing (the screen shows it)";
    for (int i = 0; i < 5 && caixa_->fechamentosConcluidos() < 1 && tela_.tituloAtivo() != Janelas::Vendas; ++i) {
        tela_.tecle("Return");
        caixa_->aguardeAtiva(Janelas::Vendas, 3000);
    }
    ASSERT_TRUE(caixa_->aguardeFechamentos(1));
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    ASSERT_EQ(caixa_->termine(), 0);
    ASSERT_EQ(caixa_->termineServidor(), 0);

    // The coupon of 119,48 with its two items.
    const auto cupons = caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT INDEXFIELD, TOTAL FROM CUPOM_MAIN WHERE CANCELADO = 'F'");
    ASSERT_EQ(cupons.size(), 1);
    EXPECT_EQ(cupons[0][1], "119,48");
    // Its NFC-e (model 65) authorised: status, access key, protocol and the authorised document
    // (nfeProc: the signed NFC-e with the authority's protocol).
    const auto dfe = caixa_->consulte(
        "PEMUPDV_SERVER.FDB", "SELECT MODELO, CHAVE_ACESSO, PROTOCOLO_AUTORIZACAO, XML_RETORNO FROM DFE_MAIN "
                              "WHERE INDEXFIELD_CUPOM_MAIN = " + cupons[0][0]);
    ASSERT_EQ(dfe.size(), 1);
    EXPECT_EQ(dfe[0][0], "65");
    EXPECT_EQ(dfe[0][1].size(), 44);
    EXPECT_FALSE(dfe[0][2].isEmpty());
    const QByteArray xml = dfe[0][3].toUtf8();
    ASSERT_TRUE(xml.contains("<nfeProc")) << xml.left(300).toStdString();
    // Both items (the fuel's with its ANP product code) and the total.
    QStringList faltam;
    for (const char* trecho : {"<vProd>115.98</vProd>", "<comb><cProdANP>", "<cEAN>7890001000009</cEAN>",
                               "<vProd>3.50</vProd>", "<vNF>119.48</vNF>", "<cStat>100</cStat>"})
        if (!xml.contains(trecho)) faltam << QString::fromLatin1(trecho);
    EXPECT_TRUE(faltam.isEmpty()) << "missing " << faltam.join(", ").toStdString() << " in " << xml.toStdString();
    // The approximate taxes the sales screen showed: the soft drink's 1,10 of 3,50, none zero.
    EXPECT_TRUE(xml.contains("<vTotTrib>1.10</vTotTrib>")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("<vTotTrib>0.00</vTotTrib>")) << xml.toStdString();
    EXPECT_TRUE(valideEsquema(xml, pastaEsquemas() + "/procNFe_v4.00.xsd"));
    // The DANFE came out on the receipt printer, naming the document's access key.
    QFile papel(caixa_->arquivo("DATA/IMPRESSORA_NF_SIMULADA/JORNAL.TXT"));
    ASSERT_TRUE(papel.open(QIODevice::ReadOnly)) << "nothing was printed on the receipt printer";
    const QByteArray impresso = papel.readAll();
    QString chaveImpressa = dfe[0][1];
    for (int i = 40; i > 0; i -= 4) chaveImpressa.insert(i, ' ');
    EXPECT_TRUE(impresso.contains(dfe[0][1].toLatin1()) || impresso.contains(chaveImpressa.toLatin1()))
        << impresso.right(2000).toStdString();
}

}  // namespace
