// The COMM wait window draws the channel's state and shows through the operator seam.
#include "server/links/comm_janela.h"
#include "server/comm_teste.h"
#include "common/estado.h"
#include "support/estacao_temporaria.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

TEST(JanelaCOMMTest, DrawsTheRequestAsItGoes) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    frmMain().BancoComm.Maquina.clear();
    frmMain().BancoComm.Porta = 3050;
    CanalDeTeste c;
    JanelaCOMM janela(c.comm);
    c.comm.MostreMensagem(QString());
    EXPECT_TRUE(op.formas().contains("TCOMM"));
    EXPECT_EQ(janela.MSG->text(), "Processando, aguarde...");
    EXPECT_EQ(janela.NomeServidor->text(), u"Máquina servidora de dados: LOCALHOST (Porta: 3050)"_qs);
    EXPECT_EQ(janela.lProcesso->text(), TCOMM::TextoProcesso);

    c.tabela->linhaNaLeitura = [](int n) {
        if (n >= 3) return LinhaRespondida("S", "*OK*");
        LinhaCOMM l;
        l.existe = true;
        l.processado = 40;
        l.mensagem = "CONSULTANDO CHEQUES";
        return l;
    };
    QStringList servidor, tempos;
    QList<int> barras;
    const auto anterior = c.comm.aoMudarJanela;
    c.comm.aoMudarJanela = [&] {
        anterior();
        servidor << janela.MSGServer->text();
        barras << janela.Barra->value();
        tempos << janela.lTimeOut->text();
    };
    QString resp, arquivo;
    ASSERT_TRUE(c.comm.COMM_SendREQ("PDV-HCHEQUE", "x", {}, 45, resp, arquivo));
    EXPECT_TRUE(servidor.contains("CONSULTANDO CHEQUES"));
    EXPECT_TRUE(barras.contains(40));
    EXPECT_TRUE(tempos.contains("Tempo decorrido: 1s.  Tempo limite: 45s."));
    EXPECT_TRUE(tempos.contains("Tempo decorrido: 3s.  Tempo limite: 45s."));
    // Hidden again, its progress cleared.
    EXPECT_FALSE(c.comm.janela().visivel);
    EXPECT_EQ(janela.Barra->value(), 0);
    EXPECT_TRUE(janela.MSGServer->text().isEmpty());

    c.comm.MostreMensagem(u"Enviando requisição para o servidor, aguarde..."_qs);
    DimensioneJanela(&janela, janela.size());
    EXPECT_TRUE(ControlesForaDeLayout(&janela).isEmpty()) << ControlesForaDeLayout(&janela).join(", ").toStdString();
    EXPECT_TRUE(RotulosCortados(&janela).isEmpty()) << RotulosCortados(&janela).join(", ").toStdString();
}

TEST(JanelaCOMMTest, ActivityMarksCycleUpToFive) {
    CanalDeTeste c;
    c.comm.OculteMensagem();
    EXPECT_EQ(c.comm.janela().atividade.size(), 1);
    for (int i = 0; i < 4; ++i) c.comm.AnimeAtividade();
    EXPECT_EQ(c.comm.janela().atividade.size(), 5);
    c.comm.AnimeAtividade();
    EXPECT_TRUE(c.comm.janela().atividade.isEmpty());
}

}  // namespace
