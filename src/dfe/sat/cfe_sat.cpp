#include "dfe/sat/cfe_sat.h"

#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codigos_barras.h"
#include "common/config_ini.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "customers/registry/cliente_main.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/sat/tributos_sat.h"
#include "dfe/spooler/config_spooler.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/produtos/produtos.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace {

// The emulator's file overrides the developer and the buyer company's identification.
struct IdentificacaoSAT {
    QString cnpjDesenvolvedor = QString::fromLatin1(CNPJDesenvolvedorSAT);
    QString cnpjEmpresa, ieEmpresa;
};

IdentificacaoSAT identificacaoSAT() {
    const EstadoMain& m = frmMain();
    IdentificacaoSAT id;
    id.cnpjEmpresa = m.CNPJ;
    id.ieEmpresa = m.InscricaoEstadual;
    QFile demo(encontreArquivo(m.PastaPrograma, QStringLiteral("SAT.DEMO")));
    if (!demo.open(QIODevice::ReadOnly)) return id;
    QStringList linhas;
    for (const QByteArray& l : demo.readAll().split('\n')) linhas << QString::fromLatin1(l).trimmed();
    auto chave = [&](const QString& nome) {
        for (const QString& l : linhas)
            if (l.startsWith(nome + u'=', Qt::CaseInsensitive)) return l.mid(nome.size() + 1).trimmed();
        return QString();
    };
    id.cnpjDesenvolvedor = chave(QStringLiteral("Desenvolvedor_CNPJ")).left(14);
    id.cnpjEmpresa = chave(QStringLiteral("CompradorREG.CNPJ")).left(18);
    id.ieEmpresa = chave(QStringLiteral("CompradorREG.IE")).left(18);
    return id;
}

QString registroListaSAT(const QStringList& campos) { return JunteCamposDelimitadosLista(DelimitadorCampos, campos); }

Valor valorListaCFe(const QString& texto) { return TextoToValor4Dec(texto); }

QString zerosCFe(const QString& texto, int largura) { return ReturnSoDigitos(texto).rightJustified(largura, u'0').right(largura); }

QString decimaisCFe(Valor v, int decimais) {
    switch (decimais) {
    case 3: return ValorToTextoPonto3Dec(v);
    case 4: return ValorToTextoPonto4Dec(v);
    default: return ValorToTextoPonto(v);
    }
}

bool inteiroPositivoCFe(const QString& texto, int64_t* valor = nullptr) {
    bool ok = false;
    const int64_t v = texto.trimmed().toLongLong(&ok);
    if (valor) *valor = ok ? v : 0;
    return ok && v > 0;
}

QString cMPDaForma(const RegFormaPagamento& f) {
    switch (f.leia<"TIPO">()) {
    case 1: return QStringLiteral("01");
    case 2:
    case 3: return QStringLiteral("02");
    case 4:
    case 5:
    case 6:
    case 8: return f.leia<"OPERACAO">() <= 1 ? QStringLiteral("03") : QStringLiteral("04");
    default: return QStringLiteral("99");
    }
}

void elementoCFe(QXmlStreamWriter& w, const char* nome, const QString& valor) {
    w.writeTextElement(QString::fromLatin1(nome), valor);
}

