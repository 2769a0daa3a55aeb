#pragma once
// The cash report on paper and on screen: printed on the fiscal printer's management report (on
// the receipt printer in an electronic-document mode, as the printer layer routes it), written
// as a PDF, and shown in the report preview "Relatório do caixa" whose keys print (F9), save the
// PDF (F2) and close (Esc). The closing prints it once the shift is closed.
#include <QString>
#include <QStringList>
#include <Qt>

#include <cstdint>
#include <functional>

// The lines as fixed-pitch text on A4 pages; false when the file could not be written.
bool GerePdfRelatorio(const QStringList& linhas, const QString& arquivo, const QString& titulo);

// Where the closing leaves the PDF of a shift's report.
QString ArquivoPdfRelatorioCaixa(int32_t turno);

// The lines on the station's report printer; false when there is none or it failed (the
// operator was told why).
bool ImprimaLinhasRelatorioCaixa(const QStringList& linhas);

class VisualizacaoRelatorioCaixa {
public:
    // The report of the shift with the saved options (every section when none were saved).
    void Prepare(int32_t turno, const QString& opcoes = QString());
    void PrepareLinhas(int32_t turno, const QStringList& linhas);
    const QStringList& linhas() const { return linhas_; }
    QString titulo() const;
    QString nomeProposto() const;
    int32_t turno() const { return turno_; }

    bool Imprima();
    bool SalvePdf(const QString& arquivo);
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    // F2 asks where to save; the view installs it.
    std::function<QString(const QString& proposto)> PergunteArquivo;
    bool fechado() const { return fechado_; }

private:
    int32_t turno_ = 0;
    QStringList linhas_;
    bool fechado_ = false;
};

// At the end of the closing: printed, its PDF kept beside the PDV's files; the preview shows
// when it could not be printed. What became of it, for the closing's last word.
struct RelatorioCaixaFechamento {
    QString pdf;  // the PDF written whole; empty when none could be
    bool impresso = false;
    bool gerado = false;  // the report had lines
};
RelatorioCaixaFechamento ImprimaRelatorioCaixaFechamento(int32_t turno);
void ExibaRelatorioCaixa(int32_t turno);
void ExibaPreviewRelatorioCaixa(VisualizacaoRelatorioCaixa& visualizacao);
