#pragma once
// What a card transaction of the open sale may ask the till for: the products sold, as one text
// (the fuel cards' products, field 1115) or one line per item (field 1025), and whether the
// fleet member identified may consume on account and how much is left.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class BufferDocumento;

// One "code,description,quantity,total;" entry per item not cancelled: a fuel by its nozzle's
// fuel code ("0" when none), anything else by its barcode; quantity digits with three decimals
// when asked for 3, else two (cut). Always true.
bool TEF_CartoesCombustivel_ReturnProdutosVendidos(const BufferDocumento& documento, int decimais, QString& texto);
// "þdescriptionþþ<class><code, 8 digits>þþquantityþþpriceþþtotalþ" per item not cancelled of the
// kinds 0, 1 and 2 (class 1, 0 and 2); true when a line was added.
bool TEF_ReturnListaProdutosVendidos(const BufferDocumento& documento, QStringList& lista);

// The member (associate code, below 1 none) and its information lines ("NAME=value").
bool ConsumoAutorizado(int32_t associado, const QStringList& informacoes);
Valor ReturnLimiteConsumoDisponivel(int32_t associado, const QStringList& informacoes);
