#include "dfe/simulador/sefaz_demo.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/processos.h"
#include "common/verificacao_constantes.h"
#include "dfe/externo/configuracao_dfe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>

#include <memory>

namespace {

constexpr const char* SecaoSefazDemo = "NFC-e - Simulador";
constexpr const char* CnpjSefazDemo = "12345678000195";

std::unique_ptr<QProcess>& programaSefazDemo() {
    static std::unique_ptr<QProcess> p;
    return p;
}

bool graveArquivoSefazDemo(const QString& arquivo, const QByteArray& bytes, bool privado = false) {
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    if (privado) f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.write(bytes) == bytes.size() && f.flush();
}

// The test certificates' script, which the build puts beside the program.
QString scriptCertificadosDemo() {
    const QString s = caminho(QCoreApplication::applicationDirPath(), QStringLiteral("certificados-dfe-teste"));
    return QFile::exists(s) ? s : QString();
}

bool crieCertificadosDemo(const QString& pasta, QString& erro) {
    const QString certificados = caminho(pasta, QStringLiteral("CERTIFICADOS"));
    if (QFile::exists(caminho(certificados, QStringLiteral("emitente.pfx")))) return true;
    const QString script = scriptCertificadosDemo();
    if (script.isEmpty()) {
        erro = QStringLiteral("certificados-dfe-teste not found beside the program");
        return false;
    }
    const QString sefaz = caminho(pasta, QStringLiteral("DATA/SEFAZ_SIMULADA/CERTIFICADOS"));
    // A password of this station alone, kept beside the certificate readable by its owner only.
    const QByteArray senha = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    QProcess p;
    PrepareProcessoFilho(p);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DFE_SENHA_CERTIFICADO"), QString::fromLatin1(senha));
    p.setProcessEnvironment(ambiente);
    p.start(script, {sefaz, QString::fromLatin1(CnpjSefazDemo)});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        erro = QStringLiteral("the test certificates could not be made: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    if (!QDir().mkpath(certificados) ||
        !QFile::copy(caminho(sefaz, QStringLiteral("emitente.pfx")), caminho(certificados, QStringLiteral("emitente.pfx"))) ||
        !graveArquivoSefazDemo(caminho(certificados, QStringLiteral("emitente.senha")), senha + '\n', true) ||
        !QFile::copy(caminho(sefaz, QStringLiteral("ac.pem")), caminho(certificados, QStringLiteral("ac-sefaz.pem")))) {
        erro = QStringLiteral("the certificates could not be copied into ") + certificados;
        return false;
    }
    return true;
}

int portaSefazDemo(const QStringList& config) {
    return LeiaINI(QString::fromLatin1(SecaoSefazDemo), QStringLiteral("Porta"), config).toInt();
}

}  // namespace

QString PastaSefazSimulada() { return comBarra(caminho(frmMain().PastaDados, QStringLiteral("SEFAZ_SIMULADA"))); }

