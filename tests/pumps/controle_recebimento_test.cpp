// The received pendings control: the marks read at opening and written at closing, one line per
// fueling in the file's fixed form, a fueling marked once.
#include "abastecimentos_teste.h"

#include "common/arquivo_texto.h"
#include "common/valores.h"
#include "pumps/controle_recebimento.h"
#include "pumps/forms/frmqevo_listaabastecimentos_pendentes.h"

#include <QDir>
#include <QFile>

namespace {

class ControleRecebimentoTest : public AbastecimentosTeste {};

TEST_F(ControleRecebimentoTest, MarksSurviveTheScreenInTheirFixedForm) {
    QDir().mkpath(frmMain().PastaPDV);
    ASSERT_TRUE(SaveFileFromStringList(ControleRecebimentoPendencias::Arquivo(),
                                       {"0000001210:05 50,00", "0000001310:07 20,00", "0000001410:09 30,00"}));
    ControleRecebimentoPendencias c;
    c.FormShow();
    EXPECT_EQ(c.tRecebidos, "3 abastecimentos recebidos");
    c.Marque(7, "9:41  (15)", "115,98*");
    c.Marque(7, "9:41  (15)", "115,98*");
    c.Marque(123456, "10:30 (15)", "8,00");
    c.Marque(8, "9:41", "1,00");  // a time shorter than its 5 characters is padded
    EXPECT_EQ(c.tRecebidos, "6 abastecimentos recebidos");
    c.FormClose();
    QStringList lido;
    ASSERT_TRUE(CarregueArquivoTexto(ControleRecebimentoPendencias::Arquivo(), lido));
    EXPECT_EQ(lido.mid(3), (QStringList{"000000079:41 115,98*", "0012345610:308,00", "000000089:41 1,00"}));
}

TEST_F(ControleRecebimentoTest, NothingMarkedLeavesTheFileAlone) {
    ControleRecebimentoPendencias c;
    c.FormShow();
    EXPECT_EQ(c.tRecebidos, "0 abastecimentos recebidos");
    c.FormClose();
    EXPECT_FALSE(QFile::exists(ControleRecebimentoPendencias::Arquivo()));
}

TEST_F(ControleRecebimentoTest, ANozzleWithoutAutomationFiltersTheList) {
    int32_t filtrado = -1;
    ControleRecebimentoPendencias c;
    c.filtreLista = [&](int32_t b) { filtrado = b; };
    frmMain().Config.LeituraBombasAtiva = false;
    c.CodEnter("7");
    EXPECT_EQ(filtrado, 7);
    frmMain().Config.LeituraBombasAtiva = true;
}

TEST_F(ControleRecebimentoTest, ANozzleTheAutomationReadsOpensItsFinishedFuelings) {
    abasteca("01", "10,000", "5,000");
    abasteca("02", "20,000", "4,000");
    abraTela();
    int filtrado = -1;
    QStringList bicos;
    operador_.conduza(TfrmQEVO_ListaAbastecimentos_Pendentes::NomeForma, [&bicos](QDialog& d) {
        auto& lista = static_cast<TfrmQEVO_ListaAbastecimentos_Pendentes&>(d).logica();
        EXPECT_EQ(lista.Modo, ListaFinalizados::ModoVenda);
        for (const LinhaFinalizado& l : lista.linhas) bicos << l.colunas[0];
        return -1;
    });
    ControleRecebimentoPendencias c;
    c.filtreLista = [&](int32_t b) { filtrado = b; };
    c.CodEnter("2");
    EXPECT_EQ(bicos, QStringList{"002"});
    EXPECT_EQ(filtrado, -1);
}

}  // namespace

#include "pumps/area_abastecimentos.h"
#include "pumps/forms/frmvendas_listavisualabastecimentos.h"
#include "pumps/forms/frmvendas_qevo_controlerecebimentopendencias.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>

namespace {

// The screen Ctrl+A opens: SPACE on a pending fueling marks it once, the count follows, and the
// screen's closing writes the marks.
TEST_F(ControleRecebimentoTest, SpaceOnAPendingFuelingMarksItOnTheScreen) {
    abasteca("01", "10,000", "5,000");
    const int32_t b = abasteca("02", "20,000", "4,000");
    TfrmVendas_QEVO_ControleRecebimentoPendencias form;
    form.show();
    EXPECT_EQ(form.rotuloRecebidos()->text(), "0 abastecimentos recebidos");
    ListaAbastecimentos& lista = form.area()->lista()->logica();
    QTableWidget* grade = form.area()->lista()->grade();
    int linha = -1;
    for (int i = 0; i < int(lista.linhas.size()); ++i)
        if (lista.linhas[size_t(i)].indexfield() == b) linha = i;
    ASSERT_GE(linha, 0);
    lista.linhaAtual = linha;
    QTest::keyClick(grade, Qt::Key_Space);
    QTest::keyClick(grade, Qt::Key_Space);
    EXPECT_EQ(form.rotuloRecebidos()->text(), "1 abastecimentos recebidos");
    const QString hora = lista.linhas[size_t(linha)].colunas[ColunaAbast::HoraOuVendedor].left(5);
    form.close();
    QStringList lido;
    ASSERT_TRUE(CarregueArquivoTexto(ControleRecebimentoPendencias::Arquivo(), lido));
    EXPECT_EQ(lido, QStringList{IntToStrZeros(8, b) + hora.leftJustified(5, ' ') + "80,00"});
}

}  // namespace
