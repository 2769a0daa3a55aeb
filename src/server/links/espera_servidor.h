#pragma once
// The small "do not interrupt" window that requests to the servers show while they wait (the
// application-server request and the invoice request): the request folder or server address,
// the elapsed time and a blinking mark. The rules live in EsperaServidor; the window only draws
// them, swallows F4 and ESC, and is shown through the operator seam.
#include <QString>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QTimer;

class EsperaServidor {
public:
    QString reqDir;
    int segundos = 0;
    bool bolotaAmarela = false;

    QString tempo() const;  // HH:MM:SS
    void passeSegundo() { ++segundos; }
    void pisque() { bolotaAmarela = !bolotaAmarela; }
    static bool teclaEngolida(int tecla);
};

// SERVER.CON of the data folder: the request folder (its first line's folder + "REQ"), and the
// application server's address (its third line); empty when absent.
QString PastaRequisicoesServerCON();
QString EnderecoServidorWebServerCON();

class JanelaEsperaServidor final : public QWidget {
public:
    explicit JanelaEsperaServidor(const QString& reqDir);

    EsperaServidor espera;
    QLabel *lMensagem, *lAviso, *ElapsedTime, *Bolota, *ReqDir;
    void atualize();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QTimer *segundo_, *pisca_;
};

// The window: created once and shown (with the request folder, or with the application
// server's address), and closed (freed) when open.
void ExibaEsperaServidor();
void ExibaEsperaServidorComPasta();
void FecheEsperaServidor();
JanelaEsperaServidor* JanelaEsperaServidorAberta();
