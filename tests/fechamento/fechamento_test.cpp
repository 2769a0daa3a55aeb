// A whole sale on the simulated printer: items, F11, two payment lines, the closing; a store
// that fails and is tried again; the open and the last document cancelled, each once.
#include "fechamento_teste.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/schema/bdversion.h"
#include "customers/gravacao_cupom_estacao.h"
#include "support/bancos_servidor_teste.h"
#include "support/textos_teste.h"

#include "common/arquivos_opcoes.h"
#include "common/campos.h"
#include "common/lista_controle.h"
#include "common/nao_cancelaveis.h"
#include "common/parada.h"
#include "common/texto.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "coupon/comprovantes_venda.h"
#include "coupon/produtos_cartao.h"
#include "coupon/descontos_venda.h"
#include "coupon/grande_total.h"
#include "coupon/opn.h"
#include "coupon/cupom_registros.h"
#include "coupon/rodape_cupom.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/manutencao_clientes.h"
#include "customers/registry/placas_clientes.h"
#include "data/records/registros_ordenados.h"
#include "data/schema/esquema.h"
#include "payment/caminho_cartao.h"
#include "registry/employees/demo_funcionarios.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"
#include "coupon/ibpt.h"
#include "sales/servicos_vendas.h"
#include "sales/turno_vendas.h"
#include "cash/turnos.h"

#include <QFile>

namespace {

using teste::v;

// The station's register steps with the sale's entry written apart from its rows, as a till of the
// earlier version wrote it: a store can stop between them, the rows stored and the entry not.
class LancamentoApartado final : public EtapasGravacaoCupom {
public:
    bool graveLancamento(const RegCupom& c) override { return estacao().graveLancamento(c); }
    int lancamentoExiste(const RegCupom& c) override { return estacao().lancamentoExiste(c); }
    bool canceleLancamento(const RegCupom& c) override { return estacao().canceleLancamento(c); }
    void reabraFichas(int32_t chave) override { estacao().reabraFichas(chave); }

private:
    static EtapasGravacaoCupom& estacao() { return EtapasGravacaoCupomDaEstacao(); }
};

class Fechamento : public FechamentoTeste {
protected:
    // The server refuses every new cash entry while RECUSA holds a row.
    void recuseLancamentos() {
        sqlServidor({"CREATE EXCEPTION FALHA_LANCAMENTO 'falha injetada'", "CREATE TABLE RECUSA (X INTEGER)",
                     "INSERT INTO RECUSA VALUES (1)",
                     "CREATE TRIGGER RECUSE_LANCAMENTO FOR CAIXAS_LANCAMENTOS BEFORE INSERT AS BEGIN IF (EXISTS("
                     "SELECT 1 FROM RECUSA)) THEN EXCEPTION FALHA_LANCAMENTO; END"});
    }
    // What the refused entry shows: the server's error, the entry's, then the store's warnings.
    void espereRecusaLancamento() {
        operador_.responda(mrOk);
        espereMensagem(QStringLiteral("Erro em disco ao salvar lançamento!"));
        for (int i = 0; i < 2; ++i) operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrOk); });
    }
    // The server's error text carries its details: only its start is known.
    void confiraRecusaLancamento() {
        const QString sql = mensagens().value(0);
        EXPECT_TRUE(sql.startsWith(QStringLiteral("Erro SQL ao incluir novo registro de lançamentos do caixa!"))) << sql.toStdString();
        esperadas_.prepend(sql);
    }

    // A sale of the demo items closed by F11 in cash: the server's transactions from the key to
    // the payment screen.
    int64_t transacoesAteAPagamento() {
        vendaItens();
        const Valor subTotal = tela().SubTotal();
        int64_t naTela = -1;
        operador_.conduza(TfrmVendas_Pgto::NomeForma, [&](QDialog& d) {
            naTela = ProximaTransacaoDoServidorTeste();
            TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
            DigitePagamento(t, {{"1", ValorToTexto(subTotal)}});
            return t.fechada() ? t.resultado().resultado : 0;
        });
        const int64_t antes = ProximaTransacaoDoServidorTeste();
        tecla(Qt::Key_F11);
        EXPECT_FALSE(tela().CupomAbertoNaTela()) << "the sale did not close";
        return naTela - antes;
    }
};


}  // namespace

// The payment stage takes the shift's opening date (its cheques' deposit dates count from it) from
// the shift the register choice gave the screen; the shift is read again only when the screen was
// given none.
TEST_F(Fechamento, ThePaymentTakesTheShiftsOpeningDateTheScreenHolds) {
    RegCaixaTotal registro;
    ASSERT_EQ(ConsulteCaixaTotal(turno_, registro), ConsultaTurno::Lido);
    const QString abertura = registro.leia<"DATA_ABERTURA">().trimmed();
    ASSERT_FALSE(abertura.isEmpty());
    EXPECT_EQ(TurnoDeVenda(registro, QStringLiteral("CAIXA 1"), {}, {}, 0).DataAbertura, abertura);
    ASSERT_TRUE(tela().turno().DataAbertura.isEmpty());
    const int64_t lendo = transacoesAteAPagamento();
    TurnoVenda turno = tela().turno();
    turno.DataAbertura = abertura;
    tela().definaTurno(turno);
    const int64_t sabendo = transacoesAteAPagamento();
    EXPECT_LT(sabendo, lendo) << "the shift was read again";
}

// The header typed before the first item (the customer by code, his plate from his list, the
// odometer, the seller) is the stored sale's.
TEST_F(Fechamento, TheHeadersCustomerPlateOdometerAndSellerAreStoredWithTheSale) {
    OperadorDemo demo;
    ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
    RegCliente ana;
    LimpeRegistroCliente(ana);
    ana.grave<"INDEXFIELD">(1);
    ana.grave<"NOME">(QStringLiteral("ANA DE SOUZA"));
    ana.grave<"CODIGO">(Valor::deInteiro(123));
    ana.grave<"CPF">(QStringLiteral("529.982.247-25"));
    ana.grave<"CODIGOPEMU">(501);
    ASSERT_EQ(SalveIndicesCliente(ana), 0);
    RegPlacaCliente placa;
    placa.grave<"INDEXFIELD">(1);
    placa.grave<"PLACA">(QStringLiteral("XYZ-9876"));
    placa.grave<"DESCRICAO">(QStringLiteral("CARRETA"));
    ASSERT_EQ(SalvePlacaCliente(placa), 0);

    tela().focalize(CampoVenda::Cliente);
    digite("123");
    Enter();
    ASSERT_TRUE(tela().ClienteSelected);
    ASSERT_EQ(tela().foco(), CampoVenda::Placa) << "no plate on the record";
    tecla(Qt::Key_Down);
    Enter();
    EXPECT_EQ(tela().texto(CampoVenda::Placa), "XYZ-9876");
    EXPECT_EQ(tela().DescricaoVeiculo, "CARRETA");
    digite("87654");
    Enter();
    digite("2");
    Enter();
    ASSERT_TRUE(tela().VendedorIdentificado);

    tela().focalize(CampoVenda::Cod);
    vendaItens();
    ASSERT_TRUE(tela().CupomAbertoNaTela());
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(subTotal)}});
    confiraVendaGravada(coo, subTotal);
    RegCupom cupom;
    ASSERT_TRUE(ReturnUltimoCupom(cupom));
    EXPECT_EQ(cupom.leia<"CLIENTE_COD">(), 1);
    EXPECT_EQ(cupom.leia<"CLIENTE_NOME">().trimmed(), "ANA DE SOUZA");
    EXPECT_EQ(cupom.leia<"PLACA">().trimmed(), "XYZ-9876");
    EXPECT_EQ(cupom.leia<"ODOMETRO">(), 87654);
    EXPECT_EQ(cupom.leia<"VENDEDOR_COD">(), ReturnIndexFuncionario_ByCodigo(2));
}

// The seller typed at the payment, after the coupon opened, is the stored sale's: its header
// row carries his record and his back-office code.
TEST_F(Fechamento, TheSellerTypedAtThePaymentIsStoredWithTheSale) {
    OperadorDemo demo;
    ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    ASSERT_TRUE(tela().CodVendedor().isEmpty());
    operador_.conduza(TfrmVendas_Pgto::NomeForma, [subTotal](QDialog& d) {
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        t.focalize(TelaPagamento::Campo::CodVendedor);
        t.digite(TelaPagamento::Campo::CodVendedor, QStringLiteral("2"));
        t.focalize(TelaPagamento::forma(1));
        EXPECT_EQ(t.VendedorNome(), "GERENTE DEMO");
        DigitePagamento(t, {{"1", ValorToTexto(subTotal)}});
        return t.fechada() ? t.resultado().resultado : 0;
    });
    tecla(Qt::Key_F11);
    const int32_t chave = confiraVendaGravada(coo, subTotal);
    RegCupom gravado;
    ASSERT_TRUE(LerCupomMainPorIndexField(chave, gravado));
    EXPECT_EQ(gravado.leia<"VENDEDOR_COD">(), ReturnIndexFuncionario_ByCodigo(2));
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("SELECT VENDEDOR_CODPEMU FROM CUPOM_MAIN WHERE INDEXFIELD = :K"));
    q->parametro("K", chave);
    ASSERT_TRUE(q->abra());
    ASSERT_FALSE(q->eof());
    EXPECT_EQ(q->campo("VENDEDOR_CODPEMU").inteiro(), 1002);
}

