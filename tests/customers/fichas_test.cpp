// Consumption tabs in the server database: the store, the locks between PDVs, merging,
// transferring and cancelling, loading a tab into the sale, the tab screen's list, the account
// mode's save and the settlement of a sale's pre-sales by its coupon.
#include "fichas_teste.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/valores.h"
#include "common/calendario.h"
#include "coupon/apos_venda.h"
#include "customers/fichas/baixa_prevenda.h"
#include "customers/fichas/carga_ficha.h"
#include "customers/fichas/catraca_fichas.h"
#include "customers/fichas/conta_prevenda.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/mescla_fichas.h"
#include "customers/fichas/requisicoes_fichas.h"
#include "customers/fichas/tela_fichas.h"
#include "customers/fichas/travas_fichas.h"
#include "venda/passos_apos_venda.h"

#include <QFile>

#include <algorithm>

namespace {

RegProduto produto(int codigo, const char* preco, int tipo = 0) {
    RegProduto p;
    p.grave<"INDEXFIELD">(codigo);
    p.grave<"CODIGOPEMU">(codigo + 500);
    p.grave<"CODIGOBARRA">(Valor::deInteiro(7891000000000 + codigo));
    p.grave<"TIPO">(uint16_t(tipo));
    p.grave<"DESCRICAO">(QStringLiteral("PRODUTO %1").arg(codigo));
    p.grave<"VENDAFINAL">(TextoToValor3Dec(QString::fromLatin1(preco)));
    return p;
}

// The sale of the tests: the items it took, in order, and the cancellations.
class VendaFichaTeste final : public VendaFicha {
public:
    bool vendaAberta() const override { return !itens.isEmpty(); }
    QList<int64_t> fichasDaVenda() const override { return fichas; }
    bool registreItem(const ItemFichaVenda& item) override {
        if (recusarNo == itens.size() + 1) return false;
        itens << QStringLiteral("%1|%2|%3|%4").arg(item.codigoBarras.parteInteira()).arg(ValorToTexto3Dec(item.quantidade))
                      .arg(ValorToTexto(item.descontoAcrescimo)).arg(item.ficha);
        if (!fichas.contains(item.ficha)) fichas << item.ficha;
        EXPECT_TRUE(registrando);
        return true;
    }
    bool canceleUltimoItem() override {
        cancelados << int(itens.size());
        return true;
    }
    void definaRegistrandoItensFicha(bool r) override { registrando = r; }
    bool modoContaCliente() const override { return conta; }
    void contaCarregada(const QString& identificacao) override { contasCarregadas << identificacao + (itens.isEmpty() ? "" : " com itens"); }

    QStringList itens, contasCarregadas;
    QList<int> cancelados;
    QList<int64_t> fichas;
    bool registrando = false;
    bool conta = false;
    int recusarNo = 0;
};

class FichasTest : public FichasTeste {};

TEST_F(FichasTest, ItensSomamNaFichaEmTransacaoUnica) {
    const int64_t chave = AdicioneItemFicha(nullptr, 12, "0042", TextoToValor3Dec("3"), produto(1, "1,333"));
    ASSERT_GT(chave, 0);
    // Created free, its total the first item's value (3 x 1,333 rounded half up: 4,00).
    EXPECT_EQ(linhas(QStringLiteral("select BLOQUEADO_PDV, STATUS, VALOR_TOTAL, VENDEDOR from DOCAUX_MAIN")),
              QStringList{"0|0|4|12"});
    EXPECT_EQ(AdicioneItemFicha(nullptr, 12, "0042", TextoToValor3Dec("2"), produto(2, "2,50")), chave);
    EXPECT_EQ(linhas(QStringLiteral("select NUMERO_ITEM, STATUS_ITEM, CODIGO_ITEM, VALOR_ITEM, CODIGO_BARRAS from DOCAUX_ITENS "
                                    "order by NUMERO_ITEM")),
              (QStringList{"1|0|501|4|7891000000001", "2|0|502|5|7891000000002"}));
    EXPECT_EQ(ReturnSaldoFicha("0042"), TextoToValor("9,00"));
    EXPECT_EQ(ReturnIndexFicha("42"), 0);  // no comanda digit count: "42" is another identification
    EXPECT_EQ(ReturnIndexFicha("0042"), 0);
    EXPECT_EQ(ConsulteIndexFicha(nullptr, "42"), 0);
    rode("update DOCAUX_MAIN set IDENTIFICACAO='42'");
    EXPECT_EQ(ReturnIndexFicha("0042"), chave);
    EXPECT_EQ(linhas("select count(*) from DOCAUX_MAIN_TIMEOUT"), QStringList{"1"});

    // An open tab without items is never taken as item 1.
    cabecalho(900, "77");
    EXPECT_EQ(AdicioneItemFicha(nullptr, 12, "77", TextoToValor3Dec("1"), produto(1, "1")), ErroFicha::FichaSemItens);
    EXPECT_EQ(linhas("select VALOR_TOTAL from DOCAUX_MAIN where INDEXFIELD=900"), QStringList{"0"});
    EXPECT_TRUE(linhas("select * from DOCAUX_ITENS where INDEXFIELD=900").isEmpty());
}

TEST_F(FichasTest, CriacaoRecusaIdentificacaoComFichaAberta) {
    const int64_t chave = CrieFichaConsumo(12, "15");
    ASSERT_GT(chave, 0);
    EXPECT_EQ(linhas(QStringLiteral("select BLOQUEADO_PDV, STATUS, VALOR_TOTAL from DOCAUX_MAIN")), QStringList{"3|0|0"});
    EXPECT_EQ(CrieFichaConsumo(12, "15"), 0);
    rode("update DOCAUX_MAIN set BLOQUEADO_PDV=999");
    espereDialogo();
    EXPECT_EQ(CrieFichaConsumo(12, "15"), 0);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos[0],
              QStringLiteral("A CONTA-CLIENTE 15 está sendo utilizada neste momento no aplicativo Tavolex e NÃO poderá ser acessada!"));
    EXPECT_EQ(linhas("select count(*) from DOCAUX_MAIN"), QStringList{"1"});
}

TEST_F(FichasTest, RenumeracaoReaberturaEExportacao) {
    cabecalho(10, "5", 9);
    for (int n : {2, 5, 9}) item(10, n, "1");
    ASSERT_TRUE(RenumereItensFicha(10));
    EXPECT_EQ(linhas("select NUMERO_ITEM, ID_PEDIDO_PRODUTO from DOCAUX_ITENS order by NUMERO_ITEM"),
              (QStringList{"1|1002", "2|1005", "3|1009"}));
    EXPECT_FALSE(RenumereItensFicha(11));

    rode("update DOCAUX_MAIN set CAIXA=44, INDEXFIELD_CUPOM=321, COO=8, BLOQUEADO_PDV=2, NUMEROSERIE_ECF='X'");
    QStringList export_;
    ASSERT_TRUE(ListeFichasFechadasDoCaixa(44, export_));
    ASSERT_EQ(export_.size(), 4);
    EXPECT_TRUE(export_[0].startsWith(QStringLiteral("þ49þþ0þþ10þþ1000þþ0þþ5þ"))) << export_[0].toStdString();
    EXPECT_TRUE(export_[1].startsWith(QStringLiteral("þ49þþ1þþ10þþ1þþ0þ"))) << export_[1].toStdString();

    QString identificacao;
    EXPECT_EQ(ReabraFichaDoCupom(321, identificacao), 10);
    EXPECT_EQ(identificacao, "5");
    EXPECT_EQ(linhas("select STATUS, BLOQUEADO_PDV, COO, NUMEROSERIE_ECF, INDEXFIELD_CUPOM from DOCAUX_MAIN"),
              QStringList{"0|0|0||321"});
    EXPECT_EQ(ReabraFichaDoCupom(999, identificacao), 0);
    EXPECT_TRUE(identificacao.isEmpty());
}

