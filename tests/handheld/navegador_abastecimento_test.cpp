// A real browser posing as a terminal pays nothing yet but walks the fueling road: Debian's
// headless chromium logs the seller in, lists his fuelings, picks one and gets the payment choice.
#include "navegador_teste.h"
#include "estacao_pos_teste.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class NavegadorAbastecimentoTest : public EstacaoPOSTeste {
protected:
    QString dom(const QString& endereco) {
        return DomNavegador(perfil.path(), QString::fromLatin1(AgenteTecladoPOS), endereco, false);
    }
    QTemporaryDir perfil;
};

TEST_F(NavegadorAbastecimentoTest, VendedorEscolheUmAbastecimentoEVeAsFormasDePagamento) {
    config.QdeAbastecimentosVendedor = 3;
    inicie();
    abasteca("01", "10,000");
    const int32_t escolhido = abasteca("02", "4,000");

    EXPECT_TRUE(dom(ponte->endereco() + "veruzid.php/req").contains("name=\"LOGIN\""));
    const QString menu = dom(ponte->endereco() + "veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321");
    const QRegularExpression linkPgab(QStringLiteral("href=\"([^\"]*action=main_pgab)\""));
    const QRegularExpressionMatch pgab = linkPgab.match(menu);
    ASSERT_TRUE(pgab.hasMatch()) << menu.toStdString();

    const QString lista = dom(pgab.captured(1));
    const QRegularExpression linkEscolha(QStringLiteral("href=\"([^\"]*abindexfield=%1)\"").arg(escolhido));
    const QRegularExpressionMatch escolha = linkEscolha.match(lista);
    ASSERT_TRUE(escolha.hasMatch()) << lista.toStdString();
    EXPECT_EQ(lista.count("PGAB_SEL_AB"), 2) << lista.toStdString();

    const QString pagamento = dom(escolha.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&")));
    EXPECT_TRUE(pagamento.contains("&gt; Bico: 02 - GA")) << pagamento.toStdString();
    EXPECT_TRUE(pagamento.contains("&gt;   = R$    20,00"));
    for (const char* acao : {"PGAB_TEFCRE", "PGAB_TEFDEB", "PGAB_DINHEIRO"})
        EXPECT_TRUE(pagamento.contains(QStringLiteral("action=%1\"").arg(QLatin1String(acao)))) << acao;
    EXPECT_EQ(reserva(escolhido), "9001");
}

}  // namespace
