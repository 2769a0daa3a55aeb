#pragma once
// The simulated tax authority: the NF-e/NFC-e 4.00 web services (SOAP 1.2 over HTTPS on the
// loopback, client certificate required) that the transmitter program talks to in tests and in the
// demonstration. It checks each document as the real authority does (schema, signature and its
// certificate, the access key, duplicate numbers), keeps what it authorised in its state folder,
// and answers as that folder's script tells it.
//
// State folder:
//   PORTA                the port it listens on, written once it listens
//   ROTEIRO.TXT          the script, read again at every request (absent: authorise everything)
//   DOCUMENTOS/<key>.json  every document authorised or denied, with its protocol and cancellation
//   INUTILIZACOES/<CNPJ>-<model>-<series>-<first>-<last>.json  the voided ranges
//   TARDIOS/<key>.json   the requests held for a late processing (script line "tardia")
//   PROTOCOLO            the last protocol sequence given
//   JORNAL.TXT           one line per request:
//                        seq TAB time TAB service TAB outcome TAB number TAB key TAB cStat
//                        outcome: RESPONDIDO, SEM-RESPOSTA, RESPOSTA-PERDIDA, FALHA (bad request),
//                        TLS-RECUSADO (handshake refused), RETIDO (held for a late processing),
//                        PROCESSADO-TARDE (the late processing, with its cStat); number and key
//                        "-" when not known
//   JORNAL/<seq>-pedido.xml, JORNAL/<seq>-resposta.xml  the bodies of each exchange
// The receipts of lots sent without a synchronous answer (indSinc 0) live in memory only.
//
// Script lines ("#" starts a comment; the last line that matches wins):
//   nfce <number> autorizar                 authorise (the default)
//   nfce <number> rejeitar <cStat> [text]   reject with that code
//   nfce <number> denegar <110|301|302>     deny: the number is used, the document is not valid
//   nfce <number> sem-resposta              never answer; the connection stays open, nothing stored
//   nfce <number> atraso <seconds>          checked and stored at once, answered that much later
//   nfce <number> resposta-perdida          authorised and stored, the connection closed unanswered
//   nfce <number> tardia [seconds]          checked and held, never answered: consultations find it
//                                           unknown (217), and that many seconds after the first
//                                           such answer (at once without them), or when another
//                                           request for its number or key comes, it is processed:
//                                           authorised and stored unless its number went meanwhile
//   Hostile answers of the authorisation (the consultation stays honest):
//   nfce <number> outra-chave               authorised and stored; the protocol names a key one digit off
//   nfce <number> outro-digval              authorised and stored; the protocol's digVal is not the document's
//   nfce <number> sem-protocolo             authorised and stored; the lot says 100 with no protNFe
//   nfce <number> prefixos                  authorised; the answer written with prefixes, foreign
//                                           namespaces and a decoy cStat outside the message
//   nfce <number> comentarios [cStat]       rejected (778 by default); a commented-out authorisation,
//                                           a processing instruction, character references and CDATA
//   nfce <number> lixo                      authorised and stored; garbage after the envelope
//   nfce <number> cortada                   authorised and stored; the answer cut in half
//   nfce <number> enorme                    authorised and stored; an answer of 3 MiB
//   nfce <number> http-500                  not processed; HTTP 500 with a page of the web server
//   nfce <number> lenta <seconds>           authorised and stored; the answer trickles in over that time
//   consulta <number> http-500              the consultation of that number's keys not processed (HTTP 500)
//   cancelamento <number> rejeitar <cStat> [text]   refuse the cancellation of that document
//   cancelamento <number> sem-resposta
//   inutilizacao <first number> rejeitar <cStat> [text]   refuse the voiding of that range
//   status <107|108|109>                    the service status; 108 and 109 refuse every service
//   conexao recusar                         stop listening (connections refused) until the line goes
// "nfce" also matches model 55 documents; a number may be written "<series>/<number>".
#include "dfe/simulador/verificacao_sefaz.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QTimer>

#include <map>
#include <memory>

struct PedidoHttp;
class QSslServer;
class QSslSocket;
class QTcpSocket;

