// The distributor's current-account card: the transactions of the till in the server database,
// their settlement at the ERP, the card screen and the prepaid tickets, all over the simulated
// pinpad and ERP of our own (VARNEL/SIMULADOR/ of a station folder).
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/verificacao.h"
#include "data/records/layouts_clientes.h"
#include "data/records/registros_ordenados.h"
#include "partners/correntista/biblioteca_varnel.h"
#include "partners/correntista/tela_correntista.h"
#include "partners/correntista/tickets_correntista.h"
#include "partners/correntista/transacoes_correntista.h"
#include "registry/clientes/clientes.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class Correntista : public ::testing::Test {
protected:
    void SetUp() override {
        CrieBancosEstacaoTeste(estacao_.pasta());
        simulador_ = frmMain().PastaPDV + QString::fromLatin1(PastaSimuladorVarnel);
        QDir().mkpath(simulador_);
        instaleBibliotecaVarnel(nullptr);
        ConfigCorrentista& c = configCorrentista();
        anterior_ = c;
        c = ConfigCorrentista{};
        c.ModuloVarnelAtivo = true;
        c.CodigoLoja = QStringLiteral("00000001");
        c.NumeroTerminal = QStringLiteral("PDV00001");
        c.CNPJEmpresa = QStringLiteral("12.345.678/0001-95");
        c.IdPemuGas = 321;
        c.NumeroPDV = 3;
        instalePausaCorrentista([this](int ms) { pausas_ << ms; });
        escreva("PINPAD.TXT", "CARTAO=6036000011112222\r\nSENHA=4321\r\n");
        escreva("CARTOES.TXT", "6036000011112222|4321|5001|500,00|PO\r\n6036000033334444|1111|5002|100,00|\r\n");
        escreva("REQUISICOES.TXT", "778899|5001|300,00\r\n");
        escreva("TICKETS.TXT",
                "1234567890123|50,00|5001|DISPONIVEL\r\n2234567890123|30,00|5001|DISPONIVEL\r\n"
                "3234567890123|20,00|5001|TICKET INDISPONÍVEL\r\n");
        RegCliente cli;
        LimpeRegistroCliente(cli);
        cli.grave<"INDEXFIELD">(4);
        cli.grave<"CODIGOPEMU">(5001);
        cli.grave<"NOME">(QStringLiteral("TRANSPORTES VARNEL LTDA"));
        cli.grave<"CNPJ">(QStringLiteral("11222333000181"));
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoClientes(), cli, true), 0);
    }
    void TearDown() override {
        configCorrentista() = anterior_;
        instalePausaCorrentista(nullptr);
        instaleBibliotecaVarnel(nullptr);
    }
    void escreva(const char* nome, const QByteArray& texto) {
        QFile f(simulador_ + QString::fromLatin1(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QString::fromUtf8(texto).toLatin1());
    }
    void falha(const QString& chamada, const QString& modo) {
        QFile f(simulador_ + QStringLiteral("FALHAS.INI"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write((chamada + u'=' + modo + u'\n').toLatin1());
    }
    QStringList erp(const char* arquivo) {
        QFile f(simulador_ + QString::fromLatin1(arquivo));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    static QStringList linhas() {
        return LinhasDoServidorTeste(QStringLiteral("select NSU, PDV, TIPO_TRANSACAO, AUTORIZACAO, VALOR, NUMERO from "
                                                    "NSU_TRANS_CORRENTISTA order by NSU"));
    }

    EstacaoTemporaria estacao_;
    QString simulador_;
    ConfigCorrentista anterior_;
    QList<int> pausas_;
};

}  // namespace

TEST(RespostaERPVarnel, AReplyIsReadByKeyAndAReplyWithoutResultCodeIsNoReply) {
    struct Caso {
        const char* texto;
        bool respondeu, ok;
        const char* autorizacao;
    };
    const Caso casos[] = {
        {"CODERRO=0\r\nMSGERRO=\r\nAUTORIZACAO=AB12=CD\r\nCLIENTE=5001\r\n", true, true, "AB12=CD"},
        {"CODERRO=5\r\nMSGERRO=NEGADA\r\n", true, false, ""},
        {"", false, false, ""},
        {"#@!LIXO sem chaves", false, false, ""},
        {"MSGERRO=sem codigo\r\nAUTORIZACAO=1\r\n", false, false, "1"},
    };
    for (const Caso& c : casos) {
        const RespostaERPVarnel r = LeiaRespostaERPVarnel(QString::fromLatin1(c.texto));
        EXPECT_EQ(r.respondeu, c.respondeu) << c.texto;
        EXPECT_EQ(r.ok(), c.ok) << c.texto;
        EXPECT_EQ(r.valor(QStringLiteral("AUTORIZACAO")), QString::fromLatin1(c.autorizacao)) << c.texto;
    }
    EXPECT_FALSE(LeiaRespostaERPVarnel(QString(70000, u'A') + QStringLiteral("\r\nCODERRO=0")).respondeu);
}

// An installation or terminal number too wide for its four digits is refused: cut, two tills
// would share one NSU.
TEST(NSUCorrentista, IsBuiltOfItsSixFieldsAndNeverCutsANumber) {
    const QDateTime agora(QDate(2026, 3, 7), QTime(9, 5, 1));
    struct Caso {
        int32_t instalacao, terminal;
        int64_t ticks;
        const char* nsu;
    };
    const Caso casos[] = {
        {321, 3, 123456, "12345678000195.0321.0003.07032026.090501.123456654"},
        {9999, 12, 42, "12345678000195.9999.0012.07032026.090501.4224"},
        {12345, 3, 1, ""},
        {321, 10003, 1, ""},
    };
    for (const Caso& c : casos) {
        QString erro;
        EXPECT_EQ(MonteNSUCorrentista(QStringLiteral("12.345.678/0001-95"), c.instalacao, c.terminal, agora, c.ticks, &erro),
                  QString::fromLatin1(c.nsu))
            << c.instalacao << " " << c.terminal;
        EXPECT_EQ(erro.isEmpty(), *c.nsu != 0);
    }
}

// A value authorisation approved: the row carries the ERP's code, the screen hands the card,
// plate, odometer and customer back; the ERP holds the transaction authorised.
TEST_F(Correntista, AValueTransactionApprovedKeepsItsRowWithTheAuthorisation) {
    OperadorRoteirizado operador;
    operador.responda(mrOk);  // "TRANSAÇÃO AUTORIZADA"
    TelaCorrentista t(TelaCorrentista::ModoValor, Valor::deInteiro(50));
    ASSERT_TRUE(t.FormShow());
    ASSERT_TRUE(t.timerArmado());
    t.Placa = QStringLiteral("ABC-1234");
    t.Odometro = QStringLiteral("12.345");
    t.TimerInicializeTransacaoTimer();
    EXPECT_EQ(t.resultado(), 1) << t.status().toStdString();
    EXPECT_EQ(t.CodigoAutorizacao(), QStringLiteral("AU00 0000 01"));
    EXPECT_EQ(t.Cliente(), QStringLiteral("TRANSPORTES VARNEL LTDA"));
    EXPECT_TRUE(t.ListaRetorno().contains(QStringLiteral("AUTORIZACAO=AU00000001")));
    EXPECT_TRUE(t.ListaRetorno().contains(QStringLiteral("PLACA=ABC-1234")));
    EXPECT_TRUE(t.ListaRetorno().contains(QStringLiteral("ODOMETRO=12345")));
    EXPECT_TRUE(t.ListaRetorno().contains(QStringLiteral("CARTAO_MASK=603600******2222")));
    EXPECT_TRUE(t.ListaRetorno().contains(QStringLiteral("CLIENTE=4")));
    const QStringList r = linhas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].endsWith(QStringLiteral("|3|1|AU00000001|50|0"))) << r[0].toStdString();
    ASSERT_EQ(erp("TRANSACOES.TXT").size(), 1);
    EXPECT_TRUE(erp("TRANSACOES.TXT")[0].endsWith(QStringLiteral("|1|50,00|AU00000001|AUTORIZADA")));
    // The PIN reached the ERP only as its digest.
    EXPECT_FALSE(erp("JORNAL.TXT").join(u'\n').contains(MD5Texto(QStringLiteral("4321")).toUpper()));
}

