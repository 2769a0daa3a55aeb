#pragma once
// The postcode library the consumer dialog asks for the address of a CEP: on success a text of
// fields wrapped in the byte 0xFE, in the order street type, street, a field not read, district,
// city, UF. By default it asks the Correios base over the internet (the public ViaCEP service);
// tests install their own.
#include <QString>

#include <cstdint>

class BibliotecaCEP {
public:
    virtual ~BibliotecaCEP() = default;
    // `modo` is passed as the till gives it.
    virtual bool ConsultaCEP(int64_t cep, QString& endereco, int modo) = 0;
};

BibliotecaCEP& bibliotecaCEP();
// nullptr puts the default back.
void instaleBibliotecaCEP(BibliotecaCEP* biblioteca);

// A ViaCEP JSON answer as the library's fields; false when it holds no address.
bool EnderecoDeRespostaViaCEP(const QByteArray& json, QString& endereco);
