// What a handheld terminal recorded with a fueling comes into the sale: the consumer's document,
// plate, odometer and requisition, and the payments taken on the terminal, in their order.
#include "abastecimentos_teste.h"

#include "registry/clientes/clientes.h"
#include "customers/registry/manutencao_clientes.h"
#include "pumps/consumidor_abastecimento.h"
#include "registry/precos/precos_especiais.h"
#include "sales/cliente/frmvendas_clienteid.h"
#include "sales/cliente/identificacao_cliente.h"

namespace {

class ConsumidorTest : public AbastecimentosTeste {
protected:
    void consumidor(int32_t id, const QString& cliente, const QString& placa, int km, const QString& requisicao) {
        execute({QString("update ABASTECIMENTOS set CONSUMIDOR_ID = '%1', PLACA = '%2', KM = %3, REQUISICAO_ID = '%4' "
                         "where INDEXFIELD = %5")
                     .arg(cliente, placa)
                     .arg(km)
                     .arg(requisicao)
                     .arg(id)});
    }
    void pagamento(int32_t id, int seq, int forma, const char* valor, int codtrans, const char* nsu, const char* host,
                   int vendedor) {
        execute({QString("insert into ABASTECIMENTOS_PGTO (INDEXFIELD, SEQ, FORMA_PGTO, VALOR, SITEF_CODTRANS, "
                         "SITEF_NSU_SITEF, SITEF_NSU_HOST, VERUZID_CODPEMUVEND) values (%1, %2, %3, %4, %5, '%6', '%7', %8)")
                     .arg(id)
                     .arg(seq)
                     .arg(forma)
                     .arg(QLatin1String(valor))
                     .arg(codtrans)
                     .arg(QLatin1String(nsu), QLatin1String(host))
                     .arg(vendedor)});
    }
    // A price group with one rule: the first demo product at a fixed price.
    void grupoPrecos(int32_t grupo) {
        RegProduto produto;
        ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(TextoInteiroToValor(CodigoDemo(0)), produto));
        RegGrupoPreco g;
        g.grave<"INDEXFIELD">(grupo);
        g.grave<"NOME">(QStringLiteral("POS"));
        ASSERT_EQ(GraveGrupoPreco(g), 0);
        RegGrupoPrecoProduto r;
        r.grave<"GRUPO">(grupo);
        r.grave<"TIPO">(0);
        r.grave<"CODIGO">(produto.leia<"CODIGOPEMU">());
        r.grave<"REGRA">(QStringLiteral("VF"));
        r.grave<"VALOR">(Valor::deInteiro(2));
        ASSERT_EQ(GraveGrupoPrecoProduto(r), 0);
    }
    void cliente(int32_t indice, int64_t codigo, int32_t codigoPemu, int16_t tipo) {
        RegCliente c;
        LimpeRegistroCliente(c);
        c.grave<"INDEXFIELD">(indice);
        c.grave<"NOME">(QStringLiteral("FROTA DO POS"));
        c.grave<"RAZAOSOCIAL">(QStringLiteral("FROTA DO POS"));
        c.grave<"CODIGO">(Valor::deInteiro(codigo));
        c.grave<"CODIGOPEMU">(codigoPemu);
        c.grave<"TIPO">(tipo);
        ASSERT_EQ(SalveIndicesCliente(c), 0);
    }
    // The identification the fueling opens runs its automatic identification.
    void identificacaoAutomatica(QString* cliente, QString* info) {
        operador_.conduza(TfrmVendas_ClienteID::NomeForma, [cliente, info](QDialog& d) {
            IdentificacaoCliente& id = static_cast<TfrmVendas_ClienteID&>(d).logica();
            *cliente = id.texto(IdentificacaoCliente::Campo::Cliente);
            *info = id.texto(IdentificacaoCliente::Campo::Info);
            id.TimerIdentificacaoAutomatica();
            return id.resultado();
        });
    }
};

QString nsu(const QString& a, const QString& b) {
    const QChar f(0xFE);
    return f + a + f + f + b + f + f + f + f + f;
}

TEST_F(ConsumidorTest, StatusOfALiveFuelingOnly) {
    const int32_t id = abasteca("01", "10,000");
    int64_t status = 5;
    EXPECT_FALSE(StatusAbastecimento(0, status));
    EXPECT_EQ(status, 0);
    execute({QString("update ABASTECIMENTOS set STATUS = '01200000000000' where INDEXFIELD = %1").arg(id)});
    EXPECT_TRUE(StatusAbastecimento(id, status));
    EXPECT_EQ(status, 1200000000000);
    execute({QString("update ABASTECIMENTOS set DELETED = 'T' where INDEXFIELD = %1").arg(id)});
    EXPECT_FALSE(StatusAbastecimento(id, status));
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(StatusAbastecimento(id + 1, status));
}