TEST_F(Fechamento, AWholeSaleIsClosedOnThePrinterStoredOnceWithItsCashEntryAndTheTillIsFreeAgain) {
    const Valor gtAntes = estadoECF().GrandeTotal;
    vendaItens();
    ASSERT_TRUE(tela().CupomAbertoNaTela());
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"1", "5"}, {"3", ValorToTexto(subTotal - v("5,00"))}});

    const int32_t chave = confiraVendaGravada(coo, subTotal);
    EXPECT_EQ(estadoECF().GrandeTotal - gtAntes, subTotal);
    RegCupom c;
    ASSERT_TRUE(LerCupomMainPorIndexField(chave, c));
    EXPECT_EQ(c.leia<"VALOR">(0), v("5,00"));
    EXPECT_EQ(c.leia<"VALOR">(1), subTotal - v("5,00"));
    EXPECT_EQ(tela().PDV_StatusMSG(), "CAIXA LIVRE");
    EXPECT_FALSE(tela().CupomAbertoNaTela());
    EXPECT_FALSE(tela().documento().BUFFER_CupomFiscalAberto());
    QFile arquivoLog(frmMain().PastaLog + "DEBUG_FecheCupom_" + IntToStrZeros(12, chave) + ".LOG");
    ASSERT_TRUE(arquivoLog.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(arquivoLog.readAll());
    EXPECT_TRUE(log.contains(" : 4\r\n") || log.contains(" : 4\n")) << log.toStdString();
    EXPECT_TRUE(log.trimmed().endsWith(": FIM")) << log.toStdString();
    // A printer coupon has no electronic document to show over the grid.
    EXPECT_TRUE(log.contains(" : 107\r\n")) << log.toStdString();
    EXPECT_FALSE(tela().infoDFe().visivel);
}

// The stored item keeps the FCP rate it was sold with: a rate put in force between the item and
// the closing moves neither the product's own rate in the row nor the FCP amount the printer's
// rate held.
TEST_F(Fechamento, TheStoredItemKeepsTheFCPRateItWasSoldWith) {
    crieProduto(903, 7891234567871, 0, "4,00", 18);
    ponhaFCPEmVigor(0, 10903, 7);
    digite("7891234567871");
    Enter();
    Enter();
    digite(CodigoDemo(0));
    Enter();
    Enter();
    ASSERT_EQ(tela().documento().itens().size(), 2);
    ASSERT_EQ(tela().documento().itens()[0].leia<"ALIQUOTA_ICMS">(), Valor::deInteiro(25));
    sqlServidor({QStringLiteral("UPDATE VIGENCIA_ALIQUOTA_FCP SET ALIQUOTA = 2")});
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(subTotal)}});
    const int32_t chave = confiraVendaGravada(coo, subTotal);
    ASSERT_GT(chave, 0);
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL("SELECT ALIQUOTA_ICMS, FCP_ALIQUOTA, FCP_VALOR FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = :K "
                 "ORDER BY NUMERO_ITEM");
    q->parametro("K", chave);
    ASSERT_TRUE(q->abra());
    ASSERT_FALSE(q->eof());
    EXPECT_EQ(q->campo("ALIQUOTA_ICMS").valor(), Valor::deInteiro(18));
    EXPECT_EQ(q->campo("FCP_ALIQUOTA").valor(), Valor::deInteiro(7));
    EXPECT_EQ(ValorToTexto(q->campo("FCP_VALOR").valor()), "0,28");
    q->proximo();
    ASSERT_FALSE(q->eof());
    EXPECT_EQ(q->campo("FCP_ALIQUOTA").valor(), Valor()) << "no FCP for it, then or now";
}

// A PAF-ECF till looks once, at the screen's first item, for a Z reduction the printer made by
// itself; one found stops that item, and the items after it are not looked at again.
TEST_F(Fechamento, TheFirstItemLooksForAZReductionThePrinterMadeByItself) {
    estadoCupom().RegrasPAF = true;
    const std::function<bool()> doPrograma = servicosVendas().ReducaoZAutomatica;
    int vistas = 0;
    servicosVendas().ReducaoZAutomatica = [&vistas] { return ++vistas == 1; };
    const int linhas = tela().lista().linhas();
    digite(CodigoDemo(0));
    Enter();
    Enter();
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(tela().lista().linhas(), linhas);
    // Back on the code field, two items: both registered, nothing looked for.
    Enter();
    for (int item = 1; item <= 2; ++item) {
        digite(CodigoDemo(0));
        Enter();
        Enter();
        EXPECT_EQ(tela().lista().linhas(), linhas + item);
    }
    EXPECT_EQ(vistas, 1);
    servicosVendas().ReducaoZAutomatica = doPrograma;
}

TEST_F(Fechamento, APaymentCancelledLeavesTheSaleOpenAndStoresNothing) {
    vendaItens();
    const int32_t coo = cooAtual();
    operador_.conduza(TfrmVendas_Pgto::NomeForma, [](QDialog& d) {
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        t.btnCancelClick();
        return t.resultado().resultado;
    });
    ASSERT_EQ(linhasOPN().size(), 2);
    tecla(Qt::Key_F11);
    EXPECT_EQ(linhasOPN().size(), 2);
    EXPECT_TRUE(tela().CupomAbertoNaTela());
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Cupom);
    const RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.abertos, 1);
    EXPECT_EQ(r.gravados, 0);
    EXPECT_FALSE(EmPagamento());
}

// The printer closed the coupon but the database refused the store: the sale stays, and F11
// again stores it without a second payment (the printer holds no open coupon to pay).
TEST_F(Fechamento, AStoreThatFailedIsDoneByTheNextF11WithoutPayingAgain) {
    sqlServidor({"CREATE EXCEPTION FALHA_TESTE 'falha injetada'", "CREATE TABLE RECUSA (X INTEGER)",
                 "INSERT INTO RECUSA VALUES (1)",
                 "CREATE TRIGGER RECUSE_CUPOM FOR CUPOM_MAIN BEFORE INSERT AS BEGIN IF (NEW.INDEXFIELD > 0 AND "
                 "EXISTS(SELECT 1 FROM RECUSA)) THEN EXCEPTION FALHA_TESTE; END"});
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    QStringList avisos;
    F11({{"1", ValorToTexto(subTotal)}}, [&] {
        for (int i = 0; i < 3; ++i)
            operador_.conduza(TfrmMyTimerDialog::NomeForma, [&avisos](QDialog& d) {
                avisos << static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
                return int(mrOk);
            });
    });
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
    EXPECT_EQ(retrate(coo).gravados, 0);
    EXPECT_TRUE(tela().CupomAbertoNaTela()) << "the sale waits for its store";
    EXPECT_TRUE(avisos.join('|').contains("Erro em disco ao salvar informações do cupom fiscal!"))
        << avisos.join('|').toStdString();

    sqlServidor({"DELETE FROM RECUSA"});
    tecla(Qt::Key_F11);  // no payment screen is expected
    const RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.gravados, 1);
    EXPECT_EQ(r.total, subTotal);
    EXPECT_EQ(r.lancamentos, 1);
    EXPECT_EQ(r.abertos, 0);
    EXPECT_EQ(tela().PDV_StatusMSG(), "CAIXA LIVRE");
}

// The till died after the payment closed the coupon on the printer and before the coupon was
// stored (here the store was refused): the printer's counter is the coupon's own number and no
// coupon is open there. The recovery stores it as sold, with its cash entry, and cancels nothing.
TEST_F(Fechamento, RecoveryStoresACouponThePrinterClosedWithItsOwnNumber) {
    sqlServidor({"CREATE EXCEPTION FALHA_TESTE 'falha injetada'", "CREATE TABLE RECUSA (X INTEGER)",
                 "INSERT INTO RECUSA VALUES (1)",
                 "CREATE TRIGGER RECUSE_CUPOM FOR CUPOM_MAIN BEFORE INSERT AS BEGIN IF (NEW.INDEXFIELD > 0 AND "
                 "EXISTS(SELECT 1 FROM RECUSA)) THEN EXCEPTION FALHA_TESTE; END"});
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(subTotal)}}, [&] {
        for (int i = 0; i < 3; ++i) operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrOk); });
    });
    sqlServidor({"DELETE FROM RECUSA"});
    const EstadoECFSimulado antes = estadoECF();
    ASSERT_EQ(antes.Documento, DocumentoECF::Livre);
    ASSERT_EQ(antes.COO, coo) << "the printer's counter is the coupon's number";
    ASSERT_EQ(antes.COOUltimoCupom, coo);
    ASSERT_EQ(retrate(coo).abertos, 1);
    ASSERT_EQ(retrate(coo).gravados, 0);

    DocumentoEmMemoria d;
    FinalizarCupomRecuperado() = false;
    EXPECT_EQ(RecupereCupomAberto(d), DesfechoRecuperacao::Armazenado);
    const RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.gravados, 1);
    EXPECT_FALSE(r.cancelado);
    EXPECT_EQ(r.total, subTotal);
    EXPECT_EQ(r.lancamentos, 1);
    EXPECT_EQ(r.valorLancamento, subTotal);
    EXPECT_EQ(r.abertos, 0);
    const EstadoECFSimulado depois = estadoECF();
    EXPECT_EQ(depois.COO, coo) << "no cancelling on the printer";
    EXPECT_EQ(depois.Cancelamentos, antes.Cancelamentos);
    EXPECT_EQ(RecupereCupomAberto(d), DesfechoRecuperacao::Nenhum) << "nothing left to recover";
}

