#pragma once
// The queue's small services: the transmitter's messages for the operator, the limit on
// repeating a rejected document, the documents still pending in contingency for the shift
// export, the certificate's expiry, and the date and text helpers of the document builders.
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QStringList>

#include <cstdint>

// A name-resolution failure becomes the no-internet message; any other text as it is.
QString DFe_TraduzaMensagemErro(const QString& texto);

// How many rejections of that code this program had in the last hour; from the third on the
// operator is told to review the problem before trying again.
int DFe_VerifiqueLimiteRejeicao(int rejeicao);

// Type-51 records (fields wrapped in the byte 0xFE) of every document at 1001 or 1003, or one
// with the document fields empty when there is none; false when the query failed.
bool DFe_ListeContingenciaPendente(QStringList& lista);

// The certificate's expiry as DD/MM/YYYY; empty when the library cannot read it.
QString DFe_RetorneVencimentoCertificado(const QString& nomeSujeito, const QString& numeroSerie);

// Deletes the transmitter's activity rows from before today minus `dias` at 00:00:00; true when
// rows were deleted.
bool DFe_LimpeAtividadeNFCe(int dias);

// "2026-01-05T10:20:30-03:00" read as 05/01/2026 10:20:30 (the offset is dropped, not applied).
QDateTime DFe_DataHoraDoXML(const QString& texto);
// "yyyy-MM-ddTHH:mm:ss" from "DD/MM/YYYY" and "HH:MM:SS".
QString DFe_DataHoraISO(const QString& data, const QString& hora);
// The station's time zone, which its documents are written and read in whatever the machine's
// clock is kept in: CONFIG.INI "FusoHorario=" of "Sistema - Configuracoes Gerais" (a zone name
// such as "America/Sao_Paulo"), else the zone of the station's state.
QTimeZone DFe_FusoDaEstacao();
// Now, and any moment, in the station's zone.
QDateTime DFe_AgoraNaEstacao();
QDateTime DFe_NaEstacao(const QDateTime& quando);
// A document's date-time ("2026-01-05T10:20:30-03:00") in the station's zone: one with an offset
// converted, one without taken as written. Invalid when it is not a date-time.
QDateTime DFe_DataHoraXMLNaEstacao(const QString& texto);
// The station zone's offset from UTC in whole hours as "-03:00" / "+01:00".
QString DFe_FusoHorario();
QString DFe_DataHoraUTC(const QString& data, const QString& hora);

QString DFe_LinhaTracejada(int quantidade);
int DFe_PercentualDaLargura(int percentual, int largura);
// The source's lines from `primeira` up to and including the first that holds the marker, or to
// the end.
void DFe_CopieLinhasAteMarcador(int primeira, const QString& marcador, const QStringList& origem, QStringList& destino);
