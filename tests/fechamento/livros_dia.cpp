#include "livros_dia.h"


#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cstring>

namespace livros {

namespace {

// --- Bytes of a record ---

int32_t int32(const QByteArray& r, int de) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(r[de + i]);
    return int32_t(v);
}

int uint16(const QByteArray& r, int de) { return uint8_t(r[de]) | (uint8_t(r[de + 1]) << 8); }

Valor moeda(const QByteArray& r, int de) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | uint8_t(r[de + i]);
    return Valor::deBruto(int64_t(v));
}

bool booleano(const QByteArray& r, int de) { return r[de] != 0; }

// A short string: its length byte, then its text in Windows-1252 (Latin-1 for what these hold).
QString texto(const QByteArray& r, int de, int largura) {
    const int n = qMin(int(uint8_t(r[de])), largura);
    return QString::fromLatin1(r.constData() + de + 1, n);
}

bool leiaArquivo(const QString& arquivo, int tamanho, QList<QByteArray>& registros, QString& erro) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = arquivo + QStringLiteral(": ") + f.errorString();
        return false;
    }
    const QByteArray b = f.readAll();
    if (b.size() % tamanho != 0) {
        erro = arquivo + QStringLiteral(": %1 bytes, not whole records of %2").arg(b.size()).arg(tamanho);
        return false;
    }
    for (qsizetype i = 0; i < b.size(); i += tamanho) registros << b.mid(i, tamanho);
    return true;
}

Valor centavos(const QString& digitos) {
    bool ok = false;
    const qlonglong c = digitos.trimmed().toLongLong(&ok);
    return ok ? Valor::deBruto(c * 100) : Valor();
}

Valor decimalPonto(const QString& t) { return LeiaDecimal(t, u'.'); }

}  // namespace

// --- Model ---

Valor CupomModelo::total() const {
    Valor t;
    if (fim != Fim::Vendido && fim != Fim::CanceladoDepois) return t;
    for (const ItemModelo& i : itens)
        if (!i.cancelado) t += i.liquido();
    return t;
}

Valor CupomModelo::bruto() const {
    Valor t;
    for (const ItemModelo& i : itens) t += i.bruto;
    return t;
}

Valor CupomModelo::descontos() const {
    Valor t;
    for (const ItemModelo& i : itens) t += i.desconto;
    return t;
}

Valor CupomModelo::pago() const {
    Valor t;
    for (const PagamentoModelo& p : pagamentos) t += p.valor;
    return t;
}

QList<Valor> RateieDesconto(const QList<Valor>& totais, Valor desconto) {
    QList<Valor> partes(totais.size());
    Valor base;
    for (Valor t : totais) base += t;
    if (!(base > Valor()) || !(desconto > Valor())) return partes;
    const Valor cem = Valor::deInteiro(100), centavo = Valor::deBruto(100);
    const Valor percentual = desconto.vezes(cem).divididoPor(base);
    Valor dado;
    for (int i = 0; i < totais.size() && dado < desconto; ++i) {
        Valor s = totais[i].vezes(percentual).divididoPor(cem).corte(2);
        if (s > totais[i]) s = totais[i] - centavo;
        if (s > desconto - dado) s = desconto - dado;
        partes[i] = s;
        dado += s;
    }
    for (bool deu = true; deu && dado < desconto;) {
        deu = false;
        for (int i = 0; i < totais.size() && dado < desconto; ++i)
            if (totais[i] - partes[i] > centavo) {
                partes[i] += centavo;
                dado += centavo;
                deu = true;
            }
    }
    return partes;
}

Valor Arredonde(Valor v, int casas) {
    int64_t meio = Valor::Escala / 2;
    for (int c = 0; c < casas; ++c) meio /= 10;
    const Valor m = Valor::deBruto(v < Valor() ? -meio : meio);
    return (v + m).corte(casas);
}

Valor QuantidadePeloTotal(Valor volume, Valor total, Valor preco) {
    if (!(preco > Valor())) return volume;
    if (preco.vezes(volume) == total && preco.vezes(volume).corte(2) == total) return volume;
    const Valor milesimo = Valor::deBruto(10);
    Valor q = Arredonde(total.divididoPor(preco), 3);
    while (preco.vezes(q) < total) q += milesimo;
    while (preco.vezes(q - milesimo) >= total) q -= milesimo;
    return q;
}

// --- Record files ---