TEST_F(ConsumidorTest, APaymentReceivedElsewhereAndTheConsumerDataOfThePaymentScreen) {
    int32_t id = abasteca("01", "10,000");
    const struct {
        const char* status;
        bool fora;
    } casos[] = {
        {"01100000000000", true},  {"01200000000000", true},  {"01000000000000", false},
        {"01300000000000", false}, {"00100000000000", false}, {"00200000000000", false},
    };
    for (const auto& c : casos) {
        execute({QString("update ABASTECIMENTOS set STATUS = '%1' where INDEXFIELD = %2").arg(c.status).arg(id)});
        EXPECT_EQ(AbastecimentoRecebidoFora(id), c.fora) << c.status;
    }
    execute({QString("update ABASTECIMENTOS set STATUS = '01100000000000', DELETED = 'T' where INDEXFIELD = %1").arg(id)});
    EXPECT_FALSE(AbastecimentoRecebidoFora(id)) << "a deleted fueling is nobody's";

    // The payment screen brings the sale's fueling's consumer and keeps its handheld payments.
    id = abasteca("01", "10,000", "5,000");
    consumidor(id, "CPFCNPJ:12345678909", "abc1234", 0, "");
    abraTela();
    tela().QEVO_CodigoGravacao_Abastecimento = id;
    EXPECT_FALSE(TragaDadosConsumidorAbastecimento(tela())) << "no handheld payment";
    EXPECT_EQ(tela().CNPJ(), "12345678909");
    pagamento(id, 1, 3, "50.00", 1, "111", "H1", 14);
    ASSERT_TRUE(TragaDadosConsumidorAbastecimento(tela()));
    EXPECT_EQ(tela().VendedorPOS, 14);
    EXPECT_EQ(tela().PagamentosPOS_Formas, QStringList({"3"}));
    EXPECT_EQ(tela().PagamentosPOS_Valores, QStringList({"50,00"}));
    EXPECT_EQ(tela().PagamentosPOS_NSU, QStringList({nsu("111", "H1")}));
}

TEST_F(ConsumidorTest, ConsumerDataAndHandheldPaymentsComeIntoTheSale) {
    const int32_t id = abasteca("01", "10,000", "5,000");
    consumidor(id, "CPFCNPJ:12345678909", "abc1234", 123456, "R-77");
    pagamento(id, 2, 7, "20.00", 2, "222", "H2", 15);
    pagamento(id, 1, 3, "30.00", 1, "111", "H1", 14);
    abraTela();
    PagamentosPOS p;
    ASSERT_TRUE(DadosConsumidorAbastecimento(id, tela(), p, {0, 0}));
    EXPECT_EQ(tela().CNPJ(), "12345678909");
    EXPECT_EQ(tela().Placa(), "ABC-1234");
    EXPECT_EQ(tela().Odometro(), "123456");
    EXPECT_EQ(tela().Info(), "REQUISICAO: R-77");
    EXPECT_EQ(p.Formas, (QStringList{"3", "7"}));
    EXPECT_EQ(p.Valores, (QStringList{"30,00", "20,00"}));
    EXPECT_EQ(p.NSU, (QStringList{nsu("111", "H1"), nsu("222", "H2")}));
    EXPECT_EQ(p.VendedorPOS, 15) << "the last payment's seller";
    // The first payment is a debit and no group is set for it: the table is cleared, none loaded,
    // and no password asked.
    EXPECT_TRUE(tela().PrecosEspeciais.PrecosEspeciaisProduto.isEmpty());
    EXPECT_EQ(tela().PrecosEspeciais.SenhaTabelaEspecial, 0);
}

TEST_F(ConsumidorTest, TheFirstHandheldPaymentChoosesThePriceTableWithoutPassword) {
    grupoPrecos(4);
    const int32_t id = abasteca("01", "10,000", "5,000");
    pagamento(id, 1, 3, "50.00", 1, "111", "H1", 14);
    abraTela();
    const struct {
        int32_t debito, credito;
        bool carregada;
    } casos[] = {{4, 9, true}, {0, 4, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.debito);
        tela().PrecosEspeciais.PrecosEspeciaisProduto = QStringList{"anterior"};
        tela().PrecosEspeciais.SenhaTabelaEspecial = 77;
        PagamentosPOS p;
        ASSERT_TRUE(DadosConsumidorAbastecimento(id, tela(), p, {c.debito, c.credito}));
        EXPECT_EQ(tela().PrecosEspeciais.PrecosEspeciaisProduto.size(), c.carregada ? 1 : 0)
            << tela().PrecosEspeciais.PrecosEspeciaisProduto.join(',').toStdString();
        EXPECT_FALSE(tela().PrecosEspeciais.PrecosEspeciaisProduto.contains("anterior"));
        EXPECT_EQ(tela().PrecosEspeciais.SenhaTabelaEspecial, 0);
    }
}

