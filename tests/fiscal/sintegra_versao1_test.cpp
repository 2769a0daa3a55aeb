// The older SINTEGRA generator (SINTEGRA_VERSAO_1.ON): 60M and 60A from the Z records and their
// totalizer lines, the coupon detail only for days with a Z, the missing days in the error list,
// and a file that passes the checker of the published layout.
#include "fiscal/legal/sintegra_versao1.h"

#include "common/arquivo_texto.h"
#include "fiscal/mes_legal_teste.h"
#include "fiscal/verificador_sintegra.h"

#include <QFile>

namespace {

class SintegraVersao1 : public MesLegal {
protected:
    void graveMesComLinhas() {
        GraveCadastrosMes();
        for (const Doc& d : DocumentosMes()) GraveDoc(d);
        grave(QStringLiteral("02/03/2026"), 101, 102, 1, VL("1000"), VL("309,48"),
              {{"18,00", VL("105")}, {"25,00", VL("123,98")}, {"F", VL("38,5")}, {"CANC", VL("40")}, {"ACRE", VL("1")},
               {"DESC", VL("2")}, {"N", Valor()}});
        grave(QStringLiteral("03/03/2026"), 103, 103, 2, VL("1309,48"), VL("101,99"), {{"25,00", VL("61,99")}, {"ISS", VL("40")}});
    }
    static void grave(const QString& data, int32_t primeiro, int32_t ultimo, int32_t reducoes, Valor gt, Valor bruta,
                      const QVector<LinhaTotalizadorZ>& linhas) {
        RegReducaoZ r;
        r.grave<"DATA">(DataToDiaSerial(data));
        r.grave<"NUMEROECF">(1);
        r.grave<"PRIMEIROCOO">(primeiro);
        r.grave<"ULTIMOCOO">(ultimo);
        r.grave<"REDUCOES">(reducoes);
        r.grave<"GTINICIAL">(gt);
        r.grave<"VENDABRUTA">(bruta);
        r.grave<"GTFINAL">(gt + bruta);
        ASSERT_GT(RegistreNovaReducaoZ(r, linhas, true), 0);
    }
    DadosSintegra dados() {
        DadosSintegra d = DadosSintegraDaEmpresa();
        d.diaInicial = DataToDiaSerial(QStringLiteral("01/03/2026"));
        d.diaFinal = DataToDiaSerial(QStringLiteral("04/03/2026"));
        d.com60D = d.com60I = d.com60R = true;
        return d;
    }
    QString caminho() const { return estacao.pasta() + QStringLiteral("V1.TXT"); }
};

TEST_F(SintegraVersao1, DaysWithoutAZAreListedAndTheFilePassesTheChecker) {
    graveMesComLinhas();
    QStringList erros;
    ASSERT_TRUE(GereArquivoSintegraVersao1(dados(), caminho(), false, erros)) << erros.join('\n').toStdString();
    EXPECT_EQ(ErrosSintegraVersao1(erros), 2);
    EXPECT_TRUE(erros.contains(QStringLiteral("REDUÇÃO Z DO DIA 01/03/2026 NÃO ENCONTRADA!")));
    EXPECT_TRUE(erros.contains(QStringLiteral("REDUÇÃO Z DO DIA 04/03/2026 NÃO ENCONTRADA!")));
    QStringList l;
    ASSERT_TRUE(CarregueArquivoTexto(caminho(), l));
    EXPECT_TRUE(l.last().startsWith(QLatin1String("90")));  // not signed
    EXPECT_EQ(verificador_sintegra::Confira(l), QStringList());
    QStringList situacoes, m;
    int i60 = 0;
    for (const QString& x : l) {
        if (x.startsWith(QLatin1String("60A"))) situacoes << x.mid(3, 8) + x.mid(31, 4);
        if (x.startsWith(QLatin1String("60M"))) m << x.mid(57, 16);
        if (x.startsWith(QLatin1String("60I"))) ++i60;
    }
    EXPECT_EQ(situacoes, (QStringList{"202603021800", "202603022500", "20260302F   ", "20260302CANC", "20260302DESC",
                                      "202603032500", "20260303ISS "}));
    EXPECT_EQ(m, (QStringList{"0000000000030948", "0000000000010199"}));
    // The printer coupons' items only: no NF-e or série D item.
    EXPECT_EQ(i60, 7);
}

TEST_F(SintegraVersao1, WithoutTheCouponFilesNothingIsWritten) {
    graveMesComLinhas();
    ASSERT_TRUE(QFile::remove(ArquivoCupomProdutosDAT()));
    QStringList erros;
    EXPECT_FALSE(GereArquivoSintegraVersao1(dados(), caminho(), false, erros));
    EXPECT_TRUE(erros.contains(QStringLiteral("ARQUIVO DE PRODUTOS DOS CUPONS NÃO ENCONTRADO!")));
    EXPECT_FALSE(QFile::exists(caminho()));
}

}  // namespace
