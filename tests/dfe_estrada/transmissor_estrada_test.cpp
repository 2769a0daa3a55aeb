// The transmitter program and the simulated tax authority as real processes over TLS, on a queue
// row of a real database: each answer of the authority ends in its status, and a transmitter
// killed at any step of a send leaves a row that a consultation settles, never a document issued
// twice or a number used by two documents.
#include "dfe_estrada/estrada_teste.h"
#include "dfe_estrada/nfe_estrada.h"

#include "common/documentos.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/nfce/documento_nfce.h"
#include "dfe/nfe/danfe_nfe.h"
#include "dfe/nfe/emissao_nfe.h"
#include "dfe/nfe/gerador_nfe.h"
#include "dfe/spooler/fila_spooler.h"
#include "dfe/transmissor/respostas_sefaz.h"

#include <QDirIterator>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

using namespace EstradaTeste;

namespace {

class EstradaTransmissor : public Estacao {
protected:
    QStringList argumentos(const char* operacao, int32_t id, int timeoutMs = 8000) const {
        QStringList a{QStringLiteral("/CONFIG:\"") + pasta() + QStringLiteral("NFCe_1.conf\""),
                      QStringLiteral("/TIMEOUT:%1").arg(timeoutMs), QString::fromLatin1(operacao),
                      QStringLiteral("/NFCE:%1").arg(id)};
        // The spooler tells a consultation how long ago the send began.
        if (qstrcmp(operacao, "/CON") == 0 && janelasPassadas_.contains(id)) a << QStringLiteral("/IDADE-ENVIO:600");
        return a;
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
        for (int tentativa = 0; tentativa < 3 && (!StatusDFe::final(status(id)) || status(id) == StatusDFe::TimeOut);
             ++tentativa) {
            transmita(argumentos("/CON", id));
            passeJanela(id);
        }
        // A number the authority never consumed is sent again under the same key.
        if (status(id) == StatusDFe::RejeitadoNaoConsumida || status(id) == StatusDFe::SemConexaoSefaz) {
            rode(QStringLiteral("update DFE_MAIN set STATUS = 11 where INDEXFIELD = %1").arg(id));
            transmita(argumentos("/ENV", id));
        }
    }

    // A document unknown right after its send stays held while the authority may still finish it:
    // the next consultation is told its send is older than that window rather than waited for.
    void passeJanela(int32_t id) { janelasPassadas_.insert(id); }
    QSet<int32_t> janelasPassadas_;

    // What the transmitter programs wrote to the station's logs.
    static QString logsTransmissor() {
        QString texto;
        QDirIterator it(pasta() + QStringLiteral("LOG"), {QStringLiteral("*TRANSMISSOR*")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) texto += QString::fromLatin1(f.readAll());
        }
        return texto;
    }
    // The bodies the authority sent with that outcome in its journal.
    static QList<QByteArray> respostasHostis(const QString& situacao) {
        QList<QByteArray> corpos;
        QFile f(pastaEstadoSefaz() + QStringLiteral("/JORNAL.TXT"));
        if (!f.open(QIODevice::ReadOnly)) return corpos;
        for (const QByteArray& l : f.readAll().split('\n')) {
            const QList<QByteArray> c = l.split('\t');
            if (c.size() < 4 || c[3] != situacao.toLatin1()) continue;
            QFile corpo(pastaEstadoSefaz() + QStringLiteral("/JORNAL/%1-resposta.xml").arg(c[0].toInt(), 6, 10, QLatin1Char('0')));
            corpos << (corpo.open(QIODevice::ReadOnly) ? corpo.readAll() : QByteArray());
        }
        return corpos;
    }

    QByteArray saida_;
};

// Queues the XML as the spooler leaves it numbered (row `id`, number `numero`); the key.
QString enfileireNFeEstrada(const QString& xml, const QString& provisoria, int32_t id, int32_t numero, int serie) {
    QString chave;
    const QString pedido = DFe_PreenchaNumeroXML(DFe_MarqueNumeracaoPendente(xml, provisoria), numero, chave);
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral(
        "insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, SOLICITACAO_ESTACAO, "
        "SOLICITACAO_DATAHORA, SPOOLER_DATAHORA_INICIO, TP_AMB, TP_EMIS, XML_PEDIDO, CHAVE_ACESSO) values (:ID, 55, :SERIE, "
        ":NUMERO, 11, :SPOOLER, 'PDV01', current_timestamp, current_timestamp, 2, 1, :XML, :CHAVE)"));
    q->parametro(QStringLiteral("ID"), id);
    q->parametro(QStringLiteral("SERIE"), serie);
    q->parametro(QStringLiteral("NUMERO"), numero);
    q->parametro(QStringLiteral("SPOOLER"), QString::fromLatin1(Spooler));
    q->parametro(QStringLiteral("XML"), pedido);
    q->parametro(QStringLiteral("CHAVE"), chave);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t) ? chave : QString();
}

