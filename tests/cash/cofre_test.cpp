// A withdrawal made of the smart safe's deposits: the simulated safe answers good, garbage, cut
// and repeated files; a file that does not read whole brings nothing, and a deposit is registered
// once whatever is asked again.
#include "caixa_fixture.h"

#include "cash/lancamentos.h"
#include "cash/movimentos/cofre.h"
#include "cash/movimentos/cofre_simulado.h"
#include "cash/movimentos/registro_movimento.h"
#include "cash/movimentos/sangrias.h"
#include "cash/movimentos/tela_movimento.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/layouts_formas_pagamento.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int32_t TurnoCofre = 2000003;

class CofreTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        graveCaixa(1, "PISTA");
        insiraTurno(turno(TurnoCofre, 1, 1));
        cadastros.listaFuncionarios = {{1, false, 1, 501, "JOANA"}};
        cadastros.senhas = {{1, "111"}};
        RegFormaPagamento f;
        f.grave<"INDEXFIELD">(1);
        f.grave<"CODIGOID">(1);
        f.grave<"CODIGOPEMU">(1);
        f.grave<"DESCRICAO">(QStringLiteral("DINHEIRO"));
        f.grave<"TIPO">(1);
        ASSERT_EQ(GraveFormaPagamento(f), 0);
        frmMain().NumeroPDV = 3;
        estacao.escreva("DATA/PEMUGAS.ID", "7\r\n");
        opcoes(TipoCofre::Brinks);
        deposite("9001;501;150.00;CARLOS;14/12/2026;08:10;T\r\n9002;502;75.50;ANA;14/12/2026;09:40;F\r\n");
    }
    void opcoes(int tipo) {
        estacao.escreva("DATA/WC6169048.PEMU", QStringLiteral("ATIVO=T\r\nINTEGRACAO_COFRE_HABILITADO=T\r\n"
                                                              "INTEGRACAO_COFRE_CODIGOCOFRE=C77\r\nTIPO_INTEGRACAO=%1\r\n"
                                                              "BRINKS_USUARIO=posto\r\nBRINKS_SENHA=segredo\r\n")
                                                   .arg(tipo)
                                                   .toLatin1());
    }
    void deposite(const QByteArray& linhas) { estacao.escreva("DATA/COFRE_SIMULADO/DEPOSITOS.TXT", linhas); }
    void falhe(const char* falha) {
        estacao.escreva("DATA/COFRE_SIMULADO/FALHAS.INI", QByteArray("RESPOSTA=") + falha + "\r\n");
    }
    // The withdrawal screen opened and, when it took deposits, registered by JOANA.
    int registre() {
        TelaMovimentoCaixa tela(TipoMovimento::Sangria);
        if (!tela.Prepare(TurnoCofre)) return tela.resultado();
        tela.definaValor("1,00");  // the safe's total stands
        EXPECT_EQ(tela.Valor_(), ValorToTextoMilhar(2, TextoToValor("225,50")));
        tela.definaCodigo("1");
        tela.CodVendedorExit();
        tela.definaSenha("111");
        operador.responda(mrYes);
        tela.btnOkClick();
        return tela.resultado();
    }
    QStringList depositosRegistrados() {
        return valores("SELECT BRINKS_ID_DEPOSITO || ' ' || BRINKS_VIA_LEITORA || ' ' || VALOR FROM SANGRIA_MAIN "
                       "ORDER BY BRINKS_ID_DEPOSITO");
    }
};

