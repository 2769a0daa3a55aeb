#include "fiscal/integracao/frmintegracao_exportacoes.h"

#include "common/operador.h"
#include "fiscal/integracao/integracao_rm.h"
#include "fiscal/integracao/integracao_wk.h"
#include "partners/exports/forms/formulario_exportacao.h"

void TfrmIntegracaoWK_Main::Execute() {
    IntegracaoWK logica;
    logica.FormShow();
    FormularioExportacao forma(QStringLiteral("Integração Pemu Pista -> WK Sistemas"),
                               {{QStringLiteral("De"), QStringLiteral("De"), &logica.De, QLatin1String(FormularioExportacao::MascaraData)},
                                {QStringLiteral("até"), QStringLiteral("ate"), &logica.ate, QLatin1String(FormularioExportacao::MascaraData)},
                                {QStringLiteral("Código do município"), QStringLiteral("CodMunicipio"), &logica.CodMunicipio},
                                {QStringLiteral("Destino"), QStringLiteral("Destino"), &logica.Destino}},
                               [&] { return logica.btnOKClick(); }, QStringLiteral("Processar (F4)"),
                               QStringLiteral("Cancelar (ESC)"));
    operador().exibaModal(forma, QString::fromLatin1(Nome));
}

void TfrmIntegracao_RMSistemas::Execute() {
    IntegracaoRM logica;
    logica.FormCreate();
    FormularioExportacao forma(QStringLiteral("Integração RM Sistemas"),
                               {{QStringLiteral("De"), QStringLiteral("De"), &logica.De, QLatin1String(FormularioExportacao::MascaraData)},
                                {QStringLiteral("até"), QStringLiteral("ate"), &logica.ate, QLatin1String(FormularioExportacao::MascaraData)},
                                {QStringLiteral("Drive ou pasta destino"), QStringLiteral("Destino"), &logica.Destino}},
                               [&] {
                                   logica.btnGoClick();
                                   return false;
                               },
                               QStringLiteral("(F4) Processar"), QStringLiteral("(ESC) Retornar"));
    operador().exibaModal(forma, QString::fromLatin1(Nome));
}
