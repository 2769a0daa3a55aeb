#pragma once
// The Dotz dialog: a view of TelaDotz.
#include "common/dialogs/formulario_modal.h"

class TelaDotz;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmDotz_Main final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmDotz_Main";
    explicit TfrmDotz_Main(TelaDotz& logica);
    TelaDotz& logica() { return logica_; }
    void sincronize();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    void tecla(int key, Qt::KeyboardModifiers modificadores);
    TelaDotz& logica_;
    QComboBox* tipo_;
    QLabel *rotulo_, *dotz_;
    QLineEdit *identificacao_, *vendedorCodigo_, *vendedorNome_;
    QPushButton *registrar_, *sair_;
};
