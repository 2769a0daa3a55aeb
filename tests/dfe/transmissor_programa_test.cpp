#include "dfe/sefaz_https_teste.h"
#include "dfe/transmissor_teste.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

using namespace TransmissorTeste;

namespace {

// The built program, started inside the station folder as the spooler starts it.
class TransmissorPrograma : public Estacao {
protected:
    static void SetUpTestSuite() {
        prepareEstacao(true);
        QFile bd(frmMain().PastaDados + QStringLiteral("BDCONFIG.SET"));
        ASSERT_TRUE(bd.open(QIODevice::WriteOnly));
        bd.write(("SERVER.PATH=" + pasta() + "DATA/BD/\r\n").toLocal8Bit());
    }

    struct Saida {
        int codigo = -1;
        QByteArray texto;
    };
    // Runs while this process keeps serving its event loop (the test authority lives in it).
    Saida rodePrograma(const QStringList& argumentos) {
        QProcess p;
        p.setWorkingDirectory(pasta());
        p.setProcessChannelMode(QProcess::MergedChannels);
        QEventLoop laco;
        QObject::connect(&p, &QProcess::finished, &laco, &QEventLoop::quit);
        QObject::connect(&p, &QProcess::errorOccurred, &laco, &QEventLoop::quit);
        QTimer::singleShot(60000, &laco, &QEventLoop::quit);
        p.start(QStringLiteral(PDV_TRANSMISSOR), argumentos);
        laco.exec();
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll()};
    }
};

}  // namespace

TEST_F(TransmissorPrograma, TheProgramWritesTheOutcomeIntoTheRow) {
    SefazHttpsTeste sefazHttps;
    escrevaServidores(sefazHttps.base());
    insiraDocumento(70, StatusDFe::Emitindo);
    sefazHttps.resposta = retEnviNFe(chave, 100);
    const Saida s = rodePrograma({QStringLiteral("/CONFIG:\"") + pasta() + QStringLiteral("NFCe_1.conf\""),
                                  QStringLiteral("/TIMEOUT:20000"), QStringLiteral("/ENV"), QStringLiteral("/NFCE:70")});
    EXPECT_EQ(s.codigo, SaidaTransmissor::ResultadoGravado) << s.texto.toStdString();
    EXPECT_EQ(status(70), StatusDFe::Emitido);
    EXPECT_EQ(dados(70).PROTOCOLO_AUTORIZACAO, QStringLiteral("135260000000042"));
    EXPECT_EQ(sefazHttps.clientes, QStringList{QString::fromLatin1(CertificadosTeste::Sujeito)});
    EXPECT_FALSE(s.texto.contains(CertificadosTeste::Senha));
    EXPECT_FALSE(logs().contains(QLatin1String(CertificadosTeste::Senha)));
}

TEST_F(TransmissorPrograma, ExitCodesWhenNoOutcomeCanBeWritten) {
    insiraDocumento(71, StatusDFe::Emitindo);
    EXPECT_EQ(rodePrograma({QStringLiteral("/TIMEOUT:1000"), QStringLiteral("/ENV"), QStringLiteral("/NFCE:71")}).codigo,
              SaidaTransmissor::Uso);
    EXPECT_EQ(rodePrograma({QStringLiteral("/CONFIG:\"") + pasta() + QStringLiteral("NFCe_1.conf\" /TIMEOUT:1000 /ENV /NFCE:7777")})
                  .codigo,
              SaidaTransmissor::SemResultado);
    EXPECT_EQ(status(71), StatusDFe::Emitindo);
}
