// The seller's whole road in a real browser posing as a terminal (Debian's headless chromium):
// he logs in, picks each of three fuelings from his list, identifies the buyer and pays one by
// card, one in cash and one on a customer's account; the simulated card application refuses,
// approves without an NSU and approves.
#include "navegador_teste.h"
#include "estacao_pos_teste.h"

#include "customers/registry/manutencao_clientes.h"
#include "registry/clientes/clientes.h"
#include "registry/formas/formas_pagamento.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class NavegadorFluxoTest : public EstacaoPOSTeste {
protected:
    void SetUp() override {
        EstacaoPOSTeste::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ponte->conecteSessoes(estacao.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB"));
        config.QdeAbastecimentosVendedor = 3;
        config.FormaPadraoDebito = 20;
        config.FormaPadraoCredito = 30;
        forma(1, 1, "DINHEIRO", 1);
        forma(9, 1000, "VALE CLIENTE", 7);
        RegCliente c;
        LimpeRegistroCliente(c);
        c.grave<"INDEXFIELD">(1);
        c.grave<"CODIGO">(Valor::deInteiro(777));
        c.grave<"CODIGOPEMU">(2001);
        c.grave<"NOME">(QStringLiteral("TRANSPORTES <SUL>"));
        c.grave<"RAZAOSOCIAL">(QStringLiteral("TRANSPORTES SUL LTDA"));
        c.grave<"CNPJ">(QStringLiteral("11222333000181"));
        c.grave<"TIPO">(int16_t(0));
        c.grave<"LIMITE">(TextoToValor(QStringLiteral("20000,00")));
        c.grave<"PLACAOBRIGATORIA">(true);
        ASSERT_EQ(SalveIndicesCliente(c), 0);
        ASSERT_EQ(InsiraIndiceCPFCliente(c), 0);
    }
    static void forma(int indice, int codigoPemu, const char* descricao, uint16_t tipo) {
        RegFormaPagamento f;
        f.grave<"INDEXFIELD">(indice);
        f.grave<"CODIGOPEMU">(codigoPemu);
        f.grave<"DESCRICAO">(QLatin1String(descricao));
        f.grave<"TIPO">(tipo);
        ASSERT_EQ(GraveFormaPagamento(f), 0);
    }

    // The DOM once the browser has loaded the page and followed what the page submits itself.
    QString dom(const QString& caminho) {
        return DomNavegador(perfil.path(), QString::fromLatin1(AgenteTecladoPOS),
                            caminho.startsWith("http") ? caminho : ponte->endereco() + caminho, true);
    }
    // The address of a link of the page whose target matches.
    static QString link(const QString& html, const QString& padrao) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("href=\"([^\"]*%1[^\"]*)\"").arg(padrao),
                               QRegularExpression::CaseInsensitiveOption)
                .match(html);
        return m.hasMatch() ? m.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&")) : QString();
    }
    // What the browser asks when the page's form is submitted with the typed fields.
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
    // From the seller's list: the fueling picked, its payment choices shown. The last one left is
    // picked by the list itself.
    QString escolha(int32_t id) {
        const QString lista = dom("veruzid.php/req?action=MAIN_PGAB");
        if (lista.contains("action=PGAB_TEFDEB")) return lista;
        const QString escolhido = link(lista, QStringLiteral("abindexfield=%1").arg(id));
        EXPECT_FALSE(escolhido.isEmpty()) << id << lista.toStdString();
        return dom(escolhido);
    }
    int transacoes() { return LinhaDoServidorTeste("select count(*) from VERUZID_TRANSACOES").toInt(); }

    QTemporaryDir perfil;
};

