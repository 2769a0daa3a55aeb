#pragma once
// The status window of the dedicated TEF dialogue: white, borderless, on top, headed by the SiTef
// server's address, with the operator and customer lines of StatusTEFDedicada. Esc goes to the
// rules; the window never blocks the dialogue.
#include <QWidget>

class QLabel;
class StatusTEFDedicada;

class TfrmTEFDedicada_Status final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmTEFDedicada_Status";

    explicit TfrmTEFDedicada_Status(StatusTEFDedicada& logica);
    ~TfrmTEFDedicada_Status() override;
    void atualize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    StatusTEFDedicada& logica_;
    QLabel* cabecalho_ = nullptr;
    QLabel* operador_ = nullptr;
    QLabel* cliente_ = nullptr;
};