// The plate and odometer the card asks for are required before F4 authorises.
TEST_F(Correntista, TheRequiredPlateAndOdometerAreAskedBeforeAuthorising) {
    OperadorRoteirizado operador;
    operador.responda(mrOk).responda(mrOk).responda(mrOk);
    TelaCorrentista t(TelaCorrentista::ModoValor, Valor::deInteiro(20));
    ASSERT_TRUE(t.FormShow());
    t.TimerInicializeTransacaoTimer();
    EXPECT_TRUE(t.placaObrigatoria());
    EXPECT_TRUE(t.odometroObrigatorio());
    EXPECT_EQ(t.status(), QStringLiteral("Preencha os campos obrigatórios para prosseguir:\rPLACA e ODOMETRO"));
    t.btnFinalizarClick();
    EXPECT_EQ(operador.pedidos().back().texto, QStringLiteral("ATENÇÃO\rInforme uma PLACA válida para transação!"));
    t.Placa = QStringLiteral("ABC-1234");
    t.btnFinalizarClick();
    EXPECT_EQ(operador.pedidos().back().texto, QStringLiteral("ATENÇÃO\rInforme um ODOMETRO válido para transação!"));
    EXPECT_TRUE(linhas().isEmpty());
    t.Odometro = QStringLiteral("900");
    t.btnFinalizarClick();
    EXPECT_EQ(t.resultado(), 1);
}