TEST_F(Fechamento, TheOpenDocumentCancelledIsCancelledOnThePrinterAndStoredCancelledOnce) {
    vendaItens();
    const int32_t coo = cooAtual();
    ASSERT_TRUE(CanceleCupomAberto(EtapasGravacaoCupomDaEstacao(), &tela(), tela().documento(), true));
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
    RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.gravados, 1);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.lancamentos, 1);
    EXPECT_TRUE(r.valorLancamento.zero());
    EXPECT_EQ(r.abertos, 0);
    // Nothing open any more: the recovery finds nothing to do.
    DocumentoEmMemoria d;
    EXPECT_EQ(RecupereCupomAberto(d), DesfechoRecuperacao::Nenhum);
    EXPECT_EQ(retrate(coo).gravados, 1);
}

// A coupon opens only on the fiscal printer in use: the sales screen's first item on another
// printer is refused with both serials named, and nothing opens, there or in the rows.
TEST_F(Fechamento, TheFirstItemOnAnotherPrinterIsRefusedAndNothingOpens) {
    EstadoMain& e = frmMain();
    const QString emUso = e.NumeroSerieECF;
    e.NumeroSerieECF = QStringLiteral("BE0000000000000001");
    // The serial is read before the opening and again before the one that follows the check of a
    // locked coupon: both refuse.
    QStringList avisos;
    for (int k = 0; k < 2; ++k)
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [&avisos](QDialog& d) {
            avisos << static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
    digite("1");
    Enter();
    digite("10");
    Enter();
    Enter();
    ASSERT_EQ(avisos.size(), 2);
    for (const QString& aviso : avisos) {
        EXPECT_TRUE(aviso.contains(QStringLiteral("(número de série \"") + ECFSimulado(PastaECFSimulado()).dados().NumeroSerie))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("BE0000000000000001"))) << aviso.toStdString();
    }
    EXPECT_FALSE(tela().documento().BUFFER_CupomFiscalAberto());
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
    EXPECT_TRUE(linhasOPN().isEmpty());
    // On the printer in use the same item opens the coupon.
    e.NumeroSerieECF = emUso;
    vendaItens();
    EXPECT_TRUE(tela().documento().BUFFER_CupomFiscalAberto());
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Cupom);
}

// A till stopped with its sale open on the printer and started again without the recovery: the
// first item of the next sale finds the printer locked with that coupon, cancels it there and
// stores this till's document cancelled, with its entry on the shift's cash entries.
TEST_F(Fechamento, ASaleLeftLockedOnThePrinterIsStoredCancelledWithItsCashEntryByTheNextItem) {
    vendaItens();
    const int32_t coo = cooAtual();
    TurnoVenda turno;
    turno.Chave = turno_;
    turno.Caixa = 1;
    turno.DescricaoCaixa = QStringLiteral("CAIXA 1");
    turno.Bicos = QStringLiteral("[1]");
    abraTela(turno);
    ASSERT_FALSE(tela().documento().BUFFER_CupomFiscalAberto());
    // The opening of the next coupon meets the printer's refusals first (shown, as the printer's
    // errors are), then the question; the cancelling's own refusal of a voucher close is shown too.
    const auto erroImpressora = [](QDialog&) { return int(mrOk); };
    operador_.conduza(TfrmMyTimerDialog::NomeForma, erroImpressora);
    operador_.conduza(TfrmMyTimerDialog::NomeForma, erroImpressora);
    espereMensagem(QStringLiteral("ATENÇÃO\r\rA impressora fiscal está bloqueada com um cupom que não foi corretamente "
                                  "finalizado. Para continuar a operação de abertura do novo cupom o sistema fará o "
                                  "cancelamento automatico do documento bloqueado."));
    operador_.conduza(TfrmMyTimerDialog::NomeForma, erroImpressora);
    vendaItens();
    const RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.gravados, 1);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.lancamentos, 1);
    EXPECT_TRUE(r.valorLancamento.zero());
    // The new sale is open on the printer.
    EXPECT_GT(cooAtual(), coo);
    EXPECT_TRUE(tela().documento().BUFFER_CupomFiscalAberto());
}

TEST_F(Fechamento, TheLastDocumentCancelledGivesBackStockTotalizerAndCashOnce) {
    RegBico bico;
    ASSERT_TRUE(ReturnBico_ByIndex(1, bico));
    const Valor encerrante = bico.leia<"EncerranteAtual">();
    RegProduto produto;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(CodigoDemo(0).toLongLong()), produto));
    const Valor estoque = produto.leia<"ESTOQUEATUAL">();
    vendaItens();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(tela().SubTotal())}});
    ASSERT_EQ(retrate(coo).gravados, 1);
    ASSERT_TRUE(ReturnBico_ByIndex(1, bico));
    ASSERT_NE(bico.leia<"EncerranteAtual">(), encerrante);

    ASSERT_TRUE(CanceleUltimoCupom(true, 0));
    const RetratoCupons r = retrate(coo);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.tipoLancamento, TipoLancamento::VendaCancelada);
    EXPECT_TRUE(r.valorLancamento.zero());
    RegCupom c;
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, r.chave));
    EXPECT_TRUE(c.leia<"CANCELADO">());
    EXPECT_TRUE(Cupom_VerifiqueIntegridade(c));
    ASSERT_TRUE(ReturnBico_ByIndex(1, bico));
    EXPECT_EQ(bico.leia<"EncerranteAtual">(), encerrante);
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(CodigoDemo(0).toLongLong()), produto));
    EXPECT_EQ(produto.leia<"ESTOQUEATUAL">(), estoque);

    // A second attempt is refused and reverses nothing again.
    espereMensagem(QStringLiteral("O último cupom fiscal (nº ") + QString::number(coo) +
                   QStringLiteral(") já foi cancelado anteriormente!"));
    EXPECT_FALSE(CanceleUltimoCupom(true, 0));
    ASSERT_TRUE(ReturnBico_ByIndex(1, bico));
    EXPECT_EQ(bico.leia<"EncerranteAtual">(), encerrante);
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(CodigoDemo(0).toLongLong()), produto));
    EXPECT_EQ(produto.leia<"ESTOQUEATUAL">(), estoque);
}

// The tab a cancelled coupon had settled opens again with what it held, and the operator is told.
TEST_F(Fechamento, TheLastDocumentCancelledOpensAgainTheTabItSettled) {
    vendaItens();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(tela().SubTotal())}});
    const int32_t chave = retrate(coo).chave;
    ASSERT_GT(chave, 0);
    // The tabs' tables of the pre-sale mode.
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina.isEmpty() && p.banco == BancoEsquema::Servidor && p.numero >= 11 && p.numero <= 14)
            ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    sqlServidor({QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, BLOQUEADO_PDV, IDENTIFICACAO, STATUS, "
                                "DAV_DESTINO, CHECKSUM, VALOR_TOTAL, FOOD_QDE_PESSOAS, DATAHORA_ABERTURA, CAIXA, "
                                "INDEXFIELD_CUPOM, COO) values (10, '0', 2, '5', 9, 0, 0, 20, 1, 1000, %1, %2, %3)")
                     .arg(turno_)
                     .arg(chave)
                     .arg(coo)});
    opcoesPreVenda().Habilitada = true;
    espereDialogo(QStringLiteral("CANCELAMENTO DE VENDA"),
                  QStringLiteral("Com o cancelamento desta venda, a MESA/COMANDA \"5\" foi reaberta com todos os consumos "
                                 "originalmente registrados!"));
    const bool cancelado = CanceleUltimoCupom(true, 0);
    opcoesPreVenda().Habilitada = false;
    ASSERT_TRUE(cancelado);
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select STATUS, BLOQUEADO_PDV, COO from DOCAUX_MAIN where INDEXFIELD = 10"));
    ASSERT_TRUE(q->abra());
    ASSERT_FALSE(q->eof());
    EXPECT_EQ(q->campo("STATUS").inteiro(), 0);
    EXPECT_EQ(q->campo("BLOQUEADO_PDV").inteiro(), 0);
    EXPECT_EQ(q->campo("COO").inteiro(), 0);
}

