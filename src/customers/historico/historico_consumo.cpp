#include "customers/historico/historico_consumo.h"

#include "common/campos.h"
#include "common/valores.h"

#include <QDate>

namespace {

struct Fueling {
    int64_t odometro = 0;
    Valor volume;
};

Fueling leiaLinha(const QString& linha) {
    QStringList f;
    SepareCamposMinimo(DelimitadorCampos, linha, f, 9);
    return {f.at(6).trimmed().toLongLong(), TextoToValor3Dec(f.at(8))};
}

// One decimal, cut, with a decimal comma.
QString umaCasa(Valor media) {
    const QString t = ValorToTexto(media.corte(1));  // "12,30"
    return t.left(t.size() - 1);
}

Valor media(int64_t distancia, Valor volume) { return Valor::deInteiro(distancia).divididoPor(volume); }

}  // namespace

std::vector<LinhaHistoricoPlaca> CarregueHistoricoPlaca(const QStringList& historico) {
    static const char* const dias[] = {"SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"};
    std::vector<Fueling> lidos;
    for (const QString& l : historico) lidos.push_back(leiaLinha(l));
    std::vector<LinhaHistoricoPlaca> linhas;
    for (qsizetype i = 0; i < historico.size(); ++i) {
        QStringList f;
        SepareCamposMinimo(DelimitadorCampos, historico.at(i), f, 9);
        LinhaHistoricoPlaca r;
        const QDate data = QDate::fromString(f.at(2), QStringLiteral("dd/MM/yyyy"));
        r.data = data.isValid() ? data.toString(QStringLiteral("dd/MM/yy")) + " (" + dias[data.dayOfWeek() - 1] + ')'
                                : f.at(2);
        r.cupom = IntToStrZeros(6, f.at(1).toLongLong());
        r.volume = f.at(8);
        const int64_t d = lidos[size_t(i)].odometro;
        r.km = d > 0 ? ValorToTextoMilhar(0, Valor::deInteiro(d)) : QStringLiteral("-");
        Valor v = lidos[size_t(i)].volume;
        Valor m;
        if (v > Valor() && d > 0 && i + 1 < historico.size()) {
            for (qsizetype k = i + 1; k < historico.size(); ++k) {
                const Fueling& o = lidos[size_t(k)];
                if (k == i + 1 && o.odometro >= d) break;
                if (o.odometro > 0 && o.odometro < d && o.volume > Valor()) {
                    m = media(d - o.odometro, v);
                    if (m > Valor()) break;
                }
                v = v + o.volume;
            }
        }
        r.media = m > Valor() ? umaCasa(m) : QStringLiteral("-");
        linhas.push_back(r);
    }
    return linhas;
}

bool CalculeMediaKmPorLitroHistorico(const QStringList& historico, int32_t odometro, Valor volume, int colunas,
                                     QString& texto) {
    texto.clear();
    if (odometro <= 0 || volume <= Valor()) return false;
    Valor atual, anterior, acumulado;
    int64_t referencia = 0;
    for (const QString& l : historico) {
        const Fueling f = leiaLinha(l);
        if (f.odometro > 0 && atual == Valor()) {
            atual = media(odometro - f.odometro, volume + acumulado);
            referencia = f.odometro;
            acumulado = f.volume;
        } else if (f.odometro > 0 && atual > Valor() && acumulado > Valor()) {
            anterior = media(referencia - f.odometro, acumulado);
            break;
        } else {
            acumulado = acumulado + f.volume;
        }
    }
    const Valor limite = Valor::deInteiro(100);
    if (atual > limite) atual = Valor();
    if (anterior > limite) anterior = Valor();
    if (atual <= Valor()) return false;
    if (anterior > Valor())
        texto = "MEDIA ANTERIOR " + umaCasa(anterior) +
                (colunas == 48 ? QStringLiteral("KM/L. MEDIA ATUAL ") : QStringLiteral("KM/L. ATUAL ")) + umaCasa(atual) +
                "KM/L.";
    else
        texto = "MEDIA ATUAL " + umaCasa(atual) + " KM/L.";
    texto = texto.leftJustified(colunas, ' ', true);
    return true;
}
