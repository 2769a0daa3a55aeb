// Prepaid-card deposits and withdrawals: fees to the cent, the seller identified before any
// transaction, and the shift's cash entry written once per transaction the back office confirmed.
#include "caixa_fixture.h"

#include "cash/lancamentos.h"
#include "cash/movimentos/deposito_saque.h"
#include "cash/movimentos/forms/frmvendas_consultadepsaq.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/documentos.h"
#include "support/janelas.h"

#include <QFile>
#include <QTest>

namespace {

constexpr int32_t TurnoDepSaq = 2000007;

// The back office: approves (recording the transaction), refuses (no transaction number) or
// records it and loses the answer. A request it already recorded gets its first number again.
class RetaguardaFalsa final : public RetaguardaDepSaq {
public:
    enum class Modo { Aprova, Recusa, Silencio } modo = Modo::Aprova;
    QStringList cartao;
    QStringList pedidos;
    QMap<QString, int64_t> registradas;
    int64_t proximo = 70001;
    QString cheque;  // of the last deposit

    bool consulte(const QString& c, QStringList& resposta) override {
        pedidos << "CONSULTA " + c;
        resposta = cartao;
        return !cartao.isEmpty();
    }
    int64_t transacao(const QString& pedido, QStringList& comprovante) {
        pedidos << pedido;
        if (modo == Modo::Recusa) return 0;
        if (!registradas.contains(pedido)) registradas[pedido] = proximo++;
        if (modo == Modo::Silencio) return -1;
        comprovante << "TRANSACAO " + QString::number(registradas[pedido]);
        return registradas[pedido];
    }
    int64_t saque(int64_t conta, int32_t vendedor, Valor valor, const QString& descricao, int32_t turno,
                  QStringList& comprovante) override {
        return transacao(QStringLiteral("SAQUE %1 %2 %3 %4 %5").arg(conta).arg(vendedor).arg(ValorToTexto(valor), descricao).arg(turno),
                         comprovante);
    }
    int64_t deposito(int64_t conta, int32_t vendedor, Valor bruto, Valor taxas, Valor liquido, int32_t,
                     const QString& descricao, int32_t turno, int32_t forma, const QString& dadosCheque,
                     QStringList& comprovante) override {
        cheque = dadosCheque;
        return transacao(QStringLiteral("DEPOSITO %1 %2 %3 %4 %5 %6 %7 %8")
                             .arg(conta)
                             .arg(vendedor)
                             .arg(ValorToTexto(bruto), ValorToTexto(taxas), ValorToTexto(liquido), descricao)
                             .arg(turno)
                             .arg(forma),
                         comprovante);
    }
};

QString tarifa(const char* tipo, const char* tipoTaxa, const char* taxa, const char* dias) {
    QString l = QStringLiteral("TARIFA.FORMAPG=");
    for (const char* c : {tipo, tipoTaxa, taxa, dias}) l += DelimitadorCampos + QString::fromLatin1(c) + DelimitadorCampos;
    return l;
}

class DepSaqTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        graveCaixa(1, "PISTA", 41);
        insiraTurno(turno(TurnoDepSaq, 1, 1));
        cadastros.listaFuncionarios = {{1, false, 1, 501, "JOANA"}};
        cadastros.senhas = {{1, "111"}};
        retaguarda.cartao = {"DEPSAQ.SALDO_FINANCEIRO=300,00", "DEPSAQ.TITULAR=MARIA SILVA",
                             "DEPSAQ.CPFCNPJ=12345678909", "RESTRICOES_CODIGOS=",
                             "DEPSAQ.SENHA=" + EmbaralheTextoComControle("4821"), "DEPSAQ.INDEXFIELD=501",
                             "TARIFA.LIMITE_SAQUE_RESTANTE=200,00", "TARIFA.LIMITE_SAQUE_POR_OPERACAO=150,00",
                             "TARIFA.NOME=PACOTE BASICO", tarifa("1", "2", "2,5", "0"), tarifa("5", "1", "1,00", "1")};
    }
    void TearDown() override {
        instalePassoDepSaq({});
        CaixaTest::TearDown();
    }
    // The card consulted and the seller identified (with the password given).
    void abra(TelaDepSaq& t, const QString& senha = "111") {
        t.ImprimaComprovante = [this](const QStringList& l, const QString& nome, const QString&) {
            impressos << nome + ": " + l.join('|');
        };
        ASSERT_TRUE(t.Prepare({true, true}, TurnoDepSaq));
        t.definaCodigo("1");
        t.CodVendedorExit();
        t.definaSenha(senha);
        t.definaCartao("6037000000000001");
        t.CartaoEnter();
        ASSERT_TRUE(t.teclasTransacao());
    }
    // The shift's entries as "kind dc value transaction".
    QStringList lancamentos() {
        QList<RegLancamentoCaixa> l;
        EXPECT_TRUE(LeiaLancamentosTurno(TurnoDepSaq, l));
        QStringList r;
        for (const RegLancamentoCaixa& x : l)
            r << QStringLiteral("%1 %2 %3 %4")
                     .arg(x.leia<"TIPO">())
                     .arg(x.leia<"DC">())
                     .arg(ValorToTexto(x.leia<"VALOR">()))
                     .arg(x.leia<"CODIGO_TIPO">());
        return r;
    }
    RetaguardaFalsa retaguarda;
    QStringList impressos;
};

