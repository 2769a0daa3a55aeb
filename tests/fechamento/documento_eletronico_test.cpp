// The electronic document's steps in the closing and in the cancellation of the last coupon: the
// closing calls its step with the stored coupon only in the electronic-document modes, and the
// last coupon is cancelled only once its document's cancellation went through.
#include "fechamento_teste.h"

#include "coupon/cancelamento_cupom.h"
#include "dfe/fila/configuracao_dfe.h"
#include "venda/fechamento_venda.h"
#include "sales/frmvendas_main.h"
#include "support/janelas.h"
#include "support/sonda_estilos.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

class DocumentoEletronicoFechamento : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        // The back office's files of the models, for the machine that issues this till's documents.
        maquinaEmissora_ = frmMain().MaquinaEmissoraDFe;
        frmMain().MaquinaEmissoraDFe = QStringLiteral("SERVIDOR01");
        estacao.escrevaModelosDFe(frmMain().MaquinaEmissoraDFe);
        configDFe().NFeHabilitadaNoPDV = true;
    }
    void TearDown() override {
        configDFe().NFeHabilitadaNoPDV = false;
        frmMain().MaquinaEmissoraDFe = maquinaEmissora_;
        frmMain().ModoDFeAtivo = false;
        FechamentoTeste::TearDown();
    }
    QString maquinaEmissora_;
};

}  // namespace

TEST_F(DocumentoEletronicoFechamento, TheLastCouponWaitsForItsDocumentsCancellation) {
    vendaItens();
    const int32_t coo = cooAtual();
    F11({{"1", ValorToTexto(tela().SubTotal())}});
    const int32_t chave = retrate(coo).chave;
    ASSERT_GT(chave, 0);

    QList<int32_t> pedidos;
    bool registrado = false;
    const auto cancelaDocumento = [&](const RegCupom& c, bool automatico) {
        pedidos << c.chave();
        EXPECT_TRUE(automatico);
        return registrado;
    };
    // An electronic-document till has no fiscal printer to cancel on.
    const int porta = frmMain().PortaECF;
    frmMain().PortaECF = 0;
    frmMain().ModoDFeAtivo = true;
    EXPECT_FALSE(CanceleUltimoCupom(true, 0, cancelaDocumento));
    EXPECT_EQ(pedidos, QList<int32_t>{chave});
    EXPECT_FALSE(retrate(coo).cancelado);

    registrado = true;
    EXPECT_TRUE(CanceleUltimoCupom(true, 0, cancelaDocumento));
    EXPECT_EQ(pedidos.size(), 2);
    EXPECT_TRUE(retrate(coo).cancelado);
    frmMain().PortaECF = porta;
}

// In the electronic-document modes the sale asks the spooler for its document before it is
// stored; without a document builder the request is refused, the operator may give up, and the
// sale stays open, not stored.
TEST_F(DocumentoEletronicoFechamento, TheClosingAsksForTheStoredCouponsDocument) {
    vendaItens();
    const int32_t coo = cooAtual();
    const Valor subTotal = tela().SubTotal();
    QStringList dialogos;
    F11({{"1", ValorToTexto(subTotal)}}, [&] {
        frmMain().ModoDFeAtivo = true;
        for (int i = 0; i < 2; ++i)
            operador_.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& d) {
                auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
                dialogos << dialogo.logica().titulo() + ": " + dialogo.logica().mensagem();
                return dialogo.logica().titulo() == "ERRO - TIMEOUT EXCEDIDO" ? int(mrNo) : int(mrOk);
            });
    });
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_TRUE(dialogos[0].contains("não está disponível")) << dialogos[0].toStdString();
    EXPECT_TRUE(dialogos[1].startsWith("ERRO - TIMEOUT EXCEDIDO")) << dialogos[1].toStdString();
    const RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.gravados, 0);
    EXPECT_EQ(r.registrosDAT, 0);
    EXPECT_EQ(r.lancamentos, 0);
    EXPECT_EQ(r.abertos, 1);
    EXPECT_TRUE(tela().documento().BUFFER_CupomFiscalAberto());
    // The notices may have closed by themselves: the screen still tells what became of the document.
    EXPECT_TRUE(tela().mensagemUsuario().endsWith(
        QStringLiteral(" NÃO EMITIDA: sem comunicação com o servidor. A venda continua aberta.")))
        << tela().mensagemUsuario().toStdString();
}

