// A stored coupon as the loyalty partners receive it: the points of each item by the back
// office's table, the payment form's multiplier, both layouts of the lines, and the closing's
// loyalty step run once.
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/apos_venda.h"
#include "coupon/fidelidade_cupom.h"
#include "venda/fidelidade_apos_venda.h"
#include "common/lista_controle.h"
#include "common/verificacao.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_cupom.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"
#include "support/estacao_temporaria.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QChar Fe(0xFE);

template <class R>
void grave(const QString& nome, const QList<R>& registros) {
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const R& r : registros) f.write(r.bytes());
}

RegFidelidadeProduto regra(int32_t chave, int16_t tipo, const char* porQuantidade, const char* porValor) {
    RegFidelidadeProduto r;
    r.grave<"CodigoPemu">(chave);
    r.grave<"Tipo">(tipo);
    r.grave<"Valor1">(TextoToValor(porQuantidade));
    r.grave<"Valor2">(TextoToValor(porValor));
    return r;
}

RegProduto produto(int32_t chave, int32_t pemu, int32_t grupo) {
    RegProduto p;
    p.grave<"INDEXFIELD">(chave);
    p.grave<"CODIGOPEMU">(pemu);
    p.grave<"CODIGOPEMUGRUPO">(grupo);
    return p;
}

RegCupomProduto item(int32_t chave, uint16_t n, uint16_t tipo, int32_t prod, const char* qtd, const char* total,
                     bool cancelado = false) {
    RegCupomProduto i;
    i.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
    i.grave<"NUMERO_ITEM">(n);
    i.grave<"TIPOITEM">(tipo);
    i.grave<"BICO_COD">(-1);
    i.grave<"PRODUTO_COD">(prod);
    i.grave<"PRODUTO_CODPEMU">(prod + 1000);
    i.grave<"PRODUTO_DESC">(QStringLiteral("ITEM %1").arg(n));
    i.grave<"QUANTIDADE">(TextoToValor3Dec(qtd));
    i.grave<"PRECO_VENDA">(TextoToValor3Dec("5,000"));
    i.grave<"TOTAL">(TextoToValor(total));
    i.grave<"CANCELADO">(cancelado);
    return i;
}

RegCupom cupom(int32_t chave, int pagamentos, bool cancelado = false) {
    RegCupom c;
    c.grave<"INDEXFIELD">(chave);
    c.grave<"DATA">(QStringLiteral("15/03/2024"));
    c.grave<"HORA">(QStringLiteral("10:30"));
    c.grave<"COD_CAIXA">(7);
    c.grave<"NUMERO_COO">(1234);
    c.grave<"NUMERO_CCF">(234);
    c.grave<"IDCOPIA">(3);
    c.grave<"TOTAL">(TextoToValor("200,00"));
    c.grave<"CANCELADO">(cancelado);
    for (int k = 0; k < 4; ++k) {
        c.grave<"FORMAPG_COD">(k < pagamentos ? 1 : -1, k);
        c.grave<"VALOR">(k < pagamentos ? Valor::deInteiro(100) : Valor(), k);
    }
    return c;
}

class Fidelidade : public ::testing::Test {
protected:
    void SetUp() override {
        // The fuel of product 1 has its own rule after a shop rule of the same key; product 3 only
        // a group rule; product 4 (fuel) falls back to the fuels' default.
        grave(ArquivoDados("W6169150.DAT"),
              QList<RegFidelidadeProduto>{regra(0, 0, "0,05", "0"), regra(700, 3, "0", "0,1"),
                                          regra(900, 2, "9", "9"), regra(900, 1, "0,1", "0")});
        grave(ArquivoDados("PRODUTOS.DAT"),
              QList<RegProduto>{produto(1, 900, 0), produto(2, 800, 0), produto(3, 801, 700), produto(4, 902, 0)});
        RegFormaPagamento f;
        LimpeRegistroFormaPagamento(f);
        f.grave<"INDEXFIELD">(1);
        f.grave<"DESCRICAOFISCAL">(QStringLiteral("CARTAO"));
        f.grave<"MULTIPLICADORFIDELIDADE">(Valor::deInteiro(2));
        ASSERT_EQ(GraveFormaPagamento(f), 0);
        redeFidelidade() = RedeFidelidade{1500, 3};
    }
    void TearDown() override {
        redeFidelidade() = RedeFidelidade();
    }
    void guarde(const QList<RegCupom>& cupons, const QList<RegCupomProduto>& itens) {
        grave(caminho(frmMain().PastaPDV, "CUPOM.DAT"), cupons);
        grave(caminho(frmMain().PastaPDV, "CUPOM_PRODUTOS.DAT"), itens);
    }
    EstacaoTemporaria estacao;
};

}  // namespace

