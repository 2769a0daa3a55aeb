#include "clientes_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "customers/registry/escolha_clientes.h"
#include "registry/arquivos_cadastros.h"

#include <QFile>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Little-endian bytes of an integer of n bytes.
QByteArray le(int64_t v, int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i) b += char((uint64_t(v) >> (8 * i)) & 0xFF);
    return b;
}
QByteArray str(const char* latin1) {
    const QByteArray t(latin1);
    return char(t.size()) + t;
}
void ponha(QByteArray& b, int deslocamento, const QByteArray& bytes) {
    b.replace(deslocamento, bytes.size(), bytes);
}

TEST(RegistroCliente, EveryFieldSitsAtItsOffset) {
    RegCliente c;
    c.grave<"INDEXFIELD">(0x01020304);
    c.grave<"DELETED">(true);
    c.grave<"CODIGOPEMU">(777);
    c.grave<"CODIGO">(Valor::deInteiro(123));
    c.grave<"NOME">(QStringLiteral("JOSE"));
    c.grave<"LOGRADOURO">(QStringLiteral("RUA A"));
    c.grave<"NUMERO">(116);
    c.grave<"COMPLEMENTO">(QStringLiteral("AP 1"));
    c.grave<"BAIRRO">(QStringLiteral("CENTRO"));
    c.grave<"CIDADE">(QStringLiteral("LAGES"));
    c.grave<"UF">(QStringLiteral("SC"));
    c.grave<"CEP">(QStringLiteral("88.500-000"));
    c.grave<"CONTATO">(QStringLiteral("ANA"));
    c.grave<"TELEFONE">(QStringLiteral("4932"));
    c.grave<"FAX">(QStringLiteral("4933"));
    c.grave<"PLACA">(QStringLiteral("ABC-1234"));
    c.grave<"CNPJ">(QStringLiteral("11.222.333/0001-81"));
    c.grave<"CPF">(QStringLiteral("123.456.789-09"));
    c.grave<"IE">(QStringLiteral("250"));
    c.grave<"ODOMETRO">(98765);
    c.grave<"SITUACAO">(1);
    c.grave<"PRECODIFERENCIADO">(true);
    c.grave<"SALDO">(TextoToValor(QStringLiteral("-12,34")));
    c.grave<"TIPO">(2);
    c.grave<"LIMITE">(Valor::deInteiro(500));
    c.grave<"RAZAOSOCIAL">(QStringLiteral("JOSE LTDA"));
    c.grave<"APENASPLACASCADASTRADAS">(true);
    c.grave<"GRUPO">(Valor::deInteiro(7));
    c.grave<"PLACAOBRIGATORIA">(true);
    c.grave<"KMOBRIGATORIO">(true);
    c.grave<"BIOMETRIA">(true);
    c.grave<"OPCOES">(1100);

    QByteArray e(484, '\0');
    ponha(e, 0, le(0x01020304, 4));
    ponha(e, 4, "\x01");
    ponha(e, 8, le(777, 4));
    ponha(e, 12, le(123 * 10000, 8));
    ponha(e, 20, str("JOSE"));
    ponha(e, 68, str("RUA A"));
    ponha(e, 116, le(116, 4));
    ponha(e, 120, str("AP 1"));
    ponha(e, 136, str("CENTRO"));
    ponha(e, 162, str("LAGES"));
    ponha(e, 188, str("SC"));
    ponha(e, 191, str("88.500-000"));
    ponha(e, 204, str("ANA"));
    ponha(e, 230, str("4932"));
    ponha(e, 256, str("4933"));
    ponha(e, 282, str("ABC-1234"));
    ponha(e, 291, str("11.222.333/0001-81"));
    ponha(e, 310, str("123.456.789-09"));
    ponha(e, 325, str("250"));
    ponha(e, 344, le(98765, 4));
    ponha(e, 348, le(1, 2));
    ponha(e, 350, "\x01");
    ponha(e, 352, le(-123400, 8));
    ponha(e, 360, le(2, 2));
    ponha(e, 364, le(500 * 10000, 8));
    ponha(e, 372, str("JOSE LTDA"));
    ponha(e, 433, "\x01");
    ponha(e, 436, le(7 * 10000, 8));
    ponha(e, 444, "\x01\x01\x01");
    ponha(e, 448, le(1100, 4));
    ASSERT_EQ(e.size(), 484);
    for (int i = 0; i < 484; ++i) ASSERT_EQ(c.bytes().at(i), e.at(i)) << "offset " << i;
}

