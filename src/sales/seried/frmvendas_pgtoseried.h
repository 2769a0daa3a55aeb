#pragma once
// The série D payment window ("Fechando Série D"): a view of PagamentoSerieD.
#include "common/bloqueio_teclado.h"

#include <QDialog>

#include <array>
#include <optional>

class PagamentoSerieD;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmVendas_PgtoSerieD final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* Nome = "TfrmVendas_PgtoSerieD";
    explicit TfrmVendas_PgtoSerieD(PagamentoSerieD& logica, QWidget* pai = nullptr);
    PagamentoSerieD& logica() { return logica_; }
    void sincronize();
    QLineEdit* campo(int qual) const { return campos_[size_t(qual)]; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override;
    void showEvent(QShowEvent* evento) override;

private:
    QLineEdit* novoCampo(int qual, int maximo);
    void leiaCampo(int qual);
    void saia(int qual);

    PagamentoSerieD& logica_;
    std::array<QLineEdit*, 16> campos_{};
    std::array<QLabel*, 4> datas_{};
    QLabel *rotuloCNPJ_ = nullptr, *vendedorNome_ = nullptr, *total_ = nullptr, *pago_ = nullptr, *troco_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    bool sincronizando_ = false;
    bool timersDisparados_ = false;
    // The input held until the pre-defined form is applied; given back with the window too, when
    // it goes before its timer.
    std::optional<BloqueioTecladoMouse> bloqueio_;
};
