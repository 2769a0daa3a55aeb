// The dialogs that ask for the summaries, driven through their logic as the operator would.
#include "reports/cupons_fixture.h"

#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "reports/forms/pedidos_resumo.h"
#include "reports/resumo_vendas.h"

#include <QFile>

namespace {

class ImpressoraFiscalPedidos final : public ImpressoraFiscalRelatorios {
public:
    int ImprimaRelatorioGerencial(const QStringList& l, int) override {
        linhas = l;
        return 0;
    }
    void MostraErro(int) override {}
    bool TrateRetorno() override { return true; }
    QStringList linhas;
};

class PedidosResumoTest : public CuponsFixture {
protected:
    void SetUp() override {
        CuponsFixture::SetUp();
        instaleImpressoraFiscalRelatorios(&ecf);
        graveCuponsPadrao();
    }
    void TearDown() override {
        instaleImpressoraFiscalRelatorios(nullptr);
        CuponsFixture::TearDown();
    }
    ImpressoraFiscalPedidos ecf;
};

TEST_F(PedidosResumoTest, FaixaDigitadaConfirmadaImprimeOResumo) {
    OperadorRoteirizado operador;
    operador.conduza(QLatin1String(ResumoVendasAsk::NomeForma), [](QDialog& d) {
        FormularioRelatorio& l = static_cast<TfrmFormularioRelatorio&>(d).logica();
        EXPECT_EQ(l.texto.value(QStringLiteral("ID")), QStringLiteral("1"));
        l.texto[QStringLiteral("CupomIni")] = QStringLiteral("500");
        l.Enter(QStringLiteral("CupomIni"));
        EXPECT_EQ(l.texto.value(QStringLiteral("CupomIni")), QStringLiteral("00000500"));
        EXPECT_EQ(l.foco, QStringLiteral("CupomFim"));
        l.texto[QStringLiteral("CupomFim")] = QStringLiteral("505");
        l.Enter(QStringLiteral("CupomFim"));
        l.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
        return l.resultado;
    });
    operador.responda(mrYes);
    EXPECT_EQ(ResumoVendasAsk::Execute(), 1);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Confirma resumo de vendas do cupom 00000500 até 00000505?"));
    EXPECT_EQ(ecf.linhas, leiaGabarito(QStringLiteral("resumo_cupons_48.txt")));
}

TEST_F(PedidosResumoTest, FaixaDeUmSoCupomERecusadaEEscSai) {
    OperadorRoteirizado operador;
    operador.conduza(QLatin1String(ResumoVendasAsk::NomeForma), [](QDialog& d) {
        FormularioRelatorio& l = static_cast<TfrmFormularioRelatorio&>(d).logica();
        l.texto[QStringLiteral("CupomIni")] = l.texto[QStringLiteral("CupomFim")] = QStringLiteral("500");
        l.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
        EXPECT_EQ(l.resultado, 0);
        EXPECT_TRUE(l.FormKeyDown(Qt::Key_F4, Qt::AltModifier));
        EXPECT_EQ(l.resultado, 0);
        l.FormKeyPress_Esc();
        return l.resultado;
    });
    operador.responda(mrOk);
    EXPECT_EQ(ResumoVendasAsk::Execute(), -1);
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Intervalo inválido!"));
    EXPECT_TRUE(ecf.linhas.isEmpty());
}

TEST_F(PedidosResumoTest, PeriodoConfirmadoMostraOResumoEPeriodoInvalidoERecusado) {
    OperadorRoteirizado operador;
    operador.conduza(QLatin1String(ResumoVendasPeriodoAsk::NomeForma), [](QDialog& d) {
        FormularioRelatorio& l = static_cast<TfrmFormularioRelatorio&>(d).logica();
        l.texto[QStringLiteral("DataINI")] = QStringLiteral("19/03/2026");
        l.texto[QStringLiteral("DataFIM")] = QStringLiteral("18/03/2026");
        l.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
        EXPECT_EQ(l.resultado, 0);
        l.texto[QStringLiteral("DataINI")] = QStringLiteral("18/03/2026");
        l.texto[QStringLiteral("DataFIM")] = QStringLiteral("19/03/2026");
        l.texto[QStringLiteral("CupomIni")] = QStringLiteral("00000600");
        l.texto[QStringLiteral("CupomFim")] = QStringLiteral("00000500");
        l.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
        EXPECT_EQ(l.foco, QStringLiteral("CupomIni"));
        l.texto[QStringLiteral("CupomIni")] = QStringLiteral("00000000");
        l.Entrada(QStringLiteral("ID"));
        EXPECT_TRUE(l.visivelControle(QStringLiteral("IDCopia_info")));
        l.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
        return l.resultado;
    });
    operador.responda(mrOk).responda(mrOk).responda(mrYes);
    QStringList mostrado;
    operador.conduza(QStringLiteral("TfrmShowMemo_ECF"), [&](QDialog& d) {
        mostrado = static_cast<TfrmShowMemo_ECF&>(d).logica().linhas();
        return int(mrCancel);
    });
    EXPECT_EQ(ResumoVendasPeriodoAsk::Execute(), 1);
    ASSERT_EQ(operador.pedidos().size(), 3);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Período informado inválido!"));
    EXPECT_EQ(operador.pedidos()[1].texto, QStringLiteral("Cupom fiscal inicial não pode ser superior ao final!"));
    EXPECT_EQ(operador.pedidos()[2].texto, QStringLiteral("Confirma resumo de vendas do período de 18/03/2026 até 19/03/2026?"));
    EXPECT_TRUE(mostrado.contains(QStringLiteral("GASOLINA COMUM                            25,00%")));
}

}  // namespace
