// The nozzle panel on fuelings the simulated automation module records: the buffer and the
// per-nozzle totals, the filling of the pending-fuelings list (columns, marks, colours, count,
// duplicates), and the look-ups other parts use.
#include "abastecimentos_teste.h"

#include "common/arquivo_texto.h"
#include "pumps/venda_abastecimentos.h"

namespace {

class PainelBicosTest : public AbastecimentosTeste {};

TEST_F(PainelBicosTest, FuelingsOfSeveralNozzlesFillTheTilesAndTheList) {
    abasteca("01", "10,000");
    abasteca("03", "20,000", "4,000");
    abasteca("01", "5,000", "6,000");
    // An address the station does not have stays out of the buffer.
    abasteca("77", "1,000");
    abraPainel();
    ASSERT_EQ(painel->buffer().size(), 3u);
    const BicoPainel* b1 = painel->bico(1);
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->QtdePendentes, 2);
    EXPECT_EQ(b1->UltimoValor, TextoToValor("30,00"));
    EXPECT_EQ(b1->VolumePendente, TextoToValor3Dec("15,000"));
    EXPECT_EQ(painel->bico(3)->QtdePendentes, 1);
    EXPECT_EQ(painel->bico(2)->QtdePendentes, 0);
    EXPECT_EQ(linhas(), (QStringList{"1|10,000|57,99|1", "3|20,000|80,00|2", "1|5,000|30,00|3"}));
    EXPECT_EQ(lista->Total, "3 abastecimentos.");
    const QStringList& c = lista->linhas[1].colunas;
    EXPECT_EQ(c[ColunaAbast::Sigla], "GC");
    EXPECT_EQ(c[ColunaAbast::Centavos], "00008000");
    EXPECT_EQ(c[ColunaAbast::Data], "15/03/2024");
    EXPECT_EQ(c[ColunaAbast::HoraDia], "10:30/15");
    EXPECT_EQ(c[ColunaAbast::Status], "90000000000000");

    // Sold elsewhere: the nozzle's count empties, the value of its last fueling stays.
    execute({"update ABASTECIMENTOS set DELETED = 'T' where BICO = '03'",
             "update ATIVIDADE set ULT_ALTERACAO = 1 where TIPO = 0"});
    painel->FB_RefreshInfo();
    EXPECT_EQ(painel->bico(3)->QtdePendentes, 0);
    EXPECT_EQ(painel->bico(3)->UltimoValor, TextoToValor("80,00"));
}

TEST_F(PainelBicosTest, NothingIsReadAgainWhileTheChangeMarkerStays) {
    abasteca("02", "10,000");
    abraPainel();
    ASSERT_EQ(painel->buffer().size(), 1u);
    // A change nobody announced is not seen; the marker makes the next tick read it.
    execute({"update ABASTECIMENTOS set VALOR = 99 where INDEXFIELD = 1"});
    painel->FB_RefreshInfo();
    EXPECT_EQ(painel->buffer()[0].VALOR, "57,99");
    TBDAut::instancia().RegistrarAlteracao();
    painel->FB_RefreshInfo();
    EXPECT_EQ(painel->buffer()[0].VALOR, "99,00");
}

