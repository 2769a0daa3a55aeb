#pragma once
// The terminals' page service of this station: started by the PDV server with the back office's
// settings, the station's identification, its server database and the installation's bridge
// secret, and watched by the server's cycle.
#include "handheld/configuracao_pos.h"
#include "handheld/precos_bicos_pos.h"
#include "handheld/servidor_pos.h"

#include <QString>

inline constexpr char ArquivoSegredoPontePOS[] = "PONTE_POS.KEY";
// The sequences of the bridge's frames the server took within their window (handheld/requisicao_terminal.h).
inline constexpr char ArquivoSequenciasPontePOS[] = "PONTE_POS.SEQ";

// The bridge secret in the data folder, made (random, readable by the owner only) when missing;
// empty when it can be neither read nor made.
QByteArray SegredoPontePOS();
// The back office named a bridge address (one with a digit): the PDV server serves the terminals.
bool ServicoPOSConfigurado();
// false with the reason when the bridge address has no digit or the secret is missing.
bool ParametrosPOSEstacao(ServidorPOS::Parametros& parametros, QString& motivo);

// The status text the server shows ("CONECTADO", "DESCONECTADO", "NÃO CONFIGURADO PEMUGAS");
// `aviso`, for the server screen's log: why the service did not start (the port and its reason),
// told once while the retries fail the same way, and that it started once a retry opens it.
// The port is 7077, or CONFIG.INI [PDV Server] PortaPOS=.
bool InicieServicoPOSEstacao(QString& status, QString* aviso = nullptr);
// The cycle's watch: restarts a stopped service and completes the fueling payments still pending
// for the server database.
bool VerifiqueServicoPOSEstacao(QString& status, QString* aviso = nullptr);
void PareServicoPOSEstacao();

// What the server screen shows of the service.
PainelPOS& PainelPOSEstacao();
// The terminal grid's double click: the fuelings the row's terminal reserved are released; the
// message to show, empty for an empty row.
QString LibereReservasLinhaPOS(int linha);

// The station's debit-or-cash nozzle list, reloaded from BICOS.PEMU of the share folder.
BicosPOS& BicosPOSEstacao();
void AtualizeBicosPOSEstacao();
// The station's nozzle cache and special prices of the terminals' payment forms.
PrecosEspeciaisPOS& PrecosPOSEstacao();
void AtualizePrecosPOSEstacao();
