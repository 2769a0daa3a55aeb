#pragma once
// The help slides: a view of ApresentacaoAjuda (Enter the next page, Esc closes).
#include "common/dialogs/formulario_modal.h"
#include "pumps/apresentacao_ajuda.h"

class QLabel;

class TfrmHelp_SlideShowForm final : public FormularioModal {
    Q_OBJECT
public:
    explicit TfrmHelp_SlideShowForm(const QString& topico);
    ApresentacaoAjuda& logica() { return logica_; }
    // The page's texts as shown.
    QString textoPagina() const;
    void FormKeyDown(int tecla);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override { return logica_.fechada(); }
    void escape() override;

private:
    void mostre();
    ApresentacaoAjuda logica_;
    QLabel* texto_ = nullptr;
    QLabel* figura_ = nullptr;
    QLabel* rodape_ = nullptr;
};