TEST(RegistroCliente, IndexEntriesSitAtTheirOffsets) {
    RegIndiceNomeCliente n;
    n.grave<"NOME">(QStringLiteral("ANA"));
    n.grave<"CODIGO">(Valor::deInteiro(5));
    n.grave<"INDEXFIELD">(9);
    QByteArray en(60, '\0');
    ponha(en, 0, str("ANA"));
    ponha(en, 48, le(50000, 8));
    ponha(en, 56, le(9, 4));
    EXPECT_EQ(n.bytes(), en);

    RegCodigoCliente k;
    k.grave<"CHAVE">(Valor::deInteiro(11222333000181));
    k.grave<"INDEXFIELD">(9);
    k.grave<"CODIGOPEMU">(90);
    k.grave<"NOME">(QStringLiteral("ANA"));
    QByteArray ek(64, '\0');
    ponha(ek, 0, le(int64_t(11222333000181) * 10000, 8));
    ponha(ek, 8, le(9, 4));
    ponha(ek, 12, le(90, 4));
    ponha(ek, 16, str("ANA"));
    EXPECT_EQ(k.bytes(), ek);
}

TEST(RegistroCliente, OptionDigitsCountFromTheLeftOfEightDigits) {
    const struct {
        int32_t opcoes;
        bool digito2, nfe;
    } casos[] = {{0, false, false}, {1000000, true, false}, {100000, false, true}, {1100000, true, true},
                 {10000000, false, false}, {11, false, false}};
    for (const auto& c : casos) {
        EXPECT_EQ(ClienteOpcaoDigito2(c.opcoes), c.digito2) << c.opcoes;
        EXPECT_EQ(ClienteExigeNFe(c.opcoes), c.nfe) << c.opcoes;
    }
    EXPECT_EQ(DefinaDigitoOpcaoCliente(0, 3, true), 100000);
    EXPECT_EQ(DefinaDigitoOpcaoCliente(1100000, 3, false), 1000000);
}

TEST(RegistroCliente, AClearedRecordIsACashCustomer) {
    RegCliente c = cliente(3, "X", 9);
    LimpeRegistroCliente(c);
    RegCliente esperado;
    esperado.grave<"TIPO">(4);
    EXPECT_EQ(c, esperado);
}

class BuscaClientes : public ClientesTeste {};

TEST_F(BuscaClientes, FindsACustomerByEachOfHisIdentities) {
    RegCliente excluido = cliente(5, "EXCLUIDO", 55);
    excluido.grave<"DELETED">(true);
    cadastre({cliente(1, "ANA", 123, "", "123.456.789-09", 501), cliente(2, "BETO", 124, "11.222.333/0001-81", "", 502),
              cliente(3, "CAIO", 9999999999999, "", "", 503), excluido});
    RegCliente r;
    ASSERT_TRUE(ReturnCliente_ByIndex(r, 2));
    EXPECT_EQ(r.leia<"NOME">(), "BETO");
    ASSERT_TRUE(ReturnCliente_ByCodigo(r, Valor::deInteiro(123)));
    EXPECT_EQ(r.leia<"INDEXFIELD">(), 1);
    EXPECT_EQ(ReturnIndexCliente_ByCodigo(Valor::deInteiro(9999999999999)), 3);
    ASSERT_TRUE(ReturnCliente_ByCPFCNPJ(r, Valor::deInteiro(12345678909)));
    EXPECT_EQ(r.leia<"NOME">(), "ANA");
    ASSERT_TRUE(ReturnCliente_ByCPFCNPJ(r, Valor::deInteiro(11222333000181)));
    EXPECT_EQ(r.leia<"NOME">(), "BETO");
    ASSERT_TRUE(ReturnCliente_ByCodigoPemu(r, 503));
    EXPECT_EQ(r.leia<"INDEXFIELD">(), 3);
    EXPECT_EQ(ReturnIndexCliente_ByCodigoPemu(502), 2);
    // A deleted customer is read by index and back-office code, but is in no index.
    EXPECT_TRUE(ReturnCliente_ByIndex(r, 5));
    EXPECT_EQ(ReturnIndexCliente_ByCodigoPemu(50), 5);
    EXPECT_EQ(ReturnIndexCliente_ByCodigo(Valor::deInteiro(55)), 0);
    EXPECT_FALSE(ReturnCliente_ByIndex(r, 4));
    EXPECT_FALSE(ReturnCliente_ByCodigo(r, Valor::deInteiro(125)));
}

