#include "pumps/modulo_simulado.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/processos.h"
#include "pumps/comandos_automacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <memory>

namespace {

std::unique_ptr<QProcess>& processoModulo() {
    static std::unique_ptr<QProcess> p;
    return p;
}

bool moduloVivo() { return ProcessoDoArquivoVivo(caminho(PastaModuloAutomacaoSimulado(), QStringLiteral("MODULO.PID"))); }

bool moduloSimuladoPedido() {
    QStringList config;
    if (!CarregueConfigINI(config)) return false;
    return LeiaINI(QStringLiteral("Modulo Leitura das Bombas - Configuracoes"), QStringLiteral("QEVO_Modulo"), config) ==
           QLatin1String("SIMULADOR");
}

}  // namespace

QString PastaModuloAutomacaoSimulado() { return caminho(PastaModuloAutomacao(), QStringLiteral("AUTOMACAO/SIMULADO/")); }

bool IniciarModuloAutomacaoSimulado(const QString& programa) {
    const EstadoMain& e = frmMain();
    if (!e.Config.LeituraBombasAtiva || !moduloSimuladoPedido() || moduloVivo()) return true;
    const QString pasta = PastaModuloAutomacao();
    QDir().mkpath(caminho(pasta, QStringLiteral("AUTOMACAO/REQ/")));
    QDir().mkpath(PastaModuloAutomacaoSimulado());
    QStringList argumentos{caminho(pasta, QStringLiteral("AUTOMACAO/DATA/PEMUDB_AUT.FDB")), QStringLiteral("--servir"),
                           pasta, QStringLiteral("--diario"),
                           caminho(PastaModuloAutomacaoSimulado(), QStringLiteral("DIARIO.TXT"))};
    if (!e.BancoAut.Usuario.isEmpty()) argumentos << QStringLiteral("--usuario") << e.BancoAut.Usuario;
    auto p = std::make_unique<QProcess>();
    PrepareProcessoFilho(*p);
    p->setProgram(!programa.isEmpty() ? programa
                                      : caminho(QCoreApplication::applicationDirPath(), QStringLiteral("pdv-automacao")));
    p->setArguments(argumentos);
    p->start();
    if (!p->waitForStarted(5000)) return false;
    // Serving once it has written its process file.
    QElapsedTimer espera;
    espera.start();
    while (!moduloVivo() && espera.elapsed() < 10000 && p->state() == QProcess::Running) AguardeMilissegundos(20);
    const bool vivo = moduloVivo();
    processoModulo() = std::move(p);
    return vivo;
}

bool ModuloAutomacaoSimuladoServindo() { return moduloSimuladoPedido() && moduloVivo(); }

void PararModuloAutomacaoSimulado() {
    std::unique_ptr<QProcess>& p = processoModulo();
    if (!p) return;
    EncerreProcesso(*p);
    p.reset();
}
