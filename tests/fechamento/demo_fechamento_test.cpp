// The demonstration station as the README's run command starts it: a fueling of its pumps and a
// shop item sold on the sales screen of a shift, then paid in cash and by cheque and closed on
// the simulated fiscal printer, or discarded by the forced cancellation.
#include "fechamento_teste.h"

#include "app/aberturas_funcionarios.h"
#include "app/estacao_demo.h"
#include "app/demo_teste.h"
#include "app/frmmain.h"
#include "cash/abertura.h"
#include "closing/exportacao/exportacao_caixa.h"
#include "cash/exportacao/historico_caixas.h"
#include "cash/exportacao/linha_exportacao.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "customers/gravacao_cupom_estacao.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "registry/cheques/arquivo_cheques.h"
#include "cheques/frmleitoracheques_main.h"
#include "cheques/frmvendas_relacionamento_cheques.h"
#include "cheques/relacionamento_cheques.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "data/bdaut.h"
#include "coupon/cupom_sql.h"
#include "coupon/grava_cupom.h"
#include "common/codec.h"
#include "common/valores.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "pumps/area_abastecimentos.h"
#include "pumps/venda_abastecimentos.h"
#include "pumps/forms/frmvendas_listavisualabastecimentos.h"
#include "pumps/forms/frmvendas_listavisualbicos.h"
#include "pumps/painel_bicos.h"
#include "sales/frmvendas_main.h"
#include "support/espera_teste.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>

namespace {

using Caixa = SenhaFuncionario::Caixa;

// A column of the fueling as the automation database holds it now, on a connection of its own.
QString ColunaAbastecimento(const char* coluna, int32_t id) {
    ConexaoPtr c = BD().FB_ObterNovaConexaoAUT();
    if (!c) return QStringLiteral("(sem conexão)");
    Transacao t(c.get());
    Consulta q(c.get(), &t);
    q.definaSQL(QStringLiteral("select cast(%1 as varchar(30)) from ABASTECIMENTOS where INDEXFIELD = %2")
                    .arg(QLatin1String(coluna))
                    .arg(id));
    if (!q.abra() || q.eof()) return QStringLiteral("(sem linha)");
    return q.campo(q.campos().value(0)).texto().trimmed();
}

// The demo station started, a shift of PISTA opened by its operator and the sales screen on it
// holding a fueling of the demo pumps and a shop item.
class FechamentoDemo : public ::testing::Test {
public:  // the helpers below drive the screen too
    void SetUp() override {
        ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
        InstaleDialogosFuncionarios();  // as the program does before its start
        ASSERT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);
        chaveTurno = AbraTurnoPistaDemo();
        ASSERT_GT(chaveTurno, 0);
        RegCaixaTotal turno;
        ASSERT_TRUE(LeiaCaixaTotal(chaveTurno, turno));

        servicosCaixa().AbraTelaVendas(turno, QStringLiteral("PISTA"), {}, {}, 0);
        vendas = frmVendas_Main();
        ASSERT_NE(vendas, nullptr);
        vendaAntes = ecf().VendaBruta;
        auto* area = vendas->findChild<AreaAbastecimentos*>();
        ASSERT_NE(area, nullptr);
        emit area->lista()->grade()->cellDoubleClicked(0, 0);
        tela().digite(CodigoDemo(0));
        tela().Enter();
        tela().Enter();
        ASSERT_EQ(tela().documento().itens().size(), 2);
        ASSERT_TRUE(tela().CupomAbertoNaTela());
        coo = ecf().COO;
    }
    void TearDown() override {
        delete vendas;
        EncerreProgramaDemo(principal);
    }

