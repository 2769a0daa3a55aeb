// On the NFC-e demo station: a sale authorised, then F2 on the sales screen cancels it by the
// keyboard: the question, the justification (the operator's code and password, the first reason,
// the confirm key the dialog drew), the cancellation registered by the simulated authority, and the
// justification's receipt on the receipt printer.
#include "e2e/caixa_e2e.h"

#include <QDir>
#include <QFile>

namespace {

// The sales screen's subtotal, which each registered item changes.
const QRect SubtotalAntesDoCancelamento(600, 655, 416, 90);
const QString TituloJustificativa = QStringLiteral("Cancelamento do documento fiscal");

class CenarioNFCeCancelamento : public CenarioE2E {
protected:
    bool estacaoNFCe() const override { return true; }
    QByteArray papel() const {
        QFile f(caixa_->arquivo("DATA/IMPRESSORA_NF_SIMULADA/JORNAL.TXT"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(CenarioNFCeCancelamento, F2CancelsTheAuthorisedNFCeAfterItsJustification) {
    ASSERT_TRUE(caixa_->inicieServidorNFCe());
    ASSERT_TRUE(caixa_->inicie({"/NFCE:SATDEMO", "/BEMATECH:USB"}));
    ASSERT_TRUE(caixa_->abraTurnoETelaVendas());
    const QString vendas = tela_.aguardeJanela(Janelas::Vendas);

    // A 3,50 soft drink paid in cash; its NFC-e authorised and the closing run to its end.
    const QByteArray antes = tela_.imagem(vendas, SubtotalAntesDoCancelamento);
    tela_.digite(ProdutosDemo::Refrigerante350);
    tela_.tecle({"Return", "Return"});
    ASSERT_TRUE(caixa_->aguardeMudanca(vendas, SubtotalAntesDoCancelamento, antes)) << "the soft drink was not registered";
    ASSERT_TRUE(caixa_->pague("1", "5,00"));
    AguardeCondicao([&] { return caixa_->fechamentosConcluidos() >= 1; }, 60000);
    for (int i = 0; i < 5 && caixa_->fechamentosConcluidos() < 1 && tela_.tituloAtivo() != Janelas::Vendas; ++i) {
        tela_.tecle("Return");
        caixa_->aguardeAtiva(Janelas::Vendas, 3000);
    }
    ASSERT_TRUE(caixa_->aguardeFechamentos(1));
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));

    // F2: "Deseja realmente cancelar o cupom fiscal ...?", Não has the focus; S answers Sim.
    tela_.tecle("F2");
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Caixa));
    tela_.tecle("s");
    // The justification before the document's cancellation.
    ASSERT_TRUE(caixa_->aguardeAtiva(TituloJustificativa));
    tela_.digite("1");
    tela_.tecle("Return");
    tela_.digite("1234");
    tela_.tecle("Return");
    for (int f = 2; f <= 11 && tela_.tituloAtivo() == TituloJustificativa; ++f) {
        tela_.tecle("F" + QString::number(f));
        AguardeCondicao([&] { return tela_.tituloAtivo() != TituloJustificativa; }, 1500);
    }
    // The justification's receipt follows the document's cancellation.
    ASSERT_TRUE(AguardeCondicao([&] { return papel().contains("SOBRE O CANCELAMENTO"); }, 90000))
        << papel().right(1500).toStdString();
    ASSERT_TRUE(caixa_->aguardeAtiva(Janelas::Vendas));
    ASSERT_EQ(caixa_->termine(), 0);
    ASSERT_EQ(caixa_->termineServidor(), 0);

    const auto cupons = caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT INDEXFIELD, CANCELADO FROM CUPOM_MAIN");
    ASSERT_EQ(cupons.size(), 1);
    EXPECT_EQ(cupons[0][1], "T");
    // The sale's document, tied to its cancellation, which the authority registered.
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB",
                               "SELECT STATUS, INDEXFIELD_DFE_CANCELAMENTO FROM DFE_MAIN WHERE INDEXFIELD_CUPOM_MAIN = " +
                                   cupons[0][0] + " ORDER BY INDEXFIELD")
                  .value(1)
                  .value(0),
              "1009");
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB",
                               "SELECT RESPONSAVEL_CANCELAMENTO_CODPEM, MOTIVO_CANCELAMENTO FROM CUPOM_CANCELADO"),
              (QList<QStringList>{{"1001", "CONSUMIDOR DESISTIU DA COMPRA"}}));
    EXPECT_EQ(caixa_->consulte("PEMUPDV_SERVER.FDB", "SELECT COUNT(*) FROM CUPOM_CANCELADO_PEN"),
              (QList<QStringList>{{"0"}}));
}

}  // namespace
