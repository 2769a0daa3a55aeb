// Prices put on the simulated pumps from the manager's screen, at once or scheduled, the schedule
// the module holds kept until a save replaces it, and the module's own settings that are never
// overwritten with defaults the module did not give.
#include "modulo_servido_teste.h"

#include "common/campos.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/config_modulo.h"
#include "pumps/precos_bombas.h"
#include "registry/produtos/produtos.h"

namespace {

const QString SemRespostaPrecos = QStringLiteral(
    "MÓDULO DE LEITURA DE BOMBAS:\r\rNão houve resposta ao comunicar com o módulo de leitura de bombas. Peça ao "
    "gerente responsável verificar se o mesmo está on-line.!");

QString camposPrecos(const QStringList& valores) {
    QString r;
    for (const QString& c : valores) r += QChar(0xFE) + c + QChar(0xFE);
    return r;
}

class PrecosBombasTest : public ModuloServidoTeste {
protected:
    void TearDown() override {
        opcoesPrecosBombas() = OpcoesPrecosBombas();
        ModuloServidoTeste::TearDown();
    }
    // A station whose automation addresses are neither the sale codes nor the back-office codes.
    struct Caso {
        int32_t indice;
        const char* hexa;
        int32_t codigoPemu;
    };
    static constexpr Caso casosEnderecos[] = {{1, "1B", 31}, {3, "2C", 12}, {5, "0A", 3}};
    void enderecosDiferentes() {
        for (const Caso& c : casosEnderecos) {
            RegBico b;
            ASSERT_TRUE(ReturnBico_ByIndex(c.indice, b));
            b.grave<"Hexa">(QString::fromLatin1(c.hexa));
            b.grave<"CodigoPemu">(c.codigoPemu);
            ASSERT_EQ(AltereBico(b), ResultadoAlteracaoBico::Gravado);
        }
        cacheBicos().BICOS_CarregueListas();
    }
    QStringList precosBombas() const {
        QStringList l = estado("PRECOS.TXT");
        l.sort();
        return l;
    }
};

TEST_F(PrecosBombasTest, PricesSentAtOnceReadBackEqualOnEveryPump) {
    PrecosNasBombas tela;
    ASSERT_TRUE(tela.carregue(false));
    ASSERT_EQ(tela.bicos.size(), 8u);
    EXPECT_EQ(tela.bicos[0].codigo, "001");
    EXPECT_FALSE(tela.programada);
    // Nozzle 2 off; the rest go at their fuel's price.
    tela.alterne(1);
    espereDialogo("ATENÇÃO", "Confirma alteração de preço dos 7 bicos selecionados?", mrYes);
    espereMensagem("Processo de atualização de preços concluído!");
    ASSERT_TRUE(tela.salve());
    QStringList esperados;
    for (const BicoPrecoBomba& b : tela.bicos)
        if (b.marcado) esperados << b.codigo.right(2) + '=' + ValorToTexto3Dec(ReturnPrecoBico_ByCodigoVenda(b.codigo.toInt()));
    EXPECT_EQ(precosBombas(), esperados);
    EXPECT_TRUE(esperados.contains("01=5,899"));
}

TEST_F(PrecosBombasTest, APriceReachesThePumpByTheNozzlesAutomationAddress) {
    ASSERT_NO_FATAL_FAILURE(enderecosDiferentes());
    PrecosNasBombas tela;
    ASSERT_TRUE(tela.carregue(false));
    tela.marqueTodos(false);
    QStringList esperados;
    for (const Caso& c : casosEnderecos) {
        RegBico b;
        ASSERT_TRUE(ReturnBico_ByIndex(c.indice, b));
        const QString codigo = IntToStrZeros(3, b.leia<"CodigoVenda">());
        const auto linha = std::find_if(tela.bicos.begin(), tela.bicos.end(), [&](const auto& l) { return l.codigo == codigo; });
        ASSERT_NE(linha, tela.bicos.end()) << codigo.toStdString();
        tela.alterne(int(linha - tela.bicos.begin()));
        esperados << QString::fromLatin1(c.hexa) + '=' + ValorToTexto3Dec(linha->preco);
    }
    espereDialogo("ATENÇÃO", "Confirma alteração de preço dos 3 bicos selecionados?", mrYes);
    espereMensagem("Processo de atualização de preços concluído!");
    ASSERT_TRUE(tela.salve());
    esperados.sort();
    EXPECT_EQ(precosBombas(), esperados);
}

TEST_F(PrecosBombasTest, ANozzleThePumpRefusesIsNamedAndTheOthersGoOn) {
    PrecosNasBombas tela;
    ASSERT_TRUE(tela.carregue(false));
    tela.marqueTodos(false);
    tela.alterne(0);
    tela.alterne(2);
    falhe("SETPRECO=ERRO");
    espereDialogo("ATENÇÃO", "Confirma alteração de preço dos 2 bicos selecionados?", mrYes);
    espereMensagem("MÓDULO DE LEITURA DE BOMBAS:\rERRO - falha simulada");
    espereDialogo("ATENÇÃO", "Deseja continuar o processo de alteração do preço de venda dos bicos restantes?", mrYes);
    espereMensagem("MÓDULO DE LEITURA DE BOMBAS:\rERRO - falha simulada");
    espereDialogo("ATENÇÃO", "Deseja continuar o processo de alteração do preço de venda dos bicos restantes?", mrYes);
    espereDialogo("ATENÇÃO",
                  "O processo de atualização de preços nos bicos 1, 3, NÃO foi concluído corretamente! Verifique os bicos "
                  "e refaça o processo se necessário!");
    EXPECT_TRUE(tela.salve());
    EXPECT_EQ(precosBombas(), QStringList());
}

TEST_F(PrecosBombasTest, AScheduleHeldByTheModuleSurvivesTheScreenAndTakesEffectAtItsTime) {
    ASSERT_TRUE(Qevo_SetProgMudancaPreco({"15/03/2024", "11:00", camposPrecos({"1", "6,099"}), camposPrecos({"3", "6,099"})}));
    {
        PrecosNasBombas tela;
        ASSERT_TRUE(tela.carregue(true));
        EXPECT_TRUE(tela.programada);
        EXPECT_EQ(tela.data, "15/03/2024");
        EXPECT_EQ(tela.hora, "11:00");
        QStringList marcados;
        for (const BicoPrecoBomba& b : tela.bicos)
            if (b.marcado) marcados << b.codigo + '=' + ValorToTexto3Dec(b.preco);
        EXPECT_EQ(marcados, (QStringList{"001=6,099", "003=6,099"}));
        // Esc: the screen goes without saving.
    }
    QStringList pendente;
    ASSERT_TRUE(Qevo_GetProgMudancaPreco(pendente)) << "leaving the screen cancels nothing";
    EXPECT_EQ(pendente.size(), 4);

    // A change for a past minute is refused; a later one replaces the pending schedule.
    PrecosNasBombas tela;
    ASSERT_TRUE(tela.carregue(true));
    tela.hora = "10:30";
    espereMensagem("Selecione um horário futuro para programar a alteração de preços!");
    EXPECT_FALSE(tela.salve());
    tela.hora = "10:31";
    tela.definaPreco(3, "4,299");
    espereMensagem("Programação para mudança automática de preços registrada com sucesso!");
    ASSERT_TRUE(tela.salve());
    EXPECT_EQ(precosBombas(), QStringList()) << "nothing changes before its minute";
    relogio_.avance(61 * 1000);
    modulo->atenda();
    EXPECT_EQ(precosBombas(), (QStringList{"01=6,099", "03=6,099", "04=4,299"}));
    EXPECT_FALSE(Qevo_GetProgMudancaPreco(pendente)) << "carried out, it is no longer pending";
}

TEST_F(PrecosBombasTest, AScheduledChangeReachesThePumpByTheNozzlesAutomationAddress) {
    ASSERT_NO_FATAL_FAILURE(enderecosDiferentes());
    // The manager schedules a price for each nozzle of the table, by the codes the screen shows.
    QStringList codigos, esperados;
    {
        PrecosNasBombas tela;
        ASSERT_TRUE(tela.carregue(true));
        tela.programada = true;
        tela.data = "15/03/2024";
        tela.hora = "10:31";
        tela.marqueTodos(false);
        for (const Caso& c : casosEnderecos) {
            RegBico b;
            ASSERT_TRUE(ReturnBico_ByIndex(c.indice, b));
            const QString codigo = IntToStrZeros(3, b.leia<"CodigoVenda">());
            const auto linha =
                std::find_if(tela.bicos.begin(), tela.bicos.end(), [&](const auto& l) { return l.codigo == codigo; });
            ASSERT_NE(linha, tela.bicos.end()) << codigo.toStdString();
            const QString preco = "6," + QString::number(100 + c.indice * 11);
            tela.definaPreco(int(linha - tela.bicos.begin()), preco);
            codigos << codigo + '=' + preco;
            esperados << QString::fromLatin1(c.hexa) + '=' + preco;
        }
        espereMensagem("Programação para mudança automática de preços registrada com sucesso!");
        ASSERT_TRUE(tela.salve());
    }
    // Opened again, the screen shows the pending schedule on the same nozzles.
    {
        PrecosNasBombas tela;
        ASSERT_TRUE(tela.carregue(true));
        QStringList marcados;
        for (const BicoPrecoBomba& b : tela.bicos)
            if (b.marcado) marcados << b.codigo + '=' + ValorToTexto3Dec(b.preco);
        codigos.sort();
        EXPECT_EQ(marcados, codigos);
    }
    relogio_.avance(61 * 1000);
    modulo->atenda();
    esperados.sort();
    EXPECT_EQ(precosBombas(), esperados);
}

TEST_F(PrecosBombasTest, SettingsThatCouldNotBeReadAreNeverSent) {
    falhe("GETCONFIG=SILENCIO");
    espereMensagem(SemRespostaPrecos);
    TelaConfigModulo tela;
    EXPECT_FALSE(tela.carregue());
    EXPECT_EQ(tela.config.tipoPlaca, 2) << "the defaults are shown";
    espereMensagem("As configurações atuais do módulo de leitura das bombas não foram lidas: elas não serão alteradas. "
                   "Verifique se o módulo está on-line e abra esta tela novamente.");
    EXPECT_FALSE(tela.salve());
    EXPECT_EQ(comandos("SETCONFIG"), 0);

    // Read, the module's values come back as they were, and a save sends them and stops the module.
    falhe("");
    ASSERT_TRUE(Qevo_SetConfig({camposPrecos({"PORTACOM", "3"}), camposPrecos({"TIPOPLACA", "9"}), camposPrecos({"ABASTECIMENTOSBLOQUEIO", "4"})}));
    ASSERT_TRUE(tela.carregue());
    EXPECT_EQ(tela.config.porta, 2);
    EXPECT_EQ(tela.config.tipoPlaca, 3) << "PEMU Pump Control";
    EXPECT_EQ(tela.config.leituraRapida, -1);
    espereDialogo("Setando nova configuração", "Deseja realmente salvar estas configurações?", mrYes);
    espereMensagem("ATENÇÃO\r\rPara que as novas configurações tenham efeito é necessário reiniciar todos os dois "
                   "sistemas (módulo Pista e Automação).");
    EXPECT_TRUE(tela.salve());
    const QStringList guardada = estado("CONFIGURACAO.TXT");
    EXPECT_TRUE(guardada.contains(camposPrecos({"TIPOPLACA", "9"})));
    EXPECT_TRUE(guardada.contains(camposPrecos({"PORTACOM", "3"})));
    EXPECT_TRUE(guardada.contains(camposPrecos({"LEITURARAPIDAENCERRANTE", "-1"})));
    modulo->atenda();
    EXPECT_TRUE(modulo->desligado()) << "told to switch off";
}

TEST_F(PrecosBombasTest, BlockingIntervalsOfTheTimetable) {
    TelaBloqueioBicos tela;
    falhe("GETPROGAUTOBLOQUEIOBICOS=ERRO");
    EXPECT_FALSE(tela.carregue());
    falhe("");
    ASSERT_EQ(tela.bicos.size(), 8u);
    tela.defina(0, 1, "22:00", "06:00");
    EXPECT_TRUE(tela.bicos[0].dias[1].atravessaMeiaNoite());
    tela.copieParaTodosBicos(0, 1);
    EXPECT_EQ(tela.bicos[7].dias[1].texto(), "22:00 às 06:00");
    tela.defina(1, 0, "06:00", "06:00");
    EXPECT_TRUE(tela.bicos[1].dias[0].vazio()) << "equal ends clear the day";
    tela.copieParaTodosDias(0, 1);
    EXPECT_EQ(tela.bicos[0].dias[6].texto(), "22:00 às 06:00");
    espereMensagem("Programação registrada no módulo de leitura das bombas com sucesso!");
    ASSERT_TRUE(tela.salve());
    TelaBloqueioBicos relida;
    ASSERT_TRUE(relida.carregue());
    EXPECT_EQ(relida.linhas(), tela.linhas());
    EXPECT_EQ(AjusteMascaraCanais(0, "").size(), 48);
    EXPECT_EQ(AjusteMascaraCanais(4, "01"), "0111");
}

}  // namespace

