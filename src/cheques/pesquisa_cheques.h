#pragma once
// "Consulta de cheques": a customer looked up in the returned-cheque base by CPF/CNPJ or plate,
// from the main menu and the sales screen's F8; what is on record goes to the "Ocorrências" list.
// And the amount of a cheque to consult through the dedicated TEF.
#include "common/valor.h"

#include <QString>

#include <functional>

struct ResultadoDevolvidos;

class PesquisaCheques {
public:
    QString cgc, placa;

    // A plate of three letters and four digits, no blank of the mask left.
    bool placaCompleta() const;
    // "Consultar": true when the form closes (a lookup was made); false keeps it open with the
    // reason shown.
    bool Consulte();
    // Where the focus goes after ENTER in a field: true when it consulted instead.
    bool EnterCGC();
    bool EnterPlaca();

    // The list of what was found (the "Ocorrências" window); the header names the document or
    // the plate.
    std::function<void(const ResultadoDevolvidos&, const QString& cabecalho)> exibaOcorrencias;
};

// The amount dialog's rule: an amount above 0; one of R$ 30,00 or less is asked again. True with
// the amount formatted when the dialog may close with it.
bool ConfirmeValorConsultaCheque(QString& valor);
// "Consulta TELEDATA via TEF Dedicada": the amount typed, 0 when cancelled.
Valor InformeValorConsultaCheque();
// The search form with a first document (may be empty).
void ExibaPesquisaCheques(const QString& documento);