TEST_F(FichasTest, TravaDoBancoSoDeUmPDV) {
    cabecalho(20, "0007");
    EXPECT_TRUE(BloqueiePV(20));
    EXPECT_TRUE(BloqueiePV(20));  // already ours: no message
    EXPECT_EQ(PDVQueBloqueiaFicha(true, 20), 0);
    rode("update DOCAUX_MAIN set BLOQUEADO_PDV=5");
    espereDialogo();
    espereDialogo();
    EXPECT_FALSE(BloqueiePV(20));
    EXPECT_EQ(PDVQueBloqueiaFicha(true, 20), 5);
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_EQ(dialogos[1],
              QStringLiteral("A CONTA-CLIENTE 0007 está sendo utilizada neste momento no PDV nº 5 e NÃO poderá ser acessada!"));
    EXPECT_TRUE(DesbloqueieFicha(20));  // another PDV's lock stays
    EXPECT_EQ(linhas("select BLOQUEADO_PDV from DOCAUX_MAIN"), QStringList{"5"});
    rode("update DOCAUX_MAIN set BLOQUEADO_PDV=3");
    cabecalho(21, "8", 0, 3);
    cabecalho(22, "9", 9, 3);
    EXPECT_TRUE(DesbloqueieFicha(20));
    EXPECT_TRUE(DesbloqueieFichasDoPDV());
    EXPECT_EQ(linhas("select INDEXFIELD, BLOQUEADO_PDV from DOCAUX_MAIN order by 1"), (QStringList{"20|0", "21|0", "22|3"}));

    // Tabs off: nothing held, nothing touched.
    opcoesPreVenda().Habilitada = false;
    EXPECT_FALSE(BloqueiePV(20));
    EXPECT_EQ(linhas("select BLOQUEADO_PDV from DOCAUX_MAIN where INDEXFIELD=20"), QStringList{"0"});
}

TEST_F(FichasTest, ArquivoDeTravaCriadoPeloPrimeiro) {
    const QString arquivo = caminho(frmMain().PastaDados, "7.CTL");
    EXPECT_EQ(ArquivoTravaFicha("0007"), arquivo);
    EXPECT_FALSE(FichaEmUsoNoutroPDV("0007", true));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().trimmed(), "3");
    f.close();
    EXPECT_FALSE(FichaEmUsoNoutroPDV("7", true));  // ours: stays
    EXPECT_TRUE(QFile::exists(arquivo));
    frmMain().NumeroPDV = 4;
    espereDialogo();
    EXPECT_TRUE(FichaEmUsoNoutroPDV("7", true));
    EXPECT_EQ(dialogos.value(0),
              QStringLiteral("A CONTA-CLIENTE 7 está sendo utilizada neste momento no PDV nº 3 e NÃO poderá ser acessada!"));
    EXPECT_FALSE(FichaEmUsoNoutroPDV("ABC", true));
    // A present but empty file counts as another PDV's.
    QFile vazio(caminho(frmMain().PastaDados, "8.CTL"));
    ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    vazio.close();
    EXPECT_TRUE(FichaEmUsoNoutroPDV("8", false));
}

TEST_F(FichasTest, MesclagemJuntaOsItensUmaVez) {
    cabecalho(30, "A", 0, 0, "10", 2, 1200);
    item(30, 1, "4");
    item(30, 2, "6");
    cabecalho(31, "B", 0, 0, "5.5", 1, 1130);
    for (int n : {1, 2, 3}) item(31, n, n == 3 ? "1.5" : "2");
    const int64_t nova = MescleFichas({"30", "31"});
    ASSERT_GT(nova, 0);
    ASSERT_NE(nova, 30);
    ASSERT_NE(nova, 31);
    EXPECT_EQ(linhas(QStringLiteral("select IDENTIFICACAO, STATUS, VALOR_TOTAL, FOOD_QDE_PESSOAS, DATAHORA_ABERTURA, "
                                    "BLOQUEADO_PDV from DOCAUX_MAIN where INDEXFIELD=%1").arg(nova)),
              QStringList{"A|0|15,5|3|1130|0"});
    EXPECT_EQ(linhas("select INDEXFIELD, STATUS, DAV_DESTINO from DOCAUX_MAIN where INDEXFIELD in (30, 31) order by 1"),
              (QStringList{QStringLiteral("30|8|%1").arg(nova), QStringLiteral("31|8|%1").arg(nova)}));
    EXPECT_EQ(linhas(QStringLiteral("select NUMERO_ITEM, ID_PEDIDO_PRODUTO, TRANSF_DOCAUX_ORIGEM from DOCAUX_ITENS "
                                    "where INDEXFIELD=%1 order by NUMERO_ITEM").arg(nova)),
              (QStringList{"1|3001|0", "2|3002|0", "3|3101|31", "4|3102|31", "5|3103|31"}));
    EXPECT_EQ(linhas("select count(*) from DOCAUX_ITENS"), QStringList{"5"});

    // The second tab without items: nothing changes, no message.
    cabecalho(40, "C", 0, 0, "1");
    item(40, 1, "1");
    cabecalho(41, "D");
    EXPECT_EQ(MescleFichas({"40", "41"}), 0);
    EXPECT_EQ(linhas("select STATUS from DOCAUX_MAIN where INDEXFIELD in (40, 41)"), (QStringList{"0", "0"}));
    EXPECT_EQ(linhas("select count(*) from DOCAUX_MAIN"), QStringList{"5"});
    // A tab of another module is refused.
    rode("update DOCAUX_MAIN set MODULO_ORIGEM=2 where INDEXFIELD=41");
    operador.responda(mrOk);
    EXPECT_EQ(MescleFichas({"40", "41"}), 0);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Só podem ser mescladas CONTAS-CLIENTE originadas do sistema PEMUPDV!"));
}

RegCupom cupomBaixa(int32_t chave) {
    RegCupom c;
    c.grave<"INDEXFIELD">(chave);
    c.grave<"NUMERO_COO">(chave + 100);
    c.grave<"IDCOPIA">(3);
    c.grave<"VENDEDOR_COD">(-1);
    return c;
}

