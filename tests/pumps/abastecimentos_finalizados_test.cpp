// The finished fuelings list: what it lists from the automation database and from the module's
// file, the sale of the chosen fuelings into the open document (never one another till or a
// handheld terminal holds), the search by value and the summaries.
#include "abastecimentos_teste.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/config_ini.h"
#include "common/mensagens.h"
#include "common/desktop.h"
#include "data/automacao/modulo_arquivos.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/comandos_automacao.h"
#include "pumps/cupom_abastecimentos.h"
#include "registry/formas/formas_pagamento.h"
#include "sales/servicos_vendas.h"
#include "pumps/divisao_abastecimento.h"
#include "coupon/notas_serie_d.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "data/schema/bdversion.h"
#include "registry/employees/demo_funcionarios.h"
#include "registry/nozzles/bicos.h"
#include "sales/seried/registro_notas_serie_d.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtEndian>

namespace {

class FinalizadosTest : public AbastecimentosTeste {
protected:
    QStringList colunas(const ListaFinalizados& l, int n = 6) {
        QStringList r;
        for (const LinhaFinalizado& x : l.linhas) r << QStringList(x.colunas.mid(0, n)).join('|');
        return r;
    }
    void selecione(ListaFinalizados& l, int32_t id) {
        for (int i = 0; i < int(l.linhas.size()); ++i)
            if (l.linhas[size_t(i)].codigo == id) l.selecione(i, true);
    }
};

// Without the automation database: the simulated module answering the command files of the
// station's QEVO folder every 5 ms, for the life of the object.
struct ModuloEmArquivos {
    ModuloEmArquivos(const QString& pasta, SimuladorAutomacao& simulador) : modulo(simulador, pasta) {
        frmMain().AutDiretorio = pasta;
        ConfigComandosAutomacao& c = configComandosAutomacao();
        c = ConfigComandosAutomacao();
        DefinaPastasAutomacao(c);
        c.TempoResposta = 1;
        QDir().mkpath(c.PastaResposta);
        modulo.pastaRespostaPadrao = c.PastaResposta;
        QObject::connect(&vez, &QTimer::timeout, [this] { modulo.atenda(); });
        vez.start(5);
    }
    ~ModuloEmArquivos() {
        vez.stop();
        configComandosAutomacao() = ConfigComandosAutomacao();
        frmMain().AutDiretorio.clear();
    }
    ModuloArquivosAutomacao modulo;
    QTimer vez;
};

TEST_F(FinalizadosTest, ListsTheFinishedFuelingsOfTheDatabase) {
    const int32_t a = abasteca("02", "20,000", "4,000");
    const int32_t b = abasteca("01", "10,000", "5,799");
    const int32_t c = abasteca("01", "1,000", "5,000");
    execute({QString("update ABASTECIMENTOS set VALOR = 0 where INDEXFIELD = %1").arg(c)});
    const int32_t d = abasteca("01", "2,000", "5,000");
    execute({QString("update ABASTECIMENTOS set ORIGEM = 8 where INDEXFIELD = %1").arg(d)});
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoVenda, true, true, true));
    EXPECT_EQ(colunas(l), (QStringList{"001|BICO 01 - GASOLINA COMUM|10:30  (15)|10,000|5,799|57,99",
                                       "002|BICO 02 - ETANOL HIDRATAD|10:30  (15)|20,000|4,000|80,00"}))
        << colunas(l).join('\n').toStdString();
    EXPECT_EQ(l.linhas[0].codigo, b);
    EXPECT_EQ(l.linhas[1].codigo, a);
    EXPECT_EQ(l.Total, "2 abastecimento(s) finalizado(s).");
    EXPECT_EQ(l.Titulo, "Tecle ENTER para registrar a venda do(s) abastecimento(s) ou ESC para retornar...");
    ASSERT_TRUE(l.Carregue(2, ListaFinalizados::ModoVenda, true, true, true));
    EXPECT_EQ(l.linhas.size(), 1u);
    espereMensagem("Nenhum abastecimento finalizado foi encontrado!");
    EXPECT_FALSE(l.Carregue(-1, ListaFinalizados::ModoVenda, true, true, true));
}

TEST_F(FinalizadosTest, AListOfMoreThanFiftyShowsHowFarItsReadingWent) {
    QStringList status;
    QObject::connect(&frmMain(), &EstadoMain::statusMudou, [&status](const QString& t) { status << t; });
    for (int i = 0; i < 50; ++i) abasteca(i % 2 ? "01" : "02", "1,000", "5,000");
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoVenda, true, true, true));
    EXPECT_EQ(status, QStringList({""})) << "fifty read without progress";
    abasteca("03", "1,000", "5,000");
    status.clear();
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoVenda, true, true, true));
    EXPECT_EQ(l.linhas.size(), 51u);
    ASSERT_EQ(status.size(), 53) << status.join('\n').toStdString();
    EXPECT_EQ(status[0], "Lendo abastecimentos pendentes.");
    EXPECT_EQ(status[1], "Lendo abastecimentos pendentes (1%)");
    EXPECT_EQ(status[26], "Lendo abastecimentos pendentes (50%)");
    EXPECT_EQ(status[51], "Lendo abastecimentos pendentes (100%)");
    EXPECT_EQ(status[52], "") << "the status line cleared at the end";
    QObject::disconnect(&frmMain(), &EstadoMain::statusMudou, nullptr, nullptr);
}

// The outside program's tab file: 100-byte records, the deleted flag at 31, the fueling at 88.
void gravaFichas(const QString& arquivo, const QList<QPair<int32_t, bool>>& fichas) {
    QByteArray dados;
    for (const auto& [codigo, apagada] : fichas) {
        QByteArray r(100, 'x');
        r[31] = apagada ? 1 : 0;
        qToLittleEndian<int32_t>(codigo, r.data() + 88);
        dados += r;
    }
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

TEST_F(FinalizadosTest, AFuelingOnAConsumptionTabIsNeverListed) {
    const int32_t a = abasteca("01", "10,000", "5,000");
    const int32_t b = abasteca("02", "20,000", "4,000");
    const int32_t c = abasteca("03", "5,000", "5,000");
    // b sits on a live tab; a on a deleted one; a record without fueling holds nothing.
    gravaFichas(caminho(frmMain().PastaPDV, "W6169151.DAT"), {{a, true}, {0, false}, {b, false}});
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoVenda, true, true, true));
    QList<int32_t> codigos;
    for (const LinhaFinalizado& x : l.linhas) codigos << x.codigo;
    EXPECT_EQ(codigos, (QList<int32_t>{a, c}));
}

