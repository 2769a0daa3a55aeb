// The buyer identified at the terminal before a fueling is paid, and the current-account
// customers' query and additional data, through our bridge stand-in.
#include "estacao_pos_teste.h"

#include "customers/registry/manutencao_clientes.h"
#include "registry/clientes/clientes.h"

namespace {

class ClientesPOSTest : public EstacaoPOSTeste {
protected:
    void SetUp() override {
        EstacaoPOSTeste::SetUp();
        if (HasFatalFailure()) return;
        // A current account of 20.000,00 owing 500,00; a spot customer; one blocked.
        cliente(1, 777, 2001, 0, "POSTO <AMIGO>", "11222333000181", "20000,00", "-500,00");
        cliente(2, 888, 2002, 4, "JOAO A VISTA", "", "0,00", "0,00");
        cliente(3, 999, 2003, 0, "BLOQUEADO LTDA", "", "1000,00", "0,00", 1);
    }
    static void cliente(int32_t indice, int64_t codigo, int32_t codigoPemu, int16_t tipo, const char* nome,
                        const char* cnpj, const char* limite, const char* saldo, int16_t situacao = 0) {
        RegCliente c;
        LimpeRegistroCliente(c);
        c.grave<"INDEXFIELD">(indice);
        c.grave<"NOME">(QString::fromUtf8(nome));
        c.grave<"RAZAOSOCIAL">(QString::fromUtf8(nome));
        c.grave<"CODIGO">(Valor::deInteiro(codigo));
        c.grave<"CODIGOPEMU">(codigoPemu);
        c.grave<"TIPO">(tipo);
        c.grave<"CNPJ">(QLatin1String(cnpj));
        c.grave<"LIMITE">(TextoToValor(QLatin1String(limite)));
        c.grave<"SALDO">(TextoToValor(QLatin1String(saldo)));
        c.grave<"SITUACAO">(situacao);
        c.grave<"PRECODIFERENCIADO">(tipo == 0);
        c.grave<"PLACAOBRIGATORIA">(tipo == 0);
        ASSERT_EQ(SalveIndicesCliente(c), 0);
        ASSERT_EQ(InsiraIndiceCPFCliente(c), 0);
    }
};

TEST_F(ClientesPOSTest, IdentificacaoDoConsumidorOuCliente) {
    inicie();
    EXPECT_TRUE(pagina("veruzid.php/req?action=PGAB_IDCLI").contains("Vendedor NAO foi informado na etapa anterior!"));
    entre("0124321");
    const QString form = pagina("veruzid.php/req?action=PGAB_IDCLI");
    EXPECT_TRUE(form.contains("value=\"CONSUMIDOR_FINAL\"")) << form.toStdString();
    EXPECT_TRUE(form.contains("<input type=\"text\" name=\"CPFCNPJ\" value=\"\"><br>"));

    struct Caso { const char* consulta; const char* trecho; };
    const Caso casos[] = {
        {"", "MARIA.ANA SILVA,<br>Nenhuma informacao<br>para identificacao do<br>cliente foi fornecida"},
        {"CPFCNPJ=123456789", "MARIA.ANA SILVA,<br>CPF/CNPJ invalido!<p>"},
        {"CPFCNPJ=12345678901", "MARIA.ANA SILVA,<br>CPF/CNPJ incorreto!"},
        {"CPFCNPJ=1234a678901", "CPF/CNPJ invalido!<br>Informe apenas os<br>numeros."},
        {"PLACA=AB12", "Placa invalida!<br>Utilize formato<br>XXX9999<br>"},
        {"CPFCNPJ=4444", "Cliente codigo<br>4444 NAO encontrado!<br>"},
        {"CODIGOID=<b>1", "Codigo de identifi-<br>cacao invalido!"},
        {"CPFCNPJ=52998224725&PLACA=ABC1234&KM=12&REQUISICAO=R1", "DADOS CONSUMIDOR"},
        {"CPFCNPJ=777&tipo_cliente=X", "CLIENTE IDENTIFICADO"},
    };
    for (const Caso& c : casos) {
        const QString html = pagina(QStringLiteral("veruzid.php/req?action=PGAB_GETCLIENTE&") + QLatin1String(c.consulta));
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.trecho))) << c.consulta << "\n" << html.toStdString();
        EXPECT_FALSE(html.contains("<b>")) << c.consulta;
    }
    // The last one found the registered customer by his code.
    EXPECT_EQ(sessao("CLIENTE_CODIGOPEMU"), "2001");
    EXPECT_EQ(sessao("CLIENTE_CPFCNPJ"), "11222333000181");
    EXPECT_EQ(sessao("CLIENTE_POSSUI_PRECO_ESPECIAL"), "T");
    // A consumer's plate and odometer come back in the form, escaped.
    pagina("veruzid.php/req?action=PGAB_GETCLIENTE&tipo_cliente=CONSUMIDOR_FINAL&CPFCNPJ=777&KM=0"
           "&REQUISICAO=%22%3E%3Cscript%3E");
    EXPECT_EQ(sessao("CLIENTE_CODIGOPEMU"), "") << "a consumer keeps no customer code";
    EXPECT_EQ(sessao("CLIENTE_NOMEFANTASIA"), "POSTO <AMIGO>");
    EXPECT_EQ(sessao("CLIENTE_KM"), "") << "km 0 is not stored";
    const QString volta = pagina("veruzid.php/req?action=PGAB_IDCLI");
    EXPECT_TRUE(volta.contains("name=\"Requisicao\" value=\"&quot;&gt;&lt;script&gt;\"")) << volta.toStdString();
    EXPECT_FALSE(volta.contains("<script>"));
}

