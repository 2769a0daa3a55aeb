#include "dfe/sefaz_https_teste.h"
#include "dfe/transmissor_teste.h"

#include <QElapsedTimer>
#include <QTcpServer>

using namespace TransmissorTeste;

namespace {

class TransmissorHttps : public Estacao {
protected:
    int transmitaHttps(int32_t id, int tempoLimite = 5000) {
        ParametrosTransmissor p;
        QString erro;
        EXPECT_TRUE(InterpreteLinhaTransmissor(
            {QStringLiteral("/CONFIG:\"%1NFCe_1.conf\" /TIMEOUT:%2 /ENV /NFCE:%3").arg(pasta()).arg(tempoLimite).arg(id)}, p,
            erro));
        return ExecuteTransmissor(p);
    }
};

}  // namespace

TEST_F(TransmissorHttps, AuthorisedOverTlsWithTheIssuersCertificate) {
    SefazHttpsTeste sefazHttps;
    escrevaServidores(sefazHttps.base());
    insiraDocumento(60, StatusDFe::Emitindo);
    sefazHttps.resposta = retEnviNFe(chave, 100);
    EXPECT_EQ(transmitaHttps(60), SaidaTransmissor::ResultadoGravado);
    EXPECT_EQ(status(60), StatusDFe::Emitido);
    EXPECT_EQ(sefazHttps.caminhos, QStringList{QStringLiteral("/ws/NFeAutorizacao4")});
    EXPECT_EQ(sefazHttps.clientes, QStringList{QString::fromLatin1(CertificadosTeste::Sujeito)});
    ASSERT_EQ(sefazHttps.tipos.size(), 1);
    EXPECT_TRUE(sefazHttps.tipos.first().startsWith(QLatin1String("application/soap+xml")));
    EXPECT_TRUE(sefazHttps.tipos.first().contains(QLatin1String("NFeAutorizacao4/nfeAutorizacaoLote")));
}

TEST_F(TransmissorHttps, NoConnectionLeavesTheNumberFree) {
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
    const quint16 porta = livre.serverPort();
    livre.close();
    escrevaServidores(QStringLiteral("https://127.0.0.1:%1/ws").arg(porta));
    insiraDocumento(61, StatusDFe::Emitindo);
    EXPECT_EQ(transmitaHttps(61), SaidaTransmissor::ResultadoGravado);
    EXPECT_EQ(status(61), StatusDFe::SemConexaoSefaz);
}

TEST_F(TransmissorHttps, AnAuthorityNotTrustedIsNeverSentTheDocument) {
    SefazHttpsTeste sefazHttps;
    sefazHttps.resposta = retEnviNFe(QString(), 100);
    // Without the test authority's file the system's store decides, and it does not know it.
    QFile f(pasta() + QStringLiteral("NFCE/nfceServidoresHom.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("[SP]\r\nNFeAutorizacao4=" + sefazHttps.base() + "/NFeAutorizacao4\r\n").toLatin1());
    f.close();
    insiraDocumento(62, StatusDFe::Emitindo);
    EXPECT_EQ(transmitaHttps(62), SaidaTransmissor::ResultadoGravado);
    EXPECT_EQ(status(62), StatusDFe::SemConexaoSefaz);
    EXPECT_TRUE(sefazHttps.caminhos.isEmpty());
}

TEST_F(TransmissorHttps, SilenceWithinTheTimeOutIsATimeOut) {
    SefazHttpsTeste sefazHttps;
    sefazHttps.calada = true;
    escrevaServidores(sefazHttps.base());
    insiraDocumento(63, StatusDFe::Emitindo);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(transmitaHttps(63, 1500), SaidaTransmissor::ResultadoGravado);
    EXPECT_LT(t.elapsed(), 6000);
    EXPECT_EQ(status(63), StatusDFe::TimeOut);
    EXPECT_EQ(sefazHttps.caminhos.size(), 1);
}