bool CrieSefazDemo(const QString& pasta, QString& erro) {
    // The station's own folders: the process making it has no station of its own.
    if (!QDir().mkpath(caminho(pasta, QStringLiteral("DATA/SEFAZ_SIMULADA"))) ||
        !QDir().mkpath(caminho(pasta, QStringLiteral("NFCE"))) || !QDir().mkpath(caminho(pasta, QStringLiteral("NFE")))) {
        erro = QStringLiteral("the NFC-e folders could not be made");
        return false;
    }
    if (!crieCertificadosDemo(pasta, erro)) return false;
    const QString arquivoConfig = caminho(pasta, QStringLiteral("CONFIG.INI"));
    QStringList config;
    CarregueINI(arquivoConfig, config);
    int porta = portaSefazDemo(config);
    if (porta <= 0) {
        QTcpServer livre;
        porta = livre.listen(QHostAddress::LocalHost, 0) ? livre.serverPort() : 7443;
    }
    const QString secao = QString::fromLatin1(SecaoSefazDemo);
    // The loopback stands for the internet: the PDV server works on-line.
    if (!GraveChaveINI(arquivoConfig, secao, QStringLiteral("SEFAZ"), QStringLiteral("SIMULADOR")) ||
        !GraveChaveINI(arquivoConfig, secao, QStringLiteral("Porta"), QString::number(porta)) ||
        !GraveChaveINI(arquivoConfig, QStringLiteral("PDV Server"), QStringLiteral("HostsInternet"),
                       QStringLiteral("127.0.0.1"))) {
        erro = QStringLiteral("CONFIG.INI could not be written");
        return false;
    }
    QString servidores = QStringLiteral("[GERAL]\r\nArquivoAC=CERTIFICADOS/ac-sefaz.pem\r\n[SP]\r\n");
    for (const char* s : {"NFeAutorizacao4", "NFeRetAutorizacao4", "NFeConsultaProtocolo4", "NFeRecepcaoEvento4",
                          "NFeInutilizacao4", "NFeStatusServico4"})
        servidores += QStringLiteral("%1=https://127.0.0.1:%2/ws/%1\r\n").arg(QLatin1String(s)).arg(porta);
    // The consumer's query addresses of the authority's test environment, for the QR code.
    servidores += QStringLiteral("QRCode=https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode\r\n"
                                 "URLChave=https://www.homologacao.nfce.fazenda.sp.gov.br/consulta\r\n");
    namespace K = ConstantesVerificacao;
    const QString opcoes = caminho(pasta, QStringLiteral("DATA/WC6169069.PEMU"));
    if (!graveArquivoSefazDemo(caminho(pasta, QStringLiteral("NFCE/nfceServidoresHom.ini")), servidores.toLatin1()) ||
        (!QFile::exists(opcoes) &&
         !SalveListaComControle({QStringLiteral("OP69_Ambiente=2"),
                                 QStringLiteral("OP69_CertificadoDigital_SubjectName=POSTO DEMONSTRACAO LTDA:") +
                                     QLatin1String(CnpjSefazDemo),
                                 QStringLiteral("OP69_TipoCertificado=1"), QStringLiteral("Op69_IdToken=000001"),
                                 QStringLiteral("Op69_CSC=CSCDEMONSTRACAO0001"),
                                 QStringLiteral("OP69_RegimeTributario=3"),
                                 QStringLiteral("OP69_SolicitarDadosDoConsumidorNoFechamentoCupom=T")},
                                opcoes, K::ListaFiscalP1, K::ListaFiscalP2))) {
        erro = QStringLiteral("the NFC-e options could not be written");
        return false;
    }
    // The NF-e the till issues for a sale (/NFE beside /NFCE:) goes to the same authority.
    const QString opcoesNFe = caminho(pasta, QStringLiteral("DATA/WC6169080.PEMU"));
    if (!graveArquivoSefazDemo(caminho(pasta, QStringLiteral("NFE/nfeServidoresHom.ini")), servidores.toLatin1()) ||
        (!QFile::exists(opcoesNFe) &&
         !SalveListaComControle({QStringLiteral("OP80_HabilitarUsoNoPDV=T"), QStringLiteral("OP80_Ambiente=2"),
                                 QStringLiteral("OP80_CertificadoDigital_SubjectName=POSTO DEMONSTRACAO LTDA:") +
                                     QLatin1String(CnpjSefazDemo),
                                 QStringLiteral("OP80_CertificadoDigital_NumeroSerie=DEMONSTRACAO"),
                                 QStringLiteral("OP80_TipoCertificado=1"), QStringLiteral("OP80_RegimeTributario=3")},
                                opcoesNFe, K::ListaFiscalP1, K::ListaFiscalP2))) {
        erro = QStringLiteral("the NF-e options could not be written");
        return false;
    }
    return true;
}

bool IniciarSefazSimulada(const QString& programa) {
    QStringList config;
    CarregueConfigINI(config);
    if (LeiaINI(QString::fromLatin1(SecaoSefazDemo), QStringLiteral("SEFAZ"), config) != QLatin1String("SIMULADOR"))
        return true;
    std::unique_ptr<QProcess>& p = programaSefazDemo();
    if (p && p->state() != QProcess::NotRunning) return true;
    p = std::make_unique<QProcess>();
    PrepareProcessoFilho(*p);
    p->setProgram(!programa.isEmpty() ? programa
                                      : caminho(QCoreApplication::applicationDirPath(), QStringLiteral("pdv-sefaz-simulada")));
    p->setArguments({QStringLiteral("--estado"), PastaSefazSimulada(), QStringLiteral("--certificados"),
                     caminho(PastaSefazSimulada(), QStringLiteral("CERTIFICADOS")), QStringLiteral("--esquemas"),
                     PastaEsquemasDFe(), QStringLiteral("--porta"), QString::number(portaSefazDemo(config))});
    p->start();
    if (p->waitForStarted(5000)) return true;
    frmMain().SystemLog(QStringLiteral("SEFAZ simulada não iniciada: ") + p->errorString());
    p.reset();
    return false;
}

void PararSefazSimulada() {
    std::unique_ptr<QProcess>& p = programaSefazDemo();
    if (!p) return;
    EncerreProcesso(*p);
    p.reset();
}
