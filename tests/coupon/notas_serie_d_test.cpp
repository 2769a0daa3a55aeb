// The register of série D invoices in the local database: invoices stored and listed with their
// totals to the cent, read back as typed, one number stored once whichever terminal saves it,
// and a save killed at any step leaving the invoice whole or absent, never twice.
#include "terminal_reiniciado.h"

#include "coupon/cheques_devolvidos_recebidos.h"
#include "coupon/notas_serie_d.h"
#include "common/valores.h"
#include "data/consulta.h"
#include "data/estacao_bd.h"
#include "data/schema/bdversion.h"
#include "data/transacao.h"

#include <QProcess>

namespace {

class NotasSerieD : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        frmMain().NumeroPDV = 3;
        ASSERT_TRUE(BD().FB_IniciarBancoLocal());
        for (const Passo& p : TBDVersion::Passos())
            if (p.banco == BancoEsquema::Local) ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    }
    static QString valor(const QString& sql) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryLocal(q, t);
        q->definaSQL(sql);
        return q->abra() && !q->eof() ? q->campo(q->campos().first()).texto() : QStringLiteral("?");
    }
    static Valor v(const char* texto) { return TextoToValor4Dec(QString::fromLatin1(texto)); }
    static ItemNotaSerieD item(int tipo, int32_t codigo, const char* preco, const char* quantidade, const char* total) {
        ItemNotaSerieD i;
        i.tipo = tipo;
        i.codigo = codigo;
        i.precoUnitario = v(preco);
        i.quantidade = v(quantidade);
        i.total = v(total);
        i.aliquota = v("18");
        return i;
    }
};

struct CasoNota {
    int32_t numero, caixa, pdv;
    const char* cliente;
    const char* documento;
    QVector<ItemNotaSerieD> itens;
    const char* total;  // as listed
};

TEST_F(NotasSerieD, InvoicesAreStoredListedAndReadBackWithTheirItemsToTheCent) {
    const CasoNota casos[] = {
        {12, 7, 3, "JOÃO D'ÁVILA", "11144477735", {item(1, 101, "5,999", "16,68", "100,0063")}, "100,01"},
        {10, 7, 3, "POSTO \"CENTRAL\" LTDA", "11222333000181",
         {item(0, 5001, "2,75", "3", "8,25"), item(2, 7001, "40", "1", "40"), item(1, 102, "6,199", "1,613", "9,9989")},
         "58,25"},
        {11, 7, 3, "CONSUMIDOR", "52998224725", {item(0, 5002, "0,333", "3", "0,999")}, "1,00"},
        {13, 8, 3, "OUTRO CAIXA", "11144477735", {item(0, 5001, "2,75", "1", "2,75")}, "2,75"},
        {14, 7, 4, "OUTRO PDV", "11144477735", {item(0, 5001, "2,75", "1", "2,75")}, "2,75"},
    };
    for (const CasoNota& c : casos) {
        NotaSerieD n;
        n.numero = c.numero;
        n.caixa = c.caixa;
        n.pdv = c.pdv;
        n.dataEmissao = 15 + 31 * 3 + 372 * 2024;
        n.cfop = 5102;
        n.cst = 60;
        n.clienteNome = QString::fromUtf8(c.cliente);
        n.clienteCpfCnpj = QString::fromLatin1(c.documento);
        n.vendedor = 2;
        n.itens = c.itens;
        QString erro;
        ASSERT_EQ(GraveNotaSerieD(n, &erro), GravacaoNotaSerieD::Gravada) << c.numero << erro.toStdString();
        EXPECT_EQ(n.total, TextoToValor(QString::fromLatin1(c.total))) << c.numero;
    }
    // The header's total is the sum of the stored items, to the cent, for every invoice.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM NFD_MAIN M WHERE M.TOTAL <> (SELECT SUM(I.TOTAL) FROM NFD_ITENS I "
                    "WHERE I.INDEXFIELD = M.INDEXFIELD)"),
              "0");

    // The list: this terminal's invoices of register 7, by number, whatever order they came in.
    const QVector<LinhaNotaSerieD> lista = ListeNotasSerieD(3, 7, 0, true, 15);
    QStringList linhas;
    for (const LinhaNotaSerieD& l : lista)
        linhas << QString::number(l.numero) + ' ' + l.serie + ' ' + l.clienteNome + ' ' + ValorToTexto(l.total);
    EXPECT_EQ(linhas, QStringList({"10 D POSTO \"CENTRAL\" LTDA 58,25", "11 D CONSUMIDOR 1,00",
                                   QString::fromUtf8("12 D JOÃO D'ÁVILA 100,01")}));
    const QVector<LinhaNotaSerieD> antes = ListeNotasSerieD(3, 7, 12, false, 15);
    ASSERT_EQ(antes.size(), 2);
    EXPECT_EQ(antes.first().numero, 11);  // the nearest first

    NotaSerieD lida;
    ASSERT_TRUE(LeiaNotaSerieD(lista.first().chave, lida));
    EXPECT_EQ(lida.numero, 10);
    EXPECT_EQ(lida.clienteNome, QStringLiteral("POSTO \"CENTRAL\" LTDA"));
    EXPECT_EQ(lida.clienteCpfCnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(lida.cfop, 5102);
    EXPECT_EQ(lida.total, v("58,25"));
    ASSERT_EQ(lida.itens.size(), 3);
    EXPECT_EQ(lida.itens[0].codigo, 5001);
    EXPECT_EQ(lida.itens[1].tipo, 2);
    EXPECT_EQ(lida.itens[2].quantidade, v("1,613"));
    EXPECT_EQ(lida.itens[2].total, v("10"));
    EXPECT_EQ(lida.itens[2].precoUnitario, v("6,199"));
}

