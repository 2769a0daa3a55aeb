#pragma once
// The transmitter program's work: one operation on one document of the queue (or one number
// break), from its command line to the outcome written into the row.
//
// Command line (one argument each, or all in one text; the configuration file may be quoted):
//   /CONFIG:"FILE" /TIMEOUT:MS /ENV  /NFCE:ID      send the document of row ID
//   /CONFIG:"FILE" /TIMEOUT:MS [/IDADE-ENVIO:S] /CON /NFCE:ID
//                                                  consult it (after a time-out); S: seconds since
//                                                  its send began, on the monotonic counter of the
//                                                  spooler that began it (no wall clock, which a
//                                                  step would move, tells that age)
//   /CONFIG:"FILE" /TIMEOUT:MS /CAN  /NFCE:ID      cancel (ID is the cancellation's row)
//   /CONFIG:"FILE" /TIMEOUT:MS /INU-QUEBRA /NFCE:BREAK /SERIE:S /NUMERONF:N   void a number
//   /CONFIG:"FILE" /TIMEOUT:MS /CON-QUEBRA /NFCE:BREAK /CHAVE_ACESSO:KEY        consult a break
//   /CONFIG:"FILE" /ENV-NOTASEGURA:ID              hand an issued document to the secure-invoice
//                                                  service (see below)
//   /CONFIG:"FILE" /REV-CFOP                       the server's start-up revision (see below)
// "/NFE:" instead of "/NFCE:" for an NF-e.
//
// The secure-invoice service: with "NotaSegura_Enviar=" other than "T" in the configuration the
// service is off and nothing is sent (the row stays without SYNC_NOTA_SEGURA). With it on the
// document is not sent either: no address or message of the service is known to this program,
// so the run says so in its log and the row waits, unmarked, for a transmitter that knows it.
// The start-up revision has no rule to apply: it reads its configuration (and removes the
// spooler's temporary copy, which carries the station's secrets) and changes nothing.
//
// Every column goes through DFe_AtualizeCampo, the status last: a transmitter killed midway
// leaves the row at the status it had (the spooler's time-out pass then consults it) or at a
// final one with its columns written.
#include "dfe/transmissor/canal_sefaz.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

enum class OperacaoTransmissor {
    Nenhuma, Enviar, Consultar, Cancelar, InutilizarQuebra, ConsultarQuebra, NotaSegura, RevisaoCFOP
};

struct ParametrosTransmissor {
    QString arquivoConfiguracao;
    int tempoLimiteMs = 30000;
    qint64 idadeEnvioS = -1;  // "/IDADE-ENVIO:"; -1: not given
    OperacaoTransmissor operacao = OperacaoTransmissor::Nenhuma;
    QString nomeOperacao;  // as given, for the log
    int32_t id = 0;
    bool nfe = false;  // "/NFE:" rather than "/NFCE:"
    int serie = 0;
    int numero = 0;
    QString chave;
};

// False with the reason when the line does not name an operation and a document.
bool InterpreteLinhaTransmissor(const QStringList& argumentos, ParametrosTransmissor& p, QString& erro);

// Exit codes of the program.
namespace SaidaTransmissor {
constexpr int ResultadoGravado = 0;
constexpr int SemResultado = 1;  // the row could not be read or written
constexpr int Uso = 2;
}  // namespace SaidaTransmissor

// Runs the operation against the server database already connected. `canal` makes the road to
// the authority from the loaded certificate and the trusted-authorities file; empty: HTTPS.
using FabricaCanalSefaz =
    std::function<std::unique_ptr<CanalSefaz>(const CertificadoA1& certificado, const QString& arquivoAC)>;
int ExecuteTransmissor(const ParametrosTransmissor& p, const FabricaCanalSefaz& canal = {});

// Tests see every column the transmitter is about to write into a row (before the write);
// nullptr removes it.
void instalePassoGravacaoTransmissor(std::function<void(int32_t id, const QString& coluna)> passo);

// The log line's destination (tests read it): "TRANSMISSOR <date>.LOG" in the log folder.
void GraveLogTransmissor(const QString& texto);