TEST_F(FinalizadosTest, ChosenFuelingsAreRungUpOnlyWhileThisTillHoldsThem) {
    const int32_t a = abasteca("01", "10,000", "5,799");
    const int32_t b = abasteca("02", "20,000", "4,000");
    const int32_t c = abasteca("03", "5,000", "5,000");
    abraTela();
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoVenda, true, true, true));
    selecione(l, a);
    selecione(l, b);
    EXPECT_EQ(l.Selecionado, "Selecionados 2 abastecimentos (30,000 L/m3) totalizando R$ 137,99.");
    // Meanwhile a handheld terminal takes b for its payment.
    execute({QString("update ABASTECIMENTOS set PDV_SELECAO = 9001 where INDEXFIELD = %1").arg(b)});
    espereMensagem("ATENÇÃO\rEste abastecimento foi utilizado por outro PDV através da rede e não está mais diponível.");
    EXPECT_TRUE(l.ListaDblClick());
    QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].leia<"INDEXFIELD_PEMUAUT">(), a);
    EXPECT_EQ(itens[0].leia<"TOTAL">(), TextoToValor("57,99"));
    EXPECT_EQ(coluna("PDV_SELECAO", a), "100001");
    EXPECT_EQ(coluna("PDV_SELECAO", b), "9001") << "the handheld keeps it";
    // a chosen again: this till's sale has it already, and the notice says so.
    ListaFinalizados denovo;
    ASSERT_TRUE(denovo.Carregue(0, ListaFinalizados::ModoVenda, true, true, true));
    selecione(denovo, a);
    espereMensagem("ATENÇÃO\rEste abastecimento já está na venda deste PDV e não poderá ser escolhido novamente.");
    EXPECT_TRUE(denovo.ListaDblClick());
    EXPECT_EQ(tela().documento().itens().size(), 1);
    EXPECT_EQ(coluna("PDV_SELECAO", a), "100001");
    // Another till holding c: not sold here either.
    execute({QString("update ABASTECIMENTOS set PDV_SELECAO = 2 where INDEXFIELD = %1").arg(c)});
    ListaFinalizados l2;
    ASSERT_TRUE(l2.Carregue(3, ListaFinalizados::ModoVenda, true, true, true));
    selecione(l2, c);
    espereMensagem("ATENÇÃO\rEste abastecimento foi utilizado por outro PDV através da rede e não está mais diponível.");
    EXPECT_TRUE(l2.ListaDblClick());
    EXPECT_EQ(tela().documento().itens().size(), 1);
    EXPECT_EQ(coluna("PDV_SELECAO", c), "2");
}

TEST_F(FinalizadosTest, ASplitFuelingIsSoldInTwoDocumentsToTheLastUnit) {
    const int32_t a = abasteca("01", "17,245", "5,799");
    ASSERT_TRUE(DividaAbastecimento(a, TextoToValor("29,99")));
    abraTela();
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(1, ListaFinalizados::ModoVenda, true, true, true));
    ASSERT_EQ(l.linhas.size(), 2u);
    EXPECT_EQ(colunas(l, 6)[0], "001|BICO 01 - GASOLINA COMUM|10:30  (15)|12,073|5,799|70,01");
    EXPECT_EQ(colunas(l, 6)[1], "001|BICO 01 - GASOLINA COMUM|10:30  (15)|5,172|5,799|29,99");
    l.selecione(1, true);
    EXPECT_TRUE(l.ListaDblClick());
    const QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].leia<"TOTAL">(), TextoToValor("29,99"));
    EXPECT_EQ(itens[0].leia<"QUANTIDADE">(), TextoToValor3Dec("5,172"));
}

// The automatic coupon is paid by the screen itself in the form given: cash, cheque, post-dated
// cheque and the other forms (types 1, 2, 3 and 7); a card form (type 4) is refused before anything
// is sold.
TEST_F(FinalizadosTest, TheAutomaticCouponIsPaidInCashChequeOrAnotherFormButNeverByCard) {
    abraTela();
    QList<int32_t> formasFechadas;
    // The closing is only watched: the items of every case stay in the one open coupon.
    servicosVendas().FecheCupom = [&] {
        EXPECT_TRUE(tela().FechamentoAutomaticoDinheiro) << "paid by the screen itself";
        formasFechadas << tela().FormaPagamentoDefinida;
        return true;
    };
    const struct {
        int32_t forma;  // the demo station's forms: 1 cash, 2 cheque, 3 debit card, 5 customer voucher
        int resultado;
        int32_t definida;  // the form the payment fills by itself; 0: the cash closing
    } casos[] = {{1, 0, 0}, {2, 0, 2}, {3, 1, -1}, {5, 0, 5}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        const int32_t id = abasteca("01", "10,000");
        formasFechadas.clear();
        if (c.resultado == 1)
            espereMensagem("A forma de pagamento CARTAO DEBITO não pode ser utilizada para impressão automática de cupons!");
        EXPECT_EQ(EA_EmitaCupomAbastecimento(tela(), c.forma, DelimitadorCampos + QString::number(id) + DelimitadorCampos),
                  c.resultado);
        if (c.resultado == 0) {
            EXPECT_EQ(formasFechadas, QList<int32_t>{c.definida});
            EXPECT_EQ(coluna("PDV_SELECAO", id), "100001");
        } else {
            EXPECT_TRUE(formasFechadas.isEmpty());
            EXPECT_EQ(coluna("PDV_SELECAO", id), "0") << "never held";
        }
        EXPECT_EQ(tela().FormaPagamentoDefinida, 0) << "the next sale chooses its own form";
    }
}

// The automatic coupon itself: the chosen fuelings rung up on the shift's screen and closed in
// cash, or nothing at all when one of them is held elsewhere.
TEST_F(FinalizadosTest, TheAutomaticCouponSellsTheChosenFuelingsOrNothing) {
    const int32_t a = abasteca("01", "10,000");
    const int32_t b = abasteca("02", "20,000", "4,000");
    const int32_t c = abasteca("03", "5,000");
    execute({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 100002 where INDEXFIELD = %1").arg(c)});
    abraTela();
    int fechamentos = 0;
    servicosVendas().FecheCupom = [&] {
        ++fechamentos;
        EXPECT_TRUE(tela().FechamentoAutomaticoDinheiro) << "paid in cash by the screen itself";
        return true;
    };
    const auto codigos = [](std::initializer_list<int32_t> ids) {
        QString r;
        for (const int32_t id : ids) r += DelimitadorCampos + QString::number(id) + DelimitadorCampos;
        return r;
    };
    const int32_t dinheiro = ReturnIndexFormaDinheiro();
    espereMensagem("ATENÇÃO\rEste abastecimento foi utilizado por outro PDV através da rede e não está mais diponível.");
    EXPECT_EQ(EA_EmitaCupomAbastecimento(tela(), dinheiro, codigos({a, c})), 1);
    EXPECT_EQ(fechamentos, 0);
    EXPECT_TRUE(tela().documento().itens().isEmpty()) << "no coupon was opened";
    EXPECT_EQ(coluna("PDV_SELECAO", a), "0") << "free again";
    EXPECT_EQ(coluna("PDV_SELECAO", c), "100002");
    espereMensagem("Nenhum abastecimento válido foi passado como parâmetro!");
    EXPECT_EQ(EA_EmitaCupomAbastecimento(tela(), dinheiro, {}), 1);
    ASSERT_EQ(EA_EmitaCupomAbastecimento(tela(), dinheiro, codigos({a, b})), 0);
    EXPECT_EQ(fechamentos, 1);
    const QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].leia<"INDEXFIELD_PEMUAUT">(), a);
    EXPECT_EQ(itens[1].leia<"TOTAL">(), TextoToValor("80,00"));
    EXPECT_EQ(coluna("PDV_SELECAO", a), "100001");
    EXPECT_EQ(coluna("PDV_SELECAO", b), "100001");
}

