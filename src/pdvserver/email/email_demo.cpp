#include "pdvserver/email/email_demo.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/processos.h"
#include "pdvserver/email/opcoes_email.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTcpServer>

#include <memory>

namespace {

constexpr const char* SecaoEmailDemo = "E-mail - Simulador";

std::unique_ptr<QProcess>& programaSMTPDemo() {
    static std::unique_ptr<QProcess> p;
    return p;
}

}  // namespace

QString PastaSMTPSimulado() { return caminho(frmMain().PastaDados, QStringLiteral("SMTP_SIMULADO/")); }

bool CrieEmailDemo(const QString& pasta) {
    const QString arquivoConfig = caminho(pasta, QStringLiteral("CONFIG.INI"));
    QStringList config;
    CarregueINI(arquivoConfig, config);
    int porta = LeiaINI(QString::fromLatin1(SecaoEmailDemo), QStringLiteral("Porta"), config).toInt();
    if (porta <= 0) {
        QTcpServer livre;
        porta = livre.listen(QHostAddress::LocalHost, 0) ? livre.serverPort() : 8025;
    }
    const QString secao = QString::fromLatin1(SecaoEmailDemo);
    if (!GraveChaveINI(arquivoConfig, secao, QStringLiteral("SMTP"), QStringLiteral("SIMULADOR")) ||
        !GraveChaveINI(arquivoConfig, secao, QStringLiteral("Porta"), QString::number(porta)))
        return false;
    const QString dados = caminho(pasta, QStringLiteral("DATA/"));
    if (QFile::exists(caminho(dados, QString::fromLatin1(ArquivoOpcoesEmail)))) return true;
    OpcoesEmail o;
    o.Ativo = true;
    o.Servidor = QStringLiteral("localhost");
    o.Porta = porta;
    o.STARTTLS = o.Autenticar = true;
    o.Remetente = QStringLiteral("posto.demonstracao@exemplo.com.br");
    o.Usuario = QStringLiteral("posto");
    o.Senha = QStringLiteral("segredo");
    return SalveOpcoesEmail(dados, o);
}

bool IniciarSMTPSimulado(const QString& programa) {
    QStringList config;
    CarregueConfigINI(config);
    if (LeiaINI(QString::fromLatin1(SecaoEmailDemo), QStringLiteral("SMTP"), config) != QLatin1String("SIMULADOR")) return true;
    std::unique_ptr<QProcess>& p = programaSMTPDemo();
    if (p && p->state() != QProcess::NotRunning) return true;
    p = std::make_unique<QProcess>();
    PrepareProcessoFilho(*p);
    p->setProgram(!programa.isEmpty() ? programa
                                      : caminho(QCoreApplication::applicationDirPath(), QStringLiteral("pdv-smtp-simulado")));
    p->setArguments({LeiaINI(QString::fromLatin1(SecaoEmailDemo), QStringLiteral("Porta"), config), PastaSMTPSimulado(),
                     caminho(frmMain().PastaDados, QString::fromLatin1(ArquivoCertificadoSMTP))});
    p->start();
    // It prints its port once it listens, its certificate written.
    if (p->waitForStarted(5000) && p->waitForReadyRead(10000)) return true;
    frmMain().SystemLog(QStringLiteral("Servidor de e-mail simulado não iniciado: ") + p->errorString());
    EncerreProcesso(*p);
    p.reset();
    return false;
}

void PararSMTPSimulado() {
    std::unique_ptr<QProcess>& p = programaSMTPDemo();
    if (!p) return;
    EncerreProcesso(*p);
    p.reset();
}
