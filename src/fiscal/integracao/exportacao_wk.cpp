#include "fiscal/integracao/exportacao_wk.h"

#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"

#include <QSet>

#include <cstdlib>

namespace {

const QString Zero2 = QStringLiteral("0.00");
const QString Zero = QStringLiteral("0");

// Half away from zero to that many decimals (0..3).
Valor arredonde(Valor v, int decimais) {
    int64_t passo = 1;
    for (int i = decimais; i < 4; ++i) passo *= 10;
    const int64_t b = v.bruto();
    const int64_t m = (b < 0 ? -b : b) + passo / 2;
    const int64_t r = m / passo * passo;
    return Valor::deBruto(b < 0 ? -r : r);
}

QString cst(Valor aliquota) { return aliquota == Valor() ? QStringLiteral("060") : QStringLiteral("000"); }
QString inteiro(Valor v) { return QString::number(v.parteInteira()); }
void repita(QStringList& l, const QString& c, int n) {
    for (int i = 0; i < n; ++i) l << c;
}

QString linhaProduto(const RegProduto& p) {
    const int tipo = p.leia<"TIPO">();
    const QString codigo = CodigoProdutoWK(tipo, p.leia<"CODIGOPEMU">());
    QString descricao = p.leia<"DESCRICAO">();
    if (tipo != 1 && descricao.size() <= 1) descricao = p.leia<"FIGURACAO">();
    const Valor aliquota = p.leia<"ALIQUOTAICMS">();
    QStringList c{QStringLiteral("I"), codigo, codigo, descricao.left(45), QStringLiteral("UN")};
    repita(c, Zero2, 3);
    c << inteiro(aliquota);
    repita(c, Zero2, 2);
    c << QStringLiteral("06") << cst(aliquota);
    repita(c, Zero, 2);
    c << (tipo == 1 ? Zero : Zero2) << QStringLiteral("41");
    repita(c, Zero, 3);
    c << codigo << QStringLiteral("9999");
    repita(c, Zero, 3);
    return LinhaWK(c);
}

// The day's Z summary, empty when the day has no Z record.
QString linhaResumoDia(int32_t dia) {
    QVector<RegReducaoZ> zs;
    if (!LeiaReducoesZ(dia, dia, 0, zs) || zs.isEmpty()) return {};
    const RegReducaoZ& z = zs.first();
    Valor desc, canc;
    for (const RegReducaoZAliquota& t : ReturnAliquotasZ(z.chave())) {
        const QString nome = t.leia<"TOTALIZADOR">().trimmed();
        if (nome == QLatin1String("DESC")) desc = t.leia<"VALOR">();
        else if (nome == QLatin1String("CANC")) canc = t.leia<"VALOR">();
    }
    return LinhaWK({QStringLiteral("M"), ValorWK(z.leia<"GTFINAL">()).rightJustified(14, u'0'),
                    ValorWK(z.leia<"GTINICIAL">()).rightJustified(14, u'0'), ValorWK(desc), ValorWK(canc), Zero2, Zero,
                    QString::number(z.leia<"REDUCOES">()), QString::number(z.leia<"REINICIOS">())});
}

}  // namespace

QString CodigoProdutoWK(int tipo, int32_t codigo) {
    const QString texto = QString::number(codigo);
    switch (tipo) {
    case 0: return texto.rightJustified(5, u'0').left(5);
    case 1: return QStringLiteral("1") + texto.rightJustified(4, u'0');
    case 2: return QStringLiteral("2") + texto.rightJustified(4, u'0');
    default: return {};
    }
}

QString CFOPItemWK(Valor aliquota) {
    if (aliquota == Valor()) return QStringLiteral("5.656.01.01");
    if (aliquota == Valor::deInteiro(18) || aliquota == Valor::deInteiro(12) || aliquota == Valor::deInteiro(25))
        return QStringLiteral("5.102.01.01");
    return QStringLiteral("5.102.01.02");
}

Valor ImpostoItemWK(Valor total, Valor aliquota) {
    return arredonde(total.vezes(aliquota).divididoPor(Valor::deInteiro(100)), 2);
}

QString ValorWK(Valor v) { return ValorToTextoPonto(arredonde(v, 2)); }

QString LinhaWK(const QStringList& campos) {
    QStringList aspas;
    aspas.reserve(campos.size());
    for (const QString& c : campos) aspas << u'"' + c + u'"';
    return aspas.join(u',');
}

QStringList MonteProdutosWK() {
    QStringList linhas;
    const QString pasta = frmMain().PastaDados;
    auto dat = abraArquivoRegistros(caminho(pasta, QStringLiteral("PRODUTOS.DAT")), RegProduto::Tamanho,
                                    ModoAbertura::Leitura);
    if (!dat) return linhas;
    const int64_t n = dat->quantidade();
    if (n > 0 && dat->posicione(0)) {
        RegProduto p;
        for (int64_t i = 0; i < n && dat->leia(p.dados()); ++i) {
            const int tipo = p.leia<"TIPO">();
            if (tipo == 0 || tipo == 2) linhas << linhaProduto(p);
        }
    }
    auto idx = abraArquivoRegistros(caminho(pasta, QStringLiteral("PRODUTOS.IDX")), RegIndiceDescricaoProduto::Tamanho,
                                    ModoAbertura::Leitura);
    if (!idx) return linhas;
    const int64_t m = idx->quantidade();
    QSet<int32_t> vistos;
    QVector<RegIndiceDescricaoProduto> entradas;
    if (m > 0 && idx->posicione(0)) {
        RegIndiceDescricaoProduto e;
        for (int64_t i = 0; i < m && idx->leia(e.dados()); ++i) entradas << e;
    }
    for (const RegIndiceDescricaoProduto& e : entradas) {
        if (e.leia<"TIPO">() != 1) continue;
        const int32_t codigo = e.leia<"CODIGOPEMU">();
        if (vistos.contains(codigo)) continue;
        vistos.insert(codigo);
        RegProduto p;
        if (BusqueRegistroPorChave(*dat, e.leia<"INDEXFIELD">(), p) >= 0 && p.chave() == e.leia<"INDEXFIELD">())
            linhas << linhaProduto(p);
    }
    return linhas;
}

