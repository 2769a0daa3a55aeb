#pragma once
// TfrmDropList_Selection: a list with a check box on every row, from which the operator marks
// several employees (FUNCIONARIOS.DAT) or products (PRODUTOS.IDX). The choice is a selection
// text: the keys of the marked rows, each wrapped in 0xFE, in list order; empty for every record.
#include <QDialog>
#include <QList>
#include <QString>
#include <Qt>

#include <cstdint>

class QLabel;
class QTreeWidget;

class SelecaoMultipla {
public:
    struct Linha {
        int32_t chave = 0;
        QString legenda, subitem;
        bool marcado = false;
    };

    QString titulo;
    QStringList colunas;
    QList<int> largurasColunas;
    QList<Linha> linhas;
    int atual = 0;
    // The modal result once closed (1 Enter, -1 Esc); 0 while up or closed by its button.
    int resultado = 0;
    QString retorno;  // the selection text built by Enter

    // Space: the list toggles the row; the selection moves on to the next one.
    void Espaco();
    void Enter();
    void Esc() { resultado = -1; }
    void SelecionarTodos1Click();
    void Desmarcartodos1Click();
    QString Qde() const;

    // Fill the rows from the file; false (with the message shown) when nothing can be listed.
    bool carregueFuncionarios(const QString& selecao, const QString& busca);
    bool carregueProdutos(const QString& selecao, const QString& busca, int tipo);

    // The whole run: the list shown modally; true with selecao replaced when confirmed.
    static bool SelecioneFuncionarios(QString& selecao, const QString& busca);
    static bool SelecioneProdutos(QString& selecao, const QString& busca, int tipo);
};

class TfrmDropList_Selection final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmDropList_Selection";
    explicit TfrmDropList_Selection(SelecaoMultipla& logica);
    SelecaoMultipla& logica() { return logica_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void atualize();
    SelecaoMultipla& logica_;
    QTreeWidget* lista_ = nullptr;
    QLabel* qde_ = nullptr;
};
