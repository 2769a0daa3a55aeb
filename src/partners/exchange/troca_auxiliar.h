#pragma once
// The exchange with the helper program that makes the partners' HTTP and HTTPS calls: the till
// writes a request file, starts the helper with its base name and a check text, waits until the
// helper has taken it, follows its progress file to a result code and reads the reply file the
// helper wrote. Every wait processes the program's events, has a limit and can be given up by the
// operator: a helper that dies or goes silent ends the exchange with a failure, never holds the till.
//
// Request and progress files live in a private folder (owner only) made for each exchange and
// removed with everything in it when the exchange ends, so the secrets a request carries (the
// certificate password, a basic-authorisation pair, a bearer token) never stay on disk.
#include "partners/exchange/verificacao_requisicao.h"

#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace partners {

struct ConfiguracaoAuxiliar;

// Who calls: each user has its action, its helper program and the wording of its messages.
enum class UsuarioAuxiliar {
    Cashback,         // "HTTPS_JSON", PEMUNET.jar
    CupomDesconto,    // "HTTP_POST" with basic authorisation, PEMUNET.jar
    Reabastecimento,  // "HTTP_POST" with a bearer token, PEMUNET.jar
    Zumpy,            // "HTTPS_POST", DIDURIDID.jar
    CarteiraDigital,  // "CARTEIRA_DIGITAL_ITAU" with the client certificate, PEMUNET.jar
};

// One call. Only the lines of the user's action are written: the header pairs and the method
// where the action has them, the basic-authorisation pair for the discount coupons, the bearer
// token for the resupply, the certificate password for the wallet.
struct RequisicaoAuxiliar {
    QString arquivoResposta;  // full path of the reply file the helper writes
    QString url;
    QString parametros;  // the body on one line (JSON or form-encoded), may be empty
    QList<QPair<QString, QString>> cabecalhos;  // header fields, in order
    QString metodo;                             // GET, POST, PUT, PATCH, DELETE
    QString autorizacao;                        // "user:password" (discount coupons)
    QString tokenPortador;                      // bearer token (resupply)
    QString senhaCertificado;                   // password of CDI.p12 (wallet)
    QString titulo, mensagem;                   // the helper's window: empty for every caller
    bool podeCancelar = false, noTopo = false, barraWindows = false;
    int left = 0, top = 0;  // written only when above 0
    // The helper's settings for this call: a copy a thread of its own keeps; none, the program's.
    const ConfiguracaoAuxiliar* configuracao = nullptr;
};

struct ResultadoAuxiliar {
    bool ok = false;
    QString mensagem;
};

// The helper's settings. The command is the program and its leading arguments; the base name
// and the check text follow them. CONFIG.INI "Parceiros - Configuracoes" may name another
// ("ComandoPEMUNET", "ComandoDIDURIDID", e.g. "javaw -jar PEMUNET.jar"); by default it is our
// own helper program beside the till.
struct ConfiguracaoAuxiliar {
    QString comandoPEMUNET;
    QString comandoDIDURIDID;
    // Short steps, so a call answered at once is read at once; the take is given up after the
    // same ten and a half seconds as ever.
    int intervaloTomadaMs = 50;      // between looks for the request taken
    int olhadasTomada = 210;         // then one last look after one more interval
    int intervaloProgressoMs = 100;  // between readings of the progress file
    int limiteProgressoS = 120;       // then the helper is given up: "sem resposta"
    QString pastaTemporaria;          // where the private folders are made; empty: the system's
};
ConfiguracaoAuxiliar& configuracaoAuxiliar();
// Reads the commands and the limit from CONFIG.INI (the defaults for what it does not say).
void CarregueConfiguracaoAuxiliar(const QStringList& configIni);
// The default command: our helper program beside this one.
QString ComandoAuxiliarPadrao();

// The request's lines in the order of the exchange (without their line ends).
QStringList LinhasRequisicaoAuxiliar(UsuarioAuxiliar usuario, const RequisicaoAuxiliar& requisicao);
// The result code of the progress file's second line: the integer after the first "=" of a
// line holding "MSG="; 0 (still working) when there is none or it is no number.
int CodigoProgressoAuxiliar(const QString& linha2);

// Sends one request and waits for its end. The reply file is deleted before the request, so a
// reply of an earlier call is never taken for this one. While it waits, the processing window is
// up: a key there, confirmed by the operator, ends the exchange at once ("sem resposta", cancelled),
// the helper ended and its files removed. The wallet's failures are raised
// (ErroSistema, prefixed with "Falha ao enviar requisição ao servidor utilizando PEMUNET.jar: ");
// the other users get false and the message.
ResultadoAuxiliar EnvieRequisicaoPEMUNET(UsuarioAuxiliar usuario, const RequisicaoAuxiliar& requisicao);

// The reply file of one call in the folder: the name with this process's id and a number of its
// own before the extension (PEMUNET.TXT: PEMUNET_<pid>_<n>.TXT), so the tills and the server that
// share the program folder, and two calls at once in one program, never read each other's reply.
QString ArquivoRespostaExclusivo(const QString& pasta, const QString& nome);

// The files a partner keeps in the program folder.
struct ArquivosParceiro {
    QString log;   // appended to only when it already exists
    QString erro;  // an HTML reply is saved here
};
ArquivosParceiro ArquivosDoParceiro(UsuarioAuxiliar usuario);

struct RetornoParceiro {
    bool ok = false;
    QString mensagem;
    QString texto;       // the reply as read
    QJsonDocument json;  // on ok
};
// Reads the reply the helper left: loads it and deletes the file, appends to the partner's log
// (when it exists) the date, the time, rotuloLog (" Action: " and the path) and, unless
// registrarTexto is false (a token's reply), the text; a blank reply, an HTML page or text that
// is no JSON fail with their messages.
RetornoParceiro LeiaRetornoParceiro(const ArquivosParceiro& arquivos, const QString& arquivoResposta,
                                    const QString& rotuloLog, bool registrarTexto = true);

}  // namespace partners
