#include "sales/aliquota_ecf.h"

#include "common/valores.h"

#include <initializer_list>

namespace {

bool em(int modelo, std::initializer_list<int> modelos) {
    for (int m : modelos)
        if (m == modelo) return true;
    return false;
}

const Valor NaoTributado = Valor::deInteiro(998);
const Valor Isento = Valor::deInteiro(999);

// The substitution (A), non-taxed (C) and exempt (D) totalizers by model; empty: no change.
struct CodigosModelo {
    const char* substituicao;
    const char* naoTributado;
    const char* isento;
};

bool codigosDoModelo(int modelo, CodigosModelo& c) {
    if (modelo == 12) c = {"16", "18", "17"};
    else if (em(modelo, {27, 28})) c = {"-2", "-4", "-3"};
    else if (em(modelo, {1, 8, 11, 15, 16, 23})) c = {"FF", "NN", "II"};
    else if (modelo == 25) c = {"f", "n", "i"};
    else if (em(modelo, {2, 5})) c = {"F  ", "N  ", ""};
    else if (modelo == 9) c = {"F  ", "N  ", "I"};
    else if (modelo == 3) c = {"14", "16", ""};
    else if (em(modelo, {7, 10})) c = {"11", "13", "12"};
    else return false;
    return true;
}

}  // namespace

QString AliquotaECF(int modelo, const ItemAliquotaECF& item, const FontesAliquotaECF& fontes) {
    QString codigo;
    CodigosModelo c{"", "", ""};
    const bool conhecido = codigosDoModelo(modelo, c);
    const QString taxa = ValorToTexto(item.aliquota);
    if (!item.servico && item.substituicao) {
        if (conhecido) codigo = QString::fromLatin1(c.substituicao);
    } else if (!item.substituicao) {
        if (em(modelo, {1, 11, 12})) {
            if (fontes.aliquotaPorValor) codigo = taxa;
            else if (fontes.indiceImpressora)
                codigo = IntToStrZeros(2, TextoToInteiro(fontes.indiceImpressora(taxa, item.servico)));
        } else if (em(modelo, {2, 5, 9, 3})) {
            if (fontes.indiceImpressora) codigo = fontes.indiceImpressora(taxa, item.servico);
        } else if (em(modelo, {7, 10})) {
            if (fontes.indiceTabela) codigo = QString::number(fontes.indiceTabela(item.aliquota, !item.servico));
        } else if (em(modelo, {25, 27, 28})) {
            if (fontes.codigoTabela) codigo = fontes.codigoTabela(item.aliquota, !item.servico);
        } else if (em(modelo, {8, 15, 16, 23})) {
            codigo = taxa;
            if (modelo == 16 && item.servico)
                codigo = fontes.servicoModelo16ComTaxa ? QStringLiteral("S") + IntToStrZeros(4, item.aliquota.bruto() / 100)
                                                       : QStringLiteral("ISS");
        }
    }
    if (item.aliquota == NaoTributado && conhecido && *c.naoTributado) codigo = QString::fromLatin1(c.naoTributado);
    if (item.aliquota == Isento && conhecido && *c.isento) codigo = QString::fromLatin1(c.isento);
    return codigo;
}
