#pragma once
// The window of the data update, a thin view over AtualizacaoDados.
#include "exchange/atualizacao_dados.h"
#include "exchange/janela_importacao.h"

class TfrmAtualizacao_Dados final : public JanelaImportacao {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmAtualizacao_Dados";
    explicit TfrmAtualizacao_Dados(QWidget* pai = nullptr);
    // Shows the window modally through the operator.
    static void ExibaAtualizacao();
    AtualizacaoDados& logica() { return static_cast<AtualizacaoDados&>(progresso()); }

protected:
    void mostreResumo(const QStringList& linhas) override;
};