// A sale left open on the printer by a crash, on a station that does not let the operator
// finish it: cancelled on the printer and stored cancelled.
TEST_F(Fechamento, RecoveryCancelsADocumentStillOpenOnThePrinter) {
    vendaItens();
    const int32_t coo = cooAtual();
    DocumentoEmMemoria d;
    FinalizarCupomRecuperado() = false;
    EXPECT_EQ(RecupereCupomAberto(d), DesfechoRecuperacao::Cancelado);
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
    const RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.gravados, 1);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.abertos, 0);
}

TEST_F(Fechamento, TheCouponFooterCarriesTheDigestTheVehicleTheRegisterAndThePromotion) {
    ConfigRodapeCupom& cfg = configRodapeCupom();
    cfg = ConfigRodapeCupom();
    cfg.DigestPrograma = QStringLiteral("ABC123");
    cfg.MensagemPromocional = QStringLiteral("VOLTE SEMPRE");
    cfg.ImprimeCaixa = true;
    frmMain().ColunasECF = 48;
    DadosRodapeCupom d;
    d.caixa = QStringLiteral("CAIXA 1");
    d.vendedorNome = QStringLiteral("JOAO");
    const QString f = ReturnMensagemRodapeCupomECF(&tela(), d, false, Valor());
    const QStringList linhas = f.mid(1).split('\n');  // model 11 starts condensed
    EXPECT_EQ(f.at(0), QChar(15));
    ASSERT_GE(linhas.size(), 4);
    EXPECT_EQ(linhas[0], AlinheTextoEsquerda("MD-5: ABC123", 48));
    // Nothing sold: the taxes line names its source alone.
    EXPECT_EQ(linhas[1], AlinheTextoEsquerda("FONTE IBPT ", 48));
    EXPECT_EQ(linhas[2], AlinheTextoEsquerda("CX:CAIXA 1 OP:JOAO ", 48));
    EXPECT_EQ(linhas.last(), "VOLTE SEMPRE");
    // Models that take one line get no line breaks at all.
    frmMain().ModeloECF = 15;
    EXPECT_FALSE(ReturnMensagemRodapeCupomECF(&tela(), d, false, Valor()).contains('\n'));
    frmMain().ModeloECF = 11;
    EXPECT_EQ(ReturnMensagemRodapeDFe(&tela(), d), "CX:CAIXA 1 OP:JOAO .  VOLTE SEMPRE");
    cfg = ConfigRodapeCupom();
}

// The table-account line of the footer: the table's check report printed for the sale's first
// pre-sale document, or that none was; nothing without a pre-sale or in a document mode.
TEST_F(Fechamento, TheFooterOfAFoodTillNamesTheTablesCheckReport) {
    for (const Passo& p : TBDVersion::Passos())
        if (p.banco == BancoEsquema::Servidor &&
            ((p.rotina.isEmpty() && (p.numero == 11 || p.numero == 13)) || p.rotina == "AtualizeTabelaFoodRelConf"))
            ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    const QString conta = "insert into DOCAUX_MAIN (INDEXFIELD, TIPO, IDENTIFICACAO, STATUS, DAV_DESTINO, CHECKSUM, "
                          "VALOR_TOTAL) values (%1, '0', '%2', 0, 0, 0, 5)";
    sqlServidor({conta.arg(55).arg("MESA 12"), conta.arg(56).arg("MESA 14"),
                 "insert into DOCAUX_FOOD_RELCONF (DOCAUX_MAIN_ID, NUMERO_SERIE_ECF, DATAHORA_EMISSAO, NUMERO_ECF, CER, COO) "
                 "values (56, 'BE0001', '2024-03-15 12:00:00', 3, 45, 678)"});
    const QString semRelatorio = QStringLiteral("Consumo da Mesa MESA 12 - SEM EMISSÃO DE CONFERÊNCIA DE MESA");
    const QString comRelatorio = QStringLiteral("ECF:3 Conferência de Mesa CER nº 45 COO nº 678");
    const struct { const char* caso; QList<int64_t> preVendas; bool modoDFe; QString linha; } casos[] = {
        {"no report printed", {55}, false, semRelatorio},
        {"the report printed", {56}, false, comRelatorio},
        {"the first document counts", {56, 55}, false, comRelatorio},
        {"a document the server does not hold", {999}, false, "Consumo da Mesa  - SEM EMISSÃO DE CONFERÊNCIA DE MESA"},
        {"no pre-sale", {}, false, ""},
        {"a document mode", {56}, true, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        frmMain().ModoDFeAtivo = c.modoDFe;
        EXPECT_EQ(ReturnTextoConferenciaMesa(c.preVendas), c.linha);
    }
    frmMain().ModoDFeAtivo = false;
    // The printer coupon's footer takes it, unaligned, on a food till only.
    configRodapeCupom() = ConfigRodapeCupom();
    DadosRodapeCupom d;
    d.preVendas = {56};
    EXPECT_FALSE(ReturnMensagemRodapeCupomECF(&tela(), d, false, Valor()).contains(comRelatorio));
    d.modoFood = true;
    EXPECT_TRUE(ReturnMensagemRodapeCupomECF(&tela(), d, false, Valor()).contains('\n' + comRelatorio + '\n'));
}

// The taxes line sums the items the sale still has; the fuel has no line in the table.
TEST_F(Fechamento, TheCouponFooterCarriesTheTaxesOfTheItemsSold) {
    tabelaIBPT().defina("1" + QString(QChar(0xFE)) + CodigoDemo(0),
                        LinhaIBPT{v("10"), v("6"), v("4"), Valor(), QStringLiteral("IBPT/X")});
    configRodapeCupom() = ConfigRodapeCupom();
    frmMain().ColunasECF = 64;
    vendaItens();
    RegProduto produto;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(CodigoDemo(0).toLongLong()), produto));
    const TributosItem t = IBPT_CalculeTributosItem(produto, tela().documento().itens().value(1).leia<"TOTAL">());
    tabelaIBPT().limpe();
    ASSERT_GT(t.Total.bruto(), 0);
    const QString linha = IBPT_TextoTributos(64, t.Total, t.Federal, t.Estadual, t.Municipal, t.Fonte, tela().SubTotal());
    EXPECT_TRUE(linha.startsWith("TRIBUTOS R$ " + ValorToTextoMilhar(2, t.Total.corte(2)) + " FED ")) << linha.toStdString();
    EXPECT_EQ(IBPT_ReturnTextoTributos(&tela()), linha);
    EXPECT_TRUE(ReturnMensagemRodapeCupomECF(&tela(), DadosRodapeCupom(), false, Valor()).contains(linha + '\n'));
    EXPECT_TRUE(IBPT_ReturnTextoTributos(nullptr).isEmpty());  // no screen, no line
}

TEST(LinhaPromocaoSMS, OnlyRJStationsWithACouponNumberSendTheCode) {
    const struct { const char* uf; const char* ie; int32_t coo; int32_t ecf; const char* codigo; } casos[] = {
        {"RJ", "12.345.67-8", 123, 2, "12345678151226000123002"},
        {"RJ", "7", 999999, 998, "00000007151226999999998"},
        {"RJ", "12.345.67-8", 0, 2, nullptr},  // no coupon number
        {"SP", "12.345.67-8", 123, 2, nullptr},
    };
    for (const auto& c : casos) {
        const QString linha =
            ReturnLinhaPromocaoSMS(40, QString::fromLatin1(c.uf), QString::fromLatin1(c.ie), "15/12/2026", c.coo, c.ecf);
        if (!c.codigo) {
            EXPECT_TRUE(linha.isEmpty()) << c.uf << ' ' << c.coo;
            continue;
        }
        EXPECT_EQ(linha, AlinheTextoEsquerda("CUPOM MANIA, CONCORRA A PREMIOS", 40) + '\n' +
                             AlinheTextoEsquerda(QStringLiteral("ENVIE SMS P/6789:") + c.codigo, 40));
    }
}