// The settlement by the coupon: which documents a sale settles, merged or not, each once.
TEST_F(FichasTest, PreVendasDoCupomBaixadasUmaVez) {
    frmMain().NumeroSerieECF = QStringLiteral("BE0123456789012345678XYZ");
    struct Caso {
        const char* nome;
        QList<int64_t> comItens, semItens;  // the documents on the server
        QList<int64_t> preVendas, ativas;   // as the sale lists them
        bool dfe;
        int mesclados;                      // documents merged into a new one
        QList<int64_t> baixados;            // settled as they are
    };
    const Caso casos[] = {
        {"typed items only", {50}, {}, {}, {}, false, 0, {}},
        {"one document", {50}, {}, {50}, {50}, false, 0, {50}},
        {"the other's items all cancelled", {50, 51}, {}, {50, 51}, {50}, false, 0, {50}},
        {"electronic document: unmerged", {50, 51, 52}, {}, {50, 51, 52}, {50, 51, 52}, true, 0, {50, 51, 52}},
        {"two documents merged", {50, 51}, {}, {50, 51}, {50, 51}, false, 2, {}},
        {"a merge that gives none settles the rest unmerged", {50}, {51}, {50, 51}, {50, 51}, false, 0, {50, 51}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        frmMain().ModoDFeAtivo = caso.dfe;
        // A merged document's key comes after those of the case.
        rode("alter sequence DOCAUX_PV restart with 1000");
        for (int64_t d : caso.comItens) {
            cabecalho(d, QString::number(d), 0, 0, "2");
            item(d, 1, "2");
        }
        for (int64_t d : caso.semItens) cabecalho(d, QString::number(d));
        const RegCupom cupom = cupomBaixa(700);
        EXPECT_TRUE(PREVENDA_RegistreBaixaPV(cupom, caso.preVendas, caso.ativas));
        QStringList esperado;
        for (int64_t d : caso.comItens + caso.semItens) {
            if (caso.baixados.contains(d)) esperado << QStringLiteral("%1|9|700|800|3|BE012345678901234567|0").arg(d);
            else if (caso.mesclados > 0) esperado << QStringLiteral("%1|8|0|0|0||0").arg(d);
            else esperado << QStringLiteral("%1|0|0|0|0||0").arg(d);
        }
        std::sort(esperado.begin(), esperado.end());
        const QString consulta = QStringLiteral(
            "select INDEXFIELD, STATUS, coalesce(INDEXFIELD_CUPOM, 0) as CUPOM, coalesce(COO, 0) as COO, "
            "coalesce(NUMERO_ECF, 0) as ECF, coalesce(NUMEROSERIE_ECF, '') as SERIE, coalesce(VENDEDOR, 0) as VENDEDOR "
            "from DOCAUX_MAIN where INDEXFIELD < 1000 order by 1");
        EXPECT_EQ(linhas(consulta), esperado);
        const QStringList mescla =
            linhas("select STATUS, INDEXFIELD_CUPOM, (select count(*) from DOCAUX_ITENS i where i.INDEXFIELD = m.INDEXFIELD) "
                   "from DOCAUX_MAIN m where INDEXFIELD >= 1000");
        EXPECT_EQ(mescla, caso.mesclados ? QStringList{QStringLiteral("9|700|%1").arg(caso.mesclados)} : QStringList{});
        // Run again for the same coupon (its closing finished by the recovery, from the documents
        // its note lists): nothing changes and nobody is told.
        const QStringList antes = linhas("select * from DOCAUX_MAIN order by INDEXFIELD");
        EXPECT_TRUE(PREVENDA_RegistreBaixaPV(cupom, caso.preVendas, caso.ativas));
        EXPECT_EQ(linhas("select * from DOCAUX_MAIN order by INDEXFIELD"), antes);
        EXPECT_TRUE(operador.pedidos().isEmpty());
        frmMain().ModoDFeAtivo = false;
    }
}

// A document another coupon settled is not taken again: this sale's operator is told, and its
// other documents are settled.
TEST_F(FichasTest, PreVendaDeOutroCupomNaoEBaixadaDeNovo) {
    frmMain().ModoDFeAtivo = true;
    for (int64_t d : {60, 61}) {
        cabecalho(d, QString::number(d), 0, 0, "2");
        item(d, 1, "2");
    }
    ASSERT_TRUE(PREVENDA_RegistreBaixaPV(cupomBaixa(701), {60}, {60}));
    operador.responda(mrOk);
    EXPECT_FALSE(PREVENDA_RegistreBaixaPV(cupomBaixa(702), {60, 61}, {60, 61}));
    frmMain().ModoDFeAtivo = false;
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, MensagemPreVendaJaBaixada(60, 801, 3));
    EXPECT_EQ(linhas("select INDEXFIELD, STATUS, INDEXFIELD_CUPOM from DOCAUX_MAIN order by 1"),
              (QStringList{"60|9|701", "61|9|702"}));
    // The tabs closed on the server: the coupon's marks only, STATUS as it was.
    cabecalho(62, "62", 0, 0, "2");
    EXPECT_TRUE(RegistreBaixaFichasServidor(cupomBaixa(703), {62}));
    EXPECT_EQ(linhas("select STATUS, INDEXFIELD_CUPOM, COO from DOCAUX_MAIN where INDEXFIELD = 62"), QStringList{"0|703|803"});
}

// The tabs a stored coupon sold, settled through its closing's note by the closing's step: closed
// once with the coupon; the step run again after a kill (the note still without its
// mark), or a second time, changes nothing and tells nobody.
TEST_F(FichasTest, FichasDoCupomGravadoFechadasUmaVezPelaNota) {
    QDir().mkpath(frmMain().PastaPDV);
    frmMain().ModoDFeAtivo = true;
    opcoesPreVenda().Habilitada = true;
    for (int64_t d : {96, 97}) {
        cabecalho(d, QString::number(d), 0, 3, "2");
        item(d, 1, "2");
    }
    DadosAposVenda dados;
    dados.preVendas = dados.preVendasAtivas = {96, 97};
    const RegCupom cupom = cupomBaixa(710);
    const QString consulta = QStringLiteral("select INDEXFIELD, STATUS, INDEXFIELD_CUPOM, COO from DOCAUX_MAIN order by 1");
    const QStringList fechadas{"96|9|710|810", "97|9|710|810"};
    ASSERT_TRUE(GraveNotaAposVenda(dados));
    RegistreBaixaPreVendasAposVenda(cupom, dados);
    EXPECT_TRUE(PassoAposVendaFeito(PassoAposVenda::PreVendas));
    EXPECT_EQ(linhas(consulta), fechadas);
    const QStringList depois = linhas("select * from DOCAUX_MAIN order by INDEXFIELD");
    // Killed after the settlement, before its mark: the recovery runs the step again.
    ASSERT_TRUE(GraveNotaAposVenda(dados));
    RegistreBaixaPreVendasAposVenda(cupom, dados);
    // Run once more with the mark: skipped.
    RegistreBaixaPreVendasAposVenda(cupom, dados);
    EXPECT_EQ(linhas("select * from DOCAUX_MAIN order by INDEXFIELD"), depois);
    EXPECT_TRUE(operador.pedidos().isEmpty());
    ApagueNotaAposVenda();
    opcoesPreVenda().Habilitada = false;
    frmMain().ModoDFeAtivo = false;
}

