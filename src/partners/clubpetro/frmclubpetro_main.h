#pragma once
// The ClubPetro dialog: a view of TelaClubPetro.
#include "common/dialogs/formulario_modal.h"

class TelaClubPetro;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmClubPetro_Main final : public FormularioModal {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmClubPetro_Main";
    explicit TfrmClubPetro_Main(TelaClubPetro& logica);
    ~TfrmClubPetro_Main() override;
    TelaClubPetro& logica() { return logica_; }
    void sincronize();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool encerrado() const override;
    void escape() override;

private:
    void tecla(int key, Qt::KeyboardModifiers modificadores);
    TelaClubPetro& logica_;
    QComboBox* tipo_;
    QLabel *rotulo_, *emblema_, *progresso_;
    QLineEdit *identificacao_, *vendedorCodigo_, *vendedorNome_;
    QPushButton *registrar_, *sair_;
};
