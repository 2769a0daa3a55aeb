// The food settings' usable tables and comandas (sections, ranges, keypad keys, the service
// charge's checks) and the account identification dialog over them: trimmed identifications,
// numbers not configured refused before the database, a comanda opened or found and loaded into
// the sale, an account held by another till, each with its exact message.
#include "sales/venda_teste.h"

#include "registry/kits/kits.h"

#include "common/arquivo_texto.h"
#include "common/config_ini.h"
#include "customers/opcoes/opcoes_clientes_retaguarda.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/schema/esquema.h"
#include "food/demo_food.h"
#include "food/food_cfg.h"
#include "registry/caches_cadastros.h"
#include "food/frmfood_transferenciamesa.h"
#include "food/paginas_touch.h"
#include "registry/precos/precos_especiais.h"
#include "food/transferencia_mesa.h"
#include "sales/conta/frmdav_identificacao.h"
#include "sales/conta/identificacao_conta.h"
#include "sales/ficha_venda.h"
#include "support/janelas.h"

#include <QFile>

namespace {

const QString ComandaNaoCadastrada = QStringLiteral(" NÃO é uma identificação de CONTA/COMANDA válida (não cadastrada)!");

class ContaCliente : public VendaTeste {
protected:
    void SetUp() override {
        VendaTeste::SetUp();
        maquina_ = frmMain().NomeMaquina;
        frmMain().NomeMaquina = QStringLiteral("CAIXA1");
    }
    void TearDown() override {
        frmMain().NomeMaquina = maquina_;
        opcoesPreVenda() = OpcoesPreVenda();
        FoodCFG().LimpeConfiguracoes();
        FoodCFG().LimpeContaAtual();
        VendaTeste::TearDown();
    }
    void arquivoFood(const QString& texto) {
        ASSERT_TRUE(GraveArquivoTexto(caminho(frmMain().PastaDados, QLatin1String(TFoodCFG::ArquivoConfiguracoes)), texto));
    }
    QStringList carregue(const QString& texto) {
        arquivoFood(texto);
        QStringList comandas;
        FoodCFG().CarregueConfiguracoesFood(caminho(frmMain().PastaDados, QLatin1String(TFoodCFG::ArquivoConfiguracoes)),
                                            comandas);
        return comandas;
    }
    void crieTabelasFicha() {
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina.isEmpty() && p.banco == BancoEsquema::Servidor && (p.numero == 11 || p.numero == 13))
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
        opcoesPreVenda().Habilitada = true;
    }
    // The dialog as the operator uses it: the identification typed, then Enter.
    void identifique(const QString& texto, bool& resultado, ContaIdentificada& conta,
                     const std::function<void()>& mensagens = {}) {
        operador_.conduza(TfrmDAV_Identificacao::Nome, [texto](QDialog& d) {
            IdentificacaoConta& c = static_cast<TfrmDAV_Identificacao&>(d).logica();
            EXPECT_EQ(c.titulo(), "   Abrindo nova conta cliente");
            c.digiteID(texto);
            c.Confirme();
            if (!c.fechado()) {
                EXPECT_TRUE(c.okHabilitado()) << "a refusal lets the operator type again";
                EXPECT_FALSE(c.somenteLeitura());
                c.Cancele();
            }
            return c.resultado();
        });
        if (mensagens) mensagens();
        std::unique_ptr<VendaFicha> venda = VendaFichaDaTela(tela());
        resultado = IdentifiqueConta(true, *venda, 1003, conta);
    }
    QString maquina_;
};

}  // namespace

