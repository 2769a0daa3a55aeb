// The older SINTEGRA generator, run while SINTEGRA_VERSAO_1.ON is in the data folder: 60M and 60A
// from the Z records and their totalizer lines, 60D, 60I, 60R and 75 straight from the printer
// coupons of the days that have a Z, no 50, 54 or 61; problems gathered in an error list.
#include "fiscal/legal/sintegra_versao1.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "fiscal/legal/campos_legais.h"
#include "fiscal/legal/documentos_periodo.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace sintegra_versao1 {

Valor icms(Valor base, Valor aliquota) {
    return ArredondeValor(2, base.vezes(aliquota).divididoPor(Valor::deInteiro(100)));
}

QString centralize(const QString& t) {
    const int antes = std::max<int>(0, (40 - int(t.size())) / 2);
    return (QString(antes, u' ') + t).leftJustified(40, u' ');
}

// The fuel's code inside a fuel item's barcode: its digits 4 to 6 of the 13-digit text.
int64_t codigoCombustivel(Valor codigo) { return ValorToTextoLargura(13, codigo).mid(3, 3).toLongLong(); }

bool tributado(const RegCupomProduto& p) {
    const Valor a = p.leia<"ALIQUOTA_ICMS">();
    return a > Valor() && a < Valor::deInteiro(900) && !p.leia<"ICMSST">();
}

// The situation of 60D and 60R: F by default, the rate of a taxed item, ISS for a service, N or
// I for the markers.
QString situacaoResumo(const RegCupomProduto& p) {
    QString s = QStringLiteral("F");
    if (tributado(p)) s = ValorToTexto(p.leia<"ALIQUOTA_ICMS">());
    if (p.leia<"TIPOITEM">() == 2) s = QStringLiteral("ISS");
    if (!p.leia<"ICMSST">()) {
        if (p.leia<"ALIQUOTA_ICMS">() == Valor::deInteiro(998)) s = QStringLiteral("N");
        if (p.leia<"ALIQUOTA_ICMS">() == Valor::deInteiro(999)) s = QStringLiteral("I");
    }
    return s;
}

// A situation as written: a rate in hundredths, a text left-aligned, a number below 1 as blanks.
QString situacaoEscrita(const QString& s, bool* taxa = nullptr) {
    bool numero = false;
    const Valor v = TextoToValor(s);
    s.toDouble(&numero);
    numero = numero || s.contains(u',');
    if (taxa) *taxa = numero && v >= Valor::deInteiro(1);
    if (!numero) return TextoLegal(s, 4);
    if (v < Valor::deInteiro(1)) return QString(4, u' ');
    return NumeroLegal(4, v.bruto() / 100);
}

struct Soma {
    Valor quantidade, valor, base, icms;
    QString situacao;
};

}  // namespace sintegra_versao1

