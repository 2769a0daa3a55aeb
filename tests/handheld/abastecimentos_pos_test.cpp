// A seller at a terminal finds his unpaid fuelings, picks one and sees how it may be paid, through
// our bridge stand-in and a real HTTP client; the fueling is held for the terminal in the
// automation database until the terminal leaves it.
#include "estacao_pos_teste.h"

#include "common/arquivo_texto.h"

#include <QDir>

namespace {

class AbastecimentosPOSTest : public EstacaoPOSTeste {};

TEST_F(AbastecimentosPOSTest, ListaDoVendedorEscolhaEReservaAteOMenu) {
    config.QdeAbastecimentosVendedor = 2;
    inicie();
    abasteca("01", "10,000");
    const int32_t segundo = abasteca("02", "4,000");
    const int32_t terceiro = abasteca("03", "2,000");
    abasteca("01", "9,000", 1034);  // another seller's

    entre("0124321");
    const QString lista = pagina("veruzid.php/req?action=main_pgab");
    EXPECT_TRUE(lista.contains("- ABASTECIMENTOS    -<br>")) << lista.toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral("action=PGAB_SEL_AB&abindexfield=%1\">03 &lt;b&gt;      R$ 10,00").arg(terceiro)))
        << lista.toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral("abindexfield=%1\">02 GA       R$ 20,00").arg(segundo))) << lista.toStdString();
    EXPECT_EQ(lista.count("PGAB_SEL_AB"), 2) << "the two newest only";
    EXPECT_FALSE(lista.contains("<b>"));

    const QString escolha = pagina(QStringLiteral("veruzid.php/req?action=PGAB_SEL_AB&abindexfield=%1").arg(segundo));
    EXPECT_TRUE(escolha.contains("> Bico: 02 - GA<br>")) << escolha.toStdString();
    EXPECT_TRUE(escolha.contains(">   L/M3    4,000<br>"));
    EXPECT_TRUE(escolha.contains(">   = R$    20,00<br>"));
    for (const char* acao : {"PGAB_TEFCRE", "PGAB_TEFDEB", "PGAB_DINHEIRO", "PGAB_CC", "PGAB_IDCLI"})
        EXPECT_TRUE(escolha.contains(QStringLiteral("action=%1\"").arg(QLatin1String(acao)))) << acao;
    EXPECT_EQ(reserva(segundo), "9001") << "held for the terminal at .1";
    EXPECT_EQ(sessao("ABASTECIMENTO_VALOR"), "20,00");
    EXPECT_EQ(sessao("ABASTECIMENTO_COMBUSTIVEL_CODIGOPEMU"), "501");

    // Back at the main menu the terminal lets the fueling go.
    EXPECT_TRUE(pagina("veruzid.php/req?action=MAIN").contains("MENU PRINCIPAL"));
    EXPECT_EQ(reserva(segundo), "0");
    // Chosen again and the seller logs out: let go as well.
    pagina(QStringLiteral("veruzid.php/req?action=PGAB_SEL_AB&abindexfield=%1").arg(segundo));
    EXPECT_EQ(reserva(segundo), "9001");
    pagina("veruzid.php/req?action=LOGIN");
    EXPECT_EQ(reserva(segundo), "0");
}

