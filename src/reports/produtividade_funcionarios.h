#pragma once
// The attendants' productivity in the fuel sales of a shift: fuelings (fuel items) or litres per
// attendant, for the bar and pie charts, their legend and its printed report.
#include "common/valor.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace ProdutividadeModo {
inline constexpr int Abastecimentos = 1;
inline constexpr int Volume = 2;
}  // namespace ProdutividadeModo

inline const QString SemVendasCombustivel = QStringLiteral("Nenhuma venda de combustível foi registrada até o momento.");

// One þ-wrapped line per attendant code (0 when nobody is known): code, fuelings, litres with
// three decimals, value with two. Total: fuelings (mode 1) or litres (mode 2). The shift's coupons
// and items come from the server database, cancelled ones left out. False when there is no line;
// mensagem then tells why when it is more than an empty shift.
bool ReturnProdutividadeFuncionarios(int32_t Caixa, int Modo, Valor& Total, QStringList& Linhas, QString& mensagem);

// The palette colour of an index from 1 to 16.
QColor CorPaleta(int indice);

struct BarraProdutividade {
    QString rotulo;  // the till code, three digits; the pie's "001 (12) = "
    int cor = 1;
    Valor valor;
};

struct LinhaLegendaProdutividade {
    int32_t codigo = 0;  // till code
    QString nome;
    int cor = 1;
    Valor medida;
    QString total;  // "12 (40,00%)"
};

// The screen's rules without a screen.
class ProdutividadeFuncionarios {
public:
    int Modo = ProdutividadeModo::Abastecimentos;
    int32_t Caixa = 0;

    // The chart's bars (or slices) in ascending order of the attendants' back-office codes and the
    // legend, largest measure first. False, with the message, when there is nothing to show.
    bool Monte(bool pizza, QString& mensagem);
    // F3: the other measure.
    void TroqueModo() { Modo = Modo == ProdutividadeModo::Abastecimentos ? ProdutividadeModo::Volume : ProdutividadeModo::Abastecimentos; }
    // The printed legend at the printer's width (40 or 48 columns); today's date in its heading.
    QStringList LinhasImpressao(int colunas) const;

    QString TextoTotal;  // "Total de abastecimentos: " and the count, or "Volume total: " and the litres
    QString Titulo() const;
    Valor Total;
    QList<BarraProdutividade> Barras;
    QList<LinhaLegendaProdutividade> Legenda;

private:
    QString medida(Valor v) const;
};
