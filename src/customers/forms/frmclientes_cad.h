#pragma once
// The customer registry window over CadastroClientes: the list by name, the fields of the
// customer shown, and the function keys. Shown modally through operador() (form name
// "TfrmClientes_CAD").
#include "customers/registry/cadastro_clientes.h"

#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

class TfrmClientes_CAD final : public QDialog {
public:
    static constexpr const char* NomeForma = "TfrmClientes_CAD";
    static void Execute();

    TfrmClientes_CAD();
    CadastroClientes& logica() { return logica_; }
    void atualize();
    // A key as the form receives it; false when it did nothing.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

private:
    CadastroClientes logica_;
    QTableWidget* lista_ = nullptr;
    QMap<CadastroClientes::Campo, QLineEdit*> campos_;
    QComboBox* situacao_ = nullptr;
    QMap<CadastroClientes::Marca, QCheckBox*> marcas_;
    QLabel *total_ = nullptr, *cod_ = nullptr;
    bool atualizando_ = false;
};
