#pragma once
// A customer as the back office sends and receives him (TClienteMain, with TEndereco addresses
// and TPlaca plates), his JSON text, the store of a received customer in CLIENTES.DAT, the copy
// of the customer file into the server table CLIENTES_MAIN and the customer's additional text
// for electronic documents.
#include "common/valor.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

struct TPlaca {
    QString placa;
};

struct TEndereco {
    QString tipo, logradouro, numero, complemento, bairro, cidade, uf, cep;
};

struct TClienteMain {
    static constexpr int MaximoPlacas = 10;
    int32_t id = 0;  // the back office's code
    bool deleted = false;
    QString razaoSocial, nome, cpf_cnpj, ie, email;
    Valor codigoBarras;
    std::array<TPlaca, MaximoPlacas> placas;
    Valor hodometro;
    QString contato, telefone;
    bool consumo_NFe = false;
    std::optional<TEndereco> endCorrespondencia, endCobranca;
    QString obs;
};

// One JSON object in the members' order; texts escaped as JSON requires.
QString ClienteMainParaJSON(const TClienteMain& cliente);
QString EnderecoParaJSON(const TEndereco& endereco);
// Fills the customer from a JSON text (keys of any case; plates beyond ten are left out). Nothing
// is changed for a text without "id"; false with the reason when the text is no JSON object.
bool ClienteMainDeCampos(const QString& texto, TClienteMain& cliente, QString* erro = nullptr);

// Adds the received customer as a new record with his name and code entries and his plates
// ("Cadastro automático"); false when he has no code, no document or no name, or the record
// could not be stored.
bool SalveClienteMain(const TClienteMain& cliente);

// Copies CLIENTES.DAT into CLIENTES_MAIN of the server database in one transaction (a row's
// additional document text is kept); false, with the alert shown, when the copy failed.
bool ExporteClientesParaBD(const std::function<void(int)>& progresso = {});
// The additional document text of the customer's row; empty when none or on failure.
QString ReturnDadosAdicionaisDFeCliente(int32_t codigoPemu);
