// A program that the stop-signal tests start as a child: it shows the main window, asks the
// operator a question from inside the main loop and prints what happened, so that a test can stop
// it with a signal at the question. Arguments: the station folder for its logs; "parada" to
// request the stop itself first, as a closing that cannot go on does, and wait.
#include "app/programa.h"
#include "app/sinais.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/parada.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

namespace {

void diga(const char* texto, int valor = -1) {
    if (valor < 0) std::printf("%s\n", texto);
    else std::printf("%s %d\n", texto, valor);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    BloqueieSinaisDoSistema();
    QApplication app(argc, argv);
    ConfigureAplicacao(app);
    if (argc > 1) {
        frmMain().definaPastas(QString::fromLocal8Bit(argv[1]));
        QDir().mkpath(frmMain().PastaLog);
    }
    QMainWindow principal;
    EncerreComSinaisDoSistema(&principal);
    principal.show();

    if (argc > 2 && QByteArray(argv[2]) == "parada") {
        QTimer::singleShot(0, [] {
            SoliciteParada();
            diga("PARADA");
        });
        const int saida = QApplication::exec();
        diga("FIM", saida);
        return saida;
    }
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&vigia] {
        if (TfrmMyTimerDialog::instancia() && TfrmMyTimerDialog::instancia()->isVisible()) {
            diga("PERGUNTA");
            vigia.stop();
        }
    });
    vigia.start(20);
    QTimer::singleShot(0, [] {
        diga("RESPOSTA", TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Confirma"), QStringLiteral("Deseja continuar?"),
                                                          bdSim | bdNao, mrYes, 0, 0, 0));
        diga("DEPOIS", MostreDialogoMensagem(QStringLiteral("Confirma"), QStringLiteral("Gravar?"), mtConfirmation, 0,
                                             mrYes, mbYes | mbNo));
    });
    const int saida = QApplication::exec();
    diga("FIM", saida);
    return saida;
}