#include "pumps/agenda_precos.h"
#include "pumps/forms/frmcombustiveis_alteracaodepreco.h"
#include "pumps/forms/frmqevo_setpreco_bicos.h"
#include "support/janelas.h"

#include <QTableWidget>

namespace {

TEST_F(PrecosBombasTest, TheScreensFitTheirWindowsAt800x600) {
    EXPECT_FALSE(TfrmCombustiveis_AlteracaoDePreco::aberta());
    TfrmQEVO_SetPreco_Bicos precos;
    ASSERT_TRUE(precos.logica().carregue(true));
    precos.mostre();
    AlteracaoPrecos logica;
    TfrmCombustiveis_AlteracaoDePreco agenda(logica);
    for (QWidget* janela : {static_cast<QWidget*>(&precos), static_cast<QWidget*>(&agenda)}) {
        SCOPED_TRACE(janela->objectName().toStdString());
        for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
            DimensioneJanela(janela, tamanho);
            EXPECT_EQ(ControlesForaDeLayout(janela), QStringList());
            EXPECT_EQ(ControlesForaDaJanela(janela), QStringList());
        }
    }
    EXPECT_EQ(precos.findChild<QTableWidget*>()->rowCount(), 8);
    EXPECT_TRUE(TfrmCombustiveis_AlteracaoDePreco::aberta());
}

}  // namespace

