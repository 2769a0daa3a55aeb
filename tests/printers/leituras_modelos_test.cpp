// Every model served through its maker's library, read through the layer while its simulated
// library misbehaves: a reading that failed, was cut or does not fit is a failure, never a number;
// and once the printer is back the next reading works. The printer's counters fill their fields,
// so a cut answer still holds digits; a movement date is a whole date or none.
#include "printers/ecf_teste.h"

#include "common/estado.h"
#include "common/valores.h"
#include "printers/modelos_biblioteca_teste.h"
#include "printers/servicos_driver.h"

#include <QDate>
#include <QDir>

#include <functional>

namespace {

using namespace modelosbiblioteca;

const Valor GrandeTotal = TextoToValor("123456,78");
// The day the printer's movement began: 14 March 2025.
const QDate DataMovimento(2025, 3, 14);
// The models whose printers keep no movement date to tell.
bool semDataMovimento(uint16_t modelo) { return em(modelo, {2, 5, 7, 8, 9, 10, 12}); }

struct Leitura {
    const char* nome;
    // The reading's code; the value read as a whole number of cents (a counter as it is).
    std::function<uint16_t(int64_t&)> leia;
    int64_t esperado;
};

struct Falha {
    const char* nome;
    ConfiguracaoFalhasECF falhas;
};

class LeiturasModelos : public EcfTeste {
protected:
    LeiturasModelos() {
        // Counters that fill their fields: a cut answer still has digits to mistake.
        DefinaEstado(pastaECF(), {{"COO", QStringLiteral("4325")},
                                  {"CCF", QStringLiteral("4320")},
                                  {"GNF", QStringLiteral("4330")},
                                  {"GRG", QStringLiteral("4340")},
                                  {"CDC", QStringLiteral("1230")},
                                  {"CRZ", QStringLiteral("1717")},
                                  {"GrandeTotal", ValorToTexto4Dec(GrandeTotal)},
                                  {"DataMovimento", DataMovimento.toString(QStringLiteral("dd/MM/yyyy"))}});
        InstaleBibliotecasSimuladas();
        instaleDriverECF(modelo(), DriverDoModelo(modelo()));
        QDir().mkpath(frmMain().PastaTemp);
        instaleOperador(&fecha_);
    }
    ~LeiturasModelos() override {
        DesinstaleModelo(modelo(), &operador_);
    }

    QList<Leitura> leituras() {
        QList<Leitura> r;
        r << Leitura{"grand total",
                     [](int64_t& v) {
                         Valor gt = Valor::deInteiro(77);
                         const uint16_t c = ImpFiscal_LeGrandeTotal(1, gt);
                         // A failure never leaves a value behind.
                         if (c != 0) EXPECT_EQ(gt, Valor());
                         v = gt.bruto() / 100;
                         return c;
                     },
                     GrandeTotal.bruto() / 100};
        const auto contador = [](std::function<uint16_t(QString&)> f) {
            return [f](int64_t& v) {
                QString t;
                const uint16_t c = f(t);
                v = TextoToInteiro(t.trimmed());
                return c;
            };
        };
        r << Leitura{"coupon number", contador([](QString& t) { return ImpFiscal_NumeroCupom(1, t); }), 4325};
        r << Leitura{"movement date",
                     [](int64_t& v) {
                         QString data = QStringLiteral("lixo");
                         const uint16_t c = ImpFiscal_DataMovimento(1, data);
                         // Only a success carries a date, and it is a whole one.
                         if (c != 0) EXPECT_EQ(data, QString());
                         v = c == 0 ? QDate::fromString(data, QStringLiteral("dd/MM/yyyy")).toJulianDay() : 0;
                         return c;
                     },
                     DataMovimento.toJulianDay()};
        if (em(modelo(), {15, 16, 23, 25, 27, 28}))
            r << Leitura{"reductions",
                         [](int64_t& v) {
                             int32_t n = 0;
                             const uint16_t c = ImpFiscal_NumeroReducoes(1, n);
                             v = n;
                             return c;
                         },
                         1717};
        if (em(modelo(), {15, 16, 23, 25, 28})) {
            r << Leitura{"CCF", contador([](QString& t) { return ImpFiscal_ContadorCupomFiscal(1, t); }), 4320};
            r << Leitura{"GNF", contador([](QString& t) { return ImpFiscal_ContadorOperacoesNaoFiscais(1, t); }), 4330};
            r << Leitura{"CDC", contador([](QString& t) { return ImpFiscal_ContadorComprovantesCredito(1, t); }), 1230};
            r << Leitura{"GRG", contador([](QString& t) { return ImpFiscal_ContadorRelatoriosGerenciais(1, t); }), 4340};
            r << Leitura{"CRZ", contador([](QString& t) { return ImpFiscal_ContadorReducoesZ(1, t); }), 1717};
        }
        return r;
    }