// The ERP's refusal and its silence: no authorisation, and the transaction started for it is
// cancelled at the ERP and gone from the table at once.
TEST_F(Correntista, ARefusedOrUnansweredAuthorisationLeavesNoTransaction) {
    struct Caso {
        const char* modo;
        const char* status;
    };
    const Caso casos[] = {{"recusa", "TRANSACAO NEGADA PELO ERP"},
                          {"silencio", "Falha ao autorizar transação VARNEL!"},
                          {"lixo", "Falha ao autorizar transação VARNEL!"}};
    for (const Caso& c : casos) {
        QFile::remove(simulador_ + QStringLiteral("FALHAS.INI"));
        falha(QStringLiteral("SP_TOTVS_GereAutorizacaoRequisicao"), QString::fromLatin1(c.modo));
        OperadorRoteirizado operador;
        TelaCorrentista t(TelaCorrentista::ModoRequisicao, Valor::deInteiro(40));
        ASSERT_TRUE(t.FormShow());
        t.Requisicao = QStringLiteral("778899");
        t.btnFinalizarClick();
        EXPECT_EQ(t.resultado(), 0) << c.modo;
        EXPECT_EQ(t.status(), QString::fromUtf8(c.status));
        EXPECT_TRUE(t.statusErro());
        EXPECT_TRUE(linhas().isEmpty()) << c.modo;
    }
}

// The pinpad: no store or terminal configured makes no call; a refusal 1-3 is told at once; any
// other failure, silence too, is tried three times with a pause after each.
TEST_F(Correntista, ThePinpadIsTriedThreeTimesOnlyForARetryableFailure) {
    configCorrentista().CodigoLoja.clear();
    TelaCorrentista semConfig(TelaCorrentista::ModoValor, Valor::deInteiro(10));
    ASSERT_TRUE(semConfig.FormShow());
    semConfig.TimerInicializeTransacaoTimer();
    EXPECT_TRUE(semConfig.status().startsWith(QStringLiteral("Configuração não encontrada!")));
    EXPECT_FALSE(erp("JORNAL.TXT").join(u'\n').contains(QStringLiteral("SITEF_InicializePinpad")));
    configCorrentista().CodigoLoja = QStringLiteral("00000001");

    struct Caso {
        const char* falha;
        int chamadas;
        QList<int> pausas;
    };
    const Caso casos[] = {{"PinpadCodigo=2\nPinpad=recusa", 1, {}},
                          {"Pinpad=silencio", 3, {5000, 5000, 5000}},
                          {"PinpadCodigo=9\nPinpad=recusa", 3, {5000, 5000, 5000}}};
    for (const Caso& c : casos) {
        escreva("FALHAS.INI", c.falha);
        QFile::remove(simulador_ + QStringLiteral("JORNAL.TXT"));
        pausas_.clear();
        TelaCorrentista t(TelaCorrentista::ModoValor, Valor::deInteiro(10));
        ASSERT_TRUE(t.FormShow());
        t.TimerInicializeTransacaoTimer();
        EXPECT_EQ(erp("JORNAL.TXT").filter(QStringLiteral("SITEF_InicializePinpad")).size(), c.chamadas) << c.falha;
        EXPECT_EQ(pausas_, c.pausas) << c.falha;
        EXPECT_FALSE(t.f4Habilitado());
        EXPECT_TRUE(t.statusErro());
    }
}

