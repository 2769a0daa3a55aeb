// A nozzle's prices per payment form on the terminal: the calculator of the amount to fuel, and
// the pump's price asked of the simulated automation module, applied, refused or never answered.
#include "estacao_pos_teste.h"
#include "regra_preco_pos.h"

#include "registry/formas/formas_pagamento.h"
#include "registry/precos/precos_especiais.h"
#include "support/impressao.h"

#include <QRegularExpression>

namespace {

class PrecosFormaPOSTest : public EstacaoPOSTeste {
protected:
    void SetUp() override {
        EstacaoPOSTeste::SetUp();
        if (HasFatalFailure()) return;
        RegFormaPagamento f;
        f.grave<"INDEXFIELD">(1);
        f.grave<"CODIGOPEMU">(1);
        f.grave<"DESCRICAO">(QStringLiteral("DINHEIRO"));
        f.grave<"TIPO">(1);
        ASSERT_EQ(GraveFormaPagamento(f), 0);
        // Nozzle 03 sells product 502 at 6,000: 5,800 by debit, 6,200 by credit.
        regra(5, 502, "5,800");
        regra(6, 502, "6,200");
        config.PrecoEspecialDebito = 5;
        config.PrecoEspecialCredito = 6;
    }
    void inicie() {
        EstacaoPOSTeste::inicie();
        precos.AtualizePrecosEspeciaisBicos(5, 6);
        entre("0124321");
    }
    static void regra(int grupo, int produto, const char* valor) { GraveRegraPrecoPOS(grupo, produto, "VF", valor); }
    // The address a page sends the terminal to next.
    static QString destino(const QString& html, const QString& padrao) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("(?:href=\"|url=)[^\"]*(veruzid\\.php/req\\?action=%1[^\"]*)\"").arg(padrao),
                               QRegularExpression::CaseInsensitiveOption)
                .match(html);
        return m.hasMatch() ? m.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&")) : QString();
    }
    QString pedidos() { return naAutomacao("select count(*) from VERUZID_PPL_MODPG"); }
};

TEST_F(PrecosFormaPOSTest, CalculadoraDizQuantoAbastecerEmCadaForma) {
    inicie();
    const QString precos = pagina("veruzid.php/req?action=CALC_PRECOBICO&BICO=3");
    EXPECT_TRUE(precos.contains("> PADRAO    R$6,000 ]<br>")) << precos.toStdString();
    EXPECT_TRUE(precos.contains("<option value=\"DIN\">DINHEIRO  R$6,000</option>"));
    EXPECT_TRUE(precos.contains("<option value=\"DEB\">DEBITO    R$5,800</option>"));
    EXPECT_TRUE(precos.contains("<option value=\"CRE\">CREDITO   R$6,200</option>"));
    EXPECT_TRUE(precos.contains("name=\"preco_DEB\" value=\"5,800\""));
    EXPECT_TRUE(precos.contains("name=\"descricao_bico\" value=\"BICO \""));

    struct Caso {
        const char* forma;
        const char* valor;
        QStringList aparece, falta;
    };
    const QString base = "veruzid.php/req?action=CALC_SHOWPRECO&PRECO_PADRAO=6,000&PRECO_DIN=6,000&PRECO_DEB=5,800"
                         "&PRECO_CRE=6,200&NUMERO_BICO=3&DESCRICAO_BICO=BICO&PAGAMENTO=";
    const Caso casos[] = {
        {"DEB", "10000", {"> DEBITO R$ 5,800<br>", "> ABASTECA R$ 103,45<br>", "> DESCONTO R$ 3,45<br>"}, {"ACRESCIMO"}},
        {"CRE", "10000", {"> CREDITO R$ 6,200<br>", "> ABASTECA R$ 96,77<br>", "> ACRESCIMO R$ 3,23<br>"}, {"DESCONTO"}},
        {"DIN", "5000", {"> ABASTECA R$ 50,00<br>"}, {"DESCONTO", "ACRESCIMO"}},
        {"XYZ", "5000", {"> PADRAO R$ 6,000<br>"}, {"ABASTECA"}},
        {"DEB", "99", {"Valor inválido para abastecimento!"}, {"ABASTECA"}},
        {"DEB", "12a", {"Valor inválido para abastecimento!"}, {"ABASTECA"}},
    };
    for (const Caso& c : casos) {
        const QString html = pagina(base + c.forma + "&VALOR=" + c.valor).replace(QRegularExpression(" +"), " ");
        for (const QString& t : c.aparece) EXPECT_TRUE(html.contains(t)) << c.forma << c.valor << " " << t.toStdString() << html.toStdString();
        for (const QString& t : c.falta) EXPECT_FALSE(html.contains(t)) << c.forma << c.valor << " " << t.toStdString();
    }

    EXPECT_TRUE(pagina("veruzid.php/req?action=CALC_PRECOBICO&BICO=x").contains("Numero de bico <br>invalido!"));
    EXPECT_TRUE(pagina("veruzid.php/req?action=CALC_PRECOBICO&BICO=9").contains("Numero de bico <br>NAO encontrado!"));
}

