// The "do not interrupt" wait window of the servers' requests.
#include "server/links/espera_servidor.h"
#include "server/links/frm_server.h"
#include "common/estado.h"
#include "support/estacao_temporaria.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(EsperaServidorTest, ElapsedTimeBlinkAndSwallowedKeys) {
    EsperaServidor e;
    EXPECT_EQ(e.tempo(), "00:00:00");
    for (int i = 0; i < 3661; ++i) e.passeSegundo();
    EXPECT_EQ(e.tempo(), "01:01:01");
    EXPECT_FALSE(e.bolotaAmarela);
    e.pisque();
    EXPECT_TRUE(e.bolotaAmarela);
    e.pisque();
    EXPECT_FALSE(e.bolotaAmarela);
    EXPECT_TRUE(EsperaServidor::teclaEngolida(Qt::Key_F4));
    EXPECT_TRUE(EsperaServidor::teclaEngolida(Qt::Key_Escape));
    EXPECT_FALSE(EsperaServidor::teclaEngolida(Qt::Key_F2));
}

TEST(EsperaServidorTest, ShownOnceWithTheRequestFolderOrTheServerAddressAndFreedOnClose) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    estacao.escreva("SERVER.CON", "/srv/pemu/BDE\r\n30\r\nhttp://10.0.0.5:8080\r\n");
    frmMain().PastaDados = estacao.pasta();
    TfrmServer::Exiba();
    ASSERT_NE(JanelaEsperaServidorAberta(), nullptr);
    JanelaEsperaServidor* j = JanelaEsperaServidorAberta();
    EXPECT_EQ(j->ReqDir->text(), "/srv/pemu/BDE/REQ/");
    EXPECT_EQ(j->ElapsedTime->text(), "00:00:00");
    EXPECT_EQ(op.formas(), QStringList({"TfrmServer"}));
    TfrmServer::Exiba();
    EXPECT_EQ(JanelaEsperaServidorAberta(), j);  // one window
    TfrmServer::ExibaComPasta();
    EXPECT_EQ(j->ReqDir->text(), "http://10.0.0.5:8080");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(j, &esc);
    EXPECT_TRUE(esc.isAccepted());
    DimensioneJanela(j, j->size());
    EXPECT_TRUE(ControlesForaDeLayout(j).isEmpty()) << ControlesForaDeLayout(j).join(", ").toStdString();
    EXPECT_TRUE(RotulosCortados(j).isEmpty()) << RotulosCortados(j).join(", ").toStdString();
    TfrmServer::Feche();
    EXPECT_EQ(JanelaEsperaServidorAberta(), nullptr);
    TfrmServer::Feche();  // closing a closed window does nothing
}

TEST(EsperaServidorTest, RequestIdentifierNamesTheTillDayTimeAndTick) {
    EstacaoTemporaria estacao;
    frmMain().IdentificacaoPDV = "POSTO1";
    frmMain().NumeroPDV = 3;
    const QStringList partes = TfrmServer::GereIDRequisicao().split('-');
    ASSERT_EQ(partes.size(), 5);
    EXPECT_EQ(partes[0], "POSTO1");
    EXPECT_EQ(partes[1], "3");
    EXPECT_GT(partes[2].toInt(), 0);
}

}  // namespace