// Fees and credit date to the cent and the day (today is Tuesday 15/12/2026).
TEST_F(DepSaqTest, TarifasDoDeposito) {
    const QList<TarifaDepSaq> pacote = CarregueTarifas({tarifa("1", "2", "2,5", "0"), tarifa("2", "2", "1,5", "-9"),
                                                        tarifa("3", "1", "3,00", "2"), tarifa("5", "1", "1,00", "1")});
    struct Caso {
        const char* nome;
        int tipo, operacao, prazo;
        const char* deposito;
        bool calcula;
        const char* taxas;
        const char* liquido;
        const char* credito;
        const char* dia;
    } casos[] = {
        {"percentual", 1, 0, 0, "100,00", true, "2,50", "97,50", "15/12/2026", "TER"},
        {"meio centavo sobe", 2, 0, 0, "33,30", true, "0,50", "32,80", "15/12/2026", "TER"},
        {"percentual arredonda", 7, 0, 0, "10,10", true, "0,25", "9,85", "15/12/2026", "TER"},
        {"fixa sem valor", 5, 2, 0, "0,00", true, "0,00", "0,00", "16/12/2026", "QUA"},
        {"sábado vai à segunda", 3, 0, 2, "50,00", true, "3,00", "47,00", "21/12/2026", "SEG"},
        {"domingo vai à segunda", 1, 0, 5, "40,00", true, "1,00", "39,00", "21/12/2026", "SEG"},
        {"cartão sem operação usa o de débito", 4, 0, 0, "20,00", true, "1,00", "19,00", "16/12/2026", "QUA"},
        {"cartão de crédito sem tarifa", 4, 1, 0, "20,00", false, "0,00", "0,00", "", ""},
        {"tipo desconhecido", 9, 0, 0, "20,00", false, "0,00", "0,00", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        CalculoDeposito r;
        EXPECT_EQ(CalculeTarifas(pacote, c.tipo, c.operacao, c.prazo, TextoToValor(c.deposito), r), c.calcula);
        EXPECT_EQ(ValorToTexto(r.taxas), c.taxas);
        EXPECT_EQ(ValorToTexto(r.liquido), c.liquido);
        EXPECT_EQ(r.dataCredito, c.credito);
        EXPECT_EQ(r.diaSemana, c.dia);
    }
}

// Approved, refused and silent back office: the entry follows the transaction number only.
TEST_F(DepSaqTest, TransacoesELancamentos) {
    struct Caso {
        const char* nome;
        RetaguardaFalsa::Modo modo;
        bool saque;
        const char* valor;
        QStringList lancamentos;
    } casos[] = {
        {"saque aprovado", RetaguardaFalsa::Modo::Aprova, true, "150,00", {"1 1 150,00 70001"}},
        {"depósito aprovado", RetaguardaFalsa::Modo::Aprova, false, "100,00", {"8 0 100,00 70002"}},
        {"saque recusado", RetaguardaFalsa::Modo::Recusa, true, "40,00", {}},
        {"depósito sem resposta", RetaguardaFalsa::Modo::Silencio, false, "80,00", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        rode({"DELETE FROM CAIXAS_LANCAMENTOS"});
        impressos.clear();
        retaguarda.modo = c.modo;
        TelaDepSaq t;
        t.definaRetaguarda(&retaguarda);
        abra(t);
        if (c.saque) {
            t.btnSaqueClick();
            t.definaValorSaque(c.valor);
            t.definaSenhaCartao("4821");
            operador.responda(mrYes);
        } else {
            t.btnDepositoClick();
            t.definaForma(1, 3, 1, 0, 0, "DINHEIRO");
            t.definaValorDeposito(c.valor);
        }
        t.btnRegistrarClick();
        EXPECT_EQ(lancamentos(), c.lancamentos);
        const bool aprovado = !c.lancamentos.isEmpty();
        EXPECT_EQ(t.resultado(), aprovado ? 501 : 0);
        EXPECT_EQ(impressos.size(), aprovado ? 1 : 0);
        if (!aprovado) EXPECT_NE(t.painel(), TelaDepSaq::Painel::Nenhum);  // open for a new attempt
    }
    EXPECT_EQ(retaguarda.pedidos.filter(Utf8("DEPOSITO 501 501 100,00 2,50 97,50 DEPÓSITO CAIXA \"PISTA\" 2000007 1")).size(), 1);
    EXPECT_FALSE(QFile::exists(ArquivoDepSaqPendente()));
}

// Limits of a withdrawal, and nothing leaves the till without the seller's password.
TEST_F(DepSaqTest, SaqueRecusadoNaoSaiDoCaixa) {
    struct Caso {
        const char* nome;
        const char* senhaVendedor;
        const char* valor;
        QString mensagem;
    } casos[] = {
        {"senha do vendedor errada", "222", "10,00", Utf8("Senha de acesso inválida!")},
        {"sem senha do vendedor", "", "10,00", Utf8("Senha de acesso inválida!")},
        {"acima do limite restante", "111", "200,01", Utf8("ATENÇÃO\r\rO limite restante para saque hoje é de R$ 200,00!")},
        {"acima do limite por operação", "111", "150,01", Utf8("ATENÇÃO\r\rO limite de saque por operação é de R$ 150,00!")},
        {"acima do saldo", "111", "300,01", Utf8("ATENÇÃO\r\rO saldo atual é insuficiente para realização deste saque!")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TelaDepSaq t;
        t.definaRetaguarda(&retaguarda);
        abra(t, c.senhaVendedor);
        t.btnSaqueClick();
        t.definaValorSaque(c.valor);
        t.definaSenhaCartao("4821");
        operador.responda(mrOk);
        t.btnRegistrarClick();
        EXPECT_EQ(operador.pedidos().last().texto, c.mensagem);
    }
    EXPECT_EQ(retaguarda.pedidos.filter("SAQUE").size(), 0);
    EXPECT_EQ(lancamentos(), QStringList());
}

// The answer lost, the operator tries again: the back office's one transaction is one entry;
// a till killed between its note and the entry finishes it once.
TEST_F(DepSaqTest, NovaTentativaNaoLancaDuasVezes) {
    TelaDepSaq t;
    t.definaRetaguarda(&retaguarda);
    abra(t);
    t.btnSaqueClick();
    t.definaValorSaque("60,00");
    t.definaSenhaCartao("4821");
    retaguarda.modo = RetaguardaFalsa::Modo::Silencio;
    operador.responda(mrYes);
    t.btnRegistrarClick();
    EXPECT_EQ(lancamentos(), QStringList());
    retaguarda.modo = RetaguardaFalsa::Modo::Aprova;
    operador.responda(mrYes);
    t.btnRegistrarClick();
    EXPECT_EQ(lancamentos(), QStringList{"1 1 60,00 70001"});
    EXPECT_EQ(GraveLancamentoDepSaq(TurnoDepSaq, true, 70001, Valor::deInteiro(60), 501), 0);
    EXPECT_EQ(lancamentos(), QStringList{"1 1 60,00 70001"});

    // Killed just before the entry: the note finishes it once, and only once.
    instalePassoDepSaq([](const char* passo) {
        if (QLatin1String(passo) == QLatin1String("lancamento")) throw std::runtime_error("queda");
    });
    EXPECT_THROW(GraveLancamentoDepSaq(TurnoDepSaq, false, 70002, Valor::deInteiro(25), 501, 3), std::runtime_error);
    instalePassoDepSaq({});
    EXPECT_TRUE(QFile::exists(ArquivoDepSaqPendente()));
    EXPECT_TRUE(RecupereDepSaqPendente());
    EXPECT_FALSE(RecupereDepSaqPendente());
    EXPECT_EQ(lancamentos(), (QStringList{"1 1 60,00 70001", "8 0 25,00 70002"}));
}

// A short card number asks nothing; a restricted account offers no transaction nor selection.
TEST_F(DepSaqTest, CartaoCurtoEContaRestrita) {
    TelaDepSaq t;
    t.definaRetaguarda(&retaguarda);
    ASSERT_TRUE(t.Prepare({true, true}, TurnoDepSaq));
    t.definaCartao("12");
    operador.responda(mrOk);
    t.CartaoEnter();
    EXPECT_EQ(operador.pedidos().last().texto, Utf8("Informe o número do cartão com pelo menos 3 caracteres!"));
    EXPECT_TRUE(retaguarda.pedidos.isEmpty());
    retaguarda.cartao.replaceInStrings("RESTRICOES_CODIGOS=", "RESTRICOES_CODIGOS=BLQ");
    t.definaCodigo("1");
    t.CodVendedorExit();
    t.definaSenha("111");
    t.definaCartao("123");
    t.CartaoEnter();
    EXPECT_EQ(t.Restricoes(), "BLQ");
    EXPECT_FALSE(t.teclasTransacao());
    t.btnSaqueClick();
    t.btnDepositoClick();
    EXPECT_EQ(t.painel(), TelaDepSaq::Painel::Nenhum);
    operador.responda(mrOk);
    t.btnRegistrarClick();
    EXPECT_EQ(t.resultado(), 0);
    EXPECT_EQ(retaguarda.pedidos, QStringList{"CONSULTA 123"});
}

// A deposit by cheque goes to the back office with the cheque entry's data once the till's
// cheque step accepted it; without that step, or given up, nothing is sent nor entered.
TEST_F(DepSaqTest, DepositoEmCheque) {
    retaguarda.cartao << tarifa("2", "1", "0,50", "2");
    QStringList etapas;
    bool aceita = false;
    EtapaDepositoTeste etapa([&](int32_t forma, Valor valor, const QString& dataCaixa, QString& data, QString& cheque) {
        etapas << QString::number(forma) + ' ' + ValorToTexto(valor) + ' ' + dataCaixa;
        data = "18/12/2026";
        cheque = DelimitadorCampos + QStringLiteral("12345678909") + DelimitadorCampos;
        return aceita;
    });
    struct Caso {
        const char* nome;
        bool comEtapa, aceita;
        QStringList lancamentos;
        const char* mensagem;  // empty: none
    } casos[] = {
        {"sem etapa do cheque", false, false, {}, "Esta forma de pagamento NÃO pode ser aceita em operações de depósito!"},
        {"cheque desistido", true, false, {}, ""},
        {"cheque aceito", true, true, {"8 0 100,00 70001"}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        aceita = c.aceita;
        TelaDepSaq t;
        t.definaRetaguarda(&retaguarda);
        t.definaEtapaDeposito(c.comEtapa ? &etapa : nullptr);
        abra(t);
        t.btnDepositoClick();
        t.definaForma(2, 6, 2, 0, 0, "CHEQUE");
        t.definaValorDeposito("100,00");
        EXPECT_EQ(t.calculo().liquido, TextoToValor("99,50"));
        if (*c.mensagem) operador.responda(mrOk);
        const int pedidos = int(operador.pedidos().size());
        t.btnRegistrarClick();
        if (*c.mensagem) EXPECT_EQ(operador.pedidos().last().texto, Utf8(c.mensagem));
        else EXPECT_EQ(int(operador.pedidos().size()), pedidos);
        EXPECT_EQ(lancamentos(), c.lancamentos);
        EXPECT_EQ(t.resultado(), c.lancamentos.isEmpty() ? 0 : 501);
    }
    EXPECT_EQ(etapas, (QStringList{"6 100,00 15/12/2026", "6 100,00 15/12/2026"}));
    EXPECT_EQ(retaguarda.pedidos.filter("DEPOSITO").size(), 1);
    EXPECT_EQ(retaguarda.cheque, DelimitadorCampos + QStringLiteral("12345678909") + DelimitadorCampos);
    QList<RegLancamentoCaixa> l;
    ASSERT_TRUE(LeiaLancamentosTurno(TurnoDepSaq, l));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].leia<"FORMAPG">(0), 6);
}

// A card linked to a registered customer brings that customer to the sale; one the till's file
// lacks is restricted.
TEST_F(DepSaqTest, CartaoLigadoACliente) {
    graveCliente(5, 77, "ANA LIMA", 0, 500, "98765432100");
    retaguarda.cartao << "DEPSAQ.VINCULO_TIPO=1" << "DEPSAQ.VINCULO_CODIGO=77";
    TelaDepSaq t;
    t.definaRetaguarda(&retaguarda);
    abra(t);
    EXPECT_EQ(t.Nome(), "ANA LIMA");
    EXPECT_EQ(t.Documento(), FormateCPFCNPJ("98765432100"));
    EXPECT_EQ(t.CodigoClienteVinculado(), 77);
    retaguarda.cartao.replaceInStrings("DEPSAQ.VINCULO_CODIGO=77", "DEPSAQ.VINCULO_CODIGO=78");
    t.definaCartao("6037000000000002");
    operador.responda(mrOk);
    t.CartaoEnter();
    EXPECT_EQ(operador.pedidos().last().texto,
              Utf8("ATENÇÃO\r\rO cadastro do cliente vinculado a este cartão NÃO foi encontrado na base de dados do PDV. "
                   "Entre em contato com a administração para maiores informações."));
    EXPECT_EQ(t.Restricoes(), Utf8("CLIENTE NÃO ENCONTRADO NA BASE DE PDV"));
    EXPECT_FALSE(t.teclasTransacao());
    EXPECT_EQ(t.CodigoClienteVinculado(), 0);
    operador.responda(mrOk);
    t.btnRegistrarClick();
    EXPECT_EQ(t.resultado(), 0);
}

// The screen opens only with the feature on and hands the confirmed card to its caller.
TEST_F(DepSaqTest, TelaDevolveAContaConfirmada) {
    operador.responda(mrOk);
    EXPECT_EQ(TfrmVendas_ConsultaDEPSAQ::Execute(retaguarda, TurnoDepSaq), 0);
    EXPECT_EQ(operador.pedidos().last().texto,
              Utf8("Funcionalidade de depósito e saque encontra-se INATIVA! Ative-a no módulo gerencial."));
    estacao.escreva("DATA/WC6169779.PEMU", "OP76_ATIVARDEPSAQ=T\r\n");
    operador.conduza(TfrmVendas_ConsultaDEPSAQ::NomeForma, [](QDialog& d) {
        auto& f = static_cast<TfrmVendas_ConsultaDEPSAQ&>(d);
        EXPECT_EQ(ControlesForaDeLayout(&f), QStringList());
        TelaDepSaq& l = f.logica();
        l.definaCartao("6037000000000001");
        l.CartaoEnter();
        l.definaCodigo("1");
        l.CodVendedorExit();
        l.definaSenha("111");
        QTest::keyClick(&f, Qt::Key_F4);
        return f.result();
    });
    QString nome, documento;
    EXPECT_EQ(TfrmVendas_ConsultaDEPSAQ::Execute(retaguarda, TurnoDepSaq, &nome, &documento), 501);
    EXPECT_EQ(nome, "MARIA SILVA");
    EXPECT_EQ(documento, FormateCPFCNPJ("12345678909"));
    EXPECT_FALSE(documento.isEmpty());
}

}  // namespace
