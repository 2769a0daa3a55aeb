#pragma once
// The screen of the stock and balance update ("Atualização de estoque e saldo"): the folder of
// the position file, then the update with its messages; a thin view over AtualizacaoEstoqueTela.
#include "exchange/janela_importacao.h"
#include "exchange/progresso_importacao.h"

#include <QString>

class AtualizacaoEstoqueTela final : public ProgressoImportacao {
public:
    AtualizacaoEstoqueTela();
    QString titulo() const override;
    // "Iniciar Importação": false when refused before anything was written, or when the update
    // did not write the figures.
    bool inicie() override;
};

class TfrmAtualizacaoEstoque final : public JanelaImportacao {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmAtualizacaoEstoque";
    explicit TfrmAtualizacaoEstoque(QWidget* pai = nullptr);
    static void ExibaAtualizacao();
    AtualizacaoEstoqueTela& logica() { return static_cast<AtualizacaoEstoqueTela&>(progresso()); }

protected:
    // The update tells its outcome in its own messages.
    void mostreResumo(const QStringList&) override {}
};
