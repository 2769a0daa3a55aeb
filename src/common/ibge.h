#pragma once
// IBGE codes of cities, from the city table IBGE.DAT that ships with the program and is read
// from the current folder: 76-byte records sorted by city name (name of up to 60 characters in
// upper case without accents, city code of up to 8 digits, the state's IBGE code).
#include <QString>

// The city's IBGE code; 0 when the table, the state or the city is not found. With
// mostrarMensagens, a missing table or an unknown state is shown to the operator.
int ReturnCodigoIBGE_Municipio(const QString& cidade, const QString& uf, bool mostrarMensagens);
