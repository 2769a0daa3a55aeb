#include "printers/balanca_demo.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/processos.h"
#include "printers/balanca.h"
#include "printers/dispositivo_pty.h"
#include "printers/simulador/balanca_simulada.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <memory>

namespace {

std::unique_ptr<QProcess>& programaBalanca() {
    static std::unique_ptr<QProcess> p;
    return p;
}

}  // namespace

bool IniciarBalancaSimulada(const QString& programa) {
    QStringList ini;
    if (!CarregueINI(ArquivoConfigINI(), ini)) return true;
    if (LeiaINI(SecaoConfigBalanca, ChaveDispositivoBalanca, ini) != QLatin1String("SIMULADOR")) return true;
    const int porta = LeiaINI(SecaoConfigBalanca, ChavePortaBalanca, ini).toInt();
    if (porta <= 0 || LeiaINI(SecaoConfigBalanca, ChaveModeloBalanca, ini).toInt() <= 0) return true;
    if (programaBalanca() && programaBalanca()->state() != QProcess::NotRunning) return true;
    const QString pasta = PastaBalancaSimulada();
    QDir().mkpath(pasta);
    // Something on the plate for a first sale.
    if (!QFileInfo::exists(caminho(pasta, "BALANCA.INI"))) {
        EstadoBalancaSimulada e;
        e.peso = Valor::deBruto(12500);
        GraveEstadoBalancaSimulada(pasta, e);
    }
    const QString link = DispositivoPortaBalanca(porta);
    // A till installed without the simulated devices' program sells without the scale: each
    // reading then tells the operator it had no answer.
    bool ausente = false;
    auto p = InicieDispositivoPty({"--balanca", "--pasta", pasta, "--porta", link}, link, programa, &ausente);
    if (!p) return ausente;
    programaBalanca() = std::move(p);
    return true;
}

void PararBalancaSimulada() {
    std::unique_ptr<QProcess>& p = programaBalanca();
    if (!p) return;
    EncerreProcesso(*p);
    p.reset();
}
