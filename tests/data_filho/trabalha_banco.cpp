// A process that works on a database until it is killed: in each transaction it adds one to the
// counter row every process shares (a row lock the others wait on) and writes a row of its own,
// commits and prints "feito N". The data tests kill processes like it at random points and watch
// the others go on: pdv_banco_trabalho [--estacao STATION] <database> <name>, with PDV_BANCO_SENHA
// the password; with --estacao it goes the station's road to its databases, as its programs do.
// A failed attach or statement prints "erro ..." and is tried again. SIGTERM ends it after the
// unit of work it is in: it is blocked before any thread exists and taken by a thread of ours, as
// the till does, since the client library's own handler would start shutting it down beside our
// exit.
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/servidor_estacao.h"
#include "data/transacao.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

std::atomic<bool> g_pare{false};

bool trabalhe(Conexao& conexao, const QString& nome, int vez) {
    Transacao transacao(&conexao);
    transacao.EsperaBloqueio = true;
    Consulta conta(&conexao, &transacao);
    conta.definaSQL(QStringLiteral("update CONTADOR set N = N + 1 where ID = 1"));
    Consulta linha(&conexao, &transacao);
    linha.definaSQL(QStringLiteral("insert into TRABALHO (PROCESSO, VEZ) values (:PROCESSO, :VEZ)"));
    linha.parametro("PROCESSO", nome);
    linha.parametro("VEZ", vez);
    if (transacao.inicie() && conta.execute() && linha.execute() && transacao.confirme()) return true;
    const ErroBD& erro = !conta.erro().mensagens.isEmpty() ? conta.erro()
                         : !linha.erro().mensagens.isEmpty() ? linha.erro() : transacao.erro();
    std::printf("erro %s\n", qPrintable(erro.texto().simplified()));
    std::fflush(stdout);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    sigset_t termino;
    sigemptyset(&termino);
    sigaddset(&termino, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &termino, nullptr);
    std::thread([termino] {
        int sinal = 0;
        while (sigwait(&termino, &sinal) != 0) {}
        g_pare = true;
    }).detach();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args[0] == QLatin1String("--estacao")) {
        UseServidorDaEstacao(args[1]);
        args = args.mid(2);
    }
    if (args.size() != 2) return 2;
    const QString nome = args[1];
    Conexao conexao;
    conexao.BancoDados = args[0];
    conexao.Senha = qEnvironmentVariable("PDV_BANCO_SENHA");
    for (int vez = 1; !g_pare;) {
        if (!conexao.conectada() && !conexao.conecte()) {
            std::printf("erro %s\n", qPrintable(conexao.erro().texto().simplified()));
            std::fflush(stdout);
            QThread::msleep(100);
            continue;
        }
        if (!trabalhe(conexao, nome, vez)) {
            conexao.desconecte();
            continue;
        }
        std::printf("feito %d\n", vez++);
        std::fflush(stdout);
    }
    conexao.desconecte();
    return 0;
}
