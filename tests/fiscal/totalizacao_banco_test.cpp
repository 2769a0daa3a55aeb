// The days a station keeps in its server database are totalled from the database's documents.
#include "coupon/cupom_teste.h"

#include "fiscal/zreduction/movimento_dia.h"
#include "fiscal/zreduction/totalizacao_cupons.h"

#include <QDir>

namespace {

class TotalizacaoBanco : public CupomTeste {
protected:
    void grave(int32_t chave, int32_t coo, const QString& data, int itens, bool cancelado = false) {
        RegCupom c = cabecalho(coo);
        c.grave<"INDEXFIELD">(chave);
        c.grave<"DATA">(data);
        c.grave<"CANCELADO">(cancelado);
        c.grave<"DATA_MOVIMENTO">(QString::number(DataToDiaSerial(data)));
        QVector<RegCupomProduto> lista;
        for (uint16_t n = 1; n <= itens; ++n) {
            RegCupomProduto r = item(n);
            r.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
            lista << r;
        }
        ASSERT_TRUE(GraveVendaSQL(c, lista, ContextoCupomSQL()));
    }
    void TearDown() override {
        frmMain().DataInicioCaixasBD = 0;
        CupomTeste::TearDown();
    }
};

TEST_F(TotalizacaoBanco, DaysKeptInTheDatabaseAreTotalledFromIt) {
    grave(10000001, 700, "15/03/2024", 2);
    grave(10000002, 701, "15/03/2024", 1, true);
    grave(10000003, 702, "16/03/2024", 3);
    grave(10000004, 703, "15/03/2024", 0);
    const int32_t dia = DataToDiaSerial(QStringLiteral("15/03/2024"));
    int32_t pri = 0, ult = 0;
    TotaisCupons totais;
    // Before the database days the record files are read: there are none.
    EXPECT_EQ(TotalizeCupons(dia, pri, ult, {}, 3, totais), ResultadoTotalizacao::SemCupons);
    frmMain().DataInicioCaixasBD = dia;
    pri = ult = 0;
    ASSERT_EQ(TotalizeCupons(dia, pri, ult, {}, 3, totais), ResultadoTotalizacao::Ok);
    EXPECT_EQ(pri, 700);
    EXPECT_EQ(ult, 703);
    EXPECT_EQ(totais.total(CodigoTotalizador::VendaBruta), Valor::deInteiro(36));
    EXPECT_EQ(totais.total(CodigoTotalizador::Cancelamentos), Valor::deInteiro(12));
    EXPECT_EQ(totais.total(CodigoTotalizador::CuponsProcessados), Valor::deInteiro(3));
    // The temporary copies are gone.
    EXPECT_TRUE(QDir(frmMain().PastaDados + QStringLiteral("BDTEMP/")).entryList(QDir::Files).isEmpty());
}

}  // namespace
