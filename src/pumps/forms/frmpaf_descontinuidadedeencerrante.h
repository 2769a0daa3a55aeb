#pragma once
// "   Descontinuidade de encerrantes - Função PAF-ECF": the identification page and the page of
// each nozzle with the two reasons, a thin view over DescontinuidadeEncerrante.
#include <QDialog>

#include "pumps/descontinuidade_encerrante.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;

class TfrmPAF_DescontinuidadeDeEncerrante final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmPAF_DescontinuidadeDeEncerrante";
    explicit TfrmPAF_DescontinuidadeDeEncerrante(QWidget* pai = nullptr);
    DescontinuidadeEncerrante& logica() { return logica_; }
    void atualize();
    // Offers the declaration when it may be offered; true when every nozzle was dealt with.
    static bool Execute();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void avance();
    void postergue();

    DescontinuidadeEncerrante logica_;
    QStackedWidget* paginas_ = nullptr;
    QLabel *mensagem_ = nullptr, *nome_ = nullptr, *bico_ = nullptr;
    QLineEdit *codigo_ = nullptr, *senha_ = nullptr;
    QListWidget* motivo_ = nullptr;
};