// Values reach the database bound: an authorisation with quotes is stored as typed and changes
// only its own row.
TEST_F(Correntista, QuotesInAnAuthorisationNeverReachTheStatement) {
    QString a, b;
    ASSERT_EQ(InicieTransacaoCorrentista(false, a, 1, Valor::deInteiro(10)), 0);
    configCorrentista().NumeroPDV = 4;
    ASSERT_EQ(InicieTransacaoCorrentista(false, b, 2, Valor::deInteiro(20)), 0);
    ASSERT_NE(a, b);
    const QString maliciosa = QStringLiteral("X' OR '1'='1");
    EXPECT_TRUE(AtualizeAutorizacaoTransacao(a, maliciosa));
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select AUTORIZACAO from NSU_TRANS_CORRENTISTA order by PDV")),
              (QStringList{maliciosa, QString()}));
    EXPECT_FALSE(ExcluaTransacaoCorrentista(QStringLiteral("' OR ''='")));
    EXPECT_EQ(linhas().size(), 2);
}

// The settlement: a tied row is confirmed, an untied one cancelled; the ERP's yes deletes the row,
// its no keeps it for the next settlement; each terminal settles its own rows only.
TEST_F(Correntista, TheSettlementConfirmsTiedRowsCancelsTheOthersAndKeepsWhatTheERPRefused) {
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    TelaCorrentista t(TelaCorrentista::ModoRequisicao, Valor::deInteiro(40));
    ASSERT_TRUE(t.FormShow());
    t.Requisicao = QStringLiteral("778899");
    t.btnFinalizarClick();
    ASSERT_EQ(t.resultado(), 1);
    ASSERT_TRUE(VinculeDocumentoTransacao(65, QStringLiteral("1"), QStringLiteral("3526"), 120));
    ItemTransacaoCorrentista item;
    item.bicoCodigoPemu = 0;
    item.abastecimento = 77;
    item.tipo = 1;
    item.produtoCodigoPemu = 1;
    item.sequencia = 1;
    item.quantidade = TextoToValor3Dec(QStringLiteral("6,780"));
    item.precoUnitario = TextoToValor3Dec(QStringLiteral("5,899"));
    item.total = Valor::deInteiro(40);
    EXPECT_FALSE(GraveItensTransacao(QStringLiteral("|CARTAOVARNEL|| ||6036|"), {item}));
    ASSERT_TRUE(GraveItensTransacao(QStringLiteral("|CARTAOVARNEL||AU00000001||6036||6036**|"), {item}));
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select count(*) from NSU_TRANS_CORRENTISTA_ITENS")), QStringList{"1"});
    // A second, untied transaction of another terminal is not this terminal's to settle.
    configCorrentista().NumeroPDV = 9;
    QString outro;
    ASSERT_EQ(InicieTransacaoCorrentista(false, outro, 1, Valor::deInteiro(5)), 0);
    configCorrentista().NumeroPDV = 3;

    falha(QStringLiteral("SP_TOTVS_ConfirmacaoNSU"), QStringLiteral("recusa"));
    operador.responda(mrOk);  // "Confirmação de transação"
    EXPECT_FALSE(FinalizeTransacoesVarnelPendentes(true));
    EXPECT_TRUE(operador.pedidos().back().texto.startsWith(
        QStringLiteral("Erro de comunicação com o servidor ao confirmar transação VARNEL (R$ 40,00).\rAUTORIZAÇÃO: AU00000001")));
    EXPECT_EQ(linhas().size(), 2);

    QFile::remove(simulador_ + QStringLiteral("FALHAS.INI"));
    EXPECT_TRUE(FinalizeTransacoesVarnelPendentes(false));
    const QStringList restantes = linhas();
    ASSERT_EQ(restantes.size(), 1);
    EXPECT_TRUE(restantes[0].startsWith(outro));
    EXPECT_TRUE(erp("TRANSACOES.TXT")[0].endsWith(QStringLiteral("|AU00000001|CONFIRMADA")));
    EXPECT_TRUE(erp("JORNAL.TXT").filter(QStringLiteral("SP_TOTVS_ConfirmacaoNSU(")).last().contains(
        QStringLiteral("|0||77||1||1||1||6,78||5,89||40,00||0||0|")));
}

