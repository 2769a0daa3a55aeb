// The customer identification of a sale: a customer found by code, by CPF and by plate reaches
// the sales screen with his special prices; the checks keep a bad identification off it.
#include "sales/venda_teste.h"

#include "common/campos.h"
#include "coupon/cupom_registros.h"
#include "coupon/manutencao_cupom.h"
#include "customers/registry/clientes.h"
#include "customers/registry/manutencao_clientes.h"
#include "customers/registry/placas_clientes.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/precos/precos_especiais.h"
#include "sales/cliente/identificacao_cliente.h"

#include <QDir>

namespace {

using C = IdentificacaoCliente::Campo;

RegCliente clienteVenda(int32_t indice, const char* nome, int64_t codigo, const char* cpf, const char* placa,
                        int32_t codigoPemu) {
    RegCliente c;
    LimpeRegistroCliente(c);
    c.grave<"INDEXFIELD">(indice);
    c.grave<"NOME">(QString::fromLatin1(nome));
    c.grave<"RAZAOSOCIAL">(QString::fromLatin1(nome));
    c.grave<"CODIGO">(Valor::deInteiro(codigo));
    c.grave<"CPF">(QString::fromLatin1(cpf));
    c.grave<"PLACA">(QString::fromLatin1(placa));
    c.grave<"CODIGOPEMU">(codigoPemu);
    c.grave<"TIPO">(TipoCliente::Correntista);
    return c;
}

class IdentificacaoClienteVenda : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        configClientes() = ConfigClientes();
        // Ana buys the first demo product at 10% off.
        RegProduto p;
        ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(TextoInteiroToValor(CodigoDemo(0)), p));
        RegGrupoPreco g;
        g.grave<"INDEXFIELD">(7);
        g.grave<"NOME">(QStringLiteral("FROTA ANA"));
        ASSERT_EQ(GraveGrupoPreco(g), 0);
        RegGrupoPrecoProduto r;
        r.grave<"GRUPO">(7);
        r.grave<"TIPO">(0);
        r.grave<"CODIGO">(p.leia<"CODIGOPEMU">());
        r.grave<"REGRA">(QStringLiteral("DP"));
        r.grave<"VALOR">(Valor::deInteiro(10));
        ASSERT_EQ(GraveGrupoPrecoProduto(r), 0);
        RegClienteGrupoPreco link;
        link.grave<"CODIGOPEMU">(501);
        link.grave<"GRUPO">(7);
        ASSERT_EQ(GraveRegistroOrdenado(caminho(frmMain().PastaDados, "CLIENTES_GRUPO_PRECOS.DAT"), link, true), 0);

        ASSERT_EQ(SalveIndicesCliente(clienteVenda(1, "ANA DE SOUZA", 123, "529.982.247-25", "ABC-1234", 501)), 0);
        ASSERT_EQ(SalveIndicesCliente(clienteVenda(2, "BRUNO LIMA", 456, "", "", 502)), 0);
        RecrieIndiceCPFClientes();
        RegPlacaCliente placa;
        placa.grave<"INDEXFIELD">(1);
        placa.grave<"PLACA">(QStringLiteral("ABC-1234"));
        placa.grave<"DESCRICAO">(QStringLiteral("CAMINHAO"));
        ASSERT_EQ(SalvePlacaCliente(placa), 0);
        abraTela();
    }
    void TearDown() override {
        configClientes() = ConfigClientes();
        VendaTeste::TearDown();
    }

    // The program's own message dialog is answered Ok and its text kept.
    void aceiteDialogo(QString* mensagem) {
        operador_.conduza(QString::fromLatin1(TfrmMyTimerDialog::NomeForma), [mensagem](QDialog& d) {
            *mensagem = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
    }

    // The product sold right after the identification: its unit price on the screen.
    QString precoDoPrimeiroProduto() {
        digite(CodigoDemo(0));
        Enter();
        return tela().texto(CampoVenda::VendaFinal);
    }
};

TEST_F(IdentificacaoClienteVenda, ByCodeByCpfAndByPlateTheCustomerGetsHisSpecialPrice) {
    const struct {
        const char* digitado;
    } casos[] = {{"123"}, {"52998224725"}, {"ABC1234"}, {"ABC-1234"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        tela().PrepareNovaVenda();
        IdentificacaoCliente id(tela());
        id.abra({}, false, {}, 0);
        id.definaCliente(QString::fromLatin1(c.digitado));
        id.ClienteEnter();
        ASSERT_TRUE(id.identificado());
        EXPECT_EQ(id.texto(C::Cliente), "ANA DE SOUZA");
        EXPECT_EQ(id.texto(C::CNPJ), "52998224725");
        EXPECT_EQ(id.texto(C::Placa), "ABC-1234");
        EXPECT_EQ(id.descricaoVeiculo(), "CAMINHAO");
        id.btnOKClick();
        ASSERT_TRUE(id.fechado());
        EXPECT_EQ(id.resultado(), 1);
        EXPECT_TRUE(tela().ClienteSelected);
        EXPECT_EQ(tela().clienteCodigo(), 1);
        EXPECT_EQ(tela().clienteCodigoPemu(), 501);
        EXPECT_EQ(tela().Cliente(), "ANA DE SOUZA");
        EXPECT_EQ(tela().ClienteSelecionado, "CLIENTE: ANA DE SOUZA");
        EXPECT_EQ(precoDoPrimeiroProduto(), "3,15");  // 3,50 less 10%
        tela().ClearItemFields();
    }
}

TEST_F(IdentificacaoClienteVenda, ACustomerWithoutTableAndAConsumerPayTheListPrice) {
    IdentificacaoCliente id(tela());
    id.abra({}, false, {}, 0);
    id.definaCliente(QStringLiteral("456"));
    id.ClienteEnter();
    ASSERT_TRUE(id.identificado());
    id.btnOKClick();
    ASSERT_TRUE(tela().ClienteSelected);
    EXPECT_EQ(precoDoPrimeiroProduto(), "3,50");
}

TEST_F(IdentificacaoClienteVenda, ABadNameIsRefusedBeforeItReachesTheSale) {
    const struct {
        const char *nome, *mensagem;
    } casos[] = {{"AB", "pelo menos 3 letras"}, {"AAAA", "Nome INVÁLIDO"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        IdentificacaoCliente id(tela());
        id.abra({}, false, {}, 0);
        id.definaCliente(QString::fromUtf8(c.nome));
        QString visto;
        aceiteDialogo(&visto);
        id.btnOKClick();
        EXPECT_FALSE(id.fechado());
        EXPECT_TRUE(visto.contains(QString::fromUtf8(c.mensagem))) << visto.toStdString();
        // Nothing of the refused identification is on the sales screen.
        EXPECT_FALSE(tela().ClienteSelected);
        EXPECT_EQ(tela().Cliente(), "");
        EXPECT_EQ(tela().ClienteSelecionado, "");
    }
}

TEST_F(IdentificacaoClienteVenda, ChecksOfDocumentPlateAndOdometer) {
    IdentificacaoCliente id(tela());
    id.abra({}, false, {}, 0);
    id.definaCliente(QStringLiteral("CONSUMIDOR"));
    id.definaTexto(C::CNPJ, QStringLiteral("123456789012"));
    QString visto;
    aceiteDialogo(&visto);
    id.btnOKClick();
    EXPECT_EQ(visto, QString::fromUtf8("CPF/CNPJ digitado inválido!"));
    EXPECT_EQ(id.foco(), C::CNPJ);

    // A customer who buys only for his registered plates.
    RegCliente r;
    ASSERT_TRUE(ReturnCliente_ByIndex(r, 2));
    r.grave<"APENASPLACASCADASTRADAS">(true);
    r.grave<"KMOBRIGATORIO">(true);
    ASSERT_EQ(GraveRegistroCadastro(caminho(frmMain().PastaDados, "CLIENTES.DAT"), r), 0);
    IdentificacaoCliente bruno(tela());
    bruno.abra({}, false, {}, 0);
    bruno.definaCliente(QStringLiteral("456"));
    bruno.ClienteEnter();
    bruno.definaTexto(C::Placa, QStringLiteral("XYZ9999"));
    aceiteDialogo(&visto);
    bruno.btnOKClick();
    EXPECT_TRUE(visto.contains("placas previamente cadastradas")) << visto.toStdString();
    EXPECT_FALSE(tela().ClienteSelected);
}

TEST_F(IdentificacaoClienteVenda, AnOdometerNotAboveTheLastCouponsIsAsked) {
    IdentificacaoCliente id(tela());
    id.abra({}, false, {}, 0);
    id.definaCliente(QStringLiteral("456"));
    id.ClienteEnter();
    // The newest coupon of the plate read 50 000 km on 10/03/2024; an older one, cancelled, more.
    RegCupom antigo, novo;
    antigo.grave<"INDEXFIELD">(4);
    antigo.grave<"ODOMETRO">(90000);
    antigo.grave<"CANCELADO">(true);
    novo.grave<"INDEXFIELD">(5);
    novo.grave<"NUMERO_COO">(77);
    novo.grave<"DATA">(QStringLiteral("10/03/2024"));
    novo.grave<"ODOMETRO">(50000);
    QFile cupons(ArquivoCupomDAT());
    ASSERT_TRUE(cupons.open(QIODevice::WriteOnly));
    cupons.write(antigo.bytes() + novo.bytes());
    cupons.close();
    QDir().mkpath(PastaInfoConsumo());
    QFile indice(PastaInfoConsumo() + "P_XYZ-9999.NFO");
    ASSERT_TRUE(indice.open(QIODevice::WriteOnly));
    indice.write(QByteArray("\x05\x00\x00\x00\x04\x00\x00\x00", 8));
    indice.close();
    id.definaTexto(C::Placa, QStringLiteral("XYZ9999"));
    id.PlacaEnter();
    EXPECT_EQ(id.dicaOdometro(), "50000|10/03/2024");
    ASSERT_EQ(id.historico().size(), 1);
    id.definaTexto(C::Odometro, QStringLiteral("49000"));
    espereMensagem(QString::fromUtf8("O hodômetro informado (49000 km) é INFERIOR ao do dia 10/03/2024 (50000 km).\r"
                                     "Deseja REALMENTE manter este hodômetro?"),
                   mrNo);
    EXPECT_FALSE(id.OdometroExit());
    EXPECT_EQ(id.foco(), C::Odometro);
    id.definaTexto(C::Odometro, QStringLiteral("50000"));
    espereMensagem(QString::fromUtf8("O hodômetro informado (50000 km) é IGUAL ao do dia 10/03/2024 (50000 km).\r"
                                     "Deseja REALMENTE manter este hodômetro?"),
                   mrYes);
    EXPECT_TRUE(id.OdometroExit());
    // Kept once: leaving the field again asks nothing.
    EXPECT_TRUE(id.OdometroExit());
    id.definaTexto(C::Odometro, QStringLiteral("50001"));
    EXPECT_TRUE(id.OdometroExit());
}

}  // namespace
