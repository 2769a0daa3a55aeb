#include "clientes_teste.h"

#include "common/ordenacao.h"
#include "common/texto.h"
#include "data/records/chave_texto.h"
#include "data/records/conversores.h"
#include "data/records/estampas.h"

#include <QFile>

#include <map>

namespace {

template <class L>
std::vector<Registro<L>> registros(const QByteArray& bytes) {
    std::vector<Registro<L>> r;
    for (qsizetype i = 0; i + Registro<L>::Tamanho <= bytes.size(); i += Registro<L>::Tamanho)
        r.push_back(Registro<L>::deBytes(bytes.mid(i, Registro<L>::Tamanho)));
    return r;
}

class IndicesClientes : public ClientesTeste {
protected:
    // The name and code indexes hold exactly one entry per customer not deleted, with his name,
    // code and back-office code, in their orders; every customer is found by his code and name.
    // With documentos, the same for CLIENTES.CPF.
    void confiraIndices(bool documentos) {
        const auto clientes = registros<LayoutCliente>(leia("CLIENTES.DAT"));
        std::map<int32_t, RegCliente> vivos;
        for (const RegCliente& c : clientes)
            if (!c.leia<"DELETED">()) vivos[c.leia<"INDEXFIELD">()] = c;

        const auto nomes = registros<LayoutIndiceNomeCliente>(leia("CLIENTES.IDX"));
        ASSERT_EQ(nomes.size(), vivos.size());
        for (size_t i = 0; i < nomes.size(); ++i) {
            const auto& e = nomes[i];
            ASSERT_TRUE(vivos.count(e.leia<"INDEXFIELD">())) << e.leia<"INDEXFIELD">();
            const RegCliente& c = vivos[e.leia<"INDEXFIELD">()];
            EXPECT_EQ(e.leia<"NOME">(), PrimeiraLetraMaiuscula(c.leia<"NOME">()));
            EXPECT_EQ(e.leia<"CODIGO">(), c.leia<"CODIGO">());
            if (i > 0) {
                EXPECT_LE(ComparaChavesTexto(nomes[i - 1].leia<"NOME">(), e.leia<"NOME">(), ComparaTextos), 0)
                    << "nome fora de ordem em " << i;
            }
        }
        std::set<int32_t> naoVistos;
        for (const auto& [k, c] : vivos) naoVistos.insert(k);
        for (const auto& e : nomes) naoVistos.erase(e.leia<"INDEXFIELD">());
        EXPECT_TRUE(naoVistos.empty());

        confiraChaves("CLIENTES.COD", vivos, [](const RegCliente& c) { return c.leia<"CODIGO">(); }, false);
        if (documentos)
            confiraChaves("CLIENTES.CPF", vivos, [](const RegCliente& c) { return DocumentoCliente(c); }, true);

        for (const auto& [indice, c] : vivos) {
            RegCliente r;
            ASSERT_TRUE(ReturnCliente_ByCodigo(r, c.leia<"CODIGO">())) << indice;
            // Two customers may share a code: the first of it is found.
            EXPECT_EQ(r.leia<"CODIGO">(), c.leia<"CODIGO">());
            if (documentos && DocumentoCliente(c) > Valor()) {
                QStringList lista;
                ListeCPFCNPJClientes(lista, DocumentoCliente(c));
                EXPECT_TRUE(lista.contains(QString::number(indice))) << indice;
            }
        }
    }

    void confiraChaves(const QString& arquivo, std::map<int32_t, RegCliente>& vivos,
                       const std::function<Valor(const RegCliente&)>& chave, bool soComDocumento) {
        SCOPED_TRACE(arquivo.toStdString());
        const auto entradas = registros<LayoutCodigoCliente>(leia(arquivo));
        size_t esperadas = 0;
        for (const auto& [k, c] : vivos)
            if (!soComDocumento || !c.leia<"CNPJ">().trimmed().isEmpty() || !c.leia<"CPF">().trimmed().isEmpty())
                ++esperadas;
        ASSERT_EQ(entradas.size(), esperadas);
        for (size_t i = 0; i < entradas.size(); ++i) {
            const auto& e = entradas[i];
            ASSERT_TRUE(vivos.count(e.leia<"INDEXFIELD">()));
            const RegCliente& c = vivos[e.leia<"INDEXFIELD">()];
            EXPECT_EQ(e.leia<"CHAVE">(), chave(c));
            EXPECT_EQ(e.leia<"CODIGOPEMU">(), c.leia<"CODIGOPEMU">());
            EXPECT_EQ(e.leia<"NOME">(), c.leia<"NOME">());
            if (i > 0) {
                EXPECT_LE(entradas[i - 1].leia<"CHAVE">(), e.leia<"CHAVE">());
            }
        }
    }

