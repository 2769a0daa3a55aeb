// One table of hostile answers run over every model served through its maker's library, each
// through its simulated library told to answer success without this call's answer: the previous
// call's buffer left in place, the buffer left untouched, nothing written, another command's
// answer. Whatever reading it is (the subtotal, the coupon number, the grand total, whether a
// coupon is open, the last reduction, a fiscal-memory reading), such an answer is a failed
// reading, never a number, a state or a file; and once the library answers again, the next
// reading is right. A model added later is added to the list at the end and meets the same table.
#include "printers/ecf_teste.h"

#include "common/estado.h"
#include "common/valores.h"
#include "printers/modelos_biblioteca_teste.h"

#include <QDir>

#include <functional>

namespace {

using namespace modelosbiblioteca;

// A reading and what it gave, as a text to compare: the code, then the value.
struct LeituraTexto {
    const char* nome;
    std::function<uint16_t(QString&)> leia;
};

class RespostasModelos : public EcfTeste {
protected:
    RespostasModelos() {
        // The day with a reduction behind it (the last reduction and the fiscal memory to read),
        // then a coupon open with an item of 2,00.
        DefinaEstado(pastaECF(), {{"COO", "4325"}, {"CRZ", "1717"}, {"GrandeTotal", ValorToTexto4Dec(TextoToValor("123456,78"))}});
        {
            ECFSimulado e(pastaECF());
            EXPECT_TRUE(e.reducaoZ().executado());
            relogio_.avance(24 * 3600 * 1000);
            ItemECFSimulado item;
            item.codigo = "1";
            item.descricao = "ITEM";
            item.aliquota = "FF";
            item.unidade = "UN";
            item.quantidade = Valor::deInteiro(1);
            item.preco = TextoToValor("2,00");
            EXPECT_TRUE(e.abreCupom({}, {}, {}).executado());
            EXPECT_TRUE(e.vendaItem(item, false).executado());
        }
        InstaleBibliotecasSimuladas();
        instaleDriverECF(modelo(), DriverDoModelo(modelo()));
        QDir().mkpath(frmMain().PastaTemp);
        instaleOperador(&fecha_);
        // A fiscal file taken is signed and offered; neither step is the table's.
        instaleAssinaturaArquivoEAD([](const QString&) { return true; });
        instaleOfertaArquivoGerado([](const QString&, const QString&) { return true; });
    }
    ~RespostasModelos() override {
        falhas({});
        instaleOfertaArquivoGerado(nullptr);
        instaleAssinaturaArquivoEAD(nullptr);
        DesinstaleModelo(modelo(), &operador_);
    }

    QList<LeituraTexto> leituras(bool comCupom) const {
        QList<LeituraTexto> r;
        r << LeituraTexto{"subtotal", [](QString& v) { return ImpFiscal_SubTotal(1, v); }};
        r << LeituraTexto{"coupon number", [](QString& v) {
                         QString t;
                         const uint16_t c = ImpFiscal_NumeroCupom(1, t);
                         v = QString::number(TextoToInteiro(t.trimmed()));
                         return c;
                     }};
        r << LeituraTexto{"grand total", [](QString& v) {
                         Valor gt = Valor::deInteiro(77);
                         const uint16_t c = ImpFiscal_LeGrandeTotal(1, gt);
                         v = ValorToTexto(gt);
                         return c;
                     }};
        r << LeituraTexto{"coupon open", [](QString& v) {
                         bool aberto = false;
                         const uint16_t c = ImpFiscal_CupomFiscalAberto(1, aberto);
                         v = aberto ? "aberto" : "fechado";
                         return c;
                     }};
        // The models that read the last reduction (the others answer it cleared).
        if (em(modelo(), {15, 16, 23, 27}))
            r << LeituraTexto{"last reduction", [](QString& v) {
                             DadosUltimaReducaoECF d;
                             const uint16_t c = ImpFiscal_DadosUltimaReducao(1, d);
                             v = ValorToTexto(d.GrandeTotal) + '|' + QString::number(d.COO) + '|' + d.DataMovimento;
                             return c;
                         }};
        // The models whose fiscal-memory reading comes back to the till (the others print it); no
        // printer reads its memory with a coupon open.
        if (!comCupom && em(modelo(), {15, 16, 23, 25, 27, 28}))
            r << LeituraTexto{"fiscal memory", [](QString& v) {
                             QString resposta;
                             QStringList linhas;
                             const uint16_t c = ImpFiscal_LeituraMemoriaFiscalSerialReducao(1, "1718", "1718", 'c', resposta, linhas);
                             v = QString::number(linhas.size()) + " linhas" + (linhas.join('\n').contains("1718") ? " da 1718" : "");
                             return c;
                         }};
        if (!comCupom) r.removeAt(0);
        return r;
    }

