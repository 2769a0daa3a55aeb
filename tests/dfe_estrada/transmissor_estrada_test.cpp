// The transmitter program and the simulated tax authority as real processes over TLS, on a queue
// row of a real database: each answer of the authority ends in its status, and a transmitter
// killed at any step of a send leaves a row that a consultation settles, never a document issued
// twice or a number used by two documents.
#include "dfe_estrada/estrada_teste.h"

#include <QProcess>

using namespace EstradaTeste;

namespace {

class EstradaTransmissor : public Estacao {
protected:
    QStringList argumentos(const char* operacao, int32_t id, int timeoutMs = 8000) const {
        return {QStringLiteral("/CONFIG:\"") + pasta() + QStringLiteral("NFCe_1.conf\""),
                QStringLiteral("/TIMEOUT:%1").arg(timeoutMs), QString::fromLatin1(operacao), QStringLiteral("/NFCE:%1").arg(id)};
    }
    void inicie(QProcess& p, const QStringList& args) {
        p.setWorkingDirectory(pasta());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(PDV_TRANSMISSOR), args);
        ASSERT_TRUE(p.waitForStarted(5000));
    }
    // Runs the program to its end; its exit code (-1 when it had to be killed).
    int transmita(const QStringList& args) {
        QProcess p;
        inicie(p, args);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        saida_ = p.readAll();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // Sends, and consults while the outcome is not known, as the spooler's passes do.
    void recupere(int32_t id) {
        for (int tentativa = 0; tentativa < 3 && !StatusDFe::final(status(id)); ++tentativa)
            transmita(argumentos("/CON", id));
        // A number the authority never consumed is sent again under the same key.
        if (status(id) == StatusDFe::RejeitadoNaoConsumida || status(id) == StatusDFe::SemConexaoSefaz) {
            rode(QStringLiteral("update DFE_MAIN set STATUS = 11 where INDEXFIELD = %1").arg(id));
            transmita(argumentos("/ENV", id));
        }
    }

    QByteArray saida_;
};

}  // namespace

TEST_F(EstradaTransmissor, EachAnswerOfTheAuthorityEndsInItsStatus) {
    struct Caso {
        const char* nome;
        int numero;
        QByteArray roteiro;
        int status;
        bool autorizado;  // the row carries the authority's protocol
    };
    const Caso casos[] = {
        {"authorised", 101, "", StatusDFe::Emitido, true},
        {"rejected", 102, "nfce 102 rejeitar 778 Rejeição: Informado NCM inexistente\n", StatusDFe::RejeitadoNaoConsumida, false},
        {"denied", 103, "nfce 103 denegar 302\n", StatusDFe::UsoDenegado, true},
        {"no answer", 104, "nfce 104 sem-resposta\n", StatusDFe::TimeOut, false},
        {"connection refused", 105, "conexao recusar\n", StatusDFe::SemConexaoSefaz, false},
        {"service stopped", 106, "status 108\n", StatusDFe::RejeitadoNaoConsumida, false},
    };
    int32_t id = 1000;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sefaz().roteiro(c.roteiro);
        QTest::qWait(400);  // the authority looks at its connection switch five times a second
        DFeTeste::NFCe n;
        n.numero = c.numero;
        insiraNumerado(++id, n);
        EXPECT_EQ(transmita(argumentos("/ENV", id, 3000)), 0) << saida_.toStdString();
        const DadosDFe d = dados(id);
        EXPECT_EQ(d.STATUS, c.status) << d.MENSAGEM_ERRO.toStdString();
        const auto [cStat, nProt] = naSefaz(n.chaveCalculada());
        if (c.autorizado) {
            EXPECT_FALSE(nProt.isEmpty());
            EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, nProt);
            EXPECT_EQ(d.CHAVE_ACESSO, n.chaveCalculada());
            EXPECT_TRUE(d.XML_RETORNO.contains(QStringLiteral("<nProt>") + nProt));
        } else {
            EXPECT_EQ(cStat, 0);
            EXPECT_FALSE(d.MENSAGEM_ERRO.isEmpty());
        }
    }
    sefaz().roteiro({});
    QTest::qWait(400);

    // The same number under another key, after the first was authorised: the number is spent.
    DFeTeste::NFCe outra;
    outra.numero = 101;
    outra.codigoNumerico = QStringLiteral("99887766");
    insiraNumerado(++id, outra);
    EXPECT_EQ(transmita(argumentos("/ENV", id)), 0);
    EXPECT_EQ(status(id), StatusDFe::RejeitadoConsumida) << dados(id).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(documentosNaSefaz(1, 101), 1);
}

TEST_F(EstradaTransmissor, AReplyLostOnTheWayIsFoundByTheConsultation) {
    sefaz().roteiro("nfce 110 resposta-perdida\n");
    DFeTeste::NFCe n;
    n.numero = 110;
    insiraNumerado(2001, n);
    EXPECT_EQ(transmita(argumentos("/ENV", 2001, 3000)), 0);
    // Settled by the transmitter's own consultation, or not known yet: never a status that would
    // offer the number to another document.
    const int depoisDoEnvio = status(2001);
    EXPECT_TRUE(depoisDoEnvio == StatusDFe::Emitido || depoisDoEnvio == StatusDFe::TimeOut)
        << depoisDoEnvio << ' ' << dados(2001).MENSAGEM_ERRO.toStdString();
    if (depoisDoEnvio != StatusDFe::Emitido) EXPECT_EQ(transmita(argumentos("/CON", 2001)), 0);
    const DadosDFe d = dados(2001);
    EXPECT_EQ(d.STATUS, StatusDFe::Emitido);
    EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, naSefaz(n.chaveCalculada()).second);
    EXPECT_EQ(documentosNaSefaz(1, 110), 1);
}

TEST_F(EstradaTransmissor, KilledAtEveryStepOfASendTheDocumentIsIssuedOnce) {
    // Where the transmitter dies: at its start, while the authority holds the request unanswered,
    // and after the authority stored the authorisation but before the answer arrived.
    struct Passo {
        const char* nome;
        int numero;
        const char* roteiro;
        bool esperaPedido;  // kill once the authority has the request
    };
    const Passo passos[] = {
        {"at start", 120, "", false},
        {"request held", 121, "nfce 121 sem-resposta\n", true},
        {"authorised, answer on its way", 122, "nfce 122 atraso 5\n", true},
    };
    int32_t id = 3000;
    for (const Passo& passo : passos) {
        SCOPED_TRACE(passo.nome);
        sefaz().roteiro(passo.roteiro);
        DFeTeste::NFCe n;
        n.numero = passo.numero;
        insiraNumerado(++id, n);
        const int antes = pedidos(QStringLiteral("NFeAutorizacao4"));
        {
            QProcess p;
            inicie(p, argumentos("/ENV", id, 20000));
            if (passo.esperaPedido)
                ASSERT_TRUE(Espere([&] { return pedidos(QStringLiteral("NFeAutorizacao4")) > antes; }, 20000));
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished(5000);
        }
        // The row was left where the transmitter found it: the spooler's time-out pass owns it.
        EXPECT_EQ(status(id), StatusDFe::Emitindo);
        sefaz().roteiro({});
        recupere(id);
        const DadosDFe d = dados(id);
        EXPECT_EQ(d.STATUS, StatusDFe::Emitido) << d.MENSAGEM_ERRO.toStdString();
        EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, naSefaz(n.chaveCalculada()).second);
        EXPECT_EQ(documentosNaSefaz(1, passo.numero), 1);
    }
}
