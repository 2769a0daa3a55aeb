// A seller in a real browser posing as a terminal (Debian's headless chromium): he prints the
// terminal's summary, which opens its sales period, closes the period and gets its summary to
// print, prints the day's summary, and asks the calculator how much to fuel for a debit payment.
#include "navegador_teste.h"
#include "estacao_pos_teste.h"

#include "common/texto.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/precos/precos_especiais.h"
#include "support/impressao.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class NavegadorResumosTest : public EstacaoPOSTeste {
protected:
    void SetUp() override {
        EstacaoPOSTeste::SetUp();
        if (HasFatalFailure()) return;
        RegFormaPagamento f;
        f.grave<"INDEXFIELD">(2);
        f.grave<"CODIGOPEMU">(20);
        f.grave<"DESCRICAO">(QStringLiteral("DEBITO VISA"));
        f.grave<"TIPO">(4);
        ASSERT_EQ(GraveFormaPagamento(f), 0);
        RegGrupoPreco g;
        g.grave<"INDEXFIELD">(5);
        g.grave<"NOME">(QStringLiteral("POS"));
        GraveGrupoPreco(g);
        RegGrupoPrecoProduto r;
        r.grave<"GRUPO">(5);
        r.grave<"TIPO">(1);
        r.grave<"CODIGO">(502);
        r.grave<"REGRA">(QStringLiteral("VF"));
        r.grave<"VALOR">(TextoToValor3Dec(QStringLiteral("5,800")));
        ASSERT_EQ(GraveGrupoPrecoProduto(r), 0);
        config.PrecoEspecialDebito = 5;
        // The station lets its sellers close the terminal's period.
        config.SoGerenteEncerramentoPOS = false;
    }
    QString dom(const QString& caminho) {
        return DomNavegador(perfil.path(), QString::fromLatin1(AgenteTecladoPOS),
                            caminho.startsWith("http") ? caminho : ponte->endereco() + caminho, true);
    }
    // What the browser asks when the page's first form is submitted with the typed fields.
    static QString envio(const QString& html, const QString& campos) {
        const QRegularExpressionMatch acao = QRegularExpression(QStringLiteral("<form[^>]*action=\"([^\"]*)\"")).match(html);
        if (!acao.hasMatch()) return {};
        QString destino = acao.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        QStringList pares;
        const QRegularExpression oculto(QStringLiteral("<input type=\"hidden\" name=\"([^\"]*)\" value=\"([^\"]*)\""));
        for (auto it = oculto.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            pares << m.captured(1) + '=' + QString::fromLatin1(QUrl::toPercentEncoding(m.captured(2)));
        }
        if (!campos.isEmpty()) pares << campos;
        return destino + (destino.contains('?') ? '&' : '?') + pares.join('&');
    }
    // The lines the terminal prints: the <pre> lines of the form frmIMP.
    static QStringList impressas(const QString& html) {
        const int inicio = html.indexOf("name=\"frmIMP\"");
        QStringList linhas;
        if (inicio < 0) return linhas;
        const QRegularExpression pre(QStringLiteral("<pre>(.*?)</pre>"), QRegularExpression::CaseInsensitiveOption);
        for (auto it = pre.globalMatch(html, inicio); it.hasNext();) linhas << it.next().captured(1);
        return linhas;
    }
    QTemporaryDir perfil;
};

