// Waiters on simulated order-pad microterminals: the login, the menus, products launched on an
// account and printed in the kitchen, a terminal that drops in the middle of an order, and two
// terminals that open the same number at once.
#include "contas_teste.h"
#include "support/espera_teste.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "food/food_cfg.h"
#include "food/mesas_bloqueadas.h"
#include "food/microterminais/microterminais_simulados.h"
#include "food/microterminais/servico_microterminais.h"
#include "food/microterminais/biblioteca_rede.h"
#include "food/microterminais/simulador/servidor_barramento.h"
#include "food/microterminais/thr_microterminal_server.h"
#include "food/microterminais/valores_microterminal.h"
#include "food/producao/requisicoes_contas.h"
#include "printers/impnf.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/produtos/produtos.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QRegularExpression>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace microterminais_teste {

class ImpressoraCozinha final : public UnidadeImpressoraNF {
public:
    uint16_t ImprimaLinhas(const QStringList& linhas, int) override {
        tickets << linhas.join(u'\n');
        return 0;
    }
    QStringList tickets;
};

void graveProduto(int indice, qint64 barras, const char* descricao, const char* preco, int tipo = 0) {
    RegProduto p;
    p.grave<"INDEXFIELD">(indice);
    p.grave<"CODIGOPEMU">(indice + 500);
    p.grave<"CODIGOBARRA">(Valor::deInteiro(barras));
    p.grave<"TIPO">(uint16_t(tipo));
    p.grave<"DESCRICAO">(QString::fromUtf8(descricao));
    p.grave<"VENDAFINAL">(TextoToValor3Dec(QString::fromLatin1(preco)));
    ASSERT_EQ(SaveProdutoComIndices(p), 0);
}

void graveGarcom(int indice, int codigo, int codigoPemu, const char* nome, const char* senha) {
    RegFuncionario f;
    f.grave<"INDEXFIELD">(indice);
    f.grave<"CODIGO">(codigo);
    f.grave<"CODIGOPEMU">(codigoPemu);
    f.grave<"NOME">(QString::fromUtf8(nome));
    ASSERT_EQ(GraveFuncionario(f), 0);
    ASSERT_TRUE(GraveSenhaFuncionario(indice, QString::fromLatin1(senha)));
}

// One family's server over its simulated bus, driven pass by pass.
struct Familia {
    std::shared_ptr<MicroterminaisSimulados> barramento;
    std::unique_ptr<Thr_MicroTerminal_Server> servidor;

    // Passes until the keys are read and the screens have answered them.
    void rode() {
        for (int i = 0; i < 400; ++i) {
            bool pendentes = false;
            for (int t = 0; t < barramento->quantidade(); ++t) pendentes |= barramento->teclasPendentes(t) > 0;
            servidor->Passe();
            if (!pendentes) break;
        }
        for (int i = 0; i < 3; ++i) servidor->Passe();
    }
    void digite(int terminal, const QString& teclas) {
        barramento->digiteTeclas(terminal, teclas);
        rode();
    }
    QString tela(int terminal) const { return barramento->tela(terminal).join(u'|'); }
    // The digit the terminal asks for ("(7) CONFIRMA?").
    QString digito(int terminal) const {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\((\\d)\\) CONFIRMA")).match(tela(terminal));
        return m.hasMatch() ? m.captured(1) : QStringLiteral("?");
    }
};

class Microterminais : public ContasTeste {
protected:
    Microterminais() : relogio_(QDateTime(QDate(2026, 3, 5), QTime(21, 0, 0))) {}
    void SetUp() override {
        ContasTeste::SetUp();
        instaleRelogio(&relogio_);
        RodeNoServidorTeste(QStringLiteral("delete from REGS"));
        EstadoMain& e = frmMain();
        e.BDServerConectado = true;
        e.NomeMaquina = QStringLiteral("salao");
        opcoesPreVenda().Habilitada = true;
        const QString food = caminho(e.PastaDados, QLatin1String(TFoodCFG::ArquivoConfiguracoes));
        ASSERT_TRUE(GraveArquivoTexto(food, QStringLiteral("TECLADO.DIGITOS_COMANDA=2\r\nPDV=TODOS\r\nMESA 1-20.SESSAO=1")));
        QStringList comandas;
        ASSERT_TRUE(FoodCFG().CarregueConfiguracoesFood(food, comandas));
        DefinaDigitosComanda(2);
        ASSERT_NO_FATAL_FAILURE(graveGarcom(5, 21, 1021, "ANA GARÇOM", "4321"));
        ASSERT_NO_FATAL_FAILURE(graveGarcom(6, 22, 1022, "BETO", "1111"));
        ASSERT_NO_FATAL_FAILURE(graveProduto(1, 789, "PIZZA GRANDE", "75"));
        ASSERT_NO_FATAL_FAILURE(graveProduto(2, 7891000000002, "SUCO DE LARANJA NATURAL", "5,5"));
        ASSERT_NO_FATAL_FAILURE(graveProduto(3, 111, "GASOLINA COMUM", "6", TipoProduto::Combustivel));
        ASSERT_NO_FATAL_FAILURE(graveProduto(4, 2000017, "QUEIJO KG", "40"));
        GraveArquivoTexto(caminho(e.PastaPrograma, QStringLiteral("TVT100.ini")), QStringLiteral("[ListaTerminal]\r\nNTerminais=4"));
        GraveArquivoTexto(caminho(e.PastaPrograma, QStringLiteral("WiComm.ini")), QStringLiteral("[RelacaoTerminais]\r\nNTerm=2"));
        for (int m = 0; m <= 8; ++m) instaleUnidadeImpressoraNF(m, &impressora_);
    }
    void TearDown() override {
        for (Familia* f : {&lpt_, &wi_})
            if (f->servidor) f->servidor->DoTerminate();
        servicosMicroterminais() = {};
        instalePassoAberturaFicha(nullptr);
        for (int m = 0; m <= 8; ++m) instaleUnidadeImpressoraNF(m, nullptr);
        opcoesPreVenda() = OpcoesPreVenda();
        instaleRelogio(nullptr);
        QFile::remove(caminho(frmMain().PastaPrograma, QStringLiteral("TVT100.ini")));
        QFile::remove(caminho(frmMain().PastaPrograma, QStringLiteral("WiComm.ini")));
        ContasTeste::TearDown();
    }

