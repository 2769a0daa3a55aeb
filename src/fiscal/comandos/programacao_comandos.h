#pragma once
// The commands menu's options that change the printer's programming and its file pages: a new
// tax rate (option 3), daylight-saving time (6), the management-report legends of the Epson
// model 25 (28), the Espelho MFD by dates or COO (912) and the CAT 52 file of models 27 and 28 in
// São Paulo (27). The rules live here; the windows in fiscal/forms show them.
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

// The tax-rate form "   Adição de alíquotas".
class GravacaoAliquotas {
public:
    enum Campo { CampoTipo, CampoValor };
    struct Linha {
        QString indice, tipo, aliquota;  // "#", "ICMS"/"ISS", the rate with two decimals
    };

    GravacaoAliquotas();
    // The programmed rates as the main form's lists hold them (read from the printer first when
    // the lists are empty).
    const QVector<Linha>& linhas() const { return linhas_; }
    void MostreAliquotas();

    int tipo = 0;           // 0 ICMS, 1 ISS, -1 none
    QString valor;          // "Valor %"
    // Leaving "Valor %": at most 99,00, two decimals.
    void SaiaValor();
    // F4: checks, asks and records; true when the form closes (the rate was recorded).
    bool Grave();
    Campo foco() const { return foco_; }

private:
    QVector<Linha> linhas_;
    Campo foco_ = CampoTipo;
};

// Option 6: the daylight-saving command, judged by the printer's clock before and after.
void ProgrameHorarioVeraoECF();

// Option 28: the Epson printer's management-report legends.
class LegendasRelatorios {
public:
    struct Linha {
        QString indice, nome;
    };
    // Reads the printer's table; an empty one leaves the rows as they were.
    void Leia();
    const QVector<Linha>& linhas() const { return linhas_; }
    // "Gravar": the legend trimmed (back into the field), at least 3 characters, confirmed.
    // True when the printer recorded it.
    bool Grave(QString& legenda);

private:
    QVector<Linha> linhas_;
};

// Option 912: the Espelho MFD page. Each checks its range (false after the message), asks, and
// has the file made; true when the printer made it.
class PaginaEspelhoMFD {
public:
    bool PorDatas(const QString& inicial, const QString& final_);
    bool PorCOO(const QString& inicial, const QString& final_);
    // The COO fields: digits only, zero-padded to four digits on exit.
    static QString AjusteCOO(const QString& texto);
    uint16_t ultimoResultado() const { return resultado_; }

private:
    bool gere(const QString& inicial, const QString& final_, uint16_t tipo);
    uint16_t resultado_ = 0;
};

// Option 27 in São Paulo on models 27 and 28: the CAT 52 page.
class PaginaCAT52 {
public:
    // NFP_CAT52.SET of the data folder: its first line, else "C:\".
    static QString LeiaPastaCAT52();
    static void GravePastaCAT52(const QString& pasta);
    // F4: the dates and the folder checked, confirmed, the folder kept, then the model's CAT 52
    // generator; true when it made the files.
    bool Execute(const QString& inicial, const QString& final_, const QString& pasta);
    uint16_t ultimoResultado() const { return resultado_; }

private:
    uint16_t resultado_ = 0;
};

// Whether option 27 opens the CAT 52 page (UF "SP", model 27 or 28).
bool PaginaCAT52Disponivel();
