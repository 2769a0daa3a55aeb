// The rules of the fueling coupons and of the resupply posting that need no service: the JSON the
// partners read and write, the Zumpy picker's rows, the discount coupon's number, each service's
// reply read by its rule, the resupply document from the tank records and the source chosen.
#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "partners/cupons/cupom_desconto.h"
#include "partners/cupons/requisicao_cupons.h"
#include "partners/cupons/venda_zumpy.h"
#include "partners/distribuidora/ressuprimento.h"
#include "partners/json_parceiros.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/tanques.h"
#include "support/estacao_temporaria.h"

#include <gtest/gtest.h>

namespace {

TEST(JSONParceiros, TheWriterEscapesWhatWouldBreakTheDocument) {
    EscritorJSON j;
    j.abraObjeto().abraLista("medicoes").abraObjeto().texto("cnpj", "1\"2\\3\n").fecheObjeto().fecheLista().fecheObjeto();
    EXPECT_EQ(j.resultado().toStdString(), R"({"medicoes":[{"cnpj":"1\"2\\3\n"}]})");
    NoJSON lido;
    ASSERT_TRUE(LeiaJSON(j.resultado(), lido));
    EXPECT_EQ(lido.membro("MEDICOES")->itens[0].membro("cnpj")->valorTexto(), "1\"2\\3\n");
}

TEST(JSONParceiros, TheReaderKeepsTheServicesOrderAndRefusesWhatIsNoJSON) {
    NoJSON r;
    ASSERT_TRUE(LeiaJSON(R"( {"z":"1","a":2.5,"m":[true,null,{"k":"\u00e9"}]} )", r));
    ASSERT_EQ(r.membros.size(), 3u);
    EXPECT_EQ(r.membros[0].first, "z");
    EXPECT_EQ(r.membros[1].second.valorTexto(), "2.5");
    EXPECT_EQ(r.membro("M")->itens[2].membro("k")->valorTexto(), QString::fromUtf8("é"));
    for (const char* ruim : {"", "{", "{\"a\":1} x", "[1,]", "{'a':1}", "\x01 lixo {\"CODE\": "})
        EXPECT_FALSE(LeiaJSON(QString::fromLatin1(ruim), r)) << ruim;
    EXPECT_FALSE(LeiaJSON(QString(40, u'[') + QString(40, u']'), r));
}

struct CasoResposta {
    const char* texto;
    bool ok;
    const char* mensagem;
};

TEST(RespostasCupons, ZumpyReadsCODEAndTheServicesMessage) {
    const CasoResposta casos[] = {
        {R"({"CODE":"200","DATA":{}})", true, ""},
        {R"({"CODE":200})", true, ""},
        {R"({"CODE":"400","MESSAGE":"Cupom vencido"})", false, "Cupom vencido"},
        {R"({"CODE":{},"MESSAGE":"x"})", false, "Erro ao ler retorno do servidor"},
        {R"({"CODE":"500"})", false, "Erro ao ler retorno do servidor"},
        {"nada", false, "Impossível converter o retorno do servidor"},
    };
    for (const CasoResposta& c : casos) {
        const RespostaCupom r = LeiaRespostaZumpy(QString::fromUtf8(c.texto));
        EXPECT_EQ(r.ok, c.ok) << c.texto;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.texto;
    }
}

TEST(RespostasCupons, DiscountCodesGiveTheTillsTexts) {
    const CasoResposta casos[] = {
        {R"({"CODE":10,"response":{}})", true, ""},
        {R"({"CODE":"11"})", true, ""},
        {R"({"CODE":12,"MESSAGE":"expired"})", false, "O cupom de desconto informado está expirado, informe outro cupom"},
        {R"({"CODE":17,"MESSAGE":"x"})", false,
         "O cupom de desconto informado não tem desconto para este combustível, informe outro cupom"},
        {R"({"CODE":40,"MESSAGE":"Serviço em manutenção"})", false, "Serviço em manutenção"},
        {R"({"CODE":12})", false, "Erro ao ler retorno do servidor"},
        {R"({"CODE":"doze","MESSAGE":"x"})", false, "Erro ao ler retorno do servidor"},
    };
    for (const CasoResposta& c : casos) {
        const RespostaCupom r = LeiaRespostaCupomDesconto(QString::fromUtf8(c.texto));
        EXPECT_EQ(r.ok, c.ok) << c.texto;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.texto;
    }
}

