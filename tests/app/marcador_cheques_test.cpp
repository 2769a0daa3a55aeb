// The back office's returned-cheque export dropped into the demo station's share folder: showing
// the open registers list ("Vendas") takes it, and the cheque is known at the next lookup.
#include "app/estacao_demo.h"
#include "app/frmmain.h"
#include "cheques/cheques_devolvidos.h"
#include "closing/caixas/frmcaixas_abertos_list.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "demo_teste.h"
#include "exchange/manifesto_exportacao.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QAction>
#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

TEST(MarcadorChequesLista, TheOpenRegistersListTakesTheReturnedChequeExport) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    TfrmMain principal;
    ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
    ASSERT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);
    ASSERT_GT(AbraTurnoPistaDemo(), 0);
    const QString share = frmMain().PastaShare;
    const QStringList campos = {"11144477735", "JOAO DEVEDOR", "3133335555", "02/12/2026", "12", "0", "341", "4321",
                                "1234567", "000123", "80,00", "POSTO NORTE LTDA", "11222333000181", "RUA A 1",
                                "CENTRO", "CONTAGEM", "MG", "3132220000", "", "", "ABC-4321"};
    estacao.escreva("DATA/SHARE/CHEQUES.PEMU", Codec::paraWin1252(JunteCamposDelimitados(DelimitadorCampos, campos)) + "\r\n");
    ASSERT_TRUE(GraveManifestoExportacao(share, "ATUALIZA.CHQ", {"CHEQUES.PEMU"}));
    ASSERT_NE(PesquisePorCPF("111.444.777-35").situacao, ConsultaDevolvidos::Encontrados);
    principal.show();
    QApplication::setActiveWindow(&principal);
    principal.acao("Vendas")->trigger();
    ASSERT_TRUE(TfrmCaixas_Abertos_List::instancia());
    EXPECT_FALSE(QFile::exists(share + "ATUALIZA.CHQ"));
    EXPECT_EQ(PesquisePorCPF("111.444.777-35").situacao, ConsultaDevolvidos::Encontrados);
    TfrmCaixas_Abertos_List::instancia()->close();
    principal.hide();
    EncerreProgramaDemo(principal);
}