// A document model that cannot be chosen leaves the sale open after its message: nothing stored,
// no document asked for, the payment stage closed.
TEST_F(DocumentoEletronicoFechamento, AModelThatCannotBeChosenLeavesTheSaleOpen) {
    vendaItens();
    const int32_t coo = cooAtual();
    int escolhas = 0, pedidos = 0;
    servicosVendas().FecheCupom = [&] {
        EtapasFechamento e = EtapasFechamentoDaTela(tela());
        e.escolhaModeloDocumento = [&] {
            ++escolhas;
            return false;
        };
        e.documentoEletronico = [&](int32_t) {
            ++pedidos;
            return DocumentoEletronicoVenda();
        };
        return FecheCupom(&tela(), tela().documento(), e);
    };
    QStringList dialogos;
    F11({{"1", ValorToTexto(tela().SubTotal())}}, [&] {
        frmMain().ModoDFeAtivo = true;
        operador_.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& d) {
            auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
            dialogos << dialogo.logica().titulo() + ": " + dialogo.logica().mensagem();
            return int(mrOk);
        });
    });
    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(pedidos, 0);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos[0], QStringLiteral("ATENÇÃO: Erro ao setar sistema para emissão do MODELO selecionado para o "
                                          "documento fiscal eletrônico."));
    const RetratoCupons r = retrate(coo);
    EXPECT_EQ(r.gravados, 0);
    EXPECT_EQ(r.lancamentos, 0);
    EXPECT_EQ(r.abertos, 1);
    EXPECT_TRUE(tela().documento().BUFFER_CupomFiscalAberto());
    EXPECT_FALSE(EmPagamento());
}

