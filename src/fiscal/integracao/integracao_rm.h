#pragma once
// The RM export screen's rules ("Integração RM Sistemas"): the company codes of
// INTEGRACAO_RMSISTEMAS.INI, the period and the destination; TfrmIntegracao_RMSistemas shows them.
#include "fiscal/integracao/exportacao_rm.h"

#include <QString>

class IntegracaoRM {
public:
    QString De, ate, Destino = QStringLiteral("C:\\");
    ConfiguracaoRM config;

    // Reads the settings, creating the file with empty keys when it cannot be loaded.
    void FormCreate();
    // The run; true when the file reached the destination.
    bool btnGoClick();

    static QString ArquivoConfiguracao();
};