bool LeiaCabecalhos(const QString& arquivo, QList<CabecalhoArquivo>& saida, QString& erro) {
    QList<QByteArray> registros;
    if (!leiaArquivo(arquivo, 344, registros, erro)) return false;
    for (const QByteArray& r : registros) {
        CabecalhoArquivo c;
        c.chave = int32(r, 0);
        c.data = texto(r, 4, 10);
        c.caixa = int32(r, 24);
        c.cancelado = booleano(r, 28);
        c.coo = int32(r, 32);
        c.total = moeda(r, 136);
        c.descAcres = moeda(r, 144);
        for (int i = 0; i < 4; ++i) {
            c.formas[i] = int32(r, 152 + 4 * i);
            c.valores[i] = moeda(r, 172 + 8 * i);
            c.datasDeposito[i] = texto(r, 212 + 11 * i, 10);
        }
        c.ccf = int32(r, 168);
        c.dataMovimento = texto(r, 256, 6);
        c.numeroReducao = texto(r, 263, 4);
        c.idCopia = int32(r, 268);
        saida << c;
    }
    return true;
}

bool LeiaItens(const QString& arquivo, QList<ItemArquivo>& saida, QString& erro) {
    QList<QByteArray> registros;
    if (!leiaArquivo(arquivo, 308, registros, erro)) return false;
    for (const QByteArray& r : registros) {
        ItemArquivo i;
        i.cupom = int32(r, 0);
        i.numero = uint16(r, 4);
        i.cancelado = booleano(r, 6);
        i.bico = int32(r, 8);
        i.tipo = uint16(r, 16);
        i.produto = int32(r, 28);
        i.quantidade = moeda(r, 36);
        i.aliquota = moeda(r, 48);
        i.substituicao = booleano(r, 56);
        i.descricao = texto(r, 60, 45);
        i.preco = moeda(r, 168);
        i.total = moeda(r, 176);
        i.quantidadeAutomacao = moeda(r, 184);
        i.descAcres = moeda(r, 208);
        i.abastecimento = int32(r, 228);
        saida << i;
    }
    return true;
}

bool LeiaReducoes(const QString& arquivo, const QString& aliquotas, QList<ReducaoArquivo>& saida, QString& erro) {
    QList<QByteArray> registros, linhas;
    if (!leiaArquivo(arquivo, 152, registros, erro) || !leiaArquivo(aliquotas, 88, linhas, erro)) return false;
    for (const QByteArray& r : registros) {
        ReducaoArquivo z;
        z.chave = int32(r, 0);
        z.excluido = booleano(r, 4);
        z.dia = int32(r, 12);
        z.serie = texto(r, 20, 20);
        z.primeiroCOO = int32(r, 44);
        z.ultimoCOO = int32(r, 48);
        z.reducoes = int32(r, 52);
        z.reinicios = int32(r, 56);
        z.vendaBruta = moeda(r, 60);
        z.vendaLiquida = moeda(r, 68);
        z.gtInicial = moeda(r, 76);
        z.gtFinal = moeda(r, 84);
        z.cooReducao = int32(r, 100);
        for (const QByteArray& l : linhas)
            if (int32(l, 0) == z.chave) z.totalizadores[texto(l, 4, 5).trimmed()] += moeda(l, 12);
        saida << z;
    }
    return true;
}

bool LeiaEncerrantesBicos(const QString& arquivo, QMap<QString, Valor>& saida, QString& erro) {
    QList<QByteArray> registros;
    if (!leiaArquivo(arquivo, 176, registros, erro)) return false;
    // The current totalizer of each nozzle that is not deleted, by its automation address.
    for (const QByteArray& r : registros)
        if (!booleano(r, 4)) saida[texto(r, 131, 2)] = moeda(r, 56);
    return true;
}

// --- Paper ---