TEST_F(BuscaClientes, FilesInAnotherCaseAreFoundAfterEachRenameAndTheExactNameWins) {
    cadastre({cliente(1, "ANA", 123), cliente(2, "BETO", 124, "", "123.456.789-09")});
    const QString pasta = frmMain().PastaDados;
    // The three files under the names of one case: 0 as given, 1 small, 2 capitalised.
    auto nomes = [](int caixa) {
        QStringList n{"CLIENTES.DAT", "CLIENTES.COD", "CLIENTES.CPF"};
        for (QString& t : n) t = caixa == 0 ? t : caixa == 1 ? t.toLower() : t.left(1) + t.mid(1, 8).toLower() + t.mid(9).toLower();
        return n;
    };
    RegCliente r;
    for (const int caixa : {1, 2}) {
        SCOPED_TRACE(caixa);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(QFile::rename(caminho(pasta, nomes(caixa - 1)[i]), caminho(pasta, nomes(caixa)[i])));
        ASSERT_TRUE(ReturnCliente_ByCodigo(r, Valor::deInteiro(124)));
        EXPECT_EQ(r.leia<"NOME">(), "BETO");
        ASSERT_TRUE(ReturnCliente_ByCPFCNPJ(r, Valor::deInteiro(12345678909)));
        EXPECT_EQ(r.leia<"NOME">(), "BETO");
    }
    // Another till writes the data file in the given case: that one is read from then on.
    QFile antigo(caminho(pasta, nomes(2)[0]));
    ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
    QByteArray bytes = antigo.readAll();
    antigo.close();
    bytes.replace(RegCliente::Tamanho, RegCliente::Tamanho, cliente(2, "BETA", 124, "", "123.456.789-09").bytes());
    QFile novo(caminho(pasta, "CLIENTES.DAT"));
    ASSERT_TRUE(novo.open(QIODevice::WriteOnly));
    ASSERT_EQ(novo.write(bytes), bytes.size());
    novo.close();
    ASSERT_TRUE(ReturnCliente_ByCodigo(r, Valor::deInteiro(124)));
    EXPECT_EQ(r.leia<"NOME">(), "BETA");
}