class SefazSimulada : public QObject {
    Q_OBJECT
public:
    SefazSimulada(const QString& pastaEstado, const QString& pastaCertificados,
                  const QString& pastaEsquemas, QObject* pai = nullptr);
    ~SefazSimulada() override;

    // Listens on 127.0.0.1 (port 0: any free one); false with the reason in `erro`.
    bool inicie(quint16 porta, QString& erro);
    // Closes the listener and every connection, held ones too.
    void pare();
    quint16 porta() const { return porta_; }

private:
    struct Conexao;
    struct Resposta {
        QByteArray corpo;  // the message inside nfeResultMsg
        QString numero, chave, cStat;
        enum { Responder, SemResposta, Perdida } modo = Responder;
        bool retido = false;  // held for a late processing
        int atrasoS = 0;
        QString hostil;  // the script's hostile answer, empty for an honest one
        int hostilS = 0;
    };
    struct Regra {
        QString acao;
        QString codigo;
        QString texto;
    };

    void aceite();
    void leia(Conexao* c, const PedidoHttp& pedido);
    void atenda(Conexao* c, const QByteArray& caminho, const QByteArray& corpo);
    void responda(Conexao* c, int codigoHttp, const QByteArray& corpo, bool fechar);
    // The hostile answers: the envelope of `r` spoiled as the script asked (`honesta` when the
    // spoiling is in the sending), and sent.
    void respondaHostil(Conexao* c, const QString& servico, int seq, const Resposta& r);
    static QByteArray envelopeHostil(const Resposta& r, const QString& servico, const QByteArray& honesta);
    void envieAosPoucos(Conexao* c, const QByteArray& http, int segundos);
    void verifiqueConexaoRoteiro();

    Resposta autorizacao(xmlNodePtr mensagem, xmlDocPtr doc, const QString& cnpjTls);
    Resposta consultaProtocolo(xmlNodePtr mensagem);
    Resposta retornoAutorizacao(xmlNodePtr mensagem);
    Resposta evento(xmlNodePtr mensagem, xmlDocPtr doc, const QString& cnpjTls);
    Resposta inutilizacao(xmlNodePtr mensagem, xmlDocPtr doc, const QString& cnpjTls);
    Resposta statusServico();

    // Requests held for a late processing (sefaz_tardia.cpp): kept in TARDIOS until processed.
    void retenha(const QJsonObject& documento, int segundos);
    // A consultation answered 217 for a held key: its processing is due.
    void agendeTardio(const QString& chave);
    // Processes a held request as the authority would have on arrival, against what it holds now.
    void processeTardio(const QString& chave);
    // The held requests that a request for this number or key must not overtake: processed first.
    void processeTardiosAntes(const QString& chave, const QString& cnpj, const QString& modelo, int serie, int numero);
    void carregueTardios();
    bool numeroInutilizado(const QString& cnpj, const QString& modelo, int serie, int numero) const;

    // The script's rule for a kind of line and a document number (empty action: none).
    Regra regra(const QString& tipo, int serie, int numero) const;
    int statusRoteiro() const;
    bool conexaoRecusada() const;
    QStringList linhasRoteiro() const;

    QString novoProtocolo();
    QString agora() const;
    void carregueEstado();
    bool grave(const QString& arquivo, const QJsonObject& objeto);
    int jornal(const QString& servico, const QString& situacao, const QString& numero = {},
               const QString& chave = {}, const QString& cStat = {});
    void guardeCorpo(int seq, const char* tipo, const QByteArray& corpo);

    QString pastaEstado_;
    QString pastaCertificados_;
    VerificadorSefaz verificador_;
    QSslConfiguration tls_;
    QSslServer* servidor_ = nullptr;
    quint16 porta_ = 0;
    QTimer vigiaRoteiro_;
    std::map<QTcpSocket*, std::unique_ptr<Conexao>> conexoes_;
    std::map<QString, QJsonObject> documentos_;  // by key
    std::map<QString, QJsonObject> recibos_;  // asynchronous lots by receipt number
    std::map<QString, QJsonObject> tardios_;  // held requests by key
    int ultimoJornal_ = 0;
};
