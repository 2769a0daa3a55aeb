// Dotz points: the count by fuel rules and the default amount, the options of the back office,
// and a closed sale whose registered dotz are stored with their groups for the shift export.
#include "fechamento_teste.h"
#include "fidelidade_teste.h"
#include "common/calendario.h"

#include "closing/exportacao/secoes_exportacao.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "data/bd.h"
#include "partners/dotz/dotz.h"
#include "partners/dotz/frmdotz_main.h"
#include "partners/clubpetro/clubpetro.h"
#include "partners/clubpetro/frmclubpetro_main.h"
#include "registry/employees/demo_funcionarios.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

Valor valorDotz(const char* texto) { return TextoToValor(QString::fromLatin1(texto)); }

OpcoesDotz opcoesComRegras() {
    OpcoesDotz o = LeiaOpcoesDotz({"OP77_DOTz_Ativo=T", "OP77_DOTz_RegraPontoPorReal=2,00",
                                   "OP77_DOTz_CodigoDaPromocao=PADRAO01", " regra_combustivel= gc | 1,00 | PROMOGC ",
                                   "REGRA_COMBUSTIVEL=DS||SEMVALOR", "REGRA_COMBUSTIVEL=ET|0|ZERO"});
    return o;
}

}  // namespace

TEST(Dotz, TheOptionsAndFuelRulesAreReadFromTheBackOfficeLines) {
    const OpcoesDotz o = opcoesComRegras();
    EXPECT_TRUE(o.DotzAtivo);
    EXPECT_EQ(o.DotzReaisPorPonto, valorDotz("2"));
    EXPECT_EQ(o.DotzCodigoPromocao, "PADRAO01");
    // The audit key missing from a file that passed: the audit is off.
    EXPECT_FALSE(o.DotzNaoPontuarCorrentistas);
    ASSERT_EQ(o.regras.size(), 2);  // a rule without its amount counts for nothing
    EXPECT_EQ(o.regras[0].sigla, "GC");
    EXPECT_EQ(o.regras[0].reaisPorPonto, valorDotz("1"));
    EXPECT_EQ(o.regras[0].codigoPromocao, "PROMOGC");
    const OpcoesDotz padrao;
    EXPECT_FALSE(padrao.DotzAtivo);
    EXPECT_EQ(padrao.DotzReaisPorPonto, valorDotz("0,50"));
    EXPECT_TRUE(padrao.DotzNaoPontuarCorrentistas);
    EXPECT_EQ(padrao.DotzPontuacaoMaxima, 500);
}

TEST(Dotz, EachItemEarnsTheWholeDotzOfItsTotalInItsGroup) {
    const struct {
        const char* caso;
        QList<ItemDotz> itens;
        int64_t dotz;
        QStringList grupos;  // the group lines
    } casos[] = {
        {"two fuel items of one abbreviation and a shop item",
         {{1, "GC", valorDotz("10"), valorDotz("9,99")}, {1, "GC", valorDotz("5"), valorDotz("20,50")},
          {0, "PADRÃO", valorDotz("1"), valorDotz("7,99")}},
         9 + 20 + 3,
         {JunteCamposDelimitados(DelimitadorCampos, {"1", "GC", "PROMOGC", "15,00", "30,49", "1,00", "29"}),
          JunteCamposDelimitados(DelimitadorCampos, {"0", "PADRÃO", "PADRAO01", "1,00", "7,99", "2,00", "3"})}},
        {"a fuel without a rule takes the default amount and code",
         {{1, "DS", valorDotz("3"), valorDotz("17,90")}},
         8,
         {JunteCamposDelimitados(DelimitadorCampos, {"1", "DS", "PADRAO01", "3,00", "17,90", "2,00", "8"})}},
        {"a rule of no amount earns nothing",
         {{1, "ET", valorDotz("3"), valorDotz("100")}},
         0,
         {JunteCamposDelimitados(DelimitadorCampos, {"1", "ET", "ZERO", "3,00", "100,00", "0,00", "0"})}},
        {"no items", {}, 0, {}},
    };
    for (const auto& c : casos) {
        QList<GrupoDotz> grupos;
        EXPECT_EQ(ApureDotzItens(c.itens, opcoesComRegras(), grupos), c.dotz) << c.caso;
        QStringList linhas;
        for (const GrupoDotz& g : grupos) linhas << LinhaGrupoDotz(g);
        EXPECT_EQ(linhas, c.grupos) << c.caso;
    }
}

