// The collection of the station's withdrawals: both passwords before anything, every pending
// withdrawal taken by one collection only, also when two tills collect the same list.
#include "caixa_fixture.h"

#include "cash/exportacao/registros_exportacao.h"
#include "cash/movimentos/coleta.h"
#include "cash/movimentos/correcao_sangria.h"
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
        estacao.escrevaOpcoes("DATA/WC6169048.PEMU",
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
    estacao.escrevaOpcoes("DATA/WC6169048.PEMU", "ATIVO=F\r\n");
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

// A withdrawal's value is corrected once, under the answer to the request on the screen, by an
// operator who may make withdrawals; a wrong or used answer changes nothing.
TEST_F(ColetaTest, CorrecaoDeValorComAutorizacao) {
    // The answers agreed with the administration's generator: a change here breaks every station.
    const QByteArray padrao = ChaveCorrecaoSangria(QString());
    const PedidoCorrecaoSangria p{3000123, Valor::deInteiro(100), TextoToValor("90,5"), "12345678", "123"};
    EXPECT_EQ(CalculeSenhaCorrecao(p, padrao), "49708945061647292327");
    EXPECT_EQ(ChaveCorrecaoSangria(EmbaralheTexto("SEGREDO", ConstantesVerificacao::ChaveCodigoOpcoes)), "SEGREDO");
    // Every input changes the answer.
    const QString base = CalculeSenhaCorrecao(p, padrao);
    PedidoCorrecaoSangria q = p;
    q.numero = 3000124;
    EXPECT_NE(CalculeSenhaCorrecao(q, padrao), base);
    q = p, q.correto = TextoToValor("90,51");
    EXPECT_NE(CalculeSenhaCorrecao(q, padrao), base);
    q = p, q.errado = TextoToValor("100,01");
    EXPECT_NE(CalculeSenhaCorrecao(q, padrao), base);
    q = p, q.pedido = "12345679";
    EXPECT_NE(CalculeSenhaCorrecao(q, padrao), base);
    q = p, q.chaveGeradora = "124";
    EXPECT_NE(CalculeSenhaCorrecao(q, padrao), base);
    EXPECT_NE(CalculeSenhaCorrecao(p, "SEGREDO"), base);
    EXPECT_TRUE(SenhaCorrecaoConfere(base, AgrupeDigitos(base, 5)));
    EXPECT_FALSE(SenhaCorrecaoConfere(base, base.left(19)));

    RegSangria local;
    local.grave<"COD_CAIXA">(TurnoColeta);
    local.grave<"VALOR">(Valor::deInteiro(200));
    local.grave<"CODPEMU_FUNCIONARIO">(501);
    ASSERT_EQ(GraveRegistroSangria(local), 0);
    const auto valorLocal = [] {
        QList<RegSangria> l;
        LeiaSangriasTurno(TurnoColeta, TipoSangria::Sangria, l);
        return l.size() == 1 ? ValorToTexto(l[0].leia<"VALOR">()) : QString("?");
    };
    const auto resposta = [](const TelaColeta& t, const QString& correto, const QByteArray& chave) {
        return CalculeSenhaCorrecao({7000002, Valor::deInteiro(200), TextoToValor(correto),
                                     ReturnSoDigitos(t.CorrecaoPedido()), t.CorrecaoChaveGeradora()},
                                    chave);
    };
    TelaColeta t;
    ASSERT_TRUE(acesse(t, "COFRE9", "111"));
    ASSERT_TRUE(t.NovaColeta());
    // Without the withdrawal's right the panel does not open.
    cadastros.acessoNegado = {1};
    EXPECT_FALSE(t.AbraCorrecao(1));
    EXPECT_EQ(cadastros.opcoesVerificadas, QList<int>{9});
    cadastros.acessoNegado.clear();
    ASSERT_TRUE(t.AbraCorrecao(1));
    EXPECT_EQ(t.CorrecaoNumero(), "70.00.00.2");
    EXPECT_EQ(ReturnSoDigitos(t.CorrecaoPedido()).size(), 8);

    struct Caso {
        const char* nome;
        QString correto;
        std::function<QString(const QString& certa)> digitada;
        QString mensagem;
    } recusas[] = {
        {"valor zero", "0", [](const QString& c) { return c; }, Utf8("Informe um valor válido para a sangria!")},
        {"19 dígitos", "150", [](const QString& c) { return c.left(19); },
         Utf8("A senha de autorização deve conter 20 dígitos!")},
        {"um dígito trocado", "150",
         [](const QString& c) { return c.left(19) + QString::number((c.right(1).toInt() + 1) % 10); },
         Utf8("ATENÇÃO\r\rSenha de autorização incorreta!\rUm novo código de pedido será gerado! Informe-o ao "
              "administrador e tente novamente.")},
        {"resposta de outro valor", "150", [&](const QString&) { return resposta(t, "140", padrao); },
         Utf8("ATENÇÃO\r\rSenha de autorização incorreta!\rUm novo código de pedido será gerado! Informe-o ao "
              "administrador e tente novamente.")},
    };
    for (const Caso& c : recusas) {
        SCOPED_TRACE(c.nome);
        t.definaValorCorreto(c.correto);
        t.definaSenhaCorrecao(c.digitada(resposta(t, c.correto, padrao)));
        operador.responda(mrOk);
        t.CorrecaoGo();
        EXPECT_EQ(operador.pedidos().last().texto, c.mensagem);
        EXPECT_TRUE(t.correcaoAberta());
    }
    // The answer to a request given up is not taken for the new one.
    t.definaValorCorreto("150");
    const QString antigo = ReturnSoDigitos(t.CorrecaoPedido());
    const QString velha = resposta(t, "150", padrao);
    t.definaSenhaCorrecao(QString(20, '0'));
    operador.responda(mrOk);
    t.CorrecaoGo();
    EXPECT_NE(ReturnSoDigitos(t.CorrecaoPedido()), antigo);
    t.definaSenhaCorrecao(velha);
    operador.responda(mrOk);
    t.CorrecaoGo();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM SANGRIA_CORRECAO"), "0");
    EXPECT_EQ(valor("SELECT VALOR FROM SANGRIA_MAIN WHERE INDEXFIELD=7000002"), "200");

    t.definaSenhaCorrecao(AgrupeDigitos(resposta(t, "150", padrao), 5));
    operador.responda(mrOk);
    t.CorrecaoGo();
    EXPECT_EQ(operador.pedidos().last().texto, Utf8("Valor da sangria corrigido com sucesso!"));
    EXPECT_FALSE(t.correcaoAberta());
    EXPECT_EQ(t.pendentes()[1].valor, Valor::deInteiro(150));
    EXPECT_EQ(valor("SELECT VALOR FROM SANGRIA_MAIN WHERE INDEXFIELD=7000002"), "150");
    EXPECT_EQ(valores("SELECT NUMERO_SANGRIA || ' ' || COD_CAIXA || ' ' || CODPEMU_RESPONSAVEL || ' ' || VALOR_ORIGINAL "
                      "|| ' ' || NOVO_VALOR FROM SANGRIA_CORRECAO"),
              QStringList{"7000002 2000004 501 200.00 150.00"});
    EXPECT_EQ(valorLocal(), "150,00");
    // The same correction again, or one of a withdrawal collected meanwhile, records nothing.
    operador.responda(mrOk);
    EXPECT_FALSE(GraveCorrecaoSangria(TurnoColeta, 501, Valor::deInteiro(150), Valor::deInteiro(200), 7000002));
    rode({"UPDATE SANGRIA_MAIN SET COD_RECOLHIMENTO=9 WHERE INDEXFIELD=7000003"});
    operador.responda(mrOk);
    EXPECT_FALSE(GraveCorrecaoSangria(TurnoColeta, 501, Valor::deInteiro(250), Valor::deInteiro(300), 7000003));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM SANGRIA_CORRECAO"), "1");
    EXPECT_EQ(valorLocal(), "150,00");
    QStringList linhas;
    EXPECT_TRUE(ExporteCorrecoesSangria(TurnoColeta, linhas));
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(ReturnCampo(5, DelimitadorCampos, linhas[0]), "200,00");

    // With a key of the back office's own the default one no longer answers.
    estacao.escrevaOpcoes("DATA/WC6169048.PEMU",
                    Codec::paraWin1252(QStringLiteral("ATIVO=T\r\nSENHA_OPERACAO=") +
                                       EmbaralheTexto(QStringLiteral("COFRE9"), ConstantesVerificacao::ChaveCodigoOpcoes) +
                                       QStringLiteral("\r\nCHAVE_CORRECAO=") +
                                       EmbaralheTexto(QStringLiteral("POSTO77"), ConstantesVerificacao::ChaveCodigoOpcoes) +
                                       QStringLiteral("\r\n")));
    TelaColeta k;
    ASSERT_TRUE(acesse(k, "COFRE9", "111"));
    ASSERT_TRUE(k.NovaColeta());
    ASSERT_TRUE(k.AbraCorrecao(0));
    k.definaValorCorreto("150");
    const auto respostaK = [&](const QByteArray& chave) {
        return CalculeSenhaCorrecao({7000001, Valor::deInteiro(100), Valor::deInteiro(150),
                                     ReturnSoDigitos(k.CorrecaoPedido()), k.CorrecaoChaveGeradora()},
                                    chave);
    };
    k.definaSenhaCorrecao(respostaK(padrao));
    operador.responda(mrOk);
    k.CorrecaoGo();
    EXPECT_TRUE(k.correcaoAberta());
    k.definaSenhaCorrecao(respostaK("POSTO77"));
    operador.responda(mrOk);
    k.CorrecaoGo();
    EXPECT_EQ(valor("SELECT VALOR FROM SANGRIA_MAIN WHERE INDEXFIELD=7000001"), "150");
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
    // F10 opens the correction panel over the page, Esc closes it.
    QTest::keyClick(&form, Qt::Key_F10);
    ASSERT_TRUE(form.logica().correcaoAberta());
    auto* painel = form.findChild<QWidget*>("pnCorrecao");
    EXPECT_FALSE(painel->isHidden());
    EXPECT_FALSE(grade->isEnabled());
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(&form, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&form), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(&form), QStringList());
        EXPECT_EQ(RotulosCortados(&form), QStringList());
    }
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.logica().correcaoAberta());
    EXPECT_TRUE(painel->isHidden());
    EXPECT_EQ(form.logica().pagina(), TelaColeta::Pagina::Cadastro);
}

}  // namespace
