#pragma once
// What a table's import tells the update screen: the step label's text, the summary lines and the
// waits it asks for. A run started by the operator reports here; an unattended one only shows its
// dialog of discarded lines.
#include <QString>
#include <QStringList>

#include <functional>

class RelatorioImportacao {
public:
    virtual ~RelatorioImportacao() = default;
    virtual bool manual() const { return true; }
    // The step label: its caption replaced or added to.
    virtual void definaAtual(const QString& texto) { atual_ = texto; }
    virtual void acrescenteAtual(const QString& texto) { atual_ += texto; }
    QString atual() const { return atual_; }
    virtual void adicioneResumo(const QString& linha) { resumo_ << linha; }
    const QStringList& resumo() const { return resumo_; }
    // The step gauge, 0 to 100.
    virtual void progresso(int) {}
    // The pause that lets the operator read a message (2 s at the screen).
    virtual void pausa(int /*milissegundos*/) {}

private:
    QString atual_;
    QStringList resumo_;
};

// Counts of one table's import.
struct ResultadoTabela {
    bool encontrado = false;   // the export file was there and read whole
    int atualizados = 0, novos = 0, descartados = 0, erros = 0;
};

// The summary lines of a table: the counts in the file's own words, then the discarded lines and
// the errors; in an unattended run the dialog of discarded lines titled for the table.
void RelateResultado(RelatorioImportacao& relatorio, const ResultadoTabela& r, const QString& textoContagem,
                     const QString& tabela);
// A missing or unreadable export file: its text in the label and the summary, then the pause.
void RelateArquivoAusente(RelatorioImportacao& relatorio, const QString& texto);
// A file refused whole (cut, its check failed, a line that does not read), its table left as it
// was: named with the reason in the system log, in the summary of a run the operator started and
// in the dialog of an unattended one, titled for the table.
void RelateArquivoRecusado(RelatorioImportacao& relatorio, const QString& arquivo, const QString& motivo,
                           const QString& tabela);
// The lines of an export file taken whole or not at all: false when the folder lacks it (nothing
// said), or when it is cut or unreadable (refused as above).
bool LeiaArquivoInteiro(const QString& pasta, const QString& arquivo, const QString& tabela,
                        RelatorioImportacao& relatorio, QStringList& linhas);