TEST(Dotz, TheNSUJoinsSellerIndexAndTime) {
    const Valor segundos = DataHoraToSegundos(QStringLiteral("03/08/2021"), QStringLiteral("14:30:15"));
    EXPECT_EQ(NSUDotz(7, 125, segundos), "007.125.03082021143015");
    EXPECT_EQ(ChecksumDotz(125, segundos, "52998224725", 10, "N"), ChecksumDotz(125, segundos, "52998224725", 10, "N"));
    EXPECT_NE(ChecksumDotz(125, segundos, "52998224725", 10, "N"), ChecksumDotz(125, segundos, "52998224725", 11, "N"));
}

namespace {

class DotzVenda : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        FidelidadeTeste::CrieTabelasDotz();
        if (HasFatalFailure()) return;
        opcoesDotz() = LeiaOpcoesDotz({"OP77_DOTz_Ativo=T", "OP77_DOTz_RegraPontoPorReal=1,00",
                                       "OP77_DOTz_Auditoria_NaoPermitirPontuacaoDeCorrentistas=T",
                                       "OP77_DOTz_Auditoria_PontuacaoMaximaPorTransacao=5"});
        frmMain().IntegracaoDotzAtiva = true;  // as the start sets it from the options
    }
    void TearDown() override {
        frmMain().IntegracaoDotzAtiva = false;
        opcoesDotz() = OpcoesDotz();
        FechamentoTeste::TearDown();
    }
    static int contagem(const char* tabela) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("select count(*) as N from ") + QString::fromLatin1(tabela));
        return q->abra() ? q->campo("N").inteiro() : -1;
    }
};

}  // namespace

// The demo sale (10,00 of fuel and a shop product) counted at R$ 1,00 a dotz, over the limit of 5:
// the participant's CPF and the seller typed, the transaction stored with QDE 5, its groups
// keeping their own dotz, the receipt printed, and the shift export listing it.
TEST_F(DotzVenda, TheRegisteredSaleIsStoredForTheShiftExport) {
    vendaItens();
    const int32_t coo = cooAtual();
    const Valor total = tela().SubTotal();
    int64_t apurados = 0;
    QStringList comprovante;
    QString registrada;
    F11({{"1", ValorToTexto(total)}}, [&] {
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrOk); });  // the limit's notice
        operador_.conduza(TfrmDotz_Main::Nome, [&](QDialog& d) {
            TelaDotz& t = static_cast<TfrmDotz_Main&>(d).logica();
            apurados = t.dotzApurados;
            EXPECT_EQ(t.dotzMostrados, 5);
            t.vendedorCodigo = "007";
            t.vendedorPemu = 70;
            t.vendedorCPF = "111.444.777-35";
            t.identificacao = "52998224725";
            t.registre();
            return t.resultado() > 0 ? int(mrOk) : int(mrCancel);
        });
        operador_.conduza(TfrmShowMemo_ECF::NomeForma, [&comprovante](QDialog& q) {
            comprovante = static_cast<TfrmShowMemo_ECF&>(q).logica().linhas();
            return int(mrOk);
        });
        // The registration ends with a word, as ClubPetro's does.
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [&registrada](QDialog& d) {
            registrada = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
    });
    EXPECT_EQ(registrada, QStringLiteral("Pontuação registrada com sucesso!\r\r5 DOTZ nesta compra."));
    const int32_t chave = retrate(coo).chave;
    ASSERT_GT(chave, 0);
    EXPECT_GT(apurados, 5);
    EXPECT_EQ(contagem("ZTODINT_MAIN"), 1);
    EXPECT_EQ(contagem("ZTODINT_ITENS"), 2);
    EXPECT_TRUE(comprovante.join('\n').contains("VOCÊ GANHOU 5 DOTZ NESTA COMPRA!")) << comprovante.join('\n').toStdString();
    QStringList linhas;
    ASSERT_TRUE(ListeTransacoesDotzCaixa(turno_, linhas));
    ASSERT_EQ(linhas.size(), 3);
    QStringList campos;
    SepareCamposMinimo(DelimitadorCampos, linhas[0], campos, 15);
    EXPECT_EQ(campos[0], "45");
    EXPECT_EQ(campos[1], "00");
    EXPECT_EQ(campos[4], "52998224725");
    EXPECT_TRUE(campos[8].startsWith("5")) << campos[8].toStdString();
    EXPECT_TRUE(campos[10].startsWith("007.")) << campos[10].toStdString();
    esperadas_ = mensagens();
}

// A coupon the till makes by itself (the automatic issue, the fuelings it sells before the Z) has
// no customer at the counter to ask: no Dotz dialog, no transaction, the closing goes on.
TEST_F(DotzVenda, ACouponTheTillMakesByItselfAsksNoPoints) {
    vendaItens();
    const int32_t coo = cooAtual();
    tela().EmissaoAutomaticaEmAndamento = true;
    pagamentosAutomaticos(1);
    tecla(Qt::Key_F11);
    tela().EmissaoAutomaticaEmAndamento = false;
    EXPECT_GT(retrate(coo).chave, 0);
    EXPECT_EQ(contagem("ZTODINT_MAIN"), 0);
}

