#pragma once
// The DANFE NFC-e: the consumer's printed copy of an authorised (or contingency) NFC-e, as lines
// of the receipt printer with the receipt markup ("@BOLD", "@IDVIA", "@VIAE", "@VIAC",
// "@QRCODE"); and the QR code as a picture for the PDF copy.
#include <QImage>
#include <QString>
#include <QStringList>

// `resumido`: the summary layout, always 41 columns; `via`: 0 "@IDVIA", 1 "@VIAE", 2 "@VIAC",
// any other no mark. Empty, after telling the operator, when the XML is missing or unreadable.
// `colunas` 0: the receipt printer's.
QStringList NFCe_GereDANFETexto(const QString& xml, bool cancelado, bool resumido, int via, int colunas = 0);

bool NFCe_EmContingencia(const QStringList& dados);
bool NFCe_EmHomologacao(const QStringList& dados);
bool NFCe_DocumentoDenegado(const QStringList& dados);
QString NFCe_DescricaoMeioPagamento(int meio);

// The text as a QR code picture (libqrencode, error correction M, 4 pixels a module with its
// quiet zone); a null picture when the text cannot be encoded.
QImage NFCe_ImagemQRCode(const QString& texto);

// Puts the DANFE NFC-e, the NF-e's receipts and the QR and barcode pictures behind the queue's
// receipts.
void InstaleTextosNFCe();
