// The opening of a shift through the form's rules: the stored shift and its totalizers, the
// choice of nozzles by the registers' settings, the exclusion between tills, the once-a-day
// rule, typed values, and a store that fails half-way leaving nothing behind.
#include "caixa_fixture.h"
#include "support/driver_ecf_teste.h"

#include "cash/abertura.h"
#include "cash/lancamentos.h"
#include "cash/lista_caixas.h"
#include "cash/turno_venda.h"
#include "cash/turnos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/system_ini.h"
#include "data/regs_flags.h"

#include <QFile>

namespace {

class AberturaTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        graveCaixa(1, "PISTA", 11);
        graveCaixa(2, "LOJA", 12);
        graveCaixa(3, "ACERTO", 13, true);
        cadastros.listaFuncionarios = {{7, false, 10, 70, "JOAO"}, {8, false, 20, 80, "MARIA"}, {9, true, 30, 90, "ZE"}};
        cadastros.listaBicos = {
            {1, false, 1, 31, 5, "BICO 1 GASOLINA", Valor::deBruto(10005000)},
            {2, false, 2, 32, 5, "BICO 2 DIESEL", Valor::deInteiro(2000)},
            {3, true, 3, 33, 5, "BICO 3 EXCLUIDO", Valor()},
            {4, false, 4, 34, 0, "BICO 4 SEM PRODUTO", Valor()},
        };
        configCaixa().PedirTrocoInicial = true;
    }

    // The form filled and shown, with the register and the employee of those descriptions.
    void prepare(AberturaCaixa& a, const QString& caixa = "PISTA", const QString& funcionario = "JOAO") {
        ASSERT_TRUE(a.CarregueCaixasEFuncionarios());
        a.CarregueBicosDisponiveis();
        a.FormShow();
        for (int i = 0; i < a.caixas().size(); ++i)
            if (a.caixas()[i].Descricao == caixa) a.selecioneCaixa(i);
        for (int i = 0; i < a.funcionarios().size(); ++i)
            if (a.funcionarios()[i].Descricao == funcionario) a.selecioneFuncionario(i);
    }
    // The next program dialog is answered with Ok; its title and text are kept.
    void espereDialogo() {
        operador.conduza(TfrmMyTimerDialog::NomeForma, [this](QDialog& d) {
            auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
            titulos << dialogo.logica().titulo();
            textos << dialogo.logica().mensagem();
            return int(mrOk);
        });
    }
    QStringList turnos() {
        return valores("SELECT INDEXFIELD, CAIXA, RESPONSAVEL, BICOS, VALOR_ABERTURA, DATA_ABERTURA, HORA_ABERTURA, "
                       "IDCOPIA, CODIGOPEMU_OPERADOR, OPERACAO_STAND_ALONE FROM CAIXAS_TOTAL ORDER BY 1");
    }
    QStringList encerrantes() {
        return valores("SELECT CAIXAS_TOTAL_ID, BICO_CODPEMU, ENCERRANTE_INICIAL FROM CAIXAS_ENCERRANTE ORDER BY 2");
    }

    QStringList titulos, textos;
};

