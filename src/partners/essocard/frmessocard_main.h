#pragma once
// The EssoCARD wait ("EssoCARD"): the fueling, the clock and the abort letter; a view of
// TelaEssoCard. Its timers: the clock every second, the start-up once after a second, and the
// look for the answer every 100 ms.
#include <QDialog>

class TelaEssoCard;
class QLabel;
class QTimer;
class QFrame;

class TfrmEssoCard_Main final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmEssoCard_Main";
    explicit TfrmEssoCard_Main(TelaEssoCard& logica, QWidget* pai = nullptr);
    TelaEssoCard& logica() { return logica_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void sincronize();
    void termine();

    TelaEssoCard& logica_;
    QLabel *tempo_, *bico_, *volume_, *valor_, *tecla_;
    QFrame* pnOK_;
    QTimer *timer_, *startUp_, *espera_;
};
