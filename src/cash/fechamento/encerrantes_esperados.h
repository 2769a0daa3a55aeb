#pragma once
// What each nozzle of a shift should read now, from the server database: the shift's initial
// totalizer (CAIXAS_ENCERRANTE), plus the fuel sold from the shift's first coupon on, plus the
// calibrations (AFERICAO.DAT), plus the differences pump maintenance recorded. One line per
// nozzle, nine fields wrapped in 0xFE (volumes with three decimals):
//   0 back-office code, 1 initial, 2 sold in this shift, 3 calibrated,
//   4 expected final by sales (1 + 3 + 5 + maintenance), 5 sold from the shift's first coupon on,
//   6 automation volume of this shift, 7 automation volume from the first coupon on,
//   8 expected final by automation volume (1 + 3 + 7 + maintenance).
#include <QStringList>

#include <cstdint>

namespace CampoEncerranteFB {
enum { Codigo, Inicial, Vendido, Aferido, FinalVendas, VendidoDesdeInicio, Automacao, AutomacaoDesdeInicio,
       FinalAutomacao, Quantidade };
}

// False when a query could not be run (the lines built so far stay).
bool ApureEncerrantesCaixaFB(int32_t turno, QStringList& lista);
// The calibrations of the shift and of every later shift, per nozzle back-office code, when the
// shift has any of its own.
bool ListeAfericoesCaixa(int32_t turno, QStringList& bicos, QStringList& volumes);
// The calibrations whose fuelings the automation settled since the shift's opening (the shift's
// own and later ones alike), per back-office code, walking AFERICAO.DAT back from its end: the
// registers that share nozzles calibrate on any of their shifts.
bool ListeAfericoesBaixadasAutomacao(int32_t turno, QStringList& bicos, QStringList& volumes);
// The maintenance differences recorded after the shift's first coupon, per back-office code.
bool ListeDiferencasManutencaoCaixa(int32_t turno, QStringList& bicos, QStringList& diferencas);

// The fuel a shift sold through each nozzle from its record files (the entries, their coupons'
// fuel items, the calibrations), for the registers that share nozzles. One line per nozzle met,
// nine fields wrapped in 0xFE: 0 nozzle key, 1 sale code, 2 description, 3 tank abbreviation,
// 4 litres (three decimals), 5 amount, 6 calibrated litres, 7 product key, 8 product description.
// operador, when above 0, keeps only the sales of that back-office code.
namespace CampoVendasBico {
enum { Chave, Numero, Descricao, Sigla, Volume, Montante, Aferido, Produto, DescricaoProduto, Quantidade };
}
int ApureVendasBicosArquivos(int32_t turno, QStringList& lista, int32_t operador);
