#pragma once
// The report preview of a shift's cash report: the lines in fixed-pitch text and the keys of
// VisualizacaoRelatorioCaixa; shown modally through operador() as "TfrmRelatorioCaixa".
#include "closing/relatorio/relatorio_impressao.h"

#include <QDialog>

class QPlainTextEdit;

class TfrmRelatorioCaixa final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmRelatorioCaixa";
    explicit TfrmRelatorioCaixa(VisualizacaoRelatorioCaixa& logica, QWidget* pai = nullptr);
    static void Exiba(VisualizacaoRelatorioCaixa& logica);
    QPlainTextEdit* texto() const { return texto_; }
    VisualizacaoRelatorioCaixa& logica() { return logica_; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void tecla(int tecla);
    VisualizacaoRelatorioCaixa& logica_;
    QPlainTextEdit* texto_ = nullptr;
};