TEST_F(BuscaClientes, TheNamePositionIsTheFirstNameBeginningWithTheTextOrTheFirstOfItsLetter) {
    // Halved in a small index, and through the block marks of a large one.
    for (const int32_t quantos : {30, 4200}) {
        SCOPED_TRACE(quantos);
        QByteArray dat;
        for (int32_t i = 1; i <= quantos; ++i)
            dat += cliente(i, (QStringLiteral("%1 %2").arg(i % 3 ? "CLIENTE" : "BETO").arg(i * 7 % quantos, 5, 10, QChar('0'))).toUtf8().constData(), i).bytes();
        QFile f(ArquivoClientes());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(dat), dat.size());
        f.close();
        RecrieIndicesClientesComProgresso();
        std::vector<QString> nomes;
        VarraArquivo<LayoutIndiceNomeCliente>(ArquivoIndiceNomesClientes(), [&](const RegIndiceNomeCliente& e, int64_t) {
            nomes.push_back(e.leia<"NOME">());
            return false;
        });
        ASSERT_EQ(nomes.size(), size_t(quantos));
        // The first name beginning with the text, else the first of its letter, else the top.
        auto primeiro = [&](const QString& inicio) {
            for (const QString& t : {inicio, inicio.left(1)}) {
                const auto i = std::find_if(nomes.begin(), nomes.end(), [&](const QString& n) { return n.startsWith(t); });
                if (i != nomes.end()) return int32_t(i - nomes.begin());
            }
            return 0;
        };
        for (const QString& texto : {nomes.front(), nomes.back(), nomes[nomes.size() / 2], nomes[nomes.size() / 3],
                                     QStringLiteral("CLIENTE 0001"), QStringLiteral("B"), QStringLiteral("CLIENTE")}) {
            SCOPED_TRACE(texto.toStdString());
            RegIndiceNomeCliente e;
            EXPECT_EQ(PosicaoNomeCliente(texto, &e), primeiro(texto));
            EXPECT_EQ(e.leia<"NOME">(), nomes[size_t(primeiro(texto))]);
        }
        // None begins with the text: the first of its letter; none of its letter: the top.
        EXPECT_EQ(PosicaoNomeCliente(QStringLiteral("CX")), primeiro(QStringLiteral("C")));
        EXPECT_EQ(PosicaoNomeCliente(QStringLiteral("BZ")), primeiro(QStringLiteral("B")));
        EXPECT_EQ(PosicaoNomeCliente(QStringLiteral("ZECA")), 0);
    }
}

TEST_F(BuscaClientes, ACustomerWithCnpjAndCpfIsIndexedByTheCnpjAndSharedDocumentsListBoth) {
    cadastre({cliente(1, "ANA", 1, "11.222.333/0001-81", "123.456.789-09"), cliente(2, "BIA", 2, "11222333000181"),
              cliente(3, "CIA", 3, "", "")});
    RegCliente r;
    EXPECT_FALSE(ReturnCliente_ByCPFCNPJ(r, Valor::deInteiro(12345678909)));
    ASSERT_TRUE(ReturnCliente_ByCPFCNPJ(r, Valor::deInteiro(11222333000181)));
    EXPECT_EQ(r.leia<"INDEXFIELD">(), 1);
    QStringList lista;
    ListeCPFCNPJClientes(lista, Valor::deInteiro(11222333000181));
    EXPECT_EQ(lista, QStringList({"1", "2"}));
    ListeCPFCNPJClientes(lista, Valor::deInteiro(1));
    EXPECT_TRUE(lista.isEmpty());
}

TEST_F(BuscaClientes, NextRecordIndex) {
    EXPECT_EQ(ReturnNextCodCliente(), 1);
    escrevaBytes("CLIENTES.DAT", {});
    EXPECT_EQ(ReturnNextCodCliente(), 1);
    escreva<LayoutCliente>("CLIENTES.DAT", {cliente(7, "A", 1), cliente(41, "B", 2)});
    EXPECT_EQ(ReturnNextCodCliente(), 42);
}

// An index entry left by an edit (or damaged) that now leads to a record of another code or
// document must not hand out that other customer.
TEST_F(BuscaClientes, AStaleEntryNeverGivesAnotherCustomer) {
    cadastre({cliente(1, "ANA", 100, "", "123.456.789-09"), cliente(2, "BIA", 200, "", "987.654.321-00")});
    // Ana's code and document change in the record file behind the indexes' back.
    RegCliente ana = cliente(1, "ANA", 300, "", "111.111.111-11");
    escreva<LayoutCliente>("CLIENTES.DAT", {ana, cliente(2, "BIA", 200, "", "987.654.321-00")});
    RegCliente r;
    EXPECT_EQ(BusqueCliente_ByCodigo(Valor::deInteiro(100), r), BuscaCliente::Inconsistente);
    EXPECT_EQ(BusqueCliente_ByCPFCNPJ(Valor::deInteiro(12345678909), r), BuscaCliente::Inconsistente);
    EXPECT_EQ(BusqueCliente_ByCodigo(Valor::deInteiro(200), r), BuscaCliente::Encontrado);
    EXPECT_EQ(r.leia<"NOME">(), "BIA");
}