// PIS or COFINS of an item from its code, base and rate (`p` names the rate element).
void grupoPISCOFINS(QXmlStreamWriter& w, const QString& tributo, const QString& cst, const QString& base,
                    const QString& aliquota) {
    const int codigo = cst.trimmed().toInt();
    const QString pRate = QStringLiteral("p") + tributo;
    auto aliq = [&](const QString& grupo) {
        w.writeStartElement(tributo + grupo);
        w.writeTextElement(QStringLiteral("CST"), cst.trimmed().rightJustified(2, u'0'));
        w.writeTextElement(QStringLiteral("vBC"), decimaisCFe(valorListaCFe(base), 2));
        w.writeTextElement(pRate, decimaisCFe(valorListaCFe(aliquota).divididoPor(Valor::deInteiro(100)), 4));
        w.writeEndElement();
    };
    w.writeStartElement(tributo);
    switch (codigo) {
    case 1:
    case 2:
    case 5: aliq(QStringLiteral("Aliq")); break;
    case 3:
        w.writeStartElement(tributo + QStringLiteral("Qtde"));
        w.writeTextElement(QStringLiteral("CST"), QStringLiteral("03"));
        w.writeTextElement(QStringLiteral("qBCProd"), decimaisCFe(valorListaCFe(base), 4));
        w.writeTextElement(QStringLiteral("vAliqProd"), decimaisCFe(valorListaCFe(aliquota), 4));
        w.writeEndElement();
        break;
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
        w.writeStartElement(tributo + QStringLiteral("NT"));
        w.writeTextElement(QStringLiteral("CST"), cst.trimmed().rightJustified(2, u'0'));
        w.writeEndElement();
        break;
    case 49:
        w.writeStartElement(tributo + QStringLiteral("SN"));
        w.writeTextElement(QStringLiteral("CST"), QStringLiteral("49"));
        w.writeEndElement();
        break;
    case 99: aliq(QStringLiteral("Outr")); break;
    default: break;
    }
    w.writeEndElement();
    if (codigo == 999) {
        w.writeStartElement(tributo + QStringLiteral("ST"));
        w.writeTextElement(QStringLiteral("vBC"), decimaisCFe(valorListaCFe(base), 2));
        w.writeTextElement(pRate, decimaisCFe(valorListaCFe(aliquota).divididoPor(Valor::deInteiro(100)), 4));
        w.writeEndElement();
    }
}

void grupoICMS(QXmlStreamWriter& w, int cst, const QString& origem, const QString& aliquota, int layout) {
    auto abra = [&](const char* grupo) {
        w.writeStartElement(QStringLiteral("ICMS"));
        w.writeStartElement(QString::fromLatin1(grupo));
        elementoCFe(w, "Orig", origem);
    };
    auto feche = [&] {
        w.writeEndElement();
        w.writeEndElement();
    };
    switch (cst) {
    case 0:
    case 20:
    case 90:
        abra("ICMS00");
        elementoCFe(w, "CST", QStringLiteral("%1").arg(cst, 2, 10, QLatin1Char('0')));
        elementoCFe(w, "pICMS", decimaisCFe(valorListaCFe(aliquota), 2));
        feche();
        break;
    case 40:
    case 41:
    case 50:
    case 60:
        if (cst == 50 && layout >= 7) break;
        abra("ICMS40");
        elementoCFe(w, "CST", QString::number(cst));
        feche();
        break;
    case 102:
    case 300:
    case 400:
    case 500:
        if (cst == 400 && layout == 6) break;
        abra("ICMSSN102");
        elementoCFe(w, "CSOSN", QString::number(cst));
        feche();
        break;
    case 900:
        abra("ICMSSN900");
        elementoCFe(w, "CSOSN", QStringLiteral("900"));
        elementoCFe(w, "pICMS", decimaisCFe(valorListaCFe(aliquota), 2));
        feche();
        break;
    default: break;
    }
}

}  // namespace

