#include "app/frmmain.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "data/bd.h"
#include "data/config_bd.h"
#include "data/frmsql.h"
#include "data/schema/bdversion.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

namespace {

void pinte(QLabel* luz, bool conectado) {
    luz->setStyleSheet(QStringLiteral("background:%1; border:1px solid gray;")
                           .arg(conectado ? "lime" : "red"));
}

}  // namespace

TfrmMain::TfrmMain(QWidget* pai) : QMainWindow(pai) {
    setWindowTitle(QString::fromUtf8(TituloAplicacao));
    setObjectName("frmMain");
    resize(1024, 700);

    // Connection lights: local, server and communication databases.
    const char* dicas[] = {"Conexão PEMUPDV.FDB", "Conexão PEMUPDV_SERVER.FDB", "Conexão PEMUCOMM.FDB"};
    const char* nomes[] = {"StPEMUPDV", "stPEMUPDV_Server", "StPEMU_COMM"};
    for (int i = 0; i < 3; ++i) {
        luzes_[i] = new QLabel(this);
        luzes_[i]->setObjectName(nomes[i]);
        luzes_[i]->setToolTip(QString::fromUtf8(dicas[i]));
        luzes_[i]->setFixedSize(14, 14);
        pinte(luzes_[i], false);
        statusBar()->addPermanentWidget(luzes_[i]);
    }
    connect(&frmMain(), &EstadoMain::luzMudou, this,
            [this](LuzConexao qual, bool ok) { pinte(luzes_[int(qual)], ok); });
    connect(&frmMain(), &EstadoMain::statusMudou, this,
            [this](const QString& texto) { statusBar()->showMessage(texto); });
}

bool TfrmMain::InicializarSistema(const QString& pastaPrograma) {
    EstadoMain& e = frmMain();
    e.BDLocalConectado = e.BDServerConectado = e.BDCommConectado = e.BDAutConectado = false;
    e.definaPastas(pastaPrograma);
    for (const QString& pasta : {e.PastaDados, e.PastaPDV, caminho(e.PastaDados, "BD"), e.PastaLog, e.PastaTemp})
        QDir().mkpath(pasta);
    e.SystemLog(QStringLiteral("Inicio do sistema"));

    // The databases, and the schema brought to the current layout before anything else uses them.
    CarregueBDConfig(e);
    TBD& bd = BD();
    bd.GravarErroSQL = &TfrmSQL::GravarErroSQL;
    bd.FB_IniciarBancoLocal();
    bd.FB_IniciarBancoSERVER();
    if (bd.FB_ConexaoValida(&bd.IB_Connection) && !TBDVersion::AtualizarEstruturaBD()) return false;
    TfrmSQL::EnviarHistoricoConfiguracoes();
    return true;
}
