// A coupon the till closed with part of its payment left to the terminals, paid at a terminal from
// a real browser: Debian's headless chromium with a keypad terminal's user agent looks the coupon
// up, pays part of it and then the rest through the card request form that submits itself to our
// bridge stand-in's card application, while the till's panel of waiting coupons follows.
#include "cupom_pos_teste.h"
#include "navegador_teste.h"

#include "payment/pendentes_pos.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class NavegadorCupomTest : public CupomPOSTeste {
protected:
    QString dom(const QString& caminho) {
        return DomNavegador(perfil.path(), QString::fromLatin1(AgenteTecladoPOS), ponte->endereco() + caminho, true);
    }
    QTemporaryDir perfil;
};

TEST_F(NavegadorCupomTest, CupomDoCaixaPagoEmParteEDepoisNoTodoNoTerminal) {
    estacao.escrevaOpcoes("DATA/WC6169779.PEMU", "VERUZID_PGTOCUPOM_DEBITO=901\r\nVERUZID_PGTOCUPOM_CREDITO=902\r\n");
    inicie();
    // The till closes coupon 77: 10,00 in cash, 20,00 left to the terminals by debit.
    cupom(601, 77, {{1, "10,00"}, {Debito, "20,00"}});
    RegCupom cabecalho;
    cabecalho.grave<"INDEXFIELD">(601);
    cabecalho.grave<"COD_CAIXA">(Turno);
    for (int k = 0; k < 4; ++k) cabecalho.grave<"FORMAPG_COD">(k == 0 ? 1 : k == 1 ? 21 : -1, k);
    ASSERT_TRUE(RegistreCupomPendentePOS(cabecalho));
    PainelPendentesPOS painel(CarregueOpcoesPendentesPOS());
    painel.AtualizePainelCuponsPendentesPOS(Turno);
    ASSERT_TRUE(painel.visivel());
    EXPECT_EQ(painel.linhas().value(0).mid(2), QStringList({"20,00", "-", "30,00", "601"}));

    EXPECT_TRUE(dom("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321").contains("MENU PRINCIPAL"));
    const QString busca = dom("veruzid.php/req?action=MAIN_PGCF");
    EXPECT_TRUE(busca.contains("PGTO DOCUMENTO")) << busca.toStdString();
    const QString mostrado = dom("veruzid.php/req?action=PGCF_GETDADOSCUPOM&NUMERO_CF=77&VALOR_PARCIAL=800");
    EXPECT_TRUE(mostrado.contains("Pagar no DEBITO")) << mostrado.toStdString();

    // 8,00 paid: the browser follows the card form to the card application and shows the result.
    const QString parte = dom("veruzid.php/req?action=PGCF_TEFDEB");
    EXPECT_TRUE(parte.contains("RESPOSTA SITEF")) << parte.toStdString();
    EXPECT_TRUE(parte.contains(QRegularExpression("&gt; Saldo +R\\$ 12,00")));
    EXPECT_TRUE(parte.contains("Novo pagamento"));
    EXPECT_EQ(ponte->ultimoPedidoCartao.value("VALOR"), "8,00");
    painel.AtualizePainelCuponsPendentesPOS(Turno);
    EXPECT_EQ(painel.linhas().value(0).mid(2), QStringList({"12,00", "-", "30,00", "601"}));

    // The rest: the coupon is settled; the till still lists it until its receipts are confirmed.
    const QString denovo = dom("veruzid.php/req?action=PGCF_GETDADOSCUPOM&NUMERO_CF=77");
    EXPECT_TRUE(denovo.contains("12,00")) << denovo.toStdString();
    const QString todo = dom("veruzid.php/req?action=PGCF_TEFDEB");
    EXPECT_TRUE(todo.contains(QRegularExpression("&gt; Saldo +R\\$ 0,00"))) << todo.toStdString();
    EXPECT_TRUE(todo.contains("Retornar"));
    painel.AtualizePainelCuponsPendentesPOS(Turno);
    EXPECT_EQ(painel.linhas().value(0).mid(2), QStringList({"-", "-", "30,00", "601"}));
    EXPECT_EQ(linhas(601), QStringList({"1|1|1|10", "2|5|20|8", "3|5|20|12"}));
    EXPECT_EQ(lancamento(601), "1|10|5|20|0|0|0|0");
    EXPECT_EQ(LinhaDoServidorTeste("select count(*), sum(VALOR) from VERUZID_TRANSACOES where TIPO_TRANSACAO = 1"), "2|20");
}

}  // namespace
