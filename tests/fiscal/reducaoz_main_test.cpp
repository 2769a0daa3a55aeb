#include "fiscal_teste.h"

#include "common/arquivo_texto.h"
#include "common/operador.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "fiscal/zreduction/processamento_automatico.h"
#include "fiscal/zreduction/reducaoz_main.h"
#include "support/operador_roteirizado.h"

#include <QFile>
#include <Qt>

namespace {

class RegistroZ : public FiscalTeste {
protected:
    QVector<RegReducaoZ> doEcf(int32_t ecf) {
        QVector<RegReducaoZ> r;
        LeiaReducoesZ(0, 99999999, ecf, r);
        return r;
    }
};

TEST_F(RegistroZ, ListShowsTheLastPageAndMovesByWindow) {
    for (int d = 0; d < 30; ++d)
        zManual(DiaSerialToData(SomeDiasDiaSerial(DataToDiaSerial(QStringLiteral("01/04/2024")), d)), 1, d + 1,
                Valor::deInteiro(d), Valor::deInteiro(1));
    ReducaoZMain z;
    ASSERT_EQ(z.linhas().size(), ReducaoZMain::TamanhoPagina);
    EXPECT_EQ(z.selecionada(), ReducaoZMain::TamanhoPagina - 1);
    EXPECT_EQ(z.linhas().last().colunas(),
              (QStringList{"30/04/2024", "01", "00000000", "000000", "00000000", "000030", "0001", "1,00", "0,00", "30,00"}));
    z.tecleLista(Qt::Key_Home);
    EXPECT_EQ(z.linhas().first().dia, DataToDiaSerial(QStringLiteral("01/04/2024")));
    z.tecleLista(Qt::Key_Up);
    EXPECT_EQ(z.selecionada(), 0);
    z.tecleLista(Qt::Key_End);
    z.tecleLista(Qt::Key_PageUp);
    z.tecleLista(Qt::Key_PageUp);
    EXPECT_EQ(z.linhas().first().dia, DataToDiaSerial(QStringLiteral("01/04/2024")));
    z.Localize(QStringLiteral("15/04/2024"));
    EXPECT_EQ(z.linhas().first().dia, DataToDiaSerial(QStringLiteral("15/04/2024")));
    EXPECT_EQ(z.totalizadores(), (QVector<QPair<QString, QString>>{{"CANCELAMENTOS R$", "0,00"}}));
}

// A new day starts from the latest record of the terminal.
TEST_F(RegistroZ, NewDayDefaultsFollowTheLatestRecord) {
    grave({{1, "09/05/2024", 1490, 1, false, {}, {{V("10,00"), V("18,00")}}}});
    RegReducaoZ r;
    r.grave<"DATA">(DataToDiaSerial(QStringLiteral("10/05/2024")));
    r.grave<"NUMEROECF">(1);
    r.grave<"REDUCOES">(41);
    r.grave<"REINICIOS">(2);
    r.grave<"ULTIMOCOO">(1500);
    r.grave<"GTFINAL">(V("1234,56"));
    ASSERT_GT(RegistreNovaReducaoZ(r, {}, true), 0);
    ReducaoZMain z;
    z.tecleLista(Qt::Key_Insert);
    EXPECT_EQ(z.painel(), ReducaoZMain::Painel::Entrada);
    EXPECT_EQ(z.entrada.Data, QStringLiteral("11/05/2024"));
    EXPECT_EQ(z.entrada.Reducoes, QStringLiteral("000042"));
    EXPECT_EQ(z.entrada.PriCoo, QStringLiteral("00001501"));
    EXPECT_EQ(z.entrada.Reinicios, QStringLiteral("002"));
    EXPECT_EQ(z.entrada.GTInicioDia, QStringLiteral("1.234,56"));
    EXPECT_FALSE(z.entrada.GTInicioHabilitado);
    EXPECT_EQ(z.entrada.DataEmissaoReducao, QStringLiteral("11/05/2024"));
    EXPECT_EQ(z.entrada.HoraEmissaoReducao, QStringLiteral("23:59:59"));
}

TEST_F(RegistroZ, FirstZOfATerminalTakesItsFirstCouponsDate) {
    grave({{1, "09/05/2024", 10, 1, false, {}, {{V("10,00"), V("18,00")}}}});
    ReducaoZMain z;
    z.IncluaReducaoZ();
    EXPECT_EQ(z.entrada.Data, QStringLiteral("09/05/2024"));
    EXPECT_TRUE(z.entrada.GTInicioHabilitado);
}

struct CasoValidacao {
    const char* pri;
    const char* ult;
    const char* cooZ;
    const char* emissao;
    QVector<int> respostas;
    bool passa;
    const char* mensagem;
};

TEST_F(RegistroZ, EntryChecksTheNumbersOfTheDay) {
    const QVector<CasoValidacao> casos = {
        {"50", "60", "61", "10/05/2024", {}, true, ""},
        {"50", "60", "62", "10/05/2024", {mrOk}, false, "Número COO da redução Z NÃO deve ser superior a 61!"},
        {"50", "60", "49", "10/05/2024", {mrOk}, false,
         "Número COO da redução Z NÃO pode ser inferior ao número do primeiro cupom emitido no dia!"},
        {"50", "60", "60", "11/05/2024", {}, true, ""},
        {"50", "60", "60", "12/05/2024", {mrNo}, false,
         "A redução Z do movimento do dia 10/05/2024 for realmente emitida em 12/05/2024?"},
        {"0", "60", "60", "10/05/2024", {mrOk}, false, "Número do primeiro cupom fiscal emitido no dia inválido!"},
    };
    for (const CasoValidacao& c : casos) {
        SCOPED_TRACE(c.cooZ);
        ReducaoZMain z;
        z.entrada.Data = QStringLiteral("10/05/2024");
        z.entrada.Caixa = QStringLiteral("001");
        z.entrada.PriCoo = QString::fromLatin1(c.pri);
        z.entrada.UltCoo = QString::fromLatin1(c.ult);
        z.entrada.ReducaoCOO = QString::fromLatin1(c.cooZ);
        z.entrada.DataEmissaoReducao = QString::fromLatin1(c.emissao);
        z.entrada.HoraEmissaoReducao = QStringLiteral("23:59:59");
        OperadorRoteirizado op;
        for (int r : c.respostas) op.responda(r);
        const bool passou = z.ValideMovimentoDoDia();
        EXPECT_EQ(passou, c.passa);
        if (*c.mensagem) EXPECT_EQ(op.pedidos().last().texto, QString::fromUtf8(c.mensagem));
    }
}

TEST_F(RegistroZ, EntryRegistersTheDayFromItsCoupons) {
    grave({{1, "10/05/2024", 50, 1, false, {}, {{V("10,00"), V("18,00")}}},
           {2, "10/05/2024", 51, 1, false, {}, {{V("5,00"), V("7,00")}}}});
    ReducaoZMain z;
    z.IncluaReducaoZ();
    z.entrada.GTInicioDia = QStringLiteral("100,00");
    z.entrada.PriCoo = QStringLiteral("50");
    z.entrada.UltCoo = QStringLiteral("51");
    z.saiaCampo(QStringLiteral("UltCoo"));
    z.entrada.Reducoes = QStringLiteral("1");
    z.entrada.Reinicios = QStringLiteral("1");
    OperadorRoteirizado op;
    op.responda(mrOk);
    ASSERT_TRUE(z.RegistreMovimento());
    EXPECT_EQ(op.pedidos()[0].texto, QStringLiteral("Movimento do dia 10/05/2024 registrado com sucesso!"));
    ASSERT_EQ(z.linhas().size(), 1);
    EXPECT_EQ(z.linhas()[0].registro.leia<"GTFINAL">(), V("115,00"));
    EXPECT_EQ(z.linhas()[0].registro.leia<"COOREDUCAOZ">(), 51);
    // The same day again is refused.
    z.IncluaReducaoZ();
    z.entrada.Data = QStringLiteral("10/05/2024");
    op.responda(mrOk);
    EXPECT_FALSE(z.ValideMovimentoDoDia());
    EXPECT_EQ(op.pedidos().last().texto, QStringLiteral("Esta data já foi processada anteriormente!"));
}

TEST_F(RegistroZ, DeletionNeedsTheMarkerAndTakesTheLaterDaysOfTheEcf) {
    for (int d = 0; d < 4; ++d) {
        const QString data = DiaSerialToData(SomeDiasDiaSerial(DataToDiaSerial(QStringLiteral("01/04/2024")), d));
        zManual(data, 1, d + 1, {}, {});
        zManual(data, 2, d + 1, {}, {});
    }
    ReducaoZMain z;
    z.tecleLista(Qt::Key_Home);
    z.selecione(2);  // 02/04 of ECF 1
    ASSERT_EQ(z.linhas()[2].registro.leia<"NUMEROECF">(), 1);
    {
        OperadorRoteirizado op;
        op.responda(mrOk);
        z.tecleLista(Qt::Key_Delete);
        EXPECT_EQ(op.pedidos()[0].texto, QStringLiteral("ATENÇÃO\r\rExclusão dos registros de redução Z NÃO permitida!"));
    }
    EXPECT_EQ(doEcf(1).size(), 4);
    GraveArquivoTexto(frmMain().PastaDados + QStringLiteral("W6169EZ03.ON"), QString());
    OperadorRoteirizado op;
    op.responda(mrYes);
    z.tecleLista(Qt::Key_Delete);
    EXPECT_EQ(op.pedidos()[0].texto,
              QStringLiteral("Deseja realmente excluir as movimentações registradas a partir do dia 02/04/2024?"));
    EXPECT_EQ(doEcf(1).size(), 1);
    EXPECT_EQ(doEcf(2).size(), 4);
}

// A key pressed while the later days are read offers to stop: Yes deletes nothing.
TEST_F(RegistroZ, AKeyWhileTheDaysAreReadStopsTheDeletionBeforeAnythingGoes) {
    for (int d = 0; d < 3; ++d)
        zManual(DiaSerialToData(SomeDiasDiaSerial(DataToDiaSerial(QStringLiteral("01/04/2024")), d)), 1, d + 1, {}, {});
    GraveArquivoTexto(frmMain().PastaDados + QStringLiteral("W6169EZ03.ON"), QString());
    struct Janela final : JanelaProcessamento {
        QStringList titulos;
        bool tecla = true;
        void abra(const QString& titulo, bool) override {
            titulos << titulo;
            if (tecla) frmMain().MarqueTeclaProcessamento();  // the operator presses a key at once
        }
        void feche() override {}
        void progresso(int) override {}
        void progressoGeral(int) override {}
    } janela;
    frmMain().instaleJanelaProcessamento(&janela);
    ReducaoZMain z;
    z.tecleLista(Qt::Key_Home);
    z.selecione(1);  // 02/04
    {
        OperadorRoteirizado op;
        op.responda(mrYes);  // delete from that day
        op.responda(mrYes);  // cancel the process
        z.tecleLista(Qt::Key_Delete);
        ASSERT_EQ(op.pedidos().size(), 2);
        EXPECT_EQ(op.pedidos()[1].texto, QStringLiteral("Deseja cancelar o processo em andamento?"));
    }
    EXPECT_EQ(doEcf(1).size(), 3);
    ASSERT_FALSE(janela.titulos.isEmpty());
    EXPECT_EQ(janela.titulos[0], QStringLiteral("Lendo registro de movimentações do dia 02/04/2024, aguarde..."));
    // Without the key the later days go, in the window that counts them.
    janela.tecla = false;
    janela.titulos.clear();
    {
        OperadorRoteirizado op;
        op.responda(mrYes);
        z.tecleLista(Qt::Key_Delete);
    }
    EXPECT_EQ(doEcf(1).size(), 1);
    EXPECT_EQ(janela.titulos.value(1), QStringLiteral("Excluindo informações, aguarde...\rRegistros a excluir: 2"));
    frmMain().instaleJanelaProcessamento(nullptr);
}

// A recalculation that finds a higher day carries the difference into the later days of its
// ECF only; answered No, nothing changes.
TEST_F(RegistroZ, RecalculationCarriesTheDifferenceForward) {
    grave({{1, "10/05/2024", 50, 1, false, {}, {{V("10,00"), V("18,00")}}}});
    const int32_t chave = GraveMovimentoDoDia(QStringLiteral("10/05/2024"), 50, 0, 0, 0, 1, 1, 1, 51, V("100,00"));
    ASSERT_GT(chave, 0);
    zManual(QStringLiteral("12/05/2024"), 1, 2, V("110,00"), V("5,00"));
    zManual(QStringLiteral("13/05/2024"), 1, 3, V("115,00"), V("5,00"));
    zManual(QStringLiteral("12/05/2024"), 2, 2, V("7,00"), V("5,00"));
    grave({{2, "10/05/2024", 51, 1, false, {}, {{V("0,50"), V("18,00")}}}});
    ReducaoZMain z;
    z.tecleLista(Qt::Key_Home);
    z.selecione(0);
    const QByteArray antes = estacao.leia(QStringLiteral("DATA/PDV/REDUCAOZ.DAT"));
    {
        OperadorRoteirizado op;
        op.responda(mrNo);
        EXPECT_FALSE(z.RecalculeReducaoZ());
        EXPECT_EQ(op.pedidos()[0].texto,
                  QStringLiteral("Redução Z recalculada.\rEncontrada diferença de R$ 0,50.\rConfirma regravação desta redução?"));
    }
    EXPECT_EQ(estacao.leia(QStringLiteral("DATA/PDV/REDUCAOZ.DAT")), antes);
    OperadorRoteirizado op;
    op.responda(mrYes);
    ASSERT_TRUE(z.RecalculeReducaoZ());
    const auto ecf1 = doEcf(1);
    ASSERT_EQ(ecf1.size(), 3);
    EXPECT_EQ(ecf1[0].chave(), chave);
    EXPECT_EQ(ecf1[0].leia<"GTFINAL">(), V("110,50"));
    EXPECT_EQ(ecf1[1].leia<"GTINICIAL">(), V("110,50"));
    EXPECT_EQ(ecf1[2].leia<"GTFINAL">(), V("120,50"));
    EXPECT_EQ(doEcf(2)[0].leia<"GTINICIAL">(), V("7,00"));
    // Nothing more to find the second time.
    op.responda(mrOk);
    ASSERT_TRUE(z.RecalculeReducaoZ());
    EXPECT_EQ(op.pedidos().last().texto, QStringLiteral("Nenhuma diferença foi encontrada!"));
}

TEST_F(RegistroZ, InspectionRecomputesTheDerivedRowsAndRefusesEdits) {
    grave({{1, "10/05/2024", 50, 1, false, V("-1,00"), {{V("10,00"), V("18,00")}}},
           {2, "10/05/2024", 51, 1, true, {}, {{V("4,00"), V("18,00")}}}});
    const int32_t chave = GraveMovimentoDoDia(QStringLiteral("10/05/2024"), 50, 0, 0, 0, 1, 1, 1, 51, V("100,00"));
    ReducaoZMain z;
    ASSERT_TRUE(z.ExibaEdicaoReducaoZ(chave));
    EXPECT_EQ(z.tituloEdicao, QStringLiteral("  Movimentação do dia 10/05/2024."));
    EXPECT_EQ(z.ReturnValorEdicao(QStringLiteral("vendabruta")), QStringLiteral("14,00"));
    EXPECT_EQ(z.ReturnValorEdicao(QStringLiteral("CUPONSVALIDOS")), QStringLiteral("1"));
    // The totalizer rows add up again to the day's figures.
    z.RecalculeEdicaoReducaoZ();
    EXPECT_EQ(z.ReturnValorEdicao(QStringLiteral("VENDABRUTA")), QStringLiteral("14,00"));
    EXPECT_EQ(z.ReturnValorEdicao(QStringLiteral("VENDALIQUIDA")), QStringLiteral("9,00"));
    EXPECT_EQ(z.ReturnValorEdicao(QStringLiteral("GTFINAL")), QStringLiteral("114,00"));
    OperadorRoteirizado op;
    op.responda(mrOk);
    z.EditeValorEdicao();
    EXPECT_TRUE(op.pedidos()[0].texto.startsWith(QStringLiteral("ATENÇÃO\r\rEDIÇÕES")));
}

TEST_F(RegistroZ, CouponsAreMovedBetweenEcfNumbersFromThePanel) {
    grave({{1, "10/05/2024", 50, 1, false, {}, {{V("10,00"), V("18,00")}}}});
    ReducaoZMain z;
    z.tecleLista(Qt::Key_N, true);
    EXPECT_EQ(z.painel(), ReducaoZMain::Painel::AlterarECF);
    z.alteracao = {"10/05/2024", "10/05/2024", "60", "50", "1", "4"};
    OperadorRoteirizado op;
    op.responda(mrOk);
    EXPECT_FALSE(z.SalveAlteracaoECF());
    EXPECT_EQ(op.pedidos()[0].texto, QStringLiteral("Cupom fiscal inicial não pode ser superior ao final!"));
    z.alteracao = {"10/05/2024", "10/05/2024", "50", "60", "1", "4"};
    op.responda(mrYes).responda(mrOk);
    EXPECT_TRUE(z.SalveAlteracaoECF());
    RegCupom c;
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, 1));
    EXPECT_EQ(c.leia<"IDCOPIA">(), 4);
}

