// The scale reading of the printer layer against the simulated scale on its pseudo-terminal.
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "printers/balanca.h"
#include "printers/ecf_teste.h"
#include "printers/simulador/balanca_simulada.h"
#include "support/estacao_temporaria.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Modo = EstadoBalancaSimulada::Modo;

class BalancaSerial : public ::testing::Test {
protected:
    BalancaSerial() {
        estacao_.escreva("CONFIG.INI", "[Balanca - Configuracoes]\r\nModelo=4\r\nPorta de comunicacao=2\r\n"
                                       "Dispositivo=SIMULADOR\r\n");
        QDir().mkpath(PastaBalancaSimulada());
        // The simulated scale is a process of its own: under a loaded machine its answer may take
        // longer than a real scale's, so only the silent cases wait the short limit.
        DefinaTempoLimiteBalanca(3000);
        programa_ = std::make_unique<ProgramaSimulador>(PastaBalancaSimulada(), DispositivoPortaBalanca(2),
                                                        QStringLiteral("--balanca"));
        EXPECT_TRUE(programa_->ativo());
    }
    ~BalancaSerial() override {
        programa_.reset();
        DefinaTempoLimiteBalanca(0);
    }
    void prato(Modo modo, const char* peso = "0", int instavel = 0) {
        EstadoBalancaSimulada e;
        e.modo = modo;
        e.peso = TextoToValor3Dec(QString::fromLatin1(peso));
        e.instavelLeituras = instavel;
        ASSERT_TRUE(GraveEstadoBalancaSimulada(PastaBalancaSimulada(), e));
    }

    EstacaoTemporaria estacao_;
    std::unique_ptr<ProgramaSimulador> programa_;
};

TEST_F(BalancaSerial, EachSwitchGivesItsCodeAndOnlyAStableReadingAWeight) {
    struct Caso {
        Modo modo;
        const char* peso;
        int codigo;
        const char* lido;
    } casos[] = {
        {Modo::Estavel, "1,250", RetornoBalanca::Sucesso, "1,250"},
        {Modo::Estavel, "0,005", RetornoBalanca::Sucesso, "0,005"},
        {Modo::Instavel, "1,250", RetornoBalanca::PesoInstavel, "0,000"},
        {Modo::Sobrecarga, "1,250", RetornoBalanca::PesoExcedido, "0,000"},
        {Modo::Negativo, "1,250", RetornoBalanca::PesoNegativo, "0,000"},
        {Modo::Silencio, "1,250", RetornoBalanca::ErroComunicacao, "0,000"},
        {Modo::Lixo, "1,250", RetornoBalanca::ErroExecucao, "0,000"},
    };
    for (const Caso& c : casos) {
        prato(c.modo, c.peso);
        DefinaTempoLimiteBalanca(c.modo == Modo::Silencio ? 150 : 3000);
        for (int modelo : {1, 5}) {
            Valor peso = Valor::deInteiro(9);
            EXPECT_EQ(LeituraBalanca(2, modelo, peso), c.codigo) << int(c.modo) << " model " << modelo;
            EXPECT_EQ(ValorToTexto3Dec(peso), c.lido) << int(c.modo) << " model " << modelo;
        }
    }
    QFile jornal(caminho(PastaBalancaSimulada(), "JORNAL.TXT"));
    ASSERT_TRUE(jornal.open(QIODevice::ReadOnly));
    EXPECT_TRUE(jornal.readAll().contains("ENQ -> 001250\r\n"));
}

TEST_F(BalancaSerial, AnUnstablePlateSettlesAfterItsReadings) {
    prato(Modo::Estavel, "0,870", 2);
    Valor peso;
    EXPECT_EQ(LeituraBalanca(2, 1, peso), RetornoBalanca::PesoInstavel);
    EXPECT_EQ(LeituraBalanca(2, 1, peso), RetornoBalanca::PesoInstavel);
    EXPECT_EQ(LeituraBalanca(2, 1, peso), RetornoBalanca::Sucesso);
    EXPECT_EQ(ValorToTexto3Dec(peso), "0,870");
}

TEST_F(BalancaSerial, TheToledoReadingIsLoggedOnlyWithTheSwitchFile) {
    prato(Modo::Estavel, "2");
    const QString log = caminho(frmMain().PastaLog, "Leitura_Balanca " + relogio().agora().toString("dd-MM-yyyy") + ".LOG");
    Valor peso;
    EXPECT_EQ(LeituraBalanca(2, 5, peso), 1);
    EXPECT_FALSE(QFile::exists(log));
    estacao_.escreva("LOGLEITURABALANCA.ON", "");
    EXPECT_EQ(LeituraBalanca(2, 5, peso), 1);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = Codec::deWin1252(f.readAll());
    EXPECT_EQ(texto.count("Executando método"), 5) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Valor iRetorno: 1. Peso: 2,000"));
}

