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
        estacao.escrevaOpcoes("DATA/WC6169048.PEMU", QStringLiteral("ATIVO=T\r\nINTEGRACAO_COFRE_HABILITADO=T\r\n"
                                                              "INTEGRACAO_COFRE_CODIGOCOFRE=C77\r\nTIPO_INTEGRACAO=%1\r\n"
                                                              "BRINKS_USUARIO=posto\r\nBRINKS_SENHA=segredo\r\n"
                                                              "GUNNEBO_USUARIO=posto\r\nGUNNEBO_SENHA=segredo\r\n"
                                                              "PENTASIS_CHAVE=segredo\r\nPROTEGE_USUARIO=posto\r\n"
                                                              "PROTEGE_SENHA=segredo\r\n")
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
        // Read while the service still writes it: taken once whole.
        {"escrito em partes", TipoCofre::Brinks, "EM_PARTES", ImportacaoCofre::Depositos, {"501", "502"}},
        {"smartsafe escrito em partes", TipoCofre::SmartSafe, "EM_PARTES", ImportacaoCofre::Depositos, {"501", "502"}},
        {"sem resposta", TipoCofre::Brinks, "NENHUMA", ImportacaoCofre::SemComunicacao, {}},
        {"smartsafe", TipoCofre::SmartSafe, "", ImportacaoCofre::Depositos, {"501", "502"}},
        {"smartsafe truncado", TipoCofre::SmartSafe, "TRUNCADA", ImportacaoCofre::RespostaRecusada, {}},
        {"gunnebo", TipoCofre::Gunnebo, "", ImportacaoCofre::Depositos, {"501", "502"}},
        {"gunnebo lixo", TipoCofre::Gunnebo, "LIXO", ImportacaoCofre::RespostaRecusada, {}},
        {"gunnebo truncado", TipoCofre::Gunnebo, "TRUNCADA", ImportacaoCofre::RespostaRecusada, {}},
        {"gunnebo repetido", TipoCofre::Gunnebo, "DUPLICADA", ImportacaoCofre::Depositos, {"501", "502"}},
        {"gunnebo sem resposta", TipoCofre::Gunnebo, "NENHUMA", ImportacaoCofre::SemComunicacao, {}},
        {"pentasis", TipoCofre::Pentasis, "", ImportacaoCofre::Depositos, {"501", "502"}},
        {"pentasis erro", TipoCofre::Pentasis, "ERRO", ImportacaoCofre::SemComunicacao, {}},
        {"pentasis truncado", TipoCofre::Pentasis, "TRUNCADA", ImportacaoCofre::RespostaRecusada, {}},
        {"protege", TipoCofre::Protege, "", ImportacaoCofre::Depositos, {"501", "502"}},
        {"protege lixo", TipoCofre::Protege, "LIXO", ImportacaoCofre::RespostaRecusada, {}},
        {"protege truncado", TipoCofre::Protege, "TRUNCADA", ImportacaoCofre::RespostaRecusada, {}},
        {"protege repetido", TipoCofre::Protege, "DUPLICADA", ImportacaoCofre::Depositos, {"501", "502"}},
        {"protege sem resposta", TipoCofre::Protege, "NENHUMA", ImportacaoCofre::SemComunicacao, {}},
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
        // The safe's journal names the request, never the password or key it carried.
        EXPECT_FALSE(estacao.leia("DATA/COFRE_SIMULADO/JORNAL.TXT").contains("segredo"));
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

// What each maker's library and service is asked: three days back from today, the safe's code and
// the credentials of its type; a Protege deposit is the sum of its automatic and manual parts.
TEST_F(CofreTest, PedidosEDepositosDasBibliotecasEDoProtege) {
    const QString s(QChar(0xFE));
    OpcoesCofre o;
    o.codigo = "C77";
    o.usuario = "posto";
    o.senha = "se gredo";
    o.chave = "K1";
    o.tipo = TipoCofre::Gunnebo;
    EXPECT_EQ(ParametrosBibliotecaCofre(o), s + "12/12/2026 00:00:00" + s + s + "posto" + s + s + "se gredo" + s + s + "C77" + s);
    o.tipo = TipoCofre::Pentasis;
    EXPECT_EQ(ParametrosBibliotecaCofre(o), s + "K1" + s + s + "C77" + s + s + "12/12/2026 00:00:00" + s + s + s);
    o.tipo = TipoCofre::Protege;
    EXPECT_EQ(EnderecoProtege(o), "http://posto:se%20gredo@cofre.protege.com.br:40589/Cofre/deposito/?idEquipamento=C77"
                                  "&dataInicio=2026-12-12%2000%3A00&DataFim=2026-12-15%2010%3A20");
    EXPECT_FALSE(EnderecoProtege(o, true).contains("gredo"));

    QStringList depositos;
    QString motivo;
    ASSERT_TRUE(LeiaRespostaProtege(R"([{"idEquipamento":"C77","idUsuario":1,"totalDepositoAutomatico":100.00,
                                        "totalDepositoManual":"50,00","numeroTransacao":4411,"data":"2026-12-14T08:10:05"},
                                       {"idEquipamento":"C77","idUsuario":9,"totalDepositoAutomatico":0,
                                        "totalDepositoManual":0,"numeroTransacao":4412,"data":"2026-12-14T09:00:00"}])",
                                    "C77", depositos, motivo))
        << motivo.toStdString();
    ASSERT_EQ(depositos.size(), 1);
    EXPECT_EQ(depositos[0], s + s + s + "C77" + s + s + "JOANA" + s + s + "150,00" + s + s + "4411" + s + s + "C77" + s + s + s + s +
                                "14/12/2026" + s + s + "08:10:05" + s + s + "0" + s + s + s + s + s + s + "0" + s + s + "0" + s);
    const ChaveDepositoCofre chave = ChaveDeposito(depositos[0], TipoCofre::Protege);
    EXPECT_EQ(chave.numero, 4411);
    // A deposit without its transaction number, or with a value that does not read, spoils the answer.
    EXPECT_FALSE(LeiaRespostaProtege(R"([{"totalDepositoManual":5}])", "C77", depositos, motivo));
    EXPECT_FALSE(LeiaRespostaProtege(R"([{"totalDepositoManual":"5x","numeroTransacao":1}])", "C77", depositos, motivo));
    // Nor is a deposit of a safe other than the one asked about an answer.
    EXPECT_FALSE(LeiaRespostaProtege(R"([{"idEquipamento":"C78","totalDepositoManual":5,"numeroTransacao":1}])", "C77",
                                     depositos, motivo));
    EXPECT_TRUE(motivo.contains("C78"));
    EXPECT_TRUE(depositos.isEmpty());
    // A library line short of its fourteen fields spoils the answer too.
    EXPECT_FALSE(LeiaLinhasBibliotecaCofre(s + "1" + s + s + "C77" + s + s + "X" + s + s + "10,00" + s, depositos, motivo));
    // Its numbers that are no integer count as 0: a reader deposit without a receipt number is
    // taken, a deposit with no number at all spoils the answer.
    const auto linha = [&](const QString& recibo, const QString& leitora) {
        QStringList f{"1", "C77", "ANA", "10.00", recibo, "S1", "LEITORA", "15/12/2026", "08:00", "", "", "", leitora, "0"};
        return s + f.join(s + s) + s;
    };
    ASSERT_TRUE(LeiaLinhasBibliotecaCofre(linha("", "55") + "\r\n" + linha("7", "x"), depositos, motivo)) << motivo.toStdString();
    ASSERT_EQ(depositos.size(), 2);
    EXPECT_EQ(CampoDepositoCofre(depositos[0], 3), "10,00");
    EXPECT_EQ(ChaveDeposito(depositos[0], TipoCofre::Gunnebo).numero, 55);
    EXPECT_EQ(ChaveDeposito(depositos[1], TipoCofre::Gunnebo).numero, 7);
    EXPECT_FALSE(LeiaLinhasBibliotecaCofre(linha("", "0"), depositos, motivo));

    // An empty serial is refused before the library is called.
    opcoes(TipoCofre::Gunnebo);
    estacao.escrevaOpcoes("DATA/WC6169048.PEMU", "ATIVO=T\r\nINTEGRACAO_COFRE_HABILITADO=T\r\nTIPO_INTEGRACAO=1\r\n");
    operador.responda(mrOk);
    operador.responda(mrOk);
    EXPECT_EQ(ImporteDepositosCofre(LeiaOpcoesCofre(), depositos, 1), ImportacaoCofre::SemComunicacao);
    EXPECT_TRUE(operador.pedidos()[operador.pedidos().size() - 2].texto.contains("Serial do cofre configurado incorretamente"));
    EXPECT_TRUE(operador.pedidos().last().texto.contains(Utf8("Impossível comunicar com o cofre GUNNEBO")));
    EXPECT_FALSE(estacao.leia("DATA/COFRE_SIMULADO/JORNAL.TXT").contains("GUNNEBO"));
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

