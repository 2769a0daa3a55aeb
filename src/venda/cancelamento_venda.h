#pragma once
// The last stored document of this terminal cancelled from the till (F2 on the sales screen, the
// documents list, the open registers list): checked (a coupon barred in NCANCCF.DAT is refused
// with its text, and so is one with a reason never to be cancelled), cancelled on the printer, its
// electronic document's cancellation registered first in the electronic-document modes, marked
// once, then every effect of the sale reversed (Cancele_Cupom_Anterior, coupon/cancelamento_cupom.h).
#include "coupon/etapas_gravacao_cupom.h"
#include "data/records/layouts_cupom.h"

#include <cstdint>
#include <functional>

// The electronic document's cancellation of a coupon; true when registered, false ends the
// cancellation.
using CancelamentoDocumentoEletronico = std::function<bool(const RegCupom& cupom, bool automatico)>;

// The last stored document of this terminal (or the one of indexField in the electronic-document
// modes); its document cancelled by cancelaDocumento, by default the justified cancellation of the
// documents' spooler (venda/cancelamento_dfe_venda.h); the register's entry and the tabs through
// gravacao, by default the station's (customers/gravacao_cupom_estacao.h). True when done.
// From the printer on, the steps are under this till's cancelling note (coupon/cancelamento_cupom.h):
// a stop anywhere is finished by ConcluaCancelamentoInterrompido.
bool CanceleUltimoCupom(bool semConfirmacao, int32_t indexField, const CancelamentoDocumentoEletronico& cancelaDocumento = {},
                        EtapasGravacaoCupom* gravacao = nullptr);

// What a cancelling stopped half-way left, settled at the start before any sale: when the printer
// was to cancel the coupon and its counter has not moved since the note, nothing was cancelled and
// the coupon stays sold (the note goes and the operator is told); otherwise the cancelling is
// finished, each step not marked done run once (the database's mark, the other systems' notices,
// the effects). A printer that cannot be read keeps the note for the next start. False when a note
// is left.
bool ConcluaCancelamentoInterrompido(EtapasGravacaoCupom* gravacao = nullptr);
