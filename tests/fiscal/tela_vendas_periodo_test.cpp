// The form "Vendas do período": its checks before any file, the accountant's page, the run that
// writes, signs and shows the file, and the window's fit.
#include "fiscal/legal/tela_vendas_periodo.h"

#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/verificacao_constantes.h"
#include "fiscal/ead_openssl.h"
#include "fiscal/legal/forms/frmvendasperiodo.h"
#include "fiscal/legal/vendas_periodo.h"
#include "fiscal/mes_legal_teste.h"
#include "printers/impfiscal.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QDir>

namespace {

class TelaVendas : public MesLegal {
protected:
    void graveContabilista() {
        QDir().mkpath(frmMain().PastaShare);
        ASSERT_TRUE(SalveListaComControle({"CONTABILISTA.DADOS.CONTADOR=MARIA CONTADORA", "CONTABILISTA.DADOS.CPF=12345678909",
                                           "CONTABILISTA.CONTATO.TELEFONE=3133335555"},
                                          ArquivoContabilista(), ConstantesVerificacao::ListaOpcoesP1,
                                          ConstantesVerificacao::ListaOpcoesP2));
    }
};

TEST_F(TelaVendas, TheChecksComeBeforeAnyFile) {
    graveContabilista();
    struct Caso {
        const char *de, *ate;
        int inventario;
        const char* dataInventario;
        const char* mensagem;
        const char* foco;
    };
    const Caso casos[] = {
        {"31/03/2026", "01/03/2026", 0, "", "Período inválido", "De"},
        {"32/03/2026", "31/03/2026", 0, "", "Data inválida", "De"},
        {"01/03/2026", "31/03/2026", 1, "  /  /    ", "Data inválida", "DataInventario"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        TelaVendasPeriodo t;
        t.De = QLatin1String(c.de);
        t.Ate = QLatin1String(c.ate);
        t.Inventario = c.inventario;
        t.DataInventario = QLatin1String(c.dataInventario);
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        EXPECT_FALSE(t.btnOkClick());
        ASSERT_EQ(operador.pedidos().size(), 1);
        EXPECT_EQ(operador.pedidos()[0].texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(t.campoComFoco, QLatin1String(c.foco));
    }
}

TEST_F(TelaVendas, WithoutTheAccountantFileTheFormSaysSoAndWritesNothing) {
    TelaVendasPeriodo t;
    EXPECT_FALSE(t.paginaDados);
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    EXPECT_FALSE(t.btnOkClick());
    EXPECT_TRUE(operador.pedidos()[0].texto.startsWith(QStringLiteral("O arquivo contendo os dados do contabilista não foi encontrado.")));
}

TEST_F(TelaVendas, F4WritesSignsAndShowsTheFile) {
    graveMes();
    GraveHistoricoEncerrantesMes();
    conecteServidor();
    graveContabilista();
    TelaVendasPeriodo t;
    EXPECT_TRUE(t.paginaDados);
    EXPECT_TRUE(t.dadosContabilista.contains(QStringLiteral("Telefone: (31) 3333-5555  Fax: ")));
    t.De = QStringLiteral("01/03/2026");
    t.Ate = QStringLiteral("31/03/2026");
    t.Perfil = 0;
    t.NumeroLaudo = QStringLiteral("ABC1234567");
    OperadorRoteirizado operador;
    operador.conduza(QStringLiteral("TfrmSaveFile_Main"), [](QDialog&) { return 1; });
    ASSERT_TRUE(t.btnOkClick());
    EXPECT_TRUE(t.ultimoArquivo.startsWith(frmMain().PastaPrograma + QStringLiteral("ABC1234567")));
    EXPECT_TRUE(EADConfereOpenSSL(t.ultimoArquivo, ChavePublicaAto1704()));
}

TEST_F(TelaVendas, TheWindowFits) {
    graveContabilista();
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        TfrmMenuFiscal_VendasNoPeriodo janela;
        DimensioneJanela(&janela, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&janela), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(&janela), QStringList());
    }
}

}  // namespace