TEST_F(ConsumidorTest, ABackOfficeCustomerCodeIdentifiesTheCustomerOfTheFueling) {
    cliente(1, 321, 501, TipoCliente::Correntista);
    const int32_t id = abasteca("01", "10,000", "5,000");
    consumidor(id, "CODPEMU:501", "ABC1234", 0, "R-9");
    pagamento(id, 1, 1000, "50.00", 0, "", "", 0);
    abraTela();
    QString codigo, info;
    identificacaoAutomatica(&codigo, &info);
    PagamentosPOS p;
    ASSERT_TRUE(DadosConsumidorAbastecimento(id, tela(), p, {}));
    EXPECT_EQ(codigo, "321") << "opened with the customer's identification code";
    EXPECT_EQ(info, "REQUISICAO: R-9");
    EXPECT_TRUE(tela().ClienteSelected);
    EXPECT_EQ(tela().clienteCodigo(), 1);
    EXPECT_TRUE(tela().ClienteDoAbastecimento);
    EXPECT_EQ(tela().Placa(), "ABC-1234");
    EXPECT_EQ(tela().Info(), "REQUISICAO: R-9");
    // A code no customer has opens nothing; the plate still comes.
    tela().PrepareNovaVenda();
    consumidor(id, "CODPEMU:777", "XYZ9876", 0, "");
    ASSERT_TRUE(DadosConsumidorAbastecimento(id, tela(), p, {}));
    EXPECT_FALSE(tela().ClienteSelected);
    EXPECT_FALSE(tela().ClienteDoAbastecimento);
    EXPECT_EQ(tela().Placa(), "XYZ-9876");
}

TEST_F(ConsumidorTest, ACashCustomerKeepsTheSalesPriceTable) {
    grupoPrecos(4);
    cliente(1, 321, 501, TipoCliente::AVista);
    const int32_t id = abasteca("01", "10,000", "5,000");
    consumidor(id, "CODPEMU:501", "", 0, "");
    pagamento(id, 1, 3, "50.00", 1, "111", "H1", 14);
    abraTela();
    QString codigo, info;
    identificacaoAutomatica(&codigo, &info);
    PagamentosPOS p;
    ASSERT_TRUE(DadosConsumidorAbastecimento(id, tela(), p, {4, 4}));
    EXPECT_TRUE(tela().PrecosEspeciais.PrecosEspeciaisProduto.isEmpty()) << "no handheld group for him";
    EXPECT_EQ(tela().PrecosEspeciais.SenhaTabelaEspecial, 0);
}

TEST_F(ConsumidorTest, EdgesOfTheConsumerData) {
    const int32_t id = abasteca("01", "10,000", "5,000");
    consumidor(id, "", "ABC123", 0, "");
    pagamento(id, 1, 1000, "50.00", 0, "", "", 0);
    abraTela();
    tela().DefinaCampo(CampoVenda::Odometro, "999");
    tela().DefinaCampo(CampoVenda::Placa, "XYZ-9876");
    tela().PrecosEspeciais.PrecosEspeciaisProduto = QStringList{"anterior"};
    tela().PrecosEspeciais.SenhaTabelaEspecial = 77;
    PagamentosPOS p;
    ASSERT_TRUE(DadosConsumidorAbastecimento(id, tela(), p, {4, 9}));
    EXPECT_EQ(tela().Placa(), "XYZ-9876") << "a plate of six characters is ignored";
    EXPECT_EQ(tela().Odometro(), "") << "no odometer clears the typed one";
    EXPECT_EQ(tela().PrecosEspeciais.PrecosEspeciaisProduto, QStringList{"anterior"})
        << "a customer voucher keeps the table";
    EXPECT_EQ(tela().PrecosEspeciais.SenhaTabelaEspecial, 0);
    // No payment on a handheld: false, nothing listed.
    const int32_t b = abasteca("02", "5,000", "5,000");
    consumidor(b, "CPFCNPJ:11122233344", "", 0, "");
    EXPECT_FALSE(DadosConsumidorAbastecimento(b, tela(), p, {}));
    EXPECT_TRUE(p.Formas.isEmpty() && p.Valores.isEmpty() && p.NSU.isEmpty());
    EXPECT_EQ(tela().CNPJ(), "11122233344");
    // A customer already identified by hand: refused, nothing touched.
    tela().DefinaCampo(CampoVenda::CNPJ, QString());
    tela().ClienteSelected = true;
    espereMensagem("Dados do cliente foram inseridos manualmente, impossibilitando esta venda!\rEste abastecimento "
                   "possui dados do consumidor vinculados.\rEstes dados serão automaticamente informados no documento "
                   "fiscal!");
    EXPECT_FALSE(DadosConsumidorAbastecimento(b, tela(), p, {}));
    EXPECT_EQ(tela().CNPJ(), "");
    tela().ClienteSelected = false;
}

}  // namespace
