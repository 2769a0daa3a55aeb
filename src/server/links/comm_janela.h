#pragma once
// The COMM channel's wait window: a borderless green box near the top of the screen that draws
// the channel's state (message, progress bar, the server's progress text, activity marks, time).
// It holds no rules; it shows and hides as the channel's state says.
#include <QWidget>

class QLabel;
class QProgressBar;
class TCOMM;

class JanelaCOMM final : public QWidget {
public:
    explicit JanelaCOMM(TCOMM& comm);

    QLabel *MSG, *MSGServer, *Atividade, *lProcesso, *NomeServidor, *lTimeOut;
    QProgressBar* Barra;

private:
    void atualize();
    TCOMM& comm_;
};

// Gives the channel its window (once).
void InstaleJanelaCOMM(TCOMM& comm);
