#include "cheques/demo_cheques.h"
#include "cheques/frmleitoracheques_main.h"
#include "cheques/leitora_cheques.h"
#include "cheques/leitora_serial.h"
#include "cheques/relacionamento_cheques.h"
#include "cheques/simulador/leitora_simulada.h"

#include "common/cheque_cmc7.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"
#include "support/pseudo_terminal.h"
#include "printers/simulador/leitora_cmc7_simulada.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

int modulo10Teste(const QString& digitos) {
    int soma = 0;
    bool dobra = true;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i, dobra = !dobra) {
        const int v = (digitos[i].unicode() - u'0') * (dobra ? 2 : 1);
        soma += v / 10 + v % 10;
    }
    return (10 - soma % 10) % 10;
}

// A cheque's line as the banks print it: bank, agency, check of field 2 | clearing, number, type |
// check of field 1, account, check of the account.
QString linhaCMC7(const QString& banco, const QString& agencia, const QString& cheque, const QString& conta) {
    const QString campo2 = "018" + cheque + "5";
    return banco + agencia + QString::number(modulo10Teste(campo2)) + campo2 +
           QString::number(modulo10Teste(banco + agencia)) + conta + QString::number(modulo10Teste(conta));
}

QString mude(QString t, int posicao) {
    t[posicao - 1] = QChar(u'0' + (t[posicao - 1].unicode() - u'0' + 1) % 10);
    return t;
}

void escrevaFalhas(const LeitoraChequesSimulada& leitora, const char* linha) {
    QFile f(leitora.pasta() + "/FALHAS.INI");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray("[General]\n") + linha + "\n");
}

const QString Boa = linhaCMC7("237", "1234", "000456", "0001234567");
const QString Itau = linhaCMC7("341", "0321", "123456", "0000987654");

TEST(LeituraCheque, OnlyLinesWithTheirThreeCheckDigitsAreAccepted) {
    ASSERT_TRUE(CMC7Valido(Boa));
    const struct { const char* caso; QString linha; bool aceita; } casos[] = {
        {"good", Boa, true},
        {"good, printed form", FormateCMC7(Itau), true},
        {"good, with the reader's cedillas", "Ç" + FormateCMC7(Boa) + "Ç", true},
        {"good, typed with blanks", Boa.left(8) + " " + Boa.mid(8, 10) + " " + Boa.mid(18), true},
        {"field 2's check digit wrong", mude(Boa, 8), false},
        {"field 1's check digit wrong", mude(Boa, 19), false},
        {"the account's check digit wrong", mude(Boa, 30), false},
        {"a digit of the account changed", mude(Boa, 25), false},
        {"short", Boa.left(29), false},
        {"long", Boa + "1", false},
        {"garbage", "<?7#?<??1>?:", false},
        {"empty", "", false},
    };
    for (const auto& c : casos) {
        LeituraCheque l;
        const auto r = l.termineLinha(c.linha);
        EXPECT_EQ(r == LeituraCheque::Resultado::Aceita, c.aceita) << c.caso;
        EXPECT_EQ(l.erroVisivel(), !c.aceita) << c.caso;
    }
    LeituraCheque l;
    ASSERT_EQ(l.termineLinha(Boa), LeituraCheque::Resultado::Aceita);
    EXPECT_EQ(l.cheque().registro(), QStringLiteral("þ237þþ1234þþ0001234567þþþþ000456þþ018þþ") + FormateCMC7(Boa) + "þ");
}

TEST(LeituraCheque, EscLetsTheOperatorTypeOnlyWhenTheReaderIsNotCompulsory) {
    EXPECT_TRUE(LeituraCheque(false).cancele());
    EXPECT_FALSE(LeituraCheque(true).cancele());
}

// The simulated reader types what its switches say; the dialog's rules refuse the misreads.
TEST(LeitoraChequesSimulada, MisreadsNeverPass) {
    EstacaoTemporaria estacao;
    LeitoraChequesSimulada leitora({});
    for (int i = 0; i < 3; ++i) leitora.passeCheque(FormateCMC7(Boa));
    LeituraCheque l;
    EXPECT_EQ(l.termineLinha(leitora.proximaLinha()), LeituraCheque::Resultado::Aceita);
    escrevaFalhas(leitora, "DIGITO=1");
    EXPECT_EQ(l.termineLinha(leitora.proximaLinha()), LeituraCheque::Resultado::ErroLeitura);
    escrevaFalhas(leitora, "LIXO=1");
    EXPECT_EQ(l.termineLinha(leitora.proximaLinha()), LeituraCheque::Resultado::ErroLeitura);
    EXPECT_TRUE(leitora.proximaLinha().isEmpty());  // nothing left on the reader
    QFile jornal(leitora.pasta() + "/JORNAL.TXT");
    ASSERT_TRUE(jornal.open(QIODevice::ReadOnly));
    EXPECT_EQ(jornal.readAll().count('\n'), 3);
}

