// The coupons issued in a period: golden texts of the plain, items, cancelled-only and payments
// modes, a total too wide for its column printed whole, and the saved file.
#include "reports/cupons_fixture.h"

#include "common/impressoras_relatorio.h"
#include "common/estado.h"
#include "data/records/registros_ordenados.h"
#include "registry/formas/formas_pagamento.h"
#include "reports/forms/pedidos_resumo.h"
#include "reports/relatorio_cupons.h"

#include <QFile>

namespace {

class ImpressoraLinhas final : public ImpressoraRelatorio {
public:
    bool Abra() override {
        linhas.clear();
        return true;
    }
    void Imprima(int, int, const QString& texto) override { linhas << texto; }
    void NovaPagina() override { ++paginas; }
    bool Feche() override { return true; }
    QStringList linhas;
    int paginas = 0;
};

class RelatorioCuponsTest : public CuponsFixture {
protected:
    void SetUp() override {
        CuponsFixture::SetUp();
        frmMain().VersaoSistema = QStringLiteral("1.0");
        instaleImpressoraRelatorio(&impressora);
        graveCuponsPadrao();
        graveFormasPagamento();
    }
    void TearDown() override {
        instaleImpressoraRelatorio(nullptr);
        CuponsFixture::TearDown();
    }
    ImpressoraLinhas impressora;
};

OpcoesRelatorioCupons opcoes() {
    OpcoesRelatorioCupons o;
    o.DataInicial = QStringLiteral("18/03/2026");
    o.DataFinal = QStringLiteral("19/03/2026");
    return o;
}

TEST_F(RelatorioCuponsTest, ModosIguaisAosGabaritos) {
    OpcoesRelatorioCupons simples = opcoes(), itens = opcoes(), cancelados = opcoes(), pagamentos = opcoes();
    itens.ListarItens = true;
    itens.Terminal = 1;
    cancelados.SomenteCancelados = true;
    pagamentos.DetalharRecebimentos = true;
    pagamentos.CupomInicial = 501;
    pagamentos.CupomFinal = 503;
    const struct {
        OpcoesRelatorioCupons o;
        const char* gabarito;
    } casos[] = {{simples, "cupons_simples.txt"}, {itens, "cupons_itens.txt"}, {cancelados, "cupons_cancelados.txt"},
                 {pagamentos, "cupons_pagamentos.txt"}};
    for (const auto& c : casos) {
        QStringList linhas;
        ASSERT_TRUE(MonteRelatorioCuponsPeriodo(c.o, linhas));
        guardeAtual(QString::fromLatin1(c.gabarito), linhas);
        EXPECT_EQ(linhas, leiaGabarito(QString::fromLatin1(c.gabarito))) << c.gabarito;
        for (const QString& l : linhas) EXPECT_LE(l.size(), 80) << l.toStdString();
    }
}

// A total of 10.000,00 or more is printed whole: the customer's column gives up the room.
TEST_F(RelatorioCuponsTest, TotalLargoNaoECortado) {
    graveCupons({{200, QStringLiteral("19/03/2026"), 600, {{1, "DIESEL S10", "2000", "6,00"}}, "0", false, 1, false, 1, 0, 0,
                  QStringLiteral("TRANSPORTADORA DE CARGAS LTDA"), 7}});
    OpcoesRelatorioCupons o = opcoes();
    o.CupomInicial = 600;
    o.CupomFinal = 600;
    QStringList linhas;
    ASSERT_TRUE(MonteRelatorioCuponsPeriodo(o, linhas));
    const QString esperado = QStringLiteral(" 00000600 19/03/2026 10:00 (NÃO IDENTIFICADO) *TRANSPORTADORA DE CARGA 12.000,00");
    EXPECT_TRUE(linhas.contains(esperado)) << linhas.join(u'\n').toStdString();
    EXPECT_EQ(esperado.size(), 80);
}

TEST_F(RelatorioCuponsTest, DialogoImprimeESalvaComOCaminhoNoFim) {
    OperadorRoteirizado operador;
    operador.conduza(QLatin1String(CuponsPeriodoAsk::NomeForma), [](QDialog& d) {
        FormularioRelatorio& l = static_cast<TfrmFormularioRelatorio&>(d).logica();
        l.texto[QStringLiteral("DataINI")] = QStringLiteral("18/03/2026");
        l.texto[QStringLiteral("DataFIM")] = QStringLiteral("19/03/2026");
        l.marcado[QStringLiteral("Detalhes")] = true;
        l.Clique(QStringLiteral("Detalhes"));
        EXPECT_FALSE(l.habilitadoControle(QStringLiteral("DetalhesCancelados")));
        l.marcado[QStringLiteral("SaveToFile")] = true;
        l.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
        return l.resultado;
    });
    operador.responda(mrYes);
    EXPECT_EQ(CuponsPeriodoAsk::Execute(), 1);
    OpcoesRelatorioCupons o = opcoes();
    o.ListarItens = true;
    const QString arquivo = ArquivoRelatorioCupons(o);
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("CUPONS 18032026 ATE 19032026.TXT")));
    QStringList salvo = leiaTexto(arquivo);
    ASSERT_FALSE(salvo.isEmpty());
    EXPECT_EQ(impressora.linhas.mid(0, salvo.size()), salvo);
    EXPECT_EQ(impressora.linhas.last(), arquivo);
}

TEST_F(RelatorioCuponsTest, SemArquivoDeCuponsOErroEDoDialogo) {
    QFile::remove(frmMain().PastaPDV + QStringLiteral("CUPOM.DAT"));
    OperadorRoteirizado operador;
    operador.conduza(QLatin1String(CuponsPeriodoAsk::NomeForma), [](QDialog& d) {
        FormularioRelatorio& l = static_cast<TfrmFormularioRelatorio&>(d).logica();
        l.texto[QStringLiteral("DataINI")] = QStringLiteral("18/03/2026");
        l.texto[QStringLiteral("DataFIM")] = QStringLiteral("19/03/2026");
        l.FormKeyDown(Qt::Key_F4, Qt::NoModifier);
        EXPECT_TRUE(l.habilitadoControle(QStringLiteral("btnOK")));
        l.FormKeyPress_Esc();
        return l.resultado;
    });
    operador.responda(mrYes).responda(mrOk).responda(mrOk);
    CuponsPeriodoAsk::Execute();
    ASSERT_EQ(operador.pedidos().size(), 3);
    EXPECT_EQ(operador.pedidos()[1].texto, QStringLiteral("Nenhum cupom fiscal foi emitido até o momento!"));
    EXPECT_EQ(operador.pedidos()[2].texto, QStringLiteral("Erro ao gerar relatório!"));
}

}  // namespace
