#pragma once
// The screen of the stock and balance update ("Atualização de estoque e saldo"): the folder of
// the position file, then the update with its messages; a thin view over AtualizacaoEstoqueTela.
#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

class AtualizacaoEstoqueTela {
public:
    AtualizacaoEstoqueTela();
    QString titulo() const;
    QString pasta() const { return pasta_; }
    void definaPasta(const QString& pasta) { pasta_ = pasta; }
    bool podeIniciar() const { return !executando_ && pasta_.size() >= 3; }
    bool executando() const { return executando_; }
    bool encerrada() const { return encerrada_; }
    // "Iniciar Importação": false when refused before anything was written.
    bool inicie();

private:
    QString pasta_;
    bool executando_ = false, encerrada_ = false;
};

class TfrmAtualizacaoEstoque final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmAtualizacaoEstoque";
    explicit TfrmAtualizacaoEstoque(QWidget* pai = nullptr);
    static void ExibaAtualizacao();
    AtualizacaoEstoqueTela& logica() { return logica_; }
    void btnOkClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    AtualizacaoEstoqueTela logica_;
    QLineEdit* Path_ = nullptr;
    QPushButton *btnOk_ = nullptr, *btnCancel_ = nullptr;
};
