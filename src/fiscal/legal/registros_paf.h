#pragma once
// The "Registros do PAF-ECF" file of a period: the user (U1), the day's totals per means of
// payment (A2), goods and services (P2), the stock (E2, E3), the pump interventions (B2), the
// fuellings with their totalizers (C2), the food-service mode's open accounts (S2, S3) and the
// printer's movement (R01 to R07), closed by the EAD record. Every source is read whole or the
// file is not made: a source that cannot be read stops it with the source named, so a signed file
// is always a complete one.
#include <QString>
#include <QStringList>

#include <cstdint>

struct OpcoesRegistrosPAF {
    int32_t de = 0, ate = 0;              // day numbers
    int32_t cupomIni = 0, cupomFim = 0;  // handed to the R records
    int32_t ecf = 0;
    bool automatico = false;
    QString nomeArquivo;                  // empty: "RegistrosDoPAFECF.txt"
    // A partial stock: the record indexes of the chosen products and fuels (both empty: total).
    QStringList produtos, combustiveis;
};

// Each record kind; false with the source or the record at fault in falha.
bool ReturnRegistroU1(QStringList& linhas, QString& falha);
bool ReturnRegistroA2(int32_t de, int32_t ate, QStringList& linhas, QString& falha);
bool ReturnRegistroP2(QStringList& linhas, QString& falha);
bool ReturnRegistrosE2_E3(const QStringList& produtos, const QStringList& combustiveis, QStringList& linhas,
                          QString& falha);
bool ReturnRegistroC2(int32_t de, int32_t ate, QStringList& linhas, QString& falha);
// The food-service mode's open accounts (S2, oldest first) and then their items (S3), from the
// server database.
bool ReturnRegistrosS2_S3(QStringList& linhas, QString& falha);
inline const QString FonteContasAbertas =
    QStringLiteral("contas abertas (DOCAUX_MAIN, banco de dados PEMUPDV_SERVER.FDB)");

// The lines of the file in record order, without the EAD record.
bool LinhasRegistrosDoPAF(const OpcoesRegistrosPAF& o, QStringList& linhas, QString& falha);

// Writes the file into the TEMP folder and signs it; its path in caminho. False with the message
// in erro (the file is then not left behind: a file that was not made whole is never signed).
// The step log "RELATORIO - TEMPO PROCESSAMENTO VENDAS PERIODO.TXT" is written beside it always.
bool GereArquivoRegistrosDoPAF(const OpcoesRegistrosPAF& o, QString& erro, QString* caminho = nullptr);
