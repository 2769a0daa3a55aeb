#include "dfe/nfce/documento_nfce.h"

#include "common/codigos_barras.h"
#include "common/documentos.h"
#include "common/texto.h"
#include "common/valores.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "dfe/fila/numeracao_dfe.h"

namespace {

const Valor Cem = Valor::deInteiro(100);
const Valor Centavo = Valor::deBruto(100);

// The software's technical responsible.
constexpr const char* CNPJResponsavelTecnico = "11222333000181";
constexpr const char* ContatoResponsavelTecnico = "SUPORTE PDV";
constexpr const char* EmailResponsavelTecnico = "suporte@pdv.com.br";
constexpr const char* FoneResponsavelTecnico = "1133334444";

QString dec(int casas, Valor v) { return NFCe_FormateValor(casas, v); }
Valor corte2(Valor v) { return v.corte(2); }
Valor percentualDe(Valor base, Valor aliquota) { return corte2(base.vezes(aliquota).divididoPor(Cem)); }

QString escapeXML(const QString& s) {
    QString r;
    r.reserve(s.size() + 8);
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': r += QLatin1String("&amp;"); break;
        case '<': r += QLatin1String("&lt;"); break;
        case '>': r += QLatin1String("&gt;"); break;
        case '"': r += QLatin1String("&quot;"); break;
        case '\'': r += QLatin1String("&#39;"); break;
        default: r += c;
        }
    }
    return r;
}

// The layout's texts have no blanks at their ends nor runs of them, and a length of their own.
QString textoNFCe(const QString& s, int maximo) { return s.simplified().left(maximo).trimmed(); }
// A free text keeps its blanks (sentences end with two), only line breaks become blanks.
QString textoLivreNFCe(QString s, int maximo) {
    for (QChar& c : s)
        if (c.unicode() < 0x20) c = u' ';
    return s.trimmed().left(maximo).trimmed();
}

class EscritaNFCe {
public:
    QString xml;
    void abra(const char* tag) { xml += u'<' + QLatin1String(tag) + u'>'; }
    void abra(const char* tag, const QString& atributos) {
        xml += u'<' + QLatin1String(tag) + u' ' + atributos + u'>';
    }
    void feche(const char* tag) { xml += QLatin1String("</") + QLatin1String(tag) + u'>'; }
    void campo(const char* tag, const QString& valor) {
        abra(tag);
        xml += escapeXML(valor);
        feche(tag);
    }
    // Optional elements are left out when empty: the layout refuses an empty one.
    void opcional(const char* tag, const QString& valor) {
        if (!valor.isEmpty()) campo(tag, valor);
    }
    // Optional amounts are left out at zero: their type refuses "0.00".
    void opcionalValor(const char* tag, Valor v, int casas = 2) {
        if (v > Valor()) campo(tag, dec(casas, v));
    }
};

struct TotaisNFCe {
    Valor vBC, vICMS, vICMSDeson, vProd, vDesc, vOutro, vPIS, vCOFINS, vTotTrib, vFCP;
};

// An item as the authority reads it: its value at the price it was sold (quantity × unit price to
// the cent) and what took it to the amount charged, a discount (the closing's share) or another
// charge. An amount within a cent above that value (a weight's value rounded) is the item's value.
struct ValoresProdutoNFCe {
    Valor vProd, vDesc, vOutro;
};

ValoresProdutoNFCe valoresProduto(const ItemNFCe& i) {
    const Valor bruto = i.Quantidade.vezes(i.PrecoVenda);
    const Valor corte = corte2(bruto);
    if (i.Total >= corte && i.Total - bruto <= Centavo) return {i.Total, {}, {}};
    if (i.Total < corte) return {corte, corte - i.Total, {}};
    return {corte, {}, i.Total - corte};
}

QString gtin(Valor codigo) {
    const QString texto = QString::number(codigo.parteInteira());
    return EANValido(texto, false) && PrefixoGTINValido(texto, false) ? texto : QStringLiteral("SEM GTIN");
}

bool normal(const CupomNFCe& c) { return c.Emitente.RegimeTributario == 3; }

void escrevaFCP(EscritaNFCe& x, const ItemNFCe& i) {
    if (i.AliquotaFCP <= Valor()) return;
    x.campo("pFCP", dec(2, i.AliquotaFCP));
    x.campo("vFCP", dec(2, corte2(i.ValorFCP)));
}

void escrevaDesoneracao(EscritaNFCe& x, const ItemNFCe& i, Valor deson) {
    if (i.MotivoDesoneracaoICMS <= 0) return;
    x.campo("vICMSDeson", dec(2, deson));
    x.campo("motDesICMS", QString::number(i.MotivoDesoneracaoICMS));
}