// A food station's coupon: its production status registered and the items of the accounts it
// settled that a monitor still shows closed, once however often the step runs; elsewhere nothing.
TEST_F(FichasTest, AFoodCouponTellsTheKitchenOnce) {
    for (const Passo& p : TBDVersion::Passos())
        if (p.banco == BancoEsquema::Servidor && p.numero == 30) ASSERT_TRUE(TBDVersion::RodePasso(p));
    rode("delete from CONTREQCOZ_STCOM");
    QDir().mkpath(frmMain().PastaPDV);
    cabecalho(98, "98", 0, 3, "2");
    item(98, 1, "2");
    item(98, 2, "3");
    rode("update DOCAUX_ITENS set FOOD_DATAHORA_IMPCOZ = case when NUMERO_ITEM = 1 then 999 else -1 end");
    DadosAposVenda dados;
    dados.preVendas = {98};
    ASSERT_TRUE(GraveNotaAposVenda(dados));
    RegistreCozinhaAposVenda(cupomBaixa(721), dados);
    EXPECT_EQ(linhas("select count(*) from CONTREQCOZ_STCOM"), QStringList{"0"});
    frmMain().ModoPVComanda = true;
    RegistreCozinhaAposVenda(cupomBaixa(720), dados);
    RegistreCozinhaAposVenda(cupomBaixa(720), dados);
    frmMain().ModoPVComanda = false;
    EXPECT_EQ(linhas("select INDEXFIELD, STATUS from CONTREQCOZ_STCOM"), QStringList{"720|0"});
    // The cashier of a food till: its own sale goes to the kitchen too.
    ApagueNotaAposVenda();
    ASSERT_TRUE(GraveNotaAposVenda(DadosAposVenda()));
    frmMain().ModoFood = true;
    RegistreCozinhaAposVenda(cupomBaixa(722), DadosAposVenda());
    frmMain().ModoFood = false;
    EXPECT_EQ(linhas("select INDEXFIELD, STATUS from CONTREQCOZ_STCOM order by INDEXFIELD"), (QStringList{"720|0", "722|0"}));
    const QStringList carimbos = linhas("select FOOD_DATAHORA_IMPCOZ from DOCAUX_ITENS where INDEXFIELD = 98 order by NUMERO_ITEM");
    ASSERT_EQ(carimbos.size(), 2);
    EXPECT_GT(carimbos[0].toLongLong(), 1000) << "closed with the moment";
    EXPECT_EQ(carimbos[1], "-1") << "not yet on a monitor: left to it";
    ApagueNotaAposVenda();
}

ItemContaPreVenda itemConta(int numero, const char* total, bool cancelado, const QString& caracteristica = {},
                            int64_t cozinha = 0) {
    ItemContaPreVenda i;
    i.item.grave<"NUMERO_ITEM">(uint16_t(numero));
    i.item.grave<"CANCELADO">(cancelado);
    i.item.grave<"PRODUTO_CODBARRAS">(Valor::deInteiro(7891000000000 + numero));
    i.item.grave<"PRODUTO_CODPEMU">(500 + numero);
    i.item.grave<"PRODUTO_DESC">(QStringLiteral("PRODUTO %1").arg(numero));
    i.item.grave<"PRECO_VENDA">(TextoToValor(QString::fromLatin1(total)));
    i.item.grave<"QUANTIDADE">(Valor::deInteiro(1));
    i.item.grave<"TOTAL">(TextoToValor(QString::fromLatin1(total)));
    i.caracteristica = caracteristica;
    i.impressaoCozinha = Valor::deInteiro(cozinha);
    return i;
}

