#pragma once
// The sections of the shift export file that the cash area writes from the station's record
// files and the server database, each for one shift (or from one day on), as complete lines.
// Those that answer a bool answer false when a record file is there and could not be read whole:
// the export then stays owed rather than go without the section.
#include <QStringList>

#include <cstdint>

// 03: the final totalizers of each nozzle of the shift, with the litres calibrated on it.
bool ExporteEncerrantesCaixa(int32_t turno, QStringList& linhas);
// 04, 05 and 06: customer payments, cash vouchers and expenses of the shift.
bool ExportePagamentosClientes(int32_t turno, QStringList& linhas);
bool ExporteValesClientes(int32_t turno, QStringList& linhas);
bool ExporteDespesasCaixa(int32_t turno, QStringList& linhas);
// 07: the cheques taken in the shift.
bool ExporteChequesCaixa(int32_t turno, QStringList& linhas);
// 10, 11, 12: the invoice receipts, receipt after receipt; each receipt once.
bool ExporteRecebimentosFaturas(int32_t turno, QStringList& linhas);
// 17: the tank readings; L: the shift's log.
bool ExporteMedicoesTanqueCaixa(int32_t turno, QStringList& linhas);
bool ExportLogCaixa(int32_t turno, QStringList& linhas);
// 21: the shift's cash receipts, every record (the file has no deleted mark).
bool ExporteReceitasCaixa(int32_t turno, QStringList& linhas);
// 22: returned cheques paid at the till (local database).
QStringList ExporteChequesDevolvidosRecebidos(int32_t turno);
// 26: the fiscal printer's non-fiscal documents from the day on.
QStringList ExporteDocumentosNaoFiscais(int32_t primeiroDia);
// 29: the shift's withdrawals.
QStringList ExporteSangrias(int32_t turno);
// 31 and 32: the collections of the shift, each followed by the withdrawals it took; 30: the
// withdrawal value corrections. False when the server cannot be read (the lines read so far stay)
// or when the shift has collections and none took a withdrawal.
bool ExporteColetasSangria(int32_t turno, QStringList& linhas);
bool ExporteCorrecoesSangria(int32_t turno, QStringList& linhas);
// 43, 46, 47: voided NFC-e and NF-e numbers and documents in contingency, from the day on.
bool ListeInutilizacoesNFCe(int32_t dia, QStringList& linhas);
bool ListeInutilizacoesNFe(int32_t dia, QStringList& linhas);
bool ListeContingenciasNFCe(int32_t dia, QStringList& linhas);
// 48: the fuelings pending at the closing.
QStringList ExporteAbastecimentosPendentes(int32_t turno);
// 52, 53, 54: denied documents, cancelled SAT documents, amounts declared at the closing.
bool ListeDocumentosDenegados(int32_t turno, QStringList& linhas);
bool ListeSATCancelados(int32_t turno, QStringList& linhas);
bool ListeValoresDetalhadosFormaPG(int32_t turno, QStringList& linhas);