TEST_F(NavegadorResumosTest, VendedorEncerraOPeriodoEImprimeSeuResumo) {
    inicie();
    ASSERT_TRUE(dom("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321").contains("MENU PRINCIPAL"));
    // The terminal's summary opens its period for the seller.
    const QString resumoPOS = dom("veruzid.php/req?action=RELAT_RESPOS");
    EXPECT_TRUE(impressas(resumoPOS).join('\n').contains("RESUMO DE VENDAS DO POS")) << resumoPOS.toStdString();
    const QString rv = LinhaDoServidorTeste("select INDEXFIELD from VERUZID_RV where DATAHORA_FECHTO = 0");
    ASSERT_FALSE(rv.isEmpty());
    const QString agora = ValorToTextoLivre(ReturnSegundosAgora());
    for (const auto& [id, valor] : {std::pair{1, "10.00"}, std::pair{2, "32.50"}})
        RodeNoServidorTeste(QStringLiteral("insert into VERUZID_TRANSACOES (INDEXFIELD, POS_IP, POS_NUMEROSERIE, VERUZID_RV_ID, "
                                           "DATAHORA, VENDEDOR_CODPEMU, FORMA_PGTO, VALOR, SITEF_CODTRANS) values "
                                           "(%1, '127.0.0.1', '11223344', %2, %3, 1012, 20, %4, '1')")
                                .arg(id)
                                .arg(rv, agora, QString::fromLatin1(valor)));

    const QString escolha = dom("veruzid.php/req?action=ENCPOS_MAIN");
    const QString opcao = IntToStrZeros(7, rv.toInt()) + " ABERTO";
    ASSERT_TRUE(escolha.contains(">" + opcao + "</option>")) << escolha.toStdString();
    const QString encerrado = dom(envio(escolha, "RV_ID=" + rv + "&RV_ACAO=ENC"));
    const QStringList linhas = impressas(encerrado);
    EXPECT_TRUE(encerrado.contains("MENU PRINCIPAL")) << encerrado.toStdString();
    EXPECT_TRUE(linhas.contains(CentralizeTexto("ENCERRADO POR MARIA.ANA SILVA", 42))) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas.contains("DEBITO VISA         0002             42,50"));
    EXPECT_TRUE(linhas.contains("TOTAL GERAL         0002             42,50"));
    EXPECT_TRUE(linhas.contains("IMPRESSO POR MARIA.ANA SILVA"));
    EXPECT_EQ(LinhaDoServidorTeste("select FECHTO_VENDEDOR_CODPEMU, sign(DATAHORA_FECHTO) from VERUZID_RV where INDEXFIELD = " + rv),
              "1012|1");
    EXPECT_FALSE(dom("veruzid.php/req?action=ENCPOS_MAIN").contains(" ABERTO</option>"));

    // The day's summary of every terminal, by kind and form.
    const QString dia = dom("veruzid.php/req?action=RESDIAPOS_MAIN");
    ASSERT_TRUE(dia.contains("<option value=\"" + ReturnDataAtual() + "\">")) << dia.toStdString();
    const QStringList doDia = impressas(dom(envio(dia, "DATA_RESUMO=" + ReturnDataAtual() + "&TIPO_RESUMO=S")));
    EXPECT_TRUE(doDia.contains(CentralizeTexto("RESUMO SINTÉTICO VENDAS DO DIA", 42))) << doDia.join('\n').toStdString();
    EXPECT_TRUE(doDia.contains("TOTAL GERAL         0002             42,50"));
}

TEST_F(NavegadorResumosTest, CalculadoraDoPrecoPorFormaDePagamento) {
    inicie();
    precos.AtualizePrecosEspeciaisBicos(5, 0);
    ASSERT_TRUE(dom("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321").contains("MENU PRINCIPAL"));
    const QString bico = dom("veruzid.php/req?action=MAIN_CALC");
    const QString precos = dom(envio(bico, "bico=3"));
    ASSERT_TRUE(precos.contains("DEBITO    R$5,800")) << precos.toStdString();
    const QString resultado = dom(envio(precos, "Pagamento=DEB&Valor=10000")).replace(QRegularExpression(" +"), " ");
    EXPECT_TRUE(resultado.contains("&gt; ABASTECA R$ 103,45<br>")) << resultado.toStdString();
    EXPECT_TRUE(resultado.contains("&gt; DESCONTO R$ 3,45<br>"));
}

}  // namespace