bool LeiaDinheiro(const QString& texto, Valor& valor) {
    static const QRegularExpression formato(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    const QString t = texto.trimmed();
    if (!formato.match(t).hasMatch()) return false;
    valor = LeiaDecimal(QString(t).remove(u'.'), u',');
    return true;
}

Valor LeiaDecimal(const QString& texto, QChar separador, bool* ok) {
    const QString t = texto.trimmed();
    int64_t inteiro = 0, fracao = 0;
    int casas = 0, k = 0;
    bool negativo = false, certo = !t.isEmpty(), depois = false;
    if (k < t.size() && (t[k] == u'-' || t[k] == u'+')) negativo = t[k++] == u'-';
    for (; k < t.size() && certo; ++k) {
        const QChar c = t[k];
        if (c == separador && !depois) {
            depois = true;
        } else if (c.isDigit()) {
            if (!depois) inteiro = inteiro * 10 + c.digitValue();
            else if (casas < 4) {
                fracao = fracao * 10 + c.digitValue();
                ++casas;
            }
        } else {
            certo = false;
        }
    }
    for (; casas < 4; ++casas) fracao *= 10;
    if (ok) *ok = certo;
    if (!certo) return Valor();
    const int64_t v = inteiro * Valor::Escala + fracao;
    return Valor::deBruto(negativo ? -v : v);
}

Jornal LeiaJornal(const QByteArray& bytes) {
    Jornal j;
    const QStringList linhas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    enum class Em { Nada, Cupom, Cancelamento, Reducao, Outro } em = Em::Nada;
    int32_t coo = 0;
    CupomImpresso* cupom = nullptr;
    static const QRegularExpression cooLinha(QStringLiteral("COO:(\\d{6})$"));
    // A line of text left and amount right.
    const auto valorNoFim = [](const QString& l, QString& esquerda, Valor& valor) {
        const int espaco = int(l.lastIndexOf(u' '));
        if (espaco < 0) return false;
        esquerda = l.left(espaco).trimmed();
        QString direita = l.mid(espaco + 1);
        if (direita.startsWith(u'+')) direita.remove(0, 1);
        return LeiaDinheiro(direita, valor);
    };
    for (const QString& bruta : linhas) {
        if (!bruta.startsWith(QLatin1String("IMP "))) continue;
        const QString l = bruta.mid(4);
        const auto m = cooLinha.match(l);
        if (m.hasMatch()) {
            coo = m.captured(1).toInt();
            em = Em::Outro;
            continue;
        }
        const QString t = l.trimmed();
        if (t == QLatin1String("CUPOM FISCAL")) {
            em = Em::Cupom;
            cupom = &j.cupons[coo];
            *cupom = CupomImpresso();
            cupom->coo = coo;
            continue;
        }
        if (t == QLatin1String("CUPOM FISCAL CANCELADO")) {
            em = Em::Cancelamento;
            continue;
        }
        if (t == QLatin1String("REDUCAO Z")) {
            em = Em::Reducao;
            j.reducao = ReducaoImpressa();
            j.reducao.achada = true;
            continue;
        }
        if (t == QLatin1String("LEITURA X") || t == QLatin1String("COMPROVANTE NAO FISCAL") ||
            t == QLatin1String("RELATORIO GERENCIAL") || t == QLatin1String("COMPROVANTE CREDITO OU DEBITO")) {
            em = Em::Outro;
            continue;
        }
        QString esquerda;
        Valor valor;
        switch (em) {
        case Em::Cupom:
            if (l.startsWith(QLatin1String("ITEM CODIGO")) || l.startsWith(QLatin1String("CCF:")) ||
                l.startsWith(QLatin1String("CNPJ:")))
                break;
            if (valorNoFim(l, esquerda, valor)) {
                if (esquerda == QLatin1String("TOTAL R$")) cupom->total = valor;
                else if (esquerda == QLatin1String("TROCO R$")) cupom->troco = valor;
                else if (esquerda == QLatin1String("SUBTOTAL R$") || esquerda.startsWith(QLatin1String("DESCONTO")) ||
                         esquerda.startsWith(QLatin1String("ACRESCIMO")) || esquerda.startsWith(QLatin1String("desconto")) ||
                         esquerda.startsWith(QLatin1String("acrescimo")) || esquerda.startsWith(QLatin1String("CANCELAMENTO")))
                    cupom->itens << l;
                else if (!cupom->total.zero() || cupom->itens.isEmpty() || !esquerda.contains(QLatin1String(" x ")))
                    cupom->pagamentos[esquerda] += valor;
                else
                    cupom->itens << l;
            } else if (l.size() == 48 && l.contains(u'/') && l.contains(u':')) {
                cupom->fechado = true;
            } else {
                cupom->itens << l;
            }
            break;
        case Em::Cancelamento:
            if (valorNoFim(l, esquerda, valor) && esquerda == QLatin1String("VALOR CANCELADO R$")) j.cancelados[coo] = valor;
            else if (l.startsWith(QLatin1String("COO DO CUPOM CANCELADO:"))) coo = l.mid(23).trimmed().toInt();
            break;
        case Em::Reducao:
            if (!valorNoFim(l, esquerda, valor)) break;
            if (esquerda == QLatin1String("VENDA BRUTA DIARIA")) j.reducao.vendaBruta = valor;
            else if (esquerda == QLatin1String("CANCELAMENTOS")) j.reducao.cancelamentos = valor;
            else if (esquerda == QLatin1String("DESCONTOS")) j.reducao.descontos = valor;
            else if (esquerda == QLatin1String("ACRESCIMOS")) j.reducao.acrescimos = valor;
            else if (esquerda == QLatin1String("GRANDE TOTAL")) j.reducao.grandeTotal = valor;
            else if (esquerda == QLatin1String("SANGRIA")) j.reducao.sangrias = valor;
            else if (esquerda == QLatin1String("SUPRIMENTO")) j.reducao.suprimentos = valor;
            else if (esquerda.contains(u'%') || esquerda == QLatin1String("SUBSTITUICAO TRIBUTARIA") ||
                     esquerda == QLatin1String("ISENCAO") || esquerda == QLatin1String("NAO INCIDENCIA"))
                j.reducao.totalizadores[esquerda] = valor;
            else
                j.reducao.formas[esquerda] = valor;
            break;
        default: break;
        }
    }
    return j;
}

// --- Legal files ---

Sintegra LeiaSintegra(const QStringList& linhas) {
    Sintegra s;
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1String("60M")) && l.size() >= 89) {
            Registro60M m;
            m.data = l.mid(3, 8);
            m.serie = l.mid(11, 20).trimmed();
            m.primeiroCOO = l.mid(36, 6).toInt();
            m.ultimoCOO = l.mid(42, 6).toInt();
            m.reducoes = l.mid(48, 6).toInt();
            m.reinicios = l.mid(54, 3).toInt();
            m.vendaBruta = centavos(l.mid(57, 16));
            m.grandeTotal = centavos(l.mid(73, 16));
            s.r60M << m;
        } else if (l.startsWith(QLatin1String("60A")) && l.size() >= 47) {
            s.r60A[l.mid(31, 4).trimmed()] += centavos(l.mid(35, 12));
        } else if (l.startsWith(QLatin1String("60I")) && l.size() >= 98) {
            s.r60I[l.mid(94, 4).trimmed()] += centavos(l.mid(69, 13));
        }
    }
    return s;
}

