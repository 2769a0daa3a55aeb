#pragma once
// The account identification dialog: a view of IdentificacaoConta with its keypad.
#include "common/dialogs/formulario_modal.h"

class IdentificacaoConta;
class QLabel;
class QLineEdit;

class TfrmDAV_Identificacao final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmDAV_Identificacao";
    explicit TfrmDAV_Identificacao(IdentificacaoConta& logica);
    IdentificacaoConta& logica() { return logica_; }
    QLineEdit* campoID() const { return id_; }
    void sincronize();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    void tecla(const QString& t);
    IdentificacaoConta& logica_;
    QLineEdit* id_ = nullptr;
    QLabel *ok_ = nullptr, *cancelar_ = nullptr;
    bool sincronizando_ = false;
};