TEST(NumeroCupomDesconto, TheSeventhDigitIsTheModulo11CheckOfTheFirstSix) {
    // 1*7 + 2*6 + 3*5 + 4*4 + 5*3 + 6*2 = 77, remainder 0: check digit 0.
    EXPECT_EQ(DigitosCupomDesconto("123456-0"), "1234560");
    EXPECT_EQ(NumeroCupomDesconto("1234560"), "123456-0");
    // 1*7 + 1*3 = 10: check digit 11 - 10 = 1. Only the digits count: "12345-60" is the same number.
    EXPECT_EQ(DigitosCupomDesconto("100010-1"), "1000101");
    EXPECT_EQ(DigitosCupomDesconto("12345-60"), "1234560");
    for (const char* ruim : {"123456-1", "1000100", "1234567", "123456", "12345600", ""})
        EXPECT_EQ(DigitosCupomDesconto(ruim), QString()) << ruim;
}

TEST(CorpoFormulario, ValuesAreEncodedSoATypedTextNeverAddsAField) {
    EXPECT_EQ(CorpoFormulario({"codeSecurity", "cnpj"}, {"A&cnpj=1", "11.222.333/0001-81"}),
              "codeSecurity=A%26cnpj%3D1&cnpj=11.222.333%2F0001-81");
}

class FormasZumpy : public ::testing::Test {
protected:
    void SetUp() override {
        forma(1, 1, 0, "DINHEIRO");
        forma(2, 5, 1, "VISA CREDITO");
        forma(3, 8, 1, "MASTER CREDITO");
        forma(4, 5, 2, "VISA DEBITO");
        forma(5, 1, 0, "CHEQUE A VISTA");
    }
    void forma(int32_t indice, int tipo, int operacao, const char* descricao) {
        RegFormaPagamento f;
        f.grave<"INDEXFIELD">(indice);
        f.grave<"CODIGOPEMU">(indice + 100);
        f.grave<"DESCRICAO">(QString::fromLatin1(descricao));
        f.grave<"TIPO">(uint16_t(tipo));
        f.grave<"OPERACAO">(uint16_t(operacao));
        ASSERT_EQ(GraveFormaPagamento(f), 0);
    }
    EstacaoTemporaria estacao_;
};

TEST_F(FormasZumpy, EachKindOfTheNozzlesFuelMatchesItsPaymentForms) {
    NoJSON produtos;
    ASSERT_TRUE(LeiaJSON(R"([{"name":"GASOLINA - DINHEIRO","price":"5.199"},{"name":"GASOLINA - CREDITO","price":"5,299"},
                             {"name":"ETANOL - DEBITO","price":"3.5"}])", produtos));
    QString combustivel;
    const auto linhas = LinhasFormasZumpy(produtos, "1. GASOLINA COMUM", TextoToValor3Dec("20,000"),
                                          TextoToValor("109,80"), combustivel);
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[0].descricao, "DINHEIRO");
    EXPECT_EQ(linhas[0].pplTexto(), "5,199");
    EXPECT_EQ(linhas[0].totalTexto(), "103,98");
    EXPECT_EQ(linhas[0].descontoTexto(), "5,82");
    EXPECT_EQ(linhas[1].descricao, "VISA CREDITO");
    EXPECT_EQ(linhas[2].descricao, "MASTER CREDITO");
    EXPECT_EQ(linhas[2].indiceForma, 3);
    EXPECT_EQ(combustivel, "ETANOL");
}

TEST_F(FormasZumpy, ACouponOfAnotherFuelGivesNoRow) {
    NoJSON produtos;
    ASSERT_TRUE(LeiaJSON(R"([{"name":"DIESEL - DINHEIRO","price":"4.9"},{"name":"SEMTRACO","price":"1"}])", produtos));
    QString combustivel;
    EXPECT_TRUE(LinhasFormasZumpy(produtos, "1. GASOLINA", Valor(), Valor(), combustivel).empty());
    EXPECT_EQ(combustivel, "SEMTRACO");
}

class TanquesRessuprimento : public ::testing::Test {
protected:
    void tanque(int32_t chave, int32_t numero, const char* estoque, int32_t deDia, int32_t ateDia) {
        RegTanque t;
        t.grave<"INDEXFIELD">(chave);
        t.grave<"TanqueLMC">(numero);
        t.grave<"Estoque">(TextoToValor(QString::fromLatin1(estoque)));
        t.grave<"ValidoDe">(DiaSerialToData(deDia));
        t.grave<"ValidoAte">(DiaSerialToData(ateDia));
        ASSERT_EQ(GraveTanque(t), 0);
    }
    EstacaoTemporaria estacao_;
};