QList<RegistroC405> LeiaEFD(const QStringList& linhas) {
    QList<RegistroC405> r;
    for (const QString& l : linhas) {
        const QStringList c = l.split(u'|');
        if (c.size() < 3) continue;
        if (c[1] == QLatin1String("C405") && c.size() >= 8) {
            RegistroC405 z;
            z.data = c[2];
            z.reinicios = c[3].toInt();
            z.reducoes = c[4].toInt();
            z.cooFinal = c[5].toInt();
            z.grandeTotal = LeiaDecimal(c[6], u',');
            z.vendaBruta = LeiaDecimal(c[7], u',');
            r << z;
        } else if (c[1] == QLatin1String("C420") && c.size() >= 4 && !r.isEmpty()) {
            r.last().c420[c[2]] += LeiaDecimal(c[3], u',');
        }
    }
    return r;
}

// --- Export ---

Exportacao LeiaExportacao(const QStringList& linhas) {
    Exportacao e;
    const QString fe(QChar(0xFE));
    for (const QString& l : linhas) {
        if (l.startsWith(fe + QStringLiteral("07") + fe)) ++e.cheques;
        // "þ01þþ<status>þþ<COO>þ..." : after the first separator, the fields split by two.
        const QStringList c = l.mid(1).split(fe + fe);
        if (l.startsWith(fe + QStringLiteral("01") + fe) && c.size() >= 25) {
            DocumentoExportado d;
            d.cancelado = c[1] == QLatin1String("C");
            d.coo = c[2].toInt();
            d.total = decimalPonto(c[7]);
            for (int slot = 0; slot < 5; ++slot) d.valores << decimalPonto(c[9 + 3 * slot]);
            d.desconto = decimalPonto(c[23]);
            e.documentos << d;
        } else if (l.startsWith(fe + QStringLiteral("02") + fe) && c.size() >= 15) {
            const int32_t coo = c[1].toInt();
            for (DocumentoExportado& d : e.documentos)
                if (d.coo == coo) {
                    ItemExportado i;
                    i.quantidade = decimalPonto(c[4]);
                    i.preco = decimalPonto(c[5]);
                    i.total = decimalPonto(c[6]);
                    i.descAcres = LeiaDecimal(c[9], u',');
                    i.cancelado = c[14] == QLatin1String("C");
                    d.itens << i;
                }
        }
    }
    return e;
}

// --- The electronic document ---

