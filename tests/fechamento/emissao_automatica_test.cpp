// The automatic emission of fuelings' coupons: the idle sales screen counts down, then the nozzle
// panel sells the excess of the nozzles over their pending limit, a few fuelings per coupon, each
// closed in cash without the operator; a fueling held by another till or a handheld terminal is
// never taken. And two tills (processes) emitting at once while the simulated
// automation keeps producing fuelings on several nozzles: each fueling ends in exactly one coupon.
//
// The tills of the second test are this program started again with PDV_TESTE_EMISSAO_MODO
// ("caixa": a till on its own station over the shared automation database, emitting until the
// file PARAR appears and nothing is left; "abastecer": the simulated automation recording
// PDV_TESTE_EMISSAO_QUANTIDADE fuelings on nozzles 01 to 04), PDV_TESTE_EMISSAO_PASTA (the
// station that holds the automation database and the shared engine) and PDV_TESTE_EMISSAO_PDV.
#include "fechamento_teste.h"

#include "common/arquivo_texto.h"
#include "customers/gravacao_cupom_estacao.h"
#include "common/operador.h"
#include "data/motor_estacao.h"
#include "pumps/abastecimentos_teste.h"
#include "pumps/emissao_automatica_bicos.h"
#include "pumps/manutencao_bomba.h"
#include "sales/config_vendas.h"
#include "sales/emissao_automatica.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <cstdio>

namespace {

const char* const VarModoEmissao = "PDV_TESTE_EMISSAO_MODO";
const char* const VarPastaEmissao = "PDV_TESTE_EMISSAO_PASTA";
const QChar FeEmissao(u'\u00FE');

QString linhaOpcao(const QString& item, const QString& valor, const QString& segundo = {}) {
    return FeEmissao + item + FeEmissao + FeEmissao + valor + FeEmissao + FeEmissao + segundo + FeEmissao;
}

// The payment screen of an automatic emission pays by itself, as its timer does on the screen.
int pagueAutomaticamente(QDialog& d) {
    TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
    if (t.timerFechamentoAutomaticoDinheiro()) t.Timer_FechamentoAutomaticoDinheiroTimer();
    return t.fechada() ? t.resultado().resultado : 0;
}

class EmissaoAutomaticaTest : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        if (HasFatalFailure()) return;
        PrepareCaixaFechamento();
        ServicosVendas& s = servicosVendas();
        s.FecheCupom = [this] { return FecheCupom(&tela(), tela().documento(), EtapasFechamentoDaTela(tela())); };
        s.CanceleCupomForcado = [this] {
            if (!CanceleCupomForcado(EtapasGravacaoCupomDaEstacao(), &tela(), tela().documento())) return false;
            tela().PrepareNovaVenda();
            return true;
        };
        InstaleEmissaoAutomaticaBicos();
        turno_ = abraTurno();
        ASSERT_GT(turno_, 0);
    }
    void TearDown() override {
        opcoesEmissaoAutomatica() = OpcoesEmissaoAutomatica();
        AbastecimentosTeste::TearDown();
    }
    void opcoes(const QStringList& linhas) {
        ASSERT_TRUE(GraveArquivoTexto(frmMain().PastaDados + "WC616926.PEMU", linhas.join("\r\n")));
    }
    void abra() {
        TurnoVenda turno;
        turno.Chave = turno_;
        turno.Caixa = 1;
        turno.DescricaoCaixa = QStringLiteral("CAIXA 1");
        turno.Bicos = bicosDoTurno;
        abraTela(turno);
        // As the sales screen builds its pump area: the count switched on, then the panel shown.
        tela().LigueTimerEmissaoAutomatica(&EmitaCuponsAutomaticos);
        abraPainel();
    }
    // The stored coupons' items: fueling -> coupon key.
    QMap<int, int> itensGravados() {
        QMap<int, int> r;
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL("SELECT I.INDEXFIELD_PEMUAUT, I.INDEXFIELD_CUPOM_MAIN FROM CUPOM_ITENS I JOIN CUPOM_MAIN C "
                     "ON C.INDEXFIELD = I.INDEXFIELD_CUPOM_MAIN WHERE C.INDEXFIELD > 0 AND C.CANCELADO <> 'T'");
        if (!q->abra()) {
            ADD_FAILURE() << "items not read";
            return r;
        }
        for (; !q->eof(); q->proximo()) {
            const int id = q->campo("INDEXFIELD_PEMUAUT").inteiro();
            EXPECT_FALSE(r.contains(id)) << "fueling " << id << " in two coupons";
            r[id] = q->campo("INDEXFIELD_CUPOM_MAIN").inteiro();
        }
        return r;
    }
    int32_t turno_ = 0;
    QString bicosDoTurno = QStringLiteral("[1][2][3][4]");
};

