#pragma once
// Keeping a shift's closing to one station: the flag "FECHAMENTO_CAIXA=<shift>" of the FLAGS
// table (20 minutes, never renewed: a station that died while closing loses it to the first that
// asks once it expires; the same station takes it back at once), the station-wide flag of the
// multiple-register mode, the lock file FECHAMENTO_CAIXA.CTL of the data folder with the text
// FECHAMENTO_CAIXA.NFO saying who holds it, and the complementary-sale marks of FECHCX_VDACOMPL
// that the electronic-document closing leaves to the sales screen.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class Transacao;

inline constexpr int MinutosExclusividadeFechamento = 20;
inline constexpr int SegundosPendenciaVendaComplementar = 600;

QString ChaveExclusividadeFechamento(int32_t turno);

// Takes the shift's flag for this station; false, with the message naming the holder, when
// another station holds it unexpired.
bool ObtenhaExclusividadeFechamento(int32_t turno);
// No other station holds the shift's flag; otherwise the message and false. Never takes it.
bool CaixaLivreDeFechamento(int32_t turno);
// The shift another station is closing now (the shift its closing's lock text names, while
// that station holds the shift's flag); 0 when none. This station's own closing is not counted:
// its sales screen rings up the closing's difference coupons on the shift.
int32_t TurnoEmFechamento();
// Another station is closing this shift now: it holds the shift's flag unexpired (this station's
// own closing is not counted, as above). A read of that flag only, in the transaction given when
// there is one; false when the server cannot say, as when no station's closing can be seen.
bool TurnoFechadoPorOutraEstacao(int32_t turno, Transacao* transacao = nullptr);
// Deletes this station's flag of the shift; another station's (one that took it over once it
// expired) is left alone. True when a row was deleted.
bool LibereExclusividadeFechamento(int32_t turno);
// Before the closing acts: this station still holds the shift's flag (taken again when it expired
// and nobody took it, or another took it and let it go), with a fresh expiry when renovar, and the
// shift is still open. False, with the message naming the holder, when the hold was lost.
bool ConfirmeExclusividadeFechamento(int32_t turno, bool renovar);

// The multiple-register flag; true at once outside that mode.
bool ObtenhaExclusividadeMultiplosCaixas();
bool LibereExclusividadeMultiplosCaixas();

// The lock file: false, with the holder's message, when another station holds it. Held until
// LibereArquivoFechamento (or the program's end).
bool BloqueieArquivoFechamento(int32_t turno);
void LibereArquivoFechamento();
bool ArquivoFechamentoBloqueado();

// Complementary-sale marks ("þcodeþþquantityþþtotalizerþ" lines); false outside the
// electronic-document modes where the Parts say so.
bool RegistrePendenciasVendaComplementar(int32_t turno, const QStringList& linhas);
bool PendenciaVendaNestaMaquina(int32_t turno);
// A mark as the sales screen sells it: kind 0 a nozzle, 1 a product, by record key.
struct PendenciaVendaComplementar {
    int32_t tipo = 0;
    int32_t codigo = 0;
    Valor quantidade;
    Valor encerrante;
};
// This machine's live marks of the shift, taken away as they are read (all of this machine's, of
// every shift): a run that stops later does not sell them again. False when none or on failure.
bool TomePendenciasVendaComplementar(int32_t turno, QList<PendenciaVendaComplementar>& pendencias);
bool VerifiqueFechamentoOutroPDV(int32_t turno, bool avisar);
