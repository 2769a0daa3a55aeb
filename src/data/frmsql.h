#pragma once
// The SQL module: the monthly SQL error log, the upload of the settings history from the
// terminal's local database to the station's server database, and lookups in the electronic
// document queue.
#include <QDate>
#include <QString>

#include <cstdint>

class Consulta;

class TfrmSQL {
public:
    // Appends the message to "SQL_ERROS_" MMYYYY ".LOG" in the log folder; with mostrar also
    // warns the operator. A line that cannot be written is lost without a word.
    static void GravarErroSQL(const QString& mensagem, bool mostrar);

    // Sends the local settings-history rows not sent yet, in key order, stopping at the first
    // the server refuses; each row sent is marked with the time of the upload. Only while the
    // server database is connected.
    static void EnviarHistoricoConfiguracoes();

    // The newest queue entry requested by this machine still waiting in one of the statuses
    // 1000, 1001, 1002, 1003 or 1009; 0 when none or on any failure.
    static int32_t DFePendenteDaEstacao();

    // The newest queue entry of a stored coupon; the caller's query stays open on it with the
    // columns asked for (which must name INDEXFIELD). 0 when none or on any failure.
    static int32_t DFeDoCupom(int32_t cupom, const QString& colunas, Consulta& consulta);

    // The error log's file name for a date: "SQL_ERROS_122026.LOG".
    static QString ArquivoErroSQL(const QDate& data);
};
