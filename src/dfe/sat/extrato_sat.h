#pragma once
// The extract of a SAT CF-e: the receipt of a sale, or of its cancellation, as lines of the
// receipt printer with the receipt markup ("@BOLD", "@BARCODE", "@QRCODE", "@REPLICATE>").
#include <QString>
#include <QStringList>

// The CF-e XML as lines "PATH=value" ("CFE.IDE.NCFE=000123", "CFE.INFCFE.ID=<44 digits>"); each
// item group ends with its "CFE.DET.IMPOSTO.ISSQN.INDINCFISC=" line and each means of payment with
// its "CFE.PAGTO.MP.CADMC=" line. Empty when the XML cannot be read.
QStringList SAT_ReturnDadosXml(const QString& xml);

// `estreito`: 41 columns (the text mode); otherwise the receipt printer's width, or `colunas`
// when above 0. Empty, after an error box, when an XML is missing or unreadable.
QStringList SAT_GereExtratoVenda(const QString& xml, bool estreito, int colunas = 0);
QStringList SAT_GereExtratoCancelamento(const QString& xmlVenda, const QString& xmlCancelamento, bool estreito,
                                        int colunas = 0);
// The 44 digits in eleven groups of four.
QString SAT_FormateChaveAcesso(const QString& chave);