ResultadoMovimentoWK MonteMovimentoWK(int32_t diaDe, int32_t diaAte, const QString& municipio, LinhasWK& linhas) {
    auto idx = abraArquivoRegistros(ArquivoCupomIDX(), RegCupomIDX::Tamanho, ModoAbertura::Leitura);
    if (!idx) return ResultadoMovimentoWK::SemIndice;
    auto cab = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura);
    auto itensDat = abraArquivoRegistros(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, ModoAbertura::Leitura);
    const int64_t n = idx->quantidade();
    if (n < 0) return ResultadoMovimentoWK::FalhaPosicao;
    QVector<RegCupomIDX> entradas;
    if (n > 0) {
        if (!idx->posicione(0)) return ResultadoMovimentoWK::FalhaPosicao;
        RegCupomIDX e;
        for (int64_t i = 0; i < n; ++i) {
            if (!idx->leia(e.dados())) return ResultadoMovimentoWK::FalhaPosicao;
            entradas << e;
        }
    }
    QString anterior;
    int32_t diaResumo = 0;
    QString resumo;
    for (const RegCupomIDX& e : entradas) {
        const int32_t dia = e.leia<"DIA">();
        if (dia < diaDe) continue;
        if (dia > diaAte) break;
        RegCupom c;
        const int32_t chave = e.leia<"INDEXFIELD">();
        if (!cab || BusqueRegistroPorChave(*cab, chave, c) < 0 || c.chave() != chave) continue;
        QVector<RegCupomProduto> itens;
        if (itensDat)
            PercorraRegistrosDaChave<LayoutCupomProduto>(itensDat.get(), chave, [&](const RegCupomProduto& i) {
                itens << i;
                return false;
            });
        const QString coo = QString::number(c.leia<"NUMERO_COO">());
        const QString data = c.leia<"DATA">();
        const Valor total = c.leia<"TOTAL">();
        const int32_t diaCupom = DataToDiaSerial(data);
        for (const RegCupomProduto& i : itens) {
            const Valor aliquota = i.leia<"ALIQUOTA_ICMS">();
            const bool st = i.leia<"ICMSST">();
            const Valor imposto = ImpostoItemWK(i.leia<"TOTAL">(), aliquota);
            const QString cfop = CFOPItemWK(aliquota);
            QStringList d{QStringLiteral("I"), QString(), cfop, coo, QStringLiteral("CF"), QStringLiteral("ECF"), data, data,
                          inteiro(aliquota), ValorWK(total), QStringLiteral("N"), st ? Zero2 : ValorWK(total),
                          st ? Zero2 : ValorWK(imposto), Zero2, st ? ValorWK(total) : Zero2};
            repita(d, Zero2, 6);
            d << QString();
            repita(d, Zero, 5);
            d << QStringLiteral("N") << coo << QStringLiteral("MG") << QStringLiteral("MG") << municipio;
            repita(d, Zero, 3);
            d << data;
            const QString documento = LinhaWK(d);
            if (documento != anterior) {
                linhas.documentos << documento;
                if (diaCupom != diaResumo) {
                    diaResumo = diaCupom;
                    resumo = linhaResumoDia(diaCupom);
                }
                if (!resumo.isEmpty()) linhas.documentos << resumo;
            }
            anterior = documento;
            const QString codigo = CodigoProdutoWK(i.leia<"TIPOITEM">(), i.leia<"PRODUTO_CODPEMU">());
            QStringList it{QStringLiteral("I"), QStringLiteral("S"), QString(), coo, QStringLiteral("ECF"), cfop, codigo,
                           QString(), ValorToTextoPonto3Dec(arredonde(i.leia<"QUANTIDADE">(), 3)),
                           ValorWK(i.leia<"TOTAL">()), inteiro(aliquota), ValorWK(imposto), Zero2,
                           QString::number(i.leia<"NUMERO_ITEM">()), Zero2, Zero, Zero2, codigo};
            repita(it, Zero2, 5);
            it << cst(aliquota);
            linhas.itens << LinhaWK(it);
        }
    }
    return ResultadoMovimentoWK::Feito;
}

QString NomeArquivoWK(const QString& prefixo, const QString& municipio, const QString& de, const QString& ate,
                      const QString& hora) {
    auto semSinais = [](QString t) { return t.remove(u'/').remove(u':'); };
    return prefixo + u' ' + municipio + u' ' + semSinais(de) + u' ' + semSinais(ate) + u' ' + semSinais(hora) +
           QStringLiteral(".TXT");
}
