// The forecourt as text lists: which nozzles each list leaves out, one line per tank, the RFID
// code files, the plain report and a fuel's nozzles.
#include "bicos_teste.h"

#include "common/arquivo_texto.h"
#include "common/campos.h"
#include "registry/nozzles/listas_bicos.h"

namespace {

class ListasBicosTest : public Pista {
protected:
    void SetUp() override {
        Pista::SetUp();
        RegBico gnv = bico(4, 4, 2, "04");
        gnv.grave<"SiglaTanque">(QStringLiteral("GNV"));
        RegBico semHexa = bico(5, 5, 3, "");
        escreva<LayoutBico>("BICOS.DAT", {bico(1, 1, 3, "01"), bico(2, 2, 99, "02"), bico(3, 3, 1, "03", true), gnv,
                                          semHexa, bico(6, 6, 1, "06")});
    }
    static QStringList campo(const QStringList& linhas, int n) {
        QStringList r;
        for (const QString& l : linhas) r << ReturnCampo(n, DelimitadorCampos, l);
        return r;
    }
};

TEST_F(ListasBicosTest, EachListLeavesOutWhatItShould) {
    QStringList lista;
    ListeBicos(lista, false);
    EXPECT_EQ(campo(lista, 4), (QStringList{"6", "1", "5"})) << "by tank; tank 99, GNV and deleted left out";
    ListeBicos(lista, true);
    EXPECT_EQ(campo(lista, 4), (QStringList{"6", "4", "1", "5", "2"}));
    EXPECT_EQ(campo(lista, 5)[0], "1000,000");
    ListeBicosComFiltro(lista, false, {});
    EXPECT_EQ(campo(lista, 0), (QStringList{"1", "2", "3"})) << "one line per tank";
    ListeBicosComFiltro(lista, true, {});
    EXPECT_EQ(campo(lista, 0), (QStringList{"1", "2", "3", "99"}));
    ListeBicosComFiltro(lista, true, "[6][2]", true);
    EXPECT_EQ(campo(lista, 0), (QStringList{"1", "99"}));
    ListeTanquesLMCDosBicos(lista);
    EXPECT_EQ(lista, (QStringList{"1", "2", "3", "99"}));
}

TEST_F(ListasBicosTest, TheIdentificationLinesTakeTheRFIDCodeOfOneOrTwoCharacters) {
    ASSERT_TRUE(GraveArquivoTexto(dados("W61693002_1.RFI"), " A1 \r\n"));
    ASSERT_TRUE(GraveArquivoTexto(dados("W61693002_6.RFI"), "A12"));
    EXPECT_EQ(ReturnCodigoRFIDBico(1), "A1");
    EXPECT_EQ(ReturnCodigoRFIDBico(6), "");
    EXPECT_EQ(ReturnCodigoRFIDBico(2), "");
    QStringList lista;
    ListeIdentificacaoBicos(lista);
    EXPECT_EQ(campo(lista, 1), (QStringList{"01", "02", "04", "06"})) << "a nozzle without address is left out";
    EXPECT_EQ(campo(lista, 3), (QStringList{"A1", "", "", ""}));
    EXPECT_EQ(campo(lista, 10), (QStringList{"F", "F", "F", "F"}));
}

TEST_F(ListasBicosTest, TheReportIsWrittenOnlyByVersion1600AndAFuelsNozzlesComeFromItsTanks) {
    frmMain().VersaoSistema = "1.5.99";
    RelatorioConferenciaBicos();
    EXPECT_FALSE(QFile::exists(dados("BICOS.PAF")));
    frmMain().VersaoSistema = "1.6.0.0";
    RelatorioConferenciaBicos();
    QStringList linhas;
    ASSERT_TRUE(CarregueArquivoTexto(dados("BICOS.PAF"), linhas));
    ASSERT_EQ(linhas.size(), 10);
    EXPECT_EQ(linhas[4], "Bi Bo Tq Comb");
    EXPECT_EQ(linhas[5], "01    03 ");
    QStringList hexas;
    ASSERT_TRUE(ListeBicosDoCombustivel(1, hexas));
    EXPECT_EQ(hexas, (QStringList{"01", "03", "", "06"})) << "tanks 1 and 3 hold fuel 1; deleted nozzles too";
}

}  // namespace
