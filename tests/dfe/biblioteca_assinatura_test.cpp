#include "dfe/externo/biblioteca_dfe.h"

#include "dfe/externo/certificado_dfe.h"
#include "dfe/externo/configuracao_dfe.h"
#include "dfe/externo/servidores_sefaz.h"

#include "dfe/certificados_dfe_teste.h"
#include "support/dfe_documento_teste.h"
#include "support/estacao_temporaria.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString configAssinatura = QStringLiteral("Ambiente=2\r\nUF=SP\r\nNomeCertificado=") +
                                 QString::fromLatin1(CertificadosTeste::Sujeito) + QStringLiteral("\r\nVersaoManual=400\r\n");

class BibliotecaAssinatura : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(CertificadosTeste::pasta().isEmpty());
        ASSERT_TRUE(CertificadosTeste::instale(CertificadosTeste::pasta(), estacao.pasta()));
        nfce.numero = 42;
    }
    QString assine(const QString& xml) {
        QString assinado, erro;
        EXPECT_TRUE(bibliotecaDFe().AssinarXML(65, configAssinatura, xml, assinado, erro)) << erro.toStdString();
        return assinado;
    }
    EstacaoTemporaria estacao;
    DFeTeste::NFCe nfce;
};

}  // namespace

TEST_F(BibliotecaAssinatura, SignedDocumentIsValidAndVerifiesIndependently) {
    const QString assinado = assine(nfce.xml());
    ASSERT_FALSE(assinado.isEmpty());
    EXPECT_TRUE(assinado.contains(QStringLiteral("<Reference URI=\"#NFe") + nfce.chaveDoDocumento() + u'"'));
    EXPECT_TRUE(assinado.contains(QLatin1String("http://www.w3.org/2000/09/xmldsig#rsa-sha1")));
    EXPECT_TRUE(assinado.contains(QLatin1String("<X509Certificate>")));
    EXPECT_EQ(bibliotecaDFe().Validar(65, configAssinatura, 42, assinado), QString());
    QString saida;
    EXPECT_TRUE(CertificadosTeste::assinaturaConfere(assinado, &saida)) << saida.toStdString();
}

TEST_F(BibliotecaAssinatura, TamperedOrUnsignedDocumentsFail) {
    const QString assinado = assine(nfce.xml());
    // A changed total no longer matches the signature's digest.
    QString alterado = assinado;
    alterado.replace(QLatin1String("<vNF>10.00</vNF>"), QLatin1String("<vNF>1.00</vNF>"));
    ASSERT_NE(alterado, assinado);
    EXPECT_FALSE(CertificadosTeste::assinaturaConfere(alterado));
    // Unsigned: refused before the schemas.
    EXPECT_TRUE(bibliotecaDFe().Validar(65, configAssinatura, 42, nfce.xml()).contains(QLatin1String("assinado")));
    // A required element missing: the schema says which.
    QString semNatOp = assinado;
    semNatOp.replace(QLatin1String("<natOp>VENDA</natOp>"), QString());
    const QString erro = bibliotecaDFe().Validar(65, configAssinatura, 42, semNatOp);
    EXPECT_TRUE(erro.contains(QLatin1String("mod"))) << erro.toStdString();
    EXPECT_TRUE(erro.startsWith(QLatin1String("NFC-e 42: ")));
    EXPECT_FALSE(bibliotecaDFe().Validar(65, configAssinatura, 42, QStringLiteral("<NFe><infNFe>")).isEmpty());
}

