#pragma once
// The automation's fuelings of a period, open and settled alike, read from the automation
// database, each with its fuel's description and its attendant's name, and narrowed down in
// memory by volume, price, nozzle, invoice number and attendant.
#include "common/valor.h"
#include "reports/acerto_funcionario.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// One row as the automation database gives it; `historico` when it came from the settled table.
struct LinhaConsultaAbastecimento {
    int32_t indice = 0, data = 0, hora = 0, vendedor = 0, bicoLmc = 0, tanqueLmc = 0, combustivel = 0, numeroNF = 0;
    Valor volume, ppl, encerrante;
    bool historico = false;
};

// One fueling as the screen lists it.
struct AbastecimentoAutomacao {
    int32_t indice = 0, data = 0, hora = 0, vendedor = 0, bicoLmc = 0, tanqueLmc = 0, numeroNF = 0;
    QString nomeVendedor, combustivel;
    Valor volume, ppl, encerrante;
};

// Dates as day numbers, hours as minutes after midnight.
struct PeriodoAbastecimentos {
    int32_t dataInicial = 0, horaInicial = 0, dataFinal = 0, horaFinal = 0;
};

// Every row of both tables over the whole days of the period, by attendant, date, time, nozzle
// and totalizer; false when the automation database cannot be read.
bool LeiaAbastecimentosAutomacao(int32_t dataInicial, int32_t dataFinal, QList<LinhaConsultaAbastecimento>& linhas);

// The fuel's description by its key in W6169001.DAT; false when the key has no record.
using DescricaoCombustivel = std::function<bool(int32_t chave, QString& descricao)>;

// The rows within the period's hours, a fueling found in both tables once (the settled row
// stands), those whose fuel has no record left out; the attendant named from the employees, or
// "COD. PEMU <code> NÃO LOCALIZADO".
QList<AbastecimentoAutomacao> MonteAbastecimentos(const QList<LinhaConsultaAbastecimento>& linhas,
                                                  const PeriodoAbastecimentos& periodo,
                                                  const QList<FuncionarioAcerto>& funcionarios,
                                                  const DescricaoCombustivel& descricao);

// The filter values; 0 or less sets no condition. The price bounds hold the price per litre,
// the only value of a fueling the list keeps.
struct FiltroAbastecimentos {
    Valor volumeDe, volumeAte, precoDe, precoAte;
    int32_t bico = 0, numeroNF = 0, vendedor = 0;
};
bool AbastecimentoNoFiltro(const AbastecimentoAutomacao& a, const FiltroAbastecimentos& f);

// The grid's columns, in order: date and weekday, attendant, nozzle, tank, fuel, volume, price,
// totalizer, invoice number, fueling key, attendant's code.
inline constexpr int ColunasAbastecimentosAutomacao = 11;
QStringList ColunasGradeAbastecimento(const AbastecimentoAutomacao& a);
QStringList TitulosAbastecimentosAutomacao();