TEST_F(NavegadorFluxoTest, VendedorPagaNoCartaoEmDinheiroENaContaComCadaRespostaDoCartao) {
    inicie();
    const int32_t cartao = abasteca("01", "4,000");
    const int32_t dinheiro = abasteca("02", "2,000");
    const int32_t conta = abasteca("01", "3,000");

    const QString menu = dom("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321");
    ASSERT_TRUE(menu.contains("MENU PRINCIPAL")) << menu.toStdString();

    // By card, the buyer identified as a consumer: refused, then approved without an NSU (nothing
    // is paid), then approved.
    EXPECT_TRUE(escolha(cartao).contains("&gt;   = R$    20,00"));
    const QString id = dom("veruzid.php/req?action=PGAB_GETCLIENTE&tipo_cliente=CONSUMIDOR_FINAL&CPFCNPJ=52998224725"
                           "&PLACA=ABC1234");
    EXPECT_TRUE(id.contains("DADOS CONSUMIDOR")) << id.toStdString();
    ponte->respostasCartao = {{QStringLiteral("51")}, {QStringLiteral("0"), QStringLiteral("VISA"), QStringLiteral("5"), true}};
    const QString recusa = dom(link(id, "action=PGAB_TEFDEB"));
    EXPECT_TRUE(recusa.contains("Pagamento *NAO*") && recusa.contains("Cod Sitef: 51")) << recusa.toStdString();
    EXPECT_EQ(ponte->ultimoPedidoCartao.value("VALOR"), "20,00");
    const QString semNSU = dom("veruzid.php/req?action=PGAB_TEFDEB");
    EXPECT_TRUE(semNSU.contains("Pagamento *NAO*")) << semNSU.toStdString();
    EXPECT_EQ(transacoes(), 0);
    EXPECT_EQ(naAutomacao(QStringLiteral("select coalesce(VALOR_PAGO, 0) from ABASTECIMENTOS where INDEXFIELD = %1")
                              .arg(cartao)),
              "0");
    const QString pago = dom("veruzid.php/req?action=PGAB_TEFDEB");
    EXPECT_TRUE(pago.contains("R$ 20,00") && pago.contains("registrado!")) << pago.toStdString();
    EXPECT_EQ(naAutomacao(QStringLiteral("select VALOR_PAGO from ABASTECIMENTOS where INDEXFIELD = %1").arg(cartao)), "20");
    EXPECT_EQ(naAutomacao(QStringLiteral("select CONSUMIDOR_ID from ABASTECIMENTOS where INDEXFIELD = %1").arg(cartao)),
              "CPFCNPJ:52998224725");

    // In cash: the received amount typed in the cash form. A payment ends the terminal's session,
    // the seller's login with it.
    ASSERT_TRUE(dom("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321").contains("MENU PRINCIPAL"));
    const QString escolhas = escolha(dinheiro);
    const QString formDinheiro = dom(link(escolhas, "action=PGAB_DINHEIRO"));
    EXPECT_TRUE(formDinheiro.contains("name=\"valor_recebido\"")) << formDinheiro.toStdString();
    const QString troco = dom(envio(formDinheiro, "valor_recebido=2000"));
    EXPECT_TRUE(troco.contains("PAGAMENTO EM DINHEIRO") && troco.contains("TROCO")) << troco.toStdString();
    EXPECT_EQ(naAutomacao(QStringLiteral("select VALOR_PAGO from ABASTECIMENTOS where INDEXFIELD = %1").arg(dinheiro)), "20");

    // On the account of the customer found by his code, with the plate asked.
    ASSERT_TRUE(dom("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321").contains("MENU PRINCIPAL"));
    escolha(conta);
    const QString consulta = dom("veruzid.php/req?action=CC_SHOW_CONSULTA&COD_CPFCNPJ=777");
    EXPECT_TRUE(consulta.contains("TRANSPORTES &lt;SUL&gt;")) << consulta.toStdString();
    const QString dados = dom(link(consulta, "action=cc_get_dados_adic"));
    EXPECT_TRUE(dados.contains("* Placa:")) << dados.toStdString();
    const QString formConta = dom(envio(dados, "PLACA=ABC1D23&KM=1234"));
    EXPECT_TRUE(formConta.contains("value=\"Efetuar pgto\"")) << formConta.toStdString();
    const QString naConta = dom(envio(formConta, {}));
    EXPECT_TRUE(naConta.contains("&gt; R$ 15,00<br>&gt; registrado!<br>&gt; VALE CLIENTE")) << naConta.toStdString();
    EXPECT_TRUE(naConta.contains("CONFISSAO DE DIVIDA"));

    EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select FORMA_PGTO, VALOR from VERUZID_TRANSACOES order by COD_TRANSACAO")),
              "20|20");
    EXPECT_EQ(transacoes(), 3);
    EXPECT_EQ(naAutomacao("select count(*) from ABASTECIMENTOS where coalesce(VALOR_PAGO, 0) = 0"), "0");
}

}  // namespace
