// The MP-20 FI line against a hostile printer (the simulated one, told to misbehave): an answer
// that comes after the time limit, one sent twice, one for another command, one without its data,
// one in slow pieces. A reading gets its own command's answer or fails; it never takes what another
// command left on the line or in the reply files. The counters fill their fields, so that one
// command's digits would pass for another's.
#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "common/valores.h"
#include "printers/mp20fi.h"

#include <functional>
#include <vector>

namespace {

const QString CooLido = QStringLiteral("004325");
const QString GtLido = QStringLiteral("12345,67");

enum class LeituraMP20 { COO, GT, SubTotal, AbreCupom, Item, Itens };

struct PassoMP20 {
    LeituraMP20 leitura;
    uint16_t codigo;
    QString valor;  // what the reading answered ("" when it failed); Itens: the items the printer holds
};

struct CasoRespostaMP20 {
    const char* nome;
    int limiteMs;                  // the library's time limit for an answer
    std::vector<PassoMP20> antes;      // with the printer behaving
    ConfiguracaoFalhasECF falhas;  // then told to misbehave
    std::vector<PassoMP20> passos;
};

constexpr uint16_t FalhouMP20 = ResultadoECF::ErroComunicacao;

class RespostasMP20 : public EcfTeste {
protected:
    RespostasMP20() : EcfTeste(1) {}
    ~RespostasMP20() override { MP20FISerial::definaTempoLimite(400); }

    // The printer started again with counters that fill their fields.
    void reinicie() {
        ImpFiscal_FechaPorta();
        programa_.reset();
        QString texto = QString::fromLatin1(ECFSimulado::textoEstado(pastaECF()));
        const auto defina = [&](const QString& campo, const QString& valor) {
            const QRegularExpression linha(QStringLiteral("(^|\\n)%1=[^\\r\\n]*").arg(campo));
            ASSERT_TRUE(texto.contains(linha)) << campo.toStdString();
            texto.replace(linha, QStringLiteral("\\1%1=%2").arg(campo, valor));
        };
        defina("COO", "4325");
        defina("GrandeTotal", ValorToTexto4Dec(TextoToValor(GtLido)));
        ASSERT_TRUE(ECFSimulado::graveTextoEstado(pastaECF(), texto.toLatin1()));
        programa_ = std::make_unique<ProgramaSimulador>(pastaECF(), caminho(pastaECF(), "COM1"));
        ASSERT_TRUE(programa_->ativo());
    }

    PassoMP20 leia(LeituraMP20 l) {
        QString valor;
        uint16_t r = 0;
        switch (l) {
        case LeituraMP20::COO: r = ImpFiscal_NumeroCupom(1, valor); break;
        case LeituraMP20::GT: {
            Valor gt = TextoToValor("1,00");
            r = ImpFiscal_LeGrandeTotal(1, gt);
            valor = r == 0 || !gt.zero() ? ValorToTexto(gt) : QString();
            break;
        }
        case LeituraMP20::SubTotal: r = ImpFiscal_SubTotal(1, valor); break;
        case LeituraMP20::AbreCupom: r = ImpFiscal_AbreCupom(1, {}, {}, {}, retorno_); break;
        case LeituraMP20::Item:
            r = ImpFiscal_VendeItem(1, "55", "PAO", "01", "1", "2,00", "UN", "0,00", "0,00", 0, retorno_);
            break;
        case LeituraMP20::Itens: valor = QString::number(estado().Itens.size()); break;
        }
        return {l, r, valor};
    }