TEST_F(BibliotecaAssinatura, CertificateMissingOrUnreadableIsAClearFailure) {
    QString assinado, erro;
    const QString outroNome = QStringLiteral("NomeCertificado=OUTRA EMPRESA:99999999000199\r\n");
    EXPECT_FALSE(bibliotecaDFe().AssinarXML(65, outroNome, nfce.xml(), assinado, erro));
    EXPECT_TRUE(erro.contains(QLatin1String("OUTRA EMPRESA"))) << erro.toStdString();
    // A password file other users can read is not used; the password never shows in the reason.
    QFile::setPermissions(estacao.pasta() + QStringLiteral("CERTIFICADOS/emitente.senha"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    qunsetenv("DFE_SENHA_CERTIFICADO");
    erro.clear();
    EXPECT_FALSE(bibliotecaDFe().AssinarXML(65, configAssinatura, nfce.xml(), assinado, erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(erro.contains(QLatin1String(CertificadosTeste::Senha)));
}

TEST_F(BibliotecaAssinatura, CertificateExpiryIsReadFromThePkcs12) {
    const QDate vence = bibliotecaDFe().RetorneDataVencimento(QString::fromLatin1(CertificadosTeste::Sujeito), QString());
    EXPECT_GE(vence, QDate::currentDate().addDays(363));
    EXPECT_LE(vence, QDate::currentDate().addDays(366));
    EXPECT_FALSE(bibliotecaDFe().RetorneDataVencimento(QStringLiteral("NINGUEM:000"), QString()).isValid());
    EXPECT_FALSE(bibliotecaDFe()
                     .RetorneDataVencimento(QString::fromLatin1(CertificadosTeste::Sujeito), QStringLiteral("0ABCDEF"))
                     .isValid());

    QTemporaryDir vencidos;
    ASSERT_FALSE(CertificadosTeste::gere(vencidos, -10).isEmpty());
    ASSERT_TRUE(CertificadosTeste::instale(vencidos.path(), estacao.pasta()));
    const QDate venceu = bibliotecaDFe().RetorneDataVencimento(QString::fromLatin1(CertificadosTeste::Sujeito), QString());
    EXPECT_TRUE(venceu.isValid());
    EXPECT_LT(venceu, QDate::currentDate());
}

// Signing keeps the certificate it opened until the station's certificate files change.
TEST_F(BibliotecaAssinatura, TheOpenedCertificateIsKeptUntilItsFilesChange) {
    const QString pasta = PastaCertificadosDFe(PastaEstacaoDFe());
    const QString sujeito = QString::fromLatin1(CertificadosTeste::Sujeito);
    std::shared_ptr<const CertificadoA1> primeiro, segundo, trocado;
    QString erro;
    ASSERT_TRUE(CertificadoA1Guardado(pasta, sujeito, QString(), primeiro, erro)) << erro.toStdString();
    ASSERT_TRUE(CertificadoA1Guardado(pasta, sujeito, QString(), segundo, erro));
    EXPECT_EQ(primeiro.get(), segundo.get());
    const QString assinado = assine(nfce.xml());

    QTemporaryDir outros;
    ASSERT_FALSE(CertificadosTeste::gere(outros, -10).isEmpty());
    ASSERT_TRUE(CertificadosTeste::instale(outros.path(), estacao.pasta()));
    ASSERT_TRUE(CertificadoA1Guardado(pasta, sujeito, QString(), trocado, erro));
    EXPECT_NE(trocado->numeroSerie, primeiro->numeroSerie);
    EXPECT_LT(trocado->validoAte.date(), QDate::currentDate());
    // The next signature carries the new certificate.
    const auto certificadoDe = [](const QString& xml) {
        const qsizetype a = xml.indexOf(QLatin1String("<X509Certificate>"));
        return xml.mid(a, xml.indexOf(QLatin1String("</X509Certificate>")) - a);
    };
    EXPECT_NE(certificadoDe(assine(nfce.xml())), certificadoDe(assinado));
    // Gone from the folder: no longer found.
    QFile::remove(estacao.pasta() + QStringLiteral("CERTIFICADOS/emitente.pfx"));
    EXPECT_FALSE(CertificadoA1Guardado(pasta, sujeito, QString(), trocado, erro));
}

TEST(BibliotecaDados, DocumentAndAuthorisationReadBackAsPaths) {
    DFeTeste::NFCe nfce;
    nfce.numero = 42;
    const QString proc = QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">") +
                         nfce.xml().mid(nfce.xml().indexOf(QLatin1String("<NFe"))).trimmed() +
                         QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>") +
                         nfce.chaveDoDocumento() +
                         QStringLiteral("</chNFe><dhRecbto>2026-12-14T10:11:12-03:00</dhRecbto>"
                                        "<nProt>135260000000042</nProt><cStat>100</cStat></infProt></protNFe></nfeProc>");
    const QStringList linhas = bibliotecaDFe().ReturnDadosXml(proc);
    EXPECT_TRUE(linhas.contains(QStringLiteral("NFE.IDE.NNF=42")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("NFE.EMIT.CNPJCPF=12345678000195")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("NFE.EMIT.ENDEREMIT.XLGR=AVENIDA BRASIL")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("NFE.PAG.TPAG=01")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("NFE.PAG.VPAG=10.00")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("NFE.PROCNFE.CSTAT=100")));
    // An item is the block from its number to its additional text.
    const qsizetype item = linhas.indexOf(QStringLiteral("NFE.DET.PROD.NITEM=1"));
    const qsizetype fimItem = linhas.indexOf(QStringLiteral("NFE.DET.PROD.INFADPROD="));
    ASSERT_GE(item, 0);
    ASSERT_GT(fimItem, item);
    EXPECT_GE(linhas.indexOf(QStringLiteral("NFE.DET.PROD.XPROD=NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")), item);
    EXPECT_LT(linhas.indexOf(QStringLiteral("NFE.DET.PROD.VPROD=10.00")), fimItem);
    EXPECT_TRUE(linhas.contains(QStringLiteral("NFE.TOTAL.ICMSTOT.VNF=10.00")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("NFE.PROCNFE.DHRECBTO=2026-12-14T10:11:12-03:00")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("NFE.PROCNFE.NPROT=135260000000042")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("NFE.INFNFE.ID=NFe") + nfce.chaveDoDocumento()));
    EXPECT_TRUE(bibliotecaDFe().ReturnDadosXml(nfce.xml()).contains(QStringLiteral("NFE.IDE.NNF=42")));

    for (const QString& lixo : {QString(), QStringLiteral("lixo"), QStringLiteral("<NFe><ide>"),
                                QStringLiteral("\xFE" "1\xFE")})
        EXPECT_TRUE(bibliotecaDFe().ReturnDadosXml(lixo).isEmpty()) << lixo.toStdString();
}

TEST(BibliotecaQRCode, OnlineAndOfflineTexts) {
    const QString chave = QStringLiteral("35261212345678000195650010000000421102030405");
    const QString dados = QStringLiteral("URLQRCode=https://sefaz.exemplo/qrcode\r\nvNF=10.00\r\n"
                                         "dhEmi=2026-12-07T10:00:00-03:00\r\n");
    // Online: key|2|environment|CSC id without leading zeros|SHA-1 of that text and the CSC.
    const QString online = bibliotecaDFe().GetURLQRCode(35, 2, chave, QStringLiteral("4.00"), QStringLiteral("000001"),
                                                        QStringLiteral("CSC-SEGREDO"), QString(), dados);
    const QString baseOnline = chave + QStringLiteral("|2|2|1");
    EXPECT_EQ(online, QStringLiteral("https://sefaz.exemplo/qrcode?p=") + baseOnline + u'|' +
                          QString::fromLatin1(QCryptographicHash::hash((baseOnline + QStringLiteral("CSC-SEGREDO")).toUtf8(),
                                                                       QCryptographicHash::Sha1)
                                                  .toHex()
                                                  .toUpper()));
    EXPECT_FALSE(online.contains(QLatin1String("CSC-SEGREDO")));

    // Off-line (emission type 9 in the key): day, total and the digest's bytes in hex.
    QString chaveOff = chave;
    chaveOff[34] = u'9';
    const QString offline = bibliotecaDFe().GetURLQRCode(35, 2, chaveOff, QStringLiteral("4.00"), QStringLiteral("1"),
                                                         QStringLiteral("CSC"), QStringLiteral("AB+/"), dados);
    EXPECT_TRUE(offline.contains(chaveOff + QStringLiteral("|2|2|07|10.00|41422B2F|1|"))) << offline.toStdString();
    // The address from the server list when not given.
    QTemporaryDir dir;
    QFile lista(dir.filePath(QStringLiteral("servidores.ini")));
    ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
    lista.write("; homologation\r\n[SP]\r\nQRCode=https://sp.exemplo/qr\r\n");
    lista.close();
    EXPECT_TRUE(bibliotecaDFe()
                    .GetURLQRCode(35, 2, chave, QStringLiteral("4.00"), QStringLiteral("1"), QStringLiteral("CSC"),
                                  QString(), QStringLiteral("ArquivoServidores=") + lista.fileName())
                    .startsWith(QLatin1String("https://sp.exemplo/qr?p=") + chave));
    EXPECT_TRUE(bibliotecaDFe().GetURLQRCode(35, 2, QStringLiteral("123"), {}, {}, QStringLiteral("CSC"), {}, dados).isEmpty());
}
