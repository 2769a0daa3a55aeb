// The Lumbrex chain's loyalty: the card completed to its 12 digits, the fixed-width transaction
// file (a golden file), and the closing of a sale offering the card and leaving the file for the
// programme's exchange.
#include "fechamento_teste.h"

#include "common/arquivo_texto.h"
#include "common/campos.h"
#include "common/texto.h"
#include "common/nao_cancelaveis.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/manutencao_clientes.h"
#include "partners/fidelidade/frmfidelidade_lumbrex.h"
#include "partners/fidelidade/lumbrex.h"
#include "common/config_ini.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray bytesLumbrex(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Valor valorLumbrex(const char* texto) { return TextoToValor3Dec(QString::fromLatin1(texto)); }

TransacaoLumbrex transacaoGabarito() {
    TransacaoLumbrex t;
    t.cartao = CartaoLumbrex("123");
    t.nsu = "003.1234567.8901234";
    t.data = "05/03/2026";
    t.hora = "14:07";
    t.total = valorLumbrex("25,50");
    t.vendedor = "JOSE DA SILVA";
    t.cancelado = true;
    t.itens << ItemLumbrex{Valor(), 1, "GASOLINA COMUM", 999, "COMBUSTIVEL", valorLumbrex("3,000"), valorLumbrex("5,899")}
            << ItemLumbrex{TextoInteiroToValor("7890001000009"), 42, "ÓLEO 1L", 12, "LUBRIFICANTES", valorLumbrex("1"), valorLumbrex("7,80")};
    t.pagamentos << PagamentoLumbrex{1, 1, "DINHEIRO", valorLumbrex("20")} << PagamentoLumbrex{5, 7, "CARTÃO", valorLumbrex("5,50")};
    // Both documents given: written as a person.
    t.cliente = ClienteLumbrex{"ANA DE SOUZA", "529.982.247-25", "11.222.333/0001-81", "ISENTO", "RUA A", "10",
                               "CENTRO", "01001-000", "", "SÃO PAULO", "SP"};
    return t;
}

}  // namespace

TEST(FidelidadeLumbrex, TheTypedCardIsCompletedToSixteenAndItsLastTwelveKept) {
    const struct {
        const char* digitado;
        const char* cartao;
    } casos[] = {
        {"123", "000000000123"},
        {"0069123456789012", "123456789012"},
        {"69000000000001", "000000000001"},
        {"", "000000000000"},
    };
    for (const auto& c : casos) EXPECT_EQ(CartaoLumbrex(c.digitado), c.cartao) << c.digitado;
}

TEST(FidelidadeLumbrex, TheTransactionFileMatchesItsGoldenFile) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("005-1.CFT");
    ASSERT_TRUE(SaveFileFromStringList(arquivo, LinhasTransacaoLumbrex(transacaoGabarito())));
    const QByteArray esperado = bytesLumbrex(QStringLiteral(PDV_PASTA_GABARITOS_FECHAMENTO) + "/lumbrex.cft");
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(bytesLumbrex(arquivo), esperado);
}

TEST(FidelidadeLumbrex, TheDialogRegistersOnF4OrEnterAndReturnsOnEsc) {
    const struct {
        int tecla;
        Qt::KeyboardModifiers mod;
        bool fechado, registrado;
    } casos[] = {
        {Qt::Key_F4, Qt::NoModifier, true, true},
        {Qt::Key_Return, Qt::NoModifier, true, true},
        {Qt::Key_F4, Qt::ControlModifier, false, false},
        {Qt::Key_F4, Qt::AltModifier, false, false},
        {Qt::Key_Escape, Qt::NoModifier, true, false},
    };
    for (const auto& c : casos) {
        TelaFidelidadeLumbrex t;
        t.cartaoDigitado = "123";
        t.tecla(c.tecla, c.mod);
        EXPECT_EQ(t.fechado(), c.fechado) << c.tecla;
        EXPECT_EQ(t.registrado(), c.registrado) << c.tecla;
        if (c.registrado) EXPECT_EQ(t.cartao(), "000000000123");
    }
}

