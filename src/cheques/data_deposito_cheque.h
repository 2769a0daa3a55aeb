#pragma once
// The deposit date of a post-dated payment line ("Depósito programado"): the payment proposes a
// date and the operator may move it later by at most the station's margin of days
// ("VariacaoMaximaDataDeposito"), counted in calendar days; an earlier date is always taken. In
// the birth-date mode ("Cheque_Idade") any date is taken.
#include "common/valor.h"

#include <QString>

struct RegraDataDeposito {
    QString proposta;     // DD/MM/YYYY
    int margemDias = 0;
    bool modoIdade = false;
};

enum class ConfirmacaoDataDeposito { Aceita, Invalida, ForaDaMargem };
ConfirmacaoDataDeposito ConfirmeDataDeposito(const RegraDataDeposito& regra, const QString& data);

// The dialog: true with the date confirmed; false, escolhida empty, when cancelled. A date that
// is not valid or lies past the margin is told and the proposed date is offered again.
bool InformeDataDeposito(const QString& descricao, const QString& proposta, Valor valor, QString& escolhida);
