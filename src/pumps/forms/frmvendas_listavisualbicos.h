#pragma once
// The nozzle panel's window: one tile per nozzle 1 to 50 (number, picture with or without
// pending fuelings, count, value of the last fueling) in as many columns as its width holds, the
// busy mark and the lost-connection panel, over PainelBicos; its 5-second timer drives the
// logic's tick.
// Qt first: moc reads the standard headers the value types use only after it.
#include <QWidget>

#include "pumps/painel_bicos.h"

#include <array>

class QGridLayout;
class QLabel;
class QTimer;

class TfrmVendas_ListaVisualBicos final : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaximoTiles = 50;
    static constexpr int LarguraCelula = 48;

    explicit TfrmVendas_ListaVisualBicos(QWidget* pai = nullptr);
    ~TfrmVendas_ListaVisualBicos() override;

    PainelBicos& logica() { return logica_; }
    void atualize();
    QLabel* rotuloQtde(int bico) const { return tiles_[size_t(bico - 1)].qtde; }
    QLabel* rotuloUltimoValor(int bico) const { return tiles_[size_t(bico - 1)].ultimoValor; }
    QWidget* painelSemConexao() const { return semConexao_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Tile {
        QWidget* celula = nullptr;
        QLabel *numero = nullptr, *imagem = nullptr, *qtde = nullptr, *ultimoValor = nullptr;
    };
    void PosicioneBicos();

    PainelBicos logica_;
    std::array<Tile, MaximoTiles> tiles_{};
    QLabel* ocupado_ = nullptr;
    QWidget* semConexao_ = nullptr;
    QLabel* automatico_ = nullptr;  // pnAutomatico: an automatic emission runs
    QTimer* timer_ = nullptr;
    QGridLayout* grade_ = nullptr;
    int colunas_ = 0, ultimo_ = -1;
    bool mostrado_ = false;
};
