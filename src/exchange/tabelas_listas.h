#pragma once
// Small tables of the back office kept as lists in memory, and files only taken over for other
// modules to read. Each loader clears its lists, takes its file over by the file's rule
// (common/arquivos_opcoes.h) and appends the lines that keep the table's rules, in file order;
// a missing or failing file leaves the lists empty.
#include "exchange/relatorio_importacao.h"

#include <QString>
#include <QStringList>

struct TabelasListas {
    // WC6169004TC.PEMU: "<kind digit><code in 8 digits>" and the fleet card's 5-digit code.
    QStringList CodigosTicketCarChave, CodigosTicketCar;
    // W6169004CA.PEMU, food mode only: characteristic codes and descriptions.
    QStringList CaracteristicasCodigos, CaracteristicasDescricoes;
    // W61694TTP.PEMU: "<origin>þ<code>", four percentages and the source text.
    QStringList TributosChave, TributosPercentual1, TributosPercentual2, TributosPercentual3, TributosPercentual4,
        TributosFonte;
    // WC6169015BV.PEMU: "<customer index>=<value>" lines.
    QStringList ParametrosClientes;
};

TabelasListas& tabelasListas();

void CarregueTabelaWC6169004TC();
void CarregueTabelaW6169004CA(QStringList& codigos, QStringList& descricoes);
void CarregueTabelaW61694TTP();
void CarregueTabelaWC6169015BV(QStringList& lista);
void CopieArquivoWC616962();
void CopieArquivoWC6169042();

// The data update's step of the agreement cards: CONVENIOS.PEMU of the update's folder, read
// whole (a cut file or a line that is not a customer and an agreement refuses it, the table as it
// was), becomes the sale's table and the copy the next start-up falls back on. The file stays.
ResultadoTabela AtualizeConvenios(const QString& pasta, RelatorioImportacao& relatorio);

// The fleet card's product code of a product kind (0 shop, 1 fuel, 2 service) and code; 0 when absent.
int CodigoTicketCar(int tipoProduto, int64_t codigo);