#include "pumps/varios_precos_bico.h"

namespace {

RegPrecoBico preco(int32_t bico, const char* valor, const char* descricao) {
    RegPrecoBico r;
    r.grave<"CodigoPemuBico">(bico);
    r.grave<"Preco">(TextoToValor3Dec(valor));
    r.grave<"Descricao">(QString::fromUtf8(descricao));
    return r;
}

void grave(std::initializer_list<RegPrecoBico> registros) {
    QByteArray bytes;
    for (const RegPrecoBico& r : registros) bytes += r.bytes();
    QFile arquivo(frmMain().PastaDados + "PPBICO.DAT");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(bytes);
}

TEST_F(PrecosBombasTest, ANozzleWithSpecialPricesOffersThemAfterThePumpsPrice) {
    opcoesPrecosBombas().VariosPrecosPorBico = true;
    grave({preco(1, "5,699", "frota"), preco(2, "4,000", "outro bico"), preco(1, "5,799", "cartão")});
    const QStringList linhas = LinhasPrecosBico(1, true, TextoToValor3Dec("10,000"), TextoToValor3Dec("5,899"));
    EXPECT_EQ(linhas, (QStringList{camposPrecos({"5,899", "10,000 L ", "58,99", "PREÇO DA BOMBA (PADRÃO)"}),
                                   camposPrecos({"5,699", "10,000 L ", "56,99", "FROTA"}),
                                   camposPrecos({"5,799", "10,000 L ", "57,99", "CARTÃO"})}));
    // The first line is the pump's own price; Esc keeps the price as it was.
    Valor escolhido;
    operador_.responda(2);
    ASSERT_TRUE(EscolhaPrecoBico(1, true, TextoToValor3Dec("10,000"), TextoToValor3Dec("5,899"), escolhido));
    EXPECT_EQ(escolhido, TextoToValor3Dec("5,799"));
    operador_.responda(-1);
    EXPECT_FALSE(EscolhaPrecoBico(1, false, Valor(), Valor(), escolhido));
    EXPECT_EQ(escolhido, TextoToValor3Dec("5,799"));
    // Nothing to choose: nozzles out of range, without records, or the setting off.
    EXPECT_TRUE(LinhasPrecosBico(0, false, {}, {}).isEmpty());
    EXPECT_TRUE(LinhasPrecosBico(1000, false, {}, {}).isEmpty());
    EXPECT_TRUE(LinhasPrecosBico(3, false, {}, {}).isEmpty());
    EXPECT_EQ(LinhasPrecosBico(1, false, {}, {}).value(0), camposPrecos({"5,899", "0,000 L ", "0,00", "PREÇO DA BOMBA (PADRÃO)"}));
    opcoesPrecosBombas().VariosPrecosPorBico = false;
    EXPECT_TRUE(LinhasPrecosBico(1, false, {}, {}).isEmpty());
}

}  // namespace

