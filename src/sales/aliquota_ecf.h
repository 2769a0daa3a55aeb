#pragma once
// The tax code an item is sold with on the fiscal printer: each printer model names the
// substitution, exempt and non-taxed totalizers its own way and finds a rate by its own index.
#include "common/valor.h"

#include <QString>

#include <functional>

struct ItemAliquotaECF {
    bool servico = false;
    bool substituicao = false;  // ICMSST
    Valor aliquota;             // percent; 998 not taxed, 999 exempt
};

struct FontesAliquotaECF {
    // The printer's own code of a rate (ImpFiscal_IndiceAliquota): rate as money text, service.
    std::function<QString(const QString& aliquota, bool servico)> indiceImpressora;
    // The index of the rate in the printer's tables the till keeps (ECF_IndiceAliquota).
    std::function<int(Valor aliquota, bool icms)> indiceTabela;
    // The printer's own code of the rate in those tables (ECF_CodigoAliquota), for the models that
    // sell with it (25, 27, 28).
    std::function<QString(Valor aliquota, bool icms)> codigoTabela;
    bool aliquotaPorValor = false;        // models 1, 11, 12 send the rate itself
    bool servicoModelo16ComTaxa = false;  // model 16 sends "S" and the rate's digits for a service
};

// The code for that printer model; empty or "00" when the rate is not programmed.
QString AliquotaECF(int modelo, const ItemAliquotaECF& item, const FontesAliquotaECF& fontes);

