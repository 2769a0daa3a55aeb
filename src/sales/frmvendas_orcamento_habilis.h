#pragma once
// "Fichas de Consumo": the open Habilis quotes beside the sales grid. A thin view over
// ListaOrcamentosHabilis; the sales screen forwards the operator's keys to it.
#include <QColor>
#include <QFrame>

class ListaOrcamentosHabilis;
class QLabel;
class QLineEdit;
class QTableWidget;

class TfrmVendas_Orcamento_HABILIS final : public QFrame {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Orcamento_HABILIS";

    // fundo: the background of the panel and its grid, the screen's own.
    TfrmVendas_Orcamento_HABILIS(ListaOrcamentosHabilis& logica, const QColor& fundo, QWidget* pai);

    static inline const QColor CorSelecao{255, 197, 138};

    // The logic's state drawn again.
    void atualize();
    QTableWidget* bLista() const { return bLista_; }
    QLineEdit* edBusca() const { return busca_; }
    QLabel* pnEspera() const { return espera_; }
    QWidget* pnDica() const { return dica_; }
    QLabel* lCartao() const { return lCartao_; }
    QLabel* lValorTotal() const { return lValorTotal_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    ListaOrcamentosHabilis& logica_;
    QTableWidget* bLista_ = nullptr;
    QLineEdit* busca_ = nullptr;
    QLabel* espera_ = nullptr;
    QWidget* dica_ = nullptr;
    QLabel *lCartao_ = nullptr, *lValorTotal_ = nullptr;
    QWidget* cabecalho_ = nullptr;  // the room the two labels stand in
    QString estiloGrade_;
};