// The account mode's save: a new account with its items, its items replaced by the next save
// (the print times of an item that keeps its number kept), an account left empty deleted with
// its items, an account no longer open never written into; the lock file gone every time.
TEST_F(FichasTest, ContaClienteSalvaInteiraOuApagadaComSeusItens) {
    rode("delete from DOCAUX_ITENS_TIMEOUT");
    rode("alter sequence DOCAUX_PV restart with 2000");
    const QString trava = frmMain().PastaDados + "42.CTL";
    const auto tranque = [&] { ASSERT_TRUE(GraveArquivoTexto(trava, QStringLiteral("3"))); };
    ContaPreVenda conta;
    conta.identificacao = QStringLiteral("0042");
    conta.vendedor = 5;
    conta.caixa = 9;
    conta.subTotal = TextoToValor("3,00");
    conta.itens = {itemConta(1, "3,00", false, "SEM GELO", 111), itemConta(2, "4,00", true)};
    conta.produtosListados = {QStringLiteral("7891000000002")};
    tranque();
    bool listado = false;
    const int64_t chave = PREVENDA_SaveToDisk(conta, &listado);
    ASSERT_GT(chave, 2000);
    EXPECT_TRUE(listado);
    EXPECT_FALSE(QFile::exists(trava));
    EXPECT_EQ(linhas("select TIPO, BLOQUEADO_PDV, IDENTIFICACAO, VENDEDOR, CAIXA, STATUS, VALOR_TOTAL from DOCAUX_MAIN"),
              QStringList{"0|0|0042|5|9|0|3"});
    const QString itens = QStringLiteral(
        "select NUMERO_ITEM, STATUS_ITEM, CODIGO_BARRAS, VALOR_ITEM, FOOD_CARACTERISTICA, FOOD_DATAHORA_IMPCOZ, "
        "DATAHORA_IMPRESSAOCANCELAMENTO from DOCAUX_ITENS where INDEXFIELD = %1 order by NUMERO_ITEM").arg(chave);
    EXPECT_EQ(linhas(itens), (QStringList{"1|0|7891000000001|3|SEM GELO|111|0", "2|9|7891000000002|4||0|0"}));
    // The time-out copies carry every item as cancelled.
    EXPECT_EQ(linhas("select NUMERO_ITEM, STATUS_ITEM from DOCAUX_ITENS_TIMEOUT order by 1"), (QStringList{"1|9", "2|9"}));

    // Printed in the kitchen meanwhile and held by this till: the next save keeps the print times
    // of item 1, though the grid shows another, and frees the account.
    rode(QStringLiteral("update DOCAUX_ITENS set FOOD_DATAHORA_IMPCOZ = 555, DATAHORA_IMPRESSAOCANCELAMENTO = 777 "
                        "where NUMERO_ITEM = 1"));
    conta.chave = chave;
    conta.subTotal = TextoToValor("5,00");
    conta.itens = {itemConta(1, "3,00", false, "SEM GELO", 222), itemConta(3, "2,00", false, {}, 333)};
    // Taken by another till meanwhile: not written over, its operator told who has it.
    rode(QStringLiteral("update DOCAUX_MAIN set BLOQUEADO_PDV = 4"));
    espereDialogo();
    tranque();
    EXPECT_EQ(PREVENDA_SaveToDisk(conta), 0);
    EXPECT_EQ(dialogos, QStringList{"A CONTA-CLIENTE 0042 está sendo utilizada neste momento no PDV nº 4 e NÃO poderá ser acessada!"});
    EXPECT_EQ(linhas("select BLOQUEADO_PDV, VALOR_TOTAL from DOCAUX_MAIN"), QStringList{"4|3"});
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from DOCAUX_ITENS where INDEXFIELD = %1").arg(chave)), QStringList{"2"});
    rode(QStringLiteral("update DOCAUX_MAIN set BLOQUEADO_PDV = 3"));
    tranque();
    EXPECT_EQ(PREVENDA_SaveToDisk(conta, &listado), chave);
    EXPECT_FALSE(listado);
    EXPECT_FALSE(QFile::exists(trava));
    EXPECT_EQ(linhas("select BLOQUEADO_PDV, VALOR_TOTAL from DOCAUX_MAIN"), QStringList{"0|5"});
    EXPECT_EQ(linhas(itens), (QStringList{"1|0|7891000000001|3|SEM GELO|555|777", "3|0|7891000000003|2||333|0"}));

    // Settled by a coupon on another till: never written into again.
    rode("update DOCAUX_MAIN set STATUS = 9");
    operador.responda(mrOk);
    tranque();
    EXPECT_EQ(PREVENDA_SaveToDisk(conta), 0);
    EXPECT_EQ(operador.pedidos().value(0).texto,
              QStringLiteral("Erro SQL na atualização do valor total do DAV na tabela \"DOCAUX_MAIN\""));
    EXPECT_FALSE(QFile::exists(trava));
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from DOCAUX_ITENS where INDEXFIELD = %1").arg(chave)), QStringList{"2"});

    // Emptied: the account goes with its items, by the save and by the cancellation alike.
    rode("update DOCAUX_MAIN set STATUS = 0");
    conta.itens.clear();
    tranque();
    EXPECT_EQ(PREVENDA_SaveToDisk(conta), chave);
    EXPECT_FALSE(QFile::exists(trava));
    EXPECT_EQ(linhas("select count(*) from DOCAUX_MAIN"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from DOCAUX_ITENS"), QStringList{"0"});
    cabecalho(70, "70", 0, 0, "2");
    item(70, 1, "2");
    EXPECT_EQ(PREVENDA_DeleteSeVazia(70, false), 0);
    EXPECT_EQ(PREVENDA_DeleteSeVazia(70, true), 70);
    EXPECT_EQ(linhas("select count(*) from DOCAUX_MAIN"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from DOCAUX_ITENS"), QStringList{"0"});
    // A new account of an empty sale: nothing is written.
    conta.chave = 0;
    EXPECT_EQ(PREVENDA_SaveToDisk(conta), 0);
    EXPECT_EQ(linhas("select count(*) from DOCAUX_MAIN"), QStringList{"0"});
}

// The card-budget quotes a sale took are settled by its coupon; a sale without quotes runs
// nothing.
TEST_F(FichasTest, OrcamentosDoCartaoBaixadosPeloCupom) {
    // The integration's quote table, as far as the settlement reads it.
    if (linhas("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'HABILIS_ORCAMENTO'") == QStringList{"0"})
        rode("create table HABILIS_ORCAMENTO (GRID bigint not null primary key, STATUS char(1) default 'A', "
             "INDEXFIELD_CUPOM_MAIN integer default 0)");
    rode("delete from HABILIS_ORCAMENTO");
    for (int grid : {11, 12, 13}) rode(QStringLiteral("insert into HABILIS_ORCAMENTO (GRID) values (%1)").arg(grid));
    EXPECT_FALSE(HABILIS_BaixeOrcamentosDoCupom(cupomBaixa(704), {}));
    EXPECT_TRUE(HABILIS_BaixeOrcamentosDoCupom(cupomBaixa(704), {11, 13}));
    EXPECT_EQ(linhas("select GRID, STATUS, INDEXFIELD_CUPOM_MAIN from HABILIS_ORCAMENTO order by GRID"),
              (QStringList{"11|F|704", "12|A|0", "13|F|704"}));
}

TEST_F(FichasTest, TransferenciaParcialEInteiraGuardaOsItensUmaVez) {
    cabecalho(50, "1", 0, 0, "13.7");
    item(50, 1, "2");
    item(50, 2, "5.7", "0", 0, "3", "2", "-0.30");
    for (int n : {3, 4, 5}) item(50, n, "2");
    // 1 of 3 units of item 2 and the whole of item 4 go to a new tab "9".
    ASSERT_TRUE(TransfiraItensFicha("9", {"þ2þþ2þþ1þ", "þ4þþ0þþ1þ"}, false, 0, 50));
    const QString nova = linhas("select INDEXFIELD from DOCAUX_MAIN where IDENTIFICACAO='9'").value(0);
    ASSERT_FALSE(nova.isEmpty());
    EXPECT_EQ(linhas("select NUMERO_ITEM, QUANTIDADE, VALOR_ITEM, DESCACRES_ITEM, ID_PEDIDO_PRODUTO from DOCAUX_ITENS "
                     "where INDEXFIELD=50 order by 1"),
              (QStringList{"1|1|2|0|5001", "2|2|4|-0,2|5002", "3|1|2|0|5003", "4|1|2|0|5005"}));
    EXPECT_EQ(linhas("select NUMERO_ITEM, QUANTIDADE, VALOR_ITEM, DESCACRES_ITEM, TRANSF_DOCAUX_ORIGEM from DOCAUX_ITENS "
                     "where INDEXFIELD=" + nova + " order by 1"),
              (QStringList{"1|1|2|-0,1|50", "2|1|2|0|50"}));
    EXPECT_EQ(linhas("select VALOR_TOTAL, STATUS from DOCAUX_MAIN where INDEXFIELD=50"), QStringList{"10|0"});
    EXPECT_EQ(linhas("select VALOR_TOTAL, STATUS from DOCAUX_MAIN where INDEXFIELD=" + nova), QStringList{"4|0"});

    // The whole account moved into the new tab: the source is emptied into it.
    ASSERT_TRUE(TransfiraItensFicha("", {"þ1þþ0þþ1þ", "þ2þþ0þþ2þ", "þ3þþ0þþ1þ", "þ4þþ0þþ1þ"}, true, nova.toLongLong(), 50));
    EXPECT_EQ(linhas("select STATUS, DAV_DESTINO from DOCAUX_MAIN where INDEXFIELD=50"), QStringList{"8|" + nova});
    EXPECT_EQ(linhas("select VALOR_TOTAL from DOCAUX_MAIN where INDEXFIELD=" + nova), QStringList{"14"});
    EXPECT_EQ(linhas("select count(*), count(distinct ID_PEDIDO_PRODUTO), sum(QUANTIDADE) from DOCAUX_ITENS"),
              QStringList{"6|6|7"});
    EXPECT_EQ(linhas("select count(distinct NUMERO_ITEM) from DOCAUX_ITENS where INDEXFIELD=" + nova), QStringList{"6"});

    // A line naming a missing item moves nothing.
    cabecalho(60, "2", 0, 0, "2");
    item(60, 1, "2");
    EXPECT_FALSE(TransfiraItensFicha("3", {"þ1þþ0þþ1þ", "þ7þþ0þþ1þ"}, false, 0, 60));
    EXPECT_EQ(linhas("select INDEXFIELD from DOCAUX_ITENS where ID_PEDIDO_PRODUTO=6001"), QStringList{"60"});
    EXPECT_TRUE(linhas("select * from DOCAUX_MAIN where IDENTIFICACAO='3'").isEmpty());
}

// A split item: whatever the rounding of its two parts, the two accounts together keep the
// item's value and discount to the cent; a row whose quantity changed since the grid moves nothing.
TEST_F(FichasTest, UmItemDivididoGuardaOValorEntreAsDuasContas) {
    struct Caso {
        const char *preco, *quantidade, *desconto, *fica, *vai;
        const char* origem;   // QUANTIDADE|VALOR_ITEM|DESCACRES_ITEM
        const char* destino;  // idem
        const char* totais;   // origin's VALOR_TOTAL|destination's
    } casos[] = {
        {"1.99", "1", "0", "0,5", "0,5", "0,5|1|0", "0,5|0,99|0", "1|0,99"},
        {"3.33", "3", "-0.10", "2", "1", "2|6,66|-0,07", "1|3,33|-0,03", "6,66|3,33"},
        {"2.5", "2", "-0.05", "1", "1", "1|2,5|-0,03", "1|2,5|-0,02", "2,5|2,5"},
        {"0.99", "1,5", "0.01", "0,5", "1", "0,5|0,5|0", "1|0,99|0,01", "0,5|0,99"},
    };
    int64_t chave = 700;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.preco);
        const QString q = QString::fromLatin1(c.quantidade).replace(u',', u'.');
        const QString valor = ValorToTextoLivre(ArredondeValor(2, TextoToValor3Dec(QString::fromLatin1(c.preco).replace(u'.', u','))
                                                               .vezes(TextoToValor3Dec(QString::fromLatin1(c.quantidade)))))
                                  .replace(u',', u'.');
        cabecalho(chave, QString::number(chave), 0, 0, valor);
        item(chave, 1, valor, "0", 0, q, c.preco, c.desconto);
        const QString ident = QString::number(chave + 1);
        ASSERT_TRUE(TransfiraItensFicha(ident, {QStringLiteral("þ1þþ%1þþ%2þ").arg(c.fica, c.vai)}, false, 0, chave));
        const QString nova = linhas("select INDEXFIELD from DOCAUX_MAIN where IDENTIFICACAO='" + ident + "'").value(0);
        const QString colunas = "select QUANTIDADE, VALOR_ITEM, DESCACRES_ITEM from DOCAUX_ITENS where INDEXFIELD=";
        EXPECT_EQ(linhas(colunas + QString::number(chave)), QStringList{c.origem});
        EXPECT_EQ(linhas(colunas + nova), QStringList{c.destino});
        EXPECT_EQ(linhas("select VALOR_TOTAL from DOCAUX_MAIN where INDEXFIELD=" + QString::number(chave)).value(0) + "|" +
                      linhas("select VALOR_TOTAL from DOCAUX_MAIN where INDEXFIELD=" + nova).value(0),
                  QString::fromLatin1(c.totais));
        chave += 10;
    }
    // The grid said 3 were launched; the row holds 2 now.
    cabecalho(800, "800", 0, 0, "4");
    item(800, 1, "4", "0", 0, "2", "2");
    EXPECT_FALSE(TransfiraItensFicha("801", {"þ1þþ2þþ1þ"}, false, 0, 800));
    EXPECT_EQ(linhas("select QUANTIDADE, VALOR_ITEM from DOCAUX_ITENS where INDEXFIELD=800"), QStringList{"2|4"});
    EXPECT_TRUE(linhas("select * from DOCAUX_MAIN where IDENTIFICACAO='801'").isEmpty());
}

TEST_F(FichasTest, CancelamentoSoDeFichaAberta) {
    cabecalho(70, "4", 0, 0, "3");
    item(70, 1, "3");
    ASSERT_TRUE(CanceleFicha(77, 2001, "OBS", QString(200, 'M'), 70));
    EXPECT_EQ(linhas("select STATUS, VENDEDOR, CAIXA, OBSERVACAO, char_length(MOTIVO_CANCELAMENTO) from DOCAUX_MAIN"),
              QStringList{"9|77|2001|OBS|128"});
    EXPECT_EQ(linhas("select STATUS_ITEM from DOCAUX_ITENS"), QStringList{"0"});
    operador.responda(mrOk);
    EXPECT_FALSE(CanceleFicha(77, 2002, "", "", 70));
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_EQ(operador.pedidos()[0].texto,
              QStringLiteral("CONTA-CLIENTE passada como parâmetro NÃO foi encontrada ou não encontra-se mais PENDENTE."));
    EXPECT_EQ(linhas("select CAIXA from DOCAUX_MAIN"), QStringList{"2001"});
    EXPECT_TRUE(FuncionarioPodeCancelarPV(77));
    EXPECT_FALSE(FuncionarioPodeCancelarPV(78));
    EXPECT_TRUE(FuncionarioPodeCancelarItemPV(78));
}

TEST_F(FichasTest, FichaEntraNaVendaSobATrava) {
    cabecalho(80, "12", 0, 0, "5");
    item(80, 1, "2");
    item(80, 2, "3", "9");
    item(80, 3, "4", "9", 4);
    VendaFichaTeste venda;
    ASSERT_TRUE(RegistreFichaNoCupom(venda, 80));
    // Item 2 entered and cancelled at once; the cancelled kit skipped.
    EXPECT_EQ(venda.itens, (QStringList{"7890000000001|1,000|0,00|80", "7890000000002|1,000|0,00|80"}));
    EXPECT_EQ(venda.cancelados, QList<int>{2});
    EXPECT_FALSE(venda.registrando);
    EXPECT_EQ(linhas("select BLOQUEADO_PDV from DOCAUX_MAIN"), QStringList{"3"});
    // The sale took the account's special prices once, under the lock and before its items.
    EXPECT_EQ(venda.contasCarregadas, QStringList{"12"});

    // Already in this sale.
    operador.responda(mrOk);
    EXPECT_FALSE(RegistreFichaNoCupom(venda, 80));
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("Esta CONTA já foi registrada neste cupom fiscal!"));
    EXPECT_EQ(venda.itens.size(), 2);

    // Held by another PDV: nothing entered.
    VendaFichaTeste outra;
    frmMain().NumeroPDV = 4;
    espereDialogo();
    EXPECT_FALSE(RegistreFichaNoCupom(outra, 80));
    EXPECT_TRUE(outra.itens.isEmpty());
    EXPECT_TRUE(outra.contasCarregadas.isEmpty());
    EXPECT_EQ(dialogos.value(0),
              QStringLiteral("A CONTA-CLIENTE 12 está sendo utilizada neste momento no PDV nº 3 e NÃO poderá ser acessada!"));

    // Closed since the list was read: never sold again.
    rode("update DOCAUX_MAIN set STATUS=9, BLOQUEADO_PDV=0");
    operador.responda(mrOk);
    EXPECT_FALSE(RegistreFichaNoCupom(outra, 80));
    EXPECT_TRUE(outra.itens.isEmpty());
    EXPECT_EQ(linhas("select BLOQUEADO_PDV from DOCAUX_MAIN"), QStringList{"0"});

    // A refused item stops the load with its message.
    rode("update DOCAUX_MAIN set STATUS=0");
    outra.recusarNo = 2;
    operador.responda(mrOk);
    EXPECT_FALSE(RegistreFichaNoCupom(outra, 80));
    EXPECT_EQ(operador.pedidos().last().texto,
              QStringLiteral("Erro ao registrar venda dos ítens no cupom fiscal! Cancele o CUPOM MANUALMENTE e tente novamente!"));
    EXPECT_FALSE(outra.registrando);
}

TEST_F(FichasTest, TelaListaVendeEBusca) {
    cabecalho(90, "0010", 0, 0, "7");
    item(90, 1, "7");
    cabecalho(91, "0003", 0, 0, "2");
    item(91, 1, "2");
    cabecalho(92, "0005", 9);
    VendaFichaTeste venda;
    venda.fichas = {999};
    TelaFichasConsumo tela(venda);
    tela.FormShow();
    ASSERT_EQ(tela.linhas().size(), 2);
    EXPECT_EQ(tela.linhas()[0].identificacao, "0003");
    EXPECT_EQ(tela.Busque("0010"), 1);
    EXPECT_EQ(tela.Busque("10"), -1);
    opcoesPreVenda().CatracaAtiva = true;
    EXPECT_EQ(tela.Busque("A0003"), 0);
    EXPECT_EQ(tela.Busque("AB03"), -1);
    EXPECT_EQ(tela.LocalizeFichaNaLista("a0010"), 1);

    // Declined: the sale stays as it was.
    espereDialogo(mrNo);
    EXPECT_FALSE(tela.Escolha());
    EXPECT_TRUE(venda.itens.isEmpty());
    EXPECT_EQ(dialogos.value(0), "CONFIRMA A VENDA DA COMANDA? \r\r\r0010");
    espereDialogo(mrYes);
    EXPECT_TRUE(tela.Escolha());
    EXPECT_EQ(venda.itens.size(), 1);
    // The tab now in the sale leaves the list.
    ASSERT_EQ(tela.linhas().size(), 1);
    EXPECT_EQ(tela.linhas()[0].chave, 91);

    // Without the confirmation.
    QFile marca(caminho(frmMain().PastaPrograma, "CONFIRMAR_COMANDA_TELA_VENDAS.OFF"));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    TelaFichasConsumo semPergunta(venda);
    semPergunta.AtualizeListaFichas();
    EXPECT_TRUE(semPergunta.Escolha());
    EXPECT_EQ(venda.itens.size(), 2);
}

// Enter in the tab mode shows the tab on the sales screen instead of selling it: every item, the
// cancelled ones cancelled after entry, with no question; the screen gets the tab as its
// account. Another account on the screen keeps it: nothing is entered.
TEST_F(FichasTest, EnterNoModoContaExibeAFicha) {
    cabecalho(94, "0012", 0, 0, "5");
    item(94, 1, "5");
    item(94, 2, "3", "9");
    item(94, 3, "1", "9", 4);
    QStringList exibidas;
    servicosTelaFichas().ExibaContaNaTela = [&](const QString& id, int64_t chave) { exibidas << id + '|' + QString::number(chave); };
    VendaFichaTeste venda;
    venda.conta = true;
    TelaFichasConsumo tela(venda);
    tela.FormShow();
    ASSERT_EQ(tela.chaveSelecionada(), 94);
    EXPECT_TRUE(tela.Escolha());
    EXPECT_EQ(venda.itens.size(), 3);
    EXPECT_EQ(venda.cancelados, (QList<int>{2, 3}));
    EXPECT_EQ(exibidas, QStringList{"0012|94"});
    EXPECT_EQ(linhas("select BLOQUEADO_PDV from DOCAUX_MAIN where INDEXFIELD = 94"), QStringList{"3"});
    EXPECT_TRUE(tela.linhas().isEmpty());

    // An account already on the screen: refused, nothing entered.
    cabecalho(95, "0013", 0, 0, "2");
    item(95, 1, "2");
    tela.AtualizeListaFichas();
    ASSERT_EQ(tela.chaveSelecionada(), 95);
    operador.responda(mrOk);
    EXPECT_FALSE(tela.Escolha());
    EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("Cupom fiscal ABERTO! Opção indisponível!"));
    EXPECT_EQ(venda.itens.size(), 3);
    EXPECT_EQ(exibidas.size(), 1);
    servicosTelaFichas() = ServicosTelaFichas();
}

