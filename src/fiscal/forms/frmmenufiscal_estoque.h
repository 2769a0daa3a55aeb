#pragma once
// The picker of the partial stock ("   Estoque parcial"): the code field, the chosen items'
// list, Enter to find, Delete to remove, F4 to hand the choice back, ESC to leave without one.
#include "fiscal/menufiscal/estoque_parcial.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

class TfrmMenuFiscal_Estoque final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMenuFiscal_Estoque(QWidget* pai = nullptr);
    // Modal; on F4 the lists receive the chosen record indexes, otherwise they stay empty.
    static void EscolhaItens(QStringList& produtos, QStringList& combustiveis);
    EstoqueParcial& logica() { return logica_; }
    QLineEdit* codigo() const { return codigo_; }
    void Localize();
    void Processe();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void mostre();
    EstoqueParcial logica_;
    QLineEdit* codigo_;
    QTableWidget* lista_;
    bool processado_ = false;
};