TEST_F(Fidelidade, ThePointsOfASaleByTheTableAndThePaymentForm) {
    struct Caso {
        const char* nome;
        int pagamentos;
        QList<RegCupomProduto> itens;
        const char* pontos;
    };
    const QList<Caso> casos{
        {"40 litres of a fuel with its own rule", 2, {item(10, 1, 1, 1, "40,000", "200,00")}, "4,0"},
        {"the same with one payment line doubles", 1, {item(10, 1, 1, 1, "40,000", "200,00")}, "8,0"},
        {"a fuel without a rule takes the fuels' default", 2, {item(10, 1, 1, 4, "33,000", "165,00")}, "1,6"},
        {"a shop product takes its group's rule", 2, {item(10, 1, 0, 3, "2,000", "10,55")}, "1,0"},
        {"a product without any rule, a service", 2,
         {item(10, 1, 0, 2, "1,000", "5,00"), item(10, 2, 2, 1, "1,000", "5,00")}, "0,0"},
        {"a cancelled item earns nothing", 2,
         {item(10, 1, 1, 1, "40,000", "200,00", true), item(10, 2, 1, 1, "10,000", "50,00")}, "1,0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        guarde({cupom(10, c.pagamentos)}, c.itens);
        QStringList linhas{"antiga"};
        EXPECT_EQ(ValorToTexto3Dec(ReturnDadosCupomFidelidade(10, linhas)).chopped(2), c.pontos);
        int vivos = 0;
        for (const RegCupomProduto& i : c.itens) vivos += i.leia<"CANCELADO">() ? 0 : 1;
        EXPECT_EQ(linhas.size(), 1 + vivos);
    }
}

TEST_F(Fidelidade, ACancelledOrMissingCouponGivesNothing) {
    guarde({cupom(10, 1, true)}, {item(10, 1, 1, 1, "40,000", "200,00")});
    QStringList linhas{"antiga"};
    EXPECT_EQ(ReturnDadosCupomFidelidade(10, linhas), Valor());
    EXPECT_TRUE(linhas.isEmpty());
    EXPECT_EQ(ReturnDadosCupomFidelidade(11, linhas), Valor());
    EXPECT_TRUE(linhas.isEmpty());
}

TEST_F(Fidelidade, TheTwoLayoutsOfTheLines) {
    guarde({cupom(10, 1)}, {item(10, 1, 1, 1, "40,000", "200,00")});
    QStringList linhas;
    ReturnDadosCupomFidelidade(10, linhas);
    ASSERT_EQ(linhas.size(), 2);
    const QString dia = QString::number(DataToDiaSerial("15/03/2024"));
    const auto f = [](const QStringList& campos) {
        QString l;
        for (const QString& c : campos) l += Fe + c + Fe;
        return l;
    };
    // Without an access key the header ends with an empty field.
    EXPECT_EQ(linhas[0], f({"10", dia, "630", "0", "0", "", "", "7", "1234", "0", "0", "200,00", "0,00", "0,00", "3", ""}));
    EXPECT_TRUE(linhas[0].endsWith(QString(Fe) + Fe));
    EXPECT_EQ(linhas[1], f({"20", "10", "1", "-1", "0", "1", "1", "1001", "0", "ITEM 1", "0", "40,000", "5,000", "0,00",
                            "200,00", "4,0", "0", "", ""}));
    redeFidelidade().RedeID = 2500;
    ReturnDadosCupomFidelidade(10, linhas);
    EXPECT_EQ(linhas.mid(0, 5), (QStringList{"REG10.ID_COPIA:3", "REG10.DATA_CF:" + dia, "REG10.HORA_CF:630",
                                             "REG10.NUMERO_CF:1234", "REG10.CHAVE_DFE:"}));
    EXPECT_EQ(linhas[13], "REG10.IE:0");
    EXPECT_EQ(linhas[14], "REG20.NUMERO_ITEM:1");
    EXPECT_EQ(linhas.last(), "REG20.PONTOS:4,00");
}

TEST_F(Fidelidade, TheClosingsStepRegistersOnceAndBarsTheCancellation) {
    guarde({cupom(10, 1)}, {item(10, 1, 1, 1, "40,000", "200,00")});
    ASSERT_TRUE(GraveNotaAposVenda(DadosAposVenda()));
    int chamadas = 0;
    const PassoFidelidadeVenda passo = [&](int32_t chave, QStringList& linhas, int modo, const QString&) {
        ++chamadas;
        EXPECT_EQ(chave, 10);
        EXPECT_EQ(modo, 0);
        linhas << "PONTOS: 8";
        return true;
    };
    RegistreFidelidadeAposVenda(10, true, false, {}, passo);
    EXPECT_EQ(chamadas, 0) << "an automatic issue takes no card";
    RegistreFidelidadeAposVenda(10, false, false, {}, passo);
    RegistreFidelidadeAposVenda(10, false, false, {}, passo);
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(PassoAposVendaFeito(PassoAposVenda::Fidelidade));
    QFile f(ArquivoDados("NCANCCF.DAT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(f.readLine()).startsWith("10"));
    ApagueNotaAposVenda();
}

// The station's network from the loyalty settings file: taken whole or not at all.
TEST_F(Fidelidade, TheNetworkComesFromTheSettingsFileOfTheProgramFolder) {
    const QString arquivo = caminho(frmMain().PastaPrograma, ArquivoConfiguracaoFidelidade);
    const auto salve = [&](const QStringList& linhas) {
        QStringList cifradas;
        ASSERT_TRUE(CriptografeLinhas(linhas, cifradas, 120));
        ASSERT_TRUE(SalveListaComControle(cifradas, arquivo, ControleFidelidadeP1, ControleFidelidadeP2));
    };
    const struct { const char* caso; QStringList linhas; bool tomada; int32_t rede, pdv; QString nome, endereco; bool rfid; } casos[] = {
        {"a network with RFID cards", {"REDE_ID=1500", "PDV_ID=3", "NOME_REDE=REDE SUL", "IP_REDE=10.0.0.5", "RFID=SIM"},
         true, 1500, 3, "REDE SUL", "10.0.0.5", true},
        {"a CRM network", {"rede_id=2500", "PDV_ID=7", "NOME_REDE=CRM", "IP_REDE=www.Crm.Exemplo.com.br", "RFID=NAO"},
         true, 2500, 7, "CRM", "http://crm.exemplo.com.br:8088/pemufidelidade.php?tcp=12500", false},
        {"a CRM address already whole", {"REDE_ID=2001", "PDV_ID=1", "NOME_REDE=CRM", "IP_REDE=HTTP://10.1.1.1:8088/F.PHP"},
         true, 2001, 1, "CRM", "http://10.1.1.1:8088/f.php", false},
        {"network 2000 keeps its address", {"REDE_ID=2000", "PDV_ID=1", "NOME_REDE=X", "IP_REDE=10.0.0.9"},
         true, 2000, 1, "X", "10.0.0.9", false},
        {"no name", {"REDE_ID=1500", "PDV_ID=3", "IP_REDE=10.0.0.5"}, false, 0, 0, {}, {}, false},
        {"no station code", {"REDE_ID=1500", "PDV_ID=0", "NOME_REDE=REDE SUL", "IP_REDE=10.0.0.5"}, false, 0, 0, {}, {}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        salve(c.linhas);
        EXPECT_EQ(CarregueConfiguracaoFidelidade(), c.tomada);
        const RedeFidelidade& r = redeFidelidade();
        EXPECT_EQ(r.RedeID, c.rede);
        EXPECT_EQ(r.PDVID, c.pdv);
        EXPECT_EQ(r.NomeRede, c.nome);
        EXPECT_EQ(r.EnderecoRede, c.endereco);
        EXPECT_EQ(r.RFID, c.rfid);
    }
    // Lines in clear, a file whose check fails, no file: no network.
    ASSERT_TRUE(SalveListaComControle({"REDE_ID=1500", "PDV_ID=3", "NOME_REDE=A", "IP_REDE=B"}, arquivo,
                                      ControleFidelidadeP1, ControleFidelidadeP2));
    EXPECT_FALSE(CarregueConfiguracaoFidelidade());
    salve({"REDE_ID=1500", "PDV_ID=3", "NOME_REDE=A", "IP_REDE=B"});
    EXPECT_TRUE(CarregueConfiguracaoFidelidade());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    b[2] = b[2] == '9' ? '8' : '9';
    f.seek(0);
    f.write(b);
    f.close();
    EXPECT_FALSE(CarregueConfiguracaoFidelidade());
    EXPECT_FALSE(redeFidelidade().configurada());
    QFile::remove(arquivo);
    EXPECT_FALSE(CarregueConfiguracaoFidelidade());
}