// "+", Del, F3 and F4 of the tab screen: each only where the screen allows it, with its message
// elsewhere, never on a tab another PDV holds; the conference shown as "CONFCONTA.TXT" without a
// fiscal printer and recorded as printed.
TEST_F(FichasTest, TeclasDaTelaSoNoCaixaSemVenda) {
    cabecalho(93, "0007", 0, 0, "4");
    item(93, 1, "4");
    QList<int64_t> transferidas, conferidas;
    QStringList canceladas;
    ServicosTelaFichas& s = servicosTelaFichas();
    s.TransfiraMesa = [&](int64_t chave) { transferidas << chave; };
    s.CanceleFichaConsumo = [&](const QString& id, const QString& total) { canceladas << id + '|' + total; };
    s.MonteExtratoConta = [](const QString& id, QStringList& linhas, bool consolidado) {
        linhas = {id, consolidado ? QStringLiteral("consolidado") : QStringLiteral("analitico")};
        return int64_t(93);
    };
    s.RegistreConferenciaImpressa = [&](int64_t conta) { conferidas << conta; };
    VendaFichaTeste venda;
    TelaFichasConsumo tela(venda);
    tela.FormShow();
    ASSERT_EQ(tela.chaveSelecionada(), 93);
    tela.Transfira();
    tela.Cancele();
    EXPECT_EQ(transferidas, QList<int64_t>{93});
    EXPECT_EQ(canceladas, QStringList{"0007|4,00"});
    struct Caso {
        const char* nome;
        bool vendaAberta, modoConta;
        const char *transferencia, *cancelamento;
    };
    const Caso casos[] = {
        {"a sale open", true, false, "Cupom fiscal ABERTO! Opção indisponível!",
         "CANCELAMENTO de CONTA-CLIENTE disponível apenas quando não houver venda em andamento (cupom aberto)!"},
        {"tab mode", false, true, "MESCLAGEM de CONTAS disponível apenas na tela do CAIXA!",
         "CANCELAMENTO de CONTA-CLIENTE disponível apenas na tela do CAIXA!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        venda.itens = c.vendaAberta ? QStringList{"x"} : QStringList{};
        venda.conta = c.modoConta;
        operador.responda(mrOk);
        operador.responda(mrOk);
        tela.Transfira();
        tela.Cancele();
        ASSERT_GE(operador.pedidos().size(), 2);
        EXPECT_EQ(operador.pedidos()[operador.pedidos().size() - 2].texto, QString::fromUtf8(c.transferencia));
        EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8(c.cancelamento));
    }
    venda.itens.clear();
    venda.conta = false;
    // Held by another PDV: its operator hears who, nothing is opened.
    rode("update DOCAUX_MAIN set BLOQUEADO_PDV = 4");
    espereDialogo();
    tela.Cancele();
    EXPECT_EQ(dialogos, QStringList{"A CONTA-CLIENTE 0007 está sendo utilizada neste momento no PDV nº 4 e NÃO poderá ser acessada!"});
    EXPECT_EQ(canceladas.size(), 1);
    EXPECT_EQ(transferidas.size(), 1);

    // F4 without a fiscal printer: the consolidated statement in the report window.
    frmMain().PortaECF = 0;
    QStringList mostrado;
    operador.conduza(QStringLiteral("TfrmShowMemo_ECF"), [&](QDialog& d) {
        mostrado << d.windowTitle();
        return 0;
    });
    tela.Conferencia(true);
    EXPECT_EQ(mostrado.size(), 1);
    EXPECT_EQ(conferidas, QList<int64_t>{93});
    // Nothing chosen: refused with its message.
    tela.selecione(-1);
    operador.responda(mrOk);
    tela.Conferencia(false);
    EXPECT_EQ(operador.pedidos().last().texto, QStringLiteral("Selecione uma conta válida para impressão!"));
    EXPECT_EQ(conferidas.size(), 1);
    s = ServicosTelaFichas();
}

}  // namespace