void escrevaEfetivo(EscritaNFCe& x, const ItemNFCe& i) {
    if (i.AliquotaICMSEfetiva <= Valor()) return;
    Valor base = i.Total;
    if (i.BaseICMSEfetiva > Valor() && i.BaseICMSEfetiva < Cem) base = percentualDe(i.Total, i.BaseICMSEfetiva);
    x.campo("pRedBCEfet", dec(2, i.BaseICMSEfetiva));
    x.campo("vBCEfet", dec(2, base));
    x.campo("pICMSEfet", dec(2, i.AliquotaICMSEfetiva));
    x.campo("vICMSEfet", dec(2, percentualDe(base, i.AliquotaICMSEfetiva)));
}

// The relief of a tax charged "by inside": total × r / (100 − r).
Valor desoneracaoPorDentro(Valor total, Valor aliquota) {
    if (aliquota <= Valor() || aliquota >= Cem) return {};
    return corte2(total.vezes(aliquota).divididoPor(Cem - aliquota));
}

// The FCP of a group that states its base (every group with a base but ICMS00).
void escrevaFCPComBase(EscritaNFCe& x, const ItemNFCe& i, Valor base) {
    if (i.AliquotaFCP <= Valor()) return;
    x.campo("vBCFCP", dec(2, base));
    escrevaFCP(x, i);
}

// The substitution fields of a group whose tax was not substituted here: modality 5 and zeros.
void escrevaSTZerada(EscritaNFCe& x) {
    x.campo("modBCST", QStringLiteral("5"));
    x.campo("vBCST", QStringLiteral("0.00"));
    x.campo("pICMSST", QStringLiteral("0.00"));
    x.campo("vICMSST", QStringLiteral("0.00"));
}

// The relief of a reduced base: base × t × (1 − k) / (1 − t), with k the kept share.
Valor desoneracaoBaseReduzida(Valor base, Valor aliquota, Valor mantida) {
    if (aliquota <= Valor() || aliquota >= Cem) return {};
    return corte2(base.vezes(aliquota).vezes(Cem - mantida).divididoPor(Cem).divididoPor(Cem - aliquota));
}

// The Simples Nacional groups: the CSOSN's own group, origin 0.
void escrevaICMSSN(EscritaNFCe& x, const ItemNFCe& i, Valor vICMS, TotaisNFCe& t) {
    const QString csosn = QString::number(i.CST);
    const char* grupo = "ICMSSN102";
    switch (i.CST) {
    case 101: grupo = "ICMSSN101"; break;
    case 201: grupo = "ICMSSN201"; break;
    case 202:
    case 203: grupo = "ICMSSN202"; break;
    case 500: grupo = "ICMSSN500"; break;
    case 900: grupo = "ICMSSN900"; break;
    default: break;
    }
    x.abra(grupo);
    x.campo("orig", QStringLiteral("0"));
    x.campo("CSOSN", csosn);
    switch (i.CST) {
    case 101:
        x.campo("pCredSN", QStringLiteral("0.00"));
        x.campo("vCredICMSSN", QStringLiteral("0.00"));
        break;
    case 201:
        escrevaSTZerada(x);
        x.campo("pCredSN", QStringLiteral("0.00"));
        x.campo("vCredICMSSN", QStringLiteral("0.00"));
        break;
    case 202:
    case 203: escrevaSTZerada(x); break;
    case 500: escrevaEfetivo(x, i); break;
    case 900:
        x.campo("modBC", QStringLiteral("3"));
        x.campo("vBC", dec(2, i.Total));
        x.campo("pICMS", dec(2, i.AliquotaICMS));
        x.campo("vICMS", dec(2, vICMS));
        t.vBC += i.Total;
        t.vICMS += vICMS;
        break;
    default: break;
    }
    x.feche(grupo);
}