TEST_F(FinalizadosTest, SearchByValueOrdersByTotalAndPicksTheFirstNearest) {
    abasteca("01", "1,900", "5,000");   // 9,50
    abasteca("02", "3,000", "4,000");   // 12,00
    abasteca("03", "2,100", "5,000");   // 10,50
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoVenda, false, true, true));
    l.LocalizeAbastecimentoPorValor(TextoToValor("10,00"));
    QStringList totais;
    for (const LinhaFinalizado& x : l.linhas) totais << x.colunas[5];
    EXPECT_EQ(totais, (QStringList{"9,50", "10,50", "12,00"}));
    EXPECT_EQ(l.linhaAtual, 0);
    EXPECT_TRUE(l.linhas[0].selecionada);
    EXPECT_EQ(l.TotalEmReaisSelecionado(), "1 abastecimento selecionado totalizando R$ 9,50.");
    l.selecione(2, true);
    EXPECT_EQ(l.LitragemTotalSelecionada(), "2 abastecimentos selecionados totalizando 4,900 L/m3");
    l.LocalizeAbastecimentoPorValor(Valor());
    EXPECT_EQ(l.linhas[0].colunas[5], "9,50");
    EXPECT_EQ(l.linhas[1].colunas[5], "12,00") << "back in the order read";
}

// Without the automation database: the module's ABASTECIMENTO_ALL file.
TEST_F(FinalizadosTest, TheModulesFileListsAndDropsWhatAnotherTillTook) {
    const ModuloEmArquivos servido(estacao.pasta() + "QEVO", simulador);
    const int32_t a = abasteca("01", "10,000", "5,799");
    const int32_t b = abasteca("02", "20,000", "4,000");
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoAfericao, true, false, false));
    ASSERT_EQ(l.linhas.size(), 2u);
    EXPECT_EQ(l.linhas[0].codigo, a);
    EXPECT_EQ(QStringList(l.linhas[0].colunas.mid(3, 3)).join('|'), "10,000|5,799|57,99");
    // b settled elsewhere before the choice: it leaves the list.
    l.selecione(1, true);
    execute({QString("update ABASTECIMENTOS set DELETED = 'T', CODIGO_CUPOM_BAIXA = 9 where INDEXFIELD = %1").arg(b)});
    EXPECT_TRUE(l.ListeAbastecimentosRET());
    ASSERT_EQ(l.linhas.size(), 1u);
    EXPECT_EQ(l.linhas[0].codigo, a);
    EXPECT_EQ(l.Total, "1 abastecimento(s) finalizado(s).");
}

// A module that lists one fueling twice, the copy with a tenth of its volume and amount: a code is
// one fueling, so the list is refused and told, never listed with a line to sell for R$ 5,00 what
// the pump delivered for R$ 50,00. The same record twice is one fueling, listed once.
TEST_F(FinalizadosTest, AFuelingListedTwiceWithTwoAmountsRefusesTheList) {
    ModuloEmArquivos servido(estacao.pasta() + "QEVO", simulador);
    const ModuloArquivosAutomacao& modulo = servido.modulo;
    const int32_t a = abasteca("01", "10,000", "5,000");
    abasteca("02", "2,000", "4,000");
    ASSERT_TRUE(GraveArquivoTexto(modulo.pastaEstado() + "FALHAS.INI", "ABASTECIMENTO_ALL=REPETIDO"));
    espereMensagem(QStringLiteral("ATENÇÃO\rA lista de abastecimentos do módulo de automação das bombas foi recusada: o "
                                  "abastecimento %1 veio duas vezes com dados diferentes (R$ 50,00 e R$ 5,00).\rNenhum "
                                  "abastecimento foi listado. Verifique o módulo e tente novamente.")
                       .arg(a));
    ListaFinalizados l;
    EXPECT_FALSE(l.Carregue(0, ListaFinalizados::ModoVenda, true, false, false));
    EXPECT_TRUE(l.linhas.empty());
    // Asked again at the sale, the list is refused the same way: nothing is sold from it.
    espereMensagem(QStringLiteral("ATENÇÃO\rA lista de abastecimentos do módulo de automação das bombas foi recusada: o "
                                  "abastecimento %1 veio duas vezes com dados diferentes (R$ 50,00 e R$ 5,00).\rNenhum "
                                  "abastecimento foi listado. Verifique o módulo e tente novamente.")
                       .arg(a));
    EXPECT_FALSE(l.ListeAbastecimentosRET());

    // The same record twice: one fueling.
    ASSERT_TRUE(GraveArquivoTexto(modulo.pastaEstado() + "FALHAS.INI", ""));
    ASSERT_TRUE(Qevo_AbastecimentoAll(false));
    QFile arquivo(ArquivoAbastecimentoAll());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    const QByteArray primeiro = arquivo.read(92);
    ASSERT_TRUE(arquivo.seek(arquivo.size()));
    ASSERT_EQ(arquivo.write(primeiro), 92);
    arquivo.close();
    std::vector<AbastecimentoRET> lidos;
    ASSERT_TRUE(LeiaAbastecimentosRET(lidos, QDate(2024, 3, 15)));
    ASSERT_EQ(lidos.size(), 2u);
    EXPECT_EQ(lidos[0].Codigo, a);
    EXPECT_EQ(lidos[0].Valor_, TextoToValor("50,00"));
}

}  // namespace

#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "data/records/layouts_caixas.h"
#include "registry/formas/formas_pagamento.h"

namespace {

// The list opened from the open-registers list for an automatic coupon, and the EssoCARD
// terminal's exchange.
class CupomAutomaticoFinalizadosTest : public FinalizadosTest {
protected:
    void SetUp() override {
        FinalizadosTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CrieTabelaTurnosServidor());
        RegBico bico;
        ASSERT_TRUE(ReturnBico_ByCodigoVenda(1, bico));
        turno = NovoCodigoCaixaTotal();
        RegCaixaTotal t;
        t.grave<"INDEXFIELD">(turno);
        t.grave<"DATA_ABERTURA">(QStringLiteral("15/03/2024"));
        t.grave<"HORA_ABERTURA">(QStringLiteral("06:00"));
        t.grave<"CAIXA">(1);
        t.grave<"RESPONSAVEL">(1);
        DefinaBicosDoTurno(t, '[' + QString::number(bico.leia<"INDEXFIELD">()) + ']');
        ASSERT_TRUE(InsiraCaixaTotal(t));
        ServicosFinalizados& s = servicosFinalizados();
        s = ServicosFinalizados();
        s.CaixaSelecionado = [this] { return turno; };
        s.EmitaCupomAbastecimento = [this](int32_t t, int32_t forma, bool, const QString& codigos) {
            emissoes << QStringLiteral("%1|%2|%3").arg(t).arg(forma).arg(QString(codigos).replace(QChar(0xFE), '/'));
            return resultadoEmissao;
        };
    }
    void TearDown() override {
        servicosFinalizados() = ServicosFinalizados();
        FinalizadosTest::TearDown();
    }
    void selecioneTodos(ListaFinalizados& l) {
        for (int i = 0; i < int(l.linhas.size()); ++i) l.selecione(i, true);
    }
    int32_t turno = 0;
    int resultadoEmissao = 0;
    QStringList emissoes;
};

