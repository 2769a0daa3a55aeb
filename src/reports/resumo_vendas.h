#pragma once
// "Resumo de vendas" of a range of coupon numbers: what one ECF sold in the stored coupons of the
// range, one line pair per distinct item in the product, fuel and service sections, with its tax
// and the grand totals, printed as a management report on the fiscal printer and kept in the
// temporary folder as "RESUMO VENDAS CUPOM <ini> ATE <fim>.TXT".
#include <QString>
#include <QStringList>

#include <cstdint>

struct ResumoVendas {
    QStringList linhas;   // empty when nothing was found or the model has no layout
    int reinicios = 0;    // drops of the coupon numbering of the ECF
    bool encontrou = false;
    bool abriu = false;   // both coupon files could be opened
};

// The lines for the printer model (48 columns for models 1 and 11, 40 for models 2, 3, 5 and 7,
// none for any other); largura is the line width the 48-column layout aligns the terminal to.
// Shows the messages of a missing coupon file, an unreadable header and an empty range.
ResumoVendas MonteResumoVendas(int32_t CupomINI, int32_t CupomFIM, bool UsarFiguracao, int32_t IDCopia_NumeroECF,
                               int modeloECF, int largura);

// The whole operation: the summary, its printing on the fiscal printer and its text file; a model
// with no layout is told to the operator.
void RelatorioVendas(int32_t CupomINI, int32_t CupomFIM, bool UsarFiguracao, int32_t IDCopia_NumeroECF);

// The file it writes.
QString ArquivoResumoVendas(int32_t CupomINI, int32_t CupomFIM);
