#pragma once
// The help slides of a topic: pages of text and pictures that Enter walks through, from the last
// back to the first, until Esc. The only topic is "AFERICAO", the calibration of several fuelings
// at once, shown in place of a typed calibration while the pump-reading module is on.
// TfrmHelp_SlideShow draws it.
#include <QString>
#include <QStringList>

class ApresentacaoAjuda {
public:
    struct Pagina {
        QStringList textos;
        QString figura;  // a picture page's caption; empty on a text page
    };
    // The topic's pages (compared in capitals); false for a topic there are none of.
    bool Carregue(const QString& topico);
    // Enter: the next page, after the last the first.
    void Avance();
    // Esc: the slides close.
    void Feche() { fechada_ = true; }

    const QList<Pagina>& paginas() const { return paginas_; }
    int pagina() const { return pagina_; }
    bool fechada() const { return fechada_; }

private:
    QList<Pagina> paginas_;
    int pagina_ = 0;
    bool fechada_ = false;
};

class TfrmHelp_SlideShow {
public:
    static constexpr const char* NomeForma = "TfrmHelp_SlideShow";
    // Shows the topic's slides modally until Esc.
    static void Execute(const QString& topico);
};
