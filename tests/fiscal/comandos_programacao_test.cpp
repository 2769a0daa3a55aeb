// The commands menu's programming options and file pages on the Epson printer (model 25) through
// its library's stand-in on the simulated printer: a new tax rate, daylight-saving time, the
// management-report legends, the Espelho MFD's ranges and the CAT 52 page's checks.
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "fiscal/comandos/programacao_comandos.h"
#include "printers/configuracao_ecf.h"
#include "printers/ecf_epson_tmt81fbii.h"
#include "printers/impfiscal.h"
#include "printers/interface_epson.h"
#include "printers/simulador/ecf_simulado.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class ComandosProgramacao : public ::testing::Test {
protected:
    ComandosProgramacao() : relogio_(QDateTime(QDate(2024, 5, 10), QTime(10, 0, 0))) {
        instaleRelogio(&relogio_);
        EstadoMain& e = frmMain();
        e.ModeloECF = 25;
        e.PortaECF = 1;
        e.PortaECFAberta = false;
        estacao_.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n");
        {
            ECFSimulado ecf(PastaECFSimulado());
            ecf.programaAliquota(Valor::deInteiro(18), false);
        }
        instaleBibliotecaEpsonFiscal(nullptr);
        instaleDriverECF(25, &DriverEpsonTMT81FBII());
        instaleAssinaturaArquivoEAD([](const QString&) { return true; });
        instaleOfertaArquivoGerado([this](const QString&, const QString& nome) {
            ofertas << nome;
            return true;
        });
        QString r;
        ImpFiscal_LeAliquotas(1, r);
    }
    ~ComandosProgramacao() override {
        instaleOfertaArquivoGerado(nullptr);
        instaleAssinaturaArquivoEAD(nullptr);
        instaleDriverECF(25, nullptr);
        instaleBibliotecaEpsonFiscal(nullptr);
        instaleRelogio(nullptr);
        EstadoMain& e = frmMain();
        e.ModeloECF = 0;
        e.PortaECF = 0;
        e.PortaECFAberta = false;
        e.IndicesAliquotasECF.clear();
        e.AliquotasECF.clear();
        e.UF.clear();
    }
    EstadoECFSimulado impressora() const { return ECFSimulado(PastaECFSimulado()).dados(); }

    EstacaoTemporaria estacao_;
    RelogioFixo relogio_;
    OperadorRoteirizado operador_;
    QStringList ofertas;
};

TEST_F(ComandosProgramacao, ANewTaxRateIsCheckedAskedRecordedAndListed) {
    GravacaoAliquotas f;
    ASSERT_EQ(f.linhas().size(), 1);
    EXPECT_EQ(f.linhas()[0].indice, "T1");
    EXPECT_EQ(f.linhas()[0].tipo, "ICMS");
    EXPECT_EQ(f.linhas()[0].aliquota, "18,00");

    struct Caso {
        int tipo;
        const char* valor;
        const char* erro;
    } recusados[] = {
        {-1, "7,00", "Tipo de alíquota tributária inválido!"},
        {0, "0,00", "Valor inválido para a alíquota tributária!"},
        {0, "99,01", "Valor inválido para a alíquota tributária!"},
    };
    for (const Caso& c : recusados) {
        f.tipo = c.tipo;
        f.valor = c.valor;
        operador_.responda(mrOk);
        EXPECT_FALSE(f.Grave());
        EXPECT_EQ(operador_.pedidos().last().texto, QString::fromUtf8(c.erro));
    }
    f.valor = "99,01";
    f.SaiaValor();
    EXPECT_EQ(f.valor, "99,00");

    // Already programmed: the printer refuses and the form stays.
    f.tipo = 0;
    f.valor = "18,00";
    operador_.responda(mrYes).responda(mrOk);
    EXPECT_FALSE(f.Grave());
    EXPECT_EQ(operador_.pedidos().last().texto, QString::fromUtf8("Parâmetro inválido."));

    f.tipo = 1;
    f.valor = "5";
    operador_.responda(mrYes).responda(mrOk);
    ASSERT_TRUE(f.Grave());
    EXPECT_EQ(operador_.pedidos()[operador_.pedidos().size() - 2].texto,
              QString::fromUtf8("Deseja realmente cadastrar a alíquota de 5,00% de ISS?"));
    ASSERT_EQ(f.linhas().size(), 2);
    EXPECT_EQ(f.linhas()[1].tipo, "ISS");
    EXPECT_EQ(f.linhas()[1].aliquota, "5,00");
    EXPECT_TRUE(impressora().Aliquotas[1].iss);
}