TEST_F(EmissaoAutomaticaTest, TheIdleScreenEmitsTheExcessOverEachLimitNeverAFuelingAnotherHolds) {
    opcoes({linhaOpcao("HABILITADA", "S"), linhaOpcao("ABASTECIMENTOS POR CUPOM", "2"),
            linhaOpcao("INTERVALO ENTRE EMISSOES", "3"), linhaOpcao("BICO", "1", "2"), linhaOpcao("BICO", "2", "0")});
    const int32_t a1 = abasteca("01", "10,000"), a2 = abasteca("01", "11,000"), a3 = abasteca("01", "12,000"),
                  a4 = abasteca("01", "13,000");
    const int32_t b1 = abasteca("02", "5,000"), b2 = abasteca("02", "6,000"), b3 = abasteca("02", "7,000");
    const int32_t c1 = abasteca("03", "8,000");
    // Another till holds b1, a handheld terminal b2.
    execute({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 7 where INDEXFIELD = %1").arg(b1),
             QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 9003 where INDEXFIELD = %1").arg(b2)});
    abra();
    ASSERT_TRUE(tela().timerEmissaoAutomaticaAtivo());
    EXPECT_EQ(painel->BicosLimiteAtingido, QStringList({"1", "2"}));

    // The count shows the seconds left and restarts with anything typed.
    tela().Timer_EmissaoAutomaticaTimer();
    EXPECT_EQ(tela().pnEA_Timer(), "Verificação para emissão automática em 2 s.");
    digite("1");
    tela().Timer_EmissaoAutomaticaTimer();
    EXPECT_EQ(tela().SegundosOciosos, 0);
    EXPECT_EQ(tela().pnEA_Timer(), "");
    tela().pressione(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    ASSERT_TRUE(tela().texto(CampoVenda::Cod).isEmpty());

    // First check: nozzle 1 has two over its limit of two, the oldest first, two per coupon.
    operador_.conduza(TfrmVendas_Pgto::NomeForma, &pagueAutomaticamente);
    for (int i = 0; i < 3; ++i) tela().Timer_EmissaoAutomaticaTimer();
    EXPECT_EQ(tela().SegundosOciosos, 0);
    EXPECT_TRUE(tela().timerEmissaoAutomaticaAtivo());
    QMap<int, int> itens = itensGravados();
    ASSERT_EQ(itens.keys(), QList<int>({a1, a2}));
    EXPECT_EQ(itens[a1], itens[a2]) << "one coupon";
    EXPECT_EQ(coluna("DELETED", a1), "T");
    EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", a2), QString::number(itens[a2]));
    EXPECT_EQ(coluna("PGTO_PEND_CAIXA", a1), QString::number(turno_)) << "to collect at this register";
    EXPECT_FALSE(tela().CupomAbertoNaTela());

    // Second: nozzle 1 is at its limit and sells nothing; nozzle 2 sells the one free fueling.
    operador_.conduza(TfrmVendas_Pgto::NomeForma, &pagueAutomaticamente);
    for (int i = 0; i < 3; ++i) tela().Timer_EmissaoAutomaticaTimer();
    itens = itensGravados();
    ASSERT_EQ(itens.keys(), QList<int>({a1, a2, b3}));
    EXPECT_NE(itens[b3], itens[a1]);

    // Third: nothing left to take; the held ones stay with their holders, nozzle 3 has no limit.
    for (int i = 0; i < 3; ++i) tela().Timer_EmissaoAutomaticaTimer();
    EXPECT_EQ(itensGravados().size(), 3);
    EXPECT_EQ(coluna("PDV_SELECAO", b1), "7");
    EXPECT_EQ(coluna("PDV_SELECAO", b2), "9003");
    EXPECT_EQ(coluna("DELETED", b1), "F");
    EXPECT_EQ(coluna("DELETED", a3), "F");
    EXPECT_EQ(coluna("DELETED", a4), "F");
    EXPECT_EQ(coluna("DELETED", c1), "F");
    EXPECT_EQ(coluna("PDV_SELECAO", a3), "0") << "no reservation left behind";
}

TEST_F(EmissaoAutomaticaTest, AMaintenanceSellsEveryPendingFuelingFirstEachInACouponOfItsOwn) {
    const int32_t a1 = abasteca("01", "10,000"), a2 = abasteca("01", "11,000");
    const int32_t credito = abasteca("03", "4,000"), outroCaixa = abasteca("04", "3,000");
    execute({QStringLiteral("update ABASTECIMENTOS set MODALIDADE_PGTO = 'CRE' where INDEXFIELD = %1").arg(credito)});
    abra();
    const bool automacao = configVendas().QEVO_Ativa;
    configVendas().QEVO_Ativa = true;
    // As the program installs it.
    ManutencaoBomba::emissaoPendentes() = &EmitaCuponsAbastecimentosPendentes;
    espereMensagem("Para que o registro de manutenção de bomba seja registrado, é necessário que NENHUM abastecimento "
                   "esteja PENDENTE. Deseja registrar venda dos abastecimentos PENDENTES automaticamente?",
                   mrYes);
    espereMensagem("ATENÇÃO\r\rOs abastecimentos pendentes serão vendidos automaticamente. Aguarde pacientemente o "
                   "fim deste processo!");
    for (int i = 0; i < 2; ++i) operador_.conduza(TfrmVendas_Pgto::NomeForma, &pagueAutomaticamente);
    // Another till holds one in its open document: it stays theirs.
    execute({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 7 where INDEXFIELD = %1").arg(outroCaixa)});
    const bool recusada = ManutencaoBomba::VerifiqueAbastecimentosPendentes();
    ManutencaoBomba::emissaoPendentes() = nullptr;
    configVendas().QEVO_Ativa = automacao;
    EXPECT_FALSE(recusada);
    const QMap<int, int> itens = itensGravados();
    EXPECT_EQ(itens.keys(), QList<int>({a1, a2}));
    EXPECT_EQ(QSet<int>(itens.begin(), itens.end()).size(), itens.size()) << "one coupon each";
    EXPECT_EQ(coluna("DELETED", credito), "F") << "a fueling with a payment modality waits for its own sale";
    EXPECT_EQ(coluna("PDV_SELECAO", outroCaixa), "7");
    EXPECT_EQ(coluna("DELETED", outroCaixa), "F");
    EXPECT_FALSE(tela().CupomAbertoNaTela());
    EXPECT_FALSE(painel->Automatico);
}

TEST_F(EmissaoAutomaticaTest, OffOnAnotherMachineAndWithoutTheOption) {
    opcoes({linhaOpcao("HABILITADA", "S"), linhaOpcao("NOME MAQUINA RESPONSAVEL", "OUTRA"),
            linhaOpcao("BICO", "1", "0")});
    abasteca("01", "10,000");
    abra();
    EXPECT_FALSE(tela().timerEmissaoAutomaticaAtivo());
    opcoes({linhaOpcao("HABILITADA", "N"), linhaOpcao("BICO", "1", "0")});
    tela().LigueTimerEmissaoAutomatica(&EmitaCuponsAutomaticos);
    EXPECT_FALSE(tela().timerEmissaoAutomaticaAtivo());
    EXPECT_TRUE(painel->BicosLimiteAtingido.isEmpty());
    EXPECT_EQ(opcoesEmissaoAutomatica().IntervaloEmissoes, 30);
    EXPECT_EQ(opcoesEmissaoAutomatica().AbastecimentosPorCupom, 1);
}

// ------------------------------------------------------------------ two tills as processes

// Nobody at the till: every box is reported (an unattended emission must show none).
class OperadorEmissao final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador& p) override {
        std::printf("caixa mostrou: %s\n", qPrintable(QString(p.texto).replace('\r', ' ')));
        std::fflush(stdout);
        return {mrOk, {}};
    }
    int exibaModal(QDialog& d, const QString& nome) override {
        if (nome == QLatin1String(TfrmVendas_Pgto::NomeForma)) return pagueAutomaticamente(d);
        std::printf("caixa mostrou: %s\n", qPrintable(nome));
        std::fflush(stdout);
        return mrCancel;
    }
    void exibaNaoModal(QWidget&, const QString&) override {}
};

class CaixaEmissao : public EmissaoAutomaticaTest {
protected:
    void SetUp() override {
        // The shared automation database is opened through the station's engine.
        UseMotorDaEstacao(compartilhada());
        EmissaoAutomaticaTest::SetUp();
    }
    QString pastaAutomacao() const override { return compartilhada() + "QEVO"; }
    static QString compartilhada() { return qEnvironmentVariable(VarPastaEmissao); }
};

}  // namespace

// One till, or the simulated automation: only in the processes the test below starts.
TEST_F(CaixaEmissao, DISABLED_Caixa) {
    if (qEnvironmentVariable(VarModoEmissao) != QLatin1String("caixa")) GTEST_SKIP();
    frmMain().NumeroPDV = qEnvironmentVariableIntValue("PDV_TESTE_EMISSAO_PDV");
    frmMain().NomeMaquina = QStringLiteral("PDV%1").arg(frmMain().NumeroPDV);
    opcoes({linhaOpcao("HABILITADA", "S"), linhaOpcao("ABASTECIMENTOS POR CUPOM", "2"),
            linhaOpcao("INTERVALO ENTRE EMISSOES", "1"), linhaOpcao("BICO", "1", "0"), linhaOpcao("BICO", "2", "0"),
            linhaOpcao("BICO", "3", "0"), linhaOpcao("BICO", "4", "0")});
    abra();
    OperadorEmissao operador;
    instaleOperador(&operador);
    std::printf("pronto\n");
    std::fflush(stdout);
    const QString parar = compartilhada() + "PARAR";
    // After the automation stopped, until a check finds nothing pending.
    for (int ociosas = 0; ociosas < 2;) {
        const bool parou = QFile::exists(parar);
        const int antes = int(itensGravados().size());
        tela().Timer_EmissaoAutomaticaTimer();
        const bool emitiu = int(itensGravados().size()) != antes;
        if (parou) ociosas = emitiu ? 0 : ociosas + 1;
        if (!emitiu) QThread::msleep(20);

    }
    instaleOperador(&operador_);
    const QMap<int, int> itens = itensGravados();
    for (auto i = itens.begin(); i != itens.end(); ++i) std::printf("vendido %d %d\n", i.key(), i.value());
    std::fflush(stdout);
}

TEST(AutomacaoEmissao, DISABLED_Abastecer) {
    if (qEnvironmentVariable(VarModoEmissao) != QLatin1String("abastecer")) GTEST_SKIP();
    const QString pasta = qEnvironmentVariable(VarPastaEmissao);
    ASSERT_TRUE(UseMotorDaEstacao(pasta));
    SimuladorAutomacao simulador;
    ASSERT_TRUE(simulador.abra(pasta + "QEVO/AUTOMACAO/DATA/PEMUDB_AUT.FDB", "SYSDBA", {}));
    const int n = qEnvironmentVariableIntValue("PDV_TESTE_EMISSAO_QUANTIDADE");
    for (int i = 0; i < n; ++i) {
        const QString bico = QStringLiteral("0%1").arg(i % 4 + 1);
        const int32_t id = simulador.abasteca({bico, Valor::deInteiro(5 + i % 7), TextoToValor3Dec("5,799"), 0});
        ASSERT_GT(id, 0) << simulador.erro().toStdString();
        std::printf("abastecido %d\n", id);
        std::fflush(stdout);
        QThread::msleep(30);
    }
}

TEST(EmissaoAutomaticaProcessos, TwoTillsEmittingAtOnceWhileFuelingsArriveSellEachFuelingInExactlyOneCoupon) {
    EstacaoTemporaria compartilhada;
    QString erro;
    ASSERT_TRUE(PrepareMotorCompartilhado(compartilhada.pasta(), &erro)) << erro.toStdString();
    {
        // The automation database, made before the tills attach to it through the shared engine.
        SimuladorAutomacao simulador;
        ASSERT_TRUE(simulador.abra(compartilhada.pasta() + "QEVO/AUTOMACAO/DATA/PEMUDB_AUT.FDB", "SYSDBA", {}))
            << simulador.erro().toStdString();
    }
    constexpr int Quantidade = 40;
    const auto inicie = [&](QProcess& p, const char* modo, const QString& filtro, int pdv) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(VarModoEmissao, modo);
        env.insert(VarPastaEmissao, compartilhada.pasta());
        env.insert("PDV_TESTE_EMISSAO_PDV", QString::number(pdv));
        env.insert("PDV_TESTE_EMISSAO_QUANTIDADE", QString::number(Quantidade));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {"--gtest_also_run_disabled_tests", "--gtest_filter=" + filtro});
        ASSERT_TRUE(p.waitForStarted());
    };
    QProcess caixas[2], automacao;
    QString saidas[2];
    for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(inicie(caixas[i], "caixa", "CaixaEmissao.DISABLED_Caixa", i + 1));
    // The fuelings arrive once both tills count.
    for (int i = 0; i < 2; ++i) {
        while (!saidas[i].contains("pronto\n") && caixas[i].waitForReadyRead(60000))
            saidas[i] += QString::fromUtf8(caixas[i].readAllStandardOutput());
        ASSERT_TRUE(saidas[i].contains("pronto\n")) << saidas[i].toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(inicie(automacao, "abastecer", "AutomacaoEmissao.DISABLED_Abastecer", 0));
    const auto termine = [](QProcess& p) {
        if (p.waitForFinished(120000)) return true;
        p.kill();
        p.waitForFinished();
        return false;
    };
    const bool abasteceu = termine(automacao);
    GraveArquivoTexto(compartilhada.pasta() + "PARAR", "parar");
    bool terminaram = true;
    for (QProcess& c : caixas) terminaram = termine(c) && terminaram;
    ASSERT_TRUE(abasteceu && terminaram);
    const QString saidaAutomacao = QString::fromUtf8(automacao.readAllStandardOutput());
    ASSERT_EQ(automacao.exitCode(), 0) << saidaAutomacao.toStdString();
    const QStringList produzidos = saidaAutomacao.split('\n').filter("abastecido ");
    ASSERT_EQ(produzidos.size(), Quantidade);

    QMap<int, QString> vendidos;  // fueling -> "till/coupon"
    int porCaixa[2] = {};
    for (int i = 0; i < 2; ++i) {
        const QString saida = saidas[i] + QString::fromUtf8(caixas[i].readAllStandardOutput());
        EXPECT_EQ(caixas[i].exitCode(), 0) << saida.toStdString();
        EXPECT_TRUE(saida.split('\n').filter("caixa mostrou").isEmpty()) << saida.toStdString();
        for (const QString& l : saida.split('\n').filter(QRegularExpression("^vendido "))) {
            const QStringList c = l.split(' ');
            const int id = c[1].toInt();
            EXPECT_FALSE(vendidos.contains(id)) << "fueling " << id << " in " << vendidos[id].toStdString() << " and "
                                                << i + 1 << "/" << c[2].toStdString();
            vendidos[id] = QString::number(i + 1) + '/' + c[2];
            ++porCaixa[i];
        }
    }
    QSet<int> esperados;
    for (const QString& l : produzidos) esperados << l.split(' ')[1].toInt();
    const QList<int> chaves = vendidos.keys();
    EXPECT_EQ(QSet<int>(chaves.begin(), chaves.end()), esperados);
    std::printf("automatic emission: till 1 sold %d, till 2 sold %d\n", porCaixa[0], porCaixa[1]);

    // The automation agrees: every fueling settled, none still held.
    const QString banco = compartilhada.pasta() + "QEVO/AUTOMACAO/DATA/PEMUDB_AUT.FDB";
    EXPECT_EQ(ValorNoBanco(banco, "select count(*) from ABASTECIMENTOS where DELETED <> 'T' or CODIGO_CUPOM_BAIXA <= 0"),
              "0");
}
