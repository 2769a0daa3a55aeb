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

int& portaServico() {
    static int porta = 0;
    return porta;
}

// The program started on the port; false when it did not say it listens (the port taken, or the
// program failed).
bool inicieProgramaServico(const QString& executavel, int porta) {
    auto p = std::make_unique<QProcess>();
    PrepareProcessoFilho(*p);
    p->setProgram(executavel);
    p->setArguments({PastaServicoConsultaSimulado(), QString::number(porta)});
    p->start();
    // It prints its port once it listens.
    if (!p->waitForStarted(5000)) return false;
    QByteArray linha;
    while (!linha.contains('\n') && p->waitForReadyRead(5000)) linha += p->readAllStandardOutput();
    bool ok = false;
    const int escutando = linha.trimmed().toInt(&ok);
    if (!ok || escutando <= 0) {
        EncerreProcesso(*p);
        return false;
    }
    portaServico() = escutando;
    programaServico() = std::move(p);
    return true;
}

bool inicieServico(int porta, const QString& programa) {
    const QString executavel =
        !programa.isEmpty() ? programa : caminho(QCoreApplication::applicationDirPath(), QStringLiteral("pdv-consulta-cheques-simulada"));
    if (QFile::exists(executavel)) {
        if (inicieProgramaServico(executavel, porta) || inicieProgramaServico(executavel, 0)) return true;
        frmMain().SystemLog(QStringLiteral("Falha ao iniciar o serviço de consulta de cheques simulado"));
        return false;
    }
    auto s = std::make_unique<ServicoConsultaSimulado>(PastaServicoConsultaSimulado());
    if (!s->escute(quint16(porta)) && !s->escute(0)) return false;
    portaServico() = s->porta();
    servicoInterno() = std::move(s);
    return true;
}

}  // namespace

EnderecoConsulta EnderecoServicoConsulta(const QString& host, int porta, const QString& programa) {
    if (host.trimmed().compare(QLatin1String("SIMULADOR"), Qt::CaseInsensitive) != 0) return {host, porta};
    const bool vivo = (programaServico() && programaServico()->state() == QProcess::Running) || servicoInterno();
    if (!vivo && (porta <= 0 || !inicieServico(porta, programa))) return {};
    return {QStringLiteral("127.0.0.1"), portaServico()};
}

void PareServicoConsultaSimulado() {
    if (std::unique_ptr<QProcess>& p = programaServico()) {
        EncerreProcesso(*p);
        p.reset();
    }
    servicoInterno().reset();
}