    TelaVendas& tela() { return vendas->logica(); }
    static EstadoECFSimulado ecf() { return ECFSimulado(PastaECFSimulado()).dados(); }
    // Ctrl+Shift+F2 confirmed, authorised by the demo manager (code 2) with that password, or
    // not authorised when it is empty.
    void canceleForcado(const QString& senha) {
        operador.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog& d) {
            auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
            EXPECT_EQ(dialogo.logica().titulo(), "Cancelamento de cupom");
            EXPECT_EQ(dialogo.logica().mensagem(), "Deseja realmente cancelar este cupom fiscal?");
            return int(mrYes);
        });
        operador.conduza(TfrmSenha_Func::NomeForma, [senha](QDialog& q) {
            auto& d = static_cast<TfrmSenha_Func&>(q);
            d.logica().digite(Caixa::Login, "2");
            d.logica().Enter();
            if (senha.isEmpty()) {
                d.logica().Esc();
            } else {
                d.logica().digite(Caixa::Senha, senha);
                d.logica().Enter();
            }
            d.sincronize();
            return d.result();
        });
        tela().pressione(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
    }

    // Whether the pending fuelings list shows the fueling, read again from the automation.
    bool listado(int32_t id) { return linhaDoAbastecimento(id) >= 0; }
    int linhaDoAbastecimento(int32_t id) {
        auto* area = vendas->findChild<AreaAbastecimentos*>();
        if (!area) return -1;
        PainelBicos& painel = area->painel()->logica();
        painel.SoliciteRecarga();
        painel.FB_RefreshInfo();
        painel.AtualizeListaAbastecimentos(true);
        const auto& linhas = area->lista()->logica().linhas;
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].indexfield() == id) return i;
        return -1;
    }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    TfrmMain principal;
    TfrmVendas_Main* vendas = nullptr;
    int32_t chaveTurno = 0;
    int32_t coo = 0;
    Valor vendaAntes;
};

