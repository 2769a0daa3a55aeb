// The keys the station sent, as the transmitter settles them: a key unknown to the authority right
// after its send may still be processed, and a key the authority holds authorised is settled on
// the row whose document it is, whatever that row's status.
#include "dfe/transmissor_teste.h"

#include "dfe/transmissor/chaves_enviadas.h"
#include "dfe/transmissor/respostas_sefaz.h"

using namespace TransmissorTeste;

namespace {

class TransmissorChaves : public Estacao {
protected:
    // The consultation's answer for a key authorised with the digest of `documento` (none: no digVal).
    static QString autorizadaCom(const QString& chave, const QString& documento) {
        QString r = retConsSitNFe(chave, 100);
        if (!documento.isEmpty())
            r.replace(QStringLiteral("</nProt>"),
                      QStringLiteral("</nProt><digVal>") + DigestDocumentoSefaz(documento) + QStringLiteral("</digVal>"));
        return r;
    }
    // The authorisation's answer: the number is another key's (539), which the reason names.
    static QString duplicidadeCom(const QString& chave, const QString& nomeada) {
        return retEnviNFe(chave, 539).replace(
            QStringLiteral("Motivo 539"),
            QStringLiteral("Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso [chNFe:%1][nProt:135260000000042]"
                           "[dhAut:2026-12-14T10:11:12-03:00]")
                .arg(nomeada));
    }
    void esvazieFila() {
        rode(QStringLiteral("delete from DFE_HISTORICO_REJEICAO"));
        rode(QStringLiteral("delete from DFE_MAIN"));
        sefaz = SefazRoteirizada();
    }
    void inicioEnvio(int32_t id, const char* instante) {
        rode(QStringLiteral("update DFE_MAIN set SPOOLER_DATAHORA_INICIO = %1 where INDEXFIELD = %2")
                 .arg(instante ? QString::fromLatin1(instante) : QStringLiteral("null"))
                 .arg(id));
    }
    void espereAutorizado(int32_t id) {
        const DadosDFe d = dados(id);
        EXPECT_EQ(d.STATUS, StatusDFe::Emitido) << d.MENSAGEM_ERRO.toStdString();
        EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, QStringLiteral("135260000000042"));
        EXPECT_EQ(ErroEsquemaSefaz(d.XML_RETORNO, "procNFe_v4.00.xsd").toStdString(), "");
    }
};

}  // namespace

TEST(ChavesEnviadas, TheKeyADuplicatedNumberNames) {
    const QString k = QStringLiteral("35261212345678000195650010000000421102030405");
    EXPECT_EQ(DFe_ChaveDaDuplicidade(QStringLiteral("Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso [chNFe:") +
                                     k + QStringLiteral("][nProt:135260000000042]")),
              k);
    EXPECT_EQ(DFe_ChaveDaDuplicidade(QStringLiteral("Rejeição: Duplicidade de NF-e [nProt:135260000000042]")), QString());
    EXPECT_EQ(DFe_ChaveDaDuplicidade(QStringLiteral("[chNFe:") + k.left(43) + QStringLiteral("]")), QString());
}

TEST(ChavesEnviadas, TheAnswerWindowOfASend) {
    EXPECT_TRUE(DFe_JanelaRespostaSefazAberta(true, 10, 180));
    EXPECT_FALSE(DFe_JanelaRespostaSefazAberta(true, 180, 180));
    // An age that cannot be told (not given by the spooler that began the send): not taken as past.
    EXPECT_TRUE(DFe_JanelaRespostaSefazAberta(true, -1, 180));
    EXPECT_FALSE(DFe_JanelaRespostaSefazAberta(false, 10, 180));
}