TEST_F(CupomAutomaticoFinalizadosTest, TheCouponTakesTheShiftsFuelingsAfterConfirmation) {
    const int32_t a = abasteca("01", "10,000", "5,000");
    abasteca("02", "20,000", "4,000");  // not a nozzle of the shift
    QString dinheiro;
    const int32_t forma = ReturnFormaDinheiro(dinheiro);
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoCupomAutomatico, true, true, true));
    EXPECT_EQ(l.Titulo, "Tecle ENTER para emitir o cupom com o(s) abastecimento(s) selecionado(s) ou ESC para retornar...");
    selecioneTodos(l);
    // Not confirmed: nothing issued, the list stays for another choice.
    espereMensagem("Confirma impressão do abastecimento selecionado?", mrNo);
    EXPECT_FALSE(l.ListaDblClick());
    EXPECT_TRUE(emissoes.isEmpty());
    EXPECT_TRUE(l.Habilitada);
    // The emission fails: said, and the list stays.
    resultadoEmissao = 1;
    espereMensagem("Confirma impressão do abastecimento selecionado?", mrYes);
    espereMensagem("Erro ao emitir cupom fiscal automaticamente!");
    EXPECT_FALSE(l.ListaDblClick());
    EXPECT_TRUE(l.Habilitada);
    resultadoEmissao = 0;
    espereMensagem("Confirma impressão do abastecimento selecionado?", mrYes);
    EXPECT_TRUE(l.ListaDblClick());
    EXPECT_EQ(emissoes.value(1), QStringLiteral("%1|%2|/%3/").arg(turno).arg(forma).arg(a));
}

TEST_F(CupomAutomaticoFinalizadosTest, ThirtyFuelingsAtMostAndOneFuelWhenTheStationSaysSo) {
    for (int i = 0; i < 31; ++i) abasteca("01", "1,000", "5,000");
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(1, ListaFinalizados::ModoCupomAutomatico, true, true, true));
    selecioneTodos(l);
    espereMensagem("ATENÇÃO\r\rLimite máximo de abastecimentos por cupom = 30. Venda não autorizada!");
    EXPECT_TRUE(l.ListaDblClick());
    ListaFinalizados trinta;
    ASSERT_TRUE(trinta.Carregue(1, ListaFinalizados::ModoCupomAutomatico, true, true, true));
    for (int i = 0; i < 30; ++i) trinta.selecione(i, true);
    espereMensagem("Confirma impressão dos 30 abastecimentos selecionados?", mrYes);
    EXPECT_TRUE(trinta.ListaDblClick());
    EXPECT_EQ(emissoes.size(), 1);
    // Gasoline and ethanol in one coupon, where the station allows one fuel only.
    abasteca("02", "20,000", "4,000");
    servicosFinalizados().UmCombustivelPorCupom = true;
    ListaFinalizados duas;
    ASSERT_TRUE(duas.Carregue(0, ListaFinalizados::ModoCupomAutomatico, true, true, true));
    duas.selecione(0, true);
    duas.selecione(int(duas.linhas.size()) - 1, true);
    espereMensagem("Não é permitido registrar a venda de mais de um tipo de combustível no mesmo cupom fiscal!");
    EXPECT_TRUE(duas.ListaDblClick());
    EXPECT_EQ(emissoes.size(), 1);
}

TEST_F(CupomAutomaticoFinalizadosTest, WithoutAShiftChosenNothingIsIssued) {
    abasteca("01", "10,000", "5,000");
    servicosFinalizados().CaixaSelecionado = [] { return 0; };
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoCupomAutomatico, true, true, true));
    l.selecione(0, true);
    espereMensagem("Selecione um caixa válido para lançamento deste cupom!");
    EXPECT_TRUE(l.ListaDblClick());
    EXPECT_TRUE(emissoes.isEmpty());
}

TEST_F(CupomAutomaticoFinalizadosTest, ModesTwoAndFiveHandTheFuelingToTheirScreen) {
    const int32_t a = abasteca("01", "10,000", "5,000");
    for (const int16_t modo : {ListaFinalizados::ModoAfericao, ListaFinalizados::ModoNotaConsumidor}) {
        SCOPED_TRACE(modo);
        ListaFinalizados l;
        ASSERT_TRUE(l.Carregue(1, modo, true, false, true));
        l.selecione(0, true);
        EXPECT_FALSE(l.ListaDblClick()) << "no screen to take it: the list is given back";
        EXPECT_TRUE(l.Habilitada);
        QStringList recebido;
        const auto receba = [&recebido](const LinhaFinalizado& x) {
            recebido = QStringList{QString::number(x.codigo), x.colunas[3], x.colunas[6]};
        };
        if (modo == ListaFinalizados::ModoAfericao) servicosFinalizados().PreenchaAfericao = receba;
        else servicosFinalizados().PreenchaNotaConsumidor = receba;
        EXPECT_TRUE(l.ListaDblClick());
        EXPECT_EQ(recebido, (QStringList{QString::number(a), "10,000", l.linhas[0].colunas[6]}));
        EXPECT_FALSE(recebido.value(2).isEmpty()) << "the totalizer comes along";
    }
}

// A fueling already rung up in the sales screen's open document is not put on an invoice too.
TEST_F(FinalizadosTest, AFuelingInTheOpenDocumentIsRefusedOnAConsumerInvoice) {
    const int32_t a = abasteca("01", "10,000", "5,000");
    abraTela();
    ListaFinalizados venda;
    ASSERT_TRUE(venda.Carregue(1, ListaFinalizados::ModoVenda, true, true, true));
    selecione(venda, a);
    EXPECT_TRUE(venda.ListaDblClick());
    ASSERT_EQ(tela().documento().itens().size(), 1);
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(1, ListaFinalizados::ModoNotaConsumidor, true, false, true));
    int linha = -1;
    for (int i = 0; i < int(l.linhas.size()); ++i)
        if (l.linhas[size_t(i)].codigo == a) linha = i;
    ASSERT_GE(linha, 0);
    l.linhaAtual = linha;
    int recebidos = 0;
    servicosFinalizados().PreenchaNotaConsumidor = [&recebidos](const LinhaFinalizado&) { ++recebidos; };
    espereMensagem("ATENÇÃO\r\rO abastecimento selecionado já foi lançado no documento em aberto!");
    EXPECT_FALSE(l.ListaDblClick());
    EXPECT_EQ(recebidos, 0);
    EXPECT_TRUE(l.Habilitada) << "the list stays for another choice";
    servicosFinalizados().PreenchaNotaConsumidor = nullptr;
}

