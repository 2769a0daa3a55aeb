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

// The back office's general options fix the date ("OP8_NAO_PERMITIR_EDICAO_DATARECEBIMENTO_VARIAVELPDV="
// starting with "T"): the proposed date is taken without asking.
bool DataDepositoSemEdicao();

// The birth-date panel: for a valid birth date whose age is above 0, the age as shown ("30 ano(s)",
// "5 mes(es)") and the date that many days from today; both empty otherwise.
struct PainelNascimento {
    QString idade;
    QString data;
};
PainelNascimento LeiaNascimentoDeposito(const QString& nascimento);

// The dialog: true with the date confirmed; false, escolhida empty, when cancelled. A date that
// is not valid or lies past the margin is told and the proposed date is offered again. With the
// date fixed by the back office, the proposed date at once; in the birth-date mode the birth date
// is asked first and proposes today plus the age's number of days.
bool InformeDataDeposito(const QString& descricao, const QString& proposta, Valor valor, QString& escolhida);
