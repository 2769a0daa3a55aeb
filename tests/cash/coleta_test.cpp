// The collection of the station's withdrawals: both passwords before anything, every pending
// withdrawal taken by one collection only, also when two tills collect the same list.
#include "caixa_fixture.h"

#include "cash/exportacao/registros_exportacao.h"
#include "cash/movimentos/coleta.h"
#include "cash/movimentos/sangrias.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"

#include "cash/movimentos/forms/frmsangria_coleta.h"
#include "support/janelas.h"

#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

namespace {

constexpr int32_t TurnoColeta = 2000004;

class ColetaTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        graveCaixa(1, "PISTA", 41);
        insiraTurno(turno(TurnoColeta, 1, 1));
        cadastros.listaFuncionarios = {{1, false, 1, 501, "JOANA"}};
        cadastros.senhas = {{1, "111"}};
        estacao.escreva("DATA/PEMUGAS.ID", "7\r\n");
        estacao.escreva("DATA/WC6169048.PEMU",
                        Codec::paraWin1252(QStringLiteral("ATIVO=T\r\nSENHA_OPERACAO=") +
                                           EmbaralheTexto(QStringLiteral("COFRE9"), ConstantesVerificacao::ChaveCodigoOpcoes) +
                                           QStringLiteral("\r\nEMPRESA_COLETA_PDV=TRANSVALOR") + DelimitadorCampos +
                                           QStringLiteral("12\r\nEMPRESA_COLETA_PDV=SEM CODIGO") + DelimitadorCampos +
                                           QStringLiteral("X\r\n")));
        for (int i = 1; i <= 3; ++i) {
            RegSangria r;
            r.grave<"COD_CAIXA">(TurnoColeta);
            r.grave<"VALOR">(Valor::deInteiro(100 * i));
            r.grave<"CODPEMU_FUNCIONARIO">(501);
            ASSERT_TRUE(InsiraSangriaBD(r, 7000000 + i));
        }
    }
    // Up to the collection page, with the passwords given.
    bool acesse(TelaColeta& t, const QString& operacao, const QString& senha) {
        if (!t.Prepare(TurnoColeta)) return false;
        t.definaSenhaOperacao(operacao);
        t.definaCodigo("1");
        t.CodVendedorExit();
        t.definaSenha(senha);
        t.AcessoGo();
        return t.pagina() == TelaColeta::Pagina::Lista;
    }
    QStringList ligadas() {
        return valores("SELECT INDEXFIELD || ':' || COD_RECOLHIMENTO FROM SANGRIA_MAIN ORDER BY INDEXFIELD");
    }
};