// Each answer the safe may give: a whole file offers its new deposits, one that does not read
// whole offers none and says so.
TEST_F(CofreTest, ArquivosDoCofre) {
    struct Caso {
        const char* nome;
        int tipo;
        const char* falha;
        ImportacaoCofre esperado;
        QStringList recibos;  // field 4 of each deposit offered
    } casos[] = {
        {"bom", TipoCofre::Brinks, "", ImportacaoCofre::Depositos, {"501", "502"}},
        {"lixo", TipoCofre::Brinks, "LIXO", ImportacaoCofre::RespostaRecusada, {}},
        {"truncado", TipoCofre::Brinks, "TRUNCADA", ImportacaoCofre::RespostaRecusada, {}},
        {"repetido", TipoCofre::Brinks, "DUPLICADA", ImportacaoCofre::Depositos, {"501", "502"}},
        {"sem resposta", TipoCofre::Brinks, "NENHUMA", ImportacaoCofre::SemComunicacao, {}},
        {"smartsafe", TipoCofre::SmartSafe, "", ImportacaoCofre::Depositos, {"501", "502"}},
        {"smartsafe truncado", TipoCofre::SmartSafe, "TRUNCADA", ImportacaoCofre::RespostaRecusada, {}},
        {"biblioteca ausente", TipoCofre::Gunnebo, "", ImportacaoCofre::SemComunicacao, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        falhe(c.falha);
        opcoes(c.tipo);
        if (c.esperado != ImportacaoCofre::Depositos) operador.responda(mrOk);
        QStringList depositos;
        EXPECT_EQ(ImporteDepositosCofre(LeiaOpcoesCofre(), depositos, 1), c.esperado);
        QStringList recibos;
        for (const QString& d : depositos) recibos << CampoDepositoCofre(d, 4);
        EXPECT_EQ(recibos, c.recibos);
        if (c.esperado == ImportacaoCofre::RespostaRecusada) {
            EXPECT_TRUE(operador.pedidos().last().texto.contains(Utf8("Nenhuma sangria foi importada")));
        }
        // No exchange file is left to be read again, nor the request with the service's password.
        EXPECT_TRUE(QDir(frmMain().PastaPrograma).entryList({"B@_*"}, QDir::Files).isEmpty());
    }
    // A deposit whose value does not read spoils the whole answer, the good deposit beside it too.
    falhe("");
    opcoes(TipoCofre::Brinks);
    deposite("9001;501;150.00;CARLOS;14/12/2026;08:10;T\r\n9002;502;75,5O;ANA;14/12/2026;09:40;F\r\n");
    operador.responda(mrOk);
    QStringList depositos;
    EXPECT_EQ(ImporteDepositosCofre(LeiaOpcoesCofre(), depositos, 1), ImportacaoCofre::RespostaRecusada);
    EXPECT_TRUE(depositos.isEmpty());
    EXPECT_FALSE(QFile::exists(ArquivoSangrias()));
}

// The deposits become one withdrawal of their total and one SANGRIA_MAIN row each; the same
// deposits reported again are not taken a second time.
TEST_F(CofreTest, DepositosRegistradosUmaVez) {
    EXPECT_EQ(registre(), 1);
    EXPECT_EQ(depositosRegistrados(), (QStringList{"9001 T 150.00", "9002 F 75.50"}));
    int n = 0;
    EXPECT_EQ(TotalSangriasTurno(TurnoCofre, TipoSangria::Sangria, &n), TextoToValor("225,50"));
    EXPECT_EQ(n, 1);
    QList<RegLancamentoCaixa> lancamentos;
    ASSERT_TRUE(LeiaLancamentosTurno(TurnoCofre, lancamentos));
    ASSERT_EQ(lancamentos.size(), 1);
    EXPECT_EQ(lancamentos[0].leia<"VALOR">(), TextoToValor("225,50"));

    // The safe reports them again (and twice in a row): nothing new, the screen does not open.
    falhe("DUPLICADA");
    operador.responda(mrOk);
    EXPECT_EQ(registre(), 2);
    EXPECT_TRUE(operador.pedidos().last().texto.contains(Utf8("NÃO existem sangrias pendentes no cofre BRINKs")));
    EXPECT_EQ(depositosRegistrados().size(), 2);
    ASSERT_TRUE(LeiaLancamentosTurno(TurnoCofre, lancamentos));
    EXPECT_EQ(lancamentos.size(), 1);
}

// A deposit that another till registered after this screen asked the safe stops the whole
// withdrawal before the printer: nothing stored twice.
TEST_F(CofreTest, DepositoRegistradoPorOutroTerminalNaoGravaNada) {
    TelaMovimentoCaixa tela(TipoMovimento::Sangria);
    ASSERT_TRUE(tela.Prepare(TurnoCofre));
    RegSangria outro;
    outro.grave<"COD_CAIXA">(TurnoCofre);
    outro.grave<"VALOR">(TextoToValor("150,00"));
    ASSERT_TRUE(InsiraSangriaBD(outro, 8000001, tela.DepositosCofre().first()));
    tela.definaCodigo("1");
    tela.CodVendedorExit();
    tela.definaSenha("111");
    operador.responda(mrYes);
    operador.responda(mrOk);
    tela.btnOkClick();
    EXPECT_EQ(tela.resultado(), 2);
    EXPECT_EQ(depositosRegistrados().size(), 1);
    EXPECT_FALSE(QFile::exists(ArquivoSangrias()));

    // The same race met by the store itself, under the station's lock.
    MovimentoCaixa m;
    m.sangria.grave<"COD_CAIXA">(TurnoCofre);
    m.lancamento.grave<"CODIGO_CAIXA">(TurnoCofre);
    m.depositos = QStringList{tela.DepositosCofre().first() + QChar(0xFE) + "7000099" + QChar(0xFE)};
    EXPECT_TRUE(GraveMovimentoCaixa(m).depositoRegistrado);
    EXPECT_EQ(depositosRegistrados().size(), 1);
    EXPECT_FALSE(QFile::exists(ArquivoSangrias()));
}

}  // namespace