// A card transaction's product data: the fuel by its nozzle's fuel code, the shop product by its
// barcode, quantities cut to the decimals asked for; a cancelled item is left out.
TEST_F(Fechamento, ACardTransactionReadsTheProductsOfTheOpenSale) {
    vendaItens();
    BufferDocumento& doc = tela().documento();
    RegCupomProduto combustivel = doc.itens().value(0), loja = doc.itens().value(1);
    ASSERT_EQ(combustivel.leia<"TIPOITEM">(), 1);
    // 10,00 of fuel at the demo's price: four decimals of litres, cut to three or two.
    const int64_t litros = combustivel.leia<"QUANTIDADE">().bruto();
    const QString tresCasas = QString::number(litros / 10), duasCasas = QString::number(litros / 100);
    RegCombustivel c;
    const QString codigoCombustivel = ReturnCombustivel_ByBico(combustivel.leia<"BICO_COD">(), c)
                                          ? ValorToTextoLivre(c.leia<"CodigoCombustivel">())
                                          : QStringLiteral("0");
    RegProduto produto;
    ASSERT_TRUE(ReturnProdutoMain_ByIndex(loja.leia<"PRODUTO_COD">(), produto));
    const auto digitos = [](const QString& t) { return ReturnSoDigitos(t); };
    const QString entradaLoja = ValorToTextoLivre(produto.leia<"CODIGOBARRA">()) + "," + loja.leia<"PRODUTO_DESC">() +
                                "," + digitos(ValorToTextoMilhar(3, loja.leia<"QUANTIDADE">())) + "," +
                                digitos(ValorToTexto(loja.leia<"TOTAL">())) + ";";
    const QString inicioCombustivel = codigoCombustivel + "," + combustivel.leia<"PRODUTO_DESC">() + ",";
    const QString totalCombustivel = "," + digitos(ValorToTexto(combustivel.leia<"TOTAL">())) + ";";
    QString texto;
    EXPECT_TRUE(TEF_CartoesCombustivel_ReturnProdutosVendidos(doc, 3, texto));
    EXPECT_EQ(texto, inicioCombustivel + tresCasas + totalCombustivel + entradaLoja) << texto.toStdString();
    EXPECT_TRUE(TEF_CartoesCombustivel_ReturnProdutosVendidos(doc, 2, texto));
    EXPECT_TRUE(texto.startsWith(inicioCombustivel + duasCasas + totalCombustivel)) << texto.toStdString();
    QStringList linhas;
    EXPECT_TRUE(TEF_ReturnListaProdutosVendidos(doc, linhas));
    ASSERT_EQ(linhas.size(), 2);
    const QString fe(QChar(0xFE));
    EXPECT_TRUE(linhas[0].startsWith(fe + combustivel.leia<"PRODUTO_DESC">() + fe + fe + "0" +
                                     IntToStrZeros(8, combustivel.leia<"PRODUTO_CODPEMU">()) + fe))
        << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].contains(fe + fe + "1" + IntToStrZeros(8, loja.leia<"PRODUTO_CODPEMU">()) + fe));

    loja.grave<"CANCELADO">(true);
    ASSERT_TRUE(OPN_WriteCupomProdutos(doc, loja));
    EXPECT_TRUE(TEF_CartoesCombustivel_ReturnProdutosVendidos(doc, 3, texto));
    EXPECT_EQ(texto, inicioCombustivel + tresCasas + totalCombustivel);
    EXPECT_TRUE(TEF_ReturnListaProdutosVendidos(doc, linhas));
    EXPECT_EQ(linhas.size(), 1);
}

TEST(ConsumoFrota, OnlyAnAuthorisedMemberHasALimit) {
    const struct { int32_t associado; QStringList info; bool autorizado; const char* limite; } casos[] = {
        {7, {"NOME=JOSE", "CONSUMO.AUTORIZADO=T", "CONSUMO.LIMITE_DISPONIVEL=150,25"}, true, "150,25"},
        {7, {"CONSUMO.AUTORIZADO=T"}, true, "0"},
        {7, {"CONSUMO.AUTORIZADO=t", "CONSUMO.LIMITE_DISPONIVEL=150,25"}, false, "0"},
        {0, {"CONSUMO.AUTORIZADO=T", "CONSUMO.LIMITE_DISPONIVEL=150,25"}, false, "0"},
        {7, {}, false, "0"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ConsumoAutorizado(c.associado, c.info), c.autorizado) << c.info.join('|').toStdString();
        EXPECT_EQ(ReturnLimiteConsumoDisponivel(c.associado, c.info), v(c.limite)) << c.info.join('|').toStdString();
    }
}

TEST(LinhaEncerrantes, TotalizersAsTenDigitsAndTheVolume) {
    EXPECT_EQ(MonteLinhaEncerrantes(3, TextoToValor3Dec("1,696"), TextoToValor3Dec("1001,696"),
                                    TextoToValor3Dec("1000,000")),
              "B03 EI0001000000 EF0001001696 V1,696");
}

TEST_F(Fechamento, TheFuelingsOfTheSaleAreSettledWithTheStoredCoupon) {
    QList<int32_t> liquidados;
    servicosVendas().FecheCupom = [this, &liquidados] {
        EtapasFechamento e = EtapasFechamentoDaTela(tela());
        e.baixeAbastecimentos = [&liquidados](int32_t cupom) {
            liquidados << cupom;
            return true;
        };
        return FecheCupom(&tela(), tela().documento(), e);
    };
    frmMain().Config.LeituraBombasAtiva = true;
    vendaItens();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(tela().SubTotal())}});
    frmMain().Config.LeituraBombasAtiva = false;
    EXPECT_EQ(liquidados, QList<int32_t>{retrate(coo).chave});
}

namespace {

// The dedicated road as the acquirer answers a debit: approved, with its card data.
class DebitoAprovado final : public CaminhoCartao {
public:
    ViaCartao via(int32_t) override { return ViaCartao::Dedicada; }
    bool discadaAtiva() override { return false; }
    void inicieConfirmacao() override {}
    TransacaoCartao realize(const PedidoCartao& pedido) override {
        ++pedidos;
        TransacaoCartao t;
        t.via = ViaCartao::Dedicada;
        t.aprovado = true;
        t.documento = pedido.documento;
        t.nsu = QStringLiteral("000042");
        t.dadosPagamento = QStringLiteral("\u00FE000042\u00FE\u00FE123456\u00FE\u00FE476173\u00FE\u00FE01\u00FE");
        return t;
    }
    bool finalize(int32_t) override { return true; }
    void desfaca(const TransacaoCartao&) override {}
    void recuperePendentes() override {}
    int pedidos = 0;
};

}  // namespace

TEST_F(Fechamento, TheCardsNumberAndAuthorisationAreStoredWithItsPaymentRow) {
    // A debit form of the dedicated TEF, under a name the printer knows.
    RegFormaPagamento debito;
    LimpeRegistroFormaPagamento(debito);
    debito.grave<"INDEXFIELD">(6);
    debito.grave<"CODIGOPEMU">(6);
    debito.grave<"CODIGOID">(6);
    debito.grave<"DESCRICAO">(QStringLiteral("TEF DEBITO"));
    debito.grave<"DESCRICAOFISCAL">(QStringLiteral("CARTAO DEBITO"));
    debito.grave<"TIPO">(8);
    debito.grave<"OPERACAO">(2);
    debito.grave<"COMUNICACAO">(1);
    ASSERT_EQ(GraveFormaPagamento(debito), ResultadoGravacao::Ok);
    DebitoAprovado caminho;
    instaleCaminhoCartao(&caminho);
    frmMain().TEFDedicadaAtiva = true;
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"1", "5"}, {"6", ValorToTexto(subTotal - v("5,00"))}});
    frmMain().TEFDedicadaAtiva = false;
    instaleCaminhoCartao(nullptr);
    EXPECT_EQ(caminho.pedidos, 1);

    const int32_t chave = confiraVendaGravada(coo, subTotal);
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL("SELECT SEQ, FORMAPG_COD, SITEF_NSU, SITEF_AUTORIZACAO, SITEF_BIN, SITEF_MOD_C100 FROM CUPOM_PGTO "
                 "WHERE INDEXFIELD_CUPOM_MAIN = :K ORDER BY SEQ");
    q->parametro("K", chave);
    ASSERT_TRUE(q->abra());
    QStringList linhas;
    for (; !q->eof(); q->proximo()) {
        QStringList l;
        for (const char* c : {"SEQ", "FORMAPG_COD", "SITEF_NSU", "SITEF_AUTORIZACAO", "SITEF_BIN", "SITEF_MOD_C100"})
            l << q->campo(c).texto().trimmed();
        linhas << l.join('|');
    }
    EXPECT_EQ(linhas, (QStringList{"1|1||||", "2|6|000042|123456|476173|01"}));
    // The next sale keeps none of it.
    EXPECT_TRUE(tela().DadosCartao.isEmpty());
}

// The server refused the cash entry: the sale is not reported closed, its open rows stay, and
// the next F11 writes the entry once (no second payment).
TEST_F(Fechamento, ASaleWhoseCashEntryWasNotStoredStaysOpenAndTheNextF11WritesItOnce) {
    recuseLancamentos();
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(subTotal)}}, [&] { espereRecusaLancamento(); });
    confiraRecusaLancamento();
    RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.lancamentos, 0);
    EXPECT_EQ(r.abertos, 1) << "the open rows wait for the entry";
    EXPECT_TRUE(tela().CupomAbertoNaTela());
    // Meanwhile "the last coupon" is not cancelled: on the printer it is this one.
    espereMensagem(QStringLiteral("ATENÇÃO\r\rExiste um cupom fiscal não finalizado neste PDV! Finalize-o ou cancele-o "
                                  "na tela de vendas antes de cancelar o último cupom fiscal."));
    EXPECT_FALSE(CanceleUltimoCupom(true, 0));
    EXPECT_TRUE(estadoECF().Cancelamentos.zero());

    sqlServidor({"DELETE FROM RECUSA"});
    tecla(Qt::Key_F11);
    confiraVendaGravada(coo, subTotal);
    EXPECT_EQ(tela().PDV_StatusMSG(), "CAIXA LIVRE");
}

