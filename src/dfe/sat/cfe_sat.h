#pragma once
// The CF-e of a sale: the stored coupon read into the coupon data list (one 0xFE-wrapped record
// per line: "00" header, "01" items, "02" payments, every tax decision of an item already taken),
// the list turned into the XML the SAT's sale receives, the cancellation request of an issued
// sale, and the QR-code text of an issued CF-e.
#include "common/valor.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

// The developer's CNPJ the CF-e names as the commercial application's.
inline constexpr const char* CNPJDesenvolvedorSAT = "16716114000172";

// The coupon's list (a negative key reads the open document); empty when `obrigatorio` and the coupon, its items or its payments are
// missing. A missing product or payment form leaves its record out, with its log line.
QStringList SAT_ReturnDadosCupom(int32_t cupom, bool obrigatorio);
// The CF-e XML of the list for the layout version ("00.08", "0.07"; empty gives 0.07); empty
// for an empty list. Texts are escaped; amounts are cut, never rounded.
QString SAT_GereXMLCFe(const QStringList& lista, const QString& versao);
// The cancellation request of an issued sale's XML.
QString SAT_GereXMLCancelamento(const QString& xmlVenda);
QString SAT_TextoQRCode(const QString& chave, const QString& cpfCnpj, const QString& assinaturaQRCode, Valor total,
                        const QDateTime& emissao);
