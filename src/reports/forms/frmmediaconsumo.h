#pragma once
// The average-consumption box over the sales screen, shown for thirty seconds after a sale with a
// plate; a sale closed while it shows does not replace it.
#include "reports/media_consumo.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class QLabel;
class QTimer;

class TfrmMediaDeConsumoKmPorL : public QFrame {
public:
    static constexpr const char* NomeForma = "TfrmMediaDeConsumoKmPorL";
    // The plate's history, newest coupon first, at most maximo lines; false when it cannot be read.
    using Historico = std::function<bool(const QString& placa, int maximo, QStringList& linhas)>;

    // Shows the box inside tela, left of its item list (lista), or nothing when no consumption
    // can be computed or a box is still shown.
    static void ShowMediaConsumo(const QString& Placa, QWidget& tela, const QWidget* lista, const Historico& historico);
    static TfrmMediaDeConsumoKmPorL* instancia();

    const TextosConsumo& textos() const { return textos_; }
    void TempoDeExibicaoTimer();

private:
    TfrmMediaDeConsumoKmPorL(const QString& placa, const TextosConsumo& textos, QWidget& tela);
    static QPointer<TfrmMediaDeConsumoKmPorL> atual_;
    TextosConsumo textos_;
    QTimer* tempo_;
};