    // Family 0 (and 1) started on their buses, each server with its own connection.
    void inicie(Familia& f, int familia) {
        f.barramento = std::make_shared<MicroterminaisSimulados>(4);
        auto b = f.barramento;
        if (familia == 0) servicosMicroterminais().AbraWTechLpt = [b](const QString&) { return BibliotecaWTechLptSimulada(b); };
        else servicosMicroterminais().CarregueWiComm = [b](const QString&, const QString&) { return BibliotecaWiCommSimulada(b); };
        f.servidor = std::make_unique<Thr_MicroTerminal_Server>(uint8_t(familia), frmMain().PastaPrograma);
        f.servidor->CarregueConfiguracoes();
        ASSERT_TRUE(f.servidor->InicieTerminais());
        ASSERT_TRUE(f.servidor->Conecte());
        f.rode();
    }

    void entreNaMesa(Familia& f, int t, const char* mesa) {
        f.digite(t, QStringLiteral("21<ENTER>4321<ENTER>"));
        ASSERT_EQ(f.tela(t), QStringLiteral("1.VENDA 2.COMAND|3.PRECO 0.PROX  "));
        f.digite(t, QStringLiteral("1"));
        ASSERT_EQ(f.tela(t).left(16), QStringLiteral("INFORME COMANDA:"));
        f.digite(t, QString::fromLatin1(mesa) + QStringLiteral("<ENTER>"));
        ASSERT_TRUE(f.tela(t).startsWith(QStringLiteral("COMANDA: "))) << f.tela(t).toStdString();
        f.digite(t, f.digito(t));
        ASSERT_EQ(f.tela(t).left(16), QStringLiteral("INFORME PRODUTO:"));
    }

    static QString itens() {
        return LinhasDoServidorTeste(QStringLiteral(
                   "select m.IDENTIFICACAO || ' ' || i.NUMERO_ITEM || ' ' || i.DESCRICAO_ITEM || ' ' || "
                   "cast(i.QUANTIDADE as numeric(15,3)) || ' ' || cast(i.VALOR_ITEM as numeric(15,2)) || ' ' || "
                   "i.VENDEDOR from DOCAUX_ITENS i join DOCAUX_MAIN m on m.INDEXFIELD = i.INDEXFIELD "
                   "where i.STATUS_ITEM = '0' order by m.INDEXFIELD, i.NUMERO_ITEM"))
            .join(u',');
    }
    static QString contasAbertas() {
        return LinhasDoServidorTeste(QStringLiteral("select IDENTIFICACAO || ' ' || cast(VALOR_TOTAL as numeric(15,2)) "
                                                    "from DOCAUX_MAIN where STATUS = 0 order by INDEXFIELD"))
            .join(u',');
    }
    // One kitchen pass; the tickets it printed.
    QString cozinha() {
        const int antes = int(impressora_.tickets.size());
        SpoolerProducao spooler;
        spooler.MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes();
        return impressora_.tickets.mid(antes).join(QStringLiteral("\n----\n"));
    }

    RelogioFixo relogio_;
    ImpressoraCozinha impressora_;
    Familia lpt_, wi_;
};

TEST(EntradaProdutoMicroterminal, QuantityAndCodeAreReadAndBound) {
    struct Caso {
        const char* entrada;
        const char* quantidade;
        const char* codigo;
        bool quantidadeValida, codigoValido;
    } casos[] = {
        {"789", "1", "789", true, true},
        {"3X789", "3", "789", true, true},
        {"1,5X789", "1.5", "789", true, true},
        {"1.2.5X7", "1.25", "7", true, true},
        {"X789", "", "789", false, true},
        {"0X789", "0", "789", false, true},
        {"2000017012500", "01.250", "2000017", true, true},
        // Values that a sound account never takes: a negative or malformed quantity, a code
        // longer than any barcode (it would not fit the money type of the lookups).
        {"-1X789", "-1", "789", false, true},
        {"1-2X789", "1-2", "789", false, true},
        {"2X123456789012345", "2", "123456789012345", true, false},
        {"2X000", "2", "000", true, false},
    };
    for (const Caso& c : casos) {
        const EntradaProduto e = LeiaEntradaProduto(QString::fromLatin1(c.entrada));
        EXPECT_EQ(e.quantidade, QString::fromLatin1(c.quantidade)) << c.entrada;
        EXPECT_EQ(e.codigo, QString::fromLatin1(c.codigo)) << c.entrada;
        EXPECT_EQ(e.quantidadeValida, c.quantidadeValida) << c.entrada;
        EXPECT_EQ(e.codigoValido, c.codigoValido) << c.entrada;
    }
}