// The printer closed the coupon, its store (by a till that wrote the entry apart from the rows)
// stopped after the rows (the cash entry refused), and
// the operator cancels the sale (F2): the printer cancels it, and the rows, the record file and
// the cash entry say cancelled, the stock is back, once.
TEST_F(Fechamento, ASaleClosedOnThePrinterButNotStoredIsCancelledEverywhereByF2) {
    RegProduto produto;
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(CodigoDemo(0).toLongLong()), produto));
    const Valor estoque = produto.leia<"ESTOQUEATUAL">();
    recuseLancamentos();
    LancamentoApartado apartado;
    servicosVendas().FecheCupom = [&] {
        EtapasFechamento e = EtapasFechamentoDaTela(tela());
        e.gravacao = &apartado;
        return FecheCupom(&tela(), tela().documento(), e);
    };
    vendaItens();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(tela().SubTotal())}}, [&] { espereRecusaLancamento(); });
    confiraRecusaLancamento();
    ASSERT_EQ(estadoECF().Documento, DocumentoECF::Livre);
    ASSERT_EQ(retrate(coo).gravados, 1);
    sqlServidor({"DELETE FROM RECUSA"});

    ASSERT_TRUE(CanceleCupomAberto(EtapasGravacaoCupomDaEstacao(), &tela(), tela().documento(), true));
    const RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.gravados, 1);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.abertos, 0);
    EXPECT_EQ(r.registrosDAT, 1);
    EXPECT_EQ(r.lancamentos, 1);
    EXPECT_EQ(r.tipoLancamento, TipoLancamento::VendaCancelada);
    EXPECT_TRUE(r.valorLancamento.zero());
    RegCupom c;
    ASSERT_TRUE(ReturnCupom_ByIndexField(c, r.chave));
    EXPECT_TRUE(c.leia<"CANCELADO">());
    ASSERT_TRUE(ReturnProdutoMain_ByCodBarra(Valor::deInteiro(CodigoDemo(0).toLongLong()), produto));
    EXPECT_EQ(produto.leia<"ESTOQUEATUAL">(), estoque);
    EXPECT_EQ(estadoECF().Cancelamentos, r.total);
}

// A coupon barred in NCANCCF.DAT (its change went out in cheques) is refused with the recorded
// text and keeps everything.
TEST_F(Fechamento, ACouponBarredFromCancellingIsRefusedWithItsText) {
    vendaItens();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(tela().SubTotal())}});
    const int32_t chave = retrate(coo).chave;
    ASSERT_GT(chave, 0);
    ASSERT_TRUE(GravarNCANCCF(chave, QStringLiteral("Troco em cheque: cancelamento NÃO permitido!")));
    espereMensagem(QStringLiteral("Troco em cheque: cancelamento NÃO permitido!"));
    EXPECT_FALSE(CanceleUltimoCupom(true, 0));
    const RetratoCupons r = retrate(coo);
    EXPECT_FALSE(r.cancelado);
    EXPECT_EQ(r.tipoLancamento, TipoLancamento::Venda);
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
    EXPECT_TRUE(estadoECF().Cancelamentos.zero());
}

TEST_F(Fechamento, FuelingsThatCannotBeSettledAreReportedAndTheSaleStandsClosed) {
    servicosVendas().FecheCupom = [this] {
        EtapasFechamento e = EtapasFechamentoDaTela(tela());
        e.baixeAbastecimentos = [](int32_t) { return false; };
        return FecheCupom(&tela(), tela().documento(), e);
    };
    frmMain().Config.LeituraBombasAtiva = true;
    vendaItens();
    const int32_t coo = cooAtual();
    const Valor subTotal = tela().SubTotal();
    F11({{"1", ValorToTexto(subTotal)}}, [&] { espereDialogo(QStringLiteral("ATENÇÃO"), MensagemFalhaBaixaAbastecimentos); });
    frmMain().Config.LeituraBombasAtiva = false;
    confiraVendaGravada(coo, subTotal);
}

namespace {

// The four lines of the grand-total file (its check lines and cipher are the writer's).
QStringList linhasGrandeTotal(const QString& arquivo) {
    QStringList cifradas, linhas;
    if (!CarregueListaComControle(arquivo, cifradas, 7, 13) || !DescriptografeLinhas(cifradas, linhas)) return {};
    return linhas;
}

const QString AvisoGrandeTotal = QStringLiteral(
    "ERRO ao ler GT (GRANDE TOTAL) da impressora fiscal ao gravar valor no arquivo de controle (PAF-ECF)! Verifique as "
    "conexões e tecle ENTER para nova tentativa!");

}  // namespace

// A printer that does not answer: three warnings, then the file is left as it was; after a
// stop of the program it ends at once.
TEST_F(Fechamento, AGrandTotalThePrinterDoesNotGiveLeavesTheFileAsItWasAndEndsOnAStop) {
    estadoCupom().RegrasPAF = true;
    ASSERT_TRUE(PAF_GraveGrandeTotal());
    const QString arquivo = ArquivoGrandeTotal();
    const QStringList antes = linhasGrandeTotal(arquivo);
    ASSERT_EQ(antes.value(2), "GT=" + ValorToTexto(estadoECF().GrandeTotal));
    ConfiguracaoFalhasECF f;
    f.semResposta = true;
    falhasECF(f);
    for (int i = 0; i < 3; ++i) espereDialogo(QStringLiteral("ATENÇÃO"), AvisoGrandeTotal);
    EXPECT_FALSE(PAF_GraveGrandeTotal());
    EXPECT_EQ(linhasGrandeTotal(arquivo), antes);
    // After a stop the pass's warning answers at once and the writing ends.
    espereDialogo(QStringLiteral("ATENÇÃO"), AvisoGrandeTotal);
    SoliciteParada();
    EXPECT_FALSE(PAF_GraveGrandeTotal());
    CanceleParada();
    falhasECF(ConfiguracaoFalhasECF());
    estadoCupom().RegrasPAF = false;
}

// After a crash the recovery runs before a sales screen has read the printer's serial: the file
// it writes is the printer's own, with the grand total of now.
TEST_F(Fechamento, TheRecoveryWritesTheGrandTotalFileOfThePrintersSerial) {
    estadoCupom().RegrasPAF = true;
    vendaItens();
    const QString serie = frmMain().NumeroSerieECF;
    ASSERT_FALSE(serie.isEmpty());
    const QString arquivo = caminho(frmMain().PastaPrograma, serie + ".GT");
    QFile::remove(arquivo);
    frmMain().NumeroSerieECF.clear();  // the till started again
    DocumentoEmMemoria d;
    FinalizarCupomRecuperado() = false;
    EXPECT_EQ(RecupereCupomAberto(d), DesfechoRecuperacao::Cancelado);
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaPrograma, ".GT")));
    const QStringList linhas = linhasGrandeTotal(arquivo);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[1], "NUMERO_SERIE=" + serie);
    EXPECT_EQ(linhas[2], "GT=" + ValorToTexto(estadoECF().GrandeTotal));
    estadoCupom().RegrasPAF = false;
}

// A till stopped between an item's row and its printer command: the printer's coupon lacks the
// item, so the sale cannot be finished; where the station lets a recovered sale be finished it
// is cancelled instead of put back on the screen.
TEST_F(Fechamento, ARecoveredSaleWhoseRowsThePrinterDoesNotHoldIsCancelledNotPutBack) {
    vendaItens();
    const int32_t coo = cooAtual();
    RegCupomProduto semImpressora = tela().documento().itens().last();
    semImpressora.grave<"NUMERO_ITEM">(uint16_t(semImpressora.leia<"NUMERO_ITEM">() + 1));
    ASSERT_TRUE(OPN_WriteCupomProdutos(tela().documento(), semImpressora));
    DocumentoEmMemoria d;
    ServicosRecuperacao servicos;
    bool posto = false;
    servicos.ponhaNaTela = [&posto](const RegCupom&, const QVector<RegCupomProduto>&) { return posto = true; };
    FinalizarCupomRecuperado() = true;
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog& dlg) {
        EXPECT_TRUE(static_cast<TfrmMyTimerDialog&>(dlg).logica().mensagem().contains("difere do subtotal"));
        return int(mrOk);
    });
    EXPECT_EQ(RecupereCupomAberto(d, servicos), DesfechoRecuperacao::Cancelado);
    FinalizarCupomRecuperado() = false;
    EXPECT_FALSE(posto);
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
    const RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.gravados, 1);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.abertos, 0);
}

