#pragma once
// The shared folders where the shift export files wait for the back office: files of shifts
// more than 7 days older than the one just exported move to the history folder, and files more
// than 30 days older leave the shared folder, the history and the cloud copy. A file's age is
// read from the date its name starts with, never from the file system.
#include <QString>
#include <QStringList>

#include <cstdint>

// DATA/SHARE/HISTORICO/ under the program folder (it follows no network or cloud folder).
QString PastaHistoricoCaixas();
// The cloud copy of the shared folder: <cloud folder>/PEMUSYNC/<company in 4 digits>_<CNPJ in 14
// digits>/SHARE/; empty when cloud synchronisation is off or its folder is missing.
QString PastaSincronizacaoCaixas();

// diaReferencia is the exported shift's opening day.
void MovaArquivosShareParaHistorico(int32_t diaReferencia, bool mostrarProgresso, const QString& descricaoCaixa);
void RemovaHistoricoUltrapassado(int32_t diaReferencia, bool mostrarProgresso, const QString& descricaoCaixa);
void RemovaArquivosPastaSincronizacao(int32_t diaReferencia, bool mostrarProgresso);

// The cloud settings of CONFIG.INI, read at start.
struct ConfigExportacaoCaixa {
    bool SincronizarPastaNuvem = false;  // "VPNViaDropBox" = "S"
    QString PastaNuvem;                  // "PastaDropBox"
};
ConfigExportacaoCaixa& configExportacaoCaixa();
ConfigExportacaoCaixa LeiaConfigExportacaoCaixa(const QStringList& config);
