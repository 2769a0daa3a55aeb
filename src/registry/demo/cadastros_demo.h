#pragma once
#include <QString>

#include <cstdint>

// Writes the master data of a demonstration station under its folder, through the registries'
// own writers: four fuels with their tanks, eight nozzles on four pumps, 200 shop products with
// EAN-13 barcodes and their groups, three kits and the payment forms (cash, cheque, debit and
// credit card, customer voucher, digital wallet, purchase voucher), with the record-size stamps. Only what is missing is written,
// so running it again over a station changes nothing. False when a write failed.
bool CrieCadastrosDemo(const QString& pasta);

// The demo's digital wallet and purchase voucher payment forms (record indexes; 6 to 9 are the
// card forms of the TEF demo).
inline constexpr int32_t FormaDemoCarteiraDigital = 10, FormaDemoValeCompra = 11, FormaDemoValeFrete = 12;
