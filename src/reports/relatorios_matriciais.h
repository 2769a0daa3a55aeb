#pragma once
// The two period reports of the report printer (80 columns, 66 lines a page, "Vendas no
// período"): the analytic sales report, every product by section with its totals and a page of
// sales per group, and the sales summary by group alone. Both read the period sales collection.
#include <QString>
#include <QStringList>

#include <cstdint>

// A line of a report-printer report; an item line names its section (kind 0, 1 or 2), so that a
// page it ends goes on under the section's heading.
struct LinhaMatricial {
    QString texto;
    int secao = -1;
};
// The marker of a page break in the lines.
inline const QString MarcadorNovaPagina = QStringLiteral("@[NOVA PAGINA]");

// The lines; empty, with the message shown, when the period has nothing to list.
QList<LinhaMatricial> MonteRelatorioVendasAnalitico(int32_t DiaINI, int32_t DiaFIM, int32_t CupomINI, int32_t CupomFIM,
                                                     int32_t IDCopia_NumeroECF);
QList<LinhaMatricial> MonteResumoVendasPorGrupo(int32_t DiaINI, int32_t DiaFIM, int32_t CupomINI, int32_t CupomFIM,
                                                 int32_t IDCopia_NumeroECF);

// Builds and prints on the report printer.
void RelatorioVendasAnalitico(int32_t DiaINI, int32_t DiaFIM, int32_t CupomINI, int32_t CupomFIM, int32_t IDCopia_NumeroECF);
void ResumoVendasPorGrupo(int32_t DiaINI, int32_t DiaFIM, int32_t CupomINI, int32_t CupomFIM, int32_t IDCopia_NumeroECF);

// The pages on the report printer: the page head on each, the section heading again after a
// page an item line ended.
void ImprimaRelatorioMatricial(const QList<LinhaMatricial>& linhas, int32_t DiaINI, int32_t DiaFIM, int32_t CupomINI,
                               int32_t CupomFIM);
// The first line of the page head (the program and its version).
QString LinhaProgramaVersao();