void escrevaICMS(EscritaNFCe& x, const CupomNFCe& c, const ItemNFCe& i, TotaisNFCe& t) {
    x.abra("ICMS");
    const Valor vICMS = i.AliquotaICMS > Valor() ? percentualDe(i.Total, i.AliquotaICMS) : Valor();
    if (!normal(c)) {
        escrevaICMSSN(x, i, vICMS, t);
        x.feche("ICMS");
        return;
    }
    const int cst = i.CST % 100;
    const QString orig = QString::number(i.CST / 100);
    const QString cstTexto = QString::number(cst).rightJustified(2, u'0');
    const auto abraGrupo = [&](const char* grupo) {
        x.abra(grupo);
        x.campo("orig", orig);
        x.campo("CST", cstTexto);
    };
    const auto somaDesoneracao = [&](Valor deson) {
        if (i.MotivoDesoneracaoICMS > 0) t.vICMSDeson += deson;
    };
    switch (cst) {
    case 0:
        abraGrupo("ICMS00");
        x.campo("modBC", QStringLiteral("3"));
        x.campo("vBC", dec(2, i.Total));
        x.campo("pICMS", dec(2, i.AliquotaICMS));
        x.campo("vICMS", dec(2, vICMS));
        escrevaFCP(x, i);
        x.feche("ICMS00");
        t.vBC += i.Total;
        t.vICMS += vICMS;
        break;
    case 10:
        abraGrupo("ICMS10");
        x.campo("modBC", QStringLiteral("3"));
        x.campo("vBC", dec(2, i.Total));
        x.campo("pICMS", dec(2, i.AliquotaICMS));
        x.campo("vICMS", dec(2, vICMS));
        escrevaFCPComBase(x, i, i.Total);
        escrevaSTZerada(x);
        x.feche("ICMS10");
        t.vBC += i.Total;
        t.vICMS += vICMS;
        break;
    case 20:
    case 70: {
        const Valor mantida = i.PercentualBaseMantida;
        const bool reduz = mantida > Valor() && mantida != Cem;
        const Valor base = reduz ? percentualDe(i.Total, mantida) : i.Total;
        const Valor imposto = i.AliquotaICMS > Valor() ? percentualDe(base, i.AliquotaICMS) : Valor();
        // The relief of 70 is reckoned on the reduced base, that of 20 on the item's total.
        const Valor deson = reduz ? desoneracaoBaseReduzida(cst == 70 ? base : i.Total, i.AliquotaICMS, mantida) : Valor();
        const char* grupo = cst == 20 ? "ICMS20" : "ICMS70";
        abraGrupo(grupo);
        x.campo("modBC", QStringLiteral("3"));
        x.campo("pRedBC", reduz ? dec(2, Cem - mantida) : QStringLiteral("0.00"));
        x.campo("vBC", dec(2, base));
        x.campo("pICMS", dec(2, i.AliquotaICMS));
        x.campo("vICMS", dec(2, imposto));
        escrevaFCPComBase(x, i, base);
        if (cst == 70) escrevaSTZerada(x);
        escrevaDesoneracao(x, i, deson);
        x.feche(grupo);
        t.vBC += base;
        t.vICMS += imposto;
        somaDesoneracao(deson);
        break;
    }
    case 30: {
        const Valor deson = desoneracaoPorDentro(i.Total, i.AliquotaICMS);
        abraGrupo("ICMS30");
        escrevaSTZerada(x);
        escrevaDesoneracao(x, i, deson);
        x.feche("ICMS30");
        somaDesoneracao(deson);
        break;
    }
    case 40:
    case 41:
    case 50: {
        const Valor deson = desoneracaoPorDentro(i.Total, i.AliquotaICMS);
        abraGrupo("ICMS40");
        escrevaDesoneracao(x, i, deson);
        x.feche("ICMS40");
        somaDesoneracao(deson);
        break;
    }
    case 51:
        // Deferral with nothing deferred: the operation's tax is the tax.
        abraGrupo("ICMS51");
        x.campo("modBC", QStringLiteral("3"));
        x.campo("pRedBC", QStringLiteral("0.00"));
        x.campo("vBC", dec(2, i.Total));
        x.campo("pICMS", dec(2, i.AliquotaICMS));
        if (i.AliquotaICMS > Valor()) x.campo("vICMSOp", dec(2, vICMS));
        x.campo("vICMS", dec(2, vICMS));
        escrevaFCPComBase(x, i, i.Total);
        x.feche("ICMS51");
        t.vBC += i.Total;
        t.vICMS += vICMS;
        break;
    case 60:
        abraGrupo("ICMS60");
        escrevaEfetivo(x, i);
        x.feche("ICMS60");
        break;
    default: {
        // 90, and any code the layout does not know, as "others" without a base of its own.
        const Valor deson = desoneracaoPorDentro(i.Total, i.AliquotaICMS);
        x.abra("ICMS90");
        x.campo("orig", orig);
        x.campo("CST", QStringLiteral("90"));
        escrevaDesoneracao(x, i, deson);
        x.feche("ICMS90");
        somaDesoneracao(deson);
        break;
    }
    }
    x.feche("ICMS");
}