TEST_F(AberturaTest, AbreTurnoListaEscolheParaVenderELancaNosDoisCaminhos) {
    DriverECFTeste impressora(10);
    AberturaCaixa a;
    prepare(a);
    // Registers sorted, the adjustment register left out; live employees sorted.
    ASSERT_EQ(a.caixas().size(), 2);
    EXPECT_EQ(a.caixas()[0].Descricao, "LOJA");
    ASSERT_EQ(a.funcionarios().size(), 2);
    // Nozzles with a product that no open shift holds; all checked when nothing was remembered.
    ASSERT_EQ(a.lista().size(), 2);
    EXPECT_EQ(a.lista()[0].TextoEncerrante, "1.000,500");
    EXPECT_EQ(a.lista()[1].CodigoVenda, "002");
    EXPECT_EQ(a.legendaBicos(), "2 &Bicos selecionados");
    a.definaValor("50");
    ASSERT_TRUE(a.ValorExit());
    EXPECT_EQ(a.textoValor(), "50,00");

    ASSERT_TRUE(a.btnSaveClick());
    EXPECT_EQ(a.resultado(), 1);
    EXPECT_EQ(a.Cod(), "02000002");
    EXPECT_EQ(turnos(), QStringList({"2000002|1|7|[1][2]|50|754059|620|3|70|F"}));
    EXPECT_EQ(encerrantes(), QStringList({"2000002|31|1000,5", "2000002|32|2000"}));
    EXPECT_EQ(cadastros.opcoesVerificadas, QList<int>({1}));
    // The supply, then the non-fiscal document's record reading the printer's COO.
    EXPECT_EQ(impressora.comandos, QStringList({"SangriaSuprimento SU|50,00", "NumeroCupom"}));
    EXPECT_EQ(LeiaConfigArquivo(estacao.pasta() + "SYSTEM.INI", "CAIXA00000001"), ".1..2.");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM FLAGS"), "0");  // released
    EXPECT_TRUE(operador.pedidos().isEmpty());

    // The list shows it; choosing it hands it to the sales screen.
    QList<int32_t> entregues;
    servicosCaixa().AbraTelaVendas = [&](const RegCaixaTotal& t, const QString& caixa, const FuncionarioCaixa& resp,
                                         const FuncionarioCaixa& op, int32_t vendedor) {
        entregues << t.leia<"INDEXFIELD">();
        EXPECT_EQ(caixa, "PISTA");
        EXPECT_EQ(resp.Nome, "JOAO");
        EXPECT_EQ(op.Nome, "JOAO");
        EXPECT_EQ(vendedor, 8);  // the seller code typed before Enter
    };
    ListaCaixasAbertos lista;
    lista.CarregueListaCaixasAbertos();
    ASSERT_EQ(lista.linhas().size(), 1);
    EXPECT_EQ(lista.linhas()[0].Caixa, "PISTA");
    EXPECT_EQ(lista.linhas()[0].Responsavel, "JOAO");
    EXPECT_EQ(lista.linhas()[0].Abertura, QString::fromUtf8("15/12/2026 às 10:20"));
    EXPECT_EQ(VerifiqueTurnoDeVenda(), SituacaoTurnoVenda::SemTurno);
    lista.FormKeyDown(Qt::Key_2, Qt::NoModifier, "2");
    lista.FormKeyDown(Qt::Key_0, Qt::NoModifier, "0");
    lista.FormKeyDown(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(entregues, QList<int32_t>({2000002}));
    EXPECT_EQ(frmMain().CaixaAtual, 2000002);
    EXPECT_EQ(RegCaixaTotal::deBytes(frmMain().RegCaixaAtual).leia<"VALOR_ABERTURA">(), Valor::deInteiro(50));
    EXPECT_EQ(frmMain().UsuarioIdentificado, "20");
    RegCaixaTotal vendendo;
    ASSERT_EQ(VerifiqueTurnoDeVenda(&vendendo), SituacaoTurnoVenda::Aberto);
    EXPECT_EQ(BicosDoTurno(vendendo), "[1][2]");

    // The sale's entries go to the table; an older shift's to the record file.
    RegLancamentoCaixa venda;
    venda.grave<"CODIGO_CAIXA">(frmMain().CaixaAtual);
    venda.grave<"VALOR">(Valor::deInteiro(80));
    ASSERT_EQ(GraveLancamentoCaixa(venda), 0);
    RegLancamentoCaixa antigo = venda;
    antigo.grave<"CODIGO_CAIXA">(1234);
    ASSERT_EQ(GraveLancamentoCaixa(antigo), 0);
    QList<RegLancamentoCaixa> lidos;
    ASSERT_TRUE(LeiaLancamentosTurno(2000002, lidos));
    ASSERT_EQ(lidos.size(), 1);
    EXPECT_EQ(lidos[0].leia<"VALOR">(), Valor::deInteiro(80));
    ASSERT_TRUE(LeiaLancamentosTurno(1234, lidos));
    EXPECT_EQ(lidos, QList<RegLancamentoCaixa>({antigo}));
    Valor saldo;
    int n = 0;
    EXPECT_EQ(SaldoTurno(2000002, saldo, n), 0);
    EXPECT_EQ(saldo, Valor::deInteiro(130));

    // Closed by another station: the sale is refused.
    rode({"UPDATE CAIXAS_TOTAL SET DATA_FECHAMENTO = 754059"});
    EXPECT_EQ(VerifiqueTurnoDeVenda(), SituacaoTurnoVenda::NaoAberto);
    EXPECT_FALSE(frmMain().TurnoAberto(2000002));
}

TEST_F(AberturaTest, UmCaixaAbreUmaVezPorDiaMesmoDepoisDeFechado) {
    insiraTurno(turno(2000002, 1, 8, "15/12/2026", "15/12/2026"));
    AberturaCaixa a;
    prepare(a);
    operador.responda(mrOk);
    EXPECT_FALSE(a.btnSaveClick());
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("Este caixa já foi aberto na data de 15/12/2026 e não poderá ser utilizado novamente!"));
    EXPECT_EQ(turnos().size(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM FLAGS"), "0");
}

TEST_F(AberturaTest, MesmoCaixaEResponsavelJaAbertosSaoRecusadosAntes) {
    insiraTurno(turno(2000002, 1, 7));
    AberturaCaixa a;
    prepare(a);
    operador.responda(mrOk);
    EXPECT_FALSE(a.btnSaveClick());
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Já existe um caixa aberto com as mesmas configurações!"));
    EXPECT_TRUE(cadastros.opcoesVerificadas.isEmpty());
}

TEST_F(AberturaTest, OutraEstacaoAbrindoOMesmoCaixaBloqueiaAAbertura) {
    rode({"INSERT INTO FLAGS (CHAVE, VALOR, EXPIRACAO) VALUES ('ABERTURA_CAIXA=1', 'PDV02', 99999999999)"});
    AberturaCaixa a;
    prepare(a);
    espereDialogo();
    EXPECT_FALSE(a.btnSaveClick());
    EXPECT_EQ(titulos, QStringList({"ABERTURA DE TURNO EM ANDAMENTO"}));
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].startsWith(QString::fromUtf8(
        "ATENÇÃO\r\rA abertura deste turno está sendo executada neste momento pelo PDV \"PDV02\" e NÃO poderá ser "
        "executada neste PDV. \r\rCaso NENHUM PDV esteja realizando este processo, aguarde até \"")));
    EXPECT_TRUE(turnos().isEmpty());
    EXPECT_EQ(valor("SELECT VALOR FROM FLAGS"), "PDV02");  // another's flag stays
}