TEST_F(Microterminais, TheKeypadFollowsItsMasks) {
    ASSERT_NO_FATAL_FAILURE(inicie(lpt_, 0));
    EXPECT_EQ(lpt_.servidor->terminais(), 4);
    EXPECT_EQ(lpt_.tela(0), QStringLiteral("USUARIO:        |SENHA  :        "));
    // A letter and a point are ignored in a digits field; the password echoes stars; a backslash
    // and two bytes make one key.
    lpt_.digite(0, QStringLiteral("2A.1<ENTER>4\\3#21"));
    EXPECT_EQ(lpt_.tela(0), QStringLiteral("USUARIO:21      |SENHA  :****    "));
    EXPECT_EQ(lpt_.servidor->sessao(0).Entrada, QStringLiteral("4321"));
    lpt_.digite(0, QStringLiteral("<ENTER>"));
    EXPECT_EQ(lpt_.tela(0), QStringLiteral("1.VENDA 2.COMAND|3.PRECO 0.PROX  "));
    lpt_.digite(0, QStringLiteral("0"));
    EXPECT_EQ(lpt_.tela(0), QStringLiteral("4.TOTAL 5.CANCEL|7.INFO  8.SAIR  "));
    lpt_.digite(0, QStringLiteral("1"));
    lpt_.digite(0, QStringLiteral("5<ENTER>"));
    lpt_.digite(0, lpt_.digito(0));
    // Esc types the quantity's X once; a second Esc clears the whole entry.
    lpt_.digite(0, QStringLiteral("3<ESC>78"));
    EXPECT_EQ(lpt_.tela(0), QStringLiteral("INFORME PRODUTO:|3X78            "));
    lpt_.digite(0, QStringLiteral("<ESC>"));
    EXPECT_EQ(lpt_.tela(0), QStringLiteral("INFORME PRODUTO:|                "));
    EXPECT_EQ(lpt_.servidor->sessao(0).Entrada, QString());
    // A wrong password keeps the code and asks for the password only.
    lpt_.digite(1, QStringLiteral("22<ENTER>9<ENTER>"));
    EXPECT_EQ(lpt_.tela(1), QStringLiteral("SENHA INVALIDA  |                "));
    lpt_.digite(1, QStringLiteral("<ENTER>"));
    EXPECT_EQ(lpt_.tela(1), QStringLiteral("USUARIO:22      |SENHA  :        "));
    lpt_.digite(1, QStringLiteral("1111<ENTER>"));
    EXPECT_EQ(lpt_.tela(1), QStringLiteral("1.VENDA 2.COMAND|3.PRECO 0.PROX  "));
    // The price check: a fuel is not found; a product shows its price.
    lpt_.digite(1, QStringLiteral("3111<ENTER>"));
    EXPECT_EQ(lpt_.tela(1), QStringLiteral("PRODUTO         |NAO ENCONTRADO  "));
    lpt_.digite(1, QStringLiteral("<ENTER>7891000000002<ENTER>"));
    EXPECT_EQ(lpt_.tela(1), QStringLiteral("SUCO DE LARANJA |R$ 5,50         "));
}

// The waiter's order reaches the account, with his code, and the kitchen, each item once.
TEST_F(Microterminais, AWaitersOrderReachesTheAccountAndTheKitchenOnce) {
    ASSERT_NO_FATAL_FAILURE(inicie(lpt_, 0));
    ASSERT_NO_FATAL_FAILURE(entreNaMesa(lpt_, 2, "5"));
    lpt_.digite(2, QStringLiteral("2<ESC>789<ENTER>"));
    EXPECT_EQ(lpt_.tela(2), QStringLiteral("PIZZA GRANDE    |2 X R$75,00    ?"));
    lpt_.digite(2, QStringLiteral("<ENTER>"));
    EXPECT_EQ(lpt_.tela(2), QStringLiteral("PRODUTO INCLUIDO|COM SUCESSO     "));
    lpt_.digite(2, QStringLiteral("<ENTER>2000017012500<ENTER>"));
    EXPECT_EQ(lpt_.tela(2), QStringLiteral("QUEIJO KG       |1,250 X R$40,00?"));
    lpt_.digite(2, QStringLiteral("<ENTER><ENTER>"));
    // A negative quantity never reaches the account.
    lpt_.digite(2, QStringLiteral("-1<ESC>789<ENTER>"));
    EXPECT_EQ(lpt_.tela(2), QStringLiteral("QUANTIDADE      |INVALIDA        "));
    lpt_.digite(2, QStringLiteral("<ENTER>"));
    EXPECT_EQ(itens(), QStringLiteral("05 1 PIZZA GRANDE 2.000 150.00 1021,05 2 QUEIJO KG 1.250 50.00 1021"));
    EXPECT_EQ(contasAbertas(), QStringLiteral("05 200.00"));
    const QString tickets = cozinha();
    EXPECT_EQ(tickets.count(QStringLiteral("PIZZA GRANDE")), 1) << tickets.toStdString();
    EXPECT_EQ(tickets.count(QStringLiteral("QUEIJO KG")), 1) << tickets.toStdString();
    EXPECT_EQ(cozinha(), QString());
    // The account's total as the terminal shows it.
    lpt_.digite(2, QStringLiteral("<ENTER><ENTER>"));
    EXPECT_EQ(lpt_.tela(2), QStringLiteral("1.VENDA 2.COMAND|3.PRECO 0.PROX  "));
    lpt_.digite(2, QStringLiteral("45<ENTER>"));
    EXPECT_EQ(lpt_.tela(2), QStringLiteral("05              |3,250 ITR$200,00"));
}

