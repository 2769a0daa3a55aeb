// A sale a crash left open on the printer, found when the sales menu is entered: on a station
// that lets the operator finish it, put back on a sales screen of its own shift as it was after
// its last item, and closed there by F11 once; kept, with the warning, while its shift, register
// or responsible employee cannot be read; cancelled on a station that does not let it be
// finished. The recovery log's block.
#include "fechamento_teste.h"

#include "coupon/cupons_cancelados.h"
#include "sales/cancelamento_cupom_dialogo.h"
#include "sales/frmvendas_cancelamentocupom.h"
#include "support/textos_teste.h"

#include "app/frmmain.h"
#include "cash/cadastros_registro.h"
#include "cash/demo_caixas.h"
#include "closing/caixas/frmcaixas_abertos_list.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/codigos_barras.h"
#include "registry/employees/demo_funcionarios.h"
#include "sales/frmvendas_main.h"

#include <QDir>
#include <QPointer>

#include <memory>

namespace {

using teste::v;

// A grid row as the checks compare it: number, total, product index, red.
QStringList linhas(const ListaItens& l) {
    QStringList r;
    for (int i = 1; i < l.linhas(); ++i)
        r << QStringList{l.celula(ColunaLista::Numero, i), l.celula(ColunaLista::Total, i),
                         l.celula(ColunaLista::Produto, i), l.vermelha(i) ? "red" : "white"}
                 .join('|');
    return r;
}

class Recuperacao : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        OperadorDemo demo;
        ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), demo));
        ASSERT_TRUE(CrieCaixasDemo(estacao.pasta()));
        instaleCadastrosCaixa(&cadastros_);
        principal_ = std::make_unique<TfrmMain>();
        InicieVendasPrograma(*principal_);
    }
    void TearDown() override {
        delete frmVendas_Main();
        delete TfrmCaixas_Abertos_List::instancia();
        principal_.reset();
        instaleCadastrosCaixa(nullptr);
        FinalizarCupomRecuperado() = false;
        FechamentoTeste::TearDown();
    }

    // Fuel for 10,00, a product of 3,50 taken back, a product of 3,75 and, when asked, a kit of
    // two products; then the till dies with the coupon open on the printer.
    void vendaDeixadaAberta(bool comKit = false) {
        vendaItens();
        digite(CodigoDemo(4));
        Enter();
        Enter();
        ASSERT_TRUE(tela().CanceleItem(2, true));
        if (comKit) {
            const QString doze = QStringLiteral("789") + IntToStrZeros(9, 900001);  // COMBO LANCHE
            digite(doze + ReturnDigitoEAN(doze));
            Enter();
            Enter();
        }
        coo_ = cooAtual();
        subTotal_ = tela().SubTotal();
        bruto_ = tela().Total_VendaBruta();
        linhas_ = linhas(tela().lista());
        ASSERT_EQ(linhas_.size(), comKit ? 5 : 3);
        tela_.reset();
        ASSERT_EQ(estadoECF().Documento, DocumentoECF::Cupom);
    }

    CadastrosRegistroCaixa cadastros_;
    std::unique_ptr<TfrmMain> principal_;
    int32_t coo_ = 0;
    Valor subTotal_, bruto_;
    QStringList linhas_;
};

