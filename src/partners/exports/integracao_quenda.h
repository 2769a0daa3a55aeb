#pragma once
// The Quenda export screen's rules ("Integração Quenda"): the period, the file name and the
// destination, both remembered in INTEGRACAO_QUENDA.SET; TfrmIntegracao_Quenda shows them.
#include <QString>

class IntegracaoQuenda {
public:
    enum class Foco { Nenhum, De, Arquivo, Destino };

    QString De, Ate, Arquivo, Destino = QStringLiteral("C:\\");
    Foco foco = Foco::Nenhum;  // where a check sent the focus

    void FormCreate();
    // The run; true when the file was written.
    bool btnGoClick();

    static QString ArquivoConfiguracao();
};
