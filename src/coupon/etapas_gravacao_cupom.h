#pragma once
// What a coupon's store and the cancelling of a stored coupon change in records other areas own:
// the register's sale entry (the cash area's, beside the coupon) and the tabs a cancelled sale had
// settled (the customers area's, above it). Whoever runs a store or a cancelling hands them in:
// the station's are customers/gravacao_cupom_estacao.h, above both areas; a test of a till
// without a register hands its own.
#include "data/records/layouts_cupom.h"

#include <QString>

#include <cstdint>

class Transacao;

class EtapasGravacaoCupom {
public:
    virtual ~EtapasGravacaoCupom() = default;
    // The sale entry of the stored coupon (kind 0, CODIGO_TIPO = key); true when written. An entry
    // not written keeps the document open, so that the next store writes it.
    virtual bool graveLancamento(const RegCupom& cupom) = 0;
    // Whether that entry (or the cancelled sale it became) is on its shift: 1 yes, 0 missing, -1
    // the entries could not be read. A store that finds its coupon already stored writes the
    // entry only when this answers 0.
    virtual int lancamentoExiste(const RegCupom& cupom) = 0;
    // Whether that entry lives beside the coupon's rows (a table of the server database): then a
    // new sale's store puts it in with insiraLancamento in the rows' own transaction, and the
    // commit takes both or neither.
    virtual bool lancamentoComAsLinhas(const RegCupom&) const { return false; }
    // The entry put in the transaction given, no commit; false, with what the operator is told of
    // it, when not.
    virtual bool insiraLancamento(Transacao&, const RegCupom&, QString& falha) {
        falha = QStringLiteral("lançamento fora da transação do cupom");
        return false;
    }
    // The entry of a cancelled stored coupon made a cancelled sale with no value; true when so.
    virtual bool canceleLancamento(const RegCupom& cupom) = 0;
    // The tabs the cancelled coupon settled opened again with what they held (an operator's
    // cancelling only, never an automatic one).
    virtual void reabraFichas(int32_t chave) = 0;
};