TEST_F(Recuperacao, ASaleLeftOpenGoesBackToTheScreenOfItsShiftAndF11ClosesItOnce) {
    vendaDeixadaAberta(true);
    // The document's seller, and the fueling its fuel item came from.
    sqlServidor({"UPDATE CUPOM_MAIN SET VENDEDOR_COD = 2 WHERE INDEXFIELD = -1",
                 "UPDATE CUPOM_ITENS SET INDEXFIELD_PEMUAUT = 77 WHERE INDEXFIELD_CUPOM_MAIN = -1 AND NUMERO_ITEM = 1"});
    FinalizarCupomRecuperado() = true;
    AbraVendas(*principal_);

    QPointer<TfrmVendas_Main> vendas = frmVendas_Main();
    ASSERT_TRUE(vendas);
    TelaVendas& t = vendas->logica();
    EXPECT_EQ(TfrmCaixas_Abertos_List::instancia(), nullptr) << "the register list is not shown";
    EXPECT_EQ(linhasOPN().size(), 6) << "the rows stay until the sale ends";
    EXPECT_EQ(principal_->moduloAtivo(), "Cupom Fiscal (Recuperado)");
    EXPECT_EQ(t.turno().Chave, turno_);
    EXPECT_EQ(t.turno().DescricaoCaixa, "PISTA");
    EXPECT_EQ(frmMain().CaixaAtual, turno_);
    EXPECT_EQ(linhas(t.lista()), linhas_);
    EXPECT_EQ(t.lista().celula(ColunaLista::Numero, 2), "***");
    EXPECT_EQ(t.SubTotal(), subTotal_);
    EXPECT_EQ(subTotal_, v("23,56"));
    EXPECT_EQ(t.Total_VendaBruta(), bruto_);
    EXPECT_TRUE(t.CupomAbertoNaTela());
    EXPECT_EQ(t.PDV_CupomNumeroTexto(), IntToStrZeros(8, coo_));
    EXPECT_FALSE(t.btnOpenHabilitado());
    EXPECT_EQ(t.CodVendedor(), "002");
    EXPECT_EQ(t.NomeVendedorCupom(), "GERENTE DEMO");
    EXPECT_EQ(t.lista().celula(ColunaLista::ChaveAutomacao, 1), "77");
    EXPECT_EQ(t.CodigosAutomacaoCupom(), QString::fromUtf8("þ77þ"));
    // The document in memory: the header with its number and the subtotal, the items as the rows
    // and the kit's own row beside them, out of the items.
    const RegCupom cabecalho = t.documento().cabecalho();
    EXPECT_EQ(cabecalho.leia<"NUMERO_COO">(), coo_);
    EXPECT_EQ(cabecalho.leia<"TOTAL">(), subTotal_);
    int linha = 0, kits = 0;
    for (const RegCupomProduto& item : t.documento().itens()) {
        if (item.leia<"TIPOITEM">() == TipoProduto::Kit) {
            ++kits;
            continue;
        }
        ++linha;
        EXPECT_EQ(item.leia<"NUMERO_ITEM">(), linha);
        EXPECT_EQ(ValorToTexto(item.leia<"TOTAL">()), t.lista().celula(ColunaLista::Total, linha));
        EXPECT_EQ(QString::number(item.leia<"PRODUTO_COD">()), t.lista().celula(ColunaLista::Produto, linha));
        EXPECT_EQ(item.leia<"CANCELADO">(), t.lista().vermelha(linha));
    }
    EXPECT_EQ(linha, 5);
    EXPECT_EQ(kits, 0);
    ASSERT_EQ(t.documento().linhasKit().size(), 1);
    EXPECT_EQ(t.documento().linhasKit()[0].leia<"TIPOITEM">(), TipoProduto::Kit);

    // The recovery log: its block, exactly.
    const QStringList log = ArquivoToLista(frmMain().PastaLog + "CUPOM FISCAL RECUPERADO 03-2024.LOG");
    EXPECT_EQ(log, QStringList({"*** 15/03/2024 (SEX) - " + ReturnHoraAtual() + " **********",
                                "    NUMERO DO ECF (CAIXA)  : 1",
                                "    NUMERO DO CUPOM FISCAL : " + QString::number(coo_), " ", " "}));

    // The sale goes on: F11, paid in cash.
    operador_.conduza(TfrmVendas_Pgto::NomeForma, [this](QDialog& d) {
        TelaPagamento& p = static_cast<TfrmVendas_Pgto&>(d).logica();
        DigitePagamento(p, {{"1", ValorToTexto(subTotal_)}});
        return p.fechada() ? p.resultado().resultado : 0;
    });
    t.pressione(Qt::Key_F11);
    RegCupom gravado;
    ASSERT_TRUE(LerCupomMainPorIndexField(confiraVendaGravada(coo_, subTotal_), gravado));
    EXPECT_EQ(gravado.leia<"VENDEDOR_COD">(), 2);
    EXPECT_EQ(gravado.leia<"COD_CAIXA">(), turno_);
    EXPECT_FALSE(t.CupomAbertoNaTela());
    EXPECT_EQ(t.PDV_StatusMSG(), "CAIXA LIVRE");
}

