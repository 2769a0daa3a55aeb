#pragma once
// The receipt of the electronic fiscal document (SAT CF-e or NFC-e) of the last fueling a seller
// was paid on a terminal, printed by the terminal: the fueling leads to the coupon that settled it,
// the coupon to its document in the queue, and the document to its receipt as text.
#include "handheld/pagina_terminal.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class ServicoPOS;

class ImpressaoCFePOS {
public:
    explicit ImpressaoCFePOS(ServicoPOS& servico) : s_(servico) {}

    // The waiting page that asks for the print after 5 seconds.
    void PaginaAguardeImpressao(const QString& codigo, PaginaTerminal& p);
    // A seller code with the action counts only when it is the logged-in seller's or the one
    // whose payment this terminal recorded last; otherwise the logged-in seller's.
    bool ImprimaCFeUltimaVenda(const QString& chave, int32_t vendedor, QString& msg, PaginaTerminal& p);
    // The receipt's lines as the terminal's browser prints them.
    static QStringList LinhasImpressao(const QStringList& texto);

private:
    ServicoPOS& s_;
};
