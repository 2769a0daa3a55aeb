// The receipt printers that build their own bytes, gone (their device does not open) or silent (a
// line that stops taking bytes, as a printer without paper or switched off does): the print ends
// within the printer's time limit and is no success, and a printer that did not take the receipt
// is told to the operator.
#include "common/caminhos.h"
#include "common/estado.h"
#include "printers/dispositivos_nf.h"
#include "printers/impnf.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"
#include "support/pseudo_terminal.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <thread>

namespace {

struct Marca {
    const char* nome;
    int modelo;
    const char* endereco;  // EnderecoImpressoraNF
    uint16_t porta;        // PortaImpressoraNF
    const char* chave;     // its line in IMPRESSORAS.INI: key "=" device
    bool avisaAusente;     // the unit itself tells a device that does not open
};

const Marca Marcas[] = {
    {"Windows printer", 99, "", 0, "CAIXA", false},
    {"Elgin on USB", 28, "", 0, "ELGIN I9 USB", false},
    {"Elgin on the network", 28, "10.0.0.5", 0, "NET,10.0.0.5", false},
    {"Tanca", 29, "", 4, "COM4", true},
};

void PrintTo(const Marca& m, std::ostream* os) { *os << m.nome; }

const QString NaoRecebeu = QStringLiteral("ATENÇÃO\r\rA impressora não recebeu o comprovante");

class ImpressoraNFAusente : public ::testing::TestWithParam<Marca> {
protected:
    void SetUp() override {
        const Marca& m = GetParam();
        EstadoMain& e = frmMain();
        e.ColunasECF = 48;
        e.ModeloImpressoraNF = m.modelo;
        e.EnderecoImpressoraNF = QString::fromLatin1(m.endereco);
        e.PortaImpressoraNF = m.porta;
        limiteAntes_ = TempoLimiteImpressoraNFMs();
        TempoLimiteImpressoraNFMs() = 500;
    }
    void TearDown() override {
        TempoLimiteImpressoraNFMs() = limiteAntes_;
        EstadoMain& e = frmMain();
        e.ModeloImpressoraNF = 0;
        e.PortaImpressoraNF = 0;
        e.EnderecoImpressoraNF.clear();
        e.PortaImpressoraNFAberta = false;
        DefinaImpressoraCorrente({});
    }
    void instale(const QByteArray& dispositivo) {
        estacao_.escreva("IMPRESSORAS.INI", QByteArray(GetParam().chave) + "=" + dispositivo + "\r\n");
    }
    // A receipt longer than the line can hold while nobody reads it.
    static QStringList recibo() {
        QStringList linhas;
        for (int i = 0; i < 6000; ++i) linhas << QStringLiteral("ITEM %1 GASOLINA COMUM 10,000 L  59,90").arg(i);
        return linhas << QStringLiteral("@CORTE");
    }

    EstacaoTemporaria estacao_;
    OperadorRoteirizado operador_;
    int limiteAntes_ = 0;
};

TEST_P(ImpressoraNFAusente, APrinterThatIsGonePrintsNothingAndSaysSo) {
    instale(caminho(estacao_.pasta(), "SEM_PASTA/lp0").toLocal8Bit());
    if (GetParam().avisaAusente) operador_.responda(mrOk);
    QStringList linhas{"PEMU COMBUSTIVEIS LTDA"};
    EXPECT_NE(ImpNF::ImprimaLinhas(linhas, 1), 0);
}

TEST_P(ImpressoraNFAusente, APrinterThatStopsTakingBytesFailsWithinItsLimitAndTheOperatorIsTold) {
    PseudoTerminal linha;
    ASSERT_TRUE(linha.valido());
    instale(linha.dispositivo());
    // Should the print never end by itself, the line is read at last so the test can end.
    std::atomic<bool> terminou{false};
    std::thread vigia([&] {
        QElapsedTimer t;
        t.start();
        while (!terminou && t.elapsed() < 60000) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        while (!terminou) linha.leia(50);
    });
    operador_.responda(mrOk);
    QStringList linhas = recibo();
    QElapsedTimer t;
    t.start();
    const uint16_t r = ImpNF::ImprimaLinhas(linhas, 2);
    const qint64 levou = t.elapsed();
    terminou = true;
    vigia.join();
    EXPECT_NE(r, 0);
    EXPECT_LT(levou, 30000) << "the write waited past its limit";
    ASSERT_FALSE(operador_.pedidos().isEmpty());
    EXPECT_TRUE(operador_.pedidos().last().texto.startsWith(NaoRecebeu)) << operador_.pedidos().last().texto.toStdString();
}

TEST_P(ImpressoraNFAusente, APrinterThatStopsHalfwayIsToldWhatItTookAndThatThePrintWasCut) {
    PseudoTerminal linha;
    ASSERT_TRUE(linha.valido());
    instale(linha.dispositivo());
    QStringList linhas = recibo();
    const qint64 documento = linhas.join('\n').size();
    // The printer reads half of the receipt, then takes no more until the print has ended (should
    // it never end by itself, the line is read at last so the test can end).
    std::mutex mutex;
    std::condition_variable fim;
    bool terminou = false;
    std::atomic<qint64> lidos{0};
    std::thread impressora([&] {
        const auto acabou = [&] {
            std::lock_guard<std::mutex> trava(mutex);
            return terminou;
        };
        while (!acabou() && lidos < documento / 2) lidos += linha.leia(50).size();
        {
            std::unique_lock<std::mutex> trava(mutex);
            fim.wait_for(trava, std::chrono::seconds(60), [&] { return terminou; });
        }
        while (!acabou()) linha.leia(50);
    });
    operador_.responda(mrOk);
    const uint16_t r = ImpNF::ImprimaLinhas(linhas, 1);
    {
        std::lock_guard<std::mutex> trava(mutex);
        terminou = true;
    }
    fim.notify_all();
    impressora.join();
    EXPECT_NE(r, 0);
    ASSERT_FALSE(operador_.pedidos().isEmpty());
    const QString aviso = operador_.pedidos().last().texto;
    EXPECT_FALSE(aviso.contains(QStringLiteral("nada foi impresso"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("saiu cortado"))) << aviso.toStdString();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("receber (\\d+) bytes")).match(aviso);
    ASSERT_TRUE(m.hasMatch()) << aviso.toStdString();
    EXPECT_GE(m.captured(1).toLongLong(), lidos.load()) << "what the printer took";
    EXPECT_LT(m.captured(1).toLongLong(), documento);
}

INSTANTIATE_TEST_SUITE_P(Marcas, ImpressoraNFAusente, ::testing::ValuesIn(Marcas), [](const auto& info) {
    QString nome = QString::fromLatin1(info.param.nome);
    nome.remove(' ');
    return nome.toStdString();
});

}  // namespace