// PIS or COFINS: the CST with two digits; base and rate 0 for CST 5.
void escrevaContribuicao(EscritaNFCe& x, bool pis, const QString& cstTexto, Valor aliquota, const ItemNFCe& i,
                         Valor& total) {
    const int cst = cstTexto.trimmed().toInt();
    const QString cst2 = QString::number(cst).rightJustified(2, u'0');
    const Valor base = cst == 5 ? Valor() : i.Total;
    const Valor taxa = cst == 5 ? Valor() : aliquota;
    const Valor valor = percentualDe(base, taxa);
    const char* raiz = pis ? "PIS" : "COFINS";
    auto grupo = [&](const char* nomePIS, const char* nomeCOFINS) { return pis ? nomePIS : nomeCOFINS; };
    if (cst >= 1 && cst <= 2) {
        x.abra(raiz);
        x.abra(grupo("PISAliq", "COFINSAliq"));
        x.campo("CST", cst2);
        x.campo("vBC", dec(2, base));
        x.campo(grupo("pPIS", "pCOFINS"), dec(4, taxa));
        x.campo(grupo("vPIS", "vCOFINS"), dec(2, valor));
        x.feche(grupo("PISAliq", "COFINSAliq"));
    } else if (cst >= 3 && cst <= 9) {
        x.abra(raiz);
        x.abra(grupo("PISNT", "COFINSNT"));
        x.campo("CST", cst2);
        x.feche(grupo("PISNT", "COFINSNT"));
    } else if ((cst >= 49 && cst <= 56) || (cst >= 60 && cst <= 67) || (cst >= 70 && cst <= 75) || cst == 98 ||
               cst == 99) {
        x.abra(raiz);
        x.abra(grupo("PISOutr", "COFINSOutr"));
        x.campo("CST", cst2);
        x.campo("vBC", dec(2, base));
        x.campo(grupo("pPIS", "pCOFINS"), dec(4, taxa));
        x.campo(grupo("vPIS", "vCOFINS"), dec(2, valor));
        x.feche(grupo("PISOutr", "COFINSOutr"));
    } else {
        return;
    }
    x.feche(raiz);
    if (valor > Valor()) total += valor;
}

bool grupoCombustivel(const ItemNFCe& i) {
    return i.TipoProduto == 1 && i.CodigoANP != 210203001 && i.CodigoANP != 210203002;
}

QString cfopDoItem(const CupomNFCe& c, const ItemNFCe& i) {
    if (c.Interestadual && i.CFOP == 5656) return QStringLiteral("5667");
    return QString::number(i.CFOP);
}

// The layout wants the offset signed, "+00:00" included, in whole hours.
QString dataHoraNFCe(const QDateTime& momento) {
    const QDateTime quando = DFe_NaEstacao(momento);
    const int horas = quando.offsetFromUtc() / 3600;
    return quando.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (horas < 0 ? u'-' : u'+') +
           QString::number(qAbs(horas)).rightJustified(2, u'0') + QStringLiteral(":00");
}

// Every text the document carries, with its field's name, for the character check.
QString textoInvalido(const CupomNFCe& c) {
    QList<std::pair<const char*, QString>> textos = {
        {"razão social", c.Emitente.RazaoSocial},  {"nome fantasia", c.Emitente.NomeFantasia},
        {"endereço do emitente", c.Emitente.Logradouro + c.Emitente.Numero + c.Emitente.Complemento + c.Emitente.Bairro +
                                      c.Emitente.Municipio},
        {"nome do consumidor", c.Destinatario.Nome},
        {"endereço do consumidor", c.Destinatario.Logradouro + c.Destinatario.Numero + c.Destinatario.Complemento +
                                        c.Destinatario.Bairro + c.Destinatario.Municipio + c.Destinatario.Email},
        {"informações complementares", c.InformacoesComplementares}};
    for (const ItemNFCe& i : c.Itens) textos.append({"descrição do produto", i.Descricao});
    for (const auto& [campo, texto] : textos) {
        const QString invalidos = NFCe_CaracteresInvalidos(texto);
        if (!invalidos.isEmpty())
            return QStringLiteral("O campo \"%1\" (%2) contém caracteres que a %3 não aceita: %4")
                .arg(QString::fromUtf8(campo), texto.left(60),
                     c.Modelo == 55 ? QStringLiteral("NF-e") : QStringLiteral("NFC-e"), invalidos);
    }
    return {};
}

}  // namespace