QStringList SAT_ReturnDadosCupom(int32_t cupom, bool obrigatorio) {
    QStringList lista;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select CPFCNPJ, CLIENTE_NOME, CLIENTE_CODPEMU from CUPOM_MAIN "
                                "where INDEXFIELD = :INDEXFIELD and CANCELADO = 'F'"));
    q->parametro(QStringLiteral("INDEXFIELD"), cupom);
    // The open document (minus the terminal) is read as a stored one is.
    if (cupom == 0 || !BD().FB_OpenQuery(*q)) {
        t->desfaca();
        return {};
    }
    const bool temCabecalho = !q->eof();
    QString cabecalho;
    if (temCabecalho) {
        const QString digitos = ReturnSoDigitos(q->campo(QStringLiteral("CPFCNPJ")).texto());
        QString documento;
        if (!digitos.isEmpty()) {
            const bool cpf = ReturnTipoDocumentoInt64(TextoInteiroToValor(digitos)) == QLatin1String("CPF");
            documento = digitos.rightJustified(cpf ? 11 : 14, u'0');
        }
        cabecalho = registroListaSAT({QStringLiteral("00"), documento, q->campo(QStringLiteral("CLIENTE_NOME")).texto().trimmed(),
                                 QStringLiteral("1"), QStringLiteral("N"),
                                 ReturnDadosAdicionaisDFeCliente(q->campo(QStringLiteral("CLIENTE_CODPEMU")).inteiro())});
    }
    q->feche();

    QStringList itens;
    int linhasItens = 0;
    q->definaSQL(QStringLiteral("select * from CUPOM_ITENS where INDEXFIELD_CUPOM_MAIN = :CUPOM and CANCELADO = 'F' "
                                "order by NUMERO_ITEM"));
    q->parametro(QStringLiteral("CUPOM"), cupom);
    if (BD().FB_OpenQuery(*q))
        for (; !q->eof(); q->proximo()) {
            ++linhasItens;
            const int tipoItem = q->campo(QStringLiteral("TIPOITEM")).inteiro();
            if (tipoItem == 4) continue;
            RegProduto p;
            if (!ReturnProdutoMain_ByIndex(q->campo(QStringLiteral("PRODUTO_COD")).inteiro(), p)) {
                DFe_GraveLog(frmMain().MaquinaEmissoraDFe, QStringLiteral("(SAT_ReturnDadosCupom) Não foi possível retornar os dados do produto \"") +
                             q->campo(QStringLiteral("PRODUTO_DESC")).texto().trimmed() + u'"');
                continue;
            }
            const Valor quantidade = q->campo(QStringLiteral("QUANTIDADE")).valor();
            const Valor tabela = q->campo(QStringLiteral("PRECO_TABELA")).valor();
            const Valor venda = q->campo(QStringLiteral("PRECO_VENDA")).valor();
            const Valor total = q->campo(QStringLiteral("TOTAL")).valor();
            const Valor descAcres = q->campo(QStringLiteral("DESCACRES_ITEM")).valor();
            const QString regra = total.corte(2) == quantidade.vezes(venda).corte(2) ? QStringLiteral("T") : QStringLiteral("A");
            const Valor bruto = quantidade.corte(3).vezes(tabela.corte(3)).corte(2);
            const Valor desconto = descAcres < Valor() ? bruto - total : Valor();
            const Valor acrescimo = descAcres >= Valor() ? descAcres.corte(2) : Valor();
            DadosFiscaisProduto fiscais;
            ReturnDadosAuxiliaresProduto(p, fiscais);
            const int pis = fiscais.CSTPIS.trimmed().toInt();
            const int cofins = fiscais.CSTCOFINS.trimmed().toInt();
            itens << registroListaSAT({
                QStringLiteral("01"),
                QString::number(q->campo(QStringLiteral("PRODUTO_COD")).inteiro()),
                QString::number(tipoItem),
                QString::number(q->campo(QStringLiteral("PRODUTO_CODBARRAS")).inteiro64()),
                q->campo(QStringLiteral("PRODUTO_FIGURACAO")).texto().trimmed().isEmpty()
                    ? q->campo(QStringLiteral("PRODUTO_DESC")).texto().trimmed()
                    : q->campo(QStringLiteral("PRODUTO_FIGURACAO")).texto().trimmed(),
                p.leia<"TIPO">() == 2 ? QStringLiteral("99")
                                      : QString::number(p.leia<"CODIGONCM">().parteInteira()).rightJustified(8, u'0'),
                QString::number(ReturnCFOPProduto(p)),
                ReturnSiglaUnidade(p.leia<"UNIDADE">()),
                ValorToTexto4Dec(quantidade),
                ValorToTexto3Dec(tabela),
                regra,
                ValorToTexto(desconto),
                ValorToTexto(acrescimo),
                QString::number(p.leia<"CODIGOANP">().parteInteira()),
                ValorToTexto(SAT_TributosItem(p, total).total),
                QString::number(ReturnCSTProduto(p)),
                QStringLiteral("0"),
                ValorToTexto(q->campo(QStringLiteral("ALIQUOTA_ICMS")).valor()),
                QStringLiteral("%1").arg(pis, 2, 10, QLatin1Char('0')),
                pis == 5 ? QStringLiteral("0,00") : ValorToTexto(total),
                ValorToTexto4Dec(fiscais.AliquotaPIS),
                QStringLiteral("%1").arg(cofins, 2, 10, QLatin1Char('0')),
                cofins == 5 ? QStringLiteral("0,00") : ValorToTexto(total),
                ValorToTexto4Dec(fiscais.AliquotaCOFINS),
                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString(), QString(),
                QStringLiteral("0"), QStringLiteral("2"), QString(),
                QString::number(fiscais.CEST.trimmed().toLongLong())});
        }
    q->feche();

    QStringList pagamentos;
    int linhasPagamentos = 0;
    q->definaSQL(QStringLiteral("select FORMAPG_CODPEMU, VALOR from CUPOM_PGTO where INDEXFIELD_CUPOM_MAIN = :CUPOM order by SEQ"));
    q->parametro(QStringLiteral("CUPOM"), cupom);
    if (BD().FB_OpenQuery(*q))
        for (; !q->eof(); q->proximo()) {
            ++linhasPagamentos;
            const int32_t codigo = q->campo(QStringLiteral("FORMAPG_CODPEMU")).inteiro();
            RegFormaPagamento f;
            if (!ReturnFormaPagamento_ByCodigoPemu(codigo, f)) {
                DFe_GraveLog(frmMain().MaquinaEmissoraDFe, QStringLiteral("(SAT_ReturnDadosCupom) Não foi possível retornar os dados da forma de pagamento "
                                            "código BD\"%1\"").arg(codigo));
                continue;
            }
            pagamentos << registroListaSAT({QStringLiteral("02"), cMPDaForma(f),
                                       ValorToTexto(q->campo(QStringLiteral("VALOR")).valor()), QString()});
        }
    q->feche();
    t->confirme();

    const bool aberto = temCabecalho && linhasItens > 0 && linhasPagamentos > 0;
    if (!aberto && obrigatorio) return {};
    if (temCabecalho && linhasItens > 0) lista << cabecalho;
    lista << itens << pagamentos;
    return lista;
}

