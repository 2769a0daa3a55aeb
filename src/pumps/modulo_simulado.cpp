#include "pumps/modulo_simulado.h"

#include "common/caminhos.h"
#include "common/campos.h"
#include "common/config_ini.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/processos.h"
#include "common/arquivo_substituto.h"
#include "common/calendario.h"
#include "common/opcoes_retaguarda.h"
#include "pumps/comandos_automacao.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"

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

bool GraveBicosModuloSimulado(const QString& pastaEstado) {
    QList<RegBico> bicos;
    if (!ListeRegistrosBicos(bicos)) return false;
    // The tanks read here, not through the start-up's lists: the demo writes this before them.
    QMap<int32_t, int32_t> combustivelDoTanque;
    const int32_t hoje = ReturnDiaSerialHoje();
    VarraArquivo<LayoutTanque>(ArquivoDados(ArquivoTanques), [&](const RegTanque& t, int64_t) {
        if (TanqueUtilizavel(t, hoje) && !combustivelDoTanque.contains(t.leia<"TanqueLMC">()))
            combustivelDoTanque.insert(t.leia<"TanqueLMC">(), t.leia<"IndexCombustivel">());
        return false;
    });
    QByteArray conteudo;
    for (const RegBico& b : bicos) {
        const QString hexa = b.leia<"Hexa">().trimmed();
        if (b.leia<"DELETED">() || b.leia<"INDEXFIELD">() <= 0 || hexa.isEmpty() || hexa == QLatin1String("ND")) continue;
        const int32_t tanque = b.leia<"TanqueLMC">();
        conteudo += QStringLiteral("%1|%2|%3|%4\r\n")
                        .arg(hexa)
                        .arg(b.leia<"CodigoVenda">())
                        .arg(tanque)
                        .arg(combustivelDoTanque.value(tanque))
                        .toLatin1();
    }
    QDir().mkpath(pastaEstado);
    return SubstituaArquivo(caminho(pastaEstado, QStringLiteral("BICOS.TXT")), conteudo);
}

QString PastaModuloAutomacaoSimulado() { return caminho(PastaModuloAutomacao(), QStringLiteral("AUTOMACAO/SIMULADO/")); }

bool IniciarModuloAutomacaoSimulado(const QString& programa) {
    const EstadoMain& e = frmMain();
    if (!e.Config.LeituraBombasAtiva || !moduloSimuladoPedido()) return true;
    // A module already running reads the nozzles at each fueling, so it learns them too.
    GraveBicosModuloSimulado(PastaModuloAutomacaoSimulado());
    if (moduloVivo()) return true;
    const QString pasta = PastaModuloAutomacao();
    QDir().mkpath(caminho(pasta, QStringLiteral("AUTOMACAO/REQ/")));
    QDir().mkpath(PastaModuloAutomacaoSimulado());
    QStringList argumentos{caminho(pasta, QStringLiteral("AUTOMACAO/DATA/PEMUDB_AUT.FDB")), QStringLiteral("--servir"),
                           pasta, QStringLiteral("--diario"),
                           caminho(PastaModuloAutomacaoSimulado(), QStringLiteral("DIARIO.TXT"))};
    // The terminals' price changes per payment form, when the station has them on: the module then
    // looks for them once a second, as a real one answers them.
    const QStringList opcoes = LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU"));
    const auto opcao = [&](const char* nome) {
        return ReturnRestoItemPrefixo(opcoes, QLatin1String(nome) + QLatin1Char('=')).trimmed().toUpper();
    };
    if (opcao("VERUZID_MUDANCA_PPL_BOMBA_PRECO_DIFERENCIADO").startsWith(QLatin1Char('T')))
        argumentos << QStringLiteral("--precos-diferenciados");
    // The presets the terminals pay, where their pages are on (both coupon forms set, presets not
    // switched off): the module fuels them as the pumps release them.
    if (opcao("VERUZID_PGTOCUPOM_DEBITO").toInt() >= 1 && opcao("VERUZID_PGTOCUPOM_CREDITO").toInt() >= 1 &&
        !opcao("VERUZID_PAGAMENTO_COM_PRESET").startsWith(QLatin1Char('F')))
        argumentos << QStringLiteral("--presets");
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