TEST_F(PainelBicosTest, MarksAndColoursOfTheValue) {
    const int32_t recebido = abasteca("01", "10,000");
    const int32_t cliente = abasteca("02", "10,000");
    const int32_t outro = abasteca("03", "10,000");
    const int32_t pos = abasteca("04", "10,000");
    const int32_t descontinuidade = abasteca("05", "2,000");
    execute({QStringLiteral("update ABASTECIMENTOS set STATUS = '01100000000000', OWNER = 0 where INDEXFIELD = %1").arg(recebido),
             QStringLiteral("update ABASTECIMENTOS set OWNER = 77 where INDEXFIELD = %1").arg(cliente),
             QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 3 where INDEXFIELD = %1").arg(outro),
             QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 9005 where INDEXFIELD = %1").arg(pos),
             QStringLiteral("update ABASTECIMENTOS set ORIGEM = 8, VALOR = 12.5 where INDEXFIELD = %1").arg(descontinuidade)});
    abraPainel();
    const auto linha = [&](int32_t id) { return lista->linhas[size_t(linhaDe(id))]; };
    EXPECT_EQ(linha(recebido).colunas[ColunaAbast::Valor], "57,99$");
    EXPECT_EQ(linha(recebido).cor, CorValor::Aqua);
    EXPECT_EQ(linha(cliente).colunas[ColunaAbast::Valor], "57,99+");
    EXPECT_EQ(linha(cliente).cor, CorValor::Vermelho);
    EXPECT_EQ(linha(outro).cor, CorValor::Fucsia);
    EXPECT_EQ(linha(pos).cor, CorValor::Vermelho);
    const LinhaAbastecimento d = linha(descontinuidade);
    EXPECT_EQ(d.colunas[ColunaAbast::Volume], "********");
    EXPECT_EQ(d.colunas[ColunaAbast::Valor], "********");
    EXPECT_EQ(d.colunas[ColunaAbast::Owner], "?DESCONTINUIDADE|12,50");
    EXPECT_EQ(painel->abastecimento(descontinuidade)->VALOR, "0,00");
    // A discontinuity mark counts on its nozzle but adds no volume.
    EXPECT_EQ(painel->bico(5)->QtdePendentes, 1);
    EXPECT_EQ(painel->bico(5)->VolumePendente, Valor());
    EXPECT_EQ(painel->ReturnDescontinuidadeBico(5), descontinuidade);
    EXPECT_EQ(painel->ReturnDescontinuidadeBico(4), 0);

    // Mode 1 (received only), then mode 2 (pending only).
    painel->AltereModoFiltro();
    EXPECT_EQ(linhas(), QStringList{"1|10,000|57,99$|1"});
    painel->AltereModoFiltro();
    EXPECT_EQ(linhas().size(), 4);
    execute({"update ABASTECIMENTOS set STATUS = '00000000000000'"});
    painel->ModoFiltro = 0;
    painel->AltereModoFiltro();
    EXPECT_TRUE(lista->vazia());
    EXPECT_EQ(lista->Total, "nenhum abastecimento.");
}

TEST_F(PainelBicosTest, ADuplicateIsSettledOnlyByARealKeyOfThisTillsSales) {
    const int32_t vendido = abasteca("01", "10,000");
    const int32_t semChave = abasteca("02", "10,000");
    const int32_t aReceber = abasteca("03", "10,000");
    execute({QStringLiteral("update ABASTECIMENTOS set CHAVE_ABASTECIMENTO = 0 where INDEXFIELD = %1").arg(semChave),
             QStringLiteral("update ABASTECIMENTOS set CHAVE_ABASTECIMENTO = 555, PGTO_PEND_CAIXA = 5 where INDEXFIELD = %1")
                 .arg(aReceber)});
    AdicioneAbastecimentoVendido(coluna("CHAVE_ABASTECIMENTO", vendido));
    AdicioneAbastecimentoVendido("0");
    AdicioneAbastecimentoVendido("555");
    abraPainel();
    EXPECT_EQ(linhaDe(vendido), -1);
    EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", vendido), "9999999");
    EXPECT_GE(linhaDe(semChave), 0) << "a fueling without key is never taken for a sold one";
    EXPECT_EQ(coluna("DELETED", semChave), "F");
    EXPECT_GE(linhaDe(aReceber), 0) << "a payment to collect at a register is shown";
    QStringList log;
    ASSERT_TRUE(CarregueArquivoTexto(frmMain().PastaLog + "DUPLICACAO ABASTECIMENTOS 03-2024.LOG", log));
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log[1].endsWith("> ABASTECIMENTO DUPLICADO IDENTIFICADO PELO SISTEMA E REMOVIDO DA LISTAGEM DE PENDENTES:"));
    EXPECT_TRUE(log[1].startsWith("15/03/2024 10:30:00 ECF 1 v"));
    EXPECT_TRUE(log[3].endsWith(QStringLiteral("  CODIGO INDEXFIELD: %1").arg(vendido))) << log[3].toStdString();
}