QString SAT_GereXMLCFe(const QStringList& lista, const QString& versao) {
    if (lista.isEmpty()) return {};
    const EstadoMain& m = frmMain();
    const IdentificacaoSAT id = identificacaoSAT();
    const int layout = ReturnSoDigitos(versao).toInt();
    const QString versaoDados =
        layout < 1 ? QStringLiteral("0.07") : QStringLiteral("%1.%2").arg(layout / 100).arg(layout % 100, 2, 10, QLatin1Char('0'));

    QString corpo;
    QXmlStreamWriter w(&corpo);
    w.writeStartElement(QStringLiteral("CFe"));
    QString dadosAdicionais;
    Valor tributos;
    int numeroItem = 0;
    bool totalEscrito = false;
    QList<QStringList> meios;
    for (const QString& linha : lista) {
        QStringList c;
        SepareCamposMinimo(DelimitadorCampos, linha, c, 40);
        const QString tipo = c[0];
        if (tipo == QLatin1String("00")) {
            w.writeStartElement(QStringLiteral("infCFe"));
            w.writeAttribute(QStringLiteral("versaoDadosEnt"), versaoDados);
            w.writeStartElement(QStringLiteral("ide"));
            elementoCFe(w, "CNPJ", zerosCFe(id.cnpjDesenvolvedor, 14));
            elementoCFe(w, "signAC", configSpooler().AssinaturaAC);
            elementoCFe(w, "numeroCaixa", QStringLiteral("%1").arg(m.NumeroPDV, 3, 10, QLatin1Char('0')));
            w.writeEndElement();
            w.writeStartElement(QStringLiteral("emit"));
            elementoCFe(w, "CNPJ", zerosCFe(id.cnpjEmpresa, 14));
            const QString ie = ReturnSoDigitos(id.ieEmpresa);
            elementoCFe(w, "IE", layout <= 7 ? ie.rightJustified(12, u'0') : ie.size() > 11 ? ie : ie.leftJustified(14, u' '));
            if (inteiroPositivoCFe(c[3])) elementoCFe(w, "cRegTribISSQN", c[3].trimmed());
            elementoCFe(w, "indRatISSQN", c[4]);
            w.writeEndElement();
            w.writeStartElement(QStringLiteral("dest"));
            const QString comprador = c[1].trimmed();
            if (!comprador.isEmpty()) {
                const bool cpf = comprador.size() == 11;
                if (layout < 7) elementoCFe(w, cpf ? "CPF" : "CNPJ", comprador);
                else elementoCFe(w, cpf ? "CPF" : "CNPJ", zerosCFe(comprador, cpf ? 11 : 14));
            }
            const QString nome = c[2].left(60).trimmed();
            if (!nome.isEmpty()) elementoCFe(w, "xNome", nome);
            w.writeEndElement();
            dadosAdicionais = c[5];
        } else if (tipo == QLatin1String("01")) {
            const int tipoItem = c[2].toInt();
            const int cst = c[15].toInt();
            int64_t cest = 0;
            inteiroPositivoCFe(c[32], &cest);
            w.writeStartElement(QStringLiteral("det"));
            w.writeAttribute(QStringLiteral("nItem"), QString::number(++numeroItem));
            w.writeStartElement(QStringLiteral("prod"));
            elementoCFe(w, "cProd", c[3].left(60).trimmed());
            if (EANValido(c[3], false)) elementoCFe(w, "cEAN", c[3]);
            elementoCFe(w, "xProd", c[4].left(120).trimmed());
            if (inteiroPositivoCFe(c[5])) elementoCFe(w, "NCM", zerosCFe(c[5], 8));
            if (layout >= 8) elementoCFe(w, "CEST", QStringLiteral("%1").arg(cest, 7, 10, QLatin1Char('0')));
            elementoCFe(w, "CFOP", c[6]);
            elementoCFe(w, "uCom", c[7].left(6).trimmed());
            elementoCFe(w, "qCom", decimaisCFe(valorListaCFe(c[8]), 4));
            elementoCFe(w, "vUnCom", decimaisCFe(valorListaCFe(c[9]), tipoItem == 1 ? 3 : 2));
            elementoCFe(w, "indRegra", c[10]);
            if (valorListaCFe(c[11]) > Valor()) elementoCFe(w, "vDesc", decimaisCFe(valorListaCFe(c[11]), 2));
            if (valorListaCFe(c[12]) > Valor()) elementoCFe(w, "vOutro", decimaisCFe(valorListaCFe(c[12]), 2));
            const bool mercadoria = tipoItem == 0 || tipoItem == 1;
            if (mercadoria && (layout <= 7 || c[6].trimmed() == QLatin1String("5656"))) {
                const int64_t anp = c[13].trimmed().toLongLong();
                w.writeStartElement(QStringLiteral("obsFiscoDet"));
                w.writeAttribute(QStringLiteral("xCampoDet"), QStringLiteral("Cod. Produto ANP"));
                elementoCFe(w, "xTextoDet", anp == 0 ? QStringLiteral("999999999") : QStringLiteral("%1").arg(anp, 10, 10, QLatin1Char('0')));
                w.writeEndElement();
            } else if (QList<int>{10, 30, 60, 70, 90, 201, 202, 203, 500, 900}.contains(cst) && cest > 0) {
                w.writeStartElement(QStringLiteral("obsFiscoDet"));
                w.writeAttribute(QStringLiteral("xCampoDet"), QStringLiteral("Cod. CEST"));
                elementoCFe(w, "xTextoDet", QStringLiteral("%1").arg(cest, 7, 10, QLatin1Char('0')));
                w.writeEndElement();
            }
            w.writeEndElement();  // prod
            w.writeStartElement(QStringLiteral("imposto"));
            const Valor lei = valorListaCFe(c[14]);
            if (lei > Valor()) elementoCFe(w, "vItem12741", decimaisCFe(lei, 2));
            if (tipoItem != 2) grupoICMS(w, cst, c[16], c[17], layout);
            grupoPISCOFINS(w, QStringLiteral("PIS"), c[18], c[19], c[20]);
            grupoPISCOFINS(w, QStringLiteral("COFINS"), c[21], c[22], c[23]);
            if (tipoItem == 2) {
                w.writeStartElement(QStringLiteral("ISSQN"));
                elementoCFe(w, "vDeducISSQN", decimaisCFe(valorListaCFe(c[24]), 2));
                elementoCFe(w, "vAliq", decimaisCFe(valorListaCFe(c[25]), 2));
                if (!c[26].trimmed().isEmpty()) elementoCFe(w, "cMunFG", zerosCFe(c[26], 7));
                if (!c[27].trimmed().isEmpty()) elementoCFe(w, "cListServ", c[27]);
                if (!c[28].trimmed().isEmpty()) elementoCFe(w, "cServTribMun", c[28]);
                elementoCFe(w, "cNatOp", c[29]);
                elementoCFe(w, "indIncFisc", c[30]);
                w.writeEndElement();
            }
            w.writeEndElement();  // imposto
            const QString adicional = c[31].left(500).trimmed();
            if (!adicional.isEmpty()) elementoCFe(w, "infAdProd", adicional);
            w.writeEndElement();  // det
            tributos += lei;
        } else if (tipo == QLatin1String("02")) {
            if (!totalEscrito) {
                w.writeStartElement(QStringLiteral("total"));
                if (tributos > Valor()) elementoCFe(w, "vCFeLei12741", decimaisCFe(tributos, 2));
                w.writeEndElement();
                totalEscrito = true;
            }
            meios << c.mid(0, 4);
        }
    }
    w.writeStartElement(QStringLiteral("pgto"));
    for (const QStringList& mp : meios) {
        w.writeStartElement(QStringLiteral("MP"));
        elementoCFe(w, "cMP", zerosCFe(mp[1], 2));
        elementoCFe(w, "vMP", decimaisCFe(valorListaCFe(mp[2]), 2));
        if (inteiroPositivoCFe(mp[3])) elementoCFe(w, "cAdmC", zerosCFe(mp[3], 3));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("infAdic"));
    const QString complementar = (dadosAdicionais + QStringLiteral(".  ")).left(5000).trimmed();
    if (complementar != QLatin1String(".")) elementoCFe(w, "infCpl", complementar);
    w.writeEndElement();
    w.writeEndElement();  // infCFe
    w.writeEndElement();  // CFe
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + corpo;
}

