// Block C of the sales-period file: the NF-e (C100, C190), the série D invoices (C300 group or
// C350 group by profile) and the fiscal printers' days (C400 to C490).
#include "common/calendario.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "registry/clientes/clientes.h"
#include "dfe/nfe/emissao_nfe.h"
#include "fiscal/legal/campos_legais.h"
#include "fiscal/legal/documentos_periodo.h"
#include "fiscal/legal/vendas_periodo_estado.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "fiscal/zreduction/totalizacao_cupons.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QFileInfo>

#include <algorithm>

namespace vendas_periodo {

namespace {

Valor icms(Valor base, Valor aliquota) {
    return ArredondeValor(2, base.vezes(aliquota).divididoPor(Valor::deInteiro(100)));
}

QString cst(const RegProduto& p) { return NumeroLegal(3, ReturnCSTProduto(p)); }

// Analytic lines (C190, C320, C390, C490) summed per key in the order keys were first met.
struct Analitico {
    struct Soma {
        QString cst, cfop, aliquota;
        Valor opr, base, icms, reducao;
    };
    QVector<Soma> somas;
    void lance(const QString& cst, const QString& cfop, const QString& aliquota, Valor opr, Valor base, Valor icms,
               Valor reducao = {}) {
        for (Soma& s : somas)
            if (s.cst == cst && s.cfop == cfop && s.aliquota == aliquota) {
                s.opr += opr;
                s.base += base;
                s.icms += icms;
                s.reducao += reducao;
                return;
            }
        somas.append({cst, cfop, aliquota, opr, base, icms, reducao});
    }
};

QString mensagemLeitura(const QString& codigo, const QString& texto, int32_t chave) {
    return QStringLiteral("(") + codigo + QStringLiteral(") ") + texto + QStringLiteral(" (BD ") + QString::number(chave) +
           QStringLiteral(").\r") + NaoGerado;
}

bool ehNFe(const RegCupom& r) { return (Cupom_IsNFeCF(r) || Cupom_IsNFe(r)) && r.leia<"NUMERO_COO">() > 0; }
bool ehSerieD(const RegCupom& r) { return r.leia<"NUMERO_SERIED">() > Valor() || Cupom_IsSerieD(r); }

bool cliente(Estado& e, const RegCupom& r, RegCliente& c, const char* codigo) {
    if (ReturnCliente_ByIndex(c, r.leia<"CLIENTE_COD">())) return true;
    if (!QFileInfo::exists(ArquivoClientes()))
        return e.falhe(MensagemFonteLegal({false, QFileInfo(ArquivoClientes()).fileName(), true}, NaoGerado));
    return e.falhe(mensagemLeitura(QLatin1String(codigo),
                                   QStringLiteral("Não foi possível abrir informações do CLIENTE de uma nota fiscal de saída"),
                                   r.chave()));
}

QString modeloECF(int codigo) {
    switch (codigo) {
    case 1: return QStringLiteral("BEMATECH");
    case 2: return QStringLiteral("SWEDA v1.0");
    case 3: return QStringLiteral("YANCO");
    case 4: return QStringLiteral("SIGTRON");
    case 5: return QStringLiteral("SWEDA v0.3");
    case 7: return QStringLiteral("ITAUTEC POS4000 1EBR v7.00");
    case 8: return QStringLiteral("DARUMA FS345 v1.20");
    case 9: return QStringLiteral("SWEDA v1.5");
    case 10: return QStringLiteral("ITAUTEC POS4000 ECF-IF/1EII v1.00");
    case 11: return QStringLiteral("BEMATECH MP-2000/2100 TH FI");
    case 12: return QStringLiteral("SCHALTER v3.0");
    case 13: return QStringLiteral("BEMATECH FI-25");
    case 14: return QStringLiteral("SWEDA v1.6");
    case 15:
    case 16: return QStringLiteral("DARUMA FS 600 v1.2");
    case 17: return QStringLiteral("ITAUTEC POS4000 ECF-iF/3EBR 3 v.7.00");
    case 22: return QStringLiteral("SWEDA IFS9000I v1.1");
    case 23: return QStringLiteral("SWEDA IF ST-100");
    case 25: return QStringLiteral("EPSON TM-T81 FB II");
    case 27: return QStringLiteral("URANO 1FIT LOGGER TH/ELGIN MFD 6000 TH 2E/FIT TH 1E");
    case 28: return QStringLiteral("URANO 1FIT LOGGER TH DLLG2");
    default: return QString();
    }
}

Valor valorCodigo(const ItemTotalizado& it, int codigo) {
    for (const EntradaTotalizador& t : it.entradas)
        if (t.codigo == codigo) return t.valor;
    return Valor();
}

QString digitosAliquota(Valor aliquota) { return NumeroLegal(4, aliquota.bruto() / 100); }

}  // namespace

bool GereRegistrosC100(Estado& e, QStringList& linhas) {
    const QString cfop = QStringLiteral("5102");
    const FalhaFonte f = PercorraDocumentosDoPeriodo(
        e.opcoes.de, e.opcoes.ate, ehNFe, [&](const RegCupom& r, const QVector<RegCupomProduto>& itens) {
            if (!ehNFe(r)) return true;
            const QString numero = QString::number(r.leia<"NUMERO_COO">());
            const QString chave = ReturnChaveAcessoNFe(r);
            if (r.leia<"CANCELADO">()) {
                QStringList campos = {"C100", "1", "0", "", "55", "02", "2", numero, chave};
                for (int i = 0; i < 20; ++i) campos << QString();
                linhas << Linha(campos);
                return true;
            }
            QString codPart;
            if (r.leia<"CLIENTE_COD">() > 0) {
                RegCliente c;
                if (!cliente(e, r, c, "EFD-0002")) return false;
                codPart = QStringLiteral("C.") + ValorToTextoLivre(c.leia<"CODIGO">());
                e.participante(r.leia<"CLIENTE_COD">());
            }
            Analitico c190;
            Valor base, imposto;
            int itensValidos = 0;
            for (const RegCupomProduto& p : itens) {
                if (p.leia<"CANCELADO">() || p.leia<"TIPOITEM">() > 2) continue;
                RegProduto prod;
                if (!e.produto(p.leia<"PRODUTO_COD">(), prod,
                               QStringLiteral("constante na nota fiscal de saída BD ") + QString::number(r.chave())))
                    return false;
                e.item(prod);
                ++itensValidos;
                const Valor total = p.leia<"TOTAL">(), aliq = p.leia<"ALIQUOTA_ICMS">();
                const bool tributado = aliq > Valor() && aliq < Valor::deInteiro(900);
                const Valor b = tributado ? total : Valor(), v = tributado ? icms(total, aliq) : Valor();
                base += b;
                imposto += v;
                Valor reducao;
                if (v > Valor() && b > Valor() && total - b > Valor()) reducao = total - b;
                c190.lance(cst(prod), cfop, Dinheiro(tributado ? aliq : Valor()), total, b, v, reducao);
            }
            if (itensValidos == 0) return true;
            const QString data = DataDDMMAAAA(DataToDiaSerial(r.leia<"DATA">()));
            const QString zero = QStringLiteral("0,00");
            linhas << Linha({"C100", "1", "0", codPart, "55", "00", "2", numero, chave, data, data,
                             Dinheiro(r.leia<"TOTAL">()), "0", zero, zero, Dinheiro(r.leia<"TOTAL">()), "9", zero, zero, zero,
                             Dinheiro(imposto > Valor() ? base : Valor()), Dinheiro(imposto), zero, zero, zero, zero, zero,
                             zero, zero});
            for (const Analitico::Soma& s : c190.somas)
                linhas << Linha({"C190", s.cst, s.cfop, s.aliquota, Dinheiro(s.opr), Dinheiro(s.base), Dinheiro(s.icms),
                                 zero, zero, Dinheiro(s.reducao), zero, ""});
            return true;
        });
    if (!f.ok) return e.falhe(MensagemFonteLegal(f, NaoGerado));
    return e.erro.isEmpty();
}

bool GereRegistrosC300(Estado& e, QStringList& linhas) {
    const bool perfilA = e.opcoes.perfil == 0;
    const QString cfop = QStringLiteral("5102"), zero = QStringLiteral("0,00");
    struct Dia {
        int32_t dia = 0, primeiro = 0, ultimo = 0;
        Valor valor;
        QStringList c310;
        Analitico c320;
        struct C321 {
            QString chave320, codigo, unidade;
            Valor qtd, valor, desconto, base, icms;
        };
        QVector<C321> c321;
    };
    QVector<Dia> dias;
    QStringList c350;
    const FalhaFonte f = PercorraDocumentosDoPeriodo(
        e.opcoes.de, e.opcoes.ate, ehSerieD, [&](const RegCupom& r, const QVector<RegCupomProduto>& itens) {
            if (!ehSerieD(r)) return true;
            const int32_t numero = r.leia<"NUMERO_SERIED">() > Valor() ? int32_t(r.leia<"NUMERO_SERIED">().parteInteira())
                                                                        : r.leia<"NUMERO_COO">();
            if (numero < 1) return true;
            QString documento;
            if (r.leia<"CLIENTE_COD">() > 0) {
                RegCliente c;
                if (!cliente(e, r, c, "EFD-D0046")) return false;
                documento = ReturnSoDigitos(c.leia<"CNPJ">().trimmed().isEmpty() ? c.leia<"CPF">() : c.leia<"CNPJ">());
            }
            const int32_t dia = DataToDiaSerial(r.leia<"DATA">());
            if (dias.isEmpty() || dias.last().dia != dia) {
                dias.append(Dia());
                dias.last().dia = dia;
                dias.last().primeiro = dias.last().ultimo = numero;
            }
            Dia& g = dias.last();
            g.primeiro = std::min(g.primeiro, numero);
            g.ultimo = std::max(g.ultimo, numero);
            const bool cancelado = r.leia<"CANCELADO">();
            if (cancelado) g.c310 << Linha({"C310", QString::number(numero)});
            QStringList c370;
            Analitico c390;
            Valor merc, desc;
            for (const RegCupomProduto& p : itens) {
                if (p.leia<"CANCELADO">() || p.leia<"TIPOITEM">() > 2) continue;
                RegProduto prod;
                if (!e.produto(p.leia<"PRODUTO_COD">(), prod,
                               QStringLiteral("constante na nota fiscal de saída modelo 2 BD ") + QString::number(r.chave())))
                    return false;
                const QString codigo = e.item(prod);
                if (cancelado) continue;
                const QString unid = e.unidade(prod.leia<"UNIDADE">());
                const Valor total = p.leia<"TOTAL">(), aliq = p.leia<"ALIQUOTA_ICMS">();
                const bool tributado = aliq > Valor() && aliq < Valor::deInteiro(900);
                const Valor b = tributado ? total : Valor(), v = tributado ? icms(total, aliq) : Valor();
                const Valor da = p.leia<"DESCACRES_ITEM">(), d = da < Valor() ? -da : Valor();
                const QString aliqTexto = Dinheiro(tributado ? aliq : Valor());
                c370 << Linha({"C370", QString::number(p.leia<"NUMERO_ITEM">()), codigo, Quantidade(p.leia<"QUANTIDADE">()),
                               unid, Dinheiro(total), Dinheiro(d)});
                merc += total;
                desc += d;
                g.valor += total;
                c390.lance(cst(prod), cfop, aliqTexto, total, b, v);
                g.c320.lance(cst(prod), cfop, aliqTexto, total, b, v);
                const QString chave320 = cst(prod) + u'|' + cfop + u'|' + aliqTexto;
                bool achado = false;
                for (Dia::C321& c : g.c321)
                    if (c.codigo == codigo) {
                        c.qtd += p.leia<"QUANTIDADE">();
                        c.valor += total;
                        c.desconto += d;
                        c.base += b;
                        c.icms += v;
                        achado = true;
                    }
                if (!achado) g.c321.append({chave320, codigo, unid, p.leia<"QUANTIDADE">(), total, d, b, v});
            }
            if (cancelado) return true;
            c350 << Linha({"C350", "D", "", QString::number(numero), DataDDMMAAAA(dia), documento, Dinheiro(merc),
                           Dinheiro(merc), Dinheiro(desc), zero, zero, ""});
            c350 += c370;
            for (const Analitico::Soma& s : c390.somas)
                c350 << Linha({"C390", s.cst, s.cfop, s.aliquota, Dinheiro(s.opr), Dinheiro(s.base), Dinheiro(s.icms),
                               Dinheiro(s.reducao), ""});
            return true;
        });
    if (!f.ok) return e.falhe(MensagemFonteLegal(f, NaoGerado));
    if (!e.erro.isEmpty()) return false;
    if (perfilA) {
        linhas += c350;
        return true;
    }
    for (const Dia& g : dias) {
        linhas << Linha({"C300", "02", "D", "", QString::number(g.primeiro), QString::number(g.ultimo), DataDDMMAAAA(g.dia),
                         Dinheiro(g.valor), zero, zero, ""});
        linhas += g.c310;
        for (const Analitico::Soma& s : g.c320.somas) {
            linhas << Linha({"C320", s.cst, s.cfop, s.aliquota, Dinheiro(s.opr), Dinheiro(s.base), Dinheiro(s.icms),
                             Dinheiro(s.reducao), ""});
            const QString chave = s.cst + u'|' + s.cfop + u'|' + s.aliquota;
            for (const Dia::C321& c : g.c321)
                if (c.chave320 == chave)
                    linhas << Linha({"C321", c.codigo, Quantidade(c.qtd), c.unidade, Dinheiro(c.valor), Dinheiro(c.desconto),
                                     Dinheiro(c.base), Dinheiro(c.icms), zero, zero});
        }
    }
    return true;
}

bool GereRegistrosC400(Estado& e, QStringList& linhas) {
    const bool perfilA = e.opcoes.perfil == 0;
    const QString cfop = QStringLiteral("5656");
    if (!QFileInfo::exists(ArquivoReducaoZDAT())) {
        // Without a Z register the period may hold no printer coupon; one stored means the register is missing.
        bool impressora = false;
        const FalhaFonte f = PercorraDocumentosDoPeriodo(
            e.opcoes.de, e.opcoes.ate, [](const RegCupom&) { return false; },
            [&](const RegCupom& r, const QVector<RegCupomProduto>&) {
                impressora = Cupom_IsCupomFiscal(r) && !Cupom_IsDFe(r);
                return !impressora;
            });
        if (!f.ok) return e.falhe(MensagemFonteLegal(f, NaoGerado));
        if (impressora) return e.falhe(MensagemFonteLegal({false, QFileInfo(ArquivoReducaoZDAT()).fileName(), true}, NaoGerado));
        return true;
    }
    QVector<RegReducaoZ> zs;
    if (!LeiaReducoesZ(e.opcoes.de, e.opcoes.ate, 0, zs))
        return e.falhe(MensagemFonteLegal({false, QFileInfo(ArquivoReducaoZDAT()).fileName(), false}, NaoGerado));
    if (!zs.isEmpty()) {
        const FalhaFonte f = ConfiraArquivosCupons(true);
        if (!f.ok) return e.falhe(MensagemFonteLegal(f, NaoGerado));
    }
    std::stable_sort(zs.begin(), zs.end(), [](const RegReducaoZ& a, const RegReducaoZ& b) {
        if (a.leia<"NUMEROECF">() != b.leia<"NUMEROECF">()) return a.leia<"NUMEROECF">() < b.leia<"NUMEROECF">();
        return a.leia<"DATA">() < b.leia<"DATA">();
    });
    QList<int32_t> impressoras;
    for (const RegReducaoZ& z : zs) {
        const int32_t dia = z.leia<"DATA">(), ecf = z.leia<"NUMEROECF">();
        int32_t primeiro = 0, ultimo = 0;
        TotaisCupons totais;
        if (TotalizeCupons(dia, primeiro, ultimo, {}, ecf, totais) == ResultadoTotalizacao::FalhaLeitura)
            return e.falhe(QStringLiteral("Não foi possível ler os cupons fiscais do dia ") + DiaSerialToData(dia) +
                           QStringLiteral(" do ECF número ") + IntToStrZeros(2, ecf) + QStringLiteral("!\r") + NaoGerado);
        // Partial totalizers, summed per code in the order of the totals.
        QStringList codigos;
        QHash<QString, Valor> acumulados;
        Valor bruto;
        for (const Totalizador& t : totais.totais) {
            QString codigo;
            switch (t.codigo) {
            case CodigoTotalizador::Desconto:
            case CodigoTotalizador::DescontoFinalCupom: codigo = QStringLiteral("DT"); break;
            case CodigoTotalizador::Cancelamentos: codigo = QStringLiteral("Can-T"); break;
            case CodigoTotalizador::Acrescimo:
            case CodigoTotalizador::AcrescimoFinalCupom: codigo = QStringLiteral("AT"); break;
            case CodigoTotalizador::NaoIncidencia: codigo = QStringLiteral("N1"); break;
            case CodigoTotalizador::Isento: codigo = QStringLiteral("I1"); break;
            case CodigoTotalizador::ICMSST: codigo = QStringLiteral("F1"); break;
            case CodigoTotalizador::ISS: codigo = QStringLiteral("01S") + digitosAliquota(t.aliquota); break;
            case CodigoTotalizador::ICMS: codigo = QStringLiteral("01T") + digitosAliquota(t.aliquota); break;
            default: continue;
            }
            if (!acumulados.contains(codigo)) codigos << codigo;
            acumulados[codigo] += t.valor;
            if (codigo != QLatin1String("AT")) bruto += t.valor;
        }
        Analitico c490;
        QStringList c460;
        struct C425 {
            QString totalizador, codigo, unidade;
            Valor qtd, valor;
        };
        QVector<C425> c425;
        for (const CupomTotalizado& c : totais.cupons) {
            if (perfilA) {
                if (c.cupom.cancelado) {
                    c460 << Linha({"C460", "2D", "02", QString::number(c.cupom.coo), "", "", "", "", "", ""});
                    continue;
                }
                c460 << Linha({"C460", "2D", "00", QString::number(c.cupom.coo), DataDDMMAAAA(c.cupom.dia),
                               Dinheiro(c.cupom.total), "", "", "", ""});
            }
            if (c.cupom.cancelado) continue;
            for (const ItemTotalizado& it : c.itens) {
                const ItemListado& item = it.item;
                if (item.cancelado || item.tipo == 2 || item.tipo > 2) continue;
                RegProduto prod;
                int32_t chaveProduto = item.produto;
                if (item.tipo == 1) {
                    RegBico b;
                    if (!ReturnBico_ByIndex(item.produto, b)) {
                        if (!QFileInfo::exists(CaminhoDados("BICOS.DAT")))
                            return e.falhe(MensagemFonteLegal({false, QStringLiteral("BICOS.DAT"), true}, NaoGerado));
                        return e.falhe(QStringLiteral("Erro ao ler informações cadastrais do bico BD ") +
                                       QString::number(item.produto) + QStringLiteral(".\r") + NaoGerado);
                    }
                    chaveProduto = b.leia<"CodProduto">();
                    e.volume(dia, item.produto, item.quantidade);
                }
                if (!e.produto(chaveProduto, prod, QStringLiteral("do cupom fiscal ") + QString::number(c.cupom.coo)))
                    return false;
                const QString codigo = e.item(prod);
                const QString unid = e.unidade(prod.leia<"UNIDADE">());
                const Valor valor = item.total - valorCodigo(it, CodigoTotalizador::DescontoFinalCupom) -
                                    valorCodigo(it, CodigoTotalizador::Cancelamentos) +
                                    valorCodigo(it, CodigoTotalizador::AcrescimoFinalCupom);
                const bool tributado = item.aliquota > Valor();
                const QString cstItem = tributado ? QStringLiteral("000") : QStringLiteral("060");
                const Valor baseItem = tributado ? valor : Valor();
                // Kept to four decimals and summed: the C490 line cuts the sum once.
                const Valor icmsItem = tributado ? valor.vezes(item.aliquota).divididoPor(Valor::deInteiro(100)) : Valor();
                c490.lance(cstItem, cfop, Dinheiro(tributado ? item.aliquota : Valor()), valor, baseItem, icmsItem);
                if (perfilA) {
                    c460 << Linha({"C470", codigo, Quantidade(item.quantidade), "", unid, Dinheiro(valor), cstItem, cfop,
                                   Dinheiro(item.aliquota), "", ""});
                    continue;
                }
                QString totalizador;
                if (tributado) totalizador = QStringLiteral("01T") + digitosAliquota(item.aliquota);
                else if (item.icmsst) totalizador = QStringLiteral("F1");
                else if (item.isento) totalizador = QStringLiteral("I1");
                else if (item.naoIncidencia) totalizador = QStringLiteral("N1");
                if (totalizador.isEmpty()) continue;
                bool achado = false;
                for (C425& x : c425)
                    if (x.totalizador == totalizador && x.codigo == codigo) {
                        x.qtd += item.quantidade;
                        x.valor += valor;
                        achado = true;
                    }
                if (!achado) c425.append({totalizador, codigo, unid, item.quantidade, valor});
            }
        }
        if (!impressoras.contains(ecf)) {
            impressoras << ecf;
            linhas << Linha({"C400", "2D", modeloECF(frmMain().ModeloECF).left(20).trimmed(),
                             ReturnNumeroSerieECF_ByDia(ecf, dia).trimmed(), QString::number(ecf)});
        }
        // Every Z of the period has its C405, with or without stored coupons.
        linhas << Linha({"C405", DataDDMMAAAA(dia), QString::number(z.leia<"REINICIOS">()), QString::number(z.leia<"REDUCOES">()),
                         QString::number(z.leia<"COOREDUCAOZ">()), Dinheiro(z.leia<"GTFINAL">()), Dinheiro(bruto)});
        for (const QString& codigo : codigos) {
            const bool numerado = codigo.startsWith(QLatin1String("01"));
            linhas << Linha({"C420", codigo, Dinheiro(acumulados[codigo]), numerado ? QStringLiteral("01") : QString(), ""});
            if (perfilA) continue;
            for (const C425& x : c425)
                if (x.totalizador == codigo)
                    linhas << Linha({"C425", x.codigo, Quantidade(x.qtd), x.unidade, Dinheiro(x.valor), "", ""});
        }
        linhas += c460;
        for (const Analitico::Soma& s : c490.somas)
            linhas << Linha({"C490", s.cst, s.cfop, s.aliquota, Dinheiro(s.opr), Dinheiro(s.base), Dinheiro(s.icms), ""});
    }
    return true;
}

}  // namespace vendas_periodo
