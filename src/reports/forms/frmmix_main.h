#pragma once
// The sales-mix ranking display: a borderless, maximised board meant to stay open on a monitor,
// rebuilt from the server's coupon items every few minutes and paged on a timer of its own.
#include "reports/mix_vendas.h"

#include <QDialog>

class QLabel;
class QTimer;
class QVBoxLayout;
class QWidget;

class TfrmMix_Main : public QDialog {
public:
    static constexpr const char* NomeForma = "TfrmMix_Main";
    TfrmMix_Main(OpcoesMix opcoes, bool modoExclusivo, MixVendas::Fonte fonte = &ReturnTotaisVendedores,
                 QWidget* parent = nullptr);

    // Reads the stored ordering, shows the screen maximised and returns when it closes. In the
    // exclusive mode the close box ends the program (the caller writes the stop record).
    static int Execute(bool ModoExclusivo);

    MixVendas& logica() { return mix_; }
    // The refresh now, with the first page shown (the "t" key does the same).
    void Atualize();
    // The next page of the current ranking (the page timer's step).
    void TimerPaginaTimer();
    void TimerTimer();
    void ImagemDiaClick();
    void ImagemMesClick();
    bool ModoExclusivo() const { return modoExclusivo_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void monteTitulos();
    QWidget* linha(const ItemRankMix& item);

    MixVendas mix_;
    bool modoExclusivo_;
    int restante_ = 0;
    QTimer* timer_;
    QTimer* timerPagina_;
    QLabel* contagem_;
    QLabel* atualizando_;
    QLabel* totalMes_;
    QLabel* totalDia_;
    QLabel* pagina_;
    QLabel* indisponivel_;
    QWidget* titulos_;
    QWidget* area_;
    QVBoxLayout* linhas_;
};