TEST_F(RegistroZ, AutomaticProcessingScreenDefaultsToYesterday) {
    zManual(QStringLiteral("10/05/2024"), 1, 10, {}, {});
    ProcessamentoAutomaticoZ p;
    p.altereECF(QStringLiteral("01"));
    ASSERT_TRUE(p.informeECF());
    EXPECT_EQ(p.lDataINI, QStringLiteral("11/05/2024"));
    EXPECT_EQ(p.DataFIM, SubtraiaDiasData(ReturnDataAtual(), 1));
    p.DataFIM = QStringLiteral("01/05/2024");
    OperadorRoteirizado op;
    op.responda(mrOk);
    EXPECT_FALSE(p.Processe());
    EXPECT_EQ(op.pedidos()[0].texto, QStringLiteral("Período a processar inválido!"));
    grave({{1, "11/05/2024", 50, 1, false, {}, {{V("10,00"), V("18,00")}}}});
    p.DataFIM = QStringLiteral("12/05/2024");
    op.responda(mrYes);
    ASSERT_TRUE(p.Processe());
    EXPECT_EQ(p.pagina(), ProcessamentoAutomaticoZ::Pagina::Resumo);
    EXPECT_EQ(p.Info.first(), QStringLiteral("MOVIMENTO DIA 11/05/2024 - REDUÇÃO Z NÚMERO 11."));
}

}  // namespace