TEST_F(PrecosFormaPOSTest, PrecoDaFormaPedidoAAutomacaoAplicadoRecusadoOuSemResposta) {
    config.PrecoDiferenciado = true;
    inicie();
    const QString formas = pagina("veruzid.php/req?action=PRECO_DIF_BICO&BICO=3");
    EXPECT_TRUE(formas.contains(">DÉBITO       R$5,800</a>")) << formas.toStdString();
    const QString confirmacao = pagina(destino(formas, "preco_dif_conf\\|3\\|DEB\\|"));
    EXPECT_TRUE(confirmacao.contains("em \"DÉBITO\" para o<br>")) << confirmacao.toStdString();
    EXPECT_EQ(sessao("PRECO_DIF.NOVO_VALOR"), "5,800");

    // A link changed on its way asks no other price, nor a form the station does not know.
    EXPECT_TRUE(pagina("veruzid.php/req?action=preco_dif_conf|3|DEB|0,010").contains("de R$ 5,800/Lm3?"));
    EXPECT_EQ(sessao("PRECO_DIF.NOVO_VALOR"), "5,800");
    EXPECT_TRUE(pagina("veruzid.php/req?action=preco_dif_conf|3|XYZ|0,010").contains("Forma de pagamento<br>NAO reconhecida!"));

    // Applied by the module while the terminal waits.
    const QString espera = pagina(destino(confirmacao, "preco_dif_exec"));
    EXPECT_TRUE(espera.contains("Alterando o preço do<br>bico 03 p/ R$ 5,800.")) << espera.toStdString();
    const QString resposta = destino(espera, "preco_dif_resp\\|");
    ASSERT_FALSE(resposta.isEmpty());
    EXPECT_EQ(naAutomacao("select BICO_HEXA || ' ' || PPL_BICO || ' ' || MODALIDADE_PGTO || ' ' || CODIGO_VENDEDOR || ' ' || "
                          "STATUS from VERUZID_PPL_MODPG"),
              "03 5.800 DEB 1012 ?");
    EXPECT_EQ(simulador.atendaPrecosDiferenciados(), 1);
    EXPECT_TRUE(pagina(resposta).contains("Preço alterado!")) << resposta.toStdString();
    Valor ppl;
    EXPECT_TRUE(simulador.precoDaBomba("03", ppl));
    EXPECT_EQ(ppl, TextoToValor3Dec("5,800"));

    // Not answered: the terminal asks again each second, and after six looks it is told; the
    // request stays for the module.
    pagina(destino(pagina(destino(confirmacao, "preco_dif_exec")), "preco_dif_resp\\|"));
    QString pendente = pagina(destino(pagina(destino(confirmacao, "preco_dif_exec")), "preco_dif_resp\\|"));
    int olhadas = 1;
    while (!destino(pendente, "preco_dif_resp\\|").isEmpty() && olhadas < 10) {
        pendente = pagina(destino(pendente, "preco_dif_resp\\|"));
        ++olhadas;
    }
    EXPECT_EQ(olhadas, 6);
    EXPECT_TRUE(pendente.contains("NÃO foi possível alterar o preço do bico!")) << pendente.toStdString();
    EXPECT_EQ(naAutomacao("select count(*) from VERUZID_PPL_MODPG where STATUS = '?'"), "2");

    // Refused by the module.
    simulador.recusarPrecos = true;
    EXPECT_EQ(simulador.atendaPrecosDiferenciados(), 2);
    const QString recusa = destino(pagina(destino(confirmacao, "preco_dif_exec")), "preco_dif_resp\\|");
    simulador.atendaPrecosDiferenciados();
    EXPECT_TRUE(pagina(recusa).contains("NÃO foi possível alterar o preço do bico!"));
    EXPECT_EQ(pedidos(), "4");
}

TEST_F(PrecosFormaPOSTest, SemAOpcaoNenhumPedidoEEscrito) {
    inicie();
    ASSERT_TRUE(pagina("veruzid.php/req?action=PRECO_DIF_CONF|3|CRE|6,200").contains("CRÉDITO"));
    const QString espera = pagina("veruzid.php/req?action=PRECO_DIF_EXEC");
    EXPECT_TRUE(espera.contains("preco_dif_resp|0\"")) << espera.toStdString();
    EXPECT_TRUE(pagina("veruzid.php/req?action=preco_dif_resp|0").contains("NÃO foi possível alterar o preço do bico!"));
    EXPECT_EQ(pedidos(), "0");
}

}  // namespace