// A station that must give its tanks' stock at its implantation is told so first, and opens the
// shift only once the readings were typed; a station that need not give it is not asked.
TEST_F(AberturaTest, EstoqueDosTanquesNaImplantacaoAntesDoTurno) {
    struct Etapas final : EtapasAbertura {
        bool exige = false, medida = false;
        int medicoes = 0;
        bool ExigeEstoqueTanquesImplantacao() override { return exige; }
        bool MedicaoTanquesManual() override {
            ++medicoes;
            return medida;
        }
    } etapas;
    struct Caso {
        const char* nome;
        const char* caixa;
        bool exige, medida, aberto;
        int medicoes;  // so far
        int turnos;    // stored so far
    } casos[] = {
        {"medição desistida", "PISTA", true, false, false, 1, 0},
        {"estoque informado", "PISTA", true, true, true, 2, 1},
        {"sem exigência", "LOJA", false, false, true, 2, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        etapas.exige = c.exige;
        etapas.medida = c.medida;
        AberturaCaixa a(&etapas);
        prepare(a, c.caixa);
        const int pedidos = int(operador.pedidos().size());
        if (c.exige) operador.responda(mrOk);
        EXPECT_EQ(a.btnSaveClick(), c.aberto);
        EXPECT_EQ(etapas.medicoes, c.medicoes);
        EXPECT_EQ(int(turnos().size()), c.turnos);
        EXPECT_EQ(int(operador.pedidos().size()) - pedidos, c.exige ? 1 : 0);
        if (c.exige)
            EXPECT_TRUE(operador.pedidos().last().texto.contains(QString::fromUtf8("o PAF-ECF determina que os estoques")));
    }
}

TEST_F(AberturaTest, FlagTomadaPorOutraEstacaoNoMeioDaAberturaNadaGrava) {
    configCaixa().MudancaPrecoProgramada = true;
    // While the operator answers the price question, the flag goes to another station.
    struct PrecoProgramado final : EtapasAbertura {
        std::function<void()> pergunta;
        bool PrecoProgramadoNaAbertura(const QString&, const QString&) override {
            pergunta();
            return true;
        }
        int AlterePrecoNaAbertura(const QString&, const QString&) override { return 1; }
    } etapas;
    etapas.pergunta = [&] { rode({"UPDATE FLAGS SET VALOR = 'PDV02', EXPIRACAO = 99999999999"}); };
    AberturaCaixa a(&etapas);
    prepare(a);
    operador.responda(mrYes);
    espereDialogo();
    EXPECT_FALSE(a.btnSaveClick());
    EXPECT_EQ(titulos, QStringList({"ABERTURA DE TURNO EM ANDAMENTO"}));
    EXPECT_TRUE(turnos().isEmpty());

    // The store itself refuses a machine that does not hold the flag, and a register that was
    // opened that day meanwhile.
    RegCaixaTotal t = turno(2000005, 1, 7);
    EXPECT_EQ(GraveTurnoComEncerrantes(t, {}, "PDV01"), ResultadoGravacaoTurno::ExclusividadePerdida);
    EXPECT_EQ(GraveTurnoComEncerrantes(t, {}, "PDV02"), ResultadoGravacaoTurno::Gravado);
    t.grave<"INDEXFIELD">(2000006);
    EXPECT_EQ(GraveTurnoComEncerrantes(t, {}, "PDV02"), ResultadoGravacaoTurno::JaAbertoNoDia);
    EXPECT_EQ(turnos().size(), 1);
}

TEST_F(AberturaTest, FalhaNosEncerrantesNaoDeixaTurnoSemEncerrantes) {
    rode({"CREATE EXCEPTION E_ENC 'recusado'",
          "CREATE TRIGGER T_ENC FOR CAIXAS_ENCERRANTE BEFORE INSERT AS BEGIN IF (NEW.BICO_CODPEMU = 32) THEN "
          "EXCEPTION E_ENC; END"});
    AberturaCaixa a;
    prepare(a);
    operador.responda(mrOk);
    EXPECT_FALSE(a.btnSaveClick());
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("ERRO SQL ao incluir dados dos encerrantes atuais no registro de caixa!"));
    EXPECT_TRUE(turnos().isEmpty());
    EXPECT_TRUE(encerrantes().isEmpty());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM FLAGS"), "0");
    EXPECT_EQ(a.resultado(), 0);

    // The code drawn stays with the form; the next try stores the shift under it.
    rode({"DROP TRIGGER T_ENC"});
    ASSERT_TRUE(a.btnSaveClick());
    EXPECT_EQ(turnos().size(), 1);
    EXPECT_TRUE(turnos()[0].startsWith("2000002|"));
    EXPECT_EQ(encerrantes().size(), 2);
}

