#pragma once
// "Abastecimentos finalizados": the modal pick list of the finished fuelings, a thin view over
// ListaFinalizados (the grid, the count, the selection summary, the search by value and the
// pop-up sums).
#include <QDialog>

#include "pumps/abastecimentos_finalizados.h"

class QLabel;
class QLineEdit;
class QTreeWidget;

class TfrmQEVO_ListaAbastecimentos_Pendentes final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmQEVO_ListaAbastecimentos_Pendentes";

    explicit TfrmQEVO_ListaAbastecimentos_Pendentes(QWidget* pai = nullptr);
    ListaFinalizados& logica() { return logica_; }
    void atualize();
    // ENTER or a double click on the list.
    void ListaDblClick();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void leiaSelecao();

    ListaFinalizados logica_;
    QTreeWidget* lista_ = nullptr;
    QLabel *total_ = nullptr, *selecionado_ = nullptr, *titulo_ = nullptr;
    QLineEdit* venda_ = nullptr;
    bool atualizando_ = false;
};
