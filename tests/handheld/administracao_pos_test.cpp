// The other-options pages that pay nothing: the nozzles' totalizer position, the card
// application's administrative pages and the wallet refund's cart lookup and printed proof.
#include "estacao_pos_teste.h"

#include "support/impressao.h"

namespace {

class AdministracaoPOSTest : public EstacaoPOSTeste {
protected:
    void pedido(int carrinho, const char* id, const char* transacao) {
        RodeNoServidorTeste(QStringLiteral("insert into CARTEIRADIGITAL_ITI_PEDIDO (INDEXFIELD, DELETED, DATAHORA_CRIACAO, "
                                           "CARRINHO_ID, VALOR, VALOR_DESCONTO, VALOR_PREMIO, STATUS, TRANSACAO_ID) values "
                                           "('%1', 'F', %2, %3, 45.90, 1.50, 0, 'Pedido Finalizado', '%4')")
                                .arg(QLatin1String(id), ValorToTextoLivre(DataHoraToSegundos("05/02/2025", "14:30:00")))
                                .arg(carrinho)
                                .arg(QLatin1String(transacao)));
    }
};

TEST_F(AdministracaoPOSTest, PosicaoDosEncerrantesNaOrdemDosBicos) {
    ASSERT_TRUE(simulador.definaEncerrante("03", TextoToValor3Dec("876543,210")));
    ASSERT_TRUE(simulador.definaEncerrante("01", TextoToValor3Dec("1000,000")));
    ASSERT_TRUE(simulador.definaEncerrante("99", TextoToValor3Dec("5,000")));  // no such nozzle here
    automacao("update POSICAO_BICO set PPL = 6.299, ENCERRANTE_LINHA = ENCERRANTE");
    inicie();
    EXPECT_TRUE(pagina("veruzid.php/req?action=RELAT_ENCNOW").contains("Vendedor NAO foi informado na etapa anterior!"));
    entre("0124321");
    const QString html = pagina("veruzid.php/req?action=RELAT_ENCNOW");
    const qsizetype bloco = html.indexOf("<form name=\"frmIMP\"");
    ASSERT_GT(bloco, 0) << html.toStdString();
    EXPECT_TRUE(html.left(bloco).contains("OUTRAS OPCOES"));
    const QString impresso = html.mid(bloco);
    const QString bico01 = "<PRE>01   00   GC       6,299          1.000,00</PRE>";
    const QString bico03 = "<PRE>03   00   &lt;b&gt;      6,299        876.543,21</PRE>";
    EXPECT_TRUE(impresso.contains(bico01)) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(bico03));
    EXPECT_LT(impresso.indexOf(bico01), impresso.indexOf(bico03));
    EXPECT_FALSE(impresso.contains("5,00</PRE>"));
    EXPECT_TRUE(impresso.contains("<PRE>IMPRESSO POR MARIA.ANA SILVA</PRE>"));
}

TEST_F(AdministracaoPOSTest, OpcoesDoGerenteRecusadasAoVendedorMesmoPeloEndereco) {
    config.SoGerenteTEFAdministrativo = true;  // the period's closing is the manager's by default
    inicie();
    entre("0124321");
    for (const char* acao : {"ENCPOS_MAIN", "ENCPOS_EXEC&RV_ID=1&RV_ACAO=ENC", "MAIN_TEFADM", "main_tefadm_cancelamento"})
        EXPECT_TRUE(pagina(QStringLiteral("veruzid.php/req?action=") + acao).contains("Opcao restrita<br>ao gerente!")) << acao;
    EXPECT_FALSE(pagina("veruzid.php/req?action=RELAT_RESPOS").contains("Opcao restrita"));
    entre("034777");
    EXPECT_TRUE(pagina("veruzid.php/req?action=MAIN_TEFADM").contains("getsitef_trn2.php"));
    EXPECT_TRUE(pagina("veruzid.php/req?action=ENCPOS_MAIN").contains("ENCERRAR ESTE RV"));
}

