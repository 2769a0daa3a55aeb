#pragma once
// The receipt (non-fiscal) printer: every text the till prints on a thermal receipt printer
// goes through here. Callers hand a list of lines laid out to the printer's width, with the
// tags "@IDVIA", "@VIAE", "@VIAC", "@QRCODE", "@BARCODE", "@CDB", "@REPLICATE", "@CORTE" and
// "@BOLD"; the station's heading is added when the text has none, and the configured brand's
// unit turns tags and text into the printer's own commands.
#include <QString>
#include <QStringList>

#include <cstdint>

// A brand's unit: prints a list of lines a number of times and opens the drawer.
class UnidadeImpressoraNF {
public:
    virtual ~UnidadeImpressoraNF() = default;
    // 0 printed; 1 the printer or its library did not open; 2 a print failure; other values the
    // library's own.
    virtual uint16_t ImprimaLinhas(const QStringList& linhas, int copias) = 0;
    virtual void AbraGaveta() {}
};

// The unit of a brand number (0..7); nullptr removes it. The caller keeps ownership. A unit of
// every brand but the PDF one is installed from the start.
void instaleUnidadeImpressoraNF(int marca, UnidadeImpressoraNF* unidade);

namespace ImpNF {

// Prints the list (copies below 1 count as 1). The list may get the heading. Non-zero: nothing
// or not all was printed (also when no unit serves the brand).
uint16_t ImprimaLinhas(QStringList& linhas, int copias);
uint16_t AcioneGuilhotina();
void AbraGaveta();
// The brand's line width; also kept in frmMain().ColunasECF.
uint16_t ReturnColunas();
QString ReturnNomeMarca(QString& nome);

// The copy label centred in the width: odd copies "Via Consumidor", even "Via do Estabelecimento".
QString RotuloVia(int copia, int largura);
// The tags that name a copy replaced by their label centred in the width.
QString SubstituaVias(const QString& linha, int copia, int largura);

}  // namespace ImpNF
