#pragma once
// The coupons issued in a period ("Relatório de cupons fiscais emitidos"), from the stored coupon
// files: a line per coupon (optionally its items, only the cancelled coupons and items, or its
// payments), the counts and totals, printed on the report printer and optionally saved as
// "CUPONS <de> ATE <ate>[ CUPOM DE <ini> ATE <fim>].TXT" in the temporary folder.
#include <QString>
#include <QStringList>

#include <cstdint>

struct OpcoesRelatorioCupons {
    QString DataInicial, DataFinal;
    int32_t CupomInicial = 0, CupomFinal = 0;
    bool SomenteCancelados = false, ListarItens = false, DetalharRecebimentos = false, SalvarArquivo = false;
    int32_t Terminal = 0;
};

// The report's lines; false when CUPOM.DAT cannot be opened (the message shown).
bool MonteRelatorioCuponsPeriodo(const OpcoesRelatorioCupons& o, QStringList& linhas);
// Builds, saves when asked, and prints; false when CUPOM.DAT cannot be opened.
bool RelatorioCuponsPeriodo(const OpcoesRelatorioCupons& o);
QString ArquivoRelatorioCupons(const OpcoesRelatorioCupons& o);
// The lines on the report printer, 66 a page, under the report's title.
void ImprimaLinhasRelatorio(const QStringList& linhas, const QString& titulo, int progressoInicial);