    QList<Falha> falhasDoModelo(bool dinheiro) const {
        ConfiguracaoFalhasECF silencio, recusa, excecao, corte, enorme, lixo;
        silencio.semResposta = true;
        recusa.erro = true;
        excecao.excecao = true;
        corte.ruido = "CORTE";
        enorme.ruido = "ENORME";
        lixo.ruido = "LIXO";
        QList<Falha> r{{"silent", silencio}, {"refusing", recusa}, {"raising", excecao}, {"cut", corte}};
        // A total of nineteen nines where the answer's field can hold more than a value; the
        // Itautec registers answer at their width, so any number longer than it.
        if ((dinheiro && !em(modelo(), {8, 12, 15})) || em(modelo(), {7, 10})) r << Falha{"huge", enorme};
        r << Falha{"garbage", lixo};
        return r;
    }

private:
    OperadorQueFecha fecha_;
};

TEST_P(LeiturasModelos, AReadingThatFailsIsAFailureAndTheNextOneWorks) {
    for (const Leitura& l : leituras()) {
        SCOPED_TRACE(l.nome);
        int64_t v = -1;
        // A printer with no movement date says so whatever it does, and never with a date.
        if (QLatin1String(l.nome) == QLatin1String("movement date") && semDataMovimento(modelo())) {
            EXPECT_EQ(l.leia(v), ResultadoECF::DataNaoInformada);
            for (const Falha& f : falhasDoModelo(false)) {
                SCOPED_TRACE(f.nome);
                falhas(f.falhas);
                EXPECT_EQ(l.leia(v), ResultadoECF::DataNaoInformada);
                falhas({});
            }
            continue;
        }
        ASSERT_EQ(l.leia(v), 0);
        EXPECT_EQ(v, l.esperado);
        for (const Falha& f : falhasDoModelo(QLatin1String(l.nome) == QLatin1String("grand total"))) {
            SCOPED_TRACE(f.nome);
            falhas(f.falhas);
            v = -1;
            const uint16_t c = l.leia(v);
            EXPECT_NE(c, 0) << "read " << v;
            // The printer is back: the next reading works, whatever the last one left behind.
            falhas({});
            v = -1;
            EXPECT_EQ(l.leia(v), 0);
            EXPECT_EQ(v, l.esperado);
        }
    }
}

// The one reading of a reply's digits that every driver uses: a field is read only when it fills
// its width with digits, and money only when it fits a value.
TEST(CamposResposta, AFieldIsANumberOnlyWhenItFillsItsWidthAndFits) {
    using namespace driverecf;
    const struct {
        const char* resposta;
        int inicio, largura;
        std::optional<int64_t> numero;
        std::optional<Valor> centavos;
    } casos[] = {
        {"004325", 1, 6, 4325, Valor::deBruto(432500)},
        {"004", 1, 6, std::nullopt, std::nullopt},          // cut
        {"004   ", 1, 6, std::nullopt, std::nullopt},       // cut, the buffer's blanks after it
        {"  4325", 1, 6, std::nullopt, std::nullopt},
        {"00K325", 1, 6, std::nullopt, std::nullopt},
        {"xx1717}", 3, 4, 1717, Valor::deBruto(171700)},
        {"000000000000012345", 1, 18, 12345, TextoToValor("123,45")},
        // Cents that do not fit a value once made into one: 17 to 19 digits.
        {"92233720368547758", 1, 17, 92233720368547758, Valor::deBruto(9223372036854775800)},
        {"92233720368547759", 1, 17, 92233720368547759, std::nullopt},
        {"999999999999999999", 1, 18, 999999999999999999, std::nullopt},
        {"9999999999999999999", 1, 19, std::nullopt, std::nullopt},
        {"000000000000000000000", 1, 21, 0, Valor()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resposta);
        EXPECT_EQ(CampoNumero(QString::fromLatin1(c.resposta), c.inicio, c.largura), c.numero);
        EXPECT_EQ(CampoCentavos(QString::fromLatin1(c.resposta), c.inicio, c.largura), c.centavos);
    }
    EXPECT_EQ(ValorDeCentavos(INT64_MAX / 100), Valor::deBruto(INT64_MAX / 100 * 100));
    EXPECT_EQ(ValorDeCentavos(INT64_MAX / 100 + 1), std::nullopt);
    EXPECT_EQ(TextoDeCentavos(INT64_MAX), QString());
    EXPECT_EQ(TextoDeCentavos(-1250), QStringLiteral("-12,50"));
    EXPECT_EQ(ValorDoTexto(QStringLiteral("1234,56")), TextoToValor("1234,56"));
    EXPECT_EQ(ValorDoTexto(QStringLiteral("0,00")), Valor());
    EXPECT_EQ(ValorDoTexto(QStringLiteral("9999999999999999999,78")), std::nullopt);
    // Letters where the digits were are no value, never a zero.
    EXPECT_EQ(ValorDoTexto(QStringLiteral("LMN.OPQ,RS")), std::nullopt);
    EXPECT_EQ(ValorDoTexto(QStringLiteral("K,KK")), std::nullopt);
    EXPECT_EQ(ValorDoTexto(QStringLiteral("12,5O")), std::nullopt);
    EXPECT_EQ(ValorDoTexto(QStringLiteral(" -3,5 ")), TextoToValor("-3,5"));
    EXPECT_EQ(ValorDoTexto(QStringLiteral("1.234,56")), TextoToValor("1234,56"));
}

INSTANTIATE_TEST_SUITE_P(Modelos, LeiturasModelos, ModelosBiblioteca(),
                         [](const auto& info) { return "Modelo" + std::to_string(info.param); });

}  // namespace