QString NFCe_FormateValor(int tipo, Valor valor) {
    switch (tipo) {
    case 0: return QString::number(valor.parteInteira());
    case 1: return ValorToTextoPonto(valor).chopped(1);
    case 2: return ValorToTextoPonto(valor);
    case 3: return ValorToTextoPonto3Dec(valor);
    case 4: return ValorToTextoPonto4Dec(valor);
    case 6: return ValorToTextoPonto4Dec(valor) + QStringLiteral("00");
    default: return {};
    }
}

QString NFCe_CaracteresInvalidos(const QString& texto) {
    QString r;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        const bool aceito = u == u'\t' || u == u'\r' || u == u'\n' || (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF);
        if (!aceito && !r.contains(c)) r += c;
    }
    return r;
}

bool NFCe_GereXMLCupom(const CupomNFCe& c, QString& xmlSaida, QString& chaveSaida, QString& erro) {
    xmlSaida.clear();
    chaveSaida.clear();
    erro = NFCe_ValideCupom(c);
    if (!erro.isEmpty()) return false;
    erro = textoInvalido(c);
    if (!erro.isEmpty()) return false;
    if (c.Pagamentos.isEmpty()) {
        erro = QStringLiteral("Falha ao retornar os dados do cupom.\rEntre em contato com a Pemu Sistemas para maiores "
                              "esclarecimentos.");
        return false;
    }

    const EmitenteNFCe& e = c.Emitente;
    const bool nfe = c.Modelo == 55;
    const RegrasItemNFCe regras{nfe ? 0 : 2, e.UF, e.RegimeTributario};
    const auto recuseItens = [&](const QString& motivo) {
        erro = motivo.left(255) + u'\r' + QString::fromUtf8(MensagemErroItensNFCe);
        return false;
    };
    for (const ItemNFCe& i : c.Itens) {
        if (i.Cancelado || i.TipoItem == 4) continue;
        const QString motivo = NFCe_ValideItem(i, regras);
        if (!motivo.isEmpty()) return recuseItens(motivo);
        if (grupoCombustivel(i)) {
            if (!i.TemBico)
                return recuseItens(QStringLiteral(
                    "Rejeição (378): Combustível sem a informação de Encerrante\rREGRA DE VALIDAÇÃO NT2016/002\rItem sem "
                    "a informação de Encerrante na venda de combustível para consumidor final"));
            if (i.EncerranteInicial >= i.EncerranteFinal)
                return recuseItens(QStringLiteral("Rejeição (380): Valor do Encerrante final (%1) não é superior ao "
                                                  "Encerrante inicial (%2)\rREGRA DE VALIDAÇÃO NT2016/002\rValor do "
                                                  "Encerrante final não é superior ao Encerrante inicial")
                                       .arg(ValorToTextoLivre(i.EncerranteFinal), ValorToTextoLivre(i.EncerranteInicial)));
        }
    }

    const QString cUF = QString::number(ReturnCodigoIBGE_UF(e.UF));
    const QString cnpj = ReturnSoDigitos(e.CNPJ).rightJustified(14, u'0');
    const QString cNF = QString::number(c.Chave).rightJustified(8, u'0').right(8);
    const QString serie = QString::number(c.Serie);
    const QString base43 = cUF.rightJustified(2, u'0') + c.Emissao.toString(QStringLiteral("yyMM")) + cnpj +
                           QString::number(nfe ? 55 : 65) + serie.rightJustified(3, u'0') + QStringLiteral("999999999") +
                           QString::number(c.TipoEmissao) + cNF;
    const QString chave = base43 + DFe_CalculeDigitoVerificador(base43);
    const bool homologacao = c.Ambiente == 1;
    const bool contingencia = c.TipoEmissao == 9 || c.TipoEmissao == 5;

    EscritaNFCe x;
    x.xml.reserve(2048 + 1500 * c.Itens.size());
    x.xml += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">");
    x.abra("infNFe", QStringLiteral("versao=\"4.00\" Id=\"NFe%1\"").arg(chave));

    x.abra("ide");
    x.campo("cUF", cUF);
    x.campo("cNF", cNF);
    const QString natureza = textoNFCe(c.NaturezaOperacao, 60);
    x.campo("natOp", natureza.isEmpty() ? QStringLiteral("VENDA") : natureza);
    x.campo("mod", nfe ? QStringLiteral("55") : QStringLiteral("65"));
    x.campo("serie", serie);
    x.campo("nNF", QStringLiteral("999999999"));
    x.campo("dhEmi", dataHoraNFCe(c.Emissao));
    x.campo("tpNF", QStringLiteral("1"));
    x.campo("idDest", nfe && c.Interestadual ? QStringLiteral("2") : QStringLiteral("1"));
    x.campo("cMunFG", e.CodigoMunicipio);
    // NF-e: the portrait DANFE; NFC-e: the DANFE NFC-e.
    x.campo("tpImp", nfe ? QStringLiteral("1") : QStringLiteral("4"));
    x.campo("tpEmis", QString::number(c.TipoEmissao));
    x.campo("cDV", chave.right(1));
    x.campo("tpAmb", homologacao ? QStringLiteral("2") : QStringLiteral("1"));
    x.campo("finNFe", QStringLiteral("1"));
    x.campo("indFinal", QStringLiteral("1"));
    x.campo("indPres", QString::number(c.IndicadorPresenca));
    x.campo("procEmi", QStringLiteral("0"));
    x.campo("verProc", textoNFCe(c.VersaoSistema.isEmpty() ? QStringLiteral("PDV") : c.VersaoSistema, 20));
    if (contingencia) {
        x.campo("dhCont", dataHoraNFCe(c.EntradaContingencia.isValid() ? c.EntradaContingencia : c.Emissao));
        QString justificativa = textoNFCe(c.Justificativa, 256);
        if (justificativa.size() < 15) justificativa = QStringLiteral("Sem comunicacao com a autoridade fiscal");
        x.campo("xJust", justificativa);
    }
    x.feche("ide");

    x.abra("emit");
    x.campo("CNPJ", cnpj);
    x.campo("xNome", textoNFCe(e.RazaoSocial, 60));
    x.opcional("xFant", textoNFCe(e.NomeFantasia, 60));
    x.abra("enderEmit");
    x.campo("xLgr", textoNFCe(e.Logradouro, 60));
    x.campo("nro", textoNFCe(e.Numero.isEmpty() ? QStringLiteral("SN") : e.Numero, 60));
    x.opcional("xCpl", textoNFCe(e.Complemento, 60));
    x.campo("xBairro", textoNFCe(e.Bairro, 60));
    x.campo("cMun", e.CodigoMunicipio);
    x.campo("xMun", textoNFCe(e.Municipio, 60));
    x.campo("UF", e.UF);
    x.opcional("CEP", ReturnSoDigitos(e.CEP).left(8));
    x.campo("cPais", QStringLiteral("1058"));
    x.campo("xPais", QStringLiteral("BRASIL"));
    const QString fone = ReturnSoDigitos(e.Telefone);
    if (fone.size() >= 6) x.campo("fone", fone.left(14));
    x.feche("enderEmit");
    x.campo("IE", ReturnSoDigitos(e.IE));
    x.campo("CRT", QString::number(e.RegimeTributario));
    x.feche("emit");

    const DestinatarioNFCe& d = c.Destinatario;
    if (!d.vazio()) {
        x.abra("dest");
        const QString doc = ReturnSoDigitos(d.Documento);
        if (!doc.isEmpty()) x.campo(doc.size() == 11 ? "CPF" : "CNPJ", doc);
        else x.campo("idEstrangeiro", textoNFCe(d.IdEstrangeiro, 20));
        const QString nome = homologacao ? QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
                                         : textoNFCe(d.Nome, 60);
        if (nome.size() >= 2) x.campo("xNome", nome);
        if (!textoNFCe(d.Logradouro, 60).isEmpty() && !d.CodigoMunicipio.isEmpty() && !d.UF.isEmpty()) {
            x.abra("enderDest");
            x.campo("xLgr", textoNFCe(d.Logradouro, 60));
            x.campo("nro", textoNFCe(d.Numero.isEmpty() ? QStringLiteral("SN") : d.Numero, 60));
            x.opcional("xCpl", textoNFCe(d.Complemento, 60));
            x.campo("xBairro", textoNFCe(d.Bairro.isEmpty() ? QStringLiteral("NAO INFORMADO") : d.Bairro, 60));
            x.campo("cMun", d.CodigoMunicipio);
            x.campo("xMun", textoNFCe(d.Municipio, 60));
            x.campo("UF", d.UF);
            if (ReturnSoDigitos(d.CEP).size() == 8) x.campo("CEP", ReturnSoDigitos(d.CEP));
            if (doc.isEmpty() || nfe) {
                x.campo("cPais", QStringLiteral("1058"));
                x.campo("xPais", QStringLiteral("BRASIL"));
            }
            x.feche("enderDest");
        }
        const QString ie = nfe ? ReturnSoDigitos(d.IE) : QString();
        x.campo("indIEDest", ie.isEmpty() ? QStringLiteral("9") : QStringLiteral("1"));
        if (!ie.isEmpty()) x.campo("IE", ie.left(14));
        x.opcional("email", textoNFCe(d.Email, 60));
        x.feche("dest");
    }
    for (const QString& leitor : c.LeitoresAutorizados) {
        const QString digitos = ReturnSoDigitos(leitor);
        if (digitos.size() != 11 && digitos.size() != 14) continue;
        x.abra("autXML");
        x.campo(digitos.size() == 11 ? "CPF" : "CNPJ", digitos);
        x.feche("autXML");
    }

    TotaisNFCe t;
    QString encerrantes;
    int numero = 0;
    for (const ItemNFCe& i : c.Itens) {
        if (i.Cancelado || i.TipoItem == 4) continue;
        ++numero;
        x.abra("det", QStringLiteral("nItem=\"%1\"").arg(numero));
        x.abra("prod");
        const QString ean = gtin(i.CodigoBarras);
        x.campo("cProd", QString::number(i.CodigoBarras.parteInteira()));
        x.campo("cEAN", ean);
        x.campo("xProd", numero == 1 && homologacao && !nfe
                             ? QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
                             : textoNFCe(i.Descricao, 120));
        x.campo("NCM", QString::number(i.NCM).rightJustified(8, u'0'));
        const QString cest = i.CEST.trimmed();
        const bool comCEST = !cest.isEmpty() && cest.toLongLong() > 0 &&
                             QString::fromLatin1("|10|30|60|70|90|201|202|203|500|900|")
                                 .contains(u'|' + QString::number(normal(c) ? i.CST % 100 : i.CST) + u'|');
        if (comCEST) x.campo("CEST", cest.rightJustified(7, u'0'));
        const QString beneficio = i.CodigoBeneficioFiscal.trimmed().left(10);
        if (beneficio.size() == 8 || beneficio.size() == 10) x.campo("cBenef", beneficio);
        x.campo("CFOP", cfopDoItem(c, i));
        const QString unidade = textoNFCe(i.Unidade.isEmpty() ? QStringLiteral("UN") : i.Unidade, 6);
        x.campo("uCom", unidade);
        const ValoresProdutoNFCe valores = valoresProduto(i);
        x.campo("qCom", dec(3, i.Quantidade));
        x.campo("vUnCom", dec(3, i.PrecoVenda));
        x.campo("vProd", dec(2, valores.vProd));
        x.campo("cEANTrib", ean);
        x.campo("uTrib", unidade);
        x.campo("qTrib", dec(3, i.Quantidade));
        x.campo("vUnTrib", dec(3, i.PrecoVenda));
        x.opcionalValor("vDesc", valores.vDesc);
        x.opcionalValor("vOutro", valores.vOutro);
        x.campo("indTot", QStringLiteral("1"));
        if (i.CodigoANP > 0) {
            x.abra("comb");
            x.campo("cProdANP", QString::number(i.CodigoANP).rightJustified(9, u'0'));
            x.campo("descANP", textoNFCe(i.DescricaoANP, 95));
            if (i.CodigoANP == 210203001) {
                x.campo("pGLP", dec(4, i.PercentualGLP));
                x.campo("pGNn", dec(4, i.PercentualGNn));
                x.campo("pGNi", dec(4, i.PercentualGNi));
                x.campo("vPart", dec(2, i.ValorPartidaGLP));
            }
            x.campo("UFCons", e.UF);
            if (grupoCombustivel(i)) {
                x.abra("encerrante");
                x.campo("nBico", QString::number(i.Bico));
                if (i.Bomba > 0) x.campo("nBomba", QString::number(i.Bomba));
                x.campo("nTanque", QString::number(i.Tanque));
                x.campo("vEncIni", dec(3, i.EncerranteInicial));
                x.campo("vEncFin", dec(3, i.EncerranteFinal));
                x.feche("encerrante");
                if (c.TextoEncerrantes)
                    encerrantes += QStringLiteral("BI:%1 BO:%2 TQ:%3 EI:%4 EF:%5.  ")
                                       .arg(i.Bico)
                                       .arg(i.Bomba)
                                       .arg(i.Tanque)
                                       .arg(ValorToTexto3Dec(i.EncerranteInicial), ValorToTexto3Dec(i.EncerranteFinal));
            }
            x.feche("comb");
        }
        x.feche("prod");
        x.abra("imposto");
        x.campo("vTotTrib", dec(2, corte2(i.TributosAproximados)));
        escrevaICMS(x, c, i, t);
        escrevaContribuicao(x, true, i.CSTPIS, i.AliquotaPIS, i, t.vPIS);
        escrevaContribuicao(x, false, i.CSTCOFINS, i.AliquotaCOFINS, i, t.vCOFINS);
        x.feche("imposto");
        if (i.AliquotaFCP > Valor())
            x.campo("infAdProd", QStringLiteral("FCP ICMS (Perc.: %1 / BC.: %2 / VL.: %3)")
                                     .arg(dec(2, i.AliquotaFCP), ValorToTextoMilhar(2, i.Total),
                                          dec(2, corte2(i.ValorFCP))));
        x.feche("det");
        t.vProd += valores.vProd;
        t.vDesc += valores.vDesc;
        t.vOutro += valores.vOutro;
        t.vTotTrib += corte2(i.TributosAproximados);
        if (i.AliquotaFCP > Valor()) t.vFCP += corte2(i.ValorFCP);
    }

    const QString zero = QStringLiteral("0.00");
    x.abra("total");
    x.abra("ICMSTot");
    x.campo("vBC", dec(2, t.vBC));
    x.campo("vICMS", dec(2, t.vICMS));
    x.campo("vICMSDeson", dec(2, t.vICMSDeson));
    x.campo("vFCP", dec(2, t.vFCP));
    x.campo("vBCST", zero);
    x.campo("vST", zero);
    x.campo("vFCPST", zero);
    x.campo("vFCPSTRet", zero);
    x.campo("vProd", dec(2, t.vProd));
    x.campo("vFrete", zero);
    x.campo("vSeg", zero);
    x.campo("vDesc", dec(2, t.vDesc));
    x.campo("vII", zero);
    x.campo("vIPI", zero);
    x.campo("vIPIDevol", zero);
    x.campo("vPIS", dec(2, t.vPIS));
    x.campo("vCOFINS", dec(2, t.vCOFINS));
    x.campo("vOutro", dec(2, t.vOutro));
    x.campo("vNF", dec(2, c.Total));
    x.campo("vTotTrib", dec(2, t.vTotTrib));
    x.feche("ICMSTot");
    x.feche("total");

    x.abra("transp");
    x.campo("modFrete", QStringLiteral("9"));
    x.feche("transp");

    x.abra("pag");
    Valor pago;
    for (const PagamentoNFCe& p : c.Pagamentos) {
        pago += p.Quantia;
        if (p.Quantia <= Valor()) continue;
        const bool cartao = p.TipoForma == 4 || p.TipoForma == 5 || p.TipoForma == 6 || p.TipoForma == 8;
        const bool aPrazo = (p.TipoForma == 3 || cartao) && p.SubtipoForma != 2;
        QString meio = QStringLiteral("99");
        if (p.TipoForma == 1) meio = QStringLiteral("01");
        else if (p.TipoForma == 2 || p.TipoForma == 3) meio = QStringLiteral("02");
        else if (cartao) meio = p.SubtipoForma == 0 || p.SubtipoForma == 1 ? QStringLiteral("03") : QStringLiteral("04");
        x.abra("detPag");
        x.campo("indPag", aPrazo ? QStringLiteral("1") : QStringLiteral("0"));
        x.campo("tPag", meio);
        if (meio == QLatin1String("99")) x.campo("xPag", QStringLiteral("OUTROS"));
        x.campo("vPag", dec(2, p.Quantia));
        if (cartao) {
            x.abra("card");
            x.campo("tpIntegra", QStringLiteral("2"));
            x.feche("card");
        }
        x.feche("detPag");
    }
    if (pago > c.Total) x.campo("vTroco", dec(2, pago - c.Total));
    x.feche("pag");

    const QString fisco = t.vFCP > Valor() ? QStringLiteral("TOTAL FCP ICMS (VL.: ") + ValorToTextoMilhar(2, t.vFCP) + u')'
                                           : QString();
    const QString complementar = textoLivreNFCe(encerrantes + c.InformacoesComplementares, 5000);
    if (!fisco.isEmpty() || !complementar.isEmpty()) {
        x.abra("infAdic");
        x.opcional("infAdFisco", fisco);
        x.opcional("infCpl", complementar);
        x.feche("infAdic");
    }
    if (c.ResponsavelTecnico) {
        x.abra("infRespTec");
        x.campo("CNPJ", QString::fromLatin1(CNPJResponsavelTecnico));
        x.campo("xContato", QString::fromLatin1(ContatoResponsavelTecnico));
        x.campo("email", QString::fromLatin1(EmailResponsavelTecnico));
        x.campo("fone", QString::fromLatin1(FoneResponsavelTecnico));
        x.feche("infRespTec");
    }
    x.feche("infNFe");
    x.xml += QLatin1String("</NFe>");
    xmlSaida = x.xml;
    chaveSaida = chave;
    return true;
}