    void siga(const std::vector<PassoMP20>& passos) {
        for (size_t i = 0; i < passos.size(); ++i) {
            SCOPED_TRACE(i);
            const PassoMP20 lido = leia(passos[i].leitura);
            EXPECT_EQ(lido.codigo, passos[i].codigo);
            EXPECT_EQ(lido.valor, passos[i].valor);
        }
    }
};

TEST_F(RespostasMP20, EachReadingTakesItsOwnCommandsAnswerOrFails) {
    const auto atrasada = [](int ms) {
        ConfiguracaoFalhasECF f;
        f.atrasoMs = ms;
        f.atrasoNoComando = 1;
        return f;
    };
    const auto repetida = [](int ms) {
        ConfiguracaoFalhasECF f;
        f.repeticaoMs = ms;
        return f;
    };
    ConfiguracaoFalhasECF outroComando;
    outroComando.respondaComo = QStringLiteral("|35|03|");
    ConfiguracaoFalhasECF semDados;
    semDados.semDados = true;
    ConfiguracaoFalhasECF pedacos;
    pedacos.pausaPedacosMs = 150;
    const CasoRespostaMP20 casos[] = {
        // The answer comes after the limit: that command failed, and the next one's reading is its own.
        {"GT tardio, depois o COO", 2000, {}, atrasada(2600),
         {{LeituraMP20::GT, FalhouMP20, {}}, {LeituraMP20::COO, 0, CooLido}, {LeituraMP20::GT, 0, GtLido}}},
        {"COO tardio, depois o GT", 2000, {}, atrasada(2600),
         {{LeituraMP20::COO, FalhouMP20, {}}, {LeituraMP20::GT, 0, GtLido}, {LeituraMP20::COO, 0, CooLido}}},
        // Each answer sent again a moment after it.
        {"resposta repetida 3 ms depois", 2000, {}, repetida(3),
         {{LeituraMP20::GT, 0, GtLido}, {LeituraMP20::COO, 0, CooLido}, {LeituraMP20::GT, 0, GtLido}, {LeituraMP20::COO, 0, CooLido}}},
        {"resposta repetida 10 ms depois", 2000, {}, repetida(10),
         {{LeituraMP20::GT, 0, GtLido}, {LeituraMP20::COO, 0, CooLido}, {LeituraMP20::GT, 0, GtLido}, {LeituraMP20::COO, 0, CooLido}}},
        {"resposta repetida 30 ms depois", 2000, {}, repetida(30),
         {{LeituraMP20::GT, 0, GtLido}, {LeituraMP20::COO, 0, CooLido}, {LeituraMP20::GT, 0, GtLido}, {LeituraMP20::COO, 0, CooLido}}},
        // The COO asked, the grand total answered.
        {"COO respondido com o GT", 500, {}, outroComando, {{LeituraMP20::COO, FalhouMP20, {}}}},
        // Status bytes only: no earlier reading's data file (the grand total's stays) is taken in their place.
        {"resposta sem dados", 2000,
         {{LeituraMP20::AbreCupom, 0, {}}, {LeituraMP20::Item, 0, {}}, {LeituraMP20::SubTotal, 0, "2,00"},
          {LeituraMP20::GT, 0, "12347,67"}},
         semDados,
         {{LeituraMP20::SubTotal, FalhouMP20, {}}, {LeituraMP20::COO, FalhouMP20, {}}, {LeituraMP20::GT, FalhouMP20, {}}}},
        // Pauses longer than any gap between a frame's bytes, the whole answer within the limit.
        {"resposta em pedacos lentos", 5000, {{LeituraMP20::AbreCupom, 0, {}}}, pedacos,
         {{LeituraMP20::Item, 0, {}}, {LeituraMP20::Itens, 0, "1"}, {LeituraMP20::COO, 0, "004326"}}},
    };
    for (const CasoRespostaMP20& c : casos) {
        SCOPED_TRACE(c.nome);
        reinicie();
        MP20FISerial::definaTempoLimite(c.limiteMs);
        siga(c.antes);
        falhas(c.falhas);
        siga(c.passos);
        falhas({});
        if (estado().Documento != DocumentoECF::Livre) EXPECT_EQ(ImpFiscal_CancelaCupom(1, false, retorno_), 0);
    }
}

}  // namespace
