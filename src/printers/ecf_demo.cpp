#include "printers/ecf_demo.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/processos.h"
#include "common/relogio.h"
#include "printers/configuracao_ecf.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <memory>

namespace {

std::unique_ptr<QProcess>& programa() {
    static std::unique_ptr<QProcess> p;
    return p;
}

bool simuladorVivo() { return ProcessoDoArquivoVivo(caminho(PastaECFSimulado(), "SIMULADOR.PID")); }

}  // namespace

bool GraveConfiguracaoECFDemo(const QString& pastaEstacao) {
    // The settings file the Elgin library's package lays beside the program, checked at start on
    // model 27; a station's own one stays.
    const QString elgin = caminho(pastaEstacao, "ELGIN.INI");
    if (!QFile::exists(elgin) && !SaveFileFromStringList(elgin, {QStringLiteral("[Sistema]"), QStringLiteral("CorrigeRelogioZ=0")}))
        return false;
    QStringList ini;
    const QString arquivo = caminho(pastaEstacao, "CONFIG.INI");
    if (!CarregueINI(arquivo, ini)) NovoINI(arquivo, ini);
    if (!LeiaINI(SecaoConfigECF, ChaveDispositivoECF, ini).isEmpty()) return true;
    GraveINI(SecaoConfigECF, ChavePortaECF, "1", ini);
    GraveINI(SecaoConfigECF, ChaveDispositivoECF, DispositivoSimulador, ini);
    return SalveINI(ini);
}

bool IniciarECFSimulado(const QString& programaSimulador) {
    const EstadoMain& e = frmMain();
    if (e.PortaECF <= 0 || e.ModeloECF != 1 || !DispositivoECFSimulado()) return true;
    const QString porta = DispositivoPortaECF("COM" + QString::number(e.PortaECF));
    // The program this till started is still up, or another one serves the port already.
    if (programa() && programa()->state() != QProcess::NotRunning) return true;
    if (QFileInfo::exists(porta) && simuladorVivo()) return true;
    const QString executavel = !programaSimulador.isEmpty()
                                   ? programaSimulador
                                   : caminho(QCoreApplication::applicationDirPath(), "pdv-ecf");
    auto p = std::make_unique<QProcess>();
    PrepareProcessoFilho(*p);
    p->setProgram(executavel);
    p->setArguments({"--pasta", PastaECFSimulado(), "--porta", porta});
    p->start();
    if (!p->waitForStarted(5000)) return false;
    QElapsedTimer espera;
    espera.start();
    // Ready once the port exists and the program has said who it is.
    while (!QFileInfo::exists(porta) || !simuladorVivo()) {
        if (espera.elapsed() > 5000 || p->state() == QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(1000);
            return false;
        }
        QThread::msleep(5);
    }
    programa() = std::move(p);
    return true;
}

void PararECFSimulado() {
    std::unique_ptr<QProcess>& p = programa();
    if (!p) return;
    EncerreProcesso(*p);
    p.reset();
}
