#pragma once
// Issued documents that belong to no kept sale: the authority authorised them after their station
// gave up on them (the row carries TIMEOUT_OWNER), or after a transmitter's time-out whose sale
// then closed with another document or went, found by the time-out consultation or by a
// transmitter whose answer came too late. The spooler cancels each one by its event (a
// cancellation row of its own queue); the sale itself was reopened or kept with another document.
#include <QString>

#include <cstdint>

// The justification of those cancellations.
inline constexpr const char* JustificativaDocumentoSemVenda =
    "DOCUMENTO AUTORIZADO APOS A DESISTENCIA DO PDV: VENDA NAO CONCLUIDA COM ELE";

// What became of the cancellations asked for an issued document, as the queue holds them: done
// (the document points to one the SAT or the authority registered), under way (one neither
// registered nor refused yet: queued, sent, or answered and not pointed to yet), refused (every
// one asked ended 904 or 909), or none asked. `Erro`: the database did not answer.
struct CancelamentosDFe {
    enum class Situacao { Nenhum, EmAndamento, Feito, Recusado, Erro };
    Situacao situacao = Situacao::Nenhum;
    int recusas = 0;
    // Refused this many times, a document is not asked to be cancelled again: the SAT's time
    // limit, a sale after it or the authority's refusal will not change.
    static constexpr int MaximoRecusas = 3;
    bool podePedir() const {
        return situacao == Situacao::Nenhum || (situacao == Situacao::Recusado && recusas < MaximoRecusas);
    }
    bool desistiu() const { return situacao == Situacao::Recusado && recusas >= MaximoRecusas; }
};
CancelamentosDFe DFe_SituacaoCancelamentos(int32_t id);

// The TIMEOUT_OWNER a spooler writes when it takes such a document for its cancellation (the
// station then no longer takes it for its sale); `dono` is the machine part.
QString DFe_DonoParaCancelamento(const QString& dono);
bool DFe_DonoMarcadoParaCancelamento(const QString& timeoutOwner);

// Queues the cancellation of every such document of the spooler's (NF-e and NFC-e): issued
// (1000, 1001, 1002), with TIMEOUT_OWNER or with a coupon no sale waits on (no longer
// temporary, or gone), not kept by its coupon (the coupon row holding its
// number, no longer temporary), whose cancellation may be asked (DFe_SituacaoCancelamentos). Each is
// first taken by its TIMEOUT_OWNER, so that a station taking it at the same moment and this never
// both succeed. `dono`: the TIMEOUT_OWNER text of this machine. The number queued.
int DFe_CanceleDocumentosSemVenda(const QString& spooler, const QString& dono);
