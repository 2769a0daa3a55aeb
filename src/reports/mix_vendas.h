#pragma once
// The sales-mix ranking: the attendants ranked by what they sold of the highlighted fuels against
// the base fuels, this month and today, summed from the server database's coupon items; its pages
// and the ordering kept in REGS for the whole station.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The mix settings of the back office (WC616988_*.PEMU) and the refresh period of its general
// options (WC6169779.PEMU).
struct OpcoesMix {
    QString IndicesBase, IndicesDestacado;  // "þ12þþ15þ"
    QString DescricaoBase, DescricaoDestacado;
    bool ValoresEmReais = true;
    int MinutosAtualizarMix = 3;
};
OpcoesMix LeiaOpcoesMix();
// From the option files' lines: "KEY=value" lines of the three mix files, the general options,
// and whether WC616988_VALORES_LITROS.PEMU exists (litres forced).
OpcoesMix LeiaOpcoesMix(const QStringList& linhasBase, const QStringList& linhasDestacado,
                        const QStringList& linhasGeral, const QStringList& linhasOpcoesGerais,
                        bool forcarLitros);

// The codes of a "þ12þþ15þ" list, one per entry.
QStringList CodigosMix(const QString& indices);

// One line per seller, ten þ-wrapped fields: code, name, month TOTAL, month QUANTIDADE, month base,
// month highlighted, day base, day highlighted, month both, day both (the last six in the measure:
// TOTAL in values mode, QUANTIDADE in litres). Sorted by the month measure, largest first. The
// period is given as day numbers and minutes of the program's calendar. False when no seller line
// results; consultaFalhou tells a query the server did not answer from a month without sales.
// Only integer product and seller codes reach the SQL text; anything else is left out.
bool ReturnTotaisVendedores(const QStringList& ListaBase, const QStringList& ListaDestacado, int32_t diaInicio,
                            int minutoInicio, int32_t diaFim, int minutoFim, const QStringList& ListaVendedores,
                            bool valoresEmReais, Valor& TotalGeral, Valor& TotalBase, Valor& TotalDestacado,
                            QStringList& Lista, bool& consultaFalhou);

struct ItemRankMix {
    int Posicao = 0;
    int32_t Codigo = 0;
    QString Nome, DescricaoBase, DescricaoDestacado;
    QString TextoMensalBase, TextoMensalDestacado, TextoDiarioBase, TextoDiarioDestacado;
    QString TextoTotalMensal, TextoTotalDiario;  // the row's "TOTAL" line
    Valor TotalMensal, MensalBase, MensalDestacado, DiarioBase, DiarioDestacado, TotalDiario, QuantidadeMensal;
    Valor PercentualMensalDestacado, PercentualMensalBase, PercentualDiarioDestacado, PercentualDiarioBase;
};

// The amount as the ranking shows it, right-aligned in 15: "R$ " and the amount with thousands dots in values mode, litres
// with three decimals and " L".
QString TextoMix(bool valoresEmReais, Valor valor);
// The integer part of a percentage and "%": 66,6667 shows "66%".
QString TextoPercentualMix(Valor percentual);

inline const QString SessaoMix = QStringLiteral("PEMUPDV_MIX");
inline const QString ChaveOrdemMix = QStringLiteral("ORDERNAR_POR_DIA");
// The station's stored ordering: true by day, false by month (also when there is no row).
bool LeiaOrdenarPorDia();
bool GraveOrdenarPorDia(bool porDia);

// The ranking screen's rules, without a screen: the refresh, the footers and the pages.
class MixVendas {
public:
    using Fonte = bool (*)(const QStringList&, const QStringList&, int32_t, int, int32_t, int, const QStringList&, bool,
                           Valor&, Valor&, Valor&, QStringList&, bool&);
    explicit MixVendas(OpcoesMix opcoes, Fonte fonte = &ReturnTotaisVendedores);

    // Seconds between two refreshes: the option's minutes when between 1 and 999, else 180.
    int TempoAtualizacao() const { return tempoAtualizacao_; }
    bool OrdenarPorDia = false;

    // Rebuilds the ranking for today; alturaArea is the ranking area's height in pixels.
    void Atualize(int alturaArea);
    // The rows of the next page, taken off the ranking; empty when none are left.
    QList<ItemRankMix> ProximaPagina();
    // A click on an ordering image: false when it is already the ordering (nothing happens);
    // otherwise the ordering changes and is stored for the station.
    bool EscolhaOrdem(bool porDia);

    const OpcoesMix& opcoes() const { return opcoes_; }
    int quantidadeRestante() const { return int(fila_.size()); }
    QString TextoTotalMes = QStringLiteral("0%"), TextoTotalDia = QStringLiteral("0%");
    QString TextoPagina = QStringLiteral("1/1");
    bool Indisponivel = false;  // the last refresh could not read the sales
    int LinhasPorPagina = 0, TotalPaginas = 0, SegundosPorPagina = 0, PaginaAtual = 0;

private:
    OpcoesMix opcoes_;
    Fonte fonte_;
    int tempoAtualizacao_ = 180;
    QList<ItemRankMix> fila_;
};
