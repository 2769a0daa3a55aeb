#pragma once
// What the conversion screen does, without a screen: its pages, the texts and gauges it shows,
// the conversion run by F4 with its end page and countdown, and what each key does.
// TfrmBDVersion_Main shows it and forwards its events here. Either way the screen ends the
// program: the start-up that opened it stops, and the operator starts the program again.
#include <QString>
#include <Qt>

#include <functional>

class TelaConversao {
public:
    enum Pagina { Aviso = 0, Atualizando = 2, Fim = 3 };

    // The page, and "Versão em execução: " with the running version, cut to 28 characters.
    void abra(int pagina);

    int pagina() const { return pagina_; }
    const QString& versaoAtual() const { return versaoAtual_; }
    const QString& atual() const { return atual_; }
    const QString& contador() const { return contador_; }
    int barra() const { return barra_; }
    int barraTotal() const { return barraTotal_; }
    // The screen is done: the program ends.
    bool encerrada() const { return encerrada_; }

    // Alt+F4 is swallowed, F4 runs the conversion, Esc on the notice ends the program as the
    // button "(ESC) Terminar" does; any other key ends the countdown of the end page. True when
    // the key was used.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    void btnGoClick();
    void btnQuitClick();

    // Every needed conversion, then the end page and its countdown of 10 seconds; false when a
    // conversion failed (its message shown). The screen is done in either case.
    bool ConverterArquivos();
    void MostrarProcessoAtual(const QString& texto);

    // Something shown changed: the screen repaints.
    std::function<void()> aoMudar;

private:
    void mudou() const;

    int pagina_ = Aviso;
    QString versaoAtual_, atual_, contador_;
    int barra_ = 0, barraTotal_ = 0;
    bool teclaPressionada_ = false;
    bool encerrada_ = false;
    bool convertendo_ = false;
};
