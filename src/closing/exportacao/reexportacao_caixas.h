#pragma once
// The export of closed shifts on request ("Exportação de caixas finalizados"): the shifts closed
// in a period, those whose export file is missing from the shared folder marked in advance, and
// the marked ones exported again.
#include <QList>
#include <QString>

#include <cstdint>

struct CaixaFinalizado {
    int32_t turno = 0;
    QString abertura, fechamento;  // "DD/MM/YYYY às HH:MM"
    QString caixa, responsavel;
    bool marcado = false;
};

class ReexportacaoCaixas {
public:
    QString De, Ate;
    QList<CaixaFinalizado> caixas;
    QString resultado;  // "<n> caixa(s) encontrado(s)."

    // False, after telling the operator, for a period that is not one or a failed query; true
    // with the list (possibly empty, then with the message shown).
    bool Pesquisar();
    // Space in the list: the item toggled.
    void AltereMarca(int indice);
    // F4: asks, exports each marked shift again and tells the end; false when nothing was done.
    bool Regerar();
};