TEST_F(AbastecimentosPOSTest, AbastecimentoDeOutroPDVOuPOSERecusado) {
    inicie();
    const int32_t id = abasteca("01", "10,000");
    entre("0124321");
    struct Caso { int marca; const char* mensagem; };
    const Caso casos[] = {{3, "Abastecimento<br>selecionado pelo<br>PDV 3.<p>"},
                          {9045, "Abastecimento<br>selecionado pelo<br>POS 45.<p>"}};
    for (const Caso& c : casos) {
        automacao(QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = %1 where INDEXFIELD = %2").arg(c.marca).arg(id));
        const QString html = pagina("veruzid.php/req?action=MAIN_PGAB");
        EXPECT_TRUE(html.contains(QLatin1String(c.mensagem))) << html.toStdString();
        EXPECT_TRUE(html.contains("value=\"MAIN\""));
        EXPECT_EQ(reserva(id), QString::number(c.marca)) << "the holder keeps it";
    }
}

TEST_F(AbastecimentosPOSTest, OpcoesDePagamentoConformeOAbastecimento) {
    // Nozzle 03 pays only by debit or cash at the terminals.
    const QChar f(0xFE);
    QStringList campos(20, QString());
    campos[8] = QStringLiteral("03");
    campos[19] = QStringLiteral("F");
    QString linha;
    for (const QString& c : campos) linha += f + c + f;
    ASSERT_TRUE(GraveArquivoTexto(QDir(estacao.pasta()).filePath("BICOS.PEMU"), linha + "\r\n"));
    bicosDebito.AtualizeBicosPOS(QDir(estacao.pasta()).filePath("BICOS.PEMU"));
    inicie();
    entre("0124321");
    const auto opcoes = [&](int32_t id) {
        const QString html = pagina(QStringLiteral("veruzid.php/req?action=PGAB_SEL_AB&abindexfield=%1").arg(id));
        QStringList acoes;
        for (const char* a : {"PGAB_TEFCRE", "PGAB_TEFDEB", "PGAB_DINHEIRO", "PGAB_CC", "PGAB_IDCLI"})
            if (html.contains(QStringLiteral("action=%1\"").arg(QLatin1String(a)))) acoes << QLatin1String(a);
        return acoes.join(' ');
    };
    const int32_t debito = abasteca("01", "1,000");
    automacao(QStringLiteral("update ABASTECIMENTOS set MODALIDADE_PGTO = 'DEB' where INDEXFIELD = %1").arg(debito));
    EXPECT_EQ(opcoes(debito), "PGAB_TEFDEB PGAB_CC PGAB_IDCLI");
    const int32_t dinheiro = abasteca("01", "1,000");
    automacao(QStringLiteral("update ABASTECIMENTOS set MODALIDADE_PGTO = 'DIN' where INDEXFIELD = %1").arg(dinheiro));
    EXPECT_EQ(opcoes(dinheiro), "PGAB_DINHEIRO PGAB_CC PGAB_IDCLI");
    EXPECT_EQ(opcoes(abasteca("02", "1,000")), "PGAB_TEFCRE PGAB_TEFDEB PGAB_DINHEIRO PGAB_CC PGAB_IDCLI");
    EXPECT_EQ(opcoes(abasteca("01", "1,000", 1012, 61)), "PGAB_DINHEIRO") << "finished over an hour ago";
    EXPECT_EQ(opcoes(abasteca("03", "1,000")), "PGAB_TEFDEB PGAB_DINHEIRO PGAB_IDCLI");
    const int32_t pago = abasteca("01", "1,000");
    automacao(QStringLiteral("update ABASTECIMENTOS set VALOR_PAGO = 1 where INDEXFIELD = %1").arg(pago));
    EXPECT_TRUE(pagina(QStringLiteral("veruzid.php/req?action=PGAB_SEL_AB&abindexfield=%1").arg(pago))
                    .contains("encontrado!"))
        << "a fueling paid in part is no longer offered";
}

TEST_F(AbastecimentosPOSTest, PorBicoSoOsConfiguradosParaQuemNaoEGerente) {
    config.VendaPorBicoBicos = QStringLiteral("1,02,10");
    inicie();
    abasteca("02", "3,000", 0);
    abasteca("03", "3,000", 0);
    entre("0124321");
    const QString dois = pagina("veruzid.php/req?action=PGAB_SHOWABAST_BICO&NUMERO_BICO=2");
    EXPECT_TRUE(dois.contains("> Bico: 02 - GA<br>")) << dois.toStdString();
    pagina("veruzid.php/req?action=MAIN");  // the fueling shown stays chosen until the menu
    const QString tres = pagina("veruzid.php/req?action=PGAB_SHOWABAST_BICO&NUMERO_BICO=3");
    EXPECT_TRUE(tres.contains("O bico 3 não está<br>configurado para")) << tres.toStdString();
    EXPECT_TRUE(pagina("veruzid.php/req?action=PGAB_SHOWABAST_BICO&NUMERO_BICO=0").contains("MENU PRINCIPAL"));
    entre("034777");
    EXPECT_TRUE(pagina("veruzid.php/req?action=PGAB_SHOWABAST_BICO&NUMERO_BICO=3").contains("> Bico: 03 - &lt;b&gt;<br>"));
    pagina("veruzid.php/req?action=MAIN");
    const QString vazio = pagina("veruzid.php/req?action=PGAB_SHOWABAST_BICO&NUMERO_BICO=1");
    EXPECT_TRUE(vazio.contains("> JOSE.GERENTE,<br>nenhum<br>abastecimento<br>pendente<br>encontrado<br>no bico 1!"))
        << vazio.toStdString();
}

TEST_F(AbastecimentosPOSTest, VendedorDefinidoNoFluxoSoPeloGerente) {
    inicie();
    const int32_t id = abasteca("01", "2,000", 1012);
    entre("0124321");
    const QString recusa = pagina("veruzid.php/req?action=PGAB_SETVENDEDOR&IDENTIFICACAO=34&CALLER=PGAB");
    EXPECT_TRUE(recusa.contains("Somente o(a) gerente")) << recusa.toStdString();
    EXPECT_EQ(sessao("VENDEDOR_CODIGOPEMU"), "1012");
    entre("034777");
    const QString gerente = pagina("veruzid.php/req?action=PGAB_SETVENDEDOR&IDENTIFICACAO=12&CALLER=PGAB");
    EXPECT_EQ(sessao("VENDEDOR_CODIGOPEMU"), "1012");
    EXPECT_TRUE(gerente.contains("> Bico: 01 - GC<br>")) << gerente.toStdString();
    EXPECT_EQ(reserva(id), "9001");
    EXPECT_TRUE(pagina("veruzid.php/req?action=PGAB_SETVENDEDOR&IDENTIFICACAO=34").contains("Somente o(a) gerente"))
        << "the seller was handed on, a non-manager now";
}

// The nozzle typed on its form leads to that nozzle's fuelings; without a seller, the login.
TEST_F(AbastecimentosPOSTest, BicoDesejadoLevaAosAbastecimentosDoBico) {
    inicie();
    abasteca("02", "3,000", 0);
    EXPECT_TRUE(pagina("veruzid.php/req?action=MAIN_PGAB_BICO").contains("value=\"LOGIN_MANUAL\""));
    entre("0124321");
    const QString form = pagina("veruzid.php/req?action=MAIN_PGAB_BICO");
    for (const char* trecho : {"<input type=\"hidden\" name=\"action\" value=\"PGAB_SHOWABAST_BICO\">",
                               "- BICO DESEJADO     -<br>", "> MARIA.ANA SILVA      <br>",
                               "> do bico:<br><input type=\"text\" name=\"NUMERO_BICO\"><br>",
                               "value=\"Localizar\"><br>", "action=MAINMENU\">( Retornar         )</a>"})
        EXPECT_TRUE(form.contains(QLatin1String(trecho))) << trecho << "\n" << form.toStdString();
    const QString toque = pagina("veruzid.php/req?action=MAIN_PGAB_BICO", AgenteToquePOS);
    EXPECT_TRUE(toque.contains("maxlength=\"3\" data-swex-keymap=\"numeric\" name=\"NUMERO_BICO\"")) << toque.toStdString();
    const QString bico = pagina("veruzid.php/req?action=PGAB_SHOWABAST_BICO&NUMERO_BICO=2");
    EXPECT_TRUE(bico.contains("> Bico: 02 - GA<br>")) << bico.toStdString();
}

TEST_F(AbastecimentosPOSTest, PaginasDeBicoPedemOVendedor) {
    inicie();
    EXPECT_TRUE(pagina("veruzid.php/req?action=MAIN_CALC").contains("Vendedor NAO foi informado na etapa anterior!"));
    entre("0124321");
    const QString calc = pagina("veruzid.php/req?action=MAIN_CALC");
    EXPECT_TRUE(calc.contains("value=\"calc_precobico\"")) << calc.toStdString();
    EXPECT_TRUE(calc.contains("veruzid.php\">"));
    const QString dif = pagina("veruzid.php/req?action=MAIN_PRECO_DIF");
    EXPECT_TRUE(dif.contains("maxlength=\"2\" data-swex-keymap=\"numeric\"")) << dif.toStdString();
}

}  // namespace