QString textoDoPDFEstrada(const QString& pdf) {
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    texto.waitForFinished(30000);
    return QString::fromUtf8(texto.readAllStandardOutput());
}

}  // namespace

TEST_F(EstradaTransmissor, EachAnswerOfTheAuthorityEndsInItsStatus) {
    // Whether the authority listens, as its journal's last connection line tells (none: it never
    // stopped).
    const auto aceitaConexoes = [] {
        const QList<QStringList> jornal = sefaz().jornal();
        for (auto l = jornal.crbegin(); l != jornal.crend(); ++l)
            if (l->at(2) == QLatin1String("CONEXAO")) return l->at(3) == QLatin1String("ACEITANDO");
        return true;
    };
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
        // The authority looks at its connection switch on a timer: the case starts once it took it.
        ASSERT_TRUE(EspereAte([&] { return aceitaConexoes() != c.roteiro.startsWith("conexao recusar"); }, 60000));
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
    ASSERT_TRUE(EspereAte([&] { return aceitaConexoes(); }, 60000));

    // The same number under another key, after the first was authorised: the number is spent.
    DFeTeste::NFCe outra;
    outra.numero = 101;
    outra.codigoNumerico = QStringLiteral("99887766");
    insiraNumerado(++id, outra);
    EXPECT_EQ(transmita(argumentos("/ENV", id)), 0);
    EXPECT_EQ(status(id), StatusDFe::RejeitadoConsumida) << dados(id).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(documentosNaSefaz(1, 101), 1);
}