TEST_F(PainelBicosTest, FiltersByNozzleAndSellerAndTheShiftClosing) {
    abasteca("01", "10,000", "5,799", 12);
    abasteca("03", "10,000", "5,799", 12);
    abasteca("03", "11,000", "5,799", 12);
    abasteca("03", "12,000", "5,799", 13);
    abraPainel();
    lista->FiltroBico = 3;
    lista->FiltroVendedor = 12;
    painel->AtualizeListaAbastecimentos(false);
    EXPECT_EQ(linhas().size(), 2);
    EXPECT_TRUE(lista->Total.startsWith("2 abastecimentos no bico 3 do(a) vendedor(a) ")) << lista->Total.toStdString();
    EXPECT_TRUE(lista->Total.endsWith('.'));

    // The closing of the shift started at fueling 2: later ones belong to the next shift.
    QString status = QStringLiteral("CAIXA LIVRE");
    painel->StatusVendas = [&] { return status; };
    painel->DefinaStatusVendas = [&](const QString& s) { status = s; };
    painel->UltimoAbastecimentoTurno = 2;
    lista->FiltroBico = 0;
    lista->FiltroVendedor = 0;
    refresque();
    EXPECT_EQ(linhas().size(), 2);
    EXPECT_EQ(status, "CAIXA EM FECHAMENTO");
}

TEST_F(PainelBicosTest, MinimumPriceOfANozzle) {
    RegBico b;
    ASSERT_TRUE(ReturnBico_ByIndex(2, b));
    b.grave<"ValorExportado1">(TextoToValor("5,00"));
    b.grave<"ValorExportado2">(TextoToValor3Dec("0,499"));
    // The back office's values: the registry form keeps them, so the record is written anew.
    ASSERT_TRUE(ExcluaRegistroBico(2));
    ASSERT_EQ(GraveBico(b), 0);
    abraPainel();
    QString mensagem;
    EXPECT_TRUE(painel->VerifiquePrecoMinimo(2, TextoToValor3Dec("5,499"), mensagem));
    EXPECT_TRUE(mensagem.isEmpty());
    EXPECT_FALSE(painel->VerifiquePrecoMinimo(2, TextoToValor3Dec("5,498"), mensagem));
    EXPECT_TRUE(mensagem.startsWith("ATENÇÃO - REGISTRO DE VENDA NEGADO!"));
    EXPECT_TRUE(painel->VerifiquePrecoMinimo(1, Valor(), mensagem)) << "-10000,00: no minimum";
    EXPECT_TRUE(painel->VerifiquePrecoMinimo(40, Valor(), mensagem)) << "a nozzle not loaded";
}

TEST_F(PainelBicosTest, PaymentStatusDigits) {
    EXPECT_TRUE(PainelBicos::PagamentoRecebido(1100000000000LL));   // 01100000000000
    EXPECT_EQ(PainelBicos::TipoRecebimento(1100000000000LL), 1);
    EXPECT_FALSE(PainelBicos::PagamentoRecebido(90000000000000LL));
    EXPECT_EQ(PainelBicos::TipoRecebimento(91200000000000LL), 2);
}

TEST_F(PainelBicosTest, WithoutTheAutomationDatabaseThePanelShowsTheLossAndEmpties) {
    abasteca("01", "10,000");
    abraPainel();
    ASSERT_EQ(painel->buffer().size(), 1u);
    frmMain().BDAutConectado = false;
    painel->FB_RefreshInfo();
    EXPECT_TRUE(painel->SemConexaoBDAut);
    EXPECT_TRUE(painel->buffer().empty());
    EXPECT_EQ(painel->bico(1)->QtdePendentes, 0);
}

}  // namespace
