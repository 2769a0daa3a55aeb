#pragma once
// The electronic documents of a period as a PDF (the coupons dialog's PDF choice): the DFE_MAIN
// queue joined with CUPOM_MAIN on the server database, listed by series with subtotals, a
// summary page by series, in the DF-e folder, opened in the PDF viewer. Optionally only the
// voided numbers.
#include "common/impressoras_relatorio.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct OpcoesDocumentosPDF {
    QString DataInicial, DataFinal;
    int32_t CupomInicial = 0, CupomFinal = 0;  // 0: no bound
    bool SomenteInutilizadas = false;
};

// The document rows: þSERIEþþDATAþþHORAþþNUMERO_COOþþSTATUSþþCHAVE_ACESSOþþTOTALþþCANCELADOþ, in
// date, time and coupon order; false when the query cannot be run.
bool LerDocumentosEletronicos(const OpcoesDocumentosPDF& o, QStringList& Linhas);
// Builds the PDF and opens it; false only when the documents cannot be read.
bool GerarRelatorioPDF(const OpcoesDocumentosPDF& o);
// "N", "C" or "I" for a queue status; empty for a row not listed.
QString TipoDocumentoPDF(int status);
// The file of a run now: the DF-e folder, "CUPONS FISCAIS ELETRONICOS (GERADO EM ddmmyyyy hhmm)",
// the tick count twice, ".PDF".
QString ArquivoDocumentosPDF();

// Hands a PDF file to the PDF viewer (the desktop's, unless another is installed).
void ExecutarPemuPDF(const QString& arquivo);
// Ends a report on the report printer; the PDF the default printer drew goes to the viewer when
// the printer previews, so that the operator sees what was made.
bool FecheRelatorio(ImpressoraRelatorio& impressora);
void instaleVisualizadorPDF(std::function<void(const QString& arquivo)> visualizador);
