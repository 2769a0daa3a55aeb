#pragma once
// The company file that opens every export: it tells whose data the export holds, so that a
// station never takes another station's master data, and carries the back office's version and
// the station's company id.
#include "exchange/relatorio_importacao.h"

#include <QString>

// What the company file told in this run.
struct DadosEmpresaImportada {
    QString versaoPemuGas, suporteCarteira;
    int idEmpresa = 0;
    QString empresaImportada;  // the company name of EMPRESA.FIP
};
DadosEmpresaImportada& empresaImportada();

// The check of <pasta>EMPRESA.PEMU: fails, with its message, when the export belongs to another
// station's CNPJ; otherwise stores the back office's keys. A file missing or shorter than three
// lines passes.
bool VerifiqueExportacaoEmpresa(const QString& pasta);
// The company import of the .PEMU form: the check, then the company id into PEMUGAS.ID.
bool ImporteEmpresa(const QString& pasta);
// The .FIP form: EMPRESA.FIP must be there and pass its check; a company other than the one
// this station took last asks the operator before going on.
bool ImporteEmpresaFIP(const QString& pasta, RelatorioImportacao& relatorio);
// The initial load's company step of the .PEMU form: the company check above, then the back
// office's company code and name of EMPRESA.PEMU's first line, asked about as in the .FIP form.
bool ImporteEmpresaImplantacao(const QString& pasta, RelatorioImportacao& relatorio);
// The company code of an export against the one this station took last (SYSTEM.INI
// CODIGO_EMPRESA_PEMU): another one asks the operator, naming the export's company; false
// unless the answer is Yes.
bool ConfirmeCodigoEmpresa(const QString& codigo, const QString& nome);
// The code of the base this station now holds, into SYSTEM.INI.
bool GraveCodigoEmpresa(const QString& codigo);
