// A till that looks for the back office's export when told, for the race of several tills on one
// export:
//   pdv_pacote_filho <station folder> <cloud folder> <journal> <start file> <PDV number> <CNPJ>
// looks for the cloud package;
//   pdv_pacote_filho <station folder> - <journal> <start file> <PDV number> <CNPJ> posicao <window> <release>
// looks for the share folder's ATUALIZA.POS, and once past its look, before the data-update lock,
// writes its number to the window file and waits there for the release file.
// Each import appends the till's number to the journal.
#include "../support/operador_sem_tela.h"
#include "cash/exportacao/historico_caixas.h"
#include "common/arquivo_texto.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/trava_rede.h"
#include "exchange/atualizacao_estoque.h"
#include "exchange/sincronia_exportacao.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

namespace {

void AguardeArquivo(const QString& arquivo) {
    while (!QFile::exists(arquivo)) QThread::usleep(200);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const bool posicao = a.size() == 10 && a[7] == QLatin1String("posicao");
    if (a.size() != 7 && !posicao) return 2;
    EstadoMain& e = frmMain();
    e.definaPastas(a[1]);
    e.NumeroPDV = a[5].toInt();
    e.CNPJ = a[6];
    OperadorSemTela operador(mrOk, mrOk, "mensagem ", "dialogo ");
    instaleOperador(&operador);
    AguardeArquivo(a[4]);
    if (posicao) {
        bool naJanela = false;
        instaleEntreAberturaETravaRede([&] {
            if (naJanela) return;
            naJanela = true;
            anexeLinha(a[8], a[5]);
            AguardeArquivo(a[9]);
        });
        AtualizeEstoquePorMarcador({}, [&](const QString&, const OpcoesAtualizacaoEstoque&) {
            anexeLinha(a[3], a[5]);
            QThread::msleep(200);
        });
        return 0;
    }
    configExportacaoCaixa().SincronizarPastaNuvem = true;
    configExportacaoCaixa().PastaNuvem = a[2];
    const bool ok = SincronizeDadosExportados([&](const QString&) {
        anexeLinha(a[3], a[5]);
        QThread::msleep(200);
        return true;
    });
    return ok ? 0 : 3;
}
