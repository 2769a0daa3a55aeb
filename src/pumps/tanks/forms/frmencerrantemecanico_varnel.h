#pragma once
// The distributor's totalizer entry per nozzle; a thin view over EncerranteMecanico.
#include "pumps/tanks/encerrante_mecanico.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

class TfrmEncerranteMecanico_VarnelForm final : public QDialog {
public:
    explicit TfrmEncerranteMecanico_VarnelForm(QWidget* pai = nullptr);
    EncerranteMecanico& logica() { return logica_; }
    void definaTurno(const QString& caixa);
    void mostreLista();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void abraPainel(const QString& digito);
    void mostrePainel();

    EncerranteMecanico logica_;
    QLabel *turno_ = nullptr, *responsavel_ = nullptr, *tituloPainel_ = nullptr, *nota_ = nullptr, *aviso_ = nullptr;
    QTableWidget* lista_ = nullptr;
    QWidget* painel_ = nullptr;
    QLineEdit *eletronico_ = nullptr, *mecanico_ = nullptr, *aprovacao_ = nullptr;
};
