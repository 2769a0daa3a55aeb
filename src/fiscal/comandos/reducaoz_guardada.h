#pragma once
// The day close of the fiscal printer as the operator runs it from the fiscal commands menu: the
// printer's Z wrapped in the checks that refuse it at the wrong moment, the work that must come
// before it on the old day, the operator's confirmation and, once the printer closed the day, the
// records of the day. The Z is noted (REDUCAOZ_<ECF>.PND in the PDV folder) before it is sent,
// with the printer's count of reductions, and noted as made once the printer confirms it; each step
// of the work after it is marked when done. A till stopped in the middle (or a printer that lost
// its answer) has the printer asked whether the Z was made and finishes the rest, once, at its next
// start or before its next Z.
#include "common/trava_rede.h"
#include "common/valor.h"
#include "registry/nozzles/encerrantes_z.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

// What the guarded Z needs of the areas above it (the sales screen); installed by the program.
struct ServicosReducaoZGuardada {
    // Sells the remaining volume of the closing-totalizer reading in the register's coupons
    // (items þ nozzle index þþ quantity þþ "0,000" þ); 0 when every coupon was issued.
    std::function<int(int32_t caixa, const QStringList& itens)> emitaCuponsVolumeRemanescente;
    // Puts every cancelled pre-sale account that still carries a value through a coupon closed
    // and cancelled at once, on the sales screen; true when every one went through (or none was left).
    std::function<bool()> emitaCuponsFichasFechadas;
    // Whether the sales screen is up (the commands menu then belongs to it).
    std::function<bool()> telaVendasAberta;
    // Ends the program in order (the main window closed): after a late Z, so that a new
    // movement day starts, and after a deferred sale that failed.
    std::function<void()> terminePrograma;
};
ServicosReducaoZGuardada& servicosReducaoZGuardada();

// The Z guard file LASTZ-<n>.DT of this terminal in the PDV folder.
QString ArquivoGuardaReducaoZ();
// The lock file's name (without .CTL) in the TEMP folder: REDUCAOZ_<serial>.
QString NomeTravaReducaoZ();
// The manual Z's log REDUCAOZ_MANUAL.LOG in the log folder.
QString ArquivoLogReducaoZManual();
// The note of the work after the printer's Z.
QString ArquivoReducaoZPendente();

// The 4-hour interval since this terminal's last Z and the daily window; with avisar the refusal
// is shown.
bool ReducaoZPermitida(bool avisar);
// Day number of line 2 of the guard file; 0 when missing or not a valid date.
int32_t DataUltimaReducaoZ();
// The previous month's simplified fiscal-memory reading before the first Z of a month; true when
// none was needed or it printed and its reply was accepted.
bool ImprimaLMFMesAnterior();
// The key that confirms the Z: the last digit of the seconds of the time given (HH:MM:SS).
QChar DigitoConfirmacaoReducaoZ(const QString& hora);

// The Z option of the commands menu.
class ReducaoZGuardada {
public:
    // abertoDaTelaVendas: the commands menu was opened over the sales screen, whose register
    // (caixa) automatic sales are charged to; fontes: the Z totalizer history's sources.
    ReducaoZGuardada(bool abertoDaTelaVendas, int32_t caixa, FontesEncerrantesZ fontes);
    ~ReducaoZGuardada();

    // Runs the sequence; true when the printer made the Z and its records were written.
    bool Execute();

    bool TraveReducaoZ();
    void LibereReducaoZ();
    bool travada() const { return trava_ != nullptr; }

private:
    bool preparacao();
    bool confirmacao();
    void termine();

    bool abertoDaTelaVendas_;
    int32_t caixa_;
    FontesEncerrantesZ fontes_;
    std::unique_ptr<TravaArquivoControle> trava_;
    bool abastecimentosAdiados_ = false;
    bool preVendasAdiadas_ = false;
};

// What the work after the printer's Z starts from, noted before the first of its steps.
struct DadosReducaoZFeita {
    int32_t diaMovimento = 0;  // the movement date of the Z (after the 02:00 rule)
    int32_t diaRegistro = 0;   // the counters' movement day, for the day record
    int32_t reducao = 0;       // the number of the Z just made
    int32_t coo = 0, contador = 0;
    Valor gt;                  // the grand total read before the Z
    QString momento, dataHora;  // the guard file's two lines
    int16_t modelo = 0;
    int32_t reducoesAntes = -1;  // the printer's count before the Z; -1 when it could not tell
    int32_t cooAntes = -1;       // the printer's COO before the Z; -1 when it could not tell
    // The date of the printer's last Z before this one, on a printer that keeps no count; empty
    // when it could not tell.
    QString dataReducaoAntes;
    // The closing-totalizer and open-tables reports already printed before the Z.
    bool encerrantesImpresso = false, mesasImpresso = false;
};
// The Z's own work after the printer's Z: noted, then each step done and marked (the totalizer
// history from fontes); true when the day record was written. interrompida: the CAT 52 file
// failed (its error shown), so the rest of the Z's option is not to run.
bool RegistreReducaoZFeita(const DadosReducaoZFeita& dados, const FontesEncerrantesZ& fontes,
                           bool* interrompida = nullptr);
// Whether the Z of a printer model writes the day's CAT 52 file: models 27 and 28 in São Paulo.
bool CAT52DaReducaoZ(int16_t modelo);

// Finishes the work a Z left noted, the totalizer history from fontes: a Z sent whose answer was
// lost is settled first with the printer's count of reductions, or the date of its last Z (its COO
// when the note has none) on a printer that keeps no count (not made: the note goes; the printer
// cannot tell: the note stays). True when nothing was left or all of it is done.
bool ConcluaReducaoZPendente(const FontesEncerrantesZ& fontes);

// The confirmation form's rule, driven by tests without a screen: the digit to type and what a
// key press gives (1 confirmed, -1 otherwise; F4 is swallowed: 0).
class ConfirmacaoReducaoZ {
public:
    explicit ConfirmacaoReducaoZ(const QString& horaCriacao);
    QChar digito() const { return digito_; }
    QString instrucao() const;
    int tecla(int codigoTecla, const QString& texto) const;

private:
    QChar digito_;
};
inline constexpr const char* AvisoConfirmacaoReducaoZ =
    "Ao emitir a \"REDUÇÃO Z\" o sistema ficará bloqueado até às 00:00 horas!!!";

// For tests: called with "reducaoz" once the Z is noted and before it is sent, "reducaoz:feito"
// when the printer answered, and with each step of the work after the Z ("guarda", "relatorios", "encerrantes", "estoque",
// "proximo-coo", "reprogramacao", "dia", "registros", "automatica", "cat52", "aplicativo") before it runs,
// and with ":feito" after it ran but before it is marked done, so a test can stop the till there.
// nullptr removes it.
void instalePassoReducaoZGuardada(std::function<void(const QString& passo)> passo);
