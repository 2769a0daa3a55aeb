// A till that looks for the cloud package when told, for the race of several tills on one
// package: pdv_pacote_filho <station folder> <cloud folder> <journal> <start file> <PDV number> <CNPJ>.
// Each import appends the till's number to the journal.
#include "../support/operador_sem_tela.h"
#include "cash/exportacao/historico_caixas.h"
#include "common/arquivo_texto.h"
#include "common/estado.h"
#include "common/operador.h"
#include "exchange/sincronia_exportacao.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 7) return 2;
    EstadoMain& e = frmMain();
    e.definaPastas(a[1]);
    e.NumeroPDV = a[5].toInt();
    e.CNPJ = a[6];
    configExportacaoCaixa().SincronizarPastaNuvem = true;
    configExportacaoCaixa().PastaNuvem = a[2];
    OperadorSemTela operador(mrOk, mrOk, "mensagem ", "dialogo ");
    instaleOperador(&operador);
    while (!QFile::exists(a[4])) QThread::usleep(200);
    const bool ok = SincronizeDadosExportados([&](const QString&) {
        anexeLinha(a[3], a[5]);
        QThread::msleep(200);
        return true;
    });
    return ok ? 0 : 3;
}
