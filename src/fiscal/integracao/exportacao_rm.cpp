#include "fiscal/integracao/exportacao_rm.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"

#include <QDateTime>

namespace {

const QString ZeroRM = QStringLiteral("0000000000.0000");

// Builds a line field by field; a field wider than its place spoils the line.
class LinhaRM {
public:
    LinhaRM& texto(int largura, const QString& t) {
        if (t.size() > largura) ok_ = false;
        linha_ += t.left(largura).leftJustified(largura, u' ');
        return *this;
    }
    LinhaRM& brancos(int largura) { return texto(largura, QString()); }
    LinhaRM& zeros(int largura, const QString& t) {
        if (t.size() > largura) ok_ = false;
        linha_ += t.rightJustified(largura, u'0').left(largura);
        return *this;
    }
    LinhaRM& numero(Valor v) {
        const auto n = NumeroRM(v);
        if (!n) ok_ = false;
        linha_ += n.value_or(ZeroRM);
        return *this;
    }
    LinhaRM& repita(int vezes, const QString& t) {
        for (int i = 0; i < vezes; ++i) linha_ += t;
        return *this;
    }
    std::optional<QString> pronta() const {
        if (!ok_ || linha_.size() != TamanhoLinhaRM) return std::nullopt;
        return linha_;
    }

private:
    QString linha_;
    bool ok_ = true;
};

}  // namespace

std::optional<QString> NumeroRM(Valor v) {
    if (v < Valor()) return std::nullopt;
    const QString t = ValorToTextoPonto4Dec(v);
    if (t.size() > 15) return std::nullopt;
    return t.rightJustified(15, u'0');
}

QVector<EntradaRM> EntradasRM(const QVector<RegReducaoZAliquota>& totalizadores, Valor* canc, Valor* desc) {
    QVector<EntradaRM> entradas{EntradaRM{true, Valor(), Valor()}};
    for (const RegReducaoZAliquota& t : totalizadores) {
        const QString codigo = t.leia<"TOTALIZADOR">().trimmed();
        const Valor valor = t.leia<"VALOR">();
        if (codigo == QLatin1String("F")) entradas[0].valor = valor;
        else if (codigo == QLatin1String("CANC")) { if (canc) *canc = valor; }
        else if (codigo == QLatin1String("DESC")) { if (desc) *desc = valor; }
        else {
            bool ok = false;
            const Valor aliquota = TextoToValor(codigo, &ok);
            if (ok && aliquota > Valor()) entradas.append({false, valor, aliquota});
        }
    }
    return entradas;
}

