#include "cheques/simulador/servico_consulta_estacao.h"

#include "cheques/simulador/servico_consulta_simulado.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/processos.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>

#include <memory>

namespace {

std::unique_ptr<QProcess>& programaServico() {
    static std::unique_ptr<QProcess> p;
    return p;
}
std::unique_ptr<ServicoConsultaSimulado>& servicoInterno() {
    static std::unique_ptr<ServicoConsultaSimulado> s;
    return s;
}

bool inicieServico(int porta, const QString& programa) {
    const QString executavel =
        !programa.isEmpty() ? programa : caminho(QCoreApplication::applicationDirPath(), QStringLiteral("pdv-consulta-cheques-simulada"));
    const QString pasta = PastaServicoConsultaSimulado();
    if (QFile::exists(executavel)) {
        auto p = std::make_unique<QProcess>();
        PrepareProcessoFilho(*p);
        p->setProgram(executavel);
        p->setArguments({pasta, QString::number(porta)});
        p->start();
        // It prints its port once it listens.
        if (p->waitForStarted(5000) && p->waitForReadyRead(5000)) {
            programaServico() = std::move(p);
            return true;
        }
        frmMain().SystemLog(QStringLiteral("Falha ao iniciar o serviço de consulta de cheques simulado"));
        return false;
    }
    auto s = std::make_unique<ServicoConsultaSimulado>(pasta);
    if (!s->escute(quint16(porta))) return false;
    servicoInterno() = std::move(s);
    return true;
}

}  // namespace

QString HostServicoConsulta(const QString& host, int porta, const QString& programa) {
    if (host.trimmed().compare(QLatin1String("SIMULADOR"), Qt::CaseInsensitive) != 0) return host;
    const bool vivo = (programaServico() && programaServico()->state() == QProcess::Running) || servicoInterno();
    if (!vivo && porta > 0) inicieServico(porta, programa);
    return QStringLiteral("127.0.0.1");
}

void PareServicoConsultaSimulado() {
    if (std::unique_ptr<QProcess>& p = programaServico()) {
        EncerreProcesso(*p);
        p.reset();
    }
    servicoInterno().reset();
}
