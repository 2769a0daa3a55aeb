#pragma once
// The cash summary over a period ("Resumo de Caixa") and its section choice ("Resumo do
// Caixa"): thin views over ResumoCaixaPeriodo and ResumoCaixaCFG, shown modally through
// operador().
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class ResumoCaixaCFG;
class ResumoCaixaPeriodo;

class TfrmReport_ResumoCaixa final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmReport_ResumoCaixa";
    static void Execute();

    explicit TfrmReport_ResumoCaixa(ResumoCaixaPeriodo& logica, QWidget* pai = nullptr);
    QComboBox* tipo() const { return tipo_; }
    QLineEdit* de() const { return de_; }
    QLineEdit* ate() const { return ate_; }
    QTreeWidget* lista() const { return lista_; }
    QComboBox* tipoRelatorio() const { return relatorio_; }
    void btnSearchClick();
    void btnGoClick();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void atualizeDetalhes();
    ResumoCaixaPeriodo& logica_;
    QComboBox *tipo_ = nullptr, *relatorio_ = nullptr;
    QLineEdit *de_ = nullptr, *ate_ = nullptr;
    QTreeWidget *lista_ = nullptr, *bicos_ = nullptr;
    QLabel *total_ = nullptr, *abertura_ = nullptr, *fechamento_ = nullptr, *diferenca_ = nullptr, *codigo_ = nullptr;
};

class TfrmResumoCaixa_CFG final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmResumoCaixa_CFG";
    static void Execute(ResumoCaixaCFG& logica);

    explicit TfrmResumoCaixa_CFG(ResumoCaixaCFG& logica, QWidget* pai = nullptr);
    QListWidget* lista() const { return lista_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void atualize();
    void confirme();
    ResumoCaixaCFG& logica_;
    QListWidget* lista_ = nullptr;
};