// On the PDV server a table the back office blocked is refused at the terminal with its notice and
// nothing is launched; the waiter goes on with another one.
TEST_F(Microterminais, ABlockedTableIsRefusedAtTheTerminal) {
    frmMain().ModoSQLServer = true;
    ASSERT_TRUE(GraveArquivoTexto(caminho(frmMain().PastaDados, QStringLiteral("PEMUGAS.ID")), QStringLiteral("7\r\n")));
    RodeNoServidorTeste(QStringLiteral("insert into MESA_COMANDA_RESTRICAO (EMP, SECAO, MESA_COMANDA) values (7, 1, '05')"));
    EXPECT_TRUE(CarregueRestricoesMesaComanda());
    ASSERT_NO_FATAL_FAILURE(inicie(lpt_, 0));
    lpt_.digite(2, QStringLiteral("21<ENTER>4321<ENTER>1"));
    ASSERT_EQ(lpt_.tela(2).left(16), QStringLiteral("INFORME COMANDA:"));
    lpt_.digite(2, QStringLiteral("5<ENTER>"));
    EXPECT_EQ(lpt_.tela(2), QStringLiteral("COMANDA         |BLOQUEADA       "));
    lpt_.digite(2, QStringLiteral("<ENTER>"));
    EXPECT_EQ(lpt_.tela(2).left(16), QStringLiteral("INFORME COMANDA:"));
    EXPECT_EQ(contasAbertas(), QString());
    lpt_.digite(2, QStringLiteral("6<ENTER>"));
    EXPECT_TRUE(lpt_.tela(2).startsWith(QStringLiteral("COMANDA: "))) << lpt_.tela(2).toStdString();
    frmMain().ModoSQLServer = false;
    DefinaMesasComandasBloqueadas({});
}

// The terminal drops while the waiter types his second product and stays dark past the idle
// time-out: what was confirmed stays on the account once, what was half typed is not launched,
// and once back the waiter's menu answers its key and he finishes the order.
TEST_F(Microterminais, ATerminalDroppedMidOrderLosesNothingAndDoublesNothing) {
    ASSERT_NO_FATAL_FAILURE(inicie(wi_, 1));
    ASSERT_NO_FATAL_FAILURE(entreNaMesa(wi_, 1, "7"));
    wi_.digite(1, QStringLiteral("789<ENTER><ENTER>"));
    EXPECT_EQ(wi_.tela(1), QStringLiteral("PRODUTO INCLUIDO|COM SUCESSO     "));
    wi_.digite(1, QStringLiteral("<ENTER>2<ESC>78"));
    wi_.barramento->derrube(1);
    wi_.digite(1, QStringLiteral("91000000002<ENTER><ENTER>"));
    relogio_.avance(61 * 1000);
    wi_.rode();
    wi_.barramento->religue(1);
    wi_.rode();
    EXPECT_EQ(itens(), QStringLiteral("07 1 PIZZA GRANDE 1.000 75.00 1021"));
    EXPECT_EQ(wi_.tela(1), QStringLiteral("                |                "));
    wi_.digite(1, QStringLiteral("1"));
    ASSERT_EQ(wi_.tela(1).left(16), QStringLiteral("INFORME COMANDA:")) << wi_.tela(1).toStdString();
    wi_.digite(1, QStringLiteral("7<ENTER>"));
    wi_.digite(1, wi_.digito(1));
    wi_.digite(1, QStringLiteral("2<ESC>7891000000002<ENTER><ENTER>"));
    EXPECT_EQ(wi_.tela(1), QStringLiteral("PRODUTO INCLUIDO|COM SUCESSO     "));
    EXPECT_EQ(itens(), QStringLiteral("07 1 PIZZA GRANDE 1.000 75.00 1021,07 2 SUCO DE LARANJA NATURAL 2.000 11.00 1021"));
    EXPECT_EQ(contasAbertas(), QStringLiteral("07 86.00"));
    const QString tickets = cozinha();
    EXPECT_EQ(tickets.count(QStringLiteral("PIZZA GRANDE")), 1) << tickets.toStdString();
    EXPECT_EQ(tickets.count(QStringLiteral("SUCO DE LARANJA")), 1) << tickets.toStdString();
}

// The clock set back an hour and minutes while a waiter is in the middle of an order: the idle
// time is counted all the same, and a minute later the terminal is back at the main menu.
TEST_F(Microterminais, AClockSetBackDoesNotKeepAnIdleTerminalInItsOrder) {
    ASSERT_NO_FATAL_FAILURE(inicie(wi_, 1));
    ASSERT_NO_FATAL_FAILURE(entreNaMesa(wi_, 1, "7"));
    relogio_.ajuste(relogio_.agora().addSecs(-3900));
    relogio_.avance(61 * 1000);
    wi_.rode();
    EXPECT_EQ(wi_.tela(1), QStringLiteral("1.VENDA 2.COMAND|3.PRECO 0.PROX  "));
    wi_.digite(1, QStringLiteral("1"));
    EXPECT_EQ(wi_.tela(1).left(16), QStringLiteral("INFORME COMANDA:")) << wi_.tela(1).toStdString();
}

