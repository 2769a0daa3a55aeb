// The electronic document's steps in the closing and in the cancellation of the last coupon: the
// closing calls its step with the stored coupon only in the electronic-document modes, and the
// last coupon is cancelled only once its document's cancellation went through.
#include "fechamento_teste.h"

#include "coupon/cancelamento_cupom.h"
#include "coupon/fechamento_cupom.h"

namespace {

class DocumentoEletronicoFechamento : public FechamentoTeste {
protected:
    void TearDown() override {
        instaleCancelamentoDocumentoEletronico(nullptr);
        frmMain().ModoDFeAtivo = false;
        FechamentoTeste::TearDown();
    }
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
    instaleCancelamentoDocumentoEletronico([&](const RegCupom& c, bool automatico) {
        pedidos << c.chave();
        EXPECT_TRUE(automatico);
        return registrado;
    });
    // An electronic-document till has no fiscal printer to cancel on.
    const int porta = frmMain().PortaECF;
    frmMain().PortaECF = 0;
    frmMain().ModoDFeAtivo = true;
    EXPECT_FALSE(CanceleUltimoCupom(true, 0));
    EXPECT_EQ(pedidos, QList<int32_t>{chave});
    EXPECT_FALSE(retrate(coo).cancelado);

    registrado = true;
    EXPECT_TRUE(CanceleUltimoCupom(true, 0));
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
}