TEST_F(AdministracaoPOSTest, PaginasDoCartaoSeguemSozinhasParaOAplicativo) {
    inicie();
    entre("0124321");
    struct Caso {
        const char* acao;
        QString script, campos, titulo;
    };
    const Caso casos[] = {
        {"MAIN_TEFADM", "getsitef_trn2.php", "name=\"TIPO_TRN\" value=\"2\">", "&gt; TEF ADMINISTRATIVO<br>"},
        {"main_tefadm_reimpUltComp", "getsitef_trn3.php", "value=\"3\"><input type=\"hidden\" name=\"MOD_TRN\" value=\"114\">",
         "&gt; REIMPRESSÃO<br>"},
        {"MAIN_TEFADM_REIMPCOMP", "getsitef_trn3.php", "name=\"MOD_TRN\" value=\"113\">", "&gt; REIMPRESSÃO<br>"},
        {"MAIN_TEFADM_CANCELAMENTO", "getsitef_trn3.php", "name=\"MOD_TRN\" value=\"200\">", "&gt; REIMPRESSÃO<br>"},
    };
    for (const Caso& c : casos) {
        const QString html = pagina(QStringLiteral("veruzid.php/req?action=") + c.acao);
        EXPECT_TRUE(html.contains(ponte->endereco() + c.script + "\" method=\"SITEF\">")) << c.acao << html.toStdString();
        EXPECT_TRUE(html.contains(c.campos)) << c.acao;
        EXPECT_TRUE(html.contains("document.frmMain.submit();")) << c.acao;
    }
}

TEST_F(AdministracaoPOSTest, EstornoDaCarteiraAchaOPedidoPeloCarrinho) {
    pedido(55, "PED-55", "");
    pedido(56, "PED-56", "TRX-9");
    inicie();
    entre("0124321");
    EXPECT_TRUE(pagina("veruzid.php/req?action=PGAB_CARDIG_CONSULTA").contains("name=\"NUM_CARRINHO\""));
    struct Caso {
        const char* carrinho;
        QString mensagem;
    };
    const Caso casos[] = {
        {"0", "Nenhum pedido encontrado com o carrinho informado: 0"},
        {"ab%3Cc", "Nenhum pedido encontrado com o carrinho informado: ab&lt;c"},
        {"77", "Pedido não encontrado na base dados."},
        {"55", "Esse pedido não pode ser estornado, identificação da transação não encontrada."},
    };
    for (const Caso& c : casos) {
        const QString html = pagina(QStringLiteral("veruzid.php/req?action=PGAB_CARDIG_CONFIRMAR&NUM_CARRINHO=") + c.carrinho);
        EXPECT_TRUE(html.contains(c.mensagem)) << c.carrinho << html.toStdString();
        EXPECT_TRUE(html.contains("value=\"MAIN\"")) << c.carrinho;
    }
    // Nothing found: no proof to print.
    EXPECT_TRUE(pagina("veruzid.php/req?action=PGAB_CARDIG_ESTORNO_IMPRIMIR")
                    .contains("Informações do pedido são inválidas para impressão."));

    const QString confirma = pagina("veruzid.php/req?action=PGAB_CARDIG_CONFIRMAR&NUM_CARRINHO=56");
    EXPECT_TRUE(confirma.contains("&gt; Nº CARRINHO:<br>56<br>") || confirma.contains("> Nº CARRINHO:<br>56<br>"))
        << confirma.toStdString();
    EXPECT_TRUE(confirma.contains("DATA:<br> 05/02/2025<br>"));
    EXPECT_TRUE(confirma.contains("VALOR:<br>45,90<br>"));
    EXPECT_TRUE(confirma.contains("value=\"PGAB_CARDIG_ESTORNO\""));
    // The proof of the order shown is printed below the main menu.
    const QString prova = pagina("veruzid.php/req?action=PGAB_CARDIG_ESTORNO_IMPRIMIR");
    EXPECT_TRUE(prova.contains("MENU PRINCIPAL")) << prova.toStdString();
    EXPECT_TRUE(prova.contains("<PRE> CARRINHO N°: 56</PRE>"));
    EXPECT_TRUE(prova.contains("<PRE> ESTORNADO COM SUCESSO!</PRE>"));
    // The main menu let the refund's order go.
    EXPECT_TRUE(pagina("veruzid.php/req?action=PGAB_CARDIG_ESTORNO_IMPRIMIR")
                    .contains("Informações do pedido são inválidas para impressão."));
}

}  // namespace