namespace {

class RequisicoesFichasTest : public FichasTeste {};

TEST_F(RequisicoesFichasTest, PedidosDeTerminaisRespondemComTexto) {
    EXPECT_EQ(ServerResponda_SaldoFichaConsumo({"55"}), QStringLiteral("þ0,00þ"));
    QString r;
    EXPECT_FALSE(ServerResponda_RegistreVendaItemFicha({"1", "", "55", "789"}, r));
    EXPECT_EQ(r, "ERRO NO TAMANHO DA REQUISICAO");
    EXPECT_FALSE(ServerResponda_RegistreVendaItemFicha({"1", "", "55", "789", "1"}, r));
    EXPECT_EQ(r, "ERRO AO LER INFORMACAO PRODUTO");
    EXPECT_EQ(ServerResponda_UltimoItemFicha({"55", "x"}), "ERRO NO TAMANHO DA REQUISICAO");
    EXPECT_EQ(ServerResponda_UltimoItemFicha({"55"}), "ERRO DESCONHECIDO");

    cabecalho(5, "55", 0, 0, "5.5");
    item(5, 1, "3");
    item(5, 2, "2.5");
    EXPECT_EQ(ServerResponda_SaldoFichaConsumo({"55"}), QStringLiteral("þ5,50þ"));
    EXPECT_EQ(ServerResponda_UltimoItemFicha({"55"}), "|0||0||2,500||1,000||2,50||ITEM 2||2||0|");
    EXPECT_EQ(ServerResponda_CanceleUltimoItemFicha({"55", "", "", ""}), "OK");
    EXPECT_EQ(linhas("select VALOR_TOTAL from DOCAUX_MAIN"), QStringList{"3"});
    // Already cancelled: never "OK" again, the total stays.
    EXPECT_EQ(ServerResponda_CanceleUltimoItemFicha({"55", "", "", ""}), "ULTIMO ITEM ENCONTRA-SE CANCELADO!");
    EXPECT_EQ(ServerResponda_UltimoItemFicha({"55"}), "ULTIMO ITEM ENCONTRA-SE CANCELADO!");
    EXPECT_EQ(ServerResponda_CanceleUltimoItemFicha({"55"}), "ERRO NO TAMANHO DA REQUISICAO");
    EXPECT_EQ(linhas("select VALOR_TOTAL from DOCAUX_MAIN"), QStringList{"3"});

    opcoesPreVenda().Habilitada = false;
    EXPECT_EQ(ServerResponda_SaldoFichaConsumo({"55"}), QStringLiteral("PRÉ-VENDA NÃO ESTA HABILITADO NO SISTEMA."));
    EXPECT_FALSE(ServerResponda_RegistreVendaItemFicha({"1", "", "55", "789", "1"}, r));
    EXPECT_EQ(r, QStringLiteral("PRÉ-VENDA DESABILITADA NO PEMUPDV"));
}

}  // namespace