namespace {

TEST_F(PrecosBombasTest, AFuelingSoldAtASpecialPriceKeepsItsLitres) {
    opcoesPrecosBombas().VariosPrecosPorBico = true;
    grave({preco(2, "4,000", "frota")});
    const int32_t id = abasteca("02", "10,000", "4,199");
    abraTela();
    abraPainel();
    lista->linhaAtual = linhaDe(id);
    ASSERT_GE(lista->linhaAtual, 0);
    operador_.responda(1);
    lista->pressione(Qt::Key_Return);
    const QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].leia<"QUANTIDADE">(), TextoToValor3Dec("10,000"));
    EXPECT_EQ(itens[0].leia<"PRECO_VENDA">(), TextoToValor3Dec("4,000"));
    EXPECT_EQ(itens[0].leia<"TOTAL">(), TextoToValor("40,00"));
}


TEST_F(PrecosBombasTest, TheFinishedListTakesOneFuelingAtATimeAtThePriceChosen) {
    opcoesPrecosBombas().VariosPrecosPorBico = true;
    grave({preco(2, "4,000", "frota")});
    const int32_t id = abasteca("02", "10,000", "4,199");
    abasteca("02", "5,000", "4,199");
    abraTela();
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoVenda, true, true, true));
    EXPECT_FALSE(l.MultiSelecao) << "each fueling priced on its own";
    for (int i = 0; i < int(l.linhas.size()); ++i) l.selecione(i, true);
    ASSERT_EQ(std::count_if(l.linhas.begin(), l.linhas.end(), [](const LinhaFinalizado& x) { return x.selecionada; }), 1);
    for (int i = 0; i < int(l.linhas.size()); ++i) l.selecione(i, l.linhas[size_t(i)].codigo == id);
    operador_.responda(1);
    EXPECT_TRUE(l.ListaDblClick());
    const QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].leia<"QUANTIDADE">(), TextoToValor3Dec("10,000"));
    EXPECT_EQ(itens[0].leia<"PRECO_VENDA">(), TextoToValor3Dec("4,000"));
    EXPECT_EQ(itens[0].leia<"TOTAL">(), TextoToValor("40,00"));
    opcoesPrecosBombas().VariosPrecosPorBico = false;
}

}  // namespace