// The window counts on the monotonic counter of the spooler that began the send, which tells the
// transmitter its age: a wall clock stepped an hour forward (or back) since the send leaves it as
// it was.
TEST_F(TransmissorChaves, AKeyUnknownRightAfterItsSendStaysHeldUntilTheAuthoritysWindowIsPast) {
    struct Caso {
        const char* nome;
        const char* inicio;  // the send's start, in the database's words; null: never started
        int idade;           // seconds since it, as the spooler tells them; -1: not told
        int tpEmis;
        int status;
    };
    const Caso casos[] = {
        {"sent a moment ago", "current_timestamp", 5, 1, StatusDFe::TimeOut},
        {"sent 5 s ago with the clock since stepped an hour forward", "dateadd(-3600 second to current_timestamp)", 5, 1,
         StatusDFe::TimeOut},
        {"sent 5 s ago with the clock since stepped an hour back", "dateadd(3600 second to current_timestamp)", 5, 1,
         StatusDFe::TimeOut},
        {"sent before the window", "current_timestamp", 200, 1, StatusDFe::RejeitadoNaoConsumida},
        {"its age not told", "dateadd(-3600 second to current_timestamp)", -1, 1, StatusDFe::TimeOut},
        {"never started", nullptr, -1, 1, StatusDFe::RejeitadoNaoConsumida},
        {"off-line, sent a moment ago", "current_timestamp", 5, 9, StatusDFe::EmitidoContingencia},
    };
    int32_t id = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sefaz = SefazRoteirizada();
        insiraDocumento(++id, StatusDFe::TimeOut, c.tpEmis);
        inicioEnvio(id, c.inicio);
        sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(chave, 217));
        QStringList consulta = argumentos("/CON", id);
        if (c.idade >= 0) consulta << QStringLiteral("/IDADE-ENVIO:%1").arg(c.idade);
        EXPECT_EQ(transmita(consulta), SaidaTransmissor::ResultadoGravado);
        const DadosDFe d = dados(id);
        EXPECT_EQ(d.STATUS, c.status) << d.MENSAGEM_ERRO.toStdString();
        EXPECT_TRUE(d.MENSAGEM_ERRO.contains(QLatin1String("217"))) << d.MENSAGEM_ERRO.toStdString();
        EXPECT_TRUE(d.PROTOCOLO_AUTORIZACAO.isEmpty());
        if (c.status != StatusDFe::TimeOut) continue;
        // Held, it is asked again: the authority that finished it late authorises it now.
        sefaz.respostas["NFeConsultaProtocolo4"] << respondida(autorizadaCom(chave, xml));
        transmita(argumentos("/CON", id));
        espereAutorizado(id);
    }
}

// A number given up while the authority did not know its key (902, or 903 once another document
// took it over) is asked about again: only the authority's outcome of the key changes the row.
// Still unknown, it stays as it was with its message; an answer that says nothing (no connection,
// an error of the service) leaves the row untouched, to be asked again; authorised, it is issued.
TEST_F(TransmissorChaves, AKeyGivenUpWhileUnknownChangesOnlyWithTheAuthoritysOutcome) {
    const QString desconhecida = QStringLiteral("Rejeição 217: NF-e não consta na base de dados da SEFAZ");
    struct Caso {
        const char* nome;
        int status;
        int resposta;  // 217, 0 (no connection), 999 (a service error), 100 (authorised)
        int final;
    };
    const Caso casos[] = {
        {"902 still unknown", StatusDFe::RejeitadoNaoConsumida, 217, StatusDFe::RejeitadoNaoConsumida},
        {"903 still unknown", StatusDFe::RejeitadoConsumida, 217, StatusDFe::RejeitadoConsumida},
        {"no connection", StatusDFe::RejeitadoConsumida, 0, StatusDFe::RejeitadoConsumida},
        {"a service error", StatusDFe::RejeitadoNaoConsumida, 999, StatusDFe::RejeitadoNaoConsumida},
        {"authorised late", StatusDFe::RejeitadoConsumida, 100, StatusDFe::Emitido},
    };
    int32_t id = 50;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        esvazieFila();
        insiraDocumento(++id, c.status);
        rode(QStringLiteral("update DFE_MAIN set MENSAGEM_ERRO = '%1' where INDEXFIELD = %2").arg(desconhecida).arg(id));
        if (c.resposta == 100) sefaz.respostas["NFeConsultaProtocolo4"] << respondida(autorizadaCom(chave, xml));
        else if (c.resposta != 0) sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(chave, c.resposta));
        EXPECT_EQ(transmita(argumentos("/CON", id)), SaidaTransmissor::ResultadoGravado);
        const DadosDFe d = dados(id);
        EXPECT_EQ(d.STATUS, c.final) << d.MENSAGEM_ERRO.toStdString();
        if (c.final == StatusDFe::Emitido) {
            espereAutorizado(id);
            continue;
        }
        EXPECT_TRUE(d.MENSAGEM_ERRO.startsWith(DFe_MarcaChaveDesconhecida())) << d.MENSAGEM_ERRO.toStdString();
        EXPECT_TRUE(d.PROTOCOLO_AUTORIZACAO.isEmpty());
    }
}