// Without the operation password and the operator's own nothing is listed nor stored.
TEST_F(ColetaTest, AcessoRecusado) {
    struct Caso {
        const char* nome;
        const char* operacao;
        const char* senha;
        QString mensagem;
    } casos[] = {
        {"senha da operação errada", "COFRE8", "111", Utf8("Senha de autorização para a operação de coleta incorreta!")},
        {"senha do operador errada", "COFRE9", "222", Utf8("Senha de acesso inválida!")},
        {"senha do operador vazia", "COFRE9", "", Utf8("Senha de acesso inválida!")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TelaColeta t;
        operador.responda(mrOk);
        EXPECT_FALSE(acesse(t, c.operacao, c.senha));
        EXPECT_EQ(operador.pedidos().last().texto, c.mensagem);
        EXPECT_FALSE(t.NovaColeta());
    }
    // The third wrong password closes the screen.
    TelaColeta t;
    ASSERT_TRUE(t.Prepare(TurnoColeta));
    t.definaCodigo("1");
    t.CodVendedorExit();
    for (int i = 0; i < 3; ++i) {
        operador.responda(mrOk);
        t.definaSenha("9" + QString::number(i));
        t.SenhaExit();
    }
    EXPECT_EQ(t.resultado(), -1);
    // Off in the back office: the screen does not open.
    estacao.escreva("DATA/WC6169048.PEMU", "ATIVO=F\r\n");
    operador.responda(mrOk);
    EXPECT_FALSE(TelaColeta().Prepare(TurnoColeta));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM COLETA_SANGRIA_MAIN"), "0");
    EXPECT_EQ(ligadas(), (QStringList{"7000001:0", "7000002:0", "7000003:0"}));
}

// A collection takes all the pending withdrawals, once; the export carries it with them.
TEST_F(ColetaTest, ColetaLevaTodasAsPendentesUmaVez) {
    TelaColeta t;
    ASSERT_TRUE(acesse(t, "cofre9", "111"));
    EXPECT_EQ(t.opcoes().empresas.size(), 1);
    ASSERT_TRUE(t.NovaColeta());
    ASSERT_EQ(t.pendentes().size(), 3);
    EXPECT_TRUE(t.ConfiraNumero("7.000002"));
    EXPECT_EQ(t.TotalConferidas(), QStringLiteral("1 sangria totalizando R$ 200,00"));
    t.definaFiel("jose");
    operador.responda(mrYes);  // not all checked: collect all the same
    operador.responda(mrYes);  // confirmation
    operador.responda(mrOk);   // registered
    QString relatorio;  // without a fiscal printer the mandatory report goes to the preview
    operador.conduza("TfrmShowMemo_ECF", [&](QDialog& d) {
        relatorio = static_cast<TfrmShowMemo_ECF&>(d).texto()->toPlainText();
        return 1;
    });
    t.btnRegistrarClick();
    ASSERT_EQ(t.resultado(), 1);
    EXPECT_EQ(t.TotalNaoConferidas(), QStringLiteral("Todas sangrias selecionadas"));
    const QString coleta = QString::number(t.numeroRegistrado());
    EXPECT_EQ(ligadas(), (QStringList{"7000001:" + coleta, "7000002:" + coleta, "7000003:" + coleta}));
    EXPECT_TRUE(relatorio.contains(Utf8("COLETA DE VALORES NÚMERO 7.000001")));
    EXPECT_TRUE(relatorio.contains(QStringLiteral("3 SANGRIAS TOTALIZANDO R$ 600,00")));
    EXPECT_TRUE(relatorio.contains(QStringLiteral("FIEL    : JOSE")));
    EXPECT_EQ(valor("SELECT VALOR_TOTAL || ' ' || NOME_EMPRESA || ' ' || CODPEMU_EMPRESA FROM COLETA_SANGRIA_MAIN"),
              "600.00 TRANSVALOR 12");

    QStringList linhas;
    EXPECT_TRUE(ExporteColetasSangria(TurnoColeta, linhas));
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(ReturnCampo(0, DelimitadorCampos, linhas[0]), "31");
    EXPECT_EQ(ReturnCampo(9, DelimitadorCampos, linhas[0]), "600,00");
    EXPECT_EQ(ReturnCampo(0, DelimitadorCampos, linhas[1]), "32");
    EXPECT_EQ(ReturnCampo(5, DelimitadorCampos, linhas[1]), "41");  // the register's back-office code

    // Nothing is left to collect.
    TelaColeta outra;
    ASSERT_TRUE(acesse(outra, "COFRE9", "111"));
    operador.responda(mrOk);
    EXPECT_FALSE(outra.NovaColeta());
    EXPECT_EQ(operador.pedidos().last().texto, Utf8("Não existe sangria registrada para a realização da coleta!"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM COLETA_SANGRIA_MAIN"), "1");
}

// Two tills list the same withdrawals; the second to register finds them taken and stores
// nothing, rather than moving them to a second collection.
TEST_F(ColetaTest, DuasColetasDaMesmaListaUmaSoGrava) {
    TelaColeta a, b;
    ASSERT_TRUE(acesse(a, "COFRE9", "111"));
    ASSERT_TRUE(acesse(b, "COFRE9", "111"));
    ASSERT_TRUE(a.NovaColeta());
    ASSERT_TRUE(b.NovaColeta());
    for (int i = 0; i < 3; ++i) a.AltereConferida(i), b.AltereConferida(i);
    operador.responda(mrYes);
    operador.responda(mrOk);
    operador.conduza("TfrmShowMemo_ECF", [](QDialog&) { return 1; });
    a.btnRegistrarClick();
    ASSERT_EQ(a.resultado(), 1);
    operador.responda(mrYes);
    operador.responda(mrOk);  // the SQL message
    operador.responda(mrOk);  // "Erro ao registrar coleta de valores!"
    b.btnRegistrarClick();
    EXPECT_EQ(b.resultado(), 0);
    const QString coleta = QString::number(a.numeroRegistrado());
    EXPECT_EQ(ligadas(), (QStringList{"7000001:" + coleta, "7000002:" + coleta, "7000003:" + coleta}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM COLETA_SANGRIA_MAIN"), "1");
}

}  // namespace

namespace {

// The screen's three pages fit 800x600 and 1024x768, the keys walk them.
TEST_F(ColetaTest, TelaCabeEmSuaJanela) {
    TfrmSangria_Coleta form;
    ASSERT_TRUE(form.logica().Prepare(TurnoColeta));
    form.logica().definaSenhaOperacao("COFRE9");
    form.logica().definaCodigo("1");
    form.logica().CodVendedorExit();
    form.logica().definaSenha("111");
    QTest::keyClick(&form, Qt::Key_F4);
    ASSERT_EQ(form.logica().pagina(), TelaColeta::Pagina::Lista);
    QTest::keyClick(&form, Qt::Key_Insert);
    ASSERT_EQ(form.logica().pagina(), TelaColeta::Pagina::Cadastro);
    auto* grade = form.findChild<QTableWidget*>("bLista");
    ASSERT_EQ(grade->rowCount(), 3);
    grade->setCurrentCell(0, 0);
    QTest::keyClick(grade, Qt::Key_Space);
    EXPECT_EQ(grade->item(0, 5)->text(), "OK");
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(&form, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&form), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(&form), QStringList());
        EXPECT_EQ(RotulosCortados(&form), QStringList());
    }
}

}  // namespace