#include "pumps/cartoes_rfid.h"
#include "registry/employees/funcionarios.h"

namespace {

// The concentrator's memory beside the back office's cards: each card's status, and marks only
// over rows of one status.
TEST_F(PrecosBombasTest, TheCardsOfTheBoardAndOfTheEmployeesSideBySide) {
    execute({"INSERT INTO CBC_RFID (ID, CARTAO) VALUES (1, 'AAAA000000000001')",
             "INSERT INTO CBC_RFID (ID, CARTAO) VALUES (2, 'BBBB000000000002')"});
    RegFuncionario frentista;
    const bool temFuncionario = ReturnFuncionario_ByCodigoPemu(1003, frentista);
    CartoesRFID tela;
    tela.cartoesFuncionarios = {{1003, "BBBB000000000002"}, {1003, "CCCC00000000003"}, {9999, "DDDD000000000004"}};
    ASSERT_TRUE(tela.carregue());
    ASSERT_EQ(tela.linhas.size(), 4u);
    QStringList status;
    for (const LinhaCartaoRFID& l : tela.linhas) status << l.cartao + '=' + l.status;
    status.sort();
    if (temFuncionario) {
        EXPECT_EQ(status, (QStringList{"AAAA000000000001=CBC", "BBBB000000000002=CBC+PEMU", "CCCC00000000003=PEMU",
                                       "DDDD000000000004="}));
    } else {
        EXPECT_EQ(status, (QStringList{"AAAA000000000001=CBC", "BBBB000000000002=CBC", "CCCC00000000003=",
                                       "DDDD000000000004="}));
    }
    // A row without status cannot be marked; a CBC row marks the others of its status only.
    int cbc = -1, semStatus = -1;
    for (int i = 0; i < int(tela.linhas.size()); ++i) {
        if (tela.linhas[size_t(i)].cartao == "AAAA000000000001") cbc = i;
        if (tela.linhas[size_t(i)].cartao == "DDDD000000000004") semStatus = i;
    }
    EXPECT_EQ(tela.linhas[size_t(semStatus)].nome, QString::fromUtf8("FUNC NÃO ENCONTRADO"));
    EXPECT_EQ(tela.linhas[size_t(semStatus)].codigo, "???");
    EXPECT_FALSE(tela.alterne(semStatus));
    ASSERT_TRUE(tela.alterne(cbc));
    EXPECT_EQ(tela.legendaAcao(), "APAGAR da CBC");
    tela.desmarqueTodos();
    EXPECT_EQ(tela.legendaAcao(), QString::fromUtf8("ESPAÇO - Selecionar"));
}

}  // namespace