TEST_F(TransmissorChaves, ADuplicatedNumberNamingOurKeySettlesThatKeysRowWhateverItsStatus) {
    // Row 30 sent number 42 and was given up on; row 31 took the number under another key. The
    // authority answers 31 that the number is 30's key's, authorised: 30 gets its protocol.
    DFeTeste::NFCe primeiro, segundo;
    primeiro.numero = segundo.numero = 42;
    segundo.codigoNumerico = QStringLiteral("99887766");
    const QString chavePrimeiro = primeiro.chaveCalculada(), chaveSegundo = segundo.chaveCalculada();
    for (int statusPrimeiro : {StatusDFe::RejeitadoNaoConsumida, StatusDFe::RejeitadoConsumida, StatusDFe::SemConexaoSefaz,
                               StatusDFe::SemRespostaServidor, StatusDFe::TimeOut}) {
        SCOPED_TRACE(statusPrimeiro);
        esvazieFila();
        insiraDocumento(30, statusPrimeiro, primeiro);
        const QString documentoPrimeiro = xml;
        insiraDocumento(31, StatusDFe::Emitindo, segundo);
        sefaz.respostas["NFeAutorizacao4"] << respondida(duplicidadeCom(chaveSegundo, chavePrimeiro));
        sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(chaveSegundo, 217))
                                                 << respondida(autorizadaCom(chavePrimeiro, documentoPrimeiro));
        EXPECT_EQ(transmita(argumentos("/ENV", 31)), SaidaTransmissor::ResultadoGravado);
        EXPECT_EQ(status(31), StatusDFe::RejeitadoConsumida) << dados(31).MENSAGEM_ERRO.toStdString();
        espereAutorizado(30);
        EXPECT_EQ(dados(30).CHAVE_ACESSO, chavePrimeiro);
        ASSERT_EQ(sefaz.servicos, (QStringList{"NFeAutorizacao4", "NFeConsultaProtocolo4", "NFeConsultaProtocolo4"}));
        EXPECT_TRUE(sefaz.envelopes.last().contains("<chNFe>" + chavePrimeiro.toLatin1() + "</chNFe>"));
    }
    // A key named that is no row's, or a row that holds its outcome already: nothing more is asked.
    for (int statusPrimeiro : {0, int(StatusDFe::Emitido)}) {
        SCOPED_TRACE(statusPrimeiro);
        esvazieFila();
        if (statusPrimeiro) insiraDocumento(30, statusPrimeiro, primeiro);
        insiraDocumento(31, StatusDFe::Emitindo, segundo);
        sefaz.respostas["NFeAutorizacao4"] << respondida(duplicidadeCom(chaveSegundo, chavePrimeiro));
        sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(chaveSegundo, 217));
        transmita(argumentos("/ENV", 31));
        EXPECT_EQ(status(31), StatusDFe::RejeitadoConsumida);
        EXPECT_EQ(sefaz.servicos, (QStringList{"NFeAutorizacao4", "NFeConsultaProtocolo4"}));
        if (statusPrimeiro) EXPECT_EQ(status(30), statusPrimeiro);
    }
}