// A new transaction first cancels this terminal's untied one; it starts only once none is left.
TEST_F(Correntista, StartingATransactionCancelsAnUntiedOneFirst) {
    QString a, b;
    ASSERT_EQ(InicieTransacaoCorrentista(false, a, 1, Valor::deInteiro(10)), 0);
    falha(QStringLiteral("SP_TOTVS_NaoConfirmacaoNSU"), QStringLiteral("recusa"));
    OperadorRoteirizado operador;
    operador.responda(mrOk);  // "Cancelamento de transação"
    EXPECT_EQ(InicieTransacaoCorrentista(true, b, 1, Valor::deInteiro(10)), 1);
    EXPECT_TRUE(b.isEmpty());
    QFile::remove(simulador_ + QStringLiteral("FALHAS.INI"));
    // NSU unknown at the ERP (code 2) deletes the row too.
    EXPECT_EQ(InicieTransacaoCorrentista(true, b, 1, Valor::deInteiro(10)), 0);
    const QStringList r = linhas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].startsWith(b));
}

// Tickets: 13 digits shown with "-", a wrong length or a repeated number refused, the ERP's
// status kept for an unavailable one, which neither counts nor adds.
TEST_F(Correntista, TicketsAreCheckedLookedUpAndCountedOnlyWhenAvailable) {
    OperadorRoteirizado operador;
    operador.responda(mrOk).responda(mrOk).responda(mrOk);
    TelaTicketsCorrentista t(TelaTicketsCorrentista::ModoRelacionar);
    ASSERT_TRUE(t.FormShow());
    t.ConsulteTicket(QStringLiteral("123456789012"));
    t.ConsulteTicket(QStringLiteral("12345678901234"));
    EXPECT_TRUE(t.lista().isEmpty());
    t.ConsulteTicket(QStringLiteral("1234567890123"));
    t.ConsulteTicket(QStringLiteral("1234567890123"));
    EXPECT_EQ(operador.pedidos().back().texto, QStringLiteral("Ticket nº 123456789012-3 já foi relacionado anteriormente!"));
    t.ConsulteTicket(QStringLiteral("3234567890123"));
    ASSERT_EQ(t.lista().size(), 2);
    EXPECT_EQ(t.lista()[0].numero, QStringLiteral("123456789012-3"));
    EXPECT_EQ(t.lista()[1].status, QStringLiteral("TICKET INDISPONÍVEL"));
    EXPECT_EQ(t.QdeTickets(), QStringLiteral("1 ticket relacionado"));
    EXPECT_EQ(t.TotalTickets(), QStringLiteral("50,00"));
    t.btnRegistrarClick();
    EXPECT_EQ(t.resultado(), 1);
    EXPECT_EQ(t.ListaRetorno(), QStringList{QStringLiteral("þ123456789012-3þþ50,00þ")});
    // Relating starts no transaction.
    EXPECT_TRUE(linhas().isEmpty());
}

