#pragma once
// What the terminal pages need of the nozzles and of the special prices, kept in memory by the PDV
// server: each live nozzle of BICOS.DAT (sale number, automation code, fuel's back-office code)
// and the product rules of the price groups tied to debit, credit and cash payments. The server's
// cycle rebuilds it (main thread) while the terminals' thread reads it, hence the lock; a rebuild
// replaces everything at once.
//
// Beside it the lookup of a fueling's nozzle by its automation code, read from BICOS.DAT itself.
#include "common/valor.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <cstdint>

class PrecosEspeciaisPOS {
public:
    // The price groups of debit and credit (VERUZID_PRECOESPECIAL_DEBITO/_CREDITO; 0 none) and the
    // cash form's own group.
    void AtualizePrecosEspeciaisBicos(int32_t grupoDebito, int32_t grupoCredito);

    // 0 / empty when the nozzle is not in the cache.
    int32_t ProdutoDoBico(int32_t bico) const;
    QString CodigoHexaDoBico(int32_t bico) const;
    // The total to pay at the group's price; the unit price starts as the standard one.
    Valor CalculePrecoEspecial(int32_t grupo, int32_t bico, Valor ppl, Valor total, Valor quantidade,
                               Valor& pplSaida) const;

    // The rule of a product in a group: "VF", "AV", "DV", "AP", "DP", "PC", "A1" or "A2" and its value.
    struct Regra {
        QString tipo;
        Valor valor;
    };
    // The key of a rule: 0xFE group 0xFE 0xFE product 0xFE.
    static QString Chave(int32_t grupo, int32_t produto);
    // The new unit price by the rule; 0 when it gives none (a cost rule without the product's cost).
    static Valor PrecoDaRegra(const Regra& regra, Valor ppl, Valor custo);

private:
    struct Bico {
        QString hexa;
        int32_t produto = 0;
    };
    mutable QMutex trava_;
    QHash<int32_t, Bico> bicos_;  // by sale number; the first live record of a number wins
    QHash<QString, Regra> regras_;
};

// A nozzle of BICOS.DAT found by its automation code (exact text; the first live record wins).
struct BicoPorHexa {
    bool encontrado = false;
    int32_t numero = 0, combustivel = 0, indice = 0;  // combustivel: the fuel's back-office code
    QString sigla, descricao;
};
BicoPorHexa LocalizeBicoPorHexa(const QString& hexa);