TEST_F(EstradaTransmissor, EveryHostileAnswerEndsAsTheRejectionOrTheUnknownStateItIs) {
    // The authority's script spoils its answer to the send; the consultation stays honest. What
    // cannot be read, or speaks of another document, has the transmitter consult the key at once:
    // the authority's own protocol settles it, and a document it does not hold stays unknown (901)
    // for the time-out pass's consultation; a rejection read right through its comments and
    // references is a rejection. Only the authority's own record ends as an authorised row, with
    // its protocol and a document valid against its schema.
    struct Caso {
        const char* nome;
        int numero;
        const char* acao;
        int timeoutMs;
        int aposEnvio;
        int final;
        bool autorizado;  // the authority holds it authorised
    };
    const Caso casos[] = {
        {"another key", 151, "outra-chave", 8000, StatusDFe::Emitido, StatusDFe::Emitido, true},
        {"no protocol", 152, "sem-protocolo", 8000, StatusDFe::Emitido, StatusDFe::Emitido, true},
        {"prefixes and foreign namespaces", 153, "prefixos", 8000, StatusDFe::Emitido, StatusDFe::Emitido, true},
        {"comments and references", 154, "comentarios", 8000, StatusDFe::RejeitadoNaoConsumida, StatusDFe::RejeitadoNaoConsumida, false},
        {"garbage", 155, "lixo", 8000, StatusDFe::Emitido, StatusDFe::Emitido, true},
        {"cut", 156, "cortada", 8000, StatusDFe::Emitido, StatusDFe::Emitido, true},
        {"huge", 157, "enorme", 8000, StatusDFe::Emitido, StatusDFe::Emitido, true},
        {"HTTP 500", 158, "http-500", 8000, StatusDFe::TimeOut, StatusDFe::TimeOut, false},
        {"slow", 159, "lenta 2", 8000, StatusDFe::Emitido, StatusDFe::Emitido, true},
        {"silent", 160, "sem-resposta", 2500, StatusDFe::TimeOut, StatusDFe::TimeOut, false},
        {"answer after the client gave up", 161, "atraso 6", 2500, StatusDFe::TimeOut, StatusDFe::Emitido, true},
        {"another content's digest", 162, "outro-digval", 8000, StatusDFe::Emitido, StatusDFe::Emitido, true},
    };
    // The digest a stored protocol vouches for and the one the stored document was signed with.
    const auto entre = [](const QString& xml, const QString& elemento) {
        const QString abre = u'<' + elemento + u'>';
        const qsizetype a = xml.indexOf(abre);
        const qsizetype b = a < 0 ? -1 : xml.indexOf(QStringLiteral("</") + elemento + u'>', a);
        return b < 0 ? QString() : xml.mid(a + abre.size(), b - a - abre.size());
    };
    int32_t id = 1500;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sefaz().roteiro(QStringLiteral("nfce %1 %2\n").arg(c.numero).arg(QLatin1String(c.acao)).toUtf8());
        DFeTeste::NFCe n;
        n.numero = c.numero;
        insiraNumerado(++id, n);
        EXPECT_EQ(transmita(argumentos("/ENV", id, c.timeoutMs)), 0) << saida_.toStdString();
        EXPECT_EQ(status(id), c.aposEnvio) << dados(id).MENSAGEM_ERRO.toStdString();
        // The authority did answer as its script said.
        const QString acao = QString::fromLatin1(c.acao).section(u' ', 0, 0);
        if (acao != QLatin1String("sem-resposta") && acao != QLatin1String("atraso"))
            EXPECT_EQ(respostasHostis(QStringLiteral("RESPONDIDO-") + acao.toUpper()).size(), 1);
        if (acao == QLatin1String("comentarios")) {
            const QByteArray corpo = respostasHostis(QStringLiteral("RESPONDIDO-COMENTARIOS")).value(0);
            EXPECT_TRUE(corpo.contains("<!-- <protNFe") && corpo.contains("&#231;") && corpo.contains("CDATA")) << corpo.toStdString();
        }
        if (acao == QLatin1String("prefixos")) {
            const QByteArray corpo = respostasHostis(QStringLiteral("RESPONDIDO-PREFIXOS")).value(0);
            EXPECT_TRUE(corpo.contains("<nfe:protNFe") && corpo.contains("urn:estranho")) << corpo.toStdString();
        }
        // A huge answer is dropped while it comes, never read whole.
        if (acao == QLatin1String("enorme")) EXPECT_TRUE(logsTransmissor().contains(QStringLiteral("acima do limite de 2097152 bytes, descartada")));
        // The spooler's time-out pass consults what is unknown.
        if (status(id) == StatusDFe::TimeOut) EXPECT_EQ(transmita(argumentos("/CON", id)), 0);
        EXPECT_EQ(status(id), c.final) << dados(id).MENSAGEM_ERRO.toStdString();
        // Unknown to the authority, it is held until the window in which the authority may still
        // finish it is past; then its number was never consumed.
        if (status(id) == StatusDFe::TimeOut && !c.autorizado) {
            EXPECT_TRUE(dados(id).MENSAGEM_ERRO.contains(QLatin1String("217"))) << dados(id).MENSAGEM_ERRO.toStdString();
            passeJanela(id);
            EXPECT_EQ(transmita(argumentos("/CON", id)), 0);
            EXPECT_EQ(status(id), StatusDFe::RejeitadoNaoConsumida) << dados(id).MENSAGEM_ERRO.toStdString();
        }
        const DadosDFe d = dados(id);
        EXPECT_EQ(d.CHAVE_ACESSO, n.chaveCalculada());
        const auto [cStat, nProt] = naSefaz(n.chaveCalculada());
        EXPECT_EQ(cStat, c.autorizado ? 100 : 0);
        EXPECT_EQ(documentosNaSefaz(1, c.numero), c.autorizado ? 1 : 0);
        if (c.autorizado) {
            EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, nProt);
            EXPECT_EQ(ErroEsquemaSefaz(d.XML_RETORNO, "procNFe_v4.00.xsd").toStdString(), "");
            EXPECT_TRUE(d.XML_RETORNO.contains(QStringLiteral("<nProt>") + nProt + QStringLiteral("</nProt>")));
            EXPECT_FALSE(entre(d.XML_RETORNO, QStringLiteral("DigestValue")).isEmpty());
            EXPECT_EQ(entre(d.XML_RETORNO, QStringLiteral("digVal")), entre(d.XML_RETORNO, QStringLiteral("DigestValue")));
        } else {
            EXPECT_TRUE(d.PROTOCOLO_AUTORIZACAO.isEmpty());
            EXPECT_TRUE(d.XML_RETORNO.isEmpty());
        }
    }
    sefaz().roteiro({});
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
                ASSERT_TRUE(EspereAte([&] { return pedidos(QStringLiteral("NFeAutorizacao4")) > antes; }, 20000));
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