TEST_F(NotasSerieD, ANumberIsStoredOnceWhicheverTerminalSavesIt) {
    NotaSerieD primeira = NotaSerieDTeste();
    ASSERT_EQ(GraveNotaSerieD(primeira), GravacaoNotaSerieD::Gravada);
    EXPECT_TRUE(NumeroNotaSerieDUtilizado(4321));
    EXPECT_FALSE(NumeroNotaSerieDUtilizado(4322));
    // Another terminal that passed the read check at the same moment: the database refuses it.
    NotaSerieD outra = NotaSerieDTeste();
    outra.pdv = 4;
    EXPECT_EQ(GraveNotaSerieD(outra), GravacaoNotaSerieD::NumeroUtilizado);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM NFD_MAIN"), "1");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM NFD_ITENS"), "2");
}

// The till dies (SIGKILL) at each step of the save; the invoice is then whole or absent, and
// the operator's second save stores it once or is told the number is taken.
TEST_F(NotasSerieD, ASaveKilledAtAnyStepLeavesTheInvoiceWholeOrAbsentNeverTwice) {
    struct Caso {
        const char* passo;
        bool gravada;  // the invoice stands after the kill
    };
    const Caso casos[] = {{"chave", false}, {"main", false}, {"itens", false}, {"confirmada", true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.passo);
        rode(caminhoLocal(), {"DELETE FROM NFD_ITENS", "DELETE FROM NFD_MAIN"});
        TBD::libere();  // the killed till holds the database alone while it runs
        QProcess filho;
        filho.start(PDV_CUPOM_FILHO, {estacao.pasta(), pastaServidor(), QStringLiteral("nota.") + caso.passo, "1"});
        ASSERT_TRUE(filho.waitForFinished(60000));
        EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit) << filho.exitCode();
        ASSERT_TRUE(BD().FB_IniciarBancoLocal());
        EXPECT_EQ(valor("SELECT COUNT(*) FROM NFD_MAIN"), caso.gravada ? "1" : "0");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM NFD_ITENS"), caso.gravada ? "2" : "0");
        NotaSerieD denovo = NotaSerieDTeste();
        EXPECT_EQ(GraveNotaSerieD(denovo),
                  caso.gravada ? GravacaoNotaSerieD::NumeroUtilizado : GravacaoNotaSerieD::Gravada);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM NFD_MAIN"), "1");
        EXPECT_EQ(valor("SELECT CAST(TOTAL AS NUMERIC(14,2)) FROM NFD_MAIN"), "15,51");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM NFD_ITENS"), "2");
    }
}