DocumentoNFCeLido LeiaNFCe(const QByteArray& xml) {
    DocumentoNFCeLido d;
    QXmlStreamReader r(xml);
    QStringList caminho;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            caminho << r.name().toString();
            if (caminho.endsWith(QStringLiteral("det"))) d.itens << ItemNFCeLido();
        } else if (r.isEndElement()) {
            caminho.removeLast();
        } else if (r.isCharacters() && !r.isWhitespace() && caminho.size() >= 2) {
            const QString nome = caminho.last(), pai = caminho[caminho.size() - 2];
            const Valor v = LeiaDecimal(r.text().toString(), u'.');
            if (pai == QLatin1String("prod") && !d.itens.isEmpty()) {
                ItemNFCeLido& i = d.itens.last();
                if (nome == QLatin1String("qCom")) i.quantidade = v;
                else if (nome == QLatin1String("vUnCom")) i.preco = v;
                else if (nome == QLatin1String("vProd")) i.valor = v;
                else if (nome == QLatin1String("vDesc")) i.desconto = v;
            } else if (pai == QLatin1String("ICMSTot")) {
                if (nome == QLatin1String("vProd")) d.vProd = v;
                else if (nome == QLatin1String("vDesc")) d.vDesc = v;
                else if (nome == QLatin1String("vNF")) d.vNF = v;
            } else if (pai == QLatin1String("detPag") && nome == QLatin1String("vPag")) {
                d.vPag += v;
            } else if (pai == QLatin1String("pag") && nome == QLatin1String("vTroco")) {
                d.vTroco = v;
            }
        }
    }
    return d;
}

// --- Cash entries ---

bool LeiaLancamentos(const QString& arquivo, QList<LancamentoCaixa>& saida, QString& erro) {
    QList<QByteArray> registros;
    if (!leiaArquivo(arquivo, 140, registros, erro)) return false;
    for (const QByteArray& r : registros) {
        LancamentoCaixa l;
        l.caixa = int32(r, 0);
        l.tipo = int32(r, 4);
        l.codigoTipo = int32(r, 8);
        l.valor = moeda(r, 12);
        l.saida = uint16(r, 20) == 1;
        for (int k = 0; k < 4; ++k) {
            l.formas[k] = int32(r, 24 + 4 * k);
            l.valores[k] = moeda(r, 44 + 8 * k);
        }
        saida << l;
    }
    return true;
}

// --- The cash report ---

RelatorioLido LeiaRelatorio(const QStringList& linhas) {
    RelatorioLido r;
    enum class Em { Nada, Vendas, Formas } em = Em::Nada;
    bool vendasLidas = false, totalSeguinte = false;
    static const QRegularExpression emitidos(QStringLiteral("^(\\d+) CFS? EMITIDOS?\\s+(\\S+)\\s+(\\S+)$"));
    static const QRegularExpression forma(QStringLiteral("^(\\S.*?)\\s+(\\d{2}/\\d{2}/\\d{4}\\s+)?(\\d+)\\s+(\\S+)$"));
    for (const QString& bruta : linhas) {
        const QString l = bruta.trimmed();
        if (l.startsWith(u'=') && l.contains(QLatin1String("( VENDAS REALIZADAS )"))) {
            em = vendasLidas ? Em::Nada : Em::Vendas;
            vendasLidas = true;
            continue;
        }
        if (l.startsWith(u'=') && l.contains(QLatin1String("( FORMAS DE PAGAMENTO RECEBIDAS )"))) {
            em = Em::Formas;
            continue;
        }
        if (l.startsWith(u'=')) {
            em = Em::Nada;
            continue;
        }
        switch (em) {
        case Em::Vendas:
            if (l.startsWith(QLatin1String("TOTAL GERAL"))) {
                totalSeguinte = true;
            } else if (totalSeguinte) {
                totalSeguinte = false;
                const auto m = emitidos.match(l);
                if (m.hasMatch() && LeiaDinheiro(m.captured(2), r.totalVendas) && LeiaDinheiro(m.captured(3), r.imposto)) {
                    r.cupons = m.captured(1).toInt();
                    r.vendas = true;
                }
            }
            break;
        case Em::Formas: {
            if (l.startsWith(QLatin1String("(-) SANGRIA"))) {
                Valor v;
                if (LeiaDinheiro(l.section(u' ', -1), v)) r.sangrias += v;
                break;
            }
            if (l.startsWith(QLatin1String("DESCRI")) || l.startsWith(u'-') || l.contains(u':')) break;
            const auto m = forma.match(l);
            Valor v;
            if (m.hasMatch() && LeiaDinheiro(m.captured(4), v)) r.formas[m.captured(1).trimmed()] += v;
            break;
        }
        default: break;
        }
    }
    return r;
}

}  // namespace livros