TEST_F(TanquesRessuprimento, TankRecordsValidTodayGiveTheirStockNeverBelowZero) {
    const int32_t hoje = ReturnDiaSerialHoje();
    tanque(1, 1, "15000,00", hoje - 30, hoje + 30);
    tanque(2, 2, "-20,00", hoje - 30, hoje + 30);
    tanque(3, 3, "900,00", hoje - 30, hoje - 1);  // ended yesterday
    std::vector<MedicaoTanque> m;
    ASSERT_TRUE(MedicoesRegistrosTanques(hoje, m));
    EXPECT_EQ(RessuprimentoPetrobras_MonteJSON("11222333000181", m).toStdString(),
              "{\"medicoes\":[{\"cnpj\":\"11222333000181\",\"codigoTanque\":\"1\",\"volume\":\"15000.00\","
              "\"idadeMedicao\":\"0\",\"modoMedicao\":\"M\",\"tanqueAtivo\":\"1\"},{\"cnpj\":\"11222333000181\","
              "\"codigoTanque\":\"2\",\"volume\":\"0.00\",\"idadeMedicao\":\"0\",\"modoMedicao\":\"M\","
              "\"tanqueAtivo\":\"1\"}]}");
}

TEST(Ressuprimento, TheGaugesLinesGiveTankAndVolume) {
    const QChar fe = u'\u00FE';
    const QString linha = QStringList{"", "46000", "", "600", "", "3", "", "1500", "", "12345,678", "", "0,000", ""}.join(fe);
    const auto m = MedicoesLinhasMedidor({linha});
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].tanque, "3");
    EXPECT_EQ(m[0].volume, "12345.678");
    EXPECT_EQ(m[0].modo, "A");
}

TEST(Ressuprimento, TheSourceFollowsTheGaugeSettings) {
    using F = FonteRessuprimento;
    const struct {
        bool ativa, exibir, semLeitura;
        F fonte;
    } casos[] = {
        {false, false, true, F::RegistrosTanques}, {true, false, true, F::Nenhuma}, {true, true, true, F::Medidor},
        {true, true, false, F::Medidor},           {false, true, false, F::Nenhuma}, {false, false, false, F::Nenhuma},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EscolhaFonteRessuprimento(c.ativa, c.exibir, c.semLeitura), c.fonte) << c.ativa << c.exibir << c.semLeitura;
}

TEST(Ressuprimento, OptionsFileLinesFourToSix) {
    const OpcoesRessuprimento o = LeiaOpcoesRessuprimento({"a", "b", "c", "T", "TK", "15"});
    EXPECT_TRUE(o.Ativo);
    EXPECT_EQ(o.Token, "TK");
    EXPECT_EQ(o.Intervalo, 15);
    const OpcoesRessuprimento semToken = LeiaOpcoesRessuprimento({"a", "b", "c", "T"});
    EXPECT_TRUE(semToken.Ativo);
    EXPECT_EQ(semToken.Token, "");
    EXPECT_FALSE(LeiaOpcoesRessuprimento({"a", "b", "c", "F", "TK", "15"}).Ativo);
}

TEST(Ressuprimento, TheRepliesCodesGiveOneLinePerTank) {
    QStringList lista;
    ASSERT_TRUE(LeiaResultadosRessuprimento(R"({"retorno":[{"codigoTanque":"1","codigo":"0"},
        {"codigoTanque":"2","codigo":"10"},{"codigoTanque":"3","codigo":"42"}]})", lista));
    EXPECT_EQ(lista, QStringList({"Tanque: 1 = 0 - Dados gravados com sucesso",
                                  "Tanque: 2 = 10 - O campo TanqueAtivo deve ser vazio, 1 ou 0. (vazio - desconhecido / "
                                  "1 - Ativo / 0 - Inativo)",
                                  "Tanque: 3 = 42 - Erro desconhecido"}));
    lista.clear();
    EXPECT_FALSE(LeiaResultadosRessuprimento(R"({"retorno":[]})", lista));
    EXPECT_TRUE(lista.isEmpty());
}

}  // namespace