TEST_F(EstradaTransmissor, CancellationsAndVoidedGapsReachTheAuthority) {
    sefaz().roteiro("cancelamento 131 rejeitar 501 Rejeição: Prazo de Cancelamento Superior ao Previsto na Legislação\n");
    DFeTeste::NFCe a, b;
    a.numero = 130;
    b.numero = 131;
    insiraNumerado(4001, a);
    insiraNumerado(4011, b);
    ASSERT_EQ(transmita(argumentos("/ENV", 4001)), 0);
    ASSERT_EQ(transmita(argumentos("/ENV", 4011)), 0);
    ASSERT_EQ(status(4001), StatusDFe::Emitido);
    ASSERT_EQ(status(4011), StatusDFe::Emitido);

    const QChar fe(0x00FE);
    const auto cancelamento = [&](int32_t id, int32_t cancelado) {
        const DadosDFe d = dados(cancelado);
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral(
            "insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, SOLICITACAO_ESTACAO, "
            "SOLICITACAO_DATAHORA, TP_AMB, TP_EMIS, XML_PEDIDO, CHAVE_ACESSO, PROTOCOLO_AUTORIZACAO, "
            "INDEXFIELD_DFE_CANCELAMENTO) values (:ID, 659, 1, :NUMERO, 10, :SPOOLER, 'PDV01', current_timestamp, 2, 1, "
            ":XML, :CHAVE, :PROTOCOLO, :CANCELADO)"));
        q->parametro(QStringLiteral("ID"), id);
        q->parametro(QStringLiteral("NUMERO"), d.NUMERONF);
        q->parametro(QStringLiteral("SPOOLER"), QString::fromLatin1(Spooler));
        q->parametro(QStringLiteral("XML"), QString(fe) + QDateTime::currentDateTime().toTimeZone(QTimeZone(-3 * 3600)).toString(Qt::ISODate) +
                                                fe + fe + QStringLiteral("Cliente desistiu da compra no caixa") + fe);
        q->parametro(QStringLiteral("CHAVE"), d.CHAVE_ACESSO);
        q->parametro(QStringLiteral("PROTOCOLO"), d.PROTOCOLO_AUTORIZACAO);
        q->parametro(QStringLiteral("CANCELADO"), cancelado);
        ASSERT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
    };
    cancelamento(4002, 4001);
    EXPECT_EQ(transmita(argumentos("/CAN", 4002)), 0);
    EXPECT_EQ(status(4002), StatusDFe::Cancelado) << dados(4002).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(4001).INDEXFIELD_DFE_CANCELAMENTO, 4002);
    QFile registro(pastaEstadoSefaz() + QStringLiteral("/DOCUMENTOS/%1.json").arg(a.chaveCalculada()));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(registro.readAll().contains("\"cancelamento\""));
    // The same cancellation again is a duplicate event at the authority: the document is
    // cancelled all the same. A refused one leaves the document issued.
    cancelamento(4003, 4001);
    transmita(argumentos("/CAN", 4003));
    EXPECT_EQ(status(4003), StatusDFe::Cancelado) << dados(4003).MENSAGEM_ERRO.toStdString();
    // The consultation of a cancelled document, with its cancellation event in the reply, is
    // read whole: the document's authorisation stays as it was.
    rode(QStringLiteral("update DFE_MAIN set STATUS = 901, MENSAGEM_ERRO = null where INDEXFIELD = 4001"));
    EXPECT_EQ(transmita(argumentos("/CON", 4001)), 0);
    EXPECT_EQ(status(4001), StatusDFe::Emitido) << dados(4001).MENSAGEM_ERRO.toStdString();
    cancelamento(4012, 4011);
    transmita(argumentos("/CAN", 4012));
    EXPECT_EQ(status(4012), StatusDFe::CancelamentoNaoRealizado);
    EXPECT_TRUE(dados(4012).MENSAGEM_ERRO.contains(QLatin1String("501")));
    EXPECT_EQ(dados(4011).INDEXFIELD_DFE_CANCELAMENTO, 0);

    // A gap in the numbers is voided at the authority, and the number can no longer be issued.
    ASSERT_TRUE(rode(QStringLiteral("insert into DFE_QUEBRA_SEQ (INDEXFIELD, SERIE, NUMERO, DATA, INDEXFIELD_ANT, "
                                    "INDEXFIELD_POST) values (7, 1, 140, 0, 4001, 4011)")));
    const auto inutilize = [&](int quebra, int numero) {
        return transmita({QStringLiteral("/CONFIG:\"") + pasta() + QStringLiteral("NFCe_1.conf\""), QStringLiteral("/TIMEOUT:8000"),
                          QStringLiteral("/INU-QUEBRA"), QStringLiteral("/NFCE:%1").arg(quebra), QStringLiteral("/SERIE:1"),
                          QStringLiteral("/NUMERONF:%1").arg(numero)});
    };
    EXPECT_EQ(inutilize(7, 140), 0);
    const int32_t inutilizado = celula(QStringLiteral("select DFE_MAIN from DFE_QUEBRA_SEQ where INDEXFIELD = 7")).toInt();
    ASSERT_GT(inutilizado, 0);
    const DadosDFe v = dados(inutilizado);
    EXPECT_EQ(v.STATUS, StatusDFe::Inutilizado);
    EXPECT_EQ(v.NUMERONF, 140);
    EXPECT_EQ(QDir(pastaEstadoSefaz() + QStringLiteral("/INUTILIZACOES")).entryList({QStringLiteral("*-65-1-140-140.json")}).size(), 1);
    DFeTeste::NFCe depois;
    depois.numero = 140;
    insiraNumerado(4020, depois);
    transmita(argumentos("/ENV", 4020));
    EXPECT_NE(status(4020), StatusDFe::Emitido);
    EXPECT_EQ(documentosNaSefaz(1, 140), 0);
    // A number already issued is never voided.
    ASSERT_TRUE(rode(QStringLiteral("insert into DFE_QUEBRA_SEQ (INDEXFIELD, SERIE, NUMERO, DATA, INDEXFIELD_ANT, "
                                    "INDEXFIELD_POST) values (8, 1, 131, 0, 4001, 4011)")));
    EXPECT_EQ(inutilize(8, 131), 0);
    EXPECT_EQ(celula(QStringLiteral("select STATUS from DFE_QUEBRA_SEQ where INDEXFIELD = 8")).toInt(),
              StatusDFe::InutilizacaoNaoRealizada);
    EXPECT_EQ(documentosNaSefaz(1, 131), 1);
}

