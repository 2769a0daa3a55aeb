// pdv-automacao: the simulated pump-automation module, a program of its own as the real module
// is. It records fuelings into the automation database, as tests and the demo station tell it:
//
//   pdv-automacao BANCO [--usuario U] [--senha-arquivo F] [--diario F] [--falhar-no N]
//                 [--atraso MS] [--comandos F] [--servir PASTA [--resposta PASTA]]
//                 [--precos-diferenciados] [--presets] [COMANDO...]
//
// BANCO is a file path or "host/port:path"; the database is created with its tables when
// missing. Commands (one per argument, or one per line of the --comandos file):
//   ABASTECER bico volume [vendedor]       a fueling hung up at that nozzle, at the pump's price
//   PRECO bico valor                       the pump's price (a served module keeps the prices
//                                          the tills send it, and those come first)
//   ENCERRANTE bico valor                  sets the nozzle's totalizer
//   MOVER                                  moves settled fuelings to the history
//   SEMCOMUNICACAO numero bico             the nozzle stops answering (COMUNICACAO: again)
//   INICIAR bico                           the nozzle lifted: its filling point fills
//   PONTO bico ponto                       the nozzle's filling point (else its address)
//   ESTADO ponto codigo                    a filling point's state code, as the pump gives it
//   PRECOSDIF                              answers the terminals' pending price changes per form
//   PRESET bico                            the nozzle's waiting preset fuelled up to its amount
// The filling points' states go to STATUS_BOMBAS.PEMU beside a local database. Each fueling
// carries its nozzle's fuel-book data from AUTOMACAO/SIMULADO/BICOS.TXT, which the till writes.
// Each answer goes to the standard output ("OK id", "ERRO reason"). Exit: 0 when every command
// worked, 1 when one failed, 2 for a usage error or a database that cannot be opened.
// With --servir, after the commands it answers the tills' command files of PASTA/AUTOMACAO/REQ/
// until it is stopped or told SHUTDOWN (--resposta: where answers go for requests that name no
// folder). With --placa N (once per board) it also answers the requests the tills' relay
// registered for board N in the automation database. With --precos-diferenciados it also answers,
// once a second, the price changes per payment form the handheld terminals ask of it. With
// --presets it also fuels, once a second, the presets the terminals paid (each at the round after
// the one that first saw it, once its price change was answered).
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/processos.h"
#include "data/automacao/modulo_arquivos.h"
#include "data/automacao/simulador_automacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>

#include <clocale>
#include <optional>
#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace {

volatile std::sig_atomic_t pararModulo = 0;
void pareModulo(int) { pararModulo = 1; }