    static std::vector<RegCliente> base() {
        return {cliente(1, "MARIA", 500, "", "123.456.789-09"), cliente(2, "ÁLVARO", 20, "11.222.333/0001-81"),
                cliente(3, "ZECA", 7000), cliente(4, "ANA", 20, "", "98765432100"), cliente(5, "bruno", 1),
                cliente(6, "MARIA", 499), cliente(7, "1 POSTO", 42), cliente(8, "-TRACO", 43),
                cliente(9, "CARLOS", 44), cliente(10, "DIEGO", 45), cliente(11, "ELIS", 46)};
    }
};

TEST_F(IndicesClientes, InsertsUpdatesAndExclusionsKeepTheIndexesWithTheFile) {
    for (const RegCliente& c : base()) ASSERT_EQ(SalveIndicesCliente(c), 0);
    RecrieIndiceCPFClientes();
    confiraIndices(true);

    // An edit: the old entries and record go, the new record comes back under the same index.
    ASSERT_EQ(RemovaClienteParaRegravar(6), 0);
    ASSERT_EQ(SalveIndicesCliente(cliente(6, "OTAVIO", 9)), 0);
    // The sales balance is kept by an edit that starts from the stored record.
    ASSERT_EQ(ExcluaCliente(3), 0);
    RegCliente r;
    ASSERT_TRUE(ReturnCliente_ByIndex(r, 3));
    EXPECT_TRUE(r.leia<"DELETED">());
    EXPECT_FALSE(ReturnCliente_ByCodigo(r, Valor::deInteiro(7000)));
    RecrieIndiceCPFClientes();
    confiraIndices(true);
    ASSERT_TRUE(ReturnCliente_ByCodigo(r, Valor::deInteiro(9)));
    EXPECT_EQ(r.leia<"NOME">(), "OTAVIO");

    // The rebuilds, one index at a time and all in one pass, agree with the writers.
    const QByteArray idx = leia("CLIENTES.IDX"), cod = leia("CLIENTES.COD");
    RecrieIndicesClientes();
    confiraIndices(true);
    RecrieIndicesClientesComProgresso();
    confiraIndices(true);
    EXPECT_EQ(registros<LayoutIndiceNomeCliente>(leia("CLIENTES.IDX")).size(),
              registros<LayoutIndiceNomeCliente>(idx).size());
    EXPECT_EQ(registros<LayoutCodigoCliente>(leia("CLIENTES.COD")).size(), registros<LayoutCodigoCliente>(cod).size());
}

TEST_F(IndicesClientes, AnAccentedFirstLetterGoesPlainIntoTheNameIndexOnly) {
    ASSERT_EQ(SalveIndicesCliente(cliente(1, "ÉRICO", 1)), 0);
    EXPECT_EQ(registros<LayoutIndiceNomeCliente>(leia("CLIENTES.IDX")).at(0).leia<"NOME">(), "ERICO");
    RegCliente r;
    ASSERT_TRUE(ReturnCliente_ByIndex(r, 1));
    EXPECT_EQ(r.leia<"NOME">(), texto("ÉRICO"));
}

// Two customers of one code: removing the second's entry leaves the first's.
TEST_F(IndicesClientes, RemovingACodeEntryRemovesThatCustomersOwn) {
    ASSERT_EQ(SalveIndicesCliente(cliente(1, "ANA", 20)), 0);
    ASSERT_EQ(SalveIndicesCliente(cliente(2, "BIA", 20)), 0);
    ASSERT_EQ(SalveIndicesCliente(cliente(3, "CAIO", 30)), 0);
    ASSERT_TRUE(RemovaIndiceCodigoCliente(Valor::deInteiro(20), 1));
    const auto cod = registros<LayoutCodigoCliente>(leia("CLIENTES.COD"));
    ASSERT_EQ(cod.size(), 2u);
    EXPECT_EQ(cod.at(0).leia<"INDEXFIELD">(), 2);
    EXPECT_FALSE(RemovaIndiceCodigoCliente(Valor::deInteiro(20), 1));
    EXPECT_FALSE(RemovaIndiceCodigoCliente(Valor::deInteiro(30), 2));
}

TEST_F(IndicesClientes, MissingIndexesAreRebuiltAndAFileOfDeletedCustomersLeavesNone) {
    escreva<LayoutCliente>("CLIENTES.DAT", {cliente(1, "ANA", 1, "", "123.456.789-09"), cliente(2, "BIA", 2)});
    VerifiqueIndicesClientes();
    confiraIndices(true);
    EXPECT_TRUE(logContem("", "Indices regerados!"));

    RegCliente a = cliente(1, "ANA", 1), b = cliente(2, "BIA", 2);
    a.grave<"DELETED">(true);
    b.grave<"DELETED">(true);
    escreva<LayoutCliente>("CLIENTES.DAT", {a, b});
    RecrieIndicesClientesComProgresso();
    EXPECT_FALSE(QFile::exists(dados("CLIENTES.IDX")));
    EXPECT_FALSE(QFile::exists(dados("CLIENTES.COD")));
    EXPECT_FALSE(QFile::exists(dados("CLIENTES.CPF")));
    RecrieIndicesClientes();
    EXPECT_FALSE(QFile::exists(dados("CLIENTES.IDX")));
}

// A file of each older size, converted step by step to the present layout, keeps every
// customer's identities, and the indexes rebuilt over it find them all.
TEST_F(IndicesClientes, AFileOfEachOlderSizeIsConvertedAndIndexed) {
    const ArquivoConvertivel* arquivo = ArquivoConvertivelPorEstampa(QStringLiteral("CLIENTES.BD"));
    ASSERT_NE(arquivo, nullptr);
    const struct {
        int32_t estampa;
        int tamanho;
    } casos[] = {{0, 360}, {364, 364}, {372, 372}, {416, 416}, {424, 424}, {428, 428}, {464, 464}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.estampa);
        QFile::remove(dados("CLIENTES.IDX"));
        QFile::remove(dados("CLIENTES.COD"));
        QFile::remove(dados("CLIENTES.CPF"));
        QFile::remove(dados("CLIENTES.BD"));
        QByteArray antigo;
        for (const RegCliente& c : base()) antigo += c.bytes().left(caso.tamanho);
        escrevaBytes("CLIENTES.DAT", antigo);
        if (caso.estampa) {
            ASSERT_TRUE(GraveEstampa(dados("CLIENTES.BD"), caso.estampa));
        }
        for (int32_t estampa = caso.estampa; estampa != 484;) {
            const PassoConversao* passo = arquivo->passo(estampa);
            ASSERT_NE(passo, nullptr) << estampa;
            ASSERT_TRUE(ConvertaPasso(*arquivo, *passo, {[](const QString&) {}, [](int) {}}));
            estampa = passo->tamanhoNovo;
        }
        EXPECT_EQ(LeiaVersaoClientes(), 484);
        const auto convertidos = registros<LayoutCliente>(leia("CLIENTES.DAT"));
        ASSERT_EQ(convertidos.size(), base().size());
        for (size_t i = 0; i < convertidos.size(); ++i) {
            EXPECT_EQ(convertidos[i].leia<"INDEXFIELD">(), base()[i].leia<"INDEXFIELD">());
            EXPECT_EQ(convertidos[i].leia<"NOME">(), base()[i].leia<"NOME">());
            EXPECT_EQ(DocumentoCliente(convertidos[i]), DocumentoCliente(base()[i]));
        }
        VerifiqueIndicesClientes();
        confiraIndices(true);
        RegCliente r;
        ASSERT_TRUE(ReturnCliente_ByCPFCNPJ(r, Valor::deInteiro(11222333000181)));
        EXPECT_EQ(r.leia<"INDEXFIELD">(), 2);
    }
}

}  // namespace
