#include "partners/exports/forms/frmintegracao_quenda.h"

#include "common/operador.h"
#include "partners/exports/forms/formulario_exportacao.h"
#include "partners/exports/integracao_quenda.h"

void TfrmIntegracao_Quenda::Execute() {
    IntegracaoQuenda logica;
    logica.FormCreate();
    // The file is written whatever the result; the screen stays for another period.
    FormularioExportacao forma(QStringLiteral("Integração Quenda"),
                               {{QStringLiteral("De"), QStringLiteral("De"), &logica.De, QLatin1String(FormularioExportacao::MascaraData)},
                                {QStringLiteral("Até"), QStringLiteral("Ate"), &logica.Ate, QLatin1String(FormularioExportacao::MascaraData)},
                                {QStringLiteral("Arquivo"), QStringLiteral("Arquivo"), &logica.Arquivo},
                                {QStringLiteral("Drive ou pasta destino:"), QStringLiteral("Destino"), &logica.Destino}},
                               [&] {
                                   logica.btnGoClick();
                                   return false;
                               },
                               QStringLiteral("(F4) Processar"), QStringLiteral("(ESC) Retornar"));
    operador().exibaModal(forma, QString::fromLatin1(Nome));
}