// The cheque entry never takes a CMC-7 line whose check digits are wrong, whoever brought it.
TEST(RelacionamentoCheques, ABadCheckDigitIsNeverAccepted) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    ServicosRelacionamentoCheques s;
    s.listaNegra = [](Valor) { return 0; };
    RelacionamentoCheques r(Valor::deInteiro(50), {}, s);
    r.cnpj = "11144477735";
    r.banco = "237", r.agencia = "1234", r.conta = "0001234567", r.numero = "000456";
    r.cmc7 = FormateCMC7(mude(Boa, 30));
    op.responda(mrOk);  // the CMC-7 does not match
    EXPECT_FALSE(r.salve());
    EXPECT_TRUE(r.resultado().isEmpty());
    ASSERT_EQ(op.pedidos().size(), 1);
    EXPECT_TRUE(op.pedidos()[0].texto.contains("CMC-7")) << op.pedidos()[0].texto.toStdString();
}

}  // namespace

namespace {

// The demo reader's cheques are cheques the dialog takes.
TEST(LeitoraChequesSimulada, TheDemoChequesAreReadable) {
    EstacaoTemporaria estacao;
    estacao.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=0\r\n");
    ASSERT_TRUE(CrieChequesDemo(estacao.pasta()));
    LeitoraChequesSimulada leitora({});
    int lidos = 0;
    for (QString linha = leitora.proximaLinha(); !linha.isEmpty(); linha = leitora.proximaLinha(), ++lidos) {
        LeituraCheque l;
        EXPECT_EQ(l.termineLinha(linha), LeituraCheque::Resultado::Aceita) << linha.toStdString();
    }
    EXPECT_EQ(lidos, 3);
}

}  // namespace

namespace {

// The line the reader sends next, waited for as the dialog polls it.
QString linhaDaLeitora(int ms = 5000) {
    QElapsedTimer espera;
    espera.start();
    while (espera.elapsed() < ms) {
        const QString linha = leitoraCheques()->proximaLinha();
        if (!linha.isEmpty()) return linha;
        QThread::msleep(20);
    }
    return {};
}

// The station's simulated reader is a box on a pseudo-terminal: a good cheque passes, a bad check
// digit and noise are reading errors, a jammed cheque sends nothing; the box ends with the till.
TEST(LeitoraChequesSimulada, OnItsPseudoTerminalOnlyGoodLinesPass) {
    EstacaoTemporaria estacao;
    LeitoraChequesSimulada fila({});
    for (const QString& l : {Boa, Boa, Itau, Itau, Boa}) fila.passeCheque(FormateCMC7(l));
    InstaleLeitoraChequesDaEstacao({"", "[Modulo de Vendas - Configuracoes]", "LeitoraDeCheques=SIMULADOR"},
                                   PDV_ECF_SIMULADOR);
    ASSERT_NE(leitoraCheques(), nullptr);
    ASSERT_TRUE(QFile::exists(fila.pasta() + "/LEITORA.TTY")) << "the reader's program is not on its line";
    const struct { const char* falha; LeituraCheque::Resultado esperado; } casos[] = {
        {"", LeituraCheque::Resultado::Aceita},
        {"DIGITO=1", LeituraCheque::Resultado::ErroLeitura},
        {"LIXO=1", LeituraCheque::Resultado::ErroLeitura},
        {"", LeituraCheque::Resultado::Aceita},
    };
    for (const auto& c : casos) {
        escrevaFalhas(fila, c.falha);
        LeituraCheque l;
        EXPECT_EQ(l.termineLinha(linhaDaLeitora()), c.esperado) << c.falha;
    }
    escrevaFalhas(fila, "MUDO=1");
    EXPECT_TRUE(linhaDaLeitora(1500).isEmpty()) << "a jammed cheque sends nothing";
    PararLeitoraChequesSimulada();
    EXPECT_FALSE(QFile::exists(fila.pasta() + "/LEITORA.TTY"));
    QFile jornal(fila.pasta() + "/JORNAL.TXT");
    ASSERT_TRUE(jornal.open(QIODevice::ReadOnly));
    EXPECT_EQ(jornal.readAll().count('\n'), 5);
    InstaleLeitoraChequesDaEstacao({});
}

}  // namespace

