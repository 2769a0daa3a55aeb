#include "fiscal_teste.h"

#include "fiscal/demo_fiscal.h"
#include "fiscal/integracao/integracao_rm.h"
#include "fiscal/coupons/editor_cupom.h"
#include "fiscal/coupons/lista_cupons.h"
#include "fiscal/zreduction/movimento_dia.h"
#include "fiscal/zreduction/processamento_automatico.h"
#include "fiscal/zreduction/reducaoz_main.h"
#include "support/operador_roteirizado.h"

namespace {

class DemoFiscal : public FiscalTeste {};

// What a person does on the demonstration station: lists the days, recalculates the day that
// missed a coupon, rebuilds the missing days up to yesterday, and the chain of grand totals holds.
TEST_F(DemoFiscal, PersonRecalculatesAndRebuildsUpToYesterday) {
    ASSERT_TRUE(CrieFiscalDemo(estacao.pasta()));
    ASSERT_TRUE(CrieFiscalDemo(estacao.pasta()));  // a second run leaves it as it is
    ReducaoZMain z;
    ASSERT_EQ(z.linhas().size(), 7);
    const int32_t oitavo = SubtraiaDiasDiaSerial(ReturnDiaSerialHoje(), 8);
    z.Localize(DiaSerialToData(oitavo));
    ASSERT_EQ(z.linhas().first().dia, oitavo);
    z.selecione(0);
    OperadorRoteirizado op;
    op.responda(mrYes);
    ASSERT_TRUE(z.RecalculeReducaoZ());
    EXPECT_TRUE(op.pedidos()[0].texto.contains(QStringLiteral("R$ 70,00")));

    ProcessamentoAutomaticoZ p;
    p.altereECF(QStringLiteral("1"));
    ASSERT_TRUE(p.informeECF());
    op.responda(mrYes);
    ASSERT_TRUE(p.Processe());
    QVector<RegReducaoZ> dias;
    ASSERT_TRUE(LeiaReducoesZ(0, 99999999, 1, dias));
    ASSERT_EQ(dias.size(), 12);
    EXPECT_EQ(dias.last().leia<"DATA">(), SubtraiaDiasDiaSerial(ReturnDiaSerialHoje(), 1));
    for (int i = 1; i < dias.size(); ++i) {
        EXPECT_EQ(dias[i].leia<"GTINICIAL">(), dias[i - 1].leia<"GTFINAL">()) << i;
        EXPECT_EQ(dias[i].leia<"REDUCOES">(), dias[i - 1].leia<"REDUCOES">() + 1) << i;
        EXPECT_EQ(dias[i].leia<"PRIMEIROCOO">(), dias[i - 1].leia<"ULTIMOCOO">() + 1) << i;
    }
}

// The RM accounting export runs on the demo station without its settings file being edited by
// hand: the company, branch and machine codes are there.
TEST_F(DemoFiscal, TheRMExportIsConfigured) {
    ASSERT_TRUE(CrieFiscalDemo(estacao.pasta()));
    IntegracaoRM rm;
    rm.FormCreate();
    EXPECT_TRUE(rm.config.completa());
    EXPECT_EQ(rm.config.maquina, QStringLiteral("1"));
}

// The past days' coupons are stored coupons like a sale's: the coupon list moves through them and
// opens them (a negative key would be an open document to every reader of the coupon files).
TEST_F(DemoFiscal, ThePastCouponsAreListedAndOpenedLikeASalesOwn) {
    ASSERT_TRUE(CrieFiscalDemo(estacao.pasta()));
    ListaCupons lista;
    lista.descricaoTurno = [](int32_t) { return QString(); };
    lista.PosicioneLista(0);
    lista.Tecla(Qt::Key_Home, false, false);
    ASSERT_GT(lista.linhas.size(), 1);
    for (const LinhaListaCupom& l : lista.linhas) EXPECT_GT(l.chave, 0) << l.celulas.value(0).toStdString();
    lista.selecionada = 0;
    lista.Tecla(Qt::Key_Down, false, false);
    EXPECT_EQ(lista.selecionada, 1);
    EditorCupom editor;
    editor.descricaoTurno = [](int32_t) { return QString(); };
    EXPECT_TRUE(editor.AbraCupom(lista.chaveSelecionada(), true));
    EXPECT_EQ(editor.cupom, QStringLiteral("00001001"));
}

}  // namespace
