#include "dfe/simulador/regras_sefaz.h"

#include "dfe/simulador/verificacao_sefaz.h"

#include <initializer_list>

namespace {

// A decimal of the layout ("123.4567", up to ten decimals, as the schema lets it) held exactly in
// ten-billionths; a text that is no such number reads as 0 (the schema refused it before).
using Decimal = __int128;
constexpr int Casas = 10;

Decimal potencia(int n) {
    Decimal p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

const Decimal Unidade = potencia(Casas);
const Decimal Centavo = Unidade / 100;

Decimal decimal(const QString& texto) {
    const QString t = texto.trimmed();
    Decimal inteiro = 0, fracao = 0;
    int casas = 0;
    bool ponto = false, negativo = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (i == 0 && c == u'-') {
            negativo = true;
        } else if (c == u'.' && !ponto) {
            ponto = true;
        } else if (c.isDigit() && (!ponto || casas < Casas)) {
            if (ponto) {
                fracao = fracao * 10 + c.digitValue();
                ++casas;
            } else {
                inteiro = inteiro * 10 + c.digitValue();
            }
        } else {
            return 0;
        }
    }
    const Decimal v = inteiro * Unidade + fracao * potencia(Casas - casas);
    return negativo ? -v : v;
}

Decimal valor(xmlNodePtr no, std::initializer_list<const char*> caminho) { return decimal(TextoSefaz(no, caminho)); }

Decimal absoluto(Decimal v) { return v < 0 ? -v : v; }

// The product of two decimals, back in ten-billionths (exact for the layout's places).
Decimal produto(Decimal a, Decimal b) { return a * b / Unidade; }

QString texto(Decimal v) {
    const bool negativo = v < 0;
    v = absoluto(v) / Centavo;
    const qint64 centavos = qint64(v);
    return (negativo ? QStringLiteral("-") : QString()) + QString::number(centavos / 100) + u'.' +
           QString::number(centavos % 100).rightJustified(2, u'0');
}

// The ICMS group of an item (ICMS00, ICMSSN102, ...), whatever its situation.
xmlNodePtr grupoICMS(xmlNodePtr det) {
    xmlNodePtr icms = CaminhoSefaz(det, {"imposto", "ICMS"});
    if (!icms) return nullptr;
    for (xmlNodePtr f = icms->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE) return f;
    return nullptr;
}

// The fuel CFOPs of the authority's table.
bool cfopCombustivel(int cfop) {
    const int r = cfop % 1000;
    switch (cfop / 1000) {
    case 1:
    case 2: return (r >= 651 && r <= 653) || (r >= 658 && r <= 664);
    case 3: return r >= 651 && r <= 653;
    case 5:
    case 6: return r >= 651 && r <= 667;
    case 7: return r == 651 || r == 654 || r == 667;
    default: return false;
    }
}

RegraSefaz recusa(int cStat, const QString& motivo) { return {cStat, QStringLiteral("Rejeição: ") + motivo}; }

}  // namespace