// The consumer-invoice register sells a nozzle's finished fueling through the list's mode 5; the
// fueling is settled only once its invoice stands.
TEST_F(FinalizadosTest, AFuelingOnAConsumerInvoiceIsSettledOnlyOnceTheInvoiceIsStored) {
    const int32_t a = abasteca("01", "10,000", "5,000");
    OperadorDemo demo;
    ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
    ASSERT_TRUE(BD().FB_IniciarBancoLocal());
    for (const Passo& p : TBDVersion::Passos())  // the invoice's tables only
        if (p.banco == BancoEsquema::Local && p.numero <= 3) ASSERT_TRUE(TBDVersion::RodePasso(p));
    int aberturas = 0;
    const AbastecimentosNotaSerieD abastecimentos = [this, &aberturas](RegistroNotasSerieD& registro, int32_t bico) {
        ++aberturas;
        ListaFinalizados l;
        ASSERT_TRUE(l.Carregue(bico, ListaFinalizados::ModoNotaConsumidor, true, false, true));
        ASSERT_EQ(l.linhas.size(), 1u);
        servicosFinalizados().PreenchaNotaConsumidor = [&registro](const LinhaFinalizado& x) {
            EXPECT_TRUE(PreenchaNotaSerieD(registro, x));
        };
        l.selecione(0, true);
        EXPECT_TRUE(l.ListaDblClick());
        servicosFinalizados().PreenchaNotaConsumidor = nullptr;
    };
    RegBico antes;
    ASSERT_TRUE(ReturnBico_ByIndex(1, antes));
    RegistroNotasSerieD r(7, abastecimentos);
    r.NovaNota();
    r.digiteVendedor(QString::number(demo.codigo));
    r.VendedorExit();
    r.digite(&RegistroNotasSerieD::Cabecalho::senha, demo.senha);
    r.digite(&RegistroNotasSerieD::Cabecalho::cliente, QStringLiteral("MARIA"));
    r.digite(&RegistroNotasSerieD::Cabecalho::cpfCnpj, QStringLiteral("52998224725"));
    r.CPFCNPJExit();
    r.digite(&RegistroNotasSerieD::Cabecalho::cfop, QStringLiteral("5102"));
    r.digite(&RegistroNotasSerieD::Cabecalho::cst, QStringLiteral("60"));
    r.codigo = QStringLiteral("1");
    ASSERT_TRUE(r.CodigoExit());
    EXPECT_EQ(aberturas, 1);
    ASSERT_EQ(r.itens().size(), 1);
    const ItemNotaSerieD& item = r.itens()[0].item;
    EXPECT_EQ(item.abastecimento, a);
    EXPECT_EQ(item.quantidade, Valor::deInteiro(10));
    EXPECT_EQ(item.total, Valor::deInteiro(50));
    EXPECT_EQ(item.encerranteFinal, TextoToValor3Dec(coluna("ENCERRANTE", a).replace('.', ',')));
    EXPECT_EQ(item.dataAutomacao, coluna("DATA", a).toInt());
    // One automation fuel per invoice.
    r.codigo = QStringLiteral("1");
    espereMensagem(QStringLiteral("Permitido lançamento de apenas um combustível por nota!"));
    EXPECT_FALSE(r.CodigoExit());
    EXPECT_EQ(aberturas, 1);

    // The store fails inside its transaction: the fueling stays pending.
    const auto local = [](const QString& sql) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryLocal(q, t);
        q->definaSQL(sql);
        ASSERT_TRUE(BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) << sql.toStdString();
    };
    local("create exception E_ITENS_RECUSADOS 'recusado'");
    local("create trigger T_ITENS_RECUSADOS for NFD_ITENS before insert as begin exception E_ITENS_RECUSADOS; end");
    r.digite(&RegistroNotasSerieD::Cabecalho::numero, QStringLiteral("77"));
    espereMensagem(QStringLiteral("Deseja realmente salvar os dados dessa nota?"), mrYes);
    espereMensagem(QStringLiteral("Erro ao salvar novo registro na tabela \"NFD_ITENS\".\rEntre em contato com a Pemu "
                                  "Sistemas para maiores informações"));
    EXPECT_FALSE(r.Salve());
    EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", a), "0") << "a refused invoice settles nothing";
    RegBico meio;
    ASSERT_TRUE(ReturnBico_ByIndex(1, meio));
    EXPECT_EQ(meio.leia<"EncerranteAtual">(), antes.leia<"EncerranteAtual">());
    local("drop trigger T_ITENS_RECUSADOS");

    r.digite(&RegistroNotasSerieD::Cabecalho::numero, QStringLiteral("78"));
    espereMensagem(QStringLiteral("Deseja realmente salvar os dados dessa nota?"), mrYes);
    espereMensagem(QStringLiteral("A nota número 78 foi salva com sucesso."));
    ASSERT_TRUE(r.Salve());
    EXPECT_NE(coluna("CODIGO_CUPOM_BAIXA", a), "0") << "the invoiced fueling is no longer pending";
    RegBico depois;
    ASSERT_TRUE(ReturnBico_ByIndex(1, depois));
    EXPECT_EQ(depois.leia<"EncerranteAtual">() - antes.leia<"EncerranteAtual">(), Valor::deInteiro(10));
    ListaFinalizados vazia;
    espereMensagem(QStringLiteral("ATENÇÃO\rNenhum abastecimento pendente foi encontrado!"));
    EXPECT_FALSE(vazia.Carregue(1, ListaFinalizados::ModoNotaConsumidor, true, false, true));
}