namespace {

// A reader on a serial line of its own (here a pseudo-terminal the test speaks for).
class LeitoraNaLinha : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.valido());
        leitora = std::make_unique<LeitoraChequesSerial>(QString::fromLocal8Bit(pty.dispositivo()));
        instaleLeitoraCheques(leitora.get());
        EXPECT_TRUE(leitora->proximaLinha().isEmpty());  // the line opened, a cheque asked for
        ASSERT_EQ(pty.leia(10000), QByteArray(1, EnqLeitoraCMC7));
    }
    void TearDown() override { instaleLeitoraCheques(nullptr); }
    PseudoTerminal pty;
    std::unique_ptr<LeitoraChequesSerial> leitora;
};

// A cheque passed after the operator left the reading is thrown away when the next one starts:
// the next customer's reading takes only what comes after it started.
TEST_F(LeitoraNaLinha, AChequeThatCameAfterTheReadingWasLeftIsNotTheNextReadings) {
    ASSERT_TRUE(pty.envie(FormateCMC7(Boa).toLatin1() + "\r"));
    ASSERT_TRUE(pty.espereChegada(10000));
    { TfrmLeitoraCheques_Main proxima(false); }
    ASSERT_TRUE(pty.envie(FormateCMC7(Itau).toLatin1() + "\r"));
    EXPECT_EQ(linhaDaLeitora(20000).toStdString(), FormateCMC7(Itau).toStdString());
}

// The reader's program ends (its line hangs up) and starts again on a new line under the same
// name: the till opens the name again and reads the next cheque from the new line.
TEST(LeitoraReaberta, AReaderThatWentAwayAndCameBackIsOpenedAgain) {
    QTemporaryDir pasta;
    const QString nome = pasta.filePath(QStringLiteral("LEITORA"));
    auto primeira = std::make_unique<PseudoTerminal>();
    ASSERT_TRUE(primeira->valido());
    ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(primeira->dispositivo()), nome));
    LeitoraChequesSerial leitora(nome);
    instaleLeitoraCheques(&leitora);
    EXPECT_TRUE(leitora.proximaLinha().isEmpty());
    ASSERT_EQ(primeira->leia(10000), QByteArray(1, EnqLeitoraCMC7));
    primeira.reset();  // the program ended: the line hangs up
    PseudoTerminal segunda;
    ASSERT_TRUE(segunda.valido());
    ASSERT_TRUE(QFile::remove(nome));
    ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(segunda.dispositivo()), nome));
    // The till asks the new line for a cheque, and takes the one passed there.
    QElapsedTimer espera;
    espera.start();
    QByteArray pedido;
    while (pedido.isEmpty() && espera.elapsed() < 60000) {
        leitora.proximaLinha();
        pedido = segunda.leia(50);
    }
    EXPECT_EQ(pedido, QByteArray(1, EnqLeitoraCMC7));
    ASSERT_TRUE(segunda.envie(FormateCMC7(Itau).toLatin1() + "\r"));
    EXPECT_EQ(linhaDaLeitora(60000).toStdString(), FormateCMC7(Itau).toStdString());
    instaleLeitoraCheques(nullptr);
}

// A line with no end is dropped once it is longer than any cheque's line, whole up to its end;
// a line of the longest length still passes.
TEST_F(LeitoraNaLinha, ALineLongerThanAnyChequeLineIsDropped) {
    const QByteArray boa = FormateCMC7(Boa).toLatin1(), itau = FormateCMC7(Itau).toLatin1();
    const qsizetype maximo = LeitoraChequesSerial::MaximoLinha;
    const struct {
        const char* nome;
        QByteArray antes;  // sent before the good line
        QString esperada;
    } casos[] = {
        {"the longest line", QByteArray(maximo - boa.size(), ' ') + boa + "\r", FormateCMC7(Boa)},
        {"one byte past it", QByteArray(maximo + 1 - boa.size(), '0') + boa + "\r", FormateCMC7(Itau)},
        {"a flood with no end", QByteArray(4 * 1024 * 1024, '7') + "\r", FormateCMC7(Itau)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::thread dispositivo([&] { EXPECT_TRUE(pty.envie(c.antes + itau + "\r")); });
        EXPECT_EQ(linhaDaLeitora(60000).left(80).toStdString(), c.esperada.toStdString());
        dispositivo.join();
        leitora->descarteEspera();
    }
}

}  // namespace