TEST_F(NotasSerieD, TheProposalFileKeepsTheLastNumbersTyped) {
    ConfiguracaoNSD c;
    EXPECT_FALSE(CarregueConfiguracaoNSD(c));
    ASSERT_TRUE(GraveConfiguracaoNSD({57, "A", "5102", "060"}));
    ASSERT_TRUE(CarregueConfiguracaoNSD(c));
    EXPECT_EQ(c.numero, 57);
    EXPECT_EQ(c.subserie, "A");
    EXPECT_EQ(c.cfop, "5102");
    EXPECT_EQ(c.cst, "060");
}

// The other document of the shift in the local database: a returned cheque paid at the till is
// one row, written whole, and a second receipt of the same cheque writes nothing.
TEST_F(NotasSerieD, AReturnedChequeIsReceivedInOneRowOnce) {
    RecebimentoChequeDevolvido r;
    r.caixa = 77, r.operador = 109, r.dia = 15 + 31 * 11 + 372 * 2026, r.segundos = 37230;
    r.cpfcnpj = TextoInteiroToValor("11144477735");
    r.banco = 237, r.agencia = 1234, r.conta = 1234567, r.numero = 456;
    r.valorCheque = r.valorPago = v("1234,56");
    r.formaPg = 1;
    RecebimentoAnterior antes;
    EXPECT_EQ(ConsulteRecebimentoChequeDevolvido(237, 1234, 1234567, 456, antes), 0);
    ASSERT_EQ(GraveRecebimentoChequeDevolvido(r), GravacaoRecebimento::Gravado);
    EXPECT_EQ(valor("SELECT SYNC_ID FROM RECEBIMENTO_CHEQUES_DEVOLVIDOS"),
              QString::number(int64_t(r.chave % 1000000) * 1000000 + 37230));
    EXPECT_EQ(valor("SELECT CAST(VALOR_PAGO AS VARCHAR(20)) || '|' || CAST(CPFCNPJ AS VARCHAR(20)) || '|' || CONTA "
                    "FROM RECEBIMENTO_CHEQUES_DEVOLVIDOS"),
              "1234.56|11144477735|1234567");
    EXPECT_EQ(ConsulteRecebimentoChequeDevolvido(237, 1234, 1234567, 456, antes), 1);
    EXPECT_EQ(antes.operador, 109);
    EXPECT_EQ(antes.caixa, 77);
    // Tried again, by a retry or a second screen: nothing more.
    RecebimentoChequeDevolvido outra = r;
    EXPECT_EQ(GraveRecebimentoChequeDevolvido(outra), GravacaoRecebimento::JaRecebido);
    // The table's own index holds even for a writer that skips the look.
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryLocal(q, t);
    q->definaSQL(QStringLiteral("INSERT INTO RECEBIMENTO_CHEQUES_DEVOLVIDOS (INDEXFIELD, SYNC, SYNC_ID, CODIGO_CAIXA, "
                                "CODIGO_OPERADOR, DATA_PAGAMENTO, HORA_PAGAMENTO, CPFCNPJ, BANCO, AGENCIA, CONTA, "
                                "NUM_CHEQUE, VALOR_CHEQUE, CODIGO_FORMAPG, VALOR_PAGO) "
                                "VALUES (999, 0, 0, 78, 1, 1, 1, 0, 237, 1234, 1234567, 456, 1, 1, 1)"));
    EXPECT_FALSE(BD().FB_ExecQueryProtegidoSilencioso(*q, *t));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM RECEBIMENTO_CHEQUES_DEVOLVIDOS"), "1");
    // Another cheque of the same account is its own.
    outra.numero = 457;
    EXPECT_EQ(GraveRecebimentoChequeDevolvido(outra), GravacaoRecebimento::Gravado);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM RECEBIMENTO_CHEQUES_DEVOLVIDOS"), "2");
}

}  // namespace