TEST_F(AberturaTest, GeradorSemCodigoNaoGravaTurnoComCodigoZero) {
    rode({"SET GENERATOR CAIXAS_TOTAL_G1 TO -1"});
    AberturaCaixa a;
    prepare(a);
    operador.responda(mrOk);
    EXPECT_FALSE(a.btnSaveClick());
    EXPECT_TRUE(operador.pedidos().last().texto.startsWith(QString::fromUtf8("Erro SQL ao retornar novo código GENERATOR")));
    EXPECT_TRUE(turnos().isEmpty());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM FLAGS"), "0");
}

TEST_F(AberturaTest, BicosPelasConfiguracoesDosCaixas) {
    insiraTurno(turno(NovoCodigoCaixaTotal(), 2, 8));  // LOJA's open shift ...
    rode({"UPDATE CAIXAS_TOTAL SET BICOS = '[2]'"});  // ... holds nozzle 2
    AberturaCaixa a;
    prepare(a);
    ASSERT_EQ(a.lista().size(), 1);
    EXPECT_EQ(a.lista()[0].Index, 1);

    // Several shifts may share nozzles: every nozzle is offered.
    estacao.escreva("DATA/VCVSV.ON", "");
    AberturaCaixa todos;
    prepare(todos);
    EXPECT_EQ(todos.lista().size(), 2);

    // The register's settings of the back office fix its nozzles and lock the check boxes.
    const QByteArray fe("\xFE");
    estacao.escreva("DATA/CFGBPC.DAT", fe + "1" + fe + fe + "32" + fe + "\r\n" + fe + "2" + fe + fe + "@" + fe + "\r\n");
    AberturaCaixa fixos;
    prepare(fixos);
    EXPECT_FALSE(fixos.lista()[0].Marcado);
    EXPECT_TRUE(fixos.lista()[1].Marcado);
    EXPECT_FALSE(fixos.btnBicosHabilitado());
    EXPECT_TRUE(fixos.painelBicosVisivel());
    EXPECT_FALSE(fixos.marqueBico(0, true));
    EXPECT_EQ(fixos.ListaBicosSelecionados(), "[2]");
    fixos.selecioneCaixa(0);  // LOJA: "@", no nozzle
    EXPECT_EQ(fixos.ListaBicosSelecionados(), "");
    EXPECT_FALSE(fixos.btnBicosVisivel());

    // A register that never takes nozzles opens without them, whatever was shown before.
    QFile::remove(estacao.pasta() + "DATA/CFGBPC.DAT");
    ListaCFGBPC().clear();
    estacao.escreva("DATA/CAIXASSB.DAT", "11\r\n");
    AberturaCaixa semBicos;
    prepare(semBicos, "LOJA");
    EXPECT_EQ(semBicos.ListaBicosSelecionados(), "[1][2]");
    semBicos.selecioneCaixa(1);  // PISTA
    EXPECT_TRUE(semBicos.caixaSemBico());
    EXPECT_EQ(semBicos.ListaBicosSelecionados(), "");
    ASSERT_TRUE(semBicos.btnSaveClick());
    EXPECT_EQ(valor("SELECT BICOS FROM CAIXAS_TOTAL WHERE CAIXA = 1"), "");
    EXPECT_TRUE(encerrantes().isEmpty());
}

