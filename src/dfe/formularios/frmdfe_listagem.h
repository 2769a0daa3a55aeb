#pragma once
// The window of the electronic document list over ListagemDFe: the grid, the row's details, the
// search panel, the XML panel and the station filter; keys go to the rules.
#include "common/dialogs/formulario_modal.h"

class ListagemDFe;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QWidget;

class TfrmDFe_Listagem final : public FormularioModal {
public:
    static constexpr const char* NomeForma = "TfrmDFe_Listagem";

    explicit TfrmDFe_Listagem(ListagemDFe& regras);
    ListagemDFe& regras() { return regras_; }
    QTableWidget* bLista() const { return bLista_; }

protected:
    bool encerrado() const override;
    void escape() override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void preencha();
    void mostre();

    ListagemDFe& regras_;
    QTableWidget* bLista_ = nullptr;
    QLabel *lCliente_ = nullptr, *lPlaca_ = nullptr, *lVendedor_ = nullptr, *lResponsavel_ = nullptr, *lTurno_ = nullptr;
    QLabel* lFiltro_ = nullptr;
    QComboBox *cbQuantidade_ = nullptr, *cbFiltro_ = nullptr;
    QWidget *pnLocalizar_ = nullptr, *pnXML_ = nullptr;
    QLineEdit *edNumero_ = nullptr, *edValor_ = nullptr;
    QPlainTextEdit* memoXML_ = nullptr;
    bool preenchendo_ = false;
};
