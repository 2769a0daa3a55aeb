#include "reports/media_consumo.h"

#include "common/campos.h"
#include "common/valores.h"

namespace {

struct Abastecimento {
    QString data;
    int32_t odometro = 0;
    Valor quantidade;
};

Abastecimento Leia(const QString& linha) {
    QStringList f;
    SepareCamposMinimo(DelimitadorCampos, linha, f, 9);
    return {f[2].trimmed(), TextoToInteiro(f[6].trimmed()), TextoToValor3Dec(f[8].trimmed())};
}

Valor Km(int32_t de, int32_t ate, Valor quantidade) {
    return Valor::deInteiro(int64_t(de) - ate).divididoPor(quantidade);
}

const Valor Cem = Valor::deInteiro(100);

QString UmaCasa(Valor v) { return v >= Cem ? QStringLiteral("?") : ValorToTextoMilhar(1, v); }

}  // namespace

bool CalculeConsumo(const QStringList& historico, ConsumoPlaca& c) {
    c = ConsumoPlaca();
    if (historico.size() < 2) return false;
    const Abastecimento primeiro = Leia(historico[0]);
    if (primeiro.quantidade <= Valor()) return false;
    int32_t o1 = 0;
    Valor q1;
    for (int i = 1; i < historico.size(); ++i) {
        if (c.ConsumoAtual > Valor() && c.ConsumoAnterior > Valor()) break;
        const Abastecimento a = Leia(historico[i]);
        // A coupon without fuel between two fill-ups tells nothing of the distance.
        if (a.quantidade <= Valor()) continue;
        if (c.ConsumoAtual == Valor()) {
            c.ConsumoAtual = Km(primeiro.odometro, a.odometro, primeiro.quantidade);
            o1 = a.odometro;
            q1 = a.quantidade;
        } else {
            c.ConsumoAnterior = Km(o1, a.odometro, q1);
            c.DataAnterior = a.data;
        }
    }
    return c.ConsumoAtual > Valor();
}

TextosConsumo MonteTextosConsumo(const ConsumoPlaca& c) {
    TextosConsumo t;
    if (c.ConsumoAnterior > Valor()) {
        t.comAnterior = true;
        t.linhaAnterior = QStringLiteral("Consumo em ") + c.DataAnterior + QStringLiteral(":            Km/L/m3");
        t.anterior = UmaCasa(c.ConsumoAnterior);
        t.exibir = true;
    }
    if (c.ConsumoAtual > Valor()) {
        t.atual = UmaCasa(c.ConsumoAtual);
        t.exibir = true;
        if (c.ConsumoAnterior > Valor()) {
            // A typing slip in the odometer gives an absurd figure: nothing to compare with it.
            const Valor atual = c.ConsumoAtual > Cem ? Valor() : c.ConsumoAtual;
            const Valor anterior = c.ConsumoAnterior > Cem ? Valor() : c.ConsumoAnterior;
            if (atual > Valor() && anterior > Valor()) {
                const Valor variacao = atual.vezes(Cem).divididoPor(anterior) - Cem;
                if (variacao > Valor()) {
                    t.variacao = QStringLiteral("Houve uma queda de ") + ValorToTextoMilhar(1, variacao) +
                                 QStringLiteral("% no consumo.");
                } else if (variacao == Valor()) {
                    t.variacao = QStringLiteral("O consumo se manteve estável.");
                } else {
                    t.variacao = QStringLiteral("Houve um aumento de ") + ValorToTextoMilhar(1, -variacao) +
                                 QStringLiteral("% no consumo.");
                    t.corVariacao = TextosConsumo::Cor::Amarelo;
                }
            }
            t.corAtual = anterior > atual ? TextosConsumo::Cor::Amarelo : TextosConsumo::Cor::Lima;
        }
    }
    return t;
}
