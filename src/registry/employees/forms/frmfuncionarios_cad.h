#pragma once
// "Cadastro de Funcionários": the list of employees and the edit panel with its buttons, a thin
// view over CadastroFuncionariosTela.
#include <QDialog>

#include "registry/employees/cadastro_funcionarios_tela.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmFuncionarios_CAD final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmFuncionarios_CAD";
    explicit TfrmFuncionarios_CAD(QWidget* pai = nullptr);
    CadastroFuncionariosTela& logica() { return logica_; }
    void atualize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void leiaPainel();
    void acao(bool (CadastroFuncionariosTela::*operacao)());

    CadastroFuncionariosTela logica_;
    QTreeWidget* lista_ = nullptr;
    QLineEdit *codigo_ = nullptr, *nome_ = nullptr;
    QComboBox* tipo_ = nullptr;
    QLabel *cod_ = nullptr, *total_ = nullptr, *senha_ = nullptr;
    QPushButton *novo_ = nullptr, *salvar_ = nullptr, *alterar_ = nullptr, *cancelar_ = nullptr, *excluir_ = nullptr,
                *trocaSenha_ = nullptr;
    bool atualizando_ = false;
};

// Opens the registry (the opener asked any access check first).
void AbraCadastroFuncionarios(const CadastroFuncionariosTela& configuracao);