namespace {

class CatracaFichasTest : public FichasTeste {};

TEST_F(CatracaFichasTest, BloqueiaFichaComItensELiberaAFechada) {
    OpcoesPreVenda& o = opcoesPreVenda();
    o.CatracaAtiva = true;
    o.CatracaPasta = frmMain().PastaDados + "CATRACA/";
    o.CatracaPrefixoComanda = "A";
    QDir(o.CatracaPasta).removeRecursively();
    QDir().mkpath(o.CatracaPasta);
    const qint64 agora = ReturnSegundosAgora().parteInteira();
    cabecalho(1, "11", 0, 0, "1", 1, agora);
    item(1, 1, "1");
    cabecalho(2, "12", 0, 0, "0", 1, agora);  // no item yet: no event
    cabecalho(3, "13", 9, 0, "0", 1, agora);
    cabecalho(4, "14", 0, 0, "1", 1, agora - 30000);  // opened more than six hours ago
    item(4, 1, "1");
    rode("update DOCAUX_MAIN set CATRACA_BLOQUEADA=1 where INDEXFIELD=3");
    QStringList eventos;
    const auto anote = [&](const QString& id, bool bloquear, bool ok) {
        eventos << id + (bloquear ? ":C" : ":L") + (ok ? "" : ":falhou");
    };
    VerifiqueCatracaFichas(false, anote);
    EXPECT_EQ(eventos, (QStringList{"11:C", "13:L"}));
    EXPECT_EQ(QDir(o.CatracaPasta).entryList(QDir::Files), (QStringList{"PEMU_A11_C.XML", "PEMU_A13_L.XML"}));
    QFile f(o.CatracaPasta + "PEMU_A11_C.XML");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("<ROW RowState=\"4\" ID_COMANDA=\"A11\" EVENTO=\"C\" />"));
    EXPECT_EQ(linhas("select INDEXFIELD, CATRACA_BLOQUEADA from DOCAUX_MAIN order by 1"),
              (QStringList{"1|1", "2|0", "3|9", "4|0"}));

    eventos.clear();
    VerifiqueCatracaFichas(false, anote);
    EXPECT_TRUE(eventos.isEmpty());
    VerifiqueCatracaFichas(true, anote);
    EXPECT_EQ(eventos, QStringList{"11:C"});

    // Settled: released once, then never looked at again.
    rode("update DOCAUX_MAIN set STATUS=9 where INDEXFIELD=1");
    eventos.clear();
    VerifiqueCatracaFichas(false, anote);
    EXPECT_EQ(eventos, QStringList{"11:L"});
    EXPECT_EQ(QDir(o.CatracaPasta).entryList({"PEMU_A11*"}, QDir::Files), QStringList{"PEMU_A11_L.XML"});

    // A model without the folder integration writes nothing and changes nothing.
    o.CatracaModelo = 1;
    rode("update DOCAUX_MAIN set CATRACA_BLOQUEADA=0 where INDEXFIELD=1");
    rode("update DOCAUX_MAIN set STATUS=0 where INDEXFIELD=1");
    eventos.clear();
    VerifiqueCatracaFichas(false, anote);
    EXPECT_TRUE(eventos.isEmpty());
    EXPECT_EQ(linhas("select CATRACA_BLOQUEADA from DOCAUX_MAIN where INDEXFIELD=1"), QStringList{"0"});
}

}  // namespace