QString SAT_GereXMLCancelamento(const QString& xmlVenda) {
    const IdentificacaoSAT id = identificacaoSAT();
    static const QRegularExpression reId(QStringLiteral("\\bId=\"([^\"]*)\""));
    static const QRegularExpression reCaixa(QStringLiteral("<numeroCaixa>([^<]*)</numeroCaixa>"));
    const QString chave = reId.match(xmlVenda).captured(1);
    const QString caixa = reCaixa.match(xmlVenda).captured(1);
    QString corpo;
    QXmlStreamWriter w(&corpo);
    w.writeStartElement(QStringLiteral("CFeCanc"));
    w.writeStartElement(QStringLiteral("infCFe"));
    w.writeAttribute(QStringLiteral("chCanc"), chave);
    w.writeStartElement(QStringLiteral("ide"));
    elementoCFe(w, "CNPJ", zerosCFe(id.cnpjDesenvolvedor, 14));
    elementoCFe(w, "signAC", configSpooler().AssinaturaAC);
    elementoCFe(w, "numeroCaixa", caixa);
    w.writeEndElement();
    w.writeEmptyElement(QStringLiteral("emit"));
    w.writeEmptyElement(QStringLiteral("dest"));
    w.writeEmptyElement(QStringLiteral("total"));
    w.writeEndElement();
    w.writeEndElement();
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + corpo;
}

QString SAT_TextoQRCode(const QString& chave, const QString& cpfCnpj, const QString& assinaturaQRCode, Valor total,
                        const QDateTime& emissao) {
    return chave.trimmed() + u'|' + emissao.toString(QStringLiteral("yyyyMMddHHmmss")) + u'|' + ValorToTextoPonto(total) +
           u'|' + cpfCnpj.trimmed() + u'|' + assinaturaQRCode;
}
