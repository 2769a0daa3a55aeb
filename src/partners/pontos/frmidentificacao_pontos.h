#pragma once
// The window the points programmes' dialogs share: identification kind and field, seller code and
// name, the programme's own row, F4 to register and Esc to leave; a view of IdentificacaoPontos.
#include "partners/formulario_parceiro.h"
#include "partners/pontos/identificacao_pontos.h"

#include <optional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class FormularioPontos : public FormularioParceiro {
    Q_OBJECT
public:
    void sincronize();

protected:
    FormularioPontos(IdentificacaoPontos& regras, const QString& titulo);
    // Lays the programme's row under the fields, then the buttons, and shows the rules.
    void termine(QLayout* linha);
    // The programme's row (and whatever else it keeps) in step with the rules, before the focus.
    virtual void sincronizeLinha() {}

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override;
    void tecla(int key, Qt::KeyboardModifiers modificadores) override;

    QComboBox* tipo_;
    QLineEdit *identificacao_, *vendedorCodigo_;

private:
    IdentificacaoPontos& regras_;
    QVBoxLayout* layout_;
    QFormLayout* campos_;
    QLabel* rotulo_;
    QLineEdit* vendedorNome_;
    QPushButton *registrar_, *sair_;
    // The field last given the focus: the rules move it only when they name another.
    std::optional<IdentificacaoPontos::Campo> focoMostrado_;
};