TEST_F(Recuperacao, ASaleBackOnTheScreenIsCancelledByTheCancelKeyOnce) {
    vendaDeixadaAberta();
    FinalizarCupomRecuperado() = true;
    AbraVendas(*principal_);
    QPointer<TfrmVendas_Main> vendas = frmVendas_Main();
    ASSERT_TRUE(vendas);
    espereDialogo("Cancelamento de cupom", "Deseja realmente cancelar este cupom fiscal?", mrYes);
    // The justification of the cancelled coupon is asked at once; left, it stays pending.
    operador_.conduza(TfrmVendas_CancelamentoCupom::Nome, [](QDialog&) { return 2; });
    vendas->logica().pressione(Qt::Key_F2);
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
    const RetratoCupons r = retrate(coo_);
    EXPECT_EQ(r.gravados, 1);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.abertos, 0);
    EXPECT_EQ(r.lancamentos, 1);
    EXPECT_TRUE(r.valorLancamento.zero());
    EXPECT_FALSE(vendas->logica().CupomAbertoNaTela());
}

// The till dies again while the recovered sale is on the screen: the next entry puts it back as
// it was.
TEST_F(Recuperacao, ASaleBackOnTheScreenSurvivesASecondCrash) {
    vendaDeixadaAberta();
    FinalizarCupomRecuperado() = true;
    AbraVendas(*principal_);
    ASSERT_NE(frmVendas_Main(), nullptr);
    delete frmVendas_Main();
    AbraVendas(*principal_);
    QPointer<TfrmVendas_Main> vendas = frmVendas_Main();
    ASSERT_TRUE(vendas);
    EXPECT_EQ(linhas(vendas->logica().lista()), linhas_);
    EXPECT_EQ(vendas->logica().SubTotal(), subTotal_);
    EXPECT_TRUE(vendas->logica().CupomAbertoNaTela());
    EXPECT_EQ(linhasOPN().size(), 3);
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Cupom);
    EXPECT_EQ(retrate(coo_).gravados, 0);
}

// What cannot be read stops the recovery: the warning, no screen, and the rows and the printer's
// coupon kept for the next entry.
TEST_F(Recuperacao, AShiftRegisterOrEmployeeThatCannotBeReadKeepsTheSaleForTheNextEntry) {
    struct Caso {
        const char* mudanca;
        const char* aviso;
    };
    const Caso casos[] = {
        {"DATA_FECHAMENTO = 45366, HORA_FECHAMENTO = 600",
         "RECUPERANDO CUPOM: Erro ao ler informações sobre a abertura do caixa solicitado!"},
        {"CAIXA = 9", "RECUPERANDO CUPOM: Erro ao Ler Informações Sobre o Caixa Solicitado!"},
        {"RESPONSAVEL = 99",
         "RECUPERANDO CUPOM: Erro ao Ler Informações Sobre o Funcionário Responsável Pelo Caixa Solicitado!"},
    };
    vendaDeixadaAberta();
    FinalizarCupomRecuperado() = true;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mudanca);
        const QString turno = QString::number(turno_);
        sqlServidor({"UPDATE CAIXAS_TOTAL SET DATA_FECHAMENTO = 0, HORA_FECHAMENTO = 0, CAIXA = 1, "
                     "RESPONSAVEL = 1 WHERE INDEXFIELD = " + turno,
                     QString::fromLatin1("UPDATE CAIXAS_TOTAL SET ") + c.mudanca + " WHERE INDEXFIELD = " + turno});
        espereDialogo("ATENÇÃO", QString::fromUtf8(c.aviso));
        AbraVendas(*principal_);
        EXPECT_EQ(frmVendas_Main(), nullptr);
        EXPECT_EQ(retrate(coo_).abertos, 1);
        EXPECT_EQ(retrate(coo_).gravados, 0);
        EXPECT_EQ(estadoECF().Documento, DocumentoECF::Cupom);
        EXPECT_EQ(linhasOPN().size(), 3);
    }
    EXPECT_FALSE(QFile::exists(frmMain().PastaLog + "CUPOM FISCAL RECUPERADO 03-2024.LOG"));
}

