#pragma once
// The cashback screen: a view of TelaBeBlue with its two pages.
#include "partners/formulario_parceiro.h"

class TelaBeBlue;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class TfrmBeBlue_Main final : public FormularioParceiro {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmBeBlue_Main";
    // The window's result when F4 was pressed: the caller runs the rules with the window closed
    // and opens it again while they keep the screen up.
    static constexpr int PedidoRegistro = 100;
    explicit TfrmBeBlue_Main(TelaBeBlue& logica);
    void sincronize();
    TelaBeBlue& logica() { return logica_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool encerrado() const override;
    void tecla(int key, Qt::KeyboardModifiers modificadores) override;

private:
    void leiaCampos();
    TelaBeBlue& logica_;
    QStackedWidget* NtbkBeBlue_Transacoes;
    QLineEdit *edtCPF_Cliente, *CodFuncionario, *FuncionarioNome, *edtResgatePontos_CPF, *edtResgatePontos_Senha;
    QLabel *lCPFFuncionario, *lblAmbienteHomologacao, *lblValor;
    QPushButton *btnGo, *btnRetornar;
};