// --- Discounts by payment form, promotions and the taxes line ----------------------------------

namespace {

QString linhaRegra(std::initializer_list<QString> campos) { return JunteCamposDelimitados(DelimitadorCampos, campos); }
// Header: rule 7, covering every item, active.
QString cabecalhoRegra(const QString& numero = QStringLiteral("7")) {
    return linhaRegra({"0", numero, "5", "0", "", "", "", "T"});
}
QString formaRegra(int codigo) { return linhaRegra({"1", QString::number(codigo)}); }
// Tier on the item's total (base 1) or quantity (0).
QString faixaRegra(const QString& base, const QString& minimo, const QString& maximo, const QString& valor,
                   const QString& passo, const QString& casas, const QString& ignorada = QStringLiteral("0")) {
    return linhaRegra({"2", base, minimo, maximo, ignorada, valor, passo, casas, "", ""});
}

class DescontosVenda : public FechamentoTeste {
protected:
    void TearDown() override {
        descontoFormasPagamento() = DescontoFormasPagamento();
        FechamentoTeste::TearDown();
    }
    RegCupomProduto item(int linha) { return tela().documento().itens().value(linha - 1); }
};

}  // namespace

TEST(DescontoFaixa, StepsCutToTheirDecimalsAndLimitsIncluded) {
    const struct { const char* base; const char* min; const char* max; const char* valor; const char* passo;
                   const char* casas; const char* ignorada; const char* quantidade; const char* total; const char* desconto; } casos[] = {
        {"0", "0", "100", "0,05", "10", "0", "0", "35", "200", "0,15"},
        {"0", "0", "100", "0,05", "10", "1", "0", "35", "200", "0,175"},
        {"0", "35", "40", "0,30", "0", "0", "0", "35", "200", "0,30"},     // basis equal to the minimum
        {"0", "30", "35", "0,30", "0", "0", "0", "35", "200", "0,30"},     // and to the maximum
        {"0", "36", "40", "0,30", "0", "0", "0", "35", "200", "0"},
        {"1", "0", "500", "1", "50", "0", "0", "35", "200", "4"},          // on the total
        {"0", "0", "100", "0,05", "40", "0", "0", "35", "200", "0"},       // step above the basis
        {"0", "0", "100", "0,05", "10", "0", "1", "35", "200", "0"},       // tier not for the till
    };
    for (const auto& c : casos)
        EXPECT_EQ(DescontoFaixaBonificacao(faixaRegra(c.base, c.min, c.max, c.valor, c.passo, c.casas, c.ignorada),
                                           TextoToValor3Dec(c.quantidade), v(c.total)),
                  TextoToValor3Dec(c.desconto))
            << c.passo << ' ' << c.casas << ' ' << c.min << ' ' << c.max;
}

TEST(TextoTributos, TheFooterLineFitsThePrintersWidth) {
    const struct { int largura; const char* total; const char* fed; const char* est; const char* mun; const char* fonte;
                   const char* subtotal; QString linha; } casos[] = {
        {48, "1,50", "0,60", "0,90", "0", "", "10", AlinheTextoEsquerda("TRIBUTOS R$ 1,50 FED 0,60 EST 0,90 IBPT ", 48)},
        {40, "1,50", "0,60", "0,90", "0", "", "10", AlinheTextoEsquerda("TRIBUTOS R$ 1,50 FED 0,60 EST 0,90 IBPT", 40)},
        {64, "1,50", "0,60", "0,80", "0,10", "IBPT/X", "10",
         AlinheTextoEsquerda("TRIBUTOS R$ 1,50 FED 0,60 EST 0,80 MUN 0,10 FONTE IBPT IBPT/X", 64)},
        {56, "1,50", "0", "0", "0", "", "10", AlinheTextoEsquerda("TRIBUTOS R$ 1,50 FED ??? EST ??? MUN ??? FONTE IBPT ", 56)},
        {48, "0", "0", "0", "0", "", "10", AlinheTextoEsquerda("TRIBUTOS R$ ??? FED ??? EST ??? MUN ??? IBPT ", 48)},
        {20, "1,50", "0,60", "0,90", "0", "X", "0", AlinheTextoEsquerda("FONTE IBPT X", 20)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IBPT_TextoTributos(c.largura, v(c.total), v(c.fed), v(c.est), v(c.mun), QString::fromLatin1(c.fonte),
                                     v(c.subtotal)),
                  c.linha)
            << c.largura << ' ' << c.total;
}

TEST_F(DescontosVenda, TheFormsOfARuleDecideWhichPaymentsTakeItsDiscount) {
    vendaItens();
    const QString faixa = faixaRegra("1", "0", "100000", "0,10", "0", "0");
    const struct { const char* caso; bool qualquer; QList<int32_t> codigos; bool desconto; } casos[] = {
        {"both forms", false, {1, 3}, false},          // two forms need the any-form line
        {"both forms, any-form line", true, {1, 3}, true},
        {"one listed form", false, {1}, true},
        {"one form not listed", false, {9}, false},
        {"one form not listed, any-form line", true, {9}, true},
        {"the same form twice", false, {1, 1}, false},
        {"no form", true, {}, false},
    };
    for (const auto& c : casos) {
        DescontoFormasPagamento& d = descontoFormasPagamento();
        d = DescontoFormasPagamento();
        d.formaPredefinida = 1;
        d.regras = {cabecalhoRegra(), formaRegra(1), formaRegra(3)};
        if (c.qualquer) d.regras << formaRegra(0);
        d.regras << faixa;
        const Valor antes = item(1).leia<"TOTAL">();
        d.AplicarDescontoFormasPagamento(tela().documento(), c.codigos, 0);
        EXPECT_EQ(item(1).leia<"TOTAL">(), c.desconto ? antes - v("0,10") : antes) << c.caso;
        d.RemoverDescontoFormasPagamento(tela().documento());
        EXPECT_EQ(item(1).leia<"TOTAL">(), antes) << c.caso;
    }
}

// An identified customer's own rule list (the registry's, "þ<rule>þ...") keeps only the rules it
// names; an empty list keeps them all.
TEST_F(DescontosVenda, TheCustomersRuleListKeepsOnlyTheRulesItNames) {
    vendaItens();
    const struct {
        const char* caso;
        QString regrasDoCliente;
        bool desconto;
    } casos[] = {
        {"no list of his own", QString(), true},
        {"his list names the rule", linhaRegra({"8"}) + linhaRegra({"7"}), true},
        {"his list names another rule", linhaRegra({"8"}), false},
    };
    for (const auto& c : casos) {
        DescontoFormasPagamento& d = descontoFormasPagamento();
        d = DescontoFormasPagamento();
        d.formaPredefinida = 1;
        d.regras = {cabecalhoRegra(QStringLiteral("7")), formaRegra(1), faixaRegra("1", "0", "100000", "0,10", "0", "0")};
        const Valor antes = item(1).leia<"TOTAL">();
        d.AplicarDescontoFormasPagamento(tela().documento(), {1}, 5, c.regrasDoCliente);
        EXPECT_EQ(item(1).leia<"TOTAL">(), c.desconto ? antes - v("0,10") : antes) << c.caso;
        d.RemoverDescontoFormasPagamento(tela().documento());
    }
}

TEST_F(DescontosVenda, ApplyingTwiceIsApplyingOnceAndRemovingRestoresTheItems) {
    vendaItens();
    DescontoFormasPagamento& d = descontoFormasPagamento();
    d.regras = {cabecalhoRegra(), formaRegra(0), faixaRegra("1", "0", "100000", "0,25", "0", "0")};
    d.exibaItem = [this](const RegCupomProduto& i, int linha) { tela().AjusteItemDescontado(i, linha); };
    const Valor subTotal = tela().SubTotal();
    const RegCupomProduto antes = item(1);
    d.AplicarDescontoFormasPagamento(tela().documento(), {1}, 0);
    d.AplicarDescontoFormasPagamento(tela().documento(), {1}, 0);
    EXPECT_EQ(item(1).leia<"TOTAL">(), antes.leia<"TOTAL">() - v("0,25"));
    EXPECT_EQ(item(1).leia<"DESCACRES_ITEM">(), antes.leia<"DESCACRES_ITEM">() - v("0,25"));
    EXPECT_EQ(tela().SubTotal(), subTotal - v("0,50"));  // both items
    d.RemoverDescontoFormasPagamento(tela().documento());
    EXPECT_EQ(item(1).leia<"TOTAL">(), antes.leia<"TOTAL">());
    EXPECT_EQ(item(1).leia<"DESCACRES_ITEM">(), antes.leia<"DESCACRES_ITEM">());
    EXPECT_EQ(item(1).leia<"PRECO_VENDA">(), antes.leia<"TOTAL">().divididoPor(antes.leia<"QUANTIDADE">()).corte(3));
    EXPECT_EQ(tela().SubTotal(), subTotal);
    EXPECT_TRUE(d.descontos().isEmpty());
    // Without rules nothing is applied, nor removed.
    d.AplicarDescontoFormasPagamento(tela().documento(), {1}, 0);
    d.regras.clear();
    d.AplicarDescontoFormasPagamento(tela().documento(), {1}, 0);
    EXPECT_EQ(item(1).leia<"TOTAL">(), antes.leia<"TOTAL">() - v("0,25"));
}

// A discount of 3,3 steps of 0,05 on the 10,00 fuel is 0,165: the printer registers 0,16 on its
// item, and the stored coupon must carry the same total.
TEST_F(DescontosVenda, AFormDiscountLeavesTheStoredTotalEqualToThePrinters) {
    descontoFormasPagamento().regras = {cabecalhoRegra(), formaRegra(0),
                                        faixaRegra("1", "9,999", "10,001", "0,05", "3", "1")};
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(subTotal - v("0,16"))}});
    const int32_t chave = confiraVendaGravada(coo, subTotal - v("0,16"));
    RegCupom c;
    ASSERT_TRUE(LerCupomMainPorIndexField(chave, c));
    EXPECT_EQ(c.leia<"TOTAL">(), estadoECF().TotalUltimoCupom);
}

