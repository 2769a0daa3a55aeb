#pragma once
// The smart safe's deposits taken as a withdrawal: the safe's service answers the deposits of the
// last three days (Brinks and SmartSafe as a file, Gunnebo and Pentasis through their maker's
// library as lines, Protege over HTTP as JSON), each deposit becomes a line of fourteen
// 0xFE-wrapped fields (LinhaDepositoCofre), the ones SANGRIA_MAIN already holds are dropped, and
// the rest is offered to the withdrawal screen. An answer that does not read whole (garbage, cut
// short, a deposit without its identification or value) is refused as a whole: nothing of it is
// offered. An answer file the service's program is still writing is read again while it grows.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace TipoCofre {
inline constexpr int Brinks = 0;
inline constexpr int Gunnebo = 1;
inline constexpr int SmartSafe = 2;
inline constexpr int Pentasis = 3;
inline constexpr int Protege = 4;
}  // namespace TipoCofre

// "BRINKs", "GUNNEBO", "SMARTSAFE", "PENTASIS", "PROTEGE"; empty for another type.
QString NomeTipoCofre(int tipo);

// The safe keys of WC6169048.PEMU.
struct OpcoesCofre {
    bool habilitado = false;
    int tipo = TipoCofre::Brinks;
    QString codigo;
    QString usuario, senha;  // Brinks, Gunnebo and Protege
    QString chave;           // SmartSafe and Pentasis
};
OpcoesCofre LeiaOpcoesCofre();

// A deposit line's field (from 0); empty when missing.
QString CampoDepositoCofre(const QString& linha, int campo);
Valor ValorDepositoCofre(const QString& linha);
// What tells one deposit from another in SANGRIA_MAIN (BRINKS_COD_COFRE, BRINKS_NSERIE_COFRE,
// BRINKS_ID_DEPOSITO).
struct ChaveDepositoCofre {
    QString codigo, serie;
    int64_t numero = 0;
};
ChaveDepositoCofre ChaveDeposito(const QString& linha, int tipo);

// The deposits of an answer file in deposit lines, sorted by field 0, a deposit listed twice in a
// row taken once. False with the reason, the list empty, when the file is not a whole answer.
bool LeiaRespostaCofre(int tipo, const QString& arquivo, QStringList& depositos, QString& motivo);
// 1 registered, 0 not, -1 the check failed.
int DepositoRegistrado(const ChaveDepositoCofre& chave);
// Drops the registered ones; false (after the message, the list emptied) when a check failed:
// an unchecked deposit offered could be counted twice.
bool RetireDepositosRegistrados(int tipo, QStringList& depositos);

// The deposits a library (Gunnebo, Pentasis) or the Protege service answered, in deposit lines,
// a deposit listed twice taken once. False with the reason, the list empty, when the answer is
// not whole.
bool LeiaLinhasBibliotecaCofre(const QString& resultado, QStringList& depositos, QString& motivo);
bool LeiaRespostaProtege(const QByteArray& corpo, const QString& codigoCofre, QStringList& depositos, QString& motivo);
// The texts the library of the type is called with (0xFE-wrapped fields), three days back from
// today.
QString ParametrosBibliotecaCofre(const OpcoesCofre& opcoes);
// The address the Protege service is asked; with the credentials of the basic authentication
// unless semCredenciais (what a log may show).
QString EnderecoProtege(const OpcoesCofre& opcoes, bool semCredenciais = false);

// Where the request goes.
class ServicoCofre {
public:
    virtual ~ServicoCofre() = default;
    // Brinks and SmartSafe: the answer file appears under the name given, now or later.
    virtual bool requisite(const OpcoesCofre& opcoes, const QString& arquivoPedido, const QString& arquivoResposta) = 0;
    // Gunnebo and Pentasis: the maker's library called with the operation, its parameter text and
    // the service's address; the deposits as lines, empty when it failed.
    virtual QString biblioteca(int tipo, const QString& operacao, const QString& parametros, const QString& endereco) = 0;
    // Protege: an HTTP GET; the result code (0 when nothing answered) and the body.
    virtual int consulteHTTP(const QString& endereco, QByteArray& corpo) = 0;
};
// The simulated safe (cofre_simulado.h) unless another was installed.
ServicoCofre& servicoCofre();
void instaleServicoCofre(ServicoCofre* servico);

enum class ImportacaoCofre { SemComunicacao, RespostaRecusada, Nenhum, Depositos };
// One exchange: request, wait for the answer (at most limiteSegundos), read it and drop the
// registered deposits. The operator's messages are shown here.
ImportacaoCofre ImporteDepositosCofre(const OpcoesCofre& opcoes, QStringList& depositos, int limiteSegundos = 50);