namespace {

class LumbrexVenda : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        frmMain().FidelidadeLumbrex = true;
        QDir(pastaTroca()).removeRecursively();
        RegCliente c;
        LimpeRegistroCliente(c);
        c.grave<"INDEXFIELD">(1);
        c.grave<"NOME">(QStringLiteral("ANA DE SOUZA"));
        c.grave<"CODIGO">(Valor::deInteiro(123));
        c.grave<"CPF">(QStringLiteral("529.982.247-25"));
        c.grave<"CIDADE">(QStringLiteral("SÃO PAULO"));
        ASSERT_EQ(SalveIndicesCliente(c), 0);
    }
    void TearDown() override {
        frmMain().FidelidadeLumbrex = false;
        frmMain().CartaoLumbrex.clear();
        FechamentoTeste::TearDown();
    }
    static QString pastaTroca() { return caminho(frmMain().PastaDados, "FIDELIDADE"); }
    // Closes the demo sale with the card typed in the dialog.
    int32_t vendaComCartao(const QString& digitado, const std::function<void()>& depois = {}) {
        vendaItens();
        const int32_t coo = cooAtual();
        F11({{"1", ValorToTexto(tela().SubTotal())}}, [&] {
            operador_.conduza(TfrmFidelidade_Lumbrex::Nome, [digitado](QDialog& d) {
                TelaFidelidadeLumbrex& t = static_cast<TfrmFidelidade_Lumbrex&>(d).logica();
                t.cartaoDigitado = digitado;
                t.tecla(Qt::Key_F4);
                return int(mrOk);
            });
            if (depois) depois();
        });
        return retrate(coo).chave;
    }
};

}  // namespace

// A sale of fuel and a shop product registered on card 123: one file named by the network and
// the identifier, its header with the card and counts, the fuel in group 999, the customer of
// the card; the coupon may no longer be cancelled.
TEST_F(LumbrexVenda, TheClosedSaleLeavesItsTransactionFile) {
    const int32_t chave = vendaComCartao("123");
    ASSERT_GT(chave, 0);
    const QStringList arquivos = QDir(pastaTroca()).entryList({"*.CFT"});
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_TRUE(arquivos[0].startsWith("000-"));
    QStringList linhas;
    ASSERT_TRUE(CarregueArquivoTexto(caminho(pastaTroca(), arquivos[0]), linhas));
    ASSERT_GE(linhas.size(), 4);
    const QString cabecalho = linhas[0];
    EXPECT_EQ(cabecalho.size(), 158);
    EXPECT_EQ(cabecalho.left(17), "00069000000000123");
    EXPECT_EQ(cabecalho.mid(147, 10), "0000200001") << cabecalho.toStdString();
    EXPECT_EQ(cabecalho.right(1), "0");
    EXPECT_EQ(linhas[1].mid(1 + 32 + 32 + 100, 32).trimmed(), "0000000999");
    EXPECT_EQ(linhas[1].mid(1 + 32 + 32 + 100 + 32, 50).trimmed(), "COMBUSTIVEL");
    EXPECT_EQ(linhas[1].size(), 449);
    EXPECT_EQ(linhas[3].left(2), "20");
    EXPECT_EQ(linhas.last().mid(1, 100).trimmed(), "ANA DE SOUZA");
    EXPECT_EQ(linhas.last().mid(101, 26), "052998224725" + QString(14, u'0'));
    EXPECT_EQ(frmMain().CartaoLumbrex, "000000000123");
    operador_.responda(mrOk);
    EXPECT_FALSE(LerNCANCCF(chave));
    esperadas_ = {"Cancelamento do cupom fiscal NÃO permitido devido à vinculação da transação de fidelidade!"};
}

// A card no customer holds: the error, and no file; the sale stands.
TEST_F(LumbrexVenda, ACardWithoutItsCustomerLeavesNoFile) {
    const int32_t chave = vendaComCartao("999", [&] { operador_.responda(mrOk); });
    ASSERT_GT(chave, 0);
    EXPECT_TRUE(QDir(pastaTroca()).entryList({"*.CFT"}).isEmpty());
    EXPECT_TRUE(operador_.pedidos().last().texto.contains("Cliente fidelidade cartão número 0069000000000999 não encontrado."))
        << operador_.pedidos().last().texto.toStdString();
    EXPECT_TRUE(LerNCANCCF(chave));
    esperadas_ = {"Cliente fidelidade cartão número 0069000000000999 não encontrado."};
}

// The station's token is a setting; a missing or malformed one leaves the default.
TEST_F(LumbrexVenda, TheTokenComesFromTheSettings) {
    EXPECT_EQ(TokenIntegracaoLumbrex(), QString::fromLatin1(TokenPadraoLumbrex));
    const struct {
        const char* valor;
        const char* esperado;
    } casos[] = {
        {"0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef"},
        {"0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdef"},
        {"0123456789abcdef0123456789abcdeg", TokenPadraoLumbrex},
        {"0123", TokenPadraoLumbrex},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(GraveChaveINI(ArquivoConfigINI(), "Fidelidade - Lumbrex", "Token", c.valor));
        EXPECT_EQ(TokenIntegracaoLumbrex(), QString::fromLatin1(c.esperado)) << c.valor;
    }
}