TEST_F(ClientesPOSTest, ConsultaDeCorrentista) {
    inicie();
    entre("0124321");
    EXPECT_TRUE(pagina("veruzid.php/req?action=MAIN_CC_GETOP").contains("action=CC_Consulta_Cartao\">Consulta via cartao"));
    struct Caso { const char* codigo; QStringList trechos; };
    const Caso casos[] = {
        {"777", {"- CORRENTISTA       -<br>", "> POSTO &lt;AMIGO&gt;<br>", "Saldo :     -500,00<br>",
                 "> Limite:    9.999,99<br>", "Preco especial: NAO<br>", "Exige placa   ? SIM<br>",
                 "action=mainmenu\">( Retornar"}},
        {"888", {"- CLIENTE           -<br>", "> NÃO correntista!<br>"}},
        {"999", {"** BLOQUEADO **"}},
        {"4444", {"Nenhum cliente<br>encontrado com o<br>codigo<br>4444"}},
        {"<b>", {"MENU PRINCIPAL"}},
        {"11222333000182", {"CPF/CNPJ<br>inválido!"}},
        {"11222333000181", {"> POSTO &lt;AMIGO&gt;<br>"}},
    };
    for (const Caso& c : casos) {
        const QString html = pagina(QStringLiteral("veruzid.php/req?action=CC_SHOW_CONSULTA&COD_CPFCNPJ=") +
                                    QString::fromUtf8(QUrl::toPercentEncoding(QLatin1String(c.codigo))));
        for (const QString& t : c.trechos) EXPECT_TRUE(html.contains(t)) << c.codigo << " " << t.toStdString() << "\n" << html.toStdString();
        EXPECT_FALSE(html.contains("<b>")) << c.codigo;
    }
    EXPECT_EQ(sessao("CORRENTISTA_INDEXFIELD"), "1") << "accepted for a payment";
}

TEST_F(ClientesPOSTest, PagamentoDeCorrentistaPedeDadosAdicionais) {
    inicie();
    abasteca("01", "10,000");
    entre("0124321");
    EXPECT_TRUE(pagina("veruzid.php/req?action=MAIN_PGAB").contains("action=PGAB_CC\""));
    const QString form = pagina("veruzid.php/req?action=PGAB_CC");
    EXPECT_TRUE(form.contains("value=\"CC_Show_Consulta\"")) << form.toStdString();
    const QString consulta = pagina("veruzid.php/req?action=CC_SHOW_CONSULTA&COD_CPFCNPJ=777");
    EXPECT_TRUE(consulta.contains("action=cc_get_dados_adic\">( Avançar")) << consulta.toStdString();
    const QString dados = pagina("veruzid.php/req?action=cc_get_dados_adic");
    EXPECT_TRUE(dados.contains("* Placa:<br>")) << dados.toStdString();
    struct Caso { const char* consulta; const char* trecho; };
    const Caso casos[] = {
        {"PLACA=&KM=", "Campo PLACA <br>de preenchimento<br>obrigatorio!"},
        {"PLACA=%3Cb%3E", "PLACA invalida<br>\"&lt;b&gt;\"!"},
        {"PLACA=ABC1234&KM=12x", "Campo KM deve<br>possuir apenas<br>caracteres numericos!"},
    };
    for (const Caso& c : casos) {
        const QString html = pagina(QStringLiteral("veruzid.php/req?action=CC_CHECK_DADOS_ADIC&") + QLatin1String(c.consulta));
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.trecho))) << c.consulta << "\n" << html.toStdString();
        EXPECT_TRUE(html.contains("value=\"CC_GET_DADOS_ADIC\""));
    }
    // Accepted: the payment page of the debit card answers next.
    const QString aceito = pagina("veruzid.php/req?action=CC_CHECK_DADOS_ADIC&PLACA=ABC1234&KM=12345678901");
    EXPECT_FALSE(aceito.contains("value=\"CC_GET_DADOS_ADIC\"")) << aceito.toStdString();
    EXPECT_EQ(sessao("CORRENTISTA_PLACA"), "ABC1234");
}

}  // namespace

