#pragma once
// The period sales summary: the sales of a date period, optionally narrowed to a range of coupon
// numbers and to one ECF, in the product, fuel and service sections, a block per product group
// and the period totals, in 48 columns or in 40 for a 40-column printer. It is written to
// "RESUMO VENDAS DE <de> ATE <ate>[ - CUPOM DE <ini> ATE <fim>].TXT" in the temporary folder and
// shown in the report preview.
#include <QString>
#include <QStringList>

#include <cstdint>

// The report's lines (empty when nothing was found; the messages are shown).
QStringList MonteResumoVendasPeriodo(const QString& De, const QString& Ate, int32_t CupomINI, int32_t CupomFIM,
                                     bool UsarFiguracao, int32_t IDCopia_NumeroECF, int largura);

// The whole operation: the lines, their file and the preview.
void RelatorioVendasPeriodo(const QString& De, const QString& Ate, int32_t CupomINI, int32_t CupomFIM,
                            bool UsarFiguracao, int32_t IDCopia_NumeroECF);

QString ArquivoResumoVendasPeriodo(const QString& De, const QString& Ate, int32_t CupomINI, int32_t CupomFIM);
