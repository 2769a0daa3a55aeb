#pragma once
// The receipts of an NF-e: the simplified DANFE on the receipt printer (lines with the receipt
// markup), the full portrait DANFE as a PDF, the Code-128 (set C) barcode of its key, and the
// block of the cash report that lists the coupons whose document was denied.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// Empty, after telling the operator, when the XML is missing or unreadable. `colunas` 0: the
// receipt printer's.
QStringList NFe_GereDANFETexto(const QString& xml, bool cancelado, int colunas = 0);

// The cash register's coupons whose document was denied, for its cash report.
void NFe_RelatorioCuponsDenegados(int32_t caixa, QStringList& linhas, int largura);

// Draws the DANFE into `arquivo` (empty: a name made up in NFE_EMITIDAS of the data folder, and
// the PDF opened for the operator through the receipts' opening of PDFs). False, after telling the operator, when the XML gave no data.
bool NFe_GereDANFEPDF(const QString& chave, const QString& xml, const QString& arquivo = QString());
// "NFE_EMITIDAS/<key> (GERADO EM DDMMYYYY HHMM)<tick><tick>.PDF" of the data folder.
QString NFe_NomeDANFEPDF(const QString& chave);

// The bars of a Code-128 code set C (an even count of digits; a leading 0 evens an odd count):
// widths in modules, bar first, alternating bar and space, the stop pattern included. Empty for
// a text that is not digits.
QList<int> NFe_BarrasCode128C(const QString& digitos);
// The same as a picture, `modulo` pixels a module, with quiet zones; null for a bad text.
QImage NFe_ImagemCode128C(const QString& digitos, int modulo = 2, int altura = 50);