TEST_F(FechamentoDemo, AFuelingAndAShopItemPaidInCashAndByChequeAreClosedAndStoredOnce) {
    const Valor subTotal = tela().SubTotal();
    // Ten in cash, the rest by cheque.
    operador.conduza(TfrmVendas_Pgto::NomeForma, [subTotal](QDialog& d) {
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        DigitePagamento(t, {{"1", "10,00"}, {"2", ValorToTexto(subTotal - Valor::deInteiro(10))}});
        return t.fechada() ? t.resultado().resultado : 0;
    });
    // The cheque's issuer typed, its bank data read from the demo's simulated reader.
    operador.conduza(TfrmVendas_Relacionamento_Cheques::NomeForma, [](QDialog& d) {
        RelacionamentoCheques& r = static_cast<TfrmVendas_Relacionamento_Cheques&>(d).logica();
        r.cnpj = QStringLiteral("11144477735");
        EXPECT_TRUE(r.saiaCNPJ());
        EXPECT_TRUE(r.leiaNaLeitora());
        r.nome = QStringLiteral("JOSE DA SILVA");
        return r.salve() ? 1 : 99;
    });
    operador.conduza(TfrmLeitoraCheques_Main::NomeForma, [](QDialog& d) {
        auto& leitora = static_cast<TfrmLeitoraCheques_Main&>(d);
        EXPECT_NE(leitoraCheques(), nullptr);
        if (leitoraCheques()) leitora.campo()->setText(leitoraCheques()->proximaLinha());
        leitora.termineLinha();
        return leitora.result();
    });
    operador.responda(mrYes);  // "Informações corretas?"
    tela().pressione(Qt::Key_F11);

    const int32_t chave = ConfiraVendaGravada(chaveTurno, coo, subTotal);
    // The cheque file holds the cheque the coupon's second line was paid with, on the shift.
    const QList<RegChequePDV> cheques = ChequesDoDocumento(chave);
    ASSERT_EQ(cheques.size(), 1);
    EXPECT_EQ(cheques[0].leia<"VALOR">(), subTotal - Valor::deInteiro(10));
    EXPECT_EQ(cheques[0].leia<"CAIXA">(), chaveTurno);
    EXPECT_EQ(cheques[0].leia<"CHAVE_CHEQUE">(), "23712340001234567000456");
    EXPECT_EQ(ChequesDoCaixa(chaveTurno).size(), 1);
    EXPECT_EQ(ecf().VendaBruta - vendaAntes, subTotal);
    RegCupom c;
    ASSERT_TRUE(LerCupomMainPorIndexField(chave, c));
    EXPECT_EQ(c.leia<"VALOR">(0), Valor::deInteiro(10));
    EXPECT_EQ(c.leia<"VALOR">(1), subTotal - Valor::deInteiro(10));
    EXPECT_EQ(tela().PDV_StatusMSG(), "CAIXA LIVRE");
    EXPECT_FALSE(tela().CupomAbertoNaTela());

    // The shift's export file: the coupon once with its two payments (the database's join
    // repeats each item once per payment), its two items once each, its cheque.
    ASSERT_TRUE(ExporteCaixaRetaguarda(chaveTurno));
    const QStringList arquivos =
        QDir(frmMain().PastaShare).entryList({"????????.???"}, QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_TRUE(QFile::exists(PastaHistoricoCaixas() + arquivos[0]));
    QFile f(frmMain().PastaShare + arquivos[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = Codec::deWin1252(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    const QString fe(QChar(0xFE));
    const QStringList documentos = linhas.filter(QRegularExpression("^" + fe + "01" + fe));
    ASSERT_EQ(documentos.size(), 1);
    const QStringList campos = documentos[0].mid(1).split(fe + fe);
    EXPECT_EQ(campos[2], IntToStrZeros(8, coo));
    EXPECT_EQ(campos[7], FormateValorExportacao(2, subTotal));
    EXPECT_EQ(campos[9], "10.00");
    EXPECT_EQ(campos[12], FormateValorExportacao(2, subTotal - Valor::deInteiro(10)));
    EXPECT_EQ(campos[15], "0.00");
    EXPECT_EQ(linhas.filter(QRegularExpression("^" + fe + "02" + fe)).size(), 2);
    EXPECT_EQ(linhas.filter(QRegularExpression("^" + fe + "07" + fe)).size(), 1);
}

// The forced cancellation ends the sale after a system user's authorisation: the printer's coupon
// cancelled, the coupon kept as a cancelled one (the printer's day counts its items, sold and
// cancelled: so do the day's records), no open rows, the till free, and the fueling free for the
// pumps' list again; without the authorisation the sale stays as it was.
TEST_F(FechamentoDemo, TheForcedCancellationNeedsAnAuthorisationAndKeepsTheCouponCancelled) {
    const int32_t abastecimento = tela().documento().itens().value(0).leia<"INDEXFIELD_PEMUAUT">();
    ASSERT_GT(abastecimento, 0);
    const Valor subTotal = tela().SubTotal();
    canceleForcado(QString());
    EXPECT_TRUE(tela().CupomAbertoNaTela());
    EXPECT_EQ(ecf().Documento, DocumentoECF::Cupom);
    EXPECT_EQ(RetrateCupons(chaveTurno, coo).abertos, 1);

    canceleForcado("4321");
    const EstadoECFSimulado e = ecf();
    EXPECT_EQ(e.Documento, DocumentoECF::Livre);
    EXPECT_NE(e.COOUltimoCupom, coo);
    EXPECT_TRUE(e.VendaBruta - vendaAntes == e.Cancelamentos);
    const RetratoCupons r = RetrateCupons(chaveTurno, coo);
    EXPECT_EQ(r.abertos, 0);
    EXPECT_EQ(r.gravados, 1);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.registrosDAT, 1);
    RegCupom c;
    ASSERT_TRUE(LerCupomMainPorIndexField(r.chave, c));
    EXPECT_TRUE(c.leia<"CANCELADO">());
    EXPECT_EQ(c.leia<"NUMERO_COO">(), coo);
    QVector<RegCupomProduto> itens;
    ASSERT_TRUE(LerCupomItensPorIndexField(r.chave, itens));
    Valor vendido;
    for (const RegCupomProduto& i : itens) vendido += i.leia<"TOTAL">();
    EXPECT_EQ(vendido, subTotal);
    EXPECT_FALSE(tela().CupomAbertoNaTela());
    EXPECT_TRUE(tela().documento().itens().isEmpty());
    EXPECT_EQ(tela().PDV_StatusMSG(), "CAIXA LIVRE");
    EXPECT_EQ(ColunaAbastecimento("PDV_SELECAO", abastecimento), "0");
    EXPECT_EQ(ColunaAbastecimento("DELETED", abastecimento), "F");
    EXPECT_TRUE(listado(abastecimento));
}

// The day's Z record, worked out from the stored coupons, tells the printer's story after a
// forced cancellation: its gross sales, its cancellations and the grand total it started from.
TEST_F(FechamentoDemo, AfterAForcedCancellationTheDaysRecordIsThePrintersZ) {
    canceleForcado("4321");
    const EstadoECFSimulado e = ecf();
    ASSERT_TRUE(e.DataMovimento.isValid());
    const int32_t dia = DataToDiaSerial(e.DataMovimento.toString("dd/MM/yyyy"));
    const int32_t chave = RegistreMovimentoDoDia(dia, e.CRZ + 1, false, e.COO, e.CRO, e.GrandeTotal);
    ASSERT_GT(chave, 0);
    RegReducaoZ z;
    ASSERT_TRUE(ReturnReducaoZ_ByIndexField(z, chave));
    EXPECT_EQ(z.leia<"VENDABRUTA">(), e.VendaBruta);
    EXPECT_EQ(z.leia<"GTINICIAL">(), e.GrandeTotal - e.VendaBruta);
    Valor cancelamentos;
    for (const RegReducaoZAliquota& a : ReturnAliquotasZ(chave))
        if (a.leia<"TOTALIZADOR">().trimmed() == "CANC") cancelamentos += a.leia<"VALOR">();
    EXPECT_EQ(cancelamentos, e.Cancelamentos);
}

// An item cancelled, and the open coupon cancelled, give their fuelings back to the pumps' list.
TEST_F(FechamentoDemo, AFuelingTakenBackFromTheSaleIsFreeAgain) {
    const int32_t abastecimento = tela().documento().itens().value(0).leia<"INDEXFIELD_PEMUAUT">();
    ASSERT_GT(abastecimento, 0);
    ASSERT_NE(ColunaAbastecimento("PDV_SELECAO", abastecimento), "0");
    ASSERT_FALSE(listado(abastecimento));
    ASSERT_TRUE(tela().CanceleItem(1, true));
    EXPECT_EQ(ColunaAbastecimento("PDV_SELECAO", abastecimento), "0");
    EXPECT_TRUE(listado(abastecimento));

    // Sold again in the same coupon, then the coupon cancelled.
    auto* area = vendas->findChild<AreaAbastecimentos*>();
    ASSERT_NE(area, nullptr);
    const int linha = linhaDoAbastecimento(abastecimento);
    ASSERT_GE(linha, 0);
    emit area->lista()->grade()->cellDoubleClicked(linha, 0);
    ASSERT_EQ(tela().documento().itens().size(), 3);
    ASSERT_NE(ColunaAbastecimento("PDV_SELECAO", abastecimento), "0");
    ASSERT_TRUE(CanceleCupomAberto(EtapasGravacaoCupomDaEstacao(), &tela(), tela().documento(), true));
    tela().PrepareNovaVenda();
    EXPECT_TRUE(RetrateCupons(chaveTurno, coo).cancelado);
    EXPECT_EQ(ColunaAbastecimento("PDV_SELECAO", abastecimento), "0");
    EXPECT_EQ(ColunaAbastecimento("DELETED", abastecimento), "F");
    EXPECT_TRUE(listado(abastecimento));
}

// A till of electronic documents takes the item out of the sale instead of cancelling it on a
// printer: its fueling is free for the pumps' list all the same.
TEST_F(FechamentoDemo, AFuelingTakenOutOfAnElectronicDocumentsSaleIsFreeAgain) {
    const int32_t abastecimento = tela().documento().itens().value(0).leia<"INDEXFIELD_PEMUAUT">();
    ASSERT_GT(abastecimento, 0);
    ASSERT_NE(ColunaAbastecimento("PDV_SELECAO", abastecimento), "0");
    frmMain().ModoDFeAtivo = true;
    const bool tirado = tela().CanceleItem(1, true);
    frmMain().ModoDFeAtivo = false;
    ASSERT_TRUE(tirado);
    EXPECT_EQ(tela().documento().itens().size(), 1);
    EXPECT_EQ(ColunaAbastecimento("PDV_SELECAO", abastecimento), "0");
    EXPECT_TRUE(listado(abastecimento));
}

}  // namespace

namespace {

// The sale on the screen paid in cash and closed: its stored key and its fueling's key.
void VendaPagaEmDinheiro(FechamentoDemo& f, int32_t& chave, int32_t& id) {
    const Valor subTotal = f.tela().SubTotal();
    f.operador.conduza(TfrmVendas_Pgto::NomeForma, [subTotal](QDialog& d) {
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        DigitePagamento(t, {{"1", ValorToTexto(subTotal)}});
        return t.fechada() ? t.resultado().resultado : 0;
    });
    f.tela().pressione(Qt::Key_F11);
    chave = ConfiraVendaGravada(f.chaveTurno, f.coo, subTotal);
    QVector<RegCupomProduto> itens;
    ASSERT_TRUE(LerCupomItensPorIndexField(chave, itens));
    for (const RegCupomProduto& i : itens)
        if (i.leia<"INDEXFIELD_PEMUAUT">() > 0) id = i.leia<"INDEXFIELD_PEMUAUT">();
    ASSERT_GT(id, 0);
}

}  // namespace

// The last coupon cancelled gives its fueling back to the automation: free again, with no trace
// of the settlement, and listed again on the sales screen.
TEST_F(FechamentoDemo, TheFuelingOfACancelledCouponIsFreeAgainAndListedAgain) {
    int32_t chave = 0, id = 0;
    VendaPagaEmDinheiro(*this, chave, id);
    if (HasFatalFailure()) return;
    ASSERT_EQ(ColunaAbastecimento("DELETED", id), "T");
    ASSERT_EQ(ColunaAbastecimento("CODIGO_CUPOM_BAIXA", id), QString::number(chave));
    const QString chaveAbastecimento = ColunaAbastecimento("CHAVE_ABASTECIMENTO", id);
    ASSERT_TRUE(AbastecimentoJaVendido(chaveAbastecimento));
    auto* area = vendas->findChild<AreaAbastecimentos*>();
    ASSERT_NE(area, nullptr);
    const auto listado = [area, id] {
        PainelBicos& painel = area->painel()->logica();
        painel.SoliciteRecarga();
        painel.FB_RefreshInfo();
        painel.AtualizeListaAbastecimentos(true);
        for (const LinhaAbastecimento& l : area->lista()->logica().linhas)
            if (l.indexfield() == id) return true;
        return false;
    };
    ASSERT_FALSE(listado());

    ASSERT_TRUE(CanceleUltimoCupom(true, 0));
    EXPECT_TRUE(RetrateCupons(chaveTurno, coo).cancelado);
    EXPECT_EQ(ColunaAbastecimento("DELETED", id), "F");
    for (const char* c : {"CODIGO_CUPOM_BAIXA", "DATA_BAIXA", "HORA_BAIXA", "PDV_SELECAO", "NUMERO_NF"})
        EXPECT_EQ(ColunaAbastecimento(c, id), "0") << c;
    EXPECT_FALSE(AbastecimentoJaVendido(chaveAbastecimento));
    EXPECT_TRUE(listado());
}

// A coupon cancelled open, between two sales, keeps the coupons' keys in the order they were
// made: the sale after it is the last coupon, and cancelling the last coupon cancels it.
TEST_F(FechamentoDemo, AfterACouponCancelledOpenTheNextSaleIsTheLastCoupon) {
    int32_t chave = 0, id = 0;
    VendaPagaEmDinheiro(*this, chave, id);
    if (HasFatalFailure()) return;
    // The next sale's key is drawn once the closing has returned.
    ASSERT_TRUE(EspereAte([] { return ChaveVendaReservada(); }));
    tela().digite(CodigoDemo(1));
    tela().Enter();
    tela().Enter();
    ASSERT_TRUE(tela().CupomAbertoNaTela());
    const int32_t cancelado = ecf().COO;
    ASSERT_TRUE(CanceleCupomAberto(EtapasGravacaoCupomDaEstacao(), &tela(), tela().documento(), true));
    tela().PrepareNovaVenda();
    ASSERT_TRUE(RetrateCupons(chaveTurno, cancelado).cancelado);

    tela().digite(CodigoDemo(2));
    tela().Enter();
    tela().Enter();
    ASSERT_TRUE(tela().CupomAbertoNaTela());
    const int32_t ultimo = ecf().COO;
    const Valor subTotal = tela().SubTotal();
    operador.conduza(TfrmVendas_Pgto::NomeForma, [subTotal](QDialog& d) {
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        DigitePagamento(t, {{"1", ValorToTexto(subTotal)}});
        return t.fechada() ? t.resultado().resultado : 0;
    });
    tela().pressione(Qt::Key_F11);
    const int32_t vendida = ConfiraVendaGravada(chaveTurno, ultimo, subTotal);
    RegCupom r;
    ASSERT_TRUE(LerUltimoCupomDaCopia(r, frmMain().NumeroPDV));
    EXPECT_EQ(r.chave(), vendida);
    EXPECT_EQ(r.leia<"NUMERO_COO">(), ultimo);
    EXPECT_TRUE(CanceleUltimoCupom(true, 0));
    EXPECT_TRUE(RetrateCupons(chaveTurno, ultimo).cancelado);
}

// The automation refusing the fuelings back: the operator is told, the coupon stays cancelled.
TEST_F(FechamentoDemo, FuelingsTheAutomationDoesNotTakeBackAreReported) {
    int32_t chave = 0, id = 0;
    VendaPagaEmDinheiro(*this, chave, id);
    if (HasFatalFailure()) return;
    ConexaoPtr aut = BD().FB_ObterNovaConexaoAUT();
    ASSERT_TRUE(aut);
    RodeComandos(*aut,
                    {"create exception RECUSA_DEVOLUCAO 'devolucao recusada'",
                     "create trigger RECUSE_DEVOLUCAO for ABASTECIMENTOS before update as begin "
                     "if (old.DELETED = 'T' and new.DELETED = 'F') then exception RECUSA_DEVOLUCAO; end"});
    operador.responda(mrOk);
    ASSERT_TRUE(CanceleUltimoCupom(true, 0));
    QStringList textos;
    for (const PedidoOperador& p : operador.pedidos()) textos << p.texto;
    EXPECT_TRUE(textos.contains(QStringLiteral("ATENÇÃO\rAlguns erros ocorreram ao retornar os abastecimentos cancelados "
                                               "para o módulo de automação das bombas! Informe ao gerente responsável!")))
        << textos.join('|').toStdString();
    EXPECT_TRUE(RetrateCupons(chaveTurno, coo).cancelado);
    EXPECT_EQ(ColunaAbastecimento("DELETED", id), "T");
}