TEST_F(BuscaClientes, GarbageAndCutFilesFailCleanly) {
    cadastre({cliente(1, "ANA", 100, "", "123.456.789-09"), cliente(2, "BIA", 200)});
    const struct {
        const char* caso;
        QByteArray dat;
    } casos[] = {
        {"lixo", QByteArray(3 * 484 + 100, '\xA7')},
        {"cortado", cliente(1, "ANA", 100).bytes().left(300)},
        {"vazio", QByteArray()},
        {"registro trocado", cliente(9, "ZECA", 100).bytes() + cliente(2, "BIA", 200).bytes()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        escrevaBytes("CLIENTES.DAT", c.dat);
        RegCliente r;
        EXPECT_FALSE(ReturnCliente_ByIndex(r, 1));
        EXPECT_FALSE(ReturnCliente_ByCodigo(r, Valor::deInteiro(100)));
        EXPECT_FALSE(ReturnCliente_ByCPFCNPJ(r, Valor::deInteiro(12345678909)));
        EXPECT_GE(ReturnNextCodCliente(), -1);
    }
    // Garbage in the indexes themselves.
    escreva<LayoutCliente>("CLIENTES.DAT", {cliente(1, "ANA", 100)});
    escrevaBytes("CLIENTES.COD", QByteArray(64 * 12 + 5, '\x55'));
    RegCliente r;
    EXPECT_FALSE(ReturnCliente_ByCodigo(r, Valor::deInteiro(100)));
}

TEST_F(BuscaClientes, TheBalanceIsAddedInPlaceAndTheSettingOffLeavesItAlone) {
    cadastre({cliente(1, "ANA", 100), cliente(2, "BIA", 200)});
    ASSERT_TRUE(AtualizeSaldoCliente(2, -1, TextoToValor(QStringLiteral("10,50"))));
    ASSERT_TRUE(AtualizeSaldoCliente(2, +1, TextoToValor(QStringLiteral("0,25"))));
    RegCliente r;
    ASSERT_TRUE(ReturnCliente_ByIndex(r, 2));
    EXPECT_EQ(r.leia<"SALDO">(), TextoToValor(QStringLiteral("-10,25")));
    EXPECT_FALSE(AtualizeSaldoCliente(3, 1, Valor::deInteiro(1)));

    configClientes().SaldoClientes = false;
    const QByteArray antes = leia("CLIENTES.DAT");
    EXPECT_TRUE(AtualizeSaldoCliente(2, 1, Valor::deInteiro(5)));
    EXPECT_EQ(leia("CLIENTES.DAT"), antes);
}

TEST_F(BuscaClientes, TheStampIsTheRecordSize) {
    EXPECT_EQ(LeiaVersaoClientes(), 0);
    ASSERT_TRUE(SalveVersaoClientes());
    EXPECT_EQ(leia("CLIENTES.BD").trimmed(), "484");
    EXPECT_EQ(LeiaVersaoClientes(), 484);
}

TEST(ParametrosClientes, TheFirstLineOfTheCodeGivesTheRest) {
    ParametrosClientes() = {" 12=DESCONTO;5 ", "120=X", "12=SEGUNDA"};
    EXPECT_EQ(ReturnParametroCliente(12), "DESCONTO;5");
    EXPECT_EQ(ReturnParametroCliente(120), "X");
    EXPECT_EQ(ReturnParametroCliente(1), "");
    ParametrosClientes().clear();
}

}  // namespace