QStringList LinhasZRM(const RegReducaoZ& z, const QVector<RegReducaoZAliquota>& totalizadores,
                      const ConfiguracaoRM& config, const QString& serieECF, const QString& uf) {
    bool okColigada = false, okMaquina = false;
    const int coligada = config.coligada.toInt(&okColigada);
    const int maquina = config.maquina.toInt(&okMaquina);
    if (!okColigada || !okMaquina || coligada < 0 || maquina < 0) return {};
    Valor canc, desc;
    const QVector<EntradaRM> entradas = EntradasRM(totalizadores, &canc, &desc);
    Valor soma;
    for (const EntradaRM& e : entradas) soma += e.valor;
    const QString data = DiaSerialToData(z.leia<"DATA">());
    const QString primeiroCOO = QString::number(z.leia<"PRIMEIROCOO">());
    const QString ultimoCOO = QString::number(z.leia<"ULTIMOCOO">());
    QStringList linhas;
    int numero = 0;
    for (const EntradaRM& e : entradas) {
        const bool primeira = numero == 0;
        ++numero;
        const Valor icms = e.valor.vezes(e.aliquota).divididoPor(Valor::deInteiro(100));
        LinhaRM l;
        l.texto(1, QStringLiteral("L")).zeros(5, QString::number(coligada)).zeros(25, config.filial).texto(1, QStringLiteral("S"))
            .zeros(5, QString::number(coligada)).texto(25, QStringLiteral("C00000"))
            .texto(20, e.substituicao ? QStringLiteral("5.656.01") : QStringLiteral("5.102.01"))
            .texto(10, data).texto(10, data).texto(10, data).texto(10, QStringLiteral("CF"))
            .texto(4, serieECF.right(4)).zeros(5, QString::number(numero)).texto(15, ultimoCOO).texto(2, uf)
            .brancos(6).texto(1, QStringLiteral("C")).brancos(31).texto(1, QStringLiteral("0")).brancos(15)
            .numero(e.valor).repita(6, ZeroRM).numero(e.valor);
        if (e.substituicao) l.repita(5, ZeroRM);
        else l.numero(e.valor).repita(1, ZeroRM).numero(e.valor).numero(e.aliquota).numero(icms);
        l.repita(1, ZeroRM);
        if (e.substituicao) l.numero(e.valor);
        else l.repita(1, ZeroRM);
        l.repita(8, ZeroRM).brancos(10).texto(10, QStringLiteral("0000000000")).brancos(110).texto(1, QStringLiteral("0"))
            .brancos(320).repita(4, QStringLiteral("000000000000.00")).brancos(40)
            .texto(1, QStringLiteral("D")).texto(1, QStringLiteral("N")).texto(1, QStringLiteral("N")).brancos(1)
            .texto(1, QStringLiteral("S")).brancos(45).texto(1, QStringLiteral("N")).brancos(41).texto(1, QStringLiteral("N"));
        if (primeira) l.zeros(5, QString::number(entradas.size())).numero(soma);
        else l.brancos(5).brancos(15);
        l.texto(10, primeiroCOO).texto(10, ultimoCOO).zeros(3, QString::number(maquina)).repita(3, ZeroRM).brancos(24)
            .repita(1, ZeroRM).brancos(30).repita(1, ZeroRM).brancos(35)
            .texto(12, QString::number(z.leia<"REDUCOES">())).numero(z.leia<"GTINICIAL">()).numero(z.leia<"GTFINAL">());
        if (primeira) l.numero(canc).numero(desc);
        else l.repita(2, ZeroRM);
        l.brancos(342).texto(1, QStringLiteral("0")).brancos(40).repita(2, ZeroRM).brancos(56).texto(2, uf)
            .repita(1, ZeroRM).brancos(125).repita(1, ZeroRM).brancos(37).texto(1, QStringLiteral("0")).brancos(1)
            .repita(1, ZeroRM).texto(1, QStringLiteral("1")).repita(1, ZeroRM).texto(10, primeiroCOO).texto(10, ultimoCOO)
            .brancos(326).zeros(10, QString::number(z.leia<"CUPONSCANCELADOS">()))
            .zeros(5, QString::number(z.leia<"REINICIOS">()));
        const auto pronta = l.pronta();
        if (!pronta) return {};
        linhas << *pronta;
    }
    return linhas;
}

bool MonteLinhasRM(int32_t diaDe, int32_t diaAte, const ConfiguracaoRM& config, QStringList& linhas) {
    QVector<RegReducaoZ> zs;
    if (!LeiaReducoesZ(diaDe, diaAte, 0, zs)) return false;
    const EstadoMain& e = frmMain();
    for (const RegReducaoZ& z : zs) {
        const QStringList daZ = LinhasZRM(z, ReturnAliquotasZ(z.chave()), config, e.NumeroSerieECF, e.UF);
        if (daZ.isEmpty()) return false;
        linhas << daZ;
    }
    return !linhas.isEmpty();
}

QString NomeArquivoRM(const QDateTime& agora) {
    return QStringLiteral("INTEGRACAO_RM_") + agora.toString(QStringLiteral("ddMMyyyy_HHmmss")) + QStringLiteral(".TXT");
}
