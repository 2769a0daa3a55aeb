// The cheque windows as a person meets them: every control laid out, inside the window and uncut
// at 800x600 and 1024x768; the reader's dialog takes a line the reader types and refuses a misread.
#include "cheques/cheques_devolvidos.h"
#include "cheques/frmimportando_cheques.h"
#include "cheques/frmleitoracheques_main.h"
#include "cheques/frmvendas_relacionamento_cheques.h"
#include "cheques/cheque_info.h"
#include "cheques/frmvendas_relacionamento_cheques_chequeinfo.h"
#include "cheques/relacionamento_cheques.h"

#include "common/cheque_cmc7.h"
#include "common/operador.h"
#include "common/valor.h"
#include "support/estacao_temporaria.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString listaJanelasCheques(const QStringList& l) { return l.join('\n'); }

void confira(QDialog& janela) {
    EXPECT_EQ(listaJanelasCheques(ControlesForaDeLayout(&janela)), QString());
    const QSize minimo = janela.minimumSizeHint();
    for (const QSize tela : {QSize(800, 600), QSize(1024, 768)}) {
        EXPECT_LE(minimo.width(), tela.width());
        EXPECT_LE(minimo.height(), tela.height());
        janela.show();
        DimensioneJanela(&janela, janela.sizeHint().boundedTo(tela));
        EXPECT_EQ(listaJanelasCheques(ControlesForaDaJanela(&janela)), QString());
        EXPECT_EQ(listaJanelasCheques(RotulosCortados(&janela)), QString());
    }
    janela.hide();
}

TEST(JanelasCheques, TheReaderDialogFitsAndTakesOnlyGoodLines) {
    EstacaoTemporaria estacao;
    TfrmLeitoraCheques_Main leitora(true);
    confira(leitora);
    leitora.show();
    QTest::keyClicks(leitora.campo(), QStringLiteral("<23712348<0180004565>200012345675:"));
    QTest::keyClick(leitora.campo(), Qt::Key_Return);
    EXPECT_TRUE(leitora.rotuloErro()->isVisible());
    EXPECT_TRUE(leitora.campo()->text().isEmpty());
    QTest::keyClicks(leitora.campo(), QStringLiteral("<23712348<0180004565>200012345674:"));
    QTest::keyClick(leitora.campo(), Qt::Key_Return);
    EXPECT_EQ(leitora.result(), QDialog::Accepted);
    EXPECT_EQ(leitora.logica().cheque().numero, "000456");
}

TEST(JanelasCheques, TheChequeEntryFits) {
    EstacaoTemporaria estacao;
    TfrmVendas_Relacionamento_Cheques entrada(1, Valor::deInteiro(120));
    confira(entrada);
    entrada.show();
    entrada.campo("Banco")->setFocus();
    QTest::keyClick(entrada.campo("Banco"), Qt::Key_Escape);  // back to the CPF/CNPJ field first
    EXPECT_EQ(entrada.result(), 0);
    QTest::keyClick(entrada.campo("CNPJ"), Qt::Key_Escape);  // there ESC gives the line up
    EXPECT_EQ(entrada.result(), 99);
}

}  // namespace

namespace {

// The import form: its folder stored, the base rebuilt, and an empty folder leaving the base be.
TEST(JanelasCheques, TheImportFormFitsAndImports) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    TfrmImportando_Cheques forma;
    confira(forma);
    forma.pasta()->setText(estacao.pasta() + "sem_exportacao");
    op.responda(mrOk);
    EXPECT_FALSE(forma.IniciarImportacao());
    EXPECT_TRUE(op.pedidos().last().texto.startsWith("O arquivo de exportação do Pemu Norvale não foi encontrado"));
    estacao.escreva("exportacao/CHEQUES.PEMU", QByteArray("\xfe" "11144477735\xfe\r\n"));
    forma.pasta()->setText(estacao.pasta() + "exportacao");
    op.responda(mrOk);
    EXPECT_TRUE(forma.IniciarImportacao());
    EXPECT_EQ(PesquisePorCPF("11144477735").situacao, ConsultaDevolvidos::Encontrados);
}

}  // namespace

namespace {

// The already-taken cheque's window: Enter does nothing for five seconds, then closes it.
TEST(JanelasCheques, TheChequeInfoFitsAndWaitsFiveSeconds) {
    RegChequePDV c;
    c.grave<"NOME">(QStringLiteral("JOSE DA SILVA"));
    c.grave<"ENDERECO">(QStringLiteral("RUA DAS FLORES, 1234 - CENTRO - BELO HORIZONTE"));
    TfrmVendas_Relacionamento_Cheques_ChequeInfo info(ChequeInfo{c});
    confira(info);
    info.show();
    for (int s = 0; s < 4; ++s) info.Timer1Timer();
    QTest::keyClick(&info, Qt::Key_Return);
    EXPECT_EQ(info.result(), 0);
    EXPECT_FALSE(info.botao()->isEnabled());
    info.Timer1Timer();
    EXPECT_EQ(info.botao()->text(), "Ok (Enter)");
    QTest::keyClick(&info, Qt::Key_Return);
    EXPECT_EQ(info.result(), 1);
}

}  // namespace
