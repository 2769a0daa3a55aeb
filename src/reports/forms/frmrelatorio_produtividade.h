#pragma once
// The attendants' productivity chart of the shift in use: bars or pie, the legend panel with each
// attendant's total and share, printed through the report preview.
#include "reports/produtividade_funcionarios.h"

#include <QDialog>

class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QWidget;

class TfrmRelatorio_ProdutividadeFuncionario : public QDialog {
public:
    static constexpr const char* NomeForma = "TfrmRelatorio_ProdutividadeFuncionario";
    TfrmRelatorio_ProdutividadeFuncionario(int32_t caixa, const QString& nomeCaixa, const QString& responsavel,
                                           QWidget* parent = nullptr);

    // Opens the screen for a shift; the messages of a closed or unknown shift, or of a shift
    // without fuel sales, when it cannot.
    static void Execute(int32_t Caixa);

    ProdutividadeFuncionarios& logica() { return logica_; }
    // F5: the chart that is shown, built again; false (the previous chart kept) when empty.
    bool Atualize(bool mostrarMensagem = true);
    bool pizza() const;
    QChart* grafico() const;
    QTableWidget* legenda() const { return grade_; }
    QLabel* rotuloTotal() const { return total_; }
    bool legendaVisivel() const;
    // F4: the legend's report in the preview; nothing while the legend is hidden.
    void ImprimaLegenda();
    void TecleF(int tecla);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void monteBarras();
    void montePizza();
    void preenchaLegenda();

    ProdutividadeFuncionarios logica_;
    QLabel* total_;
    QStackedWidget* paginas_;
    QChartView* barra_;
    QChartView* torta_;
    QWidget* painelLegenda_;
    QTableWidget* grade_;
    QPushButton* botaoF3_;
    QPushButton* botaoF6_;
};
