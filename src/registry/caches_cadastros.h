#pragma once
// The master-data lists the till keeps in memory between start-up and the next import (tanks in
// use, kits, products' auxiliary tax data, ANP codes, the back office's payment-form names) and
// the settings the registries read. Main thread only.
#include "data/records/layouts_produtos.h"
#include "registry/produtos/dados_auxiliares.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

struct OpcoesCadastros {
    // CONFIG.INI "TipoAlteracaoEncerrantes": 0 three decimals, 1 two rounding, 2 two cutting.
    int TipoAlteracaoEncerrantes = 0;
    // A fuel's item code is the code kept in its fuel record instead of its own barcode.
    bool UsarCodigoCombustivel = false;
    // The CFOP of a product whose record has none.
    int32_t CFOPPadrao = 5102;
    // The food-service configuration's service-charge product (its key, 0 none): it keeps no
    // stock, so stock updates pass it over. The food configuration's load sets it.
    int32_t ProdutoServicoFood = 0;
};

struct CachesCadastros {
    // The usable LMC tanks: their numbers and keys, parallel, in file order.
    QStringList ListaTanquesLMC, ListaIndexTanquesLMC;
    // One line per kit of W6169144.DAT, its fields wrapped in 0xFE: id, description, barcode,
    // price, inactive mark, further header fields, then its components.
    QStringList ListaKitsProdutos;
    // W6169004AUX.DAT: each line, by back-office code and kind.
    TabelaDadosAuxiliares DadosAuxiliaresProdutos;
    // The ANP code table (TABELA_AUXILIAR_MAIN rows of TIPO 'ANP'), parallel lists.
    QStringList CodigosANP, DescricoesANP;
    // FORMASPG.PEMU: the back office's payment forms, back-office code and full description.
    QStringList CodigosFormasPemu, DescricoesFormasPemu;
    OpcoesCadastros Opcoes;
};

CachesCadastros& cadastros();

// Loads every list above at start-up: rebuilds the product indexes that are missing, reads the
// usable tanks, the kits, the auxiliary product data, the back office's payment-form names and,
// with the server database connected, the ANP codes. False when a product index could not be
// rebuilt (the lookups through it would find nothing).
bool CarregueCachesCadastros();
