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
class QPushButton;
class QTableWidget;

// "Pesquisa - Clientes": finds a customer of the registry form's list by name or code.
class TfrmClientes_Search final : public QDialog {
public:
    static constexpr const char* NomeForma = "TfrmClientes_Search";
    explicit TfrmClientes_Search(CadastroClientes& cadastro);
    QComboBox* campo() const { return campo_; }
    QLineEdit* busca() const { return busca_; }
    QPushButton* botao() const { return botao_; }
    // Enter in the search field or the button.
    void pesquise();

private:
    CadastroClientes& cadastro_;
    QComboBox* campo_ = nullptr;
    QLineEdit* busca_ = nullptr;
    QPushButton* botao_ = nullptr;
    bool proximo_ = false;
};

class TfrmClientes_CAD final : public QDialog {
public:
    static constexpr const char* NomeForma = "TfrmClientes_CAD";
    static void Execute();

    TfrmClientes_CAD();
    CadastroClientes& logica() { return logica_; }
    void atualize();
    // A key as the form receives it; false when it did nothing.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    // Find (F3): the search dialog over the list.
    void btnFindClick();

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