// After an NFC-e's closing the screen shows its number, total and QR code over the lower end of
// the item grid, as wide as the grid, on both screen sizes; the code field keeps the keyboard,
// and the next key hides the panel and is typed into it. A click anywhere hides it too.
TEST_F(DocumentoEletronicoFechamento, TheIssuedNFCeIsShownOverTheGridUntilTheNextKey) {
    for (const Passo& p : TBDVersion::Passos())
        for (const ItemPasso& i : p.itens)
            if (i.tabela && i.tabela->def && i.tabela->def->nome == QLatin1String("DFE_MAIN") &&
                p.banco == BancoEsquema::Servidor)
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
    const QString qr = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=3524031234567800019565001000001234"
                       "1102030405|2|2|1|0A1B2C3D4E5F";
    sqlServidor({"INSERT INTO DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, TP_EMIS, SOLICITACAO_ESTACAO, "
                 "SOLICITACAO_DATAHORA, XML_PEDIDO, XML_RETORNO) VALUES (41, 65, 1, 1234, 1000, 1, 'PDV01', "
                 "'2024-03-15 10:30:00', '<NFe/>', '<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\">"
                 "</infNFe><infNFeSupl><qrCode>" + qr + "</qrCode></infNFeSupl></NFe>')"});
    // An NFC-e till: no fiscal printer.
    const int porta = frmMain().PortaECF;
    frmMain().PortaECF = 0;
    frmMain().ModoDFeAtivo = true;
    frmMain().TipoDFe = 2;
    tela_.reset();
    TurnoVenda turno;
    turno.Chave = turno_;
    turno.Caixa = 1;
    turno.DescricaoCaixa = QStringLiteral("CAIXA 1");
    turno.Bicos = QStringLiteral("[1]");
    TfrmVendas_Main janela(turno);
    TelaVendas& logica = janela.logica();
    ASSERT_EQ(logica.FormShow(), ResultadoAbertura::Pronta);
    DimensioneJanela(&janela, QSize(800, 600));
    QApplication::setActiveWindow(&janela);
    janela.setFocus();
    // The queue's answer stands in for the spooler's: the document of row 41, number 1234.
    servicosVendas().FecheCupom = [&logica] {
        EtapasFechamento e = EtapasFechamentoDaTela(logica);
        e.documentoEletronico = [](int32_t) {
            DocumentoEletronicoVenda d;
            d.desfecho = DocumentoEletronicoVenda::Desfecho::Emitido;
            d.id = 41;
            d.status = 1000;
            d.numero = 1234;
            return d;
        };
        e.confirmeDocumentoEletronico = [](int32_t, const DocumentoEletronicoVenda&) { return true; };
        e.comprovanteDocumentoEletronico = nullptr;
        return FecheCupom(&logica, logica.documento(), e);
    };

    for (int i = 0; i < 5; ++i) {
        QTest::keyClicks(&janela, CodigoDemo(0));
        QTest::keyClick(&janela, Qt::Key_Return);
        QTest::keyClick(&janela, Qt::Key_Return);
    }
    const Valor subTotal = logica.SubTotal();
    ASSERT_GT(subTotal.bruto(), 0);
    operador_.conduza(TfrmVendas_Pgto::NomeForma, [subTotal](QDialog& d) {
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        DigitePagamento(t, {{"1", ValorToTexto(subTotal)}});
        return t.fechada() ? t.resultado().resultado : 0;
    });
    QTest::keyClick(&janela, Qt::Key_F11);
    ASSERT_FALSE(logica.documento().BUFFER_CupomFiscalAberto());

    QFrame* painel = janela.pnDFeInfo();
    ASSERT_TRUE(painel->isVisible());
    const auto rotulo = [&janela](const char* nome) { return janela.findChild<QLabel*>(QLatin1String(nome)); };
    EXPECT_EQ(rotulo("pnDFeInfo_lblNumeroDoc")->text(), "00001234");
    EXPECT_EQ(rotulo("pnDFeInfo_lblValor")->text(), ValorToTextoMilhar(2, subTotal));
    EXPECT_FALSE(rotulo("pnDFeInfo_Img")->pixmap().isNull()) << "the QR code of row 41";
    EXPECT_TRUE(painel->styleSheet().contains(janela.coresTema().fundo.name())) << painel->styleSheet().toStdString();
    EXPECT_EQ(logica.foco(), CampoVenda::Cod);
    EXPECT_EQ(QApplication::focusWidget(), &janela) << "the screen keeps the keyboard";
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        const std::string caso = QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height()).toStdString();
        DimensioneJanela(&janela, tamanho);
        const QRect grade(janela.grade()->mapTo(&janela, QPoint(0, 0)), janela.grade()->size());
        const QRect r(painel->mapTo(&janela, QPoint(0, 0)), painel->size());
        EXPECT_EQ(r.left(), grade.left()) << caso;
        EXPECT_EQ(r.width(), grade.width()) << caso;
        EXPECT_EQ(r.bottom(), grade.bottom()) << caso;
        EXPECT_GT(r.top(), grade.top()) << caso << " the grid's upper rows stay in sight";
        for (const char* nome : {"pnDFeInfo_Shape", "pnDFeInfo_Img"}) {
            const QWidget* w = janela.findChild<QWidget*>(QLatin1String(nome));
            EXPECT_EQ(w->x(), painel->width() / 2 - w->width() / 2) << caso << ' ' << nome;
        }
        EXPECT_EQ(ControlesForaDeLayout(&janela).join('\n'), QString()) << caso;
        EXPECT_EQ(ControlesForaDaJanela(&janela).join('\n'), QString()) << caso;
        EXPECT_EQ(RotulosCortados(&janela).join('\n'), QString()) << caso;
    }

    // The next item's code typed at once: the panel goes and the digit is in the code field.
    QTest::keyClick(&janela, '7');
    EXPECT_FALSE(painel->isVisible());
    EXPECT_EQ(janela.edicao(CampoVenda::Cod)->text(), "7");

    RegCupom cabecalho;
    ASSERT_TRUE(ReturnUltimoCupom(cabecalho));
    EXPECT_TRUE(Cupom_IsNFCe(cabecalho));
    // Shown again after every sale: the panel keeps its sheets, nothing is repolished for them.
    SondaEstilos sonda(&janela);
    janela.ExibaInfoDFe(QStringLiteral("41"), cabecalho);
    EXPECT_EQ(sonda.repetidas, QStringList());
    ASSERT_TRUE(painel->isVisible());
    QTest::mouseClick(janela.rotuloSubTotal(), Qt::LeftButton);
    EXPECT_FALSE(painel->isVisible());

    frmMain().TipoDFe = 0;
    frmMain().PortaECF = porta;
}