#include "pumps/forms/frmautomacao_cfg_canaisalistar.h"
#include "pumps/forms/frmmultiplopreco_bico.h"
#include "pumps/forms/frmqevo_config.h"
#include "pumps/forms/frmqevo_horariofuncionamentobicos.h"
#include "sales/config_vendas.h"
#include "sales/servicos_vendas.h"

#include <QGroupBox>

namespace {

// A nozzle typed on the sales screen (a plain sale) is offered its several prices too; the one
// picked prices the litres the typed amount buys.
TEST_F(PrecosBombasTest, ANozzleTypedOnTheSalesScreenIsOfferedItsSeveralPrices) {
    opcoesPrecosBombas().VariosPrecosPorBico = true;
    grave({preco(1, "5,699", "frota"), preco(1, "5,799", "cartão")});
    servicosVendas().PrecoBico = &EscolhaPrecoBicoDigitado;
    abraTela();
    configVendas().QEVO_Ativa = false;  // no pump panel: the nozzle is sold by its number
    operador_.responda(1);
    digite("1");
    Enter();
    servicosVendas().PrecoBico = nullptr;
    ASSERT_FALSE(operador_.pedidos().isEmpty()) << "no choice offered";
    const PedidoOperador& escolha = operador_.pedidos().last();
    EXPECT_EQ(escolha.titulo, QString::fromUtf8("Selecione o preço de venda do bico"));
    EXPECT_EQ(escolha.botoes, (QStringList{QString::fromUtf8("5,899   PREÇO DA BOMBA (PADRÃO)"), "5,699   FROTA",
                                           QString::fromUtf8("5,799   CARTÃO")}));
    EXPECT_EQ(tela().texto(CampoVenda::VendaFinal), "5,699");
    digite("57");
    Enter();
    EXPECT_EQ(tela().texto(CampoVenda::Qde), "10,002") << "the litres the amount buys at the price picked";
}

// "Múltiplos preços por bico": the nozzles with special prices, the panel of one, and the price
// put on its pump; a refused price keeps the panel up.
TEST_F(PrecosBombasTest, ASpecialPriceOfANozzleGoesToItsPump) {
    TelaMultiplosPrecos vazia;
    EXPECT_FALSE(vazia.carregue()) << "no PPBICO.DAT: nothing to show";
    grave({preco(2, "4,000", "frota"), preco(2, "4,100", "outro"), preco(999, "1,000", "nenhum bico")});
    TelaMultiplosPrecos tela;
    ASSERT_TRUE(tela.carregue());
    ASSERT_EQ(tela.bicos.size(), 1u);
    EXPECT_EQ(tela.bicos[0].codigoVenda, 2);
    ASSERT_EQ(tela.bicos[0].precos.size(), 2u);
    EXPECT_EQ(tela.bicos[0].precos[1].descricao, "outro");
    ASSERT_TRUE(tela.escolhaBico(0));
    falhe("SETPRECO=ERRO");
    espereMensagem("MÓDULO DE LEITURA DE BOMBAS:\rERRO - falha simulada");
    espereMensagem("ATENÇÃO\r\rNão foi possível alterar o preço de venda do bico 02.\rVerifique se o mesmo está no "
                   "gancho e tente novamente.");
    EXPECT_FALSE(tela.escolhaPreco(1));
    EXPECT_TRUE(tela.painelVisivel());
    falhe("");
    espereMensagem("Preço do bico 02 alterado com sucesso para 4,100.");
    EXPECT_TRUE(tela.escolhaPreco(1));
    EXPECT_EQ(precosBombas(), QStringList{"02=4,100"});
    EXPECT_TRUE(tela.retorne());
    EXPECT_FALSE(tela.retorne()) << "Esc without the panel closes the screen";
}

TEST_F(PrecosBombasTest, TheChannelsShownTwoARow) {
    TelaCanaisExibir canais(48, "");
    EXPECT_EQ(canais.linhas(), 24);
    EXPECT_EQ(canais.canal(0, 0), 1);
    EXPECT_EQ(canais.canal(0, 1), 2);
    EXPECT_EQ(canais.canal(23, 1), 48);
    EXPECT_EQ(canais.legenda(), "48 ponto(s) selecionado(s).");
    canais.alterne(canais.canal(1, 1));
    EXPECT_EQ(canais.mascara(), "111" + QString("0") + QString(44, '1'));
    EXPECT_EQ(canais.legenda(), "47 ponto(s) selecionado(s).");
    TelaCanaisExibir impares(5, "0");
    EXPECT_EQ(impares.linhas(), 3);
    EXPECT_EQ(impares.canal(2, 1), 0) << "no channel 6";
    EXPECT_EQ(impares.mascara(), "01111");
}

// Each new window, loaded, fits 800x600 and 1024x768 with every control in a layout.
TEST_F(PrecosBombasTest, TheModulesScreensFitTheirWindows) {
    grave({preco(2, "4,000", "frota")});
    TfrmMultiploPreco_Bico multiplos;
    ASSERT_TRUE(multiplos.logica().carregue());
    multiplos.logica().escolhaBico(0);
    multiplos.mostre();
    TfrmQEVO_Config config;
    ASSERT_TRUE(Qevo_SetConfig({camposPrecos({"TIPOPLACA", "1"})}));
    ASSERT_TRUE(config.logica().carregue());
    config.mostre();
    TfrmQEVO_HorarioFuncionamentoBicos horarios;
    ASSERT_TRUE(Qevo_SetProgAutoBloqueioBicos({camposPrecos({"01", "22:00", "06:00"}), camposPrecos({"02", "", ""})}));
    horarios.logica().carregue();
    horarios.mostre();
    TfrmAutomacao_CFG_CanaisaListar canais(48, "");
    canais.mostre();
    for (QWidget* janela : std::initializer_list<QWidget*>{&multiplos, &config, &horarios, &canais}) {
        SCOPED_TRACE(janela->objectName().toStdString());
        for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
            DimensioneJanela(janela, tamanho);
            EXPECT_EQ(ControlesForaDeLayout(janela), QStringList());
            EXPECT_EQ(ControlesForaDaJanela(janela), QStringList());
            EXPECT_EQ(RotulosCortados(janela), QStringList());
        }
    }
    EXPECT_TRUE(multiplos.findChild<QGroupBox*>()->isVisible()) << "the chosen nozzle's prices";
    EXPECT_EQ(horarios.findChild<QTableWidget*>()->rowCount(), 8);
    EXPECT_EQ(horarios.findChild<QTableWidget*>()->item(0, 1)->text(), QString::fromUtf8("22:00 às 06:00"));
    EXPECT_EQ(canais.windowTitle(), "48 ponto(s) selecionado(s).");
    EXPECT_EQ(canais.findChild<QTableWidget*>()->rowCount(), 24);
}

}  // namespace