int uso() {
    std::fprintf(stderr, "usage: pdv-automacao BANCO [--usuario U] [--senha-arquivo F] [--diario F] "
                         "[--falhar-no N] [--atraso MS] [--comandos F] [COMANDO...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--"))) return uso();
    const QString banco = args.takeFirst();
    QString usuario = QStringLiteral("SYSDBA"), senha, arquivoComandos, pastaServida, pastaResposta;
    SimuladorAutomacao sim;
    QStringList comandos;
    QList<int> placas;
    bool precosDiferenciados = false, presets = false;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (!a.startsWith(QLatin1String("--"))) {
            comandos << a;
            continue;
        }
        if (a == QLatin1String("--precos-diferenciados")) {
            precosDiferenciados = true;
            continue;
        }
        if (a == QLatin1String("--presets")) {
            presets = true;
            continue;
        }
        if (args.isEmpty()) return uso();
        const QString v = args.takeFirst();
        if (a == QLatin1String("--usuario")) {
            usuario = v;
        } else if (a == QLatin1String("--senha-arquivo")) {
            // The password never goes on the command line, where every user can read it.
            QFile f(v);
            if (!f.open(QIODevice::ReadOnly)) return uso();
            senha = QString::fromUtf8(f.readAll()).trimmed();
        } else if (a == QLatin1String("--diario")) {
            sim.diario = v;
        } else if (a == QLatin1String("--falhar-no")) {
            sim.falharNoAbastecimento = v.toInt();
        } else if (a == QLatin1String("--atraso")) {
            sim.atrasoMs = v.toInt();
        } else if (a == QLatin1String("--comandos")) {
            arquivoComandos = v;
        } else if (a == QLatin1String("--servir")) {
            pastaServida = v;
        } else if (a == QLatin1String("--placa")) {
            if (v.toInt() <= 0) return uso();
            placas << v.toInt();
        } else if (a == QLatin1String("--resposta")) {
            pastaResposta = v;
        } else {
            return uso();
        }
    }
    if (!arquivoComandos.isEmpty()) {
        QStringList linhas;
        if (!CarregueArquivoTexto(arquivoComandos, linhas)) {
            std::fprintf(stderr, "pdv-automacao: cannot read %s\n", qPrintable(arquivoComandos));
            return 2;
        }
        comandos = linhas + comandos;
    }
    // Serving alone, the database is opened only when a command needs it.
    const bool soServir = !pastaServida.isEmpty() && comandos.isEmpty();
    if (!soServir && !sim.abra(banco, usuario, senha)) {
        std::fprintf(stderr, "pdv-automacao: cannot open the automation database: %s\n", qPrintable(sim.erro()));
        return 2;
    }
    // A served module's pumps charge the prices the tills sent it, from the first command on.
    std::optional<ModuloArquivosAutomacao> servido;
    if (!pastaServida.isEmpty()) servido.emplace(sim, pastaServida);
    int saida = 0;
    for (const QString& c : comandos) {
        if (c.trimmed().isEmpty()) continue;
        const bool ok = sim.execute(c);
        std::printf("%s\n", ok ? "OK" : qPrintable(QStringLiteral("ERRO ") + sim.erro()));
        if (!ok) saida = 1;
    }
    if (!servido) return saida;
    ModuloArquivosAutomacao& modulo = *servido;
    modulo.pastaRespostaPadrao = pastaResposta;
    sim.conexao().desconecte();
    modulo.abraBanco = [&] { return sim.abra(banco, usuario, senha); };
    modulo.fecheBanco = [&] { sim.conexao().desconecte(); };
    sigset_t conjunto;
    sigemptyset(&conjunto);
    for (int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&conjunto, sinal);
        std::signal(sinal, pareModulo);
    }
    ::sigprocmask(SIG_UNBLOCK, &conjunto, nullptr);
    // The tills find a running module by this file.
    const QString pid = modulo.pastaEstado() + QStringLiteral("MODULO.PID");
    GraveArquivoProcesso(pid);
    modulo.AcompanheAbastecimentos();
    sim.registre(QStringLiteral("INICIO"));
    std::printf("SERVINDO %s\n", qPrintable(modulo.pastaRequisicao()));
    std::fflush(stdout);
    // The pending-fuelings file follows the tills' sales within a second, as the bar reads it.
    QElapsedTimer acompanhamento, precos;
    acompanhamento.start();
    precos.start();
    while (!modulo.desligado() && !pararModulo) {
        int atendidos = modulo.atenda();
        if (acompanhamento.elapsed() >= 500) {
            modulo.AcompanheAbastecimentos();
            acompanhamento.restart();
        }
        if (!placas.isEmpty() && modulo.abraBanco()) {
            for (int placa : placas) atendidos += qMax(0, modulo.atendaPlaca(sim.conexao(), placa));
            modulo.fecheBanco();
        }
        if ((precosDiferenciados || presets) && precos.elapsed() >= 1000 && modulo.abraBanco()) {
            // The price asked for a preset's nozzle is applied before the preset is fuelled.
            if (precosDiferenciados) atendidos += qMax(0, sim.atendaPrecosDiferenciados());
            if (presets) atendidos += qMax(0, sim.atendaPresets());
            modulo.fecheBanco();
            precos.restart();
        }
        if (atendidos == 0) QThread::msleep(placas.isEmpty() ? 20 : 200);
    }
    sim.registre(QStringLiteral("FIM"));
    QFile::remove(pid);
    return saida;
}