// Opened from the main menu before the sales screen read the printer's tables, the form reads
// them itself; without a printer it lists nothing.
TEST_F(ComandosProgramacao, TheTaxRateFormReadsThePrintersRatesWhenNoneWereReadYet) {
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    e.PortaECF = 0;
    EXPECT_TRUE(GravacaoAliquotas().linhas().isEmpty());
    e.PortaECF = 1;
    GravacaoAliquotas f;
    ASSERT_EQ(f.linhas().size(), 1);
    EXPECT_EQ(f.linhas()[0].tipo, "ICMS");
    EXPECT_EQ(f.linhas()[0].aliquota, "18,00");
    EXPECT_EQ(e.AliquotasECF, QStringList{"T18,00"});
}

TEST_F(ComandosProgramacao, TheLegendsAreListedAndANewOneRecorded) {
    LegendasRelatorios l;
    l.Leia();
    ASSERT_EQ(l.linhas().size(), 20);
    EXPECT_EQ(l.linhas()[0].indice, "01");
    EXPECT_EQ(l.linhas()[0].nome, "RELATORIO GERAL");
    QString legenda = " AB ";
    operador_.responda(mrOk);
    EXPECT_FALSE(l.Grave(legenda));
    EXPECT_EQ(legenda, "AB");
    legenda = "  Cartões ";
    operador_.responda(mrYes);
    ASSERT_TRUE(l.Grave(legenda));
    EXPECT_EQ(legenda, QString::fromUtf8("Cartões"));
    EXPECT_EQ(l.linhas()[1].nome, QString::fromUtf8("CARTÕES"));
    EXPECT_EQ(impressora().Relatorios[1].nome, QString::fromUtf8("Cartões"));
}

TEST_F(ComandosProgramacao, TheEspelhoMFDRangesAreCheckedBeforeThePrinterIsAsked) {
    PaginaEspelhoMFD p;
    struct Caso {
        const char *de, *ate, *mensagem;
    } coo[] = {
        {"0", "5", "Valor do COO inicial deve ser maior que 0!"},
        {"3", "", "Valor do COO final deve ser maior que 0!"},
        {"121", "120", "Valor do COO inicial não pode ser maior que o COO final!"},
    };
    for (const Caso& c : coo) {
        operador_.responda(mrOk);
        EXPECT_FALSE(p.PorCOO(c.de, c.ate));
        EXPECT_EQ(operador_.pedidos().last().texto, QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(PaginaEspelhoMFD::AjusteCOO("12"), "0012");
    EXPECT_EQ(PaginaEspelhoMFD::AjusteCOO("123456"), "123456");
    operador_.responda(mrOk);
    EXPECT_FALSE(p.PorDatas("10/05/2024", "09/05/2024"));
    EXPECT_TRUE(ofertas.isEmpty());
    // The printer makes the mirror once asked.
    operador_.responda(mrNo);
    EXPECT_FALSE(p.PorDatas("10/05/2024", "10/05/2024"));
    EXPECT_TRUE(ofertas.isEmpty());
    operador_.responda(mrYes);
    EXPECT_TRUE(p.PorCOO("1", "1"));
    EXPECT_EQ(ofertas, QStringList{"EspelhoMFD"});
}

TEST_F(ComandosProgramacao, TheCAT52PageKeepsItsFolderAndChecksItBeforeAsking) {
    EXPECT_EQ(PaginaCAT52::LeiaPastaCAT52(), "C:\\");
    EXPECT_FALSE(PaginaCAT52Disponivel());
    frmMain().UF = "SP";
    frmMain().ModeloECF = 27;
    EXPECT_TRUE(PaginaCAT52Disponivel());
    PaginaCAT52 p;
    operador_.responda(mrOk);
    EXPECT_FALSE(p.Execute("10/05/2024", "01/05/2024", estacao_.pasta()));
    operador_.responda(mrOk);
    EXPECT_FALSE(p.Execute("01/05/2024", "10/05/2024", estacao_.pasta() + "NAO_EXISTE"));
    EXPECT_EQ(operador_.pedidos().last().texto,
              QString::fromUtf8("Caminho indicado para a gravação do(s) arquivo(s) magnético(s) inválido!"));
    operador_.responda(mrNo);
    EXPECT_FALSE(p.Execute("01/05/2024", "10/05/2024", estacao_.pasta()));
    EXPECT_EQ(PaginaCAT52::LeiaPastaCAT52(), "C:\\");
}

}  // namespace