    // The table over the readings: each read right first; then for each reading and each hostile
    // answer, the other readings, the reading itself (a file of its own is there from before) and
    // one answered by another command of the library, then the reading under the fault: a failure;
    // then, the library answering again, the right value.
    void rodeTabela(const QList<LeituraTexto>& todas, QStringList& certas) {
        for (const LeituraTexto& l : todas) {
            QString v;
            ASSERT_EQ(l.leia(v), 0) << l.nome;
            certas << v;
        }
        const struct {
            const char* nome;
            const char* ruido;
        } falhasTabela[] = {{"the previous call's buffer left", "ANTERIOR"},
                            {"the buffer untouched", "INTOCADO"},
                            {"nothing written", "VAZIO"},
                            {"another command's answer", "OUTRO"}};
        for (int i = 0; i < todas.size(); ++i) {
            const LeituraTexto& l = todas[i];
            SCOPED_TRACE(l.nome);
            for (const auto& f : falhasTabela) {
                SCOPED_TRACE(f.nome);
                // Those answered like it last, so the oldest answer the library keeps is another's.
                for (const bool igual : {false, true})
                    for (int j = 0; j < todas.size(); ++j) {
                        if (j == i || mesmoComando(todas[i].nome, todas[j].nome) != igual) continue;
                        QString v;
                        ASSERT_EQ(todas[j].leia(v), 0) << todas[j].nome;
                    }
                QString antes;
                ASSERT_EQ(l.leia(antes), 0);
                for (int j = 0; j < todas.size(); ++j) {
                    if (mesmoComando(todas[i].nome, todas[j].nome)) continue;
                    QString v;
                    ASSERT_EQ(todas[j].leia(v), 0) << todas[j].nome;
                    break;
                }
                ConfiguracaoFalhasECF c;
                c.ruido = QString::fromLatin1(f.ruido);
                falhas(c);
                QString v;
                const uint16_t codigo = l.leia(v);
                EXPECT_NE(codigo, 0) << "taken as " << v.toStdString();
                falhas({});
                v.clear();
                EXPECT_EQ(l.leia(v), 0);
                EXPECT_EQ(v, certas[i]);
            }
        }
    }

    // Whether the two readings are one command of the library, or answers no form tells apart:
    // the Sweda printers answer the subtotal and the state in one reply and the counters in
    // another, the Schalter printer the subtotal, the coupon number and the grand total in one;
    // the Epson library answers the subtotal and the grand total both as 21 digits of cents, which
    // nothing but the command tells apart.
    bool mesmoComando(const char* a, const char* b) const {
        const auto grupo = [&](const QString& n) -> QString {
            if (modelo() == 25 && (n == "subtotal" || n == "grand total")) return "21 digitos";
            if (em(modelo(), {2, 5, 9}) && (n == "subtotal" || n == "coupon open")) return "28";
            if (em(modelo(), {2, 5, 9}) && (n == "coupon number" || n == "grand total")) return "271";
            if (modelo() == 12 && (n == "subtotal" || n == "coupon number" || n == "grand total")) return "cupom";
            return n;
        };
        return grupo(QString::fromLatin1(a)) == grupo(QString::fromLatin1(b));
    }

private:
    OperadorQueFecha fecha_;
};

TEST_P(RespostasModelos, AnAnswerThatIsNotThisCallsIsNoReading) {
    QStringList certas;
    rodeTabela(leituras(true), certas);
    ASSERT_GE(certas.size(), 4);
    EXPECT_EQ(certas[0], "2,00");
    EXPECT_EQ(certas[1], "4327");
    EXPECT_EQ(certas[2], "123458,78");
    EXPECT_EQ(certas[3], "aberto");
}

// The same table with the coupon cancelled: the fiscal-memory reading among the others.
TEST_P(RespostasModelos, AFiscalMemoryReadingIsThisCallsOrNone) {
    QString r;
    ASSERT_EQ(ImpFiscal_NumeroCupom(1, r), 0);  // the port open, as at any till
    ASSERT_EQ(ImpFiscal_CancelaCupom(1, false, r), 0) << r.toStdString();
    QStringList certas;
    rodeTabela(leituras(false), certas);
    if (em(modelo(), {15, 16, 23, 25, 27, 28})) {
        ASSERT_FALSE(certas.isEmpty());
        EXPECT_TRUE(certas.last().endsWith(" da 1718")) << certas.last().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Modelos, RespostasModelos, ModelosBiblioteca(),
                         [](const auto& info) { return "Modelo" + std::to_string(info.param); });

}  // namespace