TEST_F(ContaCliente, UsableNumbersComeFromTheMachinesSectionAndItsRanges) {
    const QString maquina = frmMain().NomeMaquina;
    struct Caso {
        const char* nome;
        QString arquivo;
        QStringList comandas;
    };
    const QList<Caso> casos{
        {"this machine's section, not every till's nor a longer name's",
         "PDV=TODOS\r\nCOMANDA 1-3.SESSAO=1\r\nPDV=" + maquina + "0\r\nMESA 20.SESSAO=1\r\nPDV=" + maquina +
             "\r\n;MESA 30.SESSAO=1\r\nMESA 10.SESSAO=1\r\n",
         {"10"}},
        {"every till's section", "PDV=TODOS\r\nCOMANDA 1-5.SESSAO=2\r\n", {"1", "2", "3", "4", "5"}},
        {"one width for every range",
         "PDV=TODOS\r\nCOMANDA 1-3.SESSAO=2\r\nMESA 101-103.SESSAO=1\r\nMESA 7.SESSAO=1\r\n",
         {"001", "002", "003", "101", "102", "103", "7"}},
        {"empty and reversed ranges and halls not above 0 give nothing",
         "PDV=TODOS\r\nCOMANDA 5-5.SESSAO=1\r\nCOMANDA 0-10.SESSAO=1\r\nMESA 9.SESSAO=0\r\nMESA 8 . SESSAO = 1 ; salão\r\n",
         {"8"}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(carregue(c.arquivo), c.comandas) << c.nome;
        EXPECT_EQ(FoodCFG().ComandasDisponiveis(), c.comandas) << c.nome;
    }
    carregue(casos[2].arquivo);
    EXPECT_EQ(FoodCFG().TipoDaMesaComanda("101"), "MESA");
    EXPECT_EQ(FoodCFG().TipoDaMesaComanda("002"), "COMANDA");
    EXPECT_EQ(FoodCFG().TipoDaMesaComanda("55"), "CONTA");
    EXPECT_EQ(FoodCFG().SessaoDaMesaComanda("101"), 1);
    EXPECT_EQ(FoodCFG().SessaoDaMesaComanda("002"), 2);
    EXPECT_EQ(carregue("PDV=TODOS\r\nCOMANDA 1-10000.SESSAO=1\r\n").size(), 10000);
}

TEST_F(ContaCliente, KeypadKeysAreKeptInTheirLimitsAndNormaliseTheNumber) {
    struct Caso {
        QString linha;
        int32_t tempo;
    };
    for (const Caso& c : QList<Caso>{{"", 60}, {"TECLADO.TEMPO_MAXIMO_INATIVIDADE_EM_SEGUNDOS=10", 30},
                                     {"TECLADO.TEMPO_MAXIMO_INATIVIDADE_EM_SEGUNDOS=0", 0},
                                     {"TECLADO.TEMPO_MAXIMO_INATIVIDADE_EM_SEGUNDOS=900", 300}}) {
        carregue(c.linha + "\r\nPDV=TODOS\r\nCOMANDA 1-9.SESSAO=1\r\n");
        EXPECT_EQ(FoodCFG().TempoMaximoInatividade(), c.tempo) << c.linha.toStdString();
    }
    carregue("TECLADO.DIGITOS.COMANDA=3 ; pads\r\nPDV=TODOS\r\nCOMANDA 001-009.SESSAO=1\r\n");
    EXPECT_EQ(FoodCFG().DigitosComanda(), 3);
    QString id = QStringLiteral("7");
    EXPECT_TRUE(FoodCFG().ComandaValida(id));
    EXPECT_EQ(id, "007");
    id = QStringLiteral("ABC");
    EXPECT_FALSE(FoodCFG().ComandaValida(id));
    EXPECT_EQ(id, "000");
    opcoesPreVenda().CatracaAtiva = true;
    id = QStringLiteral("A5");
    EXPECT_TRUE(FoodCFG().ComandaValida(id)) << "a turnstile card's letter is dropped";
    EXPECT_EQ(id, "005");
}

TEST_F(ContaCliente, ABadFileEndsTheLoadWithItsMessage) {
    const QString ini = "FOOD_" + frmMain().NomeMaquina + ".INI";
    const QString servico = "ATENÇÃO\rErro de configuração na linha \"2\" (campo COBRAR_SERVICO=). Leia o arquivo \"" + ini +
                            "\" para identificação do problema. Corrija-o no módulo gerencial, exporte os dados para o PDV "
                            "e tente novamente.";
    struct Caso {
        QString arquivo, mensagem;
    };
    const QList<Caso> casos{
        {"", "ATENÇÃO\r\rDefinições sobre o funcionamento dos PDVs NÃO foram encontradas! Por favor, faça uma nova "
             "exportação de dados no módulo gerencial e tente novamente!"},
        {"PDV=OUTRA\r\nMESA 1.SESSAO=1",
         "ATENÇÃO - CONFIGURAÇÕES\r\rChave \"PDV=\" NÃO encontrada no arquivo de configurações para o funcionamento dos "
         "PDVs! Verifique as configurações no módulo gerencial e faça uma nova exportação de dados!"},
        {"PDV=TODOS\r\nMESA 10.SESSAO=1\r\nMESA 10.COBRAR_SERVICO=10,01", servico},
        {"PDV=TODOS\r\nMESA 10.SESSAO=1\r\nMESA 10.COBRAR_SERVICO=0", servico},
        {"PDV=TODOS\r\nMESA 10.SESSAO=1\r\nMESA 10.COBRAR_SERVICO=10",
         "ATENÇÃO\rO item que deve ser lançado no cupom para cobrança da taxa de serviço NÃO foi definido no módulo "
         "gerencial. Defina-o, exporte os dados para o PDV e tente novamente."},
        {"PDV=TODOS\r\nMESA .SESSAO=1",
         "ATENÇÃO\rErro de configuração na linha \"1\". Leia o arquivo \"" + ini +
             "\" para identificação do problema. Corrija-o no módulo gerencial, exporte os dados para o PDV e tente "
             "novamente."},
        {"PDV=TODOS\r\nCOMANDA 1-10001.SESSAO=1",
         "Erro nas definições do \"COMANDAS.INI\"\r\rLinha de configuração \"1-10001\" descartada pois ultrapassa o limite "
         "máximo de 10.000 comandas por intervalo!"},
    };
    for (const Caso& c : casos) {
        espereMensagem(c.mensagem);
        EXPECT_EQ(carregue(c.arquivo), QStringList()) << c.mensagem.toStdString();
    }
    // Without a usable number the account work cannot start.
    espereMensagem(
        "ATENÇÃO\r\rConfigurações de COMANDAS/MESAS NÃO foram definidas no software gerencial!\rEsta definição é "
        "obrigatória para utilização da funcionalidade de CONTA-CLIENTE, listando todas as numerações de COMANDAS/MESAS "
        "possíveis de utilização.\rEm caso de dúvidas, entre em contato com a Pemu Sistemas.");
    arquivoFood("PDV=TODOS\r\nCOMANDA 0-10.SESSAO=1\r\n");
    EXPECT_FALSE(FoodCFG().CarregueComandasDisponiveis());
    EXPECT_TRUE(QFile::exists(caminho(frmMain().PastaDados, "COMANDAS.TXT")));
}

TEST_F(ContaCliente, TheServiceChargeNeedsItsProductPricedAtOne) {
    RegProduto servico;
    servico.grave<"INDEXFIELD">(901);
    servico.grave<"CODIGOPEMU">(9901);
    servico.grave<"CODIGOBARRA">(Valor::deInteiro(9901));
    servico.grave<"DESCRICAO">(QStringLiteral("TAXA DE SERVICO"));
    servico.grave<"VENDAFINAL">(Valor::deInteiro(2));
    ASSERT_EQ(SaveProdutoComIndices(servico), 0);
    const QString arquivo = "GERAL TAXA_SERVICO.INDEXFIELD_PRODUTO=9901 ; taxa\r\nPDV=TODOS\r\nMESA 1-4.SESSAO=1\r\n"
                            "MESA 0002.COBRAR_SERVICO=10\r\n";
    espereMensagem("ATENÇÃO\r\rA configuração do produto destinado ao lançamento da taxa de serviço (TAXA DE SERVICO) está "
                   "incorreta! O valor de VENDA deste produto deve ser igual a R$ 1,00. Por favor, corrija seu cadastro no "
                   "software gerencial e exporte os dados para o PDV.");
    EXPECT_EQ(carregue(arquivo), QStringList());
    servico.grave<"VENDAFINAL">(Valor::deInteiro(1));
    ASSERT_EQ(SaveProdutoComIndices(servico), 0);
    EXPECT_EQ(carregue(arquivo).size(), 4);
    EXPECT_EQ(FoodCFG().ProdutoServico_IndexField, 901);
    EXPECT_EQ(cadastros().Opcoes.ProdutoServicoFood, 901) << "the stock updates pass it over";
    EXPECT_EQ(FoodCFG().PercentualServicoMesaComanda("1"), Valor());
    // The service line names the range as written: its numbers, generated after it, keep none.
    EXPECT_EQ(FoodCFG().PercentualServicoMesaComanda("2"), Valor());
    carregue("GERAL TAXA_SERVICO.INDEXFIELD_PRODUTO=9901\r\nPDV=TODOS\r\nMESA 1-4.SESSAO=1\r\nMESA 1-4.COBRAR_SERVICO=10\r\n");
    EXPECT_EQ(FoodCFG().PercentualServicoMesaComanda("3"), Valor::deInteiro(10));
}

TEST_F(ContaCliente, TheAccountDialogChecksTheNumberThenOpensOrLoadsTheAccount) {
    abraTela();
    ASSERT_NO_FATAL_FAILURE(crieTabelasFicha());
    carregue("PDV=TODOS\r\nCOMANDA 1-40.SESSAO=1\r\n");
    bool ok = true;
    ContaIdentificada conta;

    identifique("   ", ok, conta, [this] { espereMensagem("Informe uma identificação válida!"); });
    EXPECT_FALSE(ok);

    // Not configured: refused before any query.
    identifique(" 41 ", ok, conta, [this] { espereMensagem("\"41\"" + ComandaNaoCadastrada); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(linhasServidor("select count(*) from DOCAUX_MAIN"), QStringList{"0"});
    // A refused identification leaves no lock file behind for the other tills to trip on.
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaDados, "41.CTL")));

    // A comanda without an account gets a new one, held by this till and loaded as just opened.
    identifique("  12  ", ok, conta);
    ASSERT_TRUE(ok);
    EXPECT_EQ(conta.identificacao, "12");
    EXPECT_GT(conta.numero, 0);
    EXPECT_TRUE(conta.nova);
    EXPECT_EQ(linhasServidor("select IDENTIFICACAO, STATUS, BLOQUEADO_PDV from DOCAUX_MAIN"), QStringList{"12|0|1"});

    // An open account with items is found and its items come into the sale.
    sqlServidor({"insert into DOCAUX_MAIN (INDEXFIELD, TIPO, IDENTIFICACAO, STATUS, DAV_DESTINO, CHECKSUM, VALOR_TOTAL) "
                 "values (55, '0', '31', 0, 0, 0, 5)",
                 "insert into DOCAUX_ITENS (INDEXFIELD, TIPO, NUMERO_ITEM, STATUS_ITEM, TIPO_ITEM, CODIGO_BARRAS, "
                 "PRECO_UNITARIO, QUANTIDADE, DESCACRES_ITEM, VALOR_ITEM, CODIGO_ABASTECIMENTO, ENCERRANTE_FINAL, CHECKSUM, "
                 "ID_PEDIDO_PRODUTO) values (55, '0', 1, '0', 0, " + CodigoDemo(1) + ", 2.5, 2, 0, 5, 0, 0, 0, 1)"});
    identifique("31", ok, conta);
    ASSERT_TRUE(ok);
    EXPECT_EQ(conta.numero, 55);
    EXPECT_FALSE(conta.nova);
    EXPECT_EQ(tela().lista().celula(ColunaLista::PreVenda, tela().lista().ReturnLinhaUltimoItem()), "55");

    // An account another till is entering items on stays with it.
    ASSERT_TRUE(GraveArquivoTexto(caminho(frmMain().PastaDados, "20.CTL"), "7"));
    identifique("20", ok, conta, [this] {
        espereDialogo("ATENÇÃO", "A CONTA-CLIENTE 20 está sendo utilizada neste momento no PDV nº 7 e NÃO poderá ser acessada!");
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(linhasServidor("select count(*) from DOCAUX_MAIN"), QStringList{"2"});
    EXPECT_TRUE(QFile::exists(caminho(frmMain().PastaDados, "20.CTL"))) << "another till's lock stays";

    // Held in the database by another till, with no lock file: refused, and the file this till
    // wrote on the way goes again, so the holder can save and the next till can have it.
    sqlServidor({"insert into DOCAUX_MAIN (INDEXFIELD, TIPO, IDENTIFICACAO, STATUS, DAV_DESTINO, CHECKSUM, VALOR_TOTAL, "
                 "BLOQUEADO_PDV) values (56, '0', '33', 0, 0, 0, 0, 7)"});
    identifique("33", ok, conta, [this] {
        espereDialogo("ATENÇÃO", "A CONTA-CLIENTE 33 está sendo utilizada neste momento no PDV nº 7 e NÃO poderá ser acessada!");
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaDados, "33.CTL")));
}

// The table's own rule names the lunch table all day: opening the table brings its prices into
// the sale, for what the table orders next.
TEST_F(ContaCliente, ATableLoadedIntoTheSaleTakesItsSpecialPrices) {
    abraTela();
    ASSERT_NO_FATAL_FAILURE(crieTabelasFicha());
    QFile::remove(caminho(frmMain().PastaDados, QLatin1String(ArquivoGruposPrecos)));
    QFile::remove(caminho(frmMain().PastaDados, QLatin1String(ArquivoGruposPrecosProdutos)));
    RegGrupoPreco g;
    g.grave<"INDEXFIELD">(5);
    g.grave<"NOME">(QStringLiteral("ALMOCO"));
    ASSERT_EQ(GraveGrupoPreco(g), 0);
    RegGrupoPrecoProduto r;
    r.grave<"GRUPO">(5);
    r.grave<"TIPO">(1);
    r.grave<"CODIGO">(501);
    r.grave<"REGRA">(QStringLiteral("VF"));
    r.grave<"VALOR">(TextoToValor(QStringLiteral("25")));
    ASSERT_EQ(GraveGrupoPrecoProduto(r), 0);
    carregue("PDV=TODOS\r\nMESA 12.SESSAO=1\r\nMESA 12.PRECO_ESPECIAL=DIA_SEMANA=TODOS|DATA_DE=01/01/2000|"
             "DATA_ATE=31/12/2099|HORA_DE=00:00|HORA_ATE=23:59|TABELA=ALMOCO\r\n");
    EXPECT_FALSE(tela().TemTabelaPrecoEspecial());
    bool ok = false;
    ContaIdentificada conta;
    identifique("12", ok, conta);
    ASSERT_TRUE(ok);
    ASSERT_EQ(tela().PrecosEspeciais.PrecosEspeciaisProduto.size(), 1);
    EXPECT_TRUE(tela().PrecosEspeciais.PrecosEspeciaisProduto[0].startsWith(QStringLiteral("þ00000501þ")));
    EXPECT_EQ(FoodCFG().TabelasContaAtual, QStringList{"ALMOCO"});
}

TEST_F(ContaCliente, CancellingReturnsNothingAndTheCheckIgnoresIt) {
    abraTela();
    std::unique_ptr<VendaFicha> venda = VendaFichaDaTela(tela());
    IdentificacaoConta sem(false, *venda, 0);
    EXPECT_EQ(sem.titulo(), "   Registro de pedido em conta cliente");
    sem.digiteID(QString(40, u'9'));
    EXPECT_EQ(sem.ID().size(), 30);
    sem.Cancele();
    EXPECT_TRUE(sem.fechado());
    EXPECT_EQ(sem.resultado(), -1);
    operador_.conduza(TfrmDAV_Identificacao::Nome, [](QDialog& d) {
        // The dialog as a person meets it: laid out, within the smallest screen, nothing cut.
        EXPECT_EQ(ControlesForaDeLayout(&d).join("; "), QString());
        EXPECT_LE(d.minimumSizeHint().width(), 800);
        EXPECT_LE(d.minimumSizeHint().height(), 600);
        DimensioneJanela(&d, d.minimumSizeHint());
        EXPECT_EQ(RotulosCortados(&d).join("; "), QString());
        static_cast<TfrmDAV_Identificacao&>(d).logica().Cancele();
        return -1;
    });
    ContaIdentificada conta;
    EXPECT_FALSE(IdentifiqueConta(true, *venda, 0, conta));
    EXPECT_EQ(conta.numero, 0);
}

// "+" of the tab screen: the transfer window over an account's active items. A quantity is
// checked as typed; the items move once, a part of one splitting it; the whole account into an
// open one merges them; an account another till holds is never opened; the window reads whole
// on the smallest screen.
TEST_F(ContaCliente, TheTransferMovesTheItemsOnceAndRespectsTheLocks) {
    abraTela();
    ASSERT_NO_FATAL_FAILURE(crieTabelasFicha());
    carregue("PDV=TODOS\r\nCOMANDA 1-40.SESSAO=1\r\n");
    // A till's tab screen is reached without ever opening an account: the numbers are read when
    // the transfer needs them.
    FoodCFG().LimpeConfiguracoes();
    const QString item = "insert into DOCAUX_ITENS (INDEXFIELD, TIPO, NUMERO_ITEM, STATUS_ITEM, TIPO_ITEM, CODIGO_BARRAS, "
                         "DESCRICAO_ITEM, PRECO_UNITARIO, QUANTIDADE, DESCACRES_ITEM, VALOR_ITEM, CODIGO_ABASTECIMENTO, "
                         "ENCERRANTE_FINAL, CHECKSUM, ID_PEDIDO_PRODUTO) values (%1, '0', %2, '%3', 0, %4, '%5', %6, %7, 0, %8, "
                         "0, 0, 0, %9)";
    sqlServidor({"insert into DOCAUX_MAIN (INDEXFIELD, TIPO, IDENTIFICACAO, STATUS, DAV_DESTINO, CHECKSUM, VALOR_TOTAL, "
                 "BLOQUEADO_PDV) values (60, '0', '5', 0, 0, 0, 7, 7)",
                 item.arg(60).arg(1).arg("0").arg(CodigoDemo(1)).arg("AGUA").arg("2.5").arg(2).arg(5).arg(1),
                 item.arg(60).arg(2).arg("0").arg(CodigoDemo(2)).arg("BOLO").arg(2).arg(1).arg(2).arg(2),
                 item.arg(60).arg(3).arg("9").arg(CodigoDemo(2)).arg("BOLO").arg(2).arg(1).arg(2).arg(3)});

    // Held by another till: its operator hears who; nothing opens.
    espereDialogo("ATENÇÃO", "A CONTA-CLIENTE 5 está sendo utilizada neste momento no PDV nº 7 e NÃO poderá ser acessada!");
    EXPECT_FALSE(ExibaTransferencia(60, false));
    sqlServidor({"update DOCAUX_MAIN set BLOQUEADO_PDV = 0"});

    // One of the two units of the first item to comanda 12, which has no account yet.
    operador_.conduza(TfrmFOOD_TransferenciaMesa::Nome, [](QDialog& d) {
        TransferenciaMesa& t = static_cast<TfrmFOOD_TransferenciaMesa&>(d).logica();
        for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
            EXPECT_LE(d.minimumSizeHint().width(), tamanho.width());
            EXPECT_LE(d.minimumSizeHint().height(), tamanho.height());
            DimensioneJanela(&d, tamanho);
            EXPECT_EQ(ControlesForaDaJanela(&d).join("; "), QString());
            EXPECT_EQ(RotulosCortados(&d).join("; "), QString());
            EXPECT_EQ(BotoesCortados(&d).join("; "), QString());
        }
        EXPECT_EQ(t.consumosRegistrados(), "5");
        // The active items only, by description.
        EXPECT_EQ(t.linhas().size(), 2);
        EXPECT_EQ(t.linhas()[0].descricao, "AGUA");
        t.selecione(0);
        t.AbraQuantidade();
        EXPECT_TRUE(t.quantidadeVisivel());
        t.digiteQuantidade("1,5");
        t.QuantidadeEnter();
        EXPECT_EQ(t.textoQuantidade(), "2,000");
        t.digiteQuantidade("3");
        t.QuantidadeEnter();
        t.digiteQuantidade("-1");
        EXPECT_EQ(t.textoQuantidade(), "1");
        t.QuantidadeEnter();
        EXPECT_FALSE(t.quantidadeVisivel());
        EXPECT_EQ(ValorToTexto3Dec(t.linhas()[0].fica), "1,000");
        t.Transfira();
        t.digiteDestino("41");
        t.Transfira();
        EXPECT_FALSE(t.fechada());
        t.digiteDestino("12");
        t.Transfira();
        EXPECT_TRUE(t.fechada());
        return 1;
    });
    espereMensagem("Venda fracionada NÃO permitida!");
    espereMensagem("A quantidade a ser transferida não pode ser maior que a quantidade lançada!");
    espereMensagem("Informe a identificação da mesa destino!");
    espereMensagem("\"41\"" + ComandaNaoCadastrada);
    espereMensagem("Deseja realizar a transferência PARCIAL de 1 ítens da mesa 5 para a mesa 12?", mrYes);
    espereMensagem("Transferência realizada com sucesso!");
    EXPECT_TRUE(ExibaTransferencia(60, false));
    const QString itens = "select I.NUMERO_ITEM, I.STATUS_ITEM, cast(I.QUANTIDADE * 1000 as integer) Q, "
                          "cast(I.VALOR_ITEM * 100 as integer) V, coalesce(I.TRANSF_DOCAUX_ORIGEM, 0) from DOCAUX_ITENS I join DOCAUX_MAIN M "
                          "on M.INDEXFIELD = I.INDEXFIELD where M.IDENTIFICACAO = '%1' and M.STATUS = 0 order by I.NUMERO_ITEM";
    const QString conta = "select cast(VALOR_TOTAL * 100 as integer), BLOQUEADO_PDV from DOCAUX_MAIN where IDENTIFICACAO = '%1' "
                          "and STATUS = 0";
    EXPECT_EQ(linhasServidor(itens.arg("5")), (QStringList{"1|0|1000|250|0", "2|0|1000|200|0", "3|9|1000|200|0"}));
    EXPECT_EQ(linhasServidor(itens.arg("12")), QStringList{"1|0|1000|250|60"});
    EXPECT_EQ(linhasServidor(conta.arg("5")), QStringList{"450|0"});
    EXPECT_EQ(linhasServidor(conta.arg("12")), QStringList{"250|0"});

    // Nothing typed: the whole account into the open comanda 12, merged into a new account once.
    operador_.conduza(TfrmFOOD_TransferenciaMesa::Nome, [](QDialog& d) {
        TransferenciaMesa& t = static_cast<TfrmFOOD_TransferenciaMesa&>(d).logica();
        t.digiteDestino("12");
        t.Transfira();
        return 1;
    });
    espereMensagem("Deseja realizar a transferência TOTAL da mesa 5 para a mesa 12?", mrYes);
    espereMensagem("Transferência realizada com sucesso!");
    EXPECT_TRUE(ExibaTransferencia(60, false));
    EXPECT_EQ(linhasServidor("select count(*) from DOCAUX_MAIN where STATUS = 0"), QStringList{"1"});
    EXPECT_EQ(linhasServidor(itens.arg("12")),
              (QStringList{"1|0|1000|250|60", "2|0|1000|250|60", "3|0|1000|200|60", "4|9|1000|200|60"}));
    EXPECT_EQ(linhasServidor(conta.arg("12")), QStringList{"700|0"});
    EXPECT_EQ(linhasServidor("select count(*) from DOCAUX_ITENS"), QStringList{"4"});
}

