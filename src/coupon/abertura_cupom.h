#pragma once
// Opening the sale document and the printer dialogue around it: the checks that the register and
// the printer may sell, the coupon opened on the fiscal printer (or the electronic document's
// header without one), the header with its numbers written into the open-document buffer; the
// reading of the printer's status texts that every area uses, the subtotal and counter readings,
// the cancellation of a coupon left open in the printer, the fiscal day opening and the
// register's sales-day check. Main thread only.
//
// The routines take the sales screen as a pointer (nullptr: the screen does not exist, its
// defaults apply) and the in-memory document the sales screen keeps.
#include "coupon/buffer_documento.h"
#include "coupon/etapas_gravacao_cupom.h"
#include "coupon/tela_vendas_cupom.h"
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Settings the opening reads (CONFIG.INI, section "Modulo de Vendas - Configuracoes", on with
// "S"; loaded at start by carregueConfigAberturaCupom).
struct ConfigAberturaCupom {
    bool ExigirNomeCliente = false;             // name of at least 3 characters
    bool ExigirIdentificacaoVeiculo = false;    // plate of at least 3 characters
    bool ExigirCPFCNPJ = false;                 // a valid CPF or CNPJ
    bool UsarNomeClienteIdentificado = false;   // the identified customer's name goes to the printer
    bool AdicionarCodigoCliente = false;        // "." + identification code after that name
    bool ParceiroCashbackAtivo = false;         // the two cashback-partner settings
    bool ParceiroCashbackIdentificacao = false;
    bool SubTotalLocal = false;                 // subtotal added from the items, not asked of the printer
    bool VendasNoDiaDoCaixa = false;            // a register sells only on its opening day
};
ConfigAberturaCupom& configAberturaCupom();
// Reads the settings above from the loaded CONFIG.INI.
void carregueConfigAberturaCupom(const QStringList& config);

// Printer model codes handled apart by the opening.
namespace ModeloECFCupom {
inline constexpr int16_t MP20 = 1;
inline constexpr int16_t AbreDia = 3;        // opens its fiscal day before the first coupon
inline constexpr int16_t BemaFI32 = 11;
inline constexpr int16_t SemImpressora = 100; // numbers from the coupon key generator
}  // namespace ModeloECFCupom

// Opens the document of the sale. True: header in the open-document buffer, printer coupon open
// when a printer is configured, screen switched to selling. False after a message, with no
// document header in the buffer (a printer coupon may stay open when the buffer write failed;
// ECF_VerifiqueCupomTravado finds it before the next opening). Also false, without a message,
// when the last opening's note is pending and the printer holds a document: its coupon is
// ECF_VerifiqueCupomTravado's, whose note this opening must not overwrite.
bool AbrirCupom(TelaVendasCupom* tela, BufferDocumento& buffer);
bool AbrirCupom(TelaVendasCupom& tela, BufferDocumento& buffer);
// Clears the record: integers and values 0, texts empty, not cancelled, the printer's serial.
void InicializeRegCupom(RegCupom& reg);
// Dates the sale now: DATA and HORA, and, without a fiscal printer whose day it would be, its
// movement day, the day of that same DATA (a sale begun before the clock was put back and closed
// after takes the closing's day for both).
void DateCupomAgora(RegCupom& reg);

// The "talking to the printer" indicator: 1 on, 0 off, 2 off with the red light.
void StComunicando(TelaVendasCupom* tela, uint16_t modo);
// Reading of a printer reply's status text: true when it holds no error (always in the
// electronic-document mode); each recognised fragment shows its message.
bool ECF_TrateRetorno(const QString& status, TelaVendasCupom* tela);
// Does nothing: the status line of the printer is not shown.
void ECF_ExibaStatus();

// The subtotal of the open document: added from the items without a printer or with the local
// subtotal setting (and shown on the screen), else asked of the printer (0 on failure).
Valor ReturnSubTotalCupom(TelaVendasCupom* tela, const BufferDocumento* buffer);
// The current coupon number (COO); 0 when it cannot be read.
int32_t ReturnNumeroCupom(TelaVendasCupom* tela);
// The coupon number and the fiscal-coupon counter for automatic emission: three readings, then
// the last stored coupon of the terminal plus one (logged).
int32_t ReturnNumeroCupomEA(TelaVendasCupom* tela = nullptr);
int32_t ReturnNumeroCCF(TelaVendasCupom* tela = nullptr);
// Refreshes the movement day and the next Z-reduction number (estadoCupom()) with their
// validity flags.
void ECF_AtualizeContadores();

// True when the printer holds no coupon left open, or after the left coupon was cancelled (and
// the open-document buffer cleared); false when the operator refused or the cancellation failed.
// When the left coupon is this till's open document, it is stored as cancelled before its rows
// go (false, the rows kept marked for the recovery, when that store failed).
// The register's entry of that store through caixa.
// A coupon this till opened on the printer and that no row names (the till stopped before the
// opening's header was written, or the printer's reply to the opening was lost) is stored as
// cancelled from the opening's note before the printer cancels it.
bool ECF_VerifiqueCupomTravado(EtapasGravacaoCupom& caixa, TelaVendasCupom* tela, BufferDocumento* buffer);
// The printer holds a document left open; false with falhou when the reading itself failed (its
// error shown).
bool ECF_CupomAbertoNaImpressora(TelaVendasCupom* tela, bool& falhou);
// Opens the fiscal day on the printer of model 3 when its day is not open; true for the others.
bool ECF_AbraDiaFiscal(TelaVendasCupom* tela);
// False, after a dialog, when the register may not sell today (limit: a day number, 0 none).
bool VerifiqueDiaDoCaixa(TelaVendasCupom* tela, int32_t caixa, int32_t diaLimite);
// Prints the points receipt of a sale (lines separated by line breaks) as a management report.
void ImprimaComprovanteNetPoints(const QString& texto, TelaVendasCupom* tela = nullptr);

// The configured fiscal printer answers and is the one in use (the first one read becomes it):
// none configured (or an electronic-document mode), true; otherwise false after the operator's
// message. The sales screen asks it before each opening (AbrirCupom opens on the printer as found).
bool ConfiraNumeroSerieECF();