TEST_F(Recuperacao, WhereTheSaleMayNotBeFinishedItIsCancelledAndTheRegistersAreListed) {
    vendaDeixadaAberta();
    FinalizarCupomRecuperado() = false;
    // As at the program's start: the printer's serial is not read yet when the entry recovers.
    frmMain().NumeroSerieECF.clear();
    espereMensagem(QString::fromUtf8("ATENÇÃO\r\rO cupom fiscal ") + QString::number(coo_) +
                   QString::fromUtf8(" deixado aberto no ECF foi CANCELADO na recuperação (R$ 13,75).\rInforme o "
                                     "motivo do cancelamento."));
    // Its justification is asked at once: the manager gives it.
    operador_.conduza(TfrmVendas_CancelamentoCupom::Nome, [](QDialog& d) {
        CancelamentoCupom& c = static_cast<TfrmVendas_CancelamentoCupom&>(d).logica();
        c.digiteCodVendedor("2");
        c.CodVendedorExit();
        c.digiteSenha("4321");
        c.Ok();
        return c.confirmado() ? 1 : 2;
    });
    AbraVendas(*principal_);
    EXPECT_TRUE(operador_.formas().contains(TfrmVendas_CancelamentoCupom::Nome));
    EXPECT_EQ(frmVendas_Main(), nullptr);
    EXPECT_NE(TfrmCaixas_Abertos_List::instancia(), nullptr);
    EXPECT_TRUE(retrate(coo_).cancelado);
    // The cancelled coupon keeps what the printer cancelled, for the cash report's cancellations.
    EXPECT_EQ(ValorToTexto(retrate(coo_).total), ValorToTexto(subTotal_));
    EXPECT_EQ(estadoECF().Documento, DocumentoECF::Livre);
    // The cash report lists it with that value.
    QStringList secao;
    RelacioneCuponsCancelados(turno_, secao, 48);
    ASSERT_GE(secao.size(), 5) << secao.join('\n').toStdString();
    EXPECT_TRUE(secao[2].startsWith(QString::number(coo_)) && secao[2].contains("13,75")) << secao.join('\n').toStdString();
}

// The older OPN file of the open document's fueling keys: whole keys only, whatever else it holds.
TEST_F(Recuperacao, TheFuelingKeysKeptForTheOpenDocumentAreReadAsWholeKeysOnly) {
    const struct {
        const char* linha;
        const char* codigos;
    } casos[] = {
        {"þ12þþ34þ", "þ12þþ34þ"},
        {"þ12þþabcþþ-3þþ 45 þ", "þ12þþ45þ"},
        {"lixo", ""},
        {"", ""},
    };
    frmMain().IdentificacaoPDV = QStringLiteral("PDV01");
    ASSERT_TRUE(QDir().mkpath(PastaOPN()));
    const QString arquivo = PastaOPN() + "CODIGOS_QEVO_PDV01.OPN";
    EXPECT_EQ(LeiaCodigosAutomacaoAbertos(), "") << "no file";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        ASSERT_TRUE(GraveArquivoTexto(arquivo, QString::fromUtf8(c.linha)));
        EXPECT_EQ(LeiaCodigosAutomacaoAbertos(), QString::fromUtf8(c.codigos));
    }
    frmMain().IdentificacaoPDV.clear();
}

}  // namespace