TEST_F(EstradaTransmissor, TheNFeOfASaleIsAuthorisedAndItsDanfeCarriesTheKey) {
    // The sale's document as the station queues it and the spooler numbers it.
    const CupomNFCe c = vendaNFeEstrada();
    QString xml, provisoria, erro;
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, provisoria, erro)) << erro.toStdString();
    const QString chave = enfileireNFeEstrada(xml, provisoria, 5001, 501, 1);
    ASSERT_EQ(chave.size(), 44);
    ASSERT_EQ(chave.mid(20, 2), QStringLiteral("55"));

    const QStringList args = {QStringLiteral("/CONFIG:\"") + pasta() + QStringLiteral("NFCe_1.conf\""), QStringLiteral("/TIMEOUT:8000"),
                              QStringLiteral("/ENV"), QStringLiteral("/NFE:5001")};
    EXPECT_EQ(transmita(args), 0) << saida_.toStdString();
    const DadosDFe d = dados(5001);
    ASSERT_EQ(d.STATUS, StatusDFe::Emitido) << d.MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(d.CHAVE_ACESSO, chave);
    EXPECT_EQ(naSefaz(chave).first, 100);
    EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, naSefaz(chave).second);

    const QString pdf = pasta() + QStringLiteral("danfe-5001.pdf");
    ASSERT_TRUE(NFe_GereDANFEPDF(d.CHAVE_ACESSO, d.XML_RETORNO, pdf));
    const QString lido = textoDoPDFEstrada(pdf);
    EXPECT_TRUE(lido.contains(FormateChaveAcesso(chave))) << lido.toStdString();
    EXPECT_TRUE(lido.contains(d.PROTOCOLO_AUTORIZACAO));
    EXPECT_TRUE(lido.contains(QStringLiteral("50,00")));
}