namespace {

TEST_F(ClientesPOSTest, CartaoDeCorrentistaLevaAConsulta) {
    inicie();
    entre("0124321");
    EXPECT_TRUE(pagina("veruzid.php/req?action=cc_consulta_cartao").contains("getsitef_cartao.php"));
    // What the card application leaves in the session: a correntista card of code 777.
    for (const auto& [campo, valor] : {std::pair{"SITEF_CODRESP", "0"}, std::pair{"SITEF_TRILHA1_MASCARADO", "9935229000777001"}})
        RodeNoServidorTeste(QStringLiteral("update or insert into VERUZID_FIELDS (INDEXFIELD, CAMPO, VALOR) values "
                                           "('127.0.0.1', '%1', '%2') matching (INDEXFIELD, CAMPO)")
                                .arg(QLatin1String(campo), QLatin1String(valor)));
    const QString html = pagina("veruzid.php/req?action=GET_CARTAO");
    EXPECT_TRUE(html.contains("> POSTO &lt;AMIGO&gt;<br>")) << html.toStdString();
    EXPECT_EQ(sessao("CORRENTISTA_INDEXFIELD"), "1");
}

TEST_F(ClientesPOSTest, TerminalDeToqueVeOAbastecimentoEmLinhasLargas) {
    config.QdeAbastecimentosVendedor = 2;
    inicie();
    abasteca("01", "10,000");
    abasteca("02", "4,000");
    entre("0124321", AgenteToquePOS);
    const QString lista = pagina("veruzid.php/req?action=MAIN_PGAB", AgenteToquePOS);
    EXPECT_TRUE(lista.contains(QStringLiteral(">BICO 02 - GA") + QString(19, ' ') + QStringLiteral("R$ 20,00</a>")))
        << lista.toStdString();
    EXPECT_TRUE(lista.contains("veruzid.php/\">Retornar</a>"));
    EXPECT_FALSE(lista.contains("POS PEMU SISTEMAS")) << "the banners go on touch screens";
}

}  // namespace

namespace {

TEST_F(ClientesPOSTest, ConfirmacaoDoClienteComAFormaDoAbastecimento) {
    cliente(4, 4321, 2004, 0, "TRANSPORTADORA DE CARGAS PESADAS DO INTERIOR", "11222333000181", "100,00", "0,00");
    inicie();
    const int32_t id = abasteca("01", "2,000");
    automacao(QStringLiteral("update ABASTECIMENTOS set MODALIDADE_PGTO = 'DEB' where INDEXFIELD = %1").arg(id));
    entre("0124321");
    pagina(QStringLiteral("veruzid.php/req?action=PGAB_SEL_AB&abindexfield=%1").arg(id));
    const QString html = pagina("veruzid.php/req?action=PGAB_GETCLIENTE&CODIGOID=4321&PLACA=ABC1D23");
    for (const char* trecho : {"CLIENTE IDENTIFICADO <br>", "> Cod.: 4321         <br>", "> Nome: TRANSPORTADOR  <br>",
                               "> A DE CARGAS PESAD..<br>", "> Cnpj: 11222333000  <br>",
                               ">                 181<br>", "> Placa: ABC1D23     <br>"})
        EXPECT_TRUE(html.contains(QLatin1String(trecho))) << trecho << "\n" << html.toStdString();
    EXPECT_TRUE(html.contains("action=PGAB_TEFDEB\">Pagar no DEBITO"));
    for (const char* fora : {"PGAB_TEFCRE", "PGAB_DINHEIRO"}) EXPECT_FALSE(html.contains(QLatin1String(fora))) << fora;
    EXPECT_TRUE(html.contains("action=PGAB_SHOWABAST\">Retornar"));
}

}  // namespace