// The libraries' and Protege's deposits are registered as the file safes' are: one row each under
// the deposit's key, and not again when the safe reports them once more.
TEST_F(CofreTest, DepositosDasBibliotecasEDoProtegeRegistradosUmaVez) {
    const struct {
        int tipo;
        QStringList linhas;
    } casos[] = {
        {TipoCofre::Gunnebo, {"9001 T 150.00", "9002 F 75.50"}},
        {TipoCofre::Pentasis, {"9001 T 150.00", "9002 F 75.50"}},
        // Protege's deposits are known by their transaction number.
        {TipoCofre::Protege, {"501 F 150.00", "502 F 75.50"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(NomeTipoCofre(c.tipo).toStdString());
        rode({"DELETE FROM SANGRIA_MAIN"});
        opcoes(c.tipo);
        falhe("");
        EXPECT_EQ(registre(), 1);
        EXPECT_EQ(depositosRegistrados(), c.linhas);
        falhe("DUPLICADA");
        operador.responda(mrOk);
        EXPECT_EQ(registre(), 2);
        EXPECT_TRUE(operador.pedidos().last().texto.contains(Utf8("NÃO existem sangrias pendentes no cofre ") + NomeTipoCofre(c.tipo)));
        EXPECT_EQ(depositosRegistrados().size(), 2);
    }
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