TEST_F(EstradaTransmissor, TheNFeIssuedAtTheTillNamesTheFormsRecipientAndIsAuthorisedSignedAndValid) {
    // The request texts of the issue form: CFOP and nature in the header, the recipient typed.
    TextosEmissaoNFe textos;
    textos.cabecalho = QStringLiteral("58\r2\r5405\rVENDA COM SUBSTITUICAO\r3\rF\rPEMUPDV v.3\r4F2A\rSCHEMAS\\\r58\r");
    textos.destinatario = QStringLiteral("TRANSPORTADORA RIO LTDA\r11222333000181\r0\rRUA DAS FLORES\r12\r\rJARDIM\r"
                                         "3509502\rCAMPINAS\rSP\r13010000");
    CupomNFCe c = vendaNFeEstrada();
    NFe_ApliquePedidoVenda(NFe_PedidoDaEmissao(textos, 2), c);
    QString xml, provisoria, erro;
    ASSERT_TRUE(NFCe_GereXMLCupom(c, xml, provisoria, erro)) << erro.toStdString();
    const QString chave = enfileireNFeEstrada(xml, provisoria, 5002, 58, 2);
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(chave.mid(22, 3), QStringLiteral("002"));

    const QStringList args = {QStringLiteral("/CONFIG:\"") + pasta() + QStringLiteral("NFCe_1.conf\""), QStringLiteral("/TIMEOUT:8000"),
                              QStringLiteral("/ENV"), QStringLiteral("/NFE:5002")};
    EXPECT_EQ(transmita(args), 0) << saida_.toStdString();
    const DadosDFe d = dados(5002);
    // The authority checks the schema and the signature before it authorises.
    ASSERT_EQ(d.STATUS, StatusDFe::Emitido) << d.MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(naSefaz(chave).first, 100);
    const QString& autorizado = d.XML_RETORNO;
    EXPECT_TRUE(autorizado.contains(QStringLiteral("<natOp>VENDA COM SUBSTITUICAO</natOp>")));
    EXPECT_TRUE(autorizado.contains(QStringLiteral("<CFOP>5405</CFOP>")));
    // In homologation the authority wants its own text for the recipient's name.
    EXPECT_TRUE(autorizado.contains(QStringLiteral("<dest><CNPJ>11222333000181</CNPJ><xNome>NF-E EMITIDA EM AMBIENTE")))
        << autorizado.toStdString();
    EXPECT_TRUE(autorizado.contains(QStringLiteral("<xLgr>RUA DAS FLORES</xLgr><nro>12</nro><xBairro>JARDIM</xBairro>")));
    EXPECT_TRUE(autorizado.contains(QStringLiteral("<cMun>3509502</cMun><xMun>CAMPINAS</xMun>")));
    EXPECT_TRUE(autorizado.contains(QStringLiteral("<indIEDest>9</indIEDest>")));
    // The signature checked by the xmlsec tool against the authority's certificates.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("nfe.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(autorizado.toUtf8());
    f.close();
    QProcess xmlsec;
    xmlsec.setProcessChannelMode(QProcess::MergedChannels);
    xmlsec.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                                             pasta() + QStringLiteral("CERTIFICADOS/ac-sefaz.pem"), QStringLiteral("--id-attr:Id"),
                                             QStringLiteral("http://www.portalfiscal.inf.br/nfe:infNFe"), f.fileName()});
    ASSERT_TRUE(xmlsec.waitForFinished(30000));
    EXPECT_EQ(xmlsec.exitCode(), 0) << xmlsec.readAll().toStdString();

    const QString pdf = pasta() + QStringLiteral("danfe-5002.pdf");
    ASSERT_TRUE(NFe_GereDANFEPDF(d.CHAVE_ACESSO, autorizado, pdf));
    const QString lido = textoDoPDFEstrada(pdf);
    EXPECT_TRUE(lido.contains(FormateChaveAcesso(chave))) << lido.toStdString();
    EXPECT_TRUE(lido.contains(QStringLiteral("11.222.333/0001-81")));
    EXPECT_TRUE(lido.contains(QStringLiteral("RUA DAS FLORES, 12")));
    EXPECT_TRUE(lido.contains(QStringLiteral("VENDA COM SUBSTITUICAO")));
}