TEST_F(CupomAutomaticoFinalizadosTest, AnEssoCardAnswerMustMatchTheFueling) {
    const int32_t a = abasteca("01", "10,000", "5,799");  // 57,99
    RegFormaPagamento esso;
    esso.grave<"INDEXFIELD">(90);
    esso.grave<"CODIGOPEMU">(9090);
    esso.grave<"CODIGOID">(90);
    esso.grave<"DESCRICAO">(QStringLiteral("ESSOCARD"));
    ASSERT_EQ(GraveFormaPagamento(esso), 0);
    ServicosFinalizados& s = servicosFinalizados();
    s.EssoCardPasta = estacao.pasta() + "ESSO/";
    QDir().mkpath(s.EssoCardPasta);
    s.EssoCardControle = 42;
    int transacoes = 0;
    s.VendaEssoCard = [&transacoes](const LinhaFinalizado&) { return ++transacoes > 0; };
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoCupomAutomatico, true, true, true));
    espereMensagem("Transação EssoCARD não habilitada!");
    EXPECT_FALSE(l.TransacaoEssoCard());
    s.EssoCardHabilitado = true;
    espereMensagem("Selecione um abastecimento válido para transação EssoCARD!");
    EXPECT_FALSE(l.TransacaoEssoCard());
    l.selecione(0, true);
    const QString resposta = caminho(s.EssoCardPasta, "RESP001.TXT");
    // Point, (unused), volume, price, value, (unused), printer, coupon, control.
    const auto responda = [&](const char* ponto, const char* volume, const char* preco, const char* valor,
                              const char* cupom, const char* controle) {
        ASSERT_TRUE(SaveFileFromStringList(resposta, {QString::fromLatin1(ponto) + "X" + "000000" + volume + preco +
                                                      valor + "0000000000" + "007" + cupom + controle}));
    };
    const struct {
        const char *ponto, *volume, *preco, *valor, *cupom, *controle, *mensagem;
    } casos[] = {
        {"01", "00010000", "005799", "00005799", "00000000", "000041",
         "Número do cupom fiscal emitido na transação EssoCARD inválido!"},
        {"01", "00010000", "005799", "00005799", "00001234", "000042",
         "Número de controle da transação entre PEMU e EssoCARD incompatível!"},
        {"02", "00010000", "005799", "00005799", "00001234", "000041",
         "Ponto de abastecimento retornado pela transação EssoCARD diferente do selecionado!"},
        {"01", "00010001", "005799", "00005799", "00001234", "000041",
         "Volume do abastecimento retornado pela transação EssoCARD diferente do selecionado!"},
        {"01", "00010000", "005800", "00005799", "00001234", "000041",
         "Preço de venda do abastecimento retornado pela transação EssoCARD diferente do selecionado!"},
        {"01", "00010000", "005799", "00005800", "00001234", "000041",
         "Valor do abastecimento retornado pela transação EssoCARD diferente do selecionado!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        responda(c.ponto, c.volume, c.preco, c.valor, c.cupom, c.controle);
        espereMensagem(QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(l.TransacaoEssoCard());
        EXPECT_TRUE(QFile::exists(resposta));
    }
    EXPECT_TRUE(emissoes.isEmpty());
    // The answer agrees: the coupon is stored as the EssoCARD printer's, then the till is itself again.
    int32_t terminalNaEmissao = 0;
    s.EmitaCupomAbastecimento = [&](int32_t t, int32_t forma, bool, const QString& codigos) {
        terminalNaEmissao = frmMain().NumeroPDV;
        emissoes << QStringLiteral("%1|%2|%3").arg(t).arg(forma).arg(QString(codigos).replace(QChar(0xFE), '/'));
        return 0;
    };
    responda("01", "00010000", "005799", "00005799", "00001234", "000041");
    EXPECT_TRUE(l.TransacaoEssoCard());
    EXPECT_EQ(emissoes, QStringList{QStringLiteral("%1|90|/%2/").arg(turno).arg(a)});
    EXPECT_EQ(terminalNaEmissao, 7);
    EXPECT_EQ(frmMain().NumeroPDV, 1);
    EXPECT_EQ(s.EssoCardNumeroCupom, 1234);
    EXPECT_FALSE(QFile::exists(resposta));
    EXPECT_EQ(transacoes, 7);
}

// The card-fueling settings come from the station's CONFIG.INI; the control number restarts at 1.
TEST(ConfigEssoCard, TheSettingsComeFromTheStationsConfig) {
    const struct {
        const char* ativo;  // nullptr: key absent
        const char* pasta;
        bool habilitado;
        const char* pastaEsperada;
    } casos[] = {
        {"S", "/troca/esso", true, "/troca/esso/"},
        {"s", "/troca/esso/", true, "/troca/esso/"},
        {"N", "/troca/esso", false, "/troca/esso/"},
        {"n", "", false, ""},
        {nullptr, "/troca/esso", false, "/troca/esso/"},
        {"SIM", "C:\\ESSO\\", true, "C:\\ESSO\\"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ativo ? c.ativo : "(sem chave)");
        servicosFinalizados() = ServicosFinalizados();
        QStringList config{QStringLiteral("[Cabecalho]")};
        const QString secao = QStringLiteral("EssoCard - Configuracoes");
        if (c.ativo) GraveINI(secao, QStringLiteral("Ativo"), QString::fromLatin1(c.ativo), config);
        GraveINI(secao, QStringLiteral("Pasta comunicacao"), QString::fromLatin1(c.pasta), config);
        CarregueConfigEssoCard(config);
        const ServicosFinalizados& s = servicosFinalizados();
        EXPECT_TRUE(s.EssoCardConfigurado);
        EXPECT_EQ(s.EssoCardHabilitado, c.habilitado);
        EXPECT_EQ(s.EssoCardPasta, QString::fromLatin1(c.pastaEsperada));
        EXPECT_EQ(s.EssoCardControle, 1);
    }
    servicosFinalizados() = ServicosFinalizados();
}

// With EssoCARD switched on and no card exchange in this version, "E" says so and sells nothing.
TEST_F(CupomAutomaticoFinalizadosTest, AnEssoCardSaleWithoutTheExchangeSaysItIsNotInThisVersion) {
    abasteca("01", "10,000", "5,799");
    RegFormaPagamento esso;
    esso.grave<"INDEXFIELD">(90);
    esso.grave<"CODIGOPEMU">(9090);
    esso.grave<"CODIGOID">(90);
    esso.grave<"DESCRICAO">(QStringLiteral("ESSOCARD"));
    ASSERT_EQ(GraveFormaPagamento(esso), 0);
    QStringList config{QStringLiteral("[Cabecalho]")};
    GraveINI(QStringLiteral("EssoCard - Configuracoes"), QStringLiteral("Ativo"), QStringLiteral("S"), config);
    CarregueConfigEssoCard(config);
    ListaFinalizados l;
    ASSERT_TRUE(l.Carregue(0, ListaFinalizados::ModoCupomAutomatico, true, true, true));
    l.selecione(0, true);
    espereMensagem(MensagemModuloIndisponivel(QString::fromUtf8(FuncionalidadeEssoCard)));
    EXPECT_FALSE(l.TransacaoEssoCard());
    EXPECT_TRUE(emissoes.isEmpty());
    QStringList log;
    CarregueArquivoTexto(caminho(frmMain().PastaLog, QStringLiteral("FUNCIONALIDADES AUSENTES.LOG")), log);
    EXPECT_TRUE(log.join('\n').contains(QString::fromUtf8(FuncionalidadeEssoCard)));
}

}  // namespace

#include "cash/cadastros_registro.h"
#include "cash/caixas.h"
#include "cash/lista_caixas.h"
#include "cash/servicos_caixa.h"
#include "pumps/impressao_automatica.h"

#include <QtEndian>

#include <cstring>