TEST_F(TransmissorChaves, OurKeyAuthorisedWithAnotherRowsDocumentIsSettledOnThatRow) {
    // Row 40 sent number 42; its number was taken over by row 41 of the same sale, the document
    // made again under the same key (another issue time). The authority holds 40's document.
    DFeTeste::NFCe primeiro, refeito;
    primeiro.numero = refeito.numero = 42;
    refeito.emissao = primeiro.emissao.addSecs(5);
    ASSERT_EQ(primeiro.chaveCalculada(), refeito.chaveCalculada());
    struct Caso {
        const char* nome;
        const char* operacao;
        int statusRefeito;
        bool doPrimeiro;  // the protocol's digest is the first document's (else another content's)
        int finalPrimeiro, finalRefeito;
    };
    const Caso casos[] = {
        {"consulted after a time-out", "/CON", StatusDFe::TimeOut, true, StatusDFe::Emitido, StatusDFe::RejeitadoConsumida},
        {"sent and answered as a duplicate", "/ENV", StatusDFe::Emitindo, true, StatusDFe::Emitido,
         StatusDFe::RejeitadoConsumida},
        {"a protocol of neither document", "/CON", StatusDFe::TimeOut, false, StatusDFe::RejeitadoConsumida,
         StatusDFe::TimeOut},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        esvazieFila();
        insiraDocumento(40, StatusDFe::RejeitadoConsumida, primeiro);
        const QString documentoPrimeiro = xml;
        DFeTeste::NFCe outro = primeiro;
        outro.total = Valor::deInteiro(99);
        QString documentoOutro, erro;
        ASSERT_TRUE(bibliotecaDFe().AssinarXML(65, QStringLiteral("NomeCertificado=") + QString::fromLatin1(CertificadosTeste::Sujeito),
                                               outro.xml(), documentoOutro, erro));
        insiraDocumento(41, c.statusRefeito, refeito);
        ASSERT_NE(DigestDocumentoSefaz(xml), DigestDocumentoSefaz(documentoPrimeiro));
        if (QString(QLatin1String(c.operacao)) == QLatin1String("/ENV"))
            sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(chave, 204));
        sefaz.respostas["NFeConsultaProtocolo4"] << respondida(autorizadaCom(chave, c.doPrimeiro ? documentoPrimeiro : documentoOutro));
        EXPECT_EQ(transmita(argumentos(c.operacao, 41)), SaidaTransmissor::ResultadoGravado);
        EXPECT_EQ(status(40), c.finalPrimeiro) << dados(40).MENSAGEM_ERRO.toStdString();
        EXPECT_EQ(status(41), c.finalRefeito) << dados(41).MENSAGEM_ERRO.toStdString();
        if (c.finalPrimeiro == StatusDFe::Emitido) espereAutorizado(40);
        EXPECT_TRUE(dados(41).PROTOCOLO_AUTORIZACAO.isEmpty());
    }
    // The number-gap thread consulting the key of the number's last row, both rows given up.
    esvazieFila();
    rode(QStringLiteral("delete from DFE_QUEBRA_SEQ"));
    rode(QStringLiteral("insert into DFE_QUEBRA_SEQ (INDEXFIELD, SERIE, NUMERO, DATA, INDEXFIELD_ANT, INDEXFIELD_POST) "
                        "values (7, 1, 42, 0, 1, 2)"));
    insiraDocumento(40, StatusDFe::RejeitadoConsumida, primeiro);
    const QString documentoPrimeiro = xml;
    insiraDocumento(41, StatusDFe::RejeitadoConsumida, refeito);
    sefaz.respostas["NFeConsultaProtocolo4"] << respondida(autorizadaCom(chave, documentoPrimeiro));
    EXPECT_EQ(transmita({QStringLiteral("/CONFIG:\"") + pasta() +
                         QStringLiteral("NFCe_1.conf\" /TIMEOUT:5000 /CON-QUEBRA /NFCE:7 /CHAVE_ACESSO:") + chave}),
              SaidaTransmissor::ResultadoGravado);
    espereAutorizado(40);
    EXPECT_EQ(status(41), StatusDFe::RejeitadoConsumida);
}