// Two terminals, one of each family on its own thread and connection, order on the same free
// number at the same moment: one account holds both items.
TEST_F(Microterminais, TwoTerminalsOpeningTheSameNumberShareOneAccount) {
    GraveArquivoTexto(caminho(frmMain().PastaPrograma, QLatin1String(Thr_MicroTerminal_Server::MarcaConfirmarComEnter)), "");
    ASSERT_NO_FATAL_FAILURE(inicie(lpt_, 0));
    ASSERT_NO_FATAL_FAILURE(inicie(wi_, 1));
    std::atomic<int> semFicha{0};
    std::atomic<bool> primeiro{true};
    // The first opener waits, holding the number, until the other has found no account too.
    instalePassoAberturaFicha([&](const char* passo) {
        if (QLatin1String(passo) == QLatin1String("sem ficha")) {
            ++semFicha;
        } else if (primeiro.exchange(false)) {
            for (int i = 0; i < 500 && semFicha < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    const QString pedido = QStringLiteral("21<ENTER>4321<ENTER>1" "19<ENTER><ENTER>789<ENTER><ENTER>");
    lpt_.barramento->digiteTeclas(0, pedido);
    wi_.barramento->digiteTeclas(0, pedido);
    std::thread a([&] { lpt_.rode(); });
    std::thread b([&] { wi_.rode(); });
    a.join();
    b.join();
    QFile::remove(caminho(frmMain().PastaPrograma, QLatin1String(Thr_MicroTerminal_Server::MarcaConfirmarComEnter)));
    EXPECT_EQ(lpt_.tela(0), QStringLiteral("PRODUTO INCLUIDO|COM SUCESSO     "));
    EXPECT_EQ(wi_.tela(0), QStringLiteral("PRODUTO INCLUIDO|COM SUCESSO     "));
    EXPECT_EQ(semFicha.load(), 2);
    EXPECT_EQ(contasAbertas(), QStringLiteral("19 150.00"));
    EXPECT_EQ(itens(), QStringLiteral("19 1 PIZZA GRANDE 1.000 75.00 1021,19 2 PIZZA GRANDE 1.000 75.00 1021"));
}

// The start: family 0 refused without a message, family 1 without a function still serves.
TEST_F(Microterminais, SettingsAndStartOfEachFamily) {
    ASSERT_NO_FATAL_FAILURE(inicie(wi_, 1));
    EXPECT_EQ(wi_.servidor->terminais(), 2);
    auto barramento = std::make_shared<MicroterminaisSimulados>(2);
    barramento->recuseInicio(true);
    servicosMicroterminais().AbraWTechLpt = [barramento](const QString&) { return BibliotecaWTechLptSimulada(barramento); };
    Thr_MicroTerminal_Server recusado(0, frmMain().PastaPrograma);
    recusado.CarregueConfiguracoes();
    EXPECT_FALSE(recusado.InicieTerminais());
    EXPECT_FALSE(recusado.Servindo);
    GraveArquivoTexto(caminho(frmMain().PastaPrograma, QStringLiteral("TVT100.ini")), QStringLiteral("[ListaTerminal]\r\nOutra=1"));
    GraveArquivoTexto(caminho(frmMain().PastaPrograma, QStringLiteral("MT_BLOCK.BIN")), QStringLiteral("3\r\n0"));
    Thr_MicroTerminal_Server s(0, frmMain().PastaPrograma);
    s.CarregueConfiguracoes();
    EXPECT_EQ(s.QuantidadeTerminais, 0);
    EXPECT_EQ(s.OpcoesBloqueadas, (QStringList{"3", "0"}));
    QFile::remove(caminho(frmMain().PastaPrograma, QStringLiteral("MT_BLOCK.BIN")));
}

// Browsing an account shows its active items one by one; only the waiter who launched the last item
// may cancel it, and the account's total goes down with it.
TEST_F(Microterminais, TheAccountsItemsAreBrowsedAndOnlyTheirWaiterCancelsTheLast) {
    ASSERT_NO_FATAL_FAILURE(inicie(lpt_, 0));
    ASSERT_NO_FATAL_FAILURE(entreNaMesa(lpt_, 0, "3"));
    lpt_.digite(0, QStringLiteral("789<ENTER><ENTER><ENTER>3<ESC>7891000000002<ENTER><ENTER><ENTER><ENTER><ENTER>"));
    ASSERT_EQ(lpt_.tela(0), QStringLiteral("1.VENDA 2.COMAND|3.PRECO 0.PROX  "));
    lpt_.digite(0, QStringLiteral("23<ENTER>"));
    EXPECT_EQ(lpt_.tela(0), QStringLiteral("PIZZA GRANDE    |1 X R$75,00     "));
    lpt_.digite(0, QStringLiteral("<ENTER>"));
    EXPECT_EQ(lpt_.tela(0), QStringLiteral("SUCO DE LARANJA |3 X R$16,50     "));
    lpt_.digite(0, QStringLiteral("<ENTER>"));
    EXPECT_EQ(lpt_.tela(0), QStringLiteral("1.VENDA 2.COMAND|3.PRECO 0.PROX  "));
    // Another waiter is told who sold it.
    lpt_.digite(1, QStringLiteral("22<ENTER>1111<ENTER>53<ENTER>"));
    EXPECT_EQ(lpt_.tela(1), QStringLiteral("VENDIDO POR:    |ANA GARCOM      "));
    lpt_.digite(0, QStringLiteral("53<ENTER>"));
    EXPECT_TRUE(lpt_.tela(0).startsWith(QStringLiteral("3XSUCO DE LARANJ|("))) << lpt_.tela(0).toStdString();
    lpt_.digite(0, lpt_.digito(0));
    EXPECT_EQ(lpt_.tela(0), QStringLiteral("ITEM CANCELADO  |COM SUCESSO!    "));
    EXPECT_EQ(itens(), QStringLiteral("03 1 PIZZA GRANDE 1.000 75.00 1021"));
    EXPECT_EQ(contasAbertas(), QStringLiteral("03 75.00"));
}

// The program's stand-in library reaches the simulator's bus over the loopback: the start, the
// display and the keys go through it as through the driver; without the port there is no library.
TEST_F(Microterminais, TheStandInLibraryDrivesTheSimulatorOverTheLoopback) {
    auto barramento = std::make_shared<MicroterminaisSimulados>(2);
    ServidorBarramento simulador(barramento, caminho(frmMain().PastaDados, QStringLiteral("MICROTERMINAIS_SIMULADOS")));
    ASSERT_TRUE(simulador.escute(0));
    EXPECT_EQ(AbraWTechLptRede(frmMain().PastaPrograma), nullptr);
    GraveArquivoTexto(caminho(frmMain().PastaPrograma, QStringLiteral("TVT100.ini")),
                      QStringLiteral("[ListaTerminal]\r\nNTerminais=2\r\n[Simulador]\r\nPorta=%1").arg(simulador.porta()));
    servicosMicroterminais().AbraWTechLpt = AbraWTechLptRede;
    Thr_MicroTerminal_Server servidor(0, frmMain().PastaPrograma);
    // The simulator answers on this thread's events while the server works on its own.
    std::atomic<bool> feito{false};
    bool iniciou = false;
    std::thread partida([&] {
        servidor.CarregueConfiguracoes();
        iniciou = servidor.InicieTerminais() && servidor.Conecte();
        feito = true;
    });
    EspereAte([&] { return feito.load(); }, 60000);
    partida.join();
    ASSERT_TRUE(iniciou);
    barramento->digiteTeclas(1, QStringLiteral("21<ENTER>4321<ENTER>"));
    std::atomic<bool> parar{false};
    std::thread servico([&] {
        while (!parar) {
            servidor.Passe();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // A display is written a line at a time: the whole screens, both lines, are waited for.
    const QString menu = QStringLiteral("1.VENDA 2.COMAND|3.PRECO 0.PROX  "),
                  login = QStringLiteral("USUARIO:        |SENHA  :        ");
    EspereAte([&] { return barramento->tela(1).join(u'|') == menu && barramento->tela(0).join(u'|') == login; }, 60000);
    parar = true;
    servico.join();
    EXPECT_EQ(barramento->tela(1).join(u'|'), menu);
    EXPECT_EQ(barramento->tela(0).join(u'|'), login);
    servidor.DoTerminate();
    EXPECT_TRUE(EspereAte([&] { return !barramento->aberto(); }, 60000));
}

// A second connection while the PDV server is joined to the bus neither drives the terminals nor
// gets the keys typed on them; once the server has gone, the next one joins.
TEST_F(Microterminais, AnotherConnectionNeverTakesTheBusFromItsServer) {
    auto barramento = std::make_shared<MicroterminaisSimulados>(1);
    ServidorBarramento simulador(barramento, caminho(frmMain().PastaDados, QStringLiteral("MICROTERMINAIS_SIMULADOS")));
    ASSERT_TRUE(simulador.escute(0));
    const auto conecte = [&](QTcpSocket& s, QByteArray& recebido) {
        QObject::connect(&s, &QTcpSocket::readyRead, &s, [&] { recebido += s.readAll(); });
        s.connectToHost(QHostAddress::LocalHost, simulador.porta());
        return EspereAte([&] { return s.state() == QAbstractSocket::ConnectedState; });
    };
    QTcpSocket servidor, intruso, seguinte;
    QByteArray doServidor, doIntruso, doSeguinte;
    ASSERT_TRUE(conecte(servidor, doServidor));
    servidor.write("INICIO\n");
    ASSERT_TRUE(EspereAte([&] { return doServidor.contains("OK\n"); }));
    ASSERT_TRUE(conecte(intruso, doIntruso));
    EXPECT_TRUE(EspereAte([&] { return intruso.state() == QAbstractSocket::UnconnectedState; }));
    barramento->digiteTeclas(0, QStringLiteral("7"));
    EXPECT_TRUE(EspereAte([&] { return doServidor.contains("TECLA 0 55\n"); })) << doServidor.toStdString();
    EXPECT_TRUE(doIntruso.isEmpty()) << doIntruso.toStdString();
    servidor.write("FECHE\n");
    servidor.disconnectFromHost();
    ASSERT_TRUE(EspereAte([&] { return servidor.state() == QAbstractSocket::UnconnectedState; }));
    // As the library does, it tries again while the bus has not yet seen the old one go.
    QObject::connect(&seguinte, &QTcpSocket::readyRead, &seguinte, [&] { doSeguinte += seguinte.readAll(); });
    QObject::connect(&seguinte, &QTcpSocket::connected, &seguinte, [&] { seguinte.write("INICIO\n"); });
    EXPECT_TRUE(EspereAte([&] {
        if (seguinte.state() == QAbstractSocket::UnconnectedState) seguinte.connectToHost(QHostAddress::LocalHost, simulador.porta());
        return doSeguinte.contains("OK\n");
    })) << doSeguinte.toStdString();
}

// A bus played by a thread of the test on the loopback: each connection, in turn, gets its script
// and the lines the library sent on it are kept.
class BarramentoRoteirizado {
public:
    using Roteiro = std::function<void(int, QList<QByteArray>&)>;
    explicit BarramentoRoteirizado(std::vector<Roteiro> roteiros) {
        escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in e{};
        e.sin_family = AF_INET;
        e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof e;
        if (::bind(escuta_, reinterpret_cast<sockaddr*>(&e), n) != 0 || ::listen(escuta_, 4) != 0 ||
            ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&e), &n) != 0)
            return;
        porta = ntohs(e.sin_port);
        linhas.resize(roteiros.size());
        thread_ = std::thread([this, roteiros = std::move(roteiros)] {
            for (size_t i = 0; i < roteiros.size(); ++i) {
                pollfd p{escuta_, POLLIN, 0};
                if (::poll(&p, 1, 30000) <= 0) return;
                const int c = ::accept(escuta_, nullptr, nullptr);
                if (c < 0) return;
                roteiros[i](c, linhas[i]);
                ::close(c);
                ++atendidas;
            }
        });
    }
    ~BarramentoRoteirizado() {
        termine();
        if (escuta_ >= 0) ::close(escuta_);
    }
    // Waits for the scripts to end; the lines are then complete.
    void termine() {
        if (thread_.joinable()) thread_.join();
    }
    // The next line the library sent; empty when it closed or went quiet for long.
    static QByteArray leia(int c, QList<QByteArray>& recebidas) {
        QByteArray linha;
        char ch = 0;
        pollfd p{c, POLLIN, 0};
        while (::poll(&p, 1, 30000) > 0 && ::recv(c, &ch, 1, 0) == 1) {
            if (ch == '\n') {
                recebidas << linha;
                return linha;
            }
            linha += ch;
        }
        return {};
    }
    static void envie(int c, const QByteArray& bytes) { ::send(c, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL); }
    // Reads until the library closes (FECHE) or goes quiet.
    static void ateFechar(int c, QList<QByteArray>& recebidas) {
        while (!leia(c, recebidas).isEmpty()) {}
    }

    uint16_t porta = 0;
    std::vector<QList<QByteArray>> linhas;
    std::atomic<int> atendidas{0};

private:
    int escuta_ = -1;
    std::thread thread_;
};

// A bus that closes, or sends one line longer than the bound, does not lose the terminals for
// good: the link is made again after its wait (logged), the display gets back what it showed, and
// the keys typed afterwards are read.
TEST_F(Microterminais, ABusThatDropsOrSendsALongLineComesBack) {
    using B = BarramentoRoteirizado;
    const auto inicio = [](int c, QList<QByteArray>& r) {
        if (B::leia(c, r) == "INICIO") B::envie(c, "OK\n");
    };
    struct Caso {
        const char* nome;
        std::vector<B::Roteiro> roteiros;
    };
    const Caso casos[] = {
        {"fecha",
         {[&](int c, QList<QByteArray>& r) {
              inicio(c, r);
              // Closed once the library has shown its screen.
              QByteArray linha;
              while (!(linha = B::leia(c, r)).isEmpty() && !linha.startsWith("TEXTO")) {}
          },
          [&](int c, QList<QByteArray>& r) {
              inicio(c, r);
              B::leia(c, r);
              B::leia(c, r);
              B::envie(c, "TECLA 0 50\n");
              B::ateFechar(c, r);
          }}},
        {"linha longa",
         {[&](int c, QList<QByteArray>& r) {
              inicio(c, r);
              B::envie(c, QByteArray(5000, 'x'));
              B::envie(c, "\nTECLA 0 50\n");
              B::ateFechar(c, r);
          }}},
    };
    for (const Caso& caso : casos) {
        B barramento(caso.roteiros);
        ASSERT_NE(barramento.porta, 0);
        GraveArquivoTexto(caminho(frmMain().PastaPrograma, QStringLiteral("TVT100.ini")),
                          QStringLiteral("[ListaTerminal]\r\nNTerminais=1\r\n[Simulador]\r\nPorta=%1").arg(barramento.porta));
        std::unique_ptr<BibliotecaWTechLpt> lib = AbraWTechLptRede(frmMain().PastaPrograma);
        ASSERT_TRUE(lib);
        ASSERT_EQ(lib->ConfigLpt(888, 500), 1) << caso.nome;
        lib->Dll_Clear(0);
        lib->Dll_Display(0, "MESA");
        uint8_t tecla = 0;
        for (int i = 0; i < 3000 && tecla == 0; ++i) {
            tecla = lib->Dll_Get(0);
            relogio_.avance(EsperaMaximaReligarBarramentoMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(tecla, '2') << caso.nome;
        lib->Dll_Close();
        lib.reset();
        barramento.termine();
        const QList<QByteArray> ultima = barramento.linhas.empty() ? QList<QByteArray>() : barramento.linhas.back();
        EXPECT_TRUE(ultima.contains("TEXTO 0 4d455341")) << caso.nome;
        EXPECT_EQ(ultima.value(ultima.size() - 1), "FECHE") << caso.nome;
    }
    QStringList log;
    CarregueArquivoTexto(caminho(frmMain().PastaLog, QStringLiteral("SYSTEM 03-2026.LOG")), log);
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("religado"))) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("descartada"))) << log.join(u'\n').toStdString();
}

// The simulator program restarted while the server serves: the server joins the new one on its
// own, every display shows again what it showed, and the waiter goes on where he was.
TEST_F(Microterminais, TheSimulatorRestartedMidServiceGetsItsScreensBack) {
    // Real time: the server waits for the bus on the computer's clock.
    instaleRelogio(nullptr);
    const QString pasta = caminho(frmMain().PastaDados, QStringLiteral("MICROTERMINAIS_SIMULADOS"));
    auto antes = std::make_shared<MicroterminaisSimulados>(2);
    auto simulador = std::make_unique<ServidorBarramento>(antes, pasta);
    ASSERT_TRUE(simulador->escute(0));
    const quint16 porta = simulador->porta();
    GraveArquivoTexto(caminho(frmMain().PastaPrograma, QStringLiteral("TVT100.ini")),
                      QStringLiteral("[ListaTerminal]\r\nNTerminais=2\r\n[Simulador]\r\nPorta=%1").arg(porta));
    servicosMicroterminais().AbraWTechLpt = AbraWTechLptRede;
    Thr_MicroTerminal_Server servidor(0, frmMain().PastaPrograma);
    std::atomic<bool> iniciado{false}, parar{false};
    bool iniciou = false;
    std::thread servico([&] {
        servidor.CarregueConfiguracoes();
        iniciou = servidor.InicieTerminais() && servidor.Conecte();
        iniciado = true;
        while (!parar && iniciou) {
            servidor.Passe();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // The simulators answer on this thread's events.
    const auto ate = [](const std::function<bool()>& feito) {
        for (int i = 0; i < 6000 && !feito(); ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return feito();
    };
    EXPECT_TRUE(ate([&] { return iniciado.load(); }));
    EXPECT_TRUE(iniciou);
    antes->digiteTeclas(1, QStringLiteral("21<ENTER>4321<ENTER>"));
    EXPECT_TRUE(ate([&] { return antes->linha(1, 0).startsWith(QStringLiteral("1.VENDA")); }));

    simulador.reset();
    auto depois = std::make_shared<MicroterminaisSimulados>(2);
    simulador = std::make_unique<ServidorBarramento>(depois, pasta);
    ASSERT_TRUE(simulador->escute(porta)) << simulador->erro().toStdString();
    // Both screens whole: a display is written a line at a time.
    const QString menu = QStringLiteral("1.VENDA 2.COMAND|3.PRECO 0.PROX  "),
                  login = QStringLiteral("USUARIO:        |SENHA  :        ");
    EXPECT_TRUE(ate([&] { return depois->tela(1).join(u'|') == menu && depois->tela(0).join(u'|') == login; }))
        << depois->tela(1).join(u'|').toStdString();
    EXPECT_EQ(depois->tela(0).join(u'|'), login);
    depois->digiteTeclas(1, QStringLiteral("1"));
    EXPECT_TRUE(ate([&] { return depois->linha(1, 0).startsWith(QStringLiteral("INFORME COMANDA:")); }))
        << depois->tela(1).join(u'|').toStdString();
    parar = true;
    servico.join();
    servidor.DoTerminate();
    QStringList log;
    CarregueArquivoTexto(caminho(frmMain().PastaLog, QDate::currentDate().toString(QStringLiteral("'SYSTEM 'MM-yyyy'.LOG'"))), log);
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("(porta %1) religado").arg(porta))) << log.join(u'\n').toStdString();
}

// The server's cycle keeps a thread for each family whose settings file is there while the network
// answers: it serves the terminals on its own, and ends, closing its driver, when its file goes.
TEST_F(Microterminais, TheServiceServesEachConfiguredFamilyOnItsOwnThread) {
    QFile::remove(caminho(frmMain().PastaPrograma, QStringLiteral("WiComm.ini")));
    auto barramento = std::make_shared<MicroterminaisSimulados>(4);
    servicosMicroterminais().AbraWTechLpt = [barramento](const QString&) { return BibliotecaWTechLptSimulada(barramento); };
    bool redeConsultada = false;
    {
        ServicoMicroterminais servico(frmMain().PastaPrograma, [&redeConsultada] { return redeConsultada = true; });
        for (int i = 0; i < 500 && !servico.servindo(0); ++i) {
            servico.Verifique();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(servico.servindo(0));
        EXPECT_TRUE(redeConsultada);
        EXPECT_FALSE(servico.servindo(1));
        barramento->digiteTeclas(3, QStringLiteral("21<ENTER>4321<ENTER>"));
        // The whole screen: a display is written a line at a time.
        const QString menu = QStringLiteral("1.VENDA 2.COMAND|3.PRECO 0.PROX  ");
        EspereAte([&] { return barramento->tela(3).join(u'|') == menu; }, 60000);
        EXPECT_EQ(barramento->tela(3).join(u'|'), menu);
        QFile::remove(caminho(frmMain().PastaPrograma, QStringLiteral("TVT100.ini")));
        servico.Verifique();
        EXPECT_FALSE(servico.servindo(0));
        EXPECT_EQ(barramento->jornal().last(), QStringLiteral("FECHADO"));
    }
}

}  // namespace microterminais_teste