TEST_F(AberturaTest, BicosLembradosDoCaixa) {
    ASSERT_TRUE(GraveBicosDoCaixa(1, {2}));
    AberturaCaixa a;
    prepare(a);
    EXPECT_EQ(a.ListaBicosSelecionados(), "[2]");
    EXPECT_EQ(a.legendaBicos(), "1 &Bico selecionado");
    ASSERT_TRUE(a.marqueBico(1, false));
    EXPECT_EQ(a.legendaBicos(), "0 &Bicos selecionados");
    EXPECT_TRUE(a.legendaBicosDestacada());
}

struct CasoValor {
    const char* digitado;
    const char* normalizado;  // empty: refused
    const char* mensagem;
};

class ValorDigitadoTest : public AberturaTest, public ::testing::WithParamInterface<CasoValor> {};

TEST_P(ValorDigitadoTest, TrocoInicialDigitado) {
    const CasoValor c = GetParam();
    AberturaCaixa a;
    prepare(a);
    a.definaValor(QString::fromUtf8(c.digitado));
    if (*c.normalizado) {
        EXPECT_TRUE(a.ValorExit());
        EXPECT_EQ(a.textoValor(), QString::fromUtf8(c.normalizado));
        return;
    }
    operador.responda(mrOk);
    QList<AberturaCaixa::Campo> focos;
    a.aoFocar = [&](AberturaCaixa::Campo campo) { focos << campo; };
    EXPECT_FALSE(a.ValorExit());
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8(c.mensagem));
    EXPECT_EQ(focos, QList<AberturaCaixa::Campo>({AberturaCaixa::Campo::Valor}));
    // The save refuses it as well.
    operador.responda(mrOk);
    EXPECT_FALSE(a.btnSaveClick());
    EXPECT_TRUE(turnos().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ValorDigitadoTest,
    ::testing::Values(
        CasoValor{"1.234,5", "1.234,50", ""}, CasoValor{" 10 ", "10,00", ""}, CasoValor{"7,25", "7,25", ""},
        CasoValor{"12a,00", "", "Valor inválido! Digite somente números, com vírgula antes dos centavos."},
        CasoValor{"R$ 5", "", "Valor inválido! Digite somente números, com vírgula antes dos centavos."},
        CasoValor{"-5,00", "", "Valor inválido! Digite somente números, com vírgula antes dos centavos."},
        CasoValor{"10,555", "", "Valor inválido! Informe no máximo 2 casas decimais."},
        CasoValor{"3.1415", "", "Valor inválido! Informe no máximo 2 casas decimais."}));

TEST_F(AberturaTest, DataDigitadaViraHojeComAviso) {
    AberturaCaixa a;
    prepare(a);
    a.definaData("14/12/2026");
    espereDialogo();
    ASSERT_TRUE(a.btnSaveClick());
    EXPECT_EQ(titulos, QStringList({QString::fromUtf8("Informação")}));
    EXPECT_EQ(textos, QStringList({QString::fromUtf8("A data de abertura do caixa está diferente da data atual. O caixa "
                                                     "será aberta com a data de HOJE: 15/12/2026")}));
    EXPECT_EQ(valor("SELECT DATA_ABERTURA FROM CAIXAS_TOTAL"), "754059");
}

