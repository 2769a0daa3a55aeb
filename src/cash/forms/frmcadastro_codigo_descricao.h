#pragma once
// The window of a "code + description" registry (registers, expense types): the list on the left,
// the code and the description on the right, the F2..F8 buttons below, over CadastroCodigoDescricao.
#include <QDialog>

#include <memory>

class CadastroCodigoDescricao;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmCadastroCodigoDescricao : public QDialog {
    Q_OBJECT
public:
    ~TfrmCadastroCodigoDescricao() override;
    QListWidget* Lista() const { return lista_; }
    QLineEdit* Desc() const { return desc_; }
    // The logic's list, fields and buttons drawn again.
    virtual void atualize();

protected:
    // The list spans linhasLista rows of the grid; the total and the buttons go below it, and the
    // right column's row 3 is left for the window's own.
    TfrmCadastroCodigoDescricao(std::unique_ptr<CadastroCodigoDescricao> cadastro, const char* nomeForma,
                                const char* titulo, int tamanhoDescricao, int linhasLista, QWidget* pai);
    CadastroCodigoDescricao& cadastro() { return *cadastro_; }

    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // The window's own keys in the list, before Return and Enter; true when taken.
    virtual bool teclaNaLista(const QKeyEvent& tecla) = 0;
    // Whether focus reaching the description, for this reason, enters the edit.
    virtual bool editeAoFocar(Qt::FocusReason) const { return true; }

    QGridLayout* grade_ = nullptr;
    QListWidget* lista_ = nullptr;
    QLabel* cod_ = nullptr;
    QLineEdit* desc_ = nullptr;
    QLabel* total_ = nullptr;
    QList<QPair<int, QPushButton*>> botoes_;
    // An unchanged description is not written again, so its cursor stays where the operator left it.
    bool mantenhaCursor_ = false;

private:
    std::unique_ptr<CadastroCodigoDescricao> cadastro_;
    bool atualizando_ = false;
};