RegraSefaz ConfiraRegrasSefaz(xmlNodePtr inf) {
    const bool nfce = TextoSefaz(inf, {"ide", "mod"}) == QLatin1String("65");
    Decimal vProd = 0, vDesc = 0, vOutro = 0, vFrete = 0, vSeg = 0, vBC = 0, vICMS = 0, vICMSDeson = 0;
    for (xmlNodePtr det = inf->children; det; det = det->next) {
        if (det->type != XML_ELEMENT_NODE || !xmlStrEqual(det->name, BAD_CAST "det")) continue;
        const QString n = AtributoSefaz(det, "nItem");
        xmlNodePtr prod = FilhoSefaz(det, "prod");
        const Decimal item = valor(prod, {"vProd"});
        // A cent either way for the rounding of the product to the cent.
        if (absoluto(produto(valor(prod, {"qCom"}), valor(prod, {"vUnCom"})) - item) > Centavo)
            return recusa(629, QStringLiteral("Valor do Produto difere do produto Valor Unitário de Comercialização e "
                                              "Quantidade Comercial [nItem:%1]").arg(n));
        if (absoluto(produto(valor(prod, {"qTrib"}), valor(prod, {"vUnTrib"})) - item) > Centavo)
            return recusa(630, QStringLiteral("Valor do Produto difere do produto Valor Unitário de Tributação e "
                                              "Quantidade Tributável [nItem:%1]").arg(n));
        const int cfop = TextoSefaz(prod, {"CFOP"}).toInt();
        xmlNodePtr comb = FilhoSefaz(prod, "comb");
        if (cfopCombustivel(cfop) && !comb)
            return recusa(660, QStringLiteral("CFOP de Combustível e não informado grupo de combustível da NF-e [nItem:%1]").arg(n));
        const QString anp = TextoSefaz(comb, {"cProdANP"});
        // Liquefied gases are sold without totalizers; every other fuel to a consumer has them.
        if (comb && nfce && anp != QLatin1String("210203001") && anp != QLatin1String("210203002")) {
            xmlNodePtr encerrante = FilhoSefaz(comb, "encerrante");
            if (!encerrante)
                return recusa(378, QStringLiteral("Grupo de Combustível sem a informação de Encerrante [nItem:%1]").arg(n));
            if (valor(encerrante, {"vEncFin"}) <= valor(encerrante, {"vEncIni"}))
                return recusa(380, QStringLiteral("Valor do Encerrante final não é superior ao Encerrante inicial [nItem:%1]").arg(n));
        }
        if (TextoSefaz(prod, {"indTot"}) == QLatin1String("1")) vProd += item;
        vDesc += valor(prod, {"vDesc"});
        vOutro += valor(prod, {"vOutro"});
        vFrete += valor(prod, {"vFrete"});
        vSeg += valor(prod, {"vSeg"});
        xmlNodePtr icms = grupoICMS(det);
        vBC += valor(icms, {"vBC"});
        vICMS += valor(icms, {"vICMS"});
        vICMSDeson += valor(icms, {"vICMSDeson"});
    }
    xmlNodePtr tot = CaminhoSefaz(inf, {"total", "ICMSTot"});
    const auto confira = [&](const char* campo, Decimal soma, int cStat, const char* nome) -> RegraSefaz {
        const Decimal informado = valor(tot, {campo});
        if (informado == soma) return {};
        return recusa(cStat, QStringLiteral("Total %1 difere do somatório dos itens [%2: %3, itens: %4]")
                                 .arg(QLatin1String(nome), QLatin1String(campo), texto(informado), texto(soma)));
    };
    for (const RegraSefaz& r : {confira("vBC", vBC, 531, "da BC ICMS"), confira("vICMS", vICMS, 532, "do ICMS"),
                                confira("vProd", vProd, 564, "do Produto / Serviço"), confira("vDesc", vDesc, 537, "do Desconto"),
                                confira("vFrete", vFrete, 535, "do Frete"), confira("vSeg", vSeg, 536, "do Seguro"),
                                confira("vOutro", vOutro, 604, "do vOutro"), confira("vICMSDeson", vICMSDeson, 795, "do ICMS desonerado")})
        if (r.cStat != 0) return r;
    const Decimal vNF = valor(tot, {"vNF"});
    const Decimal partes = valor(tot, {"vProd"}) - valor(tot, {"vDesc"}) - valor(tot, {"vICMSDeson"}) + valor(tot, {"vST"}) +
                           valor(tot, {"vFCPST"}) + valor(tot, {"vFrete"}) + valor(tot, {"vSeg"}) + valor(tot, {"vOutro"}) +
                           valor(tot, {"vII"}) + valor(tot, {"vIPI"}) + valor(tot, {"vIPIDevol"});
    if (vNF != partes)
        return recusa(610, QStringLiteral("Total da NF difere do somatório dos Valores compõe o valor Total da NF "
                                          "[vNF: %1, somatório: %2]").arg(texto(vNF), texto(partes)));
    xmlNodePtr pag = FilhoSefaz(inf, "pag");
    Decimal pago = 0;
    for (xmlNodePtr d = pag ? pag->children : nullptr; d; d = d->next)
        if (d->type == XML_ELEMENT_NODE && xmlStrEqual(d->name, BAD_CAST "detPag")) pago += valor(d, {"vPag"});
    xmlNodePtr troco = FilhoSefaz(pag, "vTroco");
    const Decimal vTroco = troco ? decimal(TextoSefaz(troco)) : 0;
    if (nfce && pago < vNF)
        return recusa(865, QStringLiteral("Total dos pagamentos menor que o total da nota [pagamentos: %1, vNF: %2]")
                               .arg(texto(pago), texto(vNF)));
    if (nfce && pago > vNF && !troco)
        return recusa(866, QStringLiteral("Ausência de troco quando o valor dos pagamentos informados for maior que o "
                                          "total da nota"));
    if (troco && vTroco != pago - vNF)
        return recusa(869, QStringLiteral("Valor do troco incorreto [vTroco: %1, pagamentos - vNF: %2]")
                               .arg(texto(vTroco), texto(pago - vNF)));
    return {};
}
