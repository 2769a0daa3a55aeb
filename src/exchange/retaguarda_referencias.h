#pragma once
// The simulated back office's check-lined files: the reference lists of the server database
// (CADANP.PEMU and CADFCP.PEMU, ciphered; FORNECEDORES.PEMU), the closing by inventory
// (FECHINV.PEMU), the forecourt-inventory values (FIDELIDADE.PEMU) and the pending invoices
// (FATURAS_PENDENTES.PEMU), each written as the back office does or damaged on request.
#include "exchange/escritor_exportacao.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct ReferenciasRetaguarda {
    QList<QStringList> anp;           // code, description
    QList<QStringList> fcp;           // key, origin type, origin, from, to, rate
    QList<QStringList> fornecedores;  // the 20 fields of a supplier
    QList<QStringList> fechamento;    // mode, rows, margin, "S"; then one product code a line
    QList<QStringList> fidelidade;    // key, kind, two values
    QList<QStringList> faturas;       // the 18 fields of an invoice
};

// Damage for a file of the folder, by its name ("FATURAS_PENDENTES.PEMU"); the damaged check
// field is a data line changed after its check lines were made.
using DanosReferencias = QHash<QString, DanoExportacao>;

// The files of the lists that hold lines (a damaged one is written even when empty).
bool GraveReferencias(const QString& pasta, const ReferenciasRetaguarda& referencias,
                      const DanosReferencias& danos = {});
// What the station holds of the files above, read back from its data folder (its invoices,
// forecourt values and closing settings), as the back office would export them again.
ReferenciasRetaguarda LeiaReferenciasEstacao();

// An invoice line: key, number, customer's back-office code, issue and due day, value, penalty,
// interest rate.
QStringList LinhaFaturaNova(int chave, qint64 numero, int cliente, int emissao, int vencimento, const QString& valor,
                            const QString& multa = QStringLiteral("0,00"), const QString& juros = QStringLiteral("0,00"));