namespace {

// The automatic printing under the open registers list: the module's file written here, two
// shifts (nozzles 1 and 2; nozzle 3), the passes stepped tick by tick.
// Every responsible employee found, whatever the station's file holds.
class CadastrosImpressao final : public CadastrosCaixa {
public:
    bool bicos(QList<BicoCaixa>&) override { return false; }
    bool funcionarios(QList<FuncionarioCaixa>&) override { return false; }
    bool funcionarioPorIndice(int32_t indice, FuncionarioCaixa& f) override {
        f.Nome = QStringLiteral("FUNCIONARIO %1").arg(indice);
        return true;
    }
    bool funcionarioPorCodigoPemu(int32_t, FuncionarioCaixa&) override { return false; }
    int32_t indicePorCodigo(int32_t) override { return -1; }
    int32_t escolhaFuncionario(const QString&) override { return -1; }
    bool confiraSenha(int32_t, const QString&) override { return false; }
    bool verifiqueAcesso(int16_t, int32_t) override { return false; }
};

struct Ret {
    int32_t codigo;
    int bico;  // sale number of the nozzle
    bool baixado = false;
};

class ImpressaoAutomaticaTest : public FinalizadosTest {
protected:
    void SetUp() override {
        FinalizadosTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CrieTabelaTurnosServidor());
        ConfigComandosAutomacao& c = configComandosAutomacao();
        c = ConfigComandosAutomacao();
        c.PastaResposta = estacao.pasta() + "RESP/";
        QDir().mkpath(c.PastaResposta);
        for (const int codigo : {1, 2}) {
            RegCaixa r;
            r.grave<"INDEXFIELD">(codigo);
            r.grave<"DESCRICAO">(QStringLiteral("PISTA %1").arg(codigo));
            ASSERT_EQ(GraveRegCaixa(r), 0);
        }
        turnoA = novoTurno(1, {1, 2});
        turnoB = novoTurno(2, {3});
        opcoesImpressaoAutomatica() = OpcoesImpressaoAutomatica();
        opcoesImpressaoAutomatica().Ativa = true;
        instaleCadastrosCaixa(&cadastrosCaixa_);
        caixas = std::make_unique<ListaCaixasAbertos>();
        caixas->CarregueListaCaixasAbertos();
    }
    void TearDown() override {
        caixas.reset();
        instaleCadastrosCaixa(nullptr);
        configComandosAutomacao() = ConfigComandosAutomacao();
        opcoesImpressaoAutomatica() = OpcoesImpressaoAutomatica();
        FinalizadosTest::TearDown();
    }
    int32_t novoTurno(int caixa, std::initializer_list<int> bicos) {
        QString texto;
        for (const int numero : bicos) {
            RegBico b;
            EXPECT_TRUE(ReturnBico_ByCodigoVenda(numero, b));
            texto += '[' + QString::number(b.leia<"INDEXFIELD">()) + ']';
        }
        RegCaixaTotal t;
        t.grave<"INDEXFIELD">(NovoCodigoCaixaTotal());
        t.grave<"DATA_ABERTURA">(QStringLiteral("15/03/2024"));
        t.grave<"HORA_ABERTURA">(QStringLiteral("06:00"));
        t.grave<"DATA_FECHAMENTO">(QString());
        t.grave<"CAIXA">(caixa);
        t.grave<"RESPONSAVEL">(1);
        DefinaBicosDoTurno(t, texto);
        EXPECT_TRUE(InsiraCaixaTotal(t));
        return t.leia<"INDEXFIELD">();
    }
    // The module's ABASTECIMENTO_ALL file: 92-byte records, five reais each.
    void grave(const std::vector<Ret>& registros) {
        QByteArray dados;
        for (const Ret& r : registros) {
            QByteArray b(92, '\0');
            qToLittleEndian<int32_t>(r.codigo, b.data());
            b[4] = r.baixado ? 1 : 0;
            const QByteArray hexa = cacheBicos().BICOS_ReturnHexa(r.bico).toLatin1();
            b[5] = char(hexa.size());
            std::memcpy(b.data() + 6, hexa.constData(), size_t(std::min<qsizetype>(2, hexa.size())));
            qToLittleEndian<int64_t>(50000, b.data() + 12);
            qToLittleEndian<int64_t>(10000, b.data() + 20);
            qToLittleEndian<int64_t>(50000 + r.codigo * 100, b.data() + 28);
            qToLittleEndian<int32_t>(15, b.data() + 44);
            b[48] = 5;
            std::memcpy(b.data() + 49, "10:30", 5);
            dados += b;
        }
        QFile f(ArquivoAbastecimentoAll());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
    // The strip with the module answering and the coupons noted as "shift:code".
    std::unique_ptr<ImpressaoAutomaticaCupom> strip() {
        auto s = std::make_unique<ImpressaoAutomaticaCupom>();
        s->lista = caixas.get();
        s->ExistemPendentes = [] { return true; };
        s->PergunteAutomacao = [] { return true; };
        s->Emita = [this](int32_t turno, int32_t, const QString& codigos) {
            emitidos << QStringLiteral("%1:%2").arg(QString::fromLatin1(turno == turnoA ? "A" : turno == turnoB ? "B" : "?"),
                                                    QString(codigos).remove(DelimitadorCampos));
            return resultado;
        };
        s->aoAviso = [this](const QString& texto) {
            if (!texto.isEmpty()) avisos << texto;
        };
        return s;
    }
    // The row before shift A: the next pass serves A.
    void antesDeA() {
        const int n = int(caixas->linhas().size());
        for (int i = 0; i < n; ++i)
            if (caixas->linhas()[i].Turno == turnoA) caixas->selecione((i + n - 1) % n);
    }
    int32_t turnoA = 0, turnoB = 0;
    int resultado = 0;
    QStringList emitidos, avisos;
    std::unique_ptr<ListaCaixasAbertos> caixas;
    CadastrosImpressao cadastrosCaixa_;
};

std::vector<Ret> deBico(int bico, int32_t primeiro, int n) {
    std::vector<Ret> r;
    for (int i = 0; i < n; ++i) r.push_back({primeiro + i, bico});
    return r;
}

TEST_F(ImpressaoAutomaticaTest, EachPassIssuesAtMostOneCouponForTheFirstNozzleOverTheLimit) {
    ASSERT_GE(caixas->linhas().size(), 2);
    struct Caso {
        const char* nome;
        std::vector<Ret> arquivo;
        int passes;
        QStringList esperado;
    };
    const auto juntos = [](std::vector<Ret> a, const std::vector<Ret>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<Ret> naoDisponiveis = deBico(1, 300, 6);
    naoDisponiveis[2].baixado = true;
    const Caso casos[] = {
        {"five pending: none", deBico(1, 100, 5), 1, {}},
        // The file is not rewritten between the passes: the first one is issued once only.
        {"six pending: the first, then none", deBico(1, 100, 6), 2, {"A:100"}},
        {"the nozzle whose first fueling comes first", juntos(juntos({{200, 2}}, deBico(1, 100, 6)), deBico(2, 201, 5)),
         2, {"A:200", "A:100"}},
        {"a fueling not available is not counted", naoDisponiveis, 1, {}},
        {"another shift's nozzle on its own turn", deBico(3, 400, 6), 2, {"B:400"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        emitidos.clear();
        grave(c.arquivo);
        antesDeA();
        auto s = strip();
        // The open shifts in turn, each once a round.
        for (int i = 0; i < c.passes; ++i)
            for (int j = 0; j < caixas->linhas().size(); ++j) s->ExecutePassagem();
        EXPECT_EQ(emitidos, c.esperado);
    }
    EXPECT_EQ(avisos.value(0).section('\r', 1), QStringLiteral("Registrando venda realizada no bico 1 (R$ 6,00), aguarde..."));
}

TEST_F(ImpressaoAutomaticaTest, TheCountdownRunsAPassAndEscapeWaitsForIt) {
    grave(deBico(1, 100, 6));
    antesDeA();
    auto s = strip();
    QStringList barra, tempos;
    bool fechavel = true;
    s->TimerBarra = [&](bool ligado) { barra << (ligado ? "on" : "off"); };
    s->Emita = [&](int32_t, int32_t, const QString&) {
        // ESC while "Processando..." is shown does not close the strip.
        fechavel = s->Retorne();
        tempos << s->Tempo;
        return 0;
    };
    EXPECT_TRUE(s->Retorne()) << "during the countdown ESC closes it";
    EXPECT_EQ(s->Pendentes, "(5)");
    for (int i = 0; i < 6; ++i) {
        s->TimerTimer();
        tempos << s->Tempo;
    }
    EXPECT_EQ(tempos, (QStringList{"00:05", "00:04", "00:03", "00:02", "00:01", "Processando...", "Processando..."}));
    EXPECT_FALSE(fechavel);
    EXPECT_TRUE(s->Retorne());
    EXPECT_EQ(barra, (QStringList{"off", "on"}));
    EXPECT_TRUE(s->TimerAtivo);
    s->TimerTimer();
    EXPECT_EQ(s->Tempo, "00:05") << "the first tick after a pass shows the whole interval";
}

TEST_F(ImpressaoAutomaticaTest, APrinterFailureStopsTheStripForGood) {
    grave(deBico(1, 100, 6));
    antesDeA();
    auto s = strip();
    resultado = 2;
    for (int i = 0; i < 6; ++i) s->TimerTimer();
    EXPECT_EQ(emitidos, QStringList{"A:100"});
    EXPECT_TRUE(s->Parado);
    s->TimerTimer();
    EXPECT_FALSE(s->TimerAtivo);
    EXPECT_TRUE(s->Tempo.isEmpty());
    EXPECT_EQ(s->Papel, QStringLiteral("ATENÇÃO - Impressão desabilitada! Impressora fiscal off-line ou bloqueada até "
                                       "amanhã pela \"Redução Z\"."));
    // A refusal before the coupon is the emission's own: the strip goes on.
    auto outra = strip();
    resultado = 1;
    for (int i = 0; i < 7; ++i) outra->TimerTimer();
    EXPECT_FALSE(outra->Parado);
    EXPECT_TRUE(outra->TimerAtivo);
}

TEST_F(ImpressaoAutomaticaTest, AFuelingAnotherTillHoldsIsNotIssuedAndTheStripGoesOn) {
    std::vector<Ret> arquivo;
    for (int i = 0; i < 6; ++i) arquivo.push_back({abasteca("01", "1,000", "5,000"), 1});
    execute({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 2 where INDEXFIELD = %1").arg(arquivo[0].codigo)});
    grave(arquivo);
    abraTela();
    int fechamentos = 0;
    servicosVendas().FecheCupom = [&] {
        ++fechamentos;
        return true;
    };
    antesDeA();
    auto s = strip();
    s->Emita = [this](int32_t, int32_t forma, const QString& codigos) {
        return EA_EmitaCupomAbastecimento(tela(), forma, codigos);
    };
    espereMensagem("ATENÇÃO\rEste abastecimento foi utilizado por outro PDV através da rede e não está mais diponível.");
    s->ExecutePassagem();
    EXPECT_EQ(fechamentos, 0);
    EXPECT_FALSE(s->Parado);
    EXPECT_EQ(coluna("PDV_SELECAO", arquivo[0].codigo), "2") << "the other till keeps it";
    EXPECT_TRUE(tela().documento().itens().isEmpty());
}

TEST_F(ImpressaoAutomaticaTest, ThePaperStateReachesTheStripAndTooLittleStopsTheCoupon) {
    const int32_t a = abasteca("01", "1,000", "5,000");
    abraTela();
    int fechamentos = 0;
    servicosVendas().FecheCupom = [&] {
        ++fechamentos;
        return true;
    };
    auto s = strip();
    QString dinheiro;
    const int32_t forma = ReturnFormaDinheiro(dinheiro);
    const QString codigo = DelimitadorCampos + QString::number(a) + DelimitadorCampos;
    const std::function<int()> original = verificacaoPapelCupomAbastecimento();
    verificacaoPapelCupomAbastecimento() = [] { return 2; };
    EXPECT_EQ(EA_EmitaCupomAbastecimento(tela(), forma, codigo), 1);
    EXPECT_EQ(s->Papel, "Quantidade insuficiente de papel. Troque a bobina!");
    EXPECT_EQ(fechamentos, 0);
    verificacaoPapelCupomAbastecimento() = [] { return 1; };
    EXPECT_EQ(EA_EmitaCupomAbastecimento(tela(), forma, codigo), 0);
    EXPECT_EQ(s->Papel, "Impressora com pouco papel. Prepare a substituição da bobina!");
    EXPECT_EQ(fechamentos, 1);
    verificacaoPapelCupomAbastecimento() = original;
}

TEST_F(ImpressaoAutomaticaTest, TheStripStartsOnlyWithTheCashFormAndTellsOnceWithoutIt) {
    EXPECT_EQ(VerifiqueInicioImpressao(true, true, false, false), InicioImpressao::Abrir);
    EXPECT_EQ(VerifiqueInicioImpressao(false, true, false, false), InicioImpressao::Nenhum);
    EXPECT_EQ(VerifiqueInicioImpressao(true, true, true, false), InicioImpressao::Nenhum);
    EXPECT_EQ(VerifiqueInicioImpressao(true, false, false, false), InicioImpressao::Nenhum);
    EXPECT_EQ(VerifiqueInicioImpressao(true, true, false, true), InicioImpressao::Nenhum);
    // A pre-sale terminal of the same station never prints coupons.
    frmMain().ModoPV = true;
    EXPECT_EQ(VerifiqueInicioImpressao(true, true, false, false), InicioImpressao::Nenhum);
    frmMain().ModoPV = false;
    opcoesImpressaoAutomatica().Ativa = false;
    EXPECT_EQ(VerifiqueInicioImpressao(true, true, false, false), InicioImpressao::Nenhum);
}

}  // namespace
