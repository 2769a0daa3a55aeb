#pragma once
// The net value of a freight letter ("Cálculo do frete", F1 on a voucher's value): fifteen value
// fields, some worked out from the others as they change, stored whole as a calculation of
// W6169123A.CLC when confirmed. The rules read the other fields as shown (two decimals), as the
// operator sees them.
#include "common/valor.h"

#include <QString>

#include <array>
#include <cstdint>

class CalculoFrete {
public:
    enum Campo {
        ValorMercadoria, PrecoTonelada, PesoChegada, TotalBruto, PesoSaida, PesoQuebra, Tolerancia,
        PesoTolerancia, Classificacao, OutrasReceitas, Estadia, Quebra, Adiantamento, OutrasDespesas,
        TotalLiquido, QuantidadeCampos
    };
    static const char* const Legendas[QuantidadeCampos];

    const QString& texto(Campo c) const { return textos_[c]; }
    Valor valor(Campo c) const;
    // A change of a field's text (typed or set by a rule) runs the rules its line names.
    void altere(Campo c, const QString& texto);
    // Leaving a field re-shows it with thousands dots and two decimals.
    void saia(Campo c);
    // Digits, backspace, "." and "," only.
    static bool teclaAceita(QChar c);

    // F4: 0 while the net value is not above zero (message shown) or the calculation could not
    // be stored; else the stored calculation's code, its net value in liquido().
    int32_t confirme();
    // Stores the calculation under CALCULOVF with the next code; 0 after its message.
    int32_t RegistreCalculo();
    const QString& textoRetorno() const { return textoRetorno_; }
    Campo foco() const { return foco_; }

private:
    void mostre(Campo c, Valor v);
    void regra(int n);
    std::array<QString, QuantidadeCampos> textos_;
    QString textoRetorno_;
    Campo foco_ = ValorMercadoria;
};

