// The reader of the dial-up managers' replies: a reply is taken whole or refused; garbage of every
// kind never crashes it and never replaces the last reply read.
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "payment/tef/intpos.h"
#include "common/parada.h"
#include "payment/tef/tef_discado.h"
#include "support/estacao_temporaria.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QByteArray Valida =
    "000-000 = CRT\r\n001-000 = 17\r\n002-000 = 123\r\n003-000 = 1250\r\n009-000 = 0\r\n010-000 = REDECARD\r\n"
    "012-000 = 000042\r\n027-000 = F42\r\n028-000 = 3\r\n029-001 = LINHA UM\r\n029-002 = \"LINHA DOIS\"\r\n"
    "029-003 = LINHA TRES\r\n030-000 = APROVADA\r\n999-999 = 0\r\n";

bool aceita(const QByteArray& bytes) {
    RespostaIntpos r;
    QString motivo;
    return RespostaIntpos::Analise(bytes, r, motivo);
}

TEST(RespostaIntpos, AWholeReplyIsReadWithItsReceiptLines) {
    RespostaIntpos r;
    QString motivo;
    ASSERT_TRUE(RespostaIntpos::Analise(Valida, r, motivo)) << motivo.toStdString();
    EXPECT_EQ(r.campo("001-000"), "17");
    EXPECT_EQ(r.campo("012-000"), "000042");
    EXPECT_EQ(r.linhasComprovante(), (QStringList{"LINHA UM", "LINHA DOIS", "LINHA TRES"}));
    // Keys before the first "=", values after it, both trimmed; LF alone ends a line too.
    ASSERT_TRUE(RespostaIntpos::Analise("000-000=ADM\n001-000 =   5  \n030-000 = A = B\n999-999 = 0", r, motivo));
    EXPECT_EQ(r.campo("001-000"), "5");
    EXPECT_EQ(r.campo("030-000"), "A = B");
}

TEST(RespostaIntpos, MalformedRepliesAreRefused) {
    struct Caso {
        const char* nome;
        QByteArray bytes;
    } casos[] = {
        {"empty", ""},
        {"no final line", "000-000 = CRT\r\n001-000 = 1\r\n009-000 = 0\r\n"},
        {"final line not 0", "000-000 = CRT\r\n001-000 = 1\r\n999-999 = 1\r\n"},
        {"a line after the end", "000-000 = CRT\r\n001-000 = 1\r\n999-999 = 0\r\n009-000 = 0\r\n"},
        {"field code with letters", "000-000 = CRT\r\n001-000 = 1\r\n0O9-000 = 0\r\n999-999 = 0\r\n"},
        {"field code too short", "000-000 = CRT\r\n001-000 = 1\r\n09-000 = 0\r\n999-999 = 0\r\n"},
        {"line without =", "000-000 = CRT\r\n001-000 = 1\r\nAPROVADA\r\n999-999 = 0\r\n"},
        {"no operation", "001-000 = 1\r\n009-000 = 0\r\n999-999 = 0\r\n"},
        {"identification not a number", "000-000 = CRT\r\n001-000 = 1A\r\n999-999 = 0\r\n"},
        {"amount not a number", "000-000 = CRT\r\n001-000 = 1\r\n003-000 = 12,50\r\n999-999 = 0\r\n"},
        {"receipt count not a number", "000-000 = CRT\r\n001-000 = 1\r\n028-000 = X\r\n999-999 = 0\r\n"},
        {"receipt line missing", "000-000 = CRT\r\n001-000 = 1\r\n028-000 = 2\r\n029-001 = A\r\n999-999 = 0\r\n"},
        {"control characters", QByteArray("000-000 = CRT\r\n001-000 = 1\r\n030-000 = A\x01\x02\r\n999-999 = 0\r\n")},
        {"null bytes", QByteArray("000-000 = CRT\r\n001-000 = 1\r\n\0\0\r\n999-999 = 0\r\n", 44)},
        {"a field twice with another value", "000-000 = CRT\r\n001-000 = 1\r\n012-000 = 42\r\n012-000 = 43\r\n999-999 = 0\r\n"},
        {"the identification twice", "000-000 = CRT\r\n001-000 = 1\r\n001-000 = 2\r\n999-999 = 0\r\n"},
    };
    for (const Caso& c : casos) EXPECT_FALSE(aceita(c.bytes)) << c.nome;
    EXPECT_FALSE(aceita(QByteArray(TamanhoMaximoIntpos + 1, 'A')));
}