TEST_F(DescontosVenda, APromotionTakesWholeCentsFromTheItemsItNames) {
    vendaItens();
    const Valor total1 = item(1).leia<"TOTAL">(), total2 = item(2).leia<"TOTAL">();
    const struct { const char* resposta; const char* item1; const char* item2; const char* economia; int linhas; } casos[] = {
        {"[SEM PROMO]", "0", "0", "0", 0},
        {"X|-1.50;9|4|-1.00|1;", "0", "0", "0", 0},                   // an item not in the sale
        {"X|-1.505;1|4|-1.005|1;1|5|-0.50|1;", "1,50", "0", "1,50", 2},  // one item named twice
        {"X|-0.30;2|4|-0.30|2;", "0", "0,30", "0,30", 1},
    };
    for (const auto& c : casos) {
        RegCupomProduto i1 = item(1), i2 = item(2);
        const DescontosPromocionais r = ApliqueRespostaPromocoes(tela().documento(), QString::fromLatin1(c.resposta), {});
        EXPECT_EQ(item(1).leia<"TOTAL">(), total1 - v(c.item1)) << c.resposta;
        EXPECT_EQ(item(2).leia<"TOTAL">(), total2 - v(c.item2)) << c.resposta;
        EXPECT_EQ(r.total, v(c.economia)) << c.resposta;
        EXPECT_EQ(r.linhas.size(), c.linhas) << c.resposta;
        // Back to the sale as it was for the next answer.
        OPN_WriteCupomProdutos(tela().documento(), i1);
        OPN_WriteCupomProdutos(tela().documento(), i2);
    }
}

// The service is a peer: a discount above what an item still costs takes the item to zero and
// no further, also when it names the item twice; an item it names but the sale cancelled keeps
// its total.
TEST_F(DescontosVenda, APromotionNeverTakesMoreThanTheItemCosts) {
    vendaItens();
    const Valor total1 = item(1).leia<"TOTAL">();
    ASSERT_EQ(total1, v("10,00"));
    const struct { const char* resposta; const char* item1; const char* economia; } casos[] = {
        {"X|-50.00;1|4|-50.00|1;", "0,00", "10,00"},
        {"X|-12.00;1|4|-6.00|1;1|5|-6.00|1;", "0,00", "10,00"},
        {"X|-4.00;1|4|4.00|1;", "6,00", "4,00"},
    };
    for (const auto& c : casos) {
        const RegCupomProduto antes = item(1);
        const DescontosPromocionais r = ApliqueRespostaPromocoes(tela().documento(), QString::fromLatin1(c.resposta), {});
        EXPECT_EQ(item(1).leia<"TOTAL">(), v(c.item1)) << c.resposta;
        EXPECT_EQ(item(1).leia<"DESCACRES_ITEM">(), v(c.item1) - total1) << c.resposta;
        EXPECT_EQ(r.total, v(c.economia)) << c.resposta;
        OPN_WriteCupomProdutos(tela().documento(), antes);
    }
    RegCupomProduto cancelado = item(1);
    cancelado.grave<"CANCELADO">(true);
    OPN_WriteCupomProdutos(tela().documento(), cancelado);
    const DescontosPromocionais r = ApliqueRespostaPromocoes(tela().documento(), QStringLiteral("X|-1.00;1|4|-1.00|1;"), {});
    EXPECT_EQ(item(1).leia<"TOTAL">(), total1);
    EXPECT_TRUE(r.total.zero());
}

// The promotions service answers 1,00 off the fuel. A printer coupon's items are on the printer
// already: its closing never asks, and the stored total is the printer's.
TEST_F(DescontosVenda, APrinterCouponTakesNoPromotionAndKeepsThePrintersTotal) {
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    EtapasFechamento e = EtapasFechamentoDaTela(tela());
    int perguntas = 0;
    e.descontosPromocionais = [&] {
        ++perguntas;
        ApliqueRespostaPromocoes(tela().documento(), QStringLiteral("X|-1.00;1|4|-1.00|1;"), e.exibaItem);
    };
    operador_.conduza(TfrmVendas_Pgto::NomeForma, [subTotal](QDialog& d) {
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        DigitePagamento(t, {{"1", ValorToTexto(subTotal)}});
        return t.fechada() ? t.resultado().resultado : 0;
    });
    EXPECT_TRUE(FecheCupom(&tela(), tela().documento(), e));
    EXPECT_EQ(perguntas, 0);
    const int32_t chave = confiraVendaGravada(coo, subTotal);
    RegCupom c;
    ASSERT_TRUE(LerCupomMainPorIndexField(chave, c));
    EXPECT_EQ(c.leia<"TOTAL">(), estadoECF().TotalUltimoCupom);
}

// An electronic sale whose payment is given up gets its items back as they were before the
// promotion, so the next closing's promotion is taken from the real prices, not twice.
TEST_F(DescontosVenda, AGivenUpPaymentGivesThePromotionBack) {
    vendaItens();
    const RegCupomProduto antes = item(1);
    const Valor subTotal = tela().SubTotal();
    frmMain().ModoDFeAtivo = true;
    frmMain().TipoDFe = 1;
    EtapasFechamento e = EtapasFechamentoDaTela(tela());
    Valor totalNoPagamento;
    e.descontosPromocionais = [&] {
        ApliqueRespostaPromocoes(tela().documento(), QStringLiteral("X|-1.00;1|4|-1.00|1;"), e.exibaItem);
    };
    e.pagamento = [&] {
        totalNoPagamento = tela().SubTotal();
        return -1;
    };
    for (int vez = 1; vez <= 2; ++vez) {
        EXPECT_FALSE(FecheCupom(&tela(), tela().documento(), e));
        EXPECT_EQ(totalNoPagamento, subTotal - v("1")) << vez;
        EXPECT_EQ(item(1).leia<"TOTAL">(), antes.leia<"TOTAL">()) << vez;
        EXPECT_EQ(item(1).leia<"DESCACRES_ITEM">(), antes.leia<"DESCACRES_ITEM">()) << vez;
        EXPECT_EQ(tela().SubTotal(), subTotal) << vez;
    }
    frmMain().ModoDFeAtivo = false;
    frmMain().TipoDFe = 0;
}

TEST_F(DescontosVenda, TheRulesComeFromTheBackOfficesCheckedFile) {
    const QString arquivo = frmMain().PastaDados + "WC6169047.PEMU";
    QFile::remove(arquivo);
    descontoFormasPagamento().regras = {cabecalhoRegra()};
    EXPECT_TRUE(CarregueRegrasBonificacao());
    EXPECT_TRUE(descontoFormasPagamento().regras.isEmpty());  // no file: no rules

    ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169047.PEMU"), arquivo, {"SEM REGRAS"}));
    EXPECT_TRUE(CarregueRegrasBonificacao());
    EXPECT_TRUE(descontoFormasPagamento().regras.isEmpty());

    const QStringList regras{cabecalhoRegra(), formaRegra(0), faixaRegra("1", "0", "100", "0,10", "0", "0")};
    ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169047.PEMU"), arquivo, regras));
    EXPECT_TRUE(CarregueRegrasBonificacao());
    EXPECT_EQ(descontoFormasPagamento().regras, regras);

    // A file someone changed after the back office wrote it gives no rules, and says so.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\xfe" "0\xfe" "8\xfe" "5\xfe\r\n");
    f.close();
    espereMensagem(QStringLiteral("Falha na atualização das configurações para bonificação de venda."));
    EXPECT_FALSE(CarregueRegrasBonificacao());
    EXPECT_TRUE(descontoFormasPagamento().regras.isEmpty());
}
