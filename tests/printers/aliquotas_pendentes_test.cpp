// The rates the data update left waiting for the printer are programmed at its start, once.
#include "printers/ecf_teste.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "printers/aliquotas_pendentes.h"

#include <QFile>

namespace {

class AliquotasPendentes : public EcfTeste {
protected:
    QString arquivo() const { return caminho(frmMain().PastaPDV, "ALIQUOTAS.ADD"); }
};

TEST_P(AliquotasPendentes, TheRatesThePrinterLacksAreProgrammedOnceAndLeaveTheFile) {
    ASSERT_TRUE(anexeLinhas(arquivo(), {"18,00.0", "07,00.0", "02,50.1"}));
    ASSERT_EQ(ImpFiscal_LeAliquotas(1, retorno_), 0);
    const int antes = estado().Aliquotas.size();
    EXPECT_EQ(ProgrameAliquotasPendentes(1), 2) << "the printer had 18,00 already";
    const EstadoECFSimulado e = estado();
    ASSERT_EQ(e.Aliquotas.size(), antes + 2);
    EXPECT_EQ(e.Aliquotas[antes].taxa, TextoToValor("7"));
    EXPECT_EQ(e.Aliquotas[antes + 1].taxa, TextoToValor("2,5"));
    EXPECT_FALSE(QFile::exists(arquivo()));
    // Listed again, they are found in the printer and not programmed twice.
    ASSERT_TRUE(anexeLinhas(arquivo(), {"07,00.0", "02,50.1"}));
    EXPECT_EQ(ProgrameAliquotasPendentes(1), 0);
    EXPECT_EQ(estado().Aliquotas.size(), antes + 2);
    EXPECT_FALSE(QFile::exists(arquivo()));
    EXPECT_EQ(ProgrameAliquotasPendentes(1), 0) << "no file, nothing to do";
}

INSTANTIATE_TEST_SUITE_P(Modelos, AliquotasPendentes, ::testing::Values(uint16_t(1), uint16_t(11)),
                         [](const auto& info) { return info.param == 1 ? "MP20" : "MFD"; });

class AliquotasPendentesMP20 : public EcfTeste {
protected:
    AliquotasPendentesMP20() : EcfTeste(1) {}
};

TEST_F(AliquotasPendentesMP20, ARateThePrinterRefusesWaitsForItsNextStart) {
    const QString arquivo = caminho(frmMain().PastaPDV, "ALIQUOTAS.ADD");
    ASSERT_TRUE(anexeLinhas(arquivo, {"100,00.0", "07,00.0"}));
    EXPECT_EQ(ProgrameAliquotasPendentes(1), 1);
    QStringList restantes;
    ASSERT_TRUE(CarregueArquivoTexto(arquivo, restantes));
    EXPECT_EQ(restantes, QStringList{"100,00.0"});
}

}  // namespace
