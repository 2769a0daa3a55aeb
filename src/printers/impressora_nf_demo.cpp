#include "printers/impressora_nf_demo.h"

#include "common/caminhos.h"
#include "common/processos.h"
#include "printers/dispositivo_pty.h"
#include "printers/dispositivos_nf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <memory>

namespace {

std::unique_ptr<QProcess>& programaImpressora() {
    static std::unique_ptr<QProcess> p;
    return p;
}

bool impressoraSimuladaPedida() {
    const QString porta = PortaImpressoraNFSimulada();
    for (const ImpressoraInstalada& i : ImpressorasInstaladas())
        if (i.dispositivo == porta) return true;
    return false;
}

}  // namespace

bool GraveImpressoraNFDemo(const QString& pastaEstacao) {
    const QString arquivo = caminho(pastaEstacao, "IMPRESSORAS.INI");
    if (QFileInfo::exists(encontreArquivo(pastaEstacao, QStringLiteral("IMPRESSORAS.INI")))) return true;
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly) &&
           f.write(QByteArray("[Impressoras]\r\nIMPRESSORA NF SIMULADA=") + DispositivoImpressoraNFSimulada + "\r\n") > 0 &&
           f.flush();
}

bool IniciarImpressoraNFSimulada(const QString& programa) {
    if (!impressoraSimuladaPedida()) return true;
    if (programaImpressora() && programaImpressora()->state() != QProcess::NotRunning) return true;
    const QString pasta = PastaImpressoraNFSimulada();
    const QString link = PortaImpressoraNFSimulada();
    // Another process of the station (its PDV server, a second till) already serves the port.
    if (QFileInfo::exists(link) && ProcessoDoArquivoVivo(caminho(pasta, "SIMULADOR.PID"))) return true;
    QDir().mkpath(pasta);
    // A till installed without the simulated devices' program prints nothing: each receipt then
    // tells the operator the printer did not open.
    bool ausente = false;
    auto p = InicieDispositivoPty({"--termica", "--pasta", pasta, "--porta", link}, link, programa, &ausente);
    if (!p) return ausente;
    programaImpressora() = std::move(p);
    return true;
}

void PararImpressoraNFSimulada() {
    std::unique_ptr<QProcess>& p = programaImpressora();
    if (!p) return;
    EncerreProcesso(*p);
    p.reset();
}