// A field the manager wrote twice alike is one field; the end mark is read as every line is, a
// no-break space about its "=" included, by the waiter as by the reader.
TEST(RespostaIntpos, AFieldTwiceAlikeIsOneAndTheEndMarkIsReadAsEveryLine) {
    RespostaIntpos r;
    QString motivo;
    ASSERT_TRUE(RespostaIntpos::Analise("000-000 = CRT\r\n001-000 = 7\r\n001-000 = 7\r\n999-999 = 0\r\n", r, motivo))
        << motivo.toStdString();
    EXPECT_EQ(r.chaves().count("001-000"), 1);
    const QByteArray nbsp = "000-000 = CRT\r\n001-000 = 7\r\n999-999 =\xA0" "0\r\n";
    EXPECT_TRUE(RespostaIntpos::Analise(nbsp, r, motivo)) << motivo.toStdString();
    EXPECT_TRUE(MarcaFinalIntpos(nbsp));
    EXPECT_TRUE(MarcaFinalIntpos("999-999 = 0"));
    EXPECT_FALSE(MarcaFinalIntpos("000-000 = CRT\r\n001-000 = 7\r\n"));
    EXPECT_FALSE(MarcaFinalIntpos("999-999 = 0\r\n009-000 = 0\r\n"));
    // In what is left of a refused reply, a field with two values tells nothing.
    const RespostaIntpos l = RespostaIntpos::Legivel("000-000 = CRT\r\n001-000 = 7\r\n012-000 = 42\r\n012-000 = 43\r\n");
    EXPECT_TRUE(l.campo("012-000").isEmpty());
    EXPECT_EQ(l.campo("001-000"), "7");
}

// The wait for a reply ends at the end mark the reader takes, a no-break space about its "=" too.
TEST(RespostaIntpos, TheWaitEndsAtTheEndMarkTheReaderTakes) {
    EstacaoTemporaria estacao;
    const QString resp = comBarra(caminho(estacao.pasta(), "TEF_DIAL/RESP"));
    QDir().mkpath(resp);
    estacao.escreva("TEF_DIAL/RESP/INTPOS.001", "000-000 = CRT\r\n001-000 = 7\r\n999-999 =\xA0" "0\r\n");
    // A bound for the fault only: a waiter that misses the mark waits the whole hour.
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, [] { SoliciteParada(); });
    limite.start(20000);
    EXPECT_TRUE(TEFDisc_AguardeResposta(resp, 3600));
    CanceleParada();
}

// A status is this request's only when it names its identification: one naming none, or another,
// may be an earlier request's left in the folder.
TEST(StatusIntpos, OnlyAStatusNamingTheRequestIsItsStatus) {
    EstacaoTemporaria estacao;
    const QString resp = comBarra(caminho(estacao.pasta(), "TEF_DIAL/RESP"));
    QDir().mkpath(resp);
    estacao.escreva("TEF_DIAL/RESP/INTPOS.STS", "000-000 = NCN\r\n001-000 = 12\r\n999-999 = 0\r\n");
    EXPECT_TRUE(TEFDisc_AguardeStatusDe(resp, 12, 1));
    EXPECT_FALSE(TEFDisc_AguardeStatusDe(resp, 13, 0));
    estacao.escreva("TEF_DIAL/RESP/INTPOS.STS", "000-000 = NCN\r\n999-999 = 0\r\n");
    EXPECT_FALSE(TEFDisc_AguardeStatusDe(resp, 12, 0));
    estacao.escreva("TEF_DIAL/RESP/INTPOS.STS", "");
    EXPECT_FALSE(TEFDisc_AguardeStatusDe(resp, 12, 0));
}

TEST(RespostaIntpos, EveryCutOfAReplyIsRefused) {
    const int fim = int(Valida.indexOf("999-999 = 0"));
    for (int n = 0; n < Valida.size(); ++n) {
        const QByteArray cortada = Valida.left(n);
        EXPECT_EQ(aceita(cortada), n >= fim + 11) << n;
    }
}

TEST(RespostaIntpos, RandomBytesAndMutationsNeverCrashTheReader) {
    QRandomGenerator gerador(20240611);
    int aceitas = 0;
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes;
        if (i % 2 == 0) {
            bytes.resize(gerador.bounded(1, 600));
            for (char& c : bytes) c = char(gerador.bounded(256));
        } else {
            bytes = Valida;
            for (int m = gerador.bounded(1, 6); m > 0; --m) {
                const int pos = gerador.bounded(int(bytes.size()));
                switch (gerador.bounded(3)) {
                case 0: bytes[pos] = char(gerador.bounded(256)); break;
                case 1: bytes.remove(pos, gerador.bounded(1, 8)); break;
                default: bytes.insert(pos, char(gerador.bounded(32, 127))); break;
                }
            }
        }
        RespostaIntpos r;
        QString motivo;
        if (RespostaIntpos::Analise(bytes, r, motivo)) {
            ++aceitas;
            // What is accepted is whole: its receipt lines can all be read.
            EXPECT_EQ(r.linhasComprovante().size(), r.campo("028-000").toInt());
            EXPECT_FALSE(r.campo("000-000").isEmpty());
        } else {
            EXPECT_FALSE(motivo.isEmpty());
        }
    }
    EXPECT_LT(aceitas, 3000);
}