// Paying with tickets: the total must equal the amount to pay; then one transaction of type 3
// whose tickets the ERP marks used; its refusal cancels the transaction at once.
TEST_F(Correntista, TicketsPayOnlyTheExactAmountAndRegisterAtTheERP) {
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    TelaTicketsCorrentista t(TelaTicketsCorrentista::ModoPagamento, Valor::deInteiro(80));
    int32_t identificado = 0;
    t.identifiqueClienteTelaVendas = [&identificado](int32_t i) {
        identificado = i;
        return true;
    };
    ASSERT_TRUE(t.FormShow());
    t.ConsulteTicket(QStringLiteral("1234567890123"));
    t.btnRegistrarClick();
    EXPECT_EQ(operador.pedidos().back().texto, QStringLiteral("O valor total dos tickets NÃO pode ser diferente do valor a pagar!"));
    EXPECT_EQ(t.resultado(), 0);
    t.ConsulteTicket(QStringLiteral("2234567890123"));
    falha(QStringLiteral("SP_TOTVS_Atualiza_Ticket"), QStringLiteral("recusa"));
    operador.responda(mrOk);
    t.btnRegistrarClick();
    EXPECT_EQ(t.resultado(), 0);
    EXPECT_TRUE(linhas().isEmpty());
    QFile::remove(simulador_ + QStringLiteral("FALHAS.INI"));
    t.btnRegistrarClick();
    EXPECT_EQ(t.resultado(), 1);
    EXPECT_EQ(identificado, 4);
    const QStringList r = linhas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].endsWith(QStringLiteral("|3|3|2234567890123|80|0"))) << r[0].toStdString();
    EXPECT_EQ(erp("TICKETS.TXT").filter(QStringLiteral("|USADO")).size(), 2);
}

// A ticket sale's closing finds its transaction by the ticket its row carries (the last one
// registered) and records the coupon's items under it, which the confirmation then sends.
TEST_F(Correntista, ATicketSalesItemsAreRecordedUnderItsTransaction) {
    OperadorRoteirizado operador;
    TelaTicketsCorrentista t(TelaTicketsCorrentista::ModoPagamento, Valor::deInteiro(80));
    t.identifiqueClienteTelaVendas = [](int32_t) { return true; };
    ASSERT_TRUE(t.FormShow());
    t.ConsulteTicket(QStringLiteral("1234567890123"));
    t.ConsulteTicket(QStringLiteral("2234567890123"));
    t.btnRegistrarClick();
    ASSERT_EQ(t.resultado(), 1);
    const QString dados = QStringLiteral("|TICKETVARNEL||123456789012-3||223456789012-3|");
    EXPECT_EQ(AutorizacaoDadosPagamento(dados), QStringLiteral("2234567890123"));
    EXPECT_EQ(AutorizacaoDadosPagamento(QStringLiteral("|CARTAOVARNEL||AU1||6036||6036**|")), QStringLiteral("AU1"));
    EXPECT_TRUE(AutorizacaoDadosPagamento(QStringLiteral("|TICKETVARNEL|")).isEmpty());
    ASSERT_TRUE(VinculeDocumentoTransacao(65, QStringLiteral("1"), QStringLiteral("3526"), 121));
    ItemTransacaoCorrentista item;
    item.sequencia = 1;
    item.produtoCodigoPemu = 1;
    item.quantidade = Valor::deInteiro(1);
    item.precoUnitario = Valor::deInteiro(80);
    item.total = Valor::deInteiro(80);
    ASSERT_TRUE(GraveItensTransacao(dados, {item}));
    const QString nsu = linhas().value(0).section(u'|', 0, 0);
    ASSERT_FALSE(nsu.isEmpty());
    EXPECT_EQ(LinhasDoServidorTeste(QStringLiteral("select NSU from NSU_TRANS_CORRENTISTA_ITENS")), QStringList{nsu});
    EXPECT_TRUE(FinalizeTransacoesVarnelPendentes(false));
    EXPECT_TRUE(erp("JORNAL.TXT").filter(QStringLiteral("SP_TOTVS_ConfirmacaoNSU_Ticket(")).last().contains(
        u'|' + nsu + QStringLiteral("||0||0||0||1||1||1,00||80,00||80,00||0||0|")));
}

TEST(TipoTransacaoCorrentistaPicker, EnterTakesTheRowAndADigitTakesItsRow) {
    TipoTransacaoCorrentista p;
    EXPECT_FALSE(p.FormKeyPress(u'9'));
    EXPECT_TRUE(p.FormKeyPress(u'3'));
    EXPECT_EQ(p.escolha(), 3);
    TipoTransacaoCorrentista q;
    q.selecionada = 1;
    EXPECT_TRUE(q.FormKeyDown(Qt::Key_Return));
    EXPECT_EQ(q.escolha(), 2);
    TipoTransacaoCorrentista r;
    EXPECT_TRUE(r.FormKeyDown(Qt::Key_Escape));
    EXPECT_EQ(r.escolha(), 0);
}
