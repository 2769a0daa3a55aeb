#include "clientes_teste.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "customers/registry/placas_clientes.h"

#include <QFile>

namespace {

RegPlacaCliente placa(int32_t cliente, const char* texto, const char* descricao = "") {
    RegPlacaCliente p;
    p.grave<"INDEXFIELD">(cliente);
    p.grave<"PLACA">(QString::fromLatin1(texto));
    p.grave<"DESCRICAO">(QString::fromLatin1(descricao));
    return p;
}

class PlacasClientes : public ClientesTeste {};

TEST_F(PlacasClientes, APlateFindsItsOwnersWithOrWithoutTheHyphen) {
    for (const auto& p : {placa(2, "ABC-1234", "GOL"), placa(1, "XYZ-0001", "UNO"), placa(1, "ABC-1234", "FUSCA"),
                          placa(1, "AAA-0000", "KA")})
        ASSERT_EQ(SalvePlacaCliente(p), 0);
    EXPECT_EQ(ReturnIndexCliente_ByPlaca("ABC1234"), 1);
    EXPECT_EQ(ReturnIndexCliente_ByPlaca("ABC-1234"), 1);
    EXPECT_EQ(ReturnIndexCliente_ByPlaca("ABC123"), 0);
    EXPECT_EQ(ReturnIndexCliente_ByPlaca("abc-1234"), 0);
    QStringList donos;
    ASSERT_TRUE(ListeClientes_ByPlaca("ABC1234", donos));
    EXPECT_EQ(donos, QStringList({"1", "2"}));
    EXPECT_FALSE(ListeClientes_ByPlaca("QQQ-9999", donos));
    EXPECT_TRUE(donos.isEmpty());

    QStringList placas;
    ASSERT_TRUE(ListePlacasCliente(1, placas));
    EXPECT_EQ(placas.size(), 3);
    EXPECT_EQ(ReturnCampo(0, DelimitadorCampos, placas.at(0)), "AAA-0000");
    EXPECT_EQ(ReturnCampo(1, DelimitadorCampos, placas.at(1)), "FUSCA");
    EXPECT_FALSE(ListePlacasCliente(3, placas));
}

// Two plates whose weighted sums are equal are told apart by their text.
TEST_F(PlacasClientes, PlatesOfOneKeyAreToldApartByTheirText) {
    // "ABD-1234" and "ACB-1234" differ by one in two places whose weights differ by one: B,D at
    // 2 and 3 against C,B... find a real pair by search.
    QString a = QStringLiteral("ABC-1234"), b;
    for (char x = 'A'; x <= 'Z' && b.isEmpty(); ++x)
        for (char y = 'A'; y <= 'Z' && b.isEmpty(); ++y)
            for (char z = 'A'; z <= 'Z' && b.isEmpty(); ++z) {
                const QString c = QString("%1%2%3-1234").arg(x).arg(y).arg(z);
                if (c != a && ChavePlaca(c) == ChavePlaca(a)) b = c;
            }
    ASSERT_FALSE(b.isEmpty());
    ASSERT_EQ(SalvePlacaCliente(placa(1, a.toLatin1())), 0);
    ASSERT_EQ(SalvePlacaCliente(placa(2, b.toLatin1())), 0);
    EXPECT_EQ(ReturnIndexCliente_ByPlaca(a), 1);
    EXPECT_EQ(ReturnIndexCliente_ByPlaca(b), 2);
}

TEST_F(PlacasClientes, MessagesOfTodayAreShownOnce) {
    const int32_t hoje = ReturnDiaSerialHoje();
    auto mensagem = [](int32_t codigo, bool excluida, int32_t de, int32_t ate, const char* texto) {
        RegMensagemCliente m;
        m.grave<"CODIGOPEMU">(codigo);
        m.grave<"DELETED">(excluida);
        m.grave<"DIAINICIAL">(de);
        m.grave<"DIAFINAL">(ate);
        m.grave<"MENSAGEM">(QString::fromLatin1(texto));
        return m;
    };
    escreva<LayoutMensagemCliente>("W6169015_PRG.DAT",
                                   {mensagem(5, false, hoje - 3, hoje - 1, "ONTEM"), mensagem(7, false, hoje, hoje, "HOJE"),
                                    mensagem(7, true, hoje, hoje, "EXCLUIDA"), mensagem(7, false, hoje - 9, hoje + 9, "MES"),
                                    mensagem(8, false, hoje, hoje, "OUTRO")});
    EXPECT_EQ(MensagensValidasCliente(7), QStringList({"HOJE", "MES"}));
    EXPECT_TRUE(MensagensValidasCliente(5).isEmpty());
    EXPECT_TRUE(MensagensValidasCliente(0).isEmpty());
    QString visto;
    aceiteDialogo(&visto);
    QString segundo;
    aceiteDialogo(&segundo);
    ExibaMensagemCliente(7);
    EXPECT_EQ(visto, "HOJE");
    EXPECT_EQ(segundo, "MES");
}

TEST_F(PlacasClientes, CitiesAreFoundByWholeNameThenByTheirBeginningInTheState) {
    auto cidade = [](const char* nome, const char* codigo, uint16_t uf) {
        QByteArray r(76, '\0');
        const QByteArray n(nome), c(codigo);
        r[0] = char(n.size());
        r.replace(1, n.size(), n);
        r[61] = char(c.size());
        r.replace(62, c.size(), c);
        r[70] = char(uf & 0xFF);
        r[71] = char(uf >> 8);
        return r;
    };
    QFile f(frmMain().PastaPrograma + "IBGE.DAT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cidade("BOM JESUS", "4202578", 42) + cidade("BOM JESUS", "4302402", 43) +
            cidade("BOM JESUS DO OESTE", "4202578", 42) + cidade("SAO JOSE DOS PINHAIS", "4125506", 41) +
            QByteArray(10, '\x01'));
    f.close();
    CarregueCidadesIBGE();
    EXPECT_EQ(ReturnCodigoIBGE_ByCidadeUF(" bom jesus ", "RS"), 4302402);
    EXPECT_EQ(ReturnCodigoIBGE_ByCidadeUF("BOM JESUS", "sc"), 4202578);
    EXPECT_EQ(ReturnCodigoIBGE_ByCidadeUF("SAO JOSE", "PR"), 4125506);
    EXPECT_EQ(ReturnCodigoIBGE_ByCidadeUF("SAO JOSE", "SC"), 0);
    EXPECT_EQ(ReturnCodigoIBGE_ByCidadeUF("BOM JESUS", "XX"), 0);
    cidadesIBGE() = CidadesIBGE();
}

TEST(EnderecoCliente, OneLineInItsOrder) {
    const struct {
        const char *logradouro, *complemento, *bairro, *cidade, *uf, *cep;
        int numero;
        const char* esperado;
    } casos[] = {
        {"RUA A", "AP 2", "CENTRO", "LAGES", "SC", "88.500-000", 10, "RUA A 10/AP 2, CENTRO, LAGES/SC, CEP 88.500-000"},
        {"RODOVIA BR 116", "", "", "", "", "", 5, "RODOVIA BR 116 N. 5"},
        {"RUA 10A", "", "", "", "", "", 5, "RUA 10A N. 5"},
        {"RUA 9", "", "", "LAGES", "", "", 0, "RUA 9, LAGES"},
        {"", "", "", "LAGES", "SC", "", 3, ""},
    };
    for (const auto& c : casos) {
        RegCliente r;
        r.grave<"LOGRADOURO">(QString::fromLatin1(c.logradouro));
        r.grave<"COMPLEMENTO">(QString::fromLatin1(c.complemento));
        r.grave<"BAIRRO">(QString::fromLatin1(c.bairro));
        r.grave<"CIDADE">(QString::fromLatin1(c.cidade));
        r.grave<"UF">(QString::fromLatin1(c.uf));
        r.grave<"CEP">(QString::fromLatin1(c.cep));
        r.grave<"NUMERO">(c.numero);
        EXPECT_EQ(FormateEnderecoCliente(r), QString::fromLatin1(c.esperado));
    }
}

}  // namespace