// With a comanda digit count, every way into an account names it the same: the dialog's new
// account, the account a transfer opens, and the look-up of either by the number as typed.
TEST_F(ContaCliente, TheDigitCountNamesAnAccountAlikeHoweverItIsOpened) {
    abraTela();
    ASSERT_NO_FATAL_FAILURE(crieTabelasFicha());
    carregue("TECLADO.DIGITOS_COMANDA=2\r\nPDV=TODOS\r\nMESA 1-20.SESSAO=1\r\n");
    bool ok = false;
    ContaIdentificada conta;
    identifique(" 5 ", ok, conta);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(conta.nova);
    EXPECT_EQ(conta.identificacao, "05");
    EXPECT_EQ(linhasServidor("select IDENTIFICACAO from DOCAUX_MAIN"), QStringList{"05"});
    sqlServidor({"update DOCAUX_MAIN set BLOQUEADO_PDV = 0",
                 "insert into DOCAUX_ITENS (INDEXFIELD, TIPO, NUMERO_ITEM, STATUS_ITEM, TIPO_ITEM, CODIGO_BARRAS, "
                 "DESCRICAO_ITEM, PRECO_UNITARIO, QUANTIDADE, DESCACRES_ITEM, VALOR_ITEM, CODIGO_ABASTECIMENTO, "
                 "ENCERRANTE_FINAL, CHECKSUM, ID_PEDIDO_PRODUTO) values (" + QString::number(conta.numero) +
                     ", '0', 1, '0', 0, " + CodigoDemo(1) + ", 'AGUA', 2.5, 2, 0, 5, 0, 0, 0, 1)"});
    QFile::remove(caminho(frmMain().PastaDados, "05.CTL"));

    operador_.conduza(TfrmFOOD_TransferenciaMesa::Nome, [](QDialog& d) {
        TransferenciaMesa& t = static_cast<TfrmFOOD_TransferenciaMesa&>(d).logica();
        t.selecione(0);
        t.AbraQuantidade();
        t.digiteQuantidade("1");
        t.QuantidadeEnter();
        t.digiteDestino("6");
        t.Transfira();
        return 1;
    });
    espereMensagem("Deseja realizar a transferência PARCIAL de 1 ítens da mesa 05 para a mesa 06?", mrYes);
    espereMensagem("Transferência realizada com sucesso!");
    EXPECT_TRUE(ExibaTransferencia(conta.numero, false));
    const QStringList abertas = linhasServidor("select INDEXFIELD || '|' || IDENTIFICACAO from DOCAUX_MAIN "
                                               "where STATUS = 0 and IDENTIFICACAO = '06'");
    ASSERT_EQ(abertas.size(), 1);

    // Table 6 typed plainly finds the account the transfer opened.
    identifique("6", ok, conta);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(conta.nova);
    EXPECT_EQ(QString::number(conta.numero) + "|06", abertas[0]);
    EXPECT_EQ(linhasServidor("select count(*) from DOCAUX_MAIN where STATUS = 0"), QStringList{"2"});
}