TEST_F(BalancaSerial, ALateAnswerIsNeverTheNextReadingsAndACutFrameHidesNoWeight) {
    Valor peso;
    // A cut frame before the whole one.
    EstadoBalancaSimulada e;
    e.peso = TextoToValor3Dec("1,250");
    e.corteAntes = true;
    ASSERT_TRUE(GraveEstadoBalancaSimulada(PastaBalancaSimulada(), e));
    EXPECT_EQ(LeituraBalanca(2, 4, peso), RetornoBalanca::Sucesso);
    EXPECT_EQ(ValorToTexto3Dec(peso), "1,250");
    // The answer to this question comes after the limit; the next reading, asked at once with
    // another weight on the plate, gets its own.
    DefinaTempoLimiteBalanca(1000);
    e.corteAntes = false;
    e.peso = TextoToValor3Dec("1,000");
    e.atrasoProximaMs = 1300;
    ASSERT_TRUE(GraveEstadoBalancaSimulada(PastaBalancaSimulada(), e));
    EXPECT_EQ(LeituraBalanca(2, 4, peso), RetornoBalanca::ErroComunicacao);
    prato(Modo::Estavel, "2,000");
    EXPECT_EQ(LeituraBalanca(2, 4, peso), RetornoBalanca::Sucesso);
    EXPECT_EQ(ValorToTexto3Dec(peso), "2,000");
    EXPECT_EQ(LeituraBalanca(2, 4, peso), RetornoBalanca::Sucesso);
    EXPECT_EQ(ValorToTexto3Dec(peso), "2,000");
}

TEST_F(BalancaSerial, ACopyOfTheLastAnswerAheadOfThisOneIsNotThisReading) {
    prato(Modo::Estavel, "1,250");
    Valor peso;
    ASSERT_EQ(LeituraBalanca(2, 4, peso), RetornoBalanca::Sucesso);
    EXPECT_EQ(ValorToTexto3Dec(peso), "1,250");
    // The line still holds the last answer after the flush, and this question's comes right
    // behind it.
    EstadoBalancaSimulada e;
    e.peso = TextoToValor3Dec("0,870");
    e.copiaAnterior = true;
    ASSERT_TRUE(GraveEstadoBalancaSimulada(PastaBalancaSimulada(), e));
    EXPECT_EQ(LeituraBalanca(2, 4, peso), RetornoBalanca::Sucesso);
    EXPECT_EQ(ValorToTexto3Dec(peso), "0,870");
    // A copy that agrees with the answer is the same weight.
    e.copiaAnterior = true;
    ASSERT_TRUE(GraveEstadoBalancaSimulada(PastaBalancaSimulada(), e));
    EXPECT_EQ(LeituraBalanca(2, 5, peso), RetornoBalanca::Sucesso);
    EXPECT_EQ(ValorToTexto3Dec(peso), "0,870");
}

TEST(RespostaBalanca, OnlySixDigitsAreAWeight) {
    struct Caso {
        QByteArray resposta;
        int codigo;
        const char* peso;
    } casos[] = {
        {"001250", 1, "1,250"},  {"000000", 1, "0,000"}, {"IIIIII", -34, "0,000"}, {"SSSSSS", -35, "0,000"},
        {"NNNNNN", -33, "0,000"}, {"0012 0", -1, "0,000"}, {"00125", -1, "0,000"},  {"0012500", -1, "0,000"},
        {"-01250", -1, "0,000"},  {"IIIII0", -1, "0,000"}, {"", -1, "0,000"},
    };
    for (const Caso& c : casos) {
        Valor peso = Valor::deInteiro(7);
        EXPECT_EQ(InterpreteRespostaBalanca(c.resposta, peso), c.codigo) << c.resposta.constData();
        EXPECT_EQ(ValorToTexto3Dec(peso), c.peso) << c.resposta.constData();
    }
}

TEST(PortaBalanca, WithoutADeviceTheNumberIsTheSerialPort) {
    EstacaoTemporaria estacao;
    EXPECT_EQ(DispositivoPortaBalanca(3), "/dev/ttyS2");
    estacao.escreva("CONFIG.INI", "[Balanca - Configuracoes]\r\nDispositivo=/dev/ttyUSB1\r\n");
    EXPECT_EQ(DispositivoPortaBalanca(3), "/dev/ttyUSB1");
    Valor peso;
    EXPECT_EQ(LeituraBalanca(0, 1, peso), RetornoBalanca::ErroParametros);
}

}  // namespace