// The checks before registering, in order, each with its message and the field it focuses.
TEST_F(DotzVenda, TheSellerAndTheIdentificationAreCheckedBeforeRegistering) {
    const struct {
        int32_t pemu;
        const char* cpfVendedor;
        TelaDotz::Tipo tipo;
        const char* identificacao;
        const char* mensagem;
        TelaDotz::Campo foco;
    } casos[] = {
        {0, "111.444.777-35", TelaDotz::Tipo::CPFCNPJ, "52998224725", "Selecione o funcionário responsável pela venda!",
         TelaDotz::Campo::VendedorCodigo},
        {70, "", TelaDotz::Tipo::CPFCNPJ, "52998224725", "O funcionário selecionado não possui o CPF cadastrado.",
         TelaDotz::Campo::VendedorCodigo},
        {70, "111.444.777-35", TelaDotz::Tipo::CPFCNPJ, "52998224724", "CPF/CNPJ inválido.", TelaDotz::Campo::Identificacao},
        {70, "111.444.777-35", TelaDotz::Tipo::Cartao, "123456789012345", "Número do cartão inválido.",
         TelaDotz::Campo::Identificacao},
        {70, "111.444.777-35", TelaDotz::Tipo::Cartao, "1234567890123456", "", TelaDotz::Campo::Tipo},
        {70, "111.444.777-35", TelaDotz::Tipo::CPFCNPJ, "11222333000181", "", TelaDotz::Campo::Tipo},
    };
    for (const auto& c : casos) {
        TelaDotz t;
        t.mudeTipo(c.tipo);
        t.vendedorPemu = c.pemu;
        t.vendedorCPF = c.cpfVendedor;
        t.identificacao = c.identificacao;
        t.foco = TelaDotz::Campo::Tipo;
        QString mostrada;
        if (*c.mensagem)
            operador_.conduza(TfrmMyTimerDialog::NomeForma, [&mostrada](QDialog& d) {
                mostrada = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
                return int(mrOk);
            });
        EXPECT_EQ(t.ValideDadosDotz(), !*c.mensagem) << c.identificacao;
        if (*c.mensagem) EXPECT_TRUE(mostrada.startsWith(QString::fromUtf8(c.mensagem))) << mostrada.toStdString();
        else EXPECT_TRUE(mostrada.isEmpty()) << mostrada.toStdString();
        EXPECT_EQ(t.foco, c.foco) << c.identificacao;
    }
}

// The operator types what the guide says, on the window itself: the seller's code and Enter, then
// the customer's CPF and F4. Enter on the seller, once he is found, takes the typing to the
// customer's identification, in the Dotz and the ClubPetro dialog alike.
TEST_F(DotzVenda, EnterOnTheSellerTakesTheTypingToTheCustomer) {
    OperadorDemo demo;
    ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
    TelaDotz dotz;
    TelaClubPetro clubPetro;
    TfrmDotz_Main janelaDotz(dotz);
    TfrmClubPetro_Main janelaClubPetro(clubPetro);
    const struct {
        const char* nome;
        QDialog* janela;
        IdentificacaoPontos* regras;
        std::function<bool()> valide;
    } casos[] = {
        {"Dotz", &janelaDotz, &dotz, [&] { return dotz.ValideDadosDotz(); }},
        {"ClubPetro", &janelaClubPetro, &clubPetro, [&] { return clubPetro.ValideDadosClubPetro(); }},
    };
    for (const auto& c : casos) {
        c.janela->show();
        c.janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.janela)) << c.nome;
        const auto campo = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };
        ASSERT_NE(campo(), nullptr) << c.nome;
        QTest::keyClicks(campo(), QStringLiteral("3"));
        QTest::keyClick(campo(), Qt::Key_Return);
        EXPECT_EQ(c.regras->vendedorNome, "FRENTISTA DEMO") << c.nome;
        EXPECT_EQ(c.regras->foco, IdentificacaoPontos::Campo::Identificacao) << c.nome;
        ASSERT_NE(campo(), nullptr) << c.nome;
        QTest::keyClicks(campo(), QStringLiteral("52998224725"));
        EXPECT_EQ(c.regras->identificacao, "52998224725") << c.nome;
        EXPECT_EQ(c.regras->vendedorCodigo, "003") << c.nome;
        EXPECT_TRUE(c.valide()) << c.nome;
        c.janela->hide();
    }
}