// A fleet card typed in the code field asks the back office for its associate before the coupon
// (the book's refusal shown, the field cleared).
TEST_F(ContaCliente, AFleetCardTypedAsksForItsAssociateBeforeTheCoupon) {
    abraTela();
    ASSERT_TRUE(GraveChaveINI(caminho(estacao.pasta(), "CONFIG.INI"), "Conta Corrente - Configuracoes", "Servidor", "SIMULADOR"));
    opcoesContaCorrente().NovaContaCorrente = true;
    espereMensagem("(RESPOSTA DO SERVIDOR)\r\rNenhum associado com código \"77123456\" foi encontrado!");
    digite("77123456");
    Enter();
    EXPECT_EQ(tela().texto(CampoVenda::Cod), QString());
    EXPECT_TRUE(tela().DadosFrota.isEmpty());
    opcoesContaCorrente() = OpcoesContaCorrente();
}

// The demo station's tables are usable, typed with or without their leading zero.
TEST_F(ContaCliente, TheDemoStationHasTwentyTables) {
    ASSERT_TRUE(CrieFoodDemo(estacao.pasta()));
    ASSERT_TRUE(FoodCFG().CarregueComandasDisponiveis());
    EXPECT_EQ(FoodCFG().ComandasDisponiveis().size(), 20);
    QString mesa = QStringLiteral("5");
    EXPECT_TRUE(FoodCFG().ComandaValida(mesa));
    EXPECT_EQ(mesa, "05");
    EXPECT_EQ(FoodCFG().TipoDaMesaComanda(mesa), "MESA");

    // Its touch home page: demo products, the pages of more products it opens and the combo kit,
    // each in the cell its section names, within the columns a 1024-pixel screen shows whole.
    const QString layer = caminho(frmMain().PastaDados, "LAYER");
    QStringList linhas;
    ASSERT_TRUE(CarregueArquivoTexto(caminho(layer, "PRINCIPAL.ini"), linhas));
    QStringList codigos;
    for (int n = 0; n < 200; ++n) codigos << CodigoDemo(n);
    int botoes = 0;
    QStringList paginas, kits;
    QString secao;
    for (const QString& l : linhas) {
        if (l.isEmpty()) continue;
        if (l.startsWith('[')) {
            secao = l;
            continue;
        }
        BotaoTouch b;
        ASSERT_TRUE(l.startsWith("DEFINICOES=") && LeiaRegistroCelulaTouch(l.mid(11), b)) << l.toStdString();
        EXPECT_EQ(secao, QStringLiteral("[%1,%2]").arg(b.X).arg(b.Y));
        EXPECT_LE(b.X, 4);
        if (b.Tipo == BotaoPagina) paginas << b.Funcao;
        else if (b.Tipo == BotaoKit) kits << b.Funcao;
        else {
            EXPECT_EQ(b.Tipo, BotaoProduto);
            EXPECT_TRUE(codigos.contains(b.Funcao)) << b.Funcao.toStdString();
            ++botoes;
        }
    }
    EXPECT_EQ(botoes, 6);
    EXPECT_EQ(paginas, (QStringList{"BEBIDAS", "LANCHES"}));
    for (const QString& p : paginas) EXPECT_TRUE(QFile::exists(caminho(layer, p + ".ini"))) << p.toStdString();
    ASSERT_EQ(kits.size(), 1);
    QString kit;
    EXPECT_TRUE(ReturnKitProdutos_ByID(kits[0].toInt(), kit)) << "kept by the kit's id";
}