TEST_F(AberturaTest, ModoStandAloneRecusaTrocoESemBicos) {
    frmMain().ModoStandAlone = true;
    AberturaCaixa a;
    prepare(a);
    a.definaValor("1,00");
    operador.responda(mrOk);
    EXPECT_FALSE(a.btnSaveClick());
    EXPECT_TRUE(operador.pedidos().last().texto.startsWith(
        QString::fromUtf8("ATENÇÃO\r\rO modo de operação OFF-LINE (STAND ALONE) NÃO permite")));
    a.definaValor("0,00");
    ASSERT_TRUE(a.btnSaveClick());
    EXPECT_EQ(valor("SELECT BICOS || '|' || OPERACAO_STAND_ALONE FROM CAIXAS_TOTAL"), "|T");
    EXPECT_TRUE(encerrantes().isEmpty());
    EXPECT_TRUE(cadastros.opcoesVerificadas.isEmpty());  // no access check off-line
}

TEST_F(AberturaTest, FuncionarioSemAcessoNaoAbre) {
    cadastros.acessoNegado = {7};
    AberturaCaixa a;
    prepare(a);
    QList<AberturaCaixa::Campo> focos;
    a.aoFocar = [&](AberturaCaixa::Campo campo) { focos << campo; };
    EXPECT_FALSE(a.btnSaveClick());
    EXPECT_EQ(focos, QList<AberturaCaixa::Campo>({AberturaCaixa::Campo::Func}));
    EXPECT_TRUE(turnos().isEmpty());
}

TEST_F(AberturaTest, ImpressoraNaAbertura) {
    configCaixa().GavetaLigadaECF = true;
    {
        // The day's first shift on model 11: the printer's day opened, the drawer, the change as a supply.
        SimuladorBemaFI32 simulador(estacao);
        AberturaCaixa a;
        prepare(a);
        a.definaValor("20,00");
        ASSERT_TRUE(a.btnSaveClick());
        EXPECT_EQ(simulador.comandos(QStringList({"AberturaDoDia", "AcionaGaveta", "Suprimento", "Sangria"})),
                  QStringList({"AberturaDoDia 0,00|", "AcionaGaveta", "Suprimento 20,00|Dinheiro"}));
        EXPECT_TRUE(operador.pedidos().isEmpty());
    }

    // Not the first shift of the day: model 10 prints the opening and, when it fails, a Leitura X;
    // a supply the printer refuses is left to be done by hand.
    DriverECFTeste impressora(10);
    impressora.aberturaDoDia = 1;
    impressora.sangriaSuprimento = 12;
    configCaixa().ImprimirLeituraXAoAbrirCaixa = true;
    AberturaCaixa b;
    prepare(b, "LOJA", "MARIA");
    b.definaValor("20,00");
    operador.responda(mrOk);
    ASSERT_TRUE(b.btnSaveClick());
    // The Leitura X is recorded (the printer's COO read); the refused supply is not.
    EXPECT_EQ(impressora.comandos,
              QStringList({"AberturaDoDia", "LeituraX", "NumeroCupom", "AcionaGaveta", "SangriaSuprimento SU|20,00"}));
    EXPECT_EQ(impressora.erros, QList<uint16_t>({12}));
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("ATENÇÃO\rErro ao imprimir comprovante de suprimento no valor de R$20,00 para abertura "
                                "do caixa. Faça a impressão do mesmo manualmente, utilizando a opção \"F7 - Lançamentos "
                                "de Caixa\" no menu \"Vendas\"."));
}

TEST_F(AberturaTest, SemArquivosDeCaixasOuFuncionariosAFormaNaoAbre) {
    cadastros.semArquivoFuncionarios = true;
    AberturaCaixa a;
    operador.responda(mrOk);
    EXPECT_FALSE(a.CarregueCaixasEFuncionarios());
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Nenhum funcionário foi cadastrado até o momento!"));
    EXPECT_EQ(a.resultado(), -1);
    QFile::remove(estacao.pasta() + "DATA/CAIXAS.DAT");
    AberturaCaixa b;
    operador.responda(mrOk);
    EXPECT_FALSE(b.CarregueCaixasEFuncionarios());
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Nenhum caixa foi cadastrado até o momento!"));
}

}  // namespace
