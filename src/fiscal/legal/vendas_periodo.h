#pragma once
// The sales-period file of the fiscal menu ("Vendas do período") in the EFD ICMS/IPI layout (Ato
// COTEPE/ICMS 09/08): blocks 0, C, D, E, G, H and 1 of a period, closed by block 9 and signed
// with the EAD record. Perfil A lists the série D invoices one by one (C350) and the printer
// coupons one by one (C460); Perfil B sums them per day (C300) and per item (C425).
//
// Building reads only. A source that cannot be read (a missing or unreadable file, an accountant
// file that fails its check, a customer, product or nozzle the documents name that the registry
// lacks, a Z day whose coupons cannot be listed) stops the building with a message naming it, so
// no file goes out with a gap. The fuel movement of block 1 is gathered for either profile, its
// totalizers taken from the Z totalizer history.
#include <QString>
#include <QStringList>

#include <cstdint>

struct OpcoesVendasPeriodo {
    int32_t de = 0, ate = 0;
    int perfil = 1;        // 0 "PERFIL A", 1 "PERFIL B"
    int finalidade = 0;    // 0 "Arquivo original", 1 "Arquivo substituto"
    bool inventario = false;
    int32_t dataInventario = 0;
};

struct ResultadoVendasPeriodo {
    QStringList linhas;
    QString erro;
};

// The accountant data file the back office exports: WC616935.PEMU in the shared folder.
QString ArquivoContabilista();
// Layout version of a period: 4, 5 up to 30/06/2012, 6 from 01/07/2012, 8 from 01/01/2014.
int VersaoLayoutVendasPeriodo(int32_t de, int32_t ate);

bool GereRegistrosVendasPeriodo(const OpcoesVendasPeriodo& opcoes, ResultadoVendasPeriodo& resultado);
// Written at caminho and signed (a file that cannot be signed is removed); false with the reason.
bool GereArquivoVendasPeriodo(const OpcoesVendasPeriodo& opcoes, const QString& caminho, ResultadoVendasPeriodo& resultado);
// For the fiscal menu: the file in the temporary folder, named by the report number, today and now
// (no extension), signed. The full name in *arquivo.
bool GereArquivoVendasPeriodoMenuFiscal(const OpcoesVendasPeriodo& opcoes, const QString& numeroLaudo,
                                        ResultadoVendasPeriodo& resultado, QString* arquivo = nullptr);
