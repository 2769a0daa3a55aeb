#pragma once
// The smart safe's deposits taken as a withdrawal: the safe's service answers the deposits of the
// last three days as a file, each deposit becomes a line of fourteen 0xFE-wrapped fields
// (LinhaDepositoCofre), the ones SANGRIA_MAIN already holds are dropped, and the rest is offered to
// the withdrawal screen. An answer file that does not read whole (garbage, cut short, a deposit
// without its identification) is refused as a whole: nothing of it is offered.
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
    QString usuario, senha;  // Brinks and Gunnebo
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

// Where the request goes: the answer file appears under the name given, now or later.
class ServicoCofre {
public:
    virtual ~ServicoCofre() = default;
    virtual bool requisite(const OpcoesCofre& opcoes, const QString& arquivoPedido, const QString& arquivoResposta) = 0;
};
// The simulated safe (cofre_simulado.h) unless another was installed.
ServicoCofre& servicoCofre();
void instaleServicoCofre(ServicoCofre* servico);

enum class ImportacaoCofre { SemComunicacao, RespostaRecusada, Nenhum, Depositos };
// One exchange: request, wait for the answer (at most limiteSegundos), read it and drop the
// registered deposits. The operator's messages are shown here.
ImportacaoCofre ImporteDepositosCofre(const OpcoesCofre& opcoes, QStringList& depositos, int limiteSegundos = 50);