bool GereArquivoSintegraVersao1(const DadosSintegra& d, const QString& caminho, bool valorUnitarioNo60I,
                                QStringList& erros) {
    using namespace sintegra_versao1;
    erros = {centralize(QStringLiteral("LISTA DE ERROS OCORRIDOS DURANTE A")),
             centralize(QStringLiteral("GERAÇÃO DO ARQUIVO MAGNÉTICO DO")),
             centralize(QStringLiteral("PERÍODO DE ") + DiaSerialToData(d.diaInicial) + QStringLiteral(" A ") +
                        DiaSerialToData(d.diaFinal)),
             QString(40, u'-'), QString(40, u' ')};
    const int cabecalho = int(erros.size());
    if (!QFileInfo::exists(ArquivoReducaoZIDX())) erros << QStringLiteral("NENHUMA REDUÇÃO Z FOI REGISTRADA!");
    if (!QFileInfo::exists(ArquivoCupomDAT())) erros << QStringLiteral("NENHUM CUPOM FISCAL FOI EMITIDO!");
    if (!QFileInfo::exists(ArquivoCupomProdutosDAT())) erros << QStringLiteral("ARQUIVO DE PRODUTOS DOS CUPONS NÃO ENCONTRADO!");
    if (erros.size() > cabecalho) return false;
    bool cnpjOk = false;
    TireMascara(d.cnpj).trimmed().toLongLong(&cnpjOk);
    if (!cnpjOk) {
        erros << QStringLiteral("NÚMERO DE CNPJ DO CONTRIBUINTE INVÁLIDO \"") + d.cnpj + u'"';
        return false;
    }
    QVector<RegReducaoZ> zs;
    if (!LeiaReducoesZ(d.diaInicial, d.diaFinal, 0, zs)) {
        erros << QStringLiteral("Não foi possível ler o arquivo ") + QFileInfo(ArquivoReducaoZDAT()).fileName() + u'!';
        return false;
    }
    frmMain().ProcessandoAbrir(QStringLiteral("Registro 60\rProcessando informações, aguarde..."));
    QSet<int32_t> diasComZ;
    QStringList r60M, r60A;
    // Each record of 60M, 60A, 60D and 60I with its group in front, for the merge below.
    QStringList grupo60;
    for (int32_t dia = d.diaInicial; dia <= d.diaFinal; dia = SomeDiasDiaSerial(dia, 1)) {
        bool achado = false;
        for (const RegReducaoZ& z : zs) {
            if (z.leia<"DATA">() != dia) continue;
            achado = true;
            if (z.leia<"VENDABRUTA">() <= Valor()) continue;
            const int32_t ecf = z.leia<"NUMEROECF">();
            const QString dataSerie = DataAAAAMMDD(dia) + TextoLegal(ReturnNumeroSerieECF_ByDia(ecf, dia).trimmed(), 20);
            const QString m = QStringLiteral("60M") + dataSerie + NumeroLegal(3, ecf) + QStringLiteral("2D") +
                              NumeroLegal(6, z.leia<"PRIMEIROCOO">()) + NumeroLegal(6, z.leia<"ULTIMOCOO">()) +
                              NumeroLegal(6, z.leia<"REDUCOES">()) + NumeroLegal(3, z.leia<"REINICIOS">()) +
                              CentavosLegal(16, z.leia<"VENDABRUTA">()) + CentavosLegal(16, z.leia<"GTFINAL">()) +
                              QString(37, u' ');
            r60M << m;
            grupo60 << QStringLiteral("01") + m;
            for (const RegReducaoZAliquota& l : ReturnAliquotasZ(z.chave())) {
                const QString t = l.leia<"TOTALIZADOR">().trimmed();
                if (t.startsWith(QLatin1String("ACRE")) || l.leia<"VALOR">() == Valor()) continue;
                const QString situacao = t.contains(u',') ? NumeroLegal(4, TextoToValor(t).bruto() / 100) : TextoLegal(t, 4);
                const QString a = QStringLiteral("60A") + dataSerie + situacao + CentavosLegal(12, l.leia<"VALOR">()) +
                                  QString(79, u' ');
                r60A << a;
                grupo60 << QStringLiteral("02") + a;
            }
        }
        if (achado) diasComZ.insert(dia);
        else erros << QStringLiteral("REDUÇÃO Z DO DIA ") + DiaSerialToData(dia) + QStringLiteral(" NÃO ENCONTRADA!");
    }
    // One pass over the printer coupons of the days with a Z gives 60D, 60I, 60R and 75.
    std::map<QString, Soma> s60D, s60R;
    QStringList r60I;
    QHash<QString, QString> r75;
    const QString periodo = DataAAAAMMDD(d.diaInicial) + DataAAAAMMDD(d.diaFinal);
    auto usado = [&](const RegCupom& r) {
        // NF-e and série D documents are no sales of the fiscal printer.
        return diasComZ.contains(DataToDiaSerial(r.leia<"DATA">())) && !r.leia<"CANCELADO">() &&
               r.leia<"NUMERO_COO">() > 0 && r.leia<"IDCOPIA">() > 0 && Cupom_IsCupomFiscal(r) && !Cupom_IsDFe(r);
    };
    const FalhaFonte f = PercorraDocumentosDoPeriodo(d.diaInicial, d.diaFinal, usado, [&](const RegCupom& r,
                                                                                         const QVector<RegCupomProduto>& itens) {
        if (!usado(r)) return true;
        const int32_t dia = DataToDiaSerial(r.leia<"DATA">()), ecf = r.leia<"IDCOPIA">();
        const QString dataSerie = DataAAAAMMDD(dia) + TextoLegal(ReturnNumeroSerieECF_ByDia(ecf, dia).trimmed(), 20);
        Valor percentual;
        if (r.leia<"DESCACRES">() < Valor()) {
            const Valor desconto = Valor() - r.leia<"DESCACRES">();
            percentual = desconto.vezes(Valor::deInteiro(100)).divididoPor(r.leia<"TOTAL">() + desconto);
            if (percentual < Valor()) percentual = Valor();
        }
        auto reduza = [&](Valor v) {
            return percentual > Valor() ? v - ArredondeValor(2, v.vezes(percentual).divididoPor(Valor::deInteiro(100))) : v;
        };
        int posicao = 0;
        for (const RegCupomProduto& p : itens) {
            ++posicao;
            if (p.leia<"CANCELADO">() || p.leia<"TIPOITEM">() == 4) continue;
            const Valor codigoBarras = p.leia<"PRODUTO_CODBARRAS">();
            const int64_t codigo = p.leia<"TIPOITEM">() == 1 ? codigoCombustivel(codigoBarras) : codigoBarras.parteInteira();
            const Valor total = reduza(p.leia<"TOTAL">());
            const bool taxado = tributado(p);
            const Valor imposto = taxado ? icms(total, p.leia<"ALIQUOTA_ICMS">()) : Valor();
            const QString resumo = situacaoResumo(p);
            const QString chave60D = NumeroLegal(8, dia) + NumeroLegal(13, codigo) + NumeroLegal(3, ecf);
            auto it = s60D.find(chave60D);
            if (it == s60D.end()) it = s60D.emplace(chave60D, Soma{{}, {}, {}, {}, resumo}).first;
            it->second.quantidade += p.leia<"QUANTIDADE">();
            it->second.valor += total;
            if (taxado) it->second.base += total;
            if (imposto > Valor()) it->second.icms += imposto;
            const QString chave60R = DataAAAAMMDD(dia).mid(4, 2) + DataAAAAMMDD(dia).left(4) + NumeroLegal(13, codigo);
            auto ir = s60R.find(chave60R);
            if (ir == s60R.end()) ir = s60R.emplace(chave60R, Soma{{}, {}, {}, {}, resumo}).first;
            ir->second.quantidade += p.leia<"QUANTIDADE">();
            ir->second.valor += total;
            ir->second.base += total;
            QString situacao = QStringLiteral("0000");
            if (taxado) situacao = NumeroLegal(4, p.leia<"ALIQUOTA_ICMS">().bruto() / 100);
            if (p.leia<"ICMSST">()) situacao = QStringLiteral("F");
            if (p.leia<"TIPOITEM">() == 2) situacao = QStringLiteral("ISS");
            if (!p.leia<"ICMSST">() && p.leia<"ALIQUOTA_ICMS">() == Valor::deInteiro(998)) situacao = QStringLiteral("N");
            if (!p.leia<"ICMSST">() && p.leia<"ALIQUOTA_ICMS">() == Valor::deInteiro(999)) situacao = QStringLiteral("I");
            const Valor valor60I = valorUnitarioNo60I ? ArredondeValor(2, reduza(p.leia<"PRECO_VENDA">())) : total;
            const QString i60 = QStringLiteral("60I") + dataSerie + QStringLiteral("2D") + NumeroLegal(6, r.leia<"NUMERO_COO">()) +
                                NumeroLegal(3, posicao) + NumeroLegal(14, codigo) + MilesimosLegal(13, p.leia<"QUANTIDADE">()) +
                                CentavosLegal(13, valor60I) + CentavosLegal(12, taxado ? total : Valor()) +
                                TextoLegal(situacao, 4) + CentavosLegal(12, imposto) + QString(16, u' ');
            r60I << i60;
            const QString codigo14 = NumeroLegal(14, codigo);
            if (!r75.contains(codigo14)) {
                static const char* unidades[] = {"UN", "L", "KG", "M3", "UN"};
                const int u = p.leia<"PRODUTO_UNMEDIDA">();
                const Valor a = p.leia<"ALIQUOTA_ICMS">();
                const bool comAliquota = a > Valor() && a < Valor::deInteiro(900) && !p.leia<"ICMSST">();
                r75.insert(codigo14, QStringLiteral("75") + periodo + codigo14 + QString(8, u' ') +
                                         TextoLegal(p.leia<"PRODUTO_FIGURACAO">().trimmed(), 53) +
                                         TextoLegal(QLatin1String(u >= 0 && u <= 4 ? unidades[u] : "UN"), 6) +
                                         QStringLiteral("00000") + NumeroLegal(4, comAliquota ? a.bruto() / 100 : 0) +
                                         QStringLiteral("00000") + NumeroLegal(13, 0));
            }
        }
        return true;
    });
    frmMain().ProcessandoFechar();
    if (!f.ok) {
        erros << MensagemFonteLegal(f, QStringLiteral("Arquivo magnético NÃO gerado!"));
        return false;
    }
    QStringList r60D, r60R;
    if (d.com60D)
        for (const auto& [chave, s] : s60D) {
            const int32_t dia = chave.left(8).toInt();
            const int32_t ecf = chave.mid(21, 3).toInt();
            bool taxa = false;
            const QString situacao = situacaoEscrita(s.situacao, &taxa);
            const QString linha = QStringLiteral("60D") + DataAAAAMMDD(dia) +
                                  TextoLegal(ReturnNumeroSerieECF_ByDia(ecf, dia).trimmed(), 20) + u'0' + chave.mid(8, 13) +
                                  MilesimosLegal(13, s.quantidade) + CentavosLegal(16, s.valor) +
                                  CentavosLegal(16, taxa ? s.base : Valor()) + situacao +
                                  CentavosLegal(13, taxa ? s.icms : Valor()) + QString(19, u' ');
            r60D << linha;
            grupo60 << QStringLiteral("03") + linha;
        }
    if (d.com60I)
        for (const QString& l : r60I) grupo60 << QStringLiteral("04") + l;
    if (d.com60R)
        for (const auto& [chave, s] : s60R) {
            bool taxa = false;
            const QString situacao = situacaoEscrita(s.situacao, &taxa);
            r60R << QStringLiteral("60R") + chave.left(6) + u'0' + chave.mid(6, 13) + MilesimosLegal(13, s.quantidade) +
                        CentavosLegal(16, s.valor) +
                        CentavosLegal(16, taxa || s.situacao == QLatin1String("N") ? s.base : Valor()) + situacao +
                        QString(54, u' ');
        }
    QStringList r75Lista = r75.values();
    r75Lista.sort();
    int n60I = d.com60I ? int(r60I.size()) : 0;
    QStringList r88;
    if (r60A.isEmpty()) {
        // Without any 60A the detail goes too; the 60M stay.
        r60D.clear();
        r60R.clear();
        n60I = 0;
        QStringList so60M;
        for (const QString& g : grupo60)
            if (g.startsWith(QLatin1String("01"))) so60M << g;
        grupo60 = so60M;
        r88 << Registro88Sintegra(d);
    }
    std::stable_sort(grupo60.begin(), grupo60.end(), [](const QString& a, const QString& b) {
        const QString ka = a.mid(5, 28) + a.left(2), kb = b.mid(5, 28) + b.left(2);
        return ka < kb;
    });
    QStringList arquivo = {Registro10Sintegra(d), Registro11Sintegra(d)};
    for (const QString& g : grupo60) arquivo << g.mid(2);
    arquivo += r60R;
    arquivo += r75Lista;
    arquivo += r88;
    const int n60 = int(r60M.size() + (r60A.isEmpty() ? 0 : r60A.size()) + r60D.size() + n60I + r60R.size());
    QString pares;
    if (n60 > 0) pares += QStringLiteral("60") + NumeroLegal(8, n60);
    if (!r88.isEmpty()) pares += QStringLiteral("88") + NumeroLegal(8, 1);
    if (!r75Lista.isEmpty()) pares += QStringLiteral("75") + NumeroLegal(8, r75Lista.size());
    pares += QStringLiteral("99") + NumeroLegal(8, arquivo.size() + 1);
    arquivo << Registro90Sintegra(d, pares);
    if (!SaveFileFromStringList(caminho, arquivo)) {
        erros << QStringLiteral("ERRO EM DISCO AO SALVAR ARQUIVO EXPORTADO!");
        return false;
    }
    return true;
}

int ErrosSintegraVersao1(const QStringList& erros) { return int(erros.size()) - 5; }