TEST(RespostaIntpos, ZeroPaddedStatusesApprove) {
    for (const char* s : {"0", "00", "000", " 0 "}) EXPECT_TRUE(StatusIntposAprovado(s)) << s;
    for (const char* s : {"", "1", "05", "0A", "O", "0000", "00000000"}) EXPECT_FALSE(StatusIntposAprovado(s)) << s;
}

// A refused reply still tells what it approved, for its transaction to be undone.
TEST(RespostaIntpos, TheReadableLinesOfARefusedReplyNameItsTransaction) {
    QByteArray comControle = Valida;
    comControle.replace("LINHA DOIS", "LINHA\fDOIS");
    ASSERT_FALSE(aceita(comControle));
    const RespostaIntpos r = RespostaIntpos::Legivel(comControle);
    EXPECT_EQ(r.campo("009-000"), "0");
    EXPECT_EQ(r.campo("012-000"), "000042");
    EXPECT_EQ(r.campo("027-000"), "F42");
    EXPECT_FALSE(r.chaves().contains("029-002")) << "the line with the control byte is no field";
    EXPECT_EQ(r.campo("030-000"), "APROVADA");
    // Nothing after the final line, nothing from a file that is no reply.
    EXPECT_TRUE(RespostaIntpos::Legivel("999-999 = 0\r\n009-000 = 0\r\n").campo("009-000").isEmpty());
    EXPECT_TRUE(RespostaIntpos::Legivel(QByteArray("\x00\x15\xff=\r\n", 6)).vazia());
}

TEST(RespostaIntpos, ARefusedFileLeavesTheLastReplyInTheStore) {
    EstacaoTemporaria estacao;
    const QString resp = comBarra(caminho(estacao.pasta(), "TEF_DIAL/RESP"));
    QDir().mkpath(resp);
    estacao.escreva("TEF_DIAL/RESP/INTPOS.001", Valida);
    ASSERT_TRUE(TEFDisc_LeiaResposta(resp));
    EXPECT_EQ(TEFDisc_Campo("012-000"), "000042");
    EXPECT_TRUE(QFile::exists(caminho(estacao.pasta(), "TEF_DIAL/RESPPEMU/INTPOS.001"))) << "a copy of every reply read";
    estacao.escreva("TEF_DIAL/RESP/INTPOS.001", "000-000 = CRT\r\n001-000 = 18\r\n012-000 = 000099\r\n");
    EXPECT_FALSE(TEFDisc_LeiaResposta(resp));
    EXPECT_EQ(TEFDisc_Campo("012-000"), "000042");
    EXPECT_EQ(TEFDisc_Campo("001-000"), "17");
    EXPECT_EQ(estacao.leia("TEF_DIAL/RESPPEMU/INTPOS.001"), "000-000 = CRT\r\n001-000 = 18\r\n012-000 = 000099\r\n")
        << "a refused reply is kept too, for what it may approve";
    const QStringList log = QDir(frmMain().PastaLog).entryList({"TEF DISCADA *.LOG"});
    ASSERT_EQ(log.size(), 1) << "the refusal is logged with its reason";
}

TEST(ContadorTEF, IdentificationsCountFromOneAndWrapAbove99999990) {
    EstacaoTemporaria estacao;
    EXPECT_EQ(TEFDisc_ProximoID(), 1);
    EXPECT_EQ(TEFDisc_ProximoID(), 2);
    EXPECT_EQ(estacao.leia("TEF_ID.NUM"), "00000002\r\n");
    estacao.escreva("TEF_ID.NUM", "");
    EXPECT_EQ(TEFDisc_ProximoID(), 1);
    estacao.escreva("TEF_ID.NUM", "99999991\r\n");
    EXPECT_EQ(TEFDisc_ProximoID(), 2);
    estacao.escreva("TEF_ID.NUM", "lixo\r\n");
    EXPECT_EQ(TEFDisc_ProximoID(), 1);
}

}  // namespace
