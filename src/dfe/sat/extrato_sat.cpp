#include "dfe/sat/extrato_sat.h"

#include "common/documentos.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/nfce/danfe_nfce.h"
#include "dfe/sat/cfe_sat.h"
#include "dfe/sat/tributos_sat.h"
#include "printers/impnf.h"

#include <QDateTime>
#include <QXmlStreamReader>

namespace {

QString valorChaveExtrato(const QStringList& dados, const char* chave) {
    const QString c = QString::fromLatin1(chave);
    for (const QString& l : dados)
        if (l.startsWith(c, Qt::CaseInsensitive)) return l.mid(c.size());
    return {};
}

// The groups from each line holding `primeira` up to the next line holding `ultima`.
QList<QStringList> gruposExtrato(const QStringList& dados, const char* primeira, const char* ultima) {
    QList<QStringList> grupos;
    const QString p = QString::fromLatin1(primeira), u = QString::fromLatin1(ultima);
    for (int i = 0; i < dados.size(); ++i) {
        if (!dados[i].startsWith(p, Qt::CaseInsensitive)) continue;
        QStringList g;
        DFe_CopieLinhasAteMarcador(i, u, dados, g);
        grupos << g;
    }
    return grupos;
}

Valor valorXMLExtrato(const QString& texto) {
    QString t = texto.trimmed();
    t.replace(u'.', u',');
    return TextoToValor4Dec(t);
}

QString milharExtrato(const QString& texto, int decimais) { return ValorToTextoMilhar(decimais, valorXMLExtrato(texto)); }

struct ExtratoCFe {
    QStringList dados;
    QStringList linhas;
    int w = 48;
    bool cancelamento = false;
    bool completo = true;
    TributosAproximadosSAT tributosCupom;

    QString v(const char* chave) const { return valorChaveExtrato(dados, chave); }
    void centro(const QString& t, bool negrito = false) {
        linhas << (negrito ? QStringLiteral("@BOLD") : QString()) + CentralizeTexto(t.left(w), w);
    }
    void esquerda(const QString& t) { linhas << AlinheTextoEsquerda(t.left(w), w); }
    void duas(const QString& rotulo, const QString& valor, const QString& prefixo = {}) {
        const int l = DFe_PercentualDaLargura(60, w), r = DFe_PercentualDaLargura(40, w);
        linhas << prefixo + AlinheTextoEsquerda(rotulo.left(l), l) + AlinheTextoDireita(valor.left(r), r);
    }
    void separador() { linhas << DFe_LinhaTracejada(w); }
    void pedacos(QString t) {
        while (!t.isEmpty()) {
            esquerda(t.left(w));
            t = t.mid(w);
        }
    }

    void SAT_ExtratoEmitente() {
        centro(v("CFE.EMIT.XFANT="));
        centro(v("CFE.EMIT.XNOME="));
        QString endereco = v("CFE.EMIT.ENDEREMIT.XLGR=");
        if (!v("CFE.EMIT.ENDEREMIT.NRO=").isEmpty()) endereco += QStringLiteral(" N. ") + v("CFE.EMIT.ENDEREMIT.NRO=");
        if (!v("CFE.EMIT.ENDEREMIT.XCPL=").isEmpty()) endereco += u'/' + v("CFE.EMIT.ENDEREMIT.XCPL=");
        centro(endereco);
        QString bairro;
        if (!v("CFE.EMIT.ENDEREMIT.XBAIRRO=").isEmpty()) bairro = QStringLiteral("BAIRRO ") + v("CFE.EMIT.ENDEREMIT.XBAIRRO=");
        const QString cep = ReturnSoDigitos(v("CFE.EMIT.ENDEREMIT.CEP="));
        if (!cep.isEmpty()) {
            const QString c = cep.rightJustified(8, u'0');
            bairro += QStringLiteral(" CEP: ") + c.left(5) + u'-' + c.mid(5);
        }
        if (!v("CFE.EMIT.ENDEREMIT.XMUN=").isEmpty()) bairro += u' ' + v("CFE.EMIT.ENDEREMIT.XMUN=");
        for (QString t = bairro.trimmed(); !t.isEmpty(); t = t.mid(w)) centro(t.left(w));
        QString cnpj = QStringLiteral("CNPJ:") + FormateCPFCNPJ(v("CFE.EMIT.CNPJCPF="));
        if (!v("CFE.EMIT.IE=").trimmed().isEmpty()) cnpj += QStringLiteral(" IE:") + v("CFE.EMIT.IE=").trimmed();
        if (!v("CFE.EMIT.IM=").trimmed().isEmpty()) cnpj += QStringLiteral(" IM:") + v("CFE.EMIT.IM=").trimmed();
        centro(cnpj);
        separador();
    }

    bool teste() const { return v("CFE.IDE.TPAMB=") == QLatin1String("2"); }

    void SAT_ExtratoTitulo() {
        centro(QStringLiteral("EXTRATO ") + (teste() ? QStringLiteral("000000") : v("CFE.IDE.NCFE=")), true);
        centro(QStringLiteral("CUPOM FISCAL ELETRÔNICO - SAT"), true);
        if (cancelamento) centro(QStringLiteral("CANCELAMENTO"), true);
        if (teste()) {
            linhas << QString();
            centro(QStringLiteral("= TESTE ="));
            linhas << QString();
            for (int i = 0; i < 3; ++i) linhas << QString(w, u'>');
        }
        separador();
    }

    void SAT_ExtratoCorpo() {
        tributosCupom = SAT_TributosDoCFe(ReturnSoDigitos(v("CFE.INFCFE.ID=")));
        if (cancelamento) {
            centro(QStringLiteral("DADOS DO CUPOM FISCAL CANCELADO"), true);
            linhas << QString();
        }
        const QString comprador = v("CFE.DEST.CNPJCPF=");
        esquerda(QStringLiteral("CPF/CNPJ do consumidor:") + (comprador.isEmpty() ? QString() : FormateCPFCNPJ(comprador)));
        esquerda(QStringLiteral("Nome do consumidor:") + v("CFE.DEST.XNOME="));
        if (!completo) separador();
        if (!cancelamento) {
            if (completo) {
                separador();
                // The heading needs 50 columns; a narrower receipt takes it in two lines.
                if (w < 50) {
                    linhas << QStringLiteral("#|COD|DESC|") << QStringLiteral("QTD|UN|VL UN R$|(VL TR R$)*|VL ITEM R$");
                } else {
                    esquerda(QStringLiteral("#|COD|DESC|QTD|UN|VL UN R$|(VL TR R$)*|VL ITEM R$"));
                }
                separador();
                for (const QStringList& item : gruposExtrato(dados, "CFE.DET.NITEM=", "CFE.DET.IMPOSTO.ISSQN.INDINCFISC=")) {
                    auto iv = [&](const char* c) { return valorChaveExtrato(item, c); };
                    const QString codigo = QStringLiteral("%1").arg(iv("CFE.DET.PROD.CPROD=").trimmed().toLongLong(), 14, 10, QLatin1Char('0'));
                    esquerda(QStringLiteral("%1 ").arg(iv("CFE.DET.NITEM=").toInt(), 3, 10, QLatin1Char('0')) + codigo + u' ' +
                             iv("CFE.DET.PROD.XPROD="));
                    QString qtd = milharExtrato(iv("CFE.DET.PROD.QCOM="), 3) + u' ' + iv("CFE.DET.PROD.UCOM=") + QStringLiteral(" x ") +
                                  milharExtrato(iv("CFE.DET.PROD.VUNCOM="), 3) + u' ';
                    if (valorXMLExtrato(iv("CFE.DET.IMPOSTO.VITEM12741=")) > Valor())
                        qtd += u'(' + milharExtrato(iv("CFE.DET.IMPOSTO.VITEM12741="), 2) + QStringLiteral(") ");
                    linhas << qtd + AlinheTextoDireita(milharExtrato(iv("CFE.DET.PROD.VPROD="), 2), std::max(0, int(w - qtd.size())));
                    if (valorXMLExtrato(iv("CFE.DET.PROD.VDESC=")) > Valor()) {
                        duas(QStringLiteral("Desconto"), QStringLiteral("- ") + milharExtrato(iv("CFE.DET.PROD.VDESC="), 2));
                        duas(QStringLiteral("Valor líquido"), milharExtrato(iv("CFE.DET.PROD.VITEM="), 2));
                    }
                    if (valorXMLExtrato(iv("CFE.DET.PROD.VOUTRO=")) > Valor()) {
                        duas(QStringLiteral("Acréscimo"), QStringLiteral("+ ") + milharExtrato(iv("CFE.DET.PROD.VOUTRO="), 2));
                        duas(QStringLiteral("Valor líquido"), milharExtrato(iv("CFE.DET.PROD.VITEM="), 2));
                    }
                    if (valorXMLExtrato(iv("CFE.DET.IMPOSTO.ISSQN.VDEDUCISSQN=")) > Valor()) {
                        duas(QStringLiteral("Dedução para ISSQN"), QStringLiteral("- ") + milharExtrato(iv("CFE.DET.IMPOSTO.ISSQN.VDEDUCISSQN="), 2));
                        duas(QStringLiteral("Base de cálculo ISSQN"), QStringLiteral("- ") + milharExtrato(iv("CFE.DET.IMPOSTO.ISSQN.VBC="), 2));
                    }
                }
                linhas << QString();
            }
            duas(QStringLiteral("Subtotal"), milharExtrato(v("CFE.TOTAL.ICMSTOT.VPROD="), 2));
            const Valor desc = valorXMLExtrato(v("CFE.TOTAL.ICMSTOT.VDESC=")) + valorXMLExtrato(v("CFE.TOTAL.DESCACRENTR.VDESCSUBTOT="));
            const Valor acres = valorXMLExtrato(v("CFE.TOTAL.ICMSTOT.VOUTRO=")) + valorXMLExtrato(v("CFE.TOTAL.DESCACRENTR.VACRESSUBTOT="));
            if (desc > Valor()) duas(QStringLiteral("Descontos"), QStringLiteral("- ") + ValorToTextoMilhar(2, desc));
            if (acres > Valor()) duas(QStringLiteral("Acréscimos"), QStringLiteral("+ ") + ValorToTextoMilhar(2, acres));
        }
        duas(QStringLiteral("TOTAL R$"), milharExtrato(v("CFE.TOTAL.VCFE="), 2), QStringLiteral("@BOLD"));
    }

    void SAT_ExtratoPagamentos() {
        for (const QStringList& mp : gruposExtrato(dados, "CFE.PAGTO.MP.CMP=", "CFE.PAGTO.MP.CADMC="))
            duas(NFCe_DescricaoMeioPagamento(valorChaveExtrato(mp, "CFE.PAGTO.MP.CMP=").toInt()) + QStringLiteral(" R$ "),
                 milharExtrato(valorChaveExtrato(mp, "CFE.PAGTO.MP.VMP="), 2));
        if (valorXMLExtrato(v("CFE.PAGTO.VTROCO=")) > Valor()) duas(QStringLiteral("TROCO R$ "), milharExtrato(v("CFE.PAGTO.VTROCO="), 2));
    }

    void SAT_ExtratoObsFisco() {
        if (v("CFE.EMIT.CREGTRIB=") == QLatin1String("1")) {
            linhas << QString();
            pedacos(QStringLiteral("ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional"));
        }
        for (const QStringList& g : gruposExtrato(dados, "CFE.INFADIC.OBSFISCO.XCAMPO=", "CFE.INFADIC.OBSFISCO.XTEXTO=")) {
            const QString campo = valorChaveExtrato(g, "CFE.INFADIC.OBSFISCO.XCAMPO=");
            if (campo.trimmed().isEmpty()) continue;
            const QString t = UpperCaseAcentuado(campo) + QStringLiteral(" - ") +
                              UpperCaseAcentuado(valorChaveExtrato(g, "CFE.INFADIC.OBSFISCO.XTEXTO="));
            if (t.contains(QStringLiteral("XCAMP"))) continue;
            linhas << QString();
            pedacos(t);
        }
    }

    void SAT_ExtratoObservacoes() {
        separador();
        esquerda(QStringLiteral("OBSERVAÇÕES DO CONTRIBUINTE"));
        bool impresso = false;
        for (const QString& l : dados) {
            if (!l.startsWith(QStringLiteral("CFE.INFADIC.INFCPL="), Qt::CaseInsensitive)) continue;
            QString t = l.mid(19).trimmed();
            while (!t.isEmpty()) {
                const qsizetype ponto = t.left(w).indexOf(QStringLiteral(".  "));
                QString linha = ponto >= 0 ? t.left(ponto + 1) : t.left(w);
                t = t.mid(linha.size()).trimmed();
                if (linha.endsWith(u'.')) linha.chop(1);
                esquerda(linha);
                impresso = true;
            }
        }
        const Valor tributos = valorXMLExtrato(v("CFE.TOTAL.VCFELEI12741="));
        if (tributos <= Valor()) return;
        linhas << QString();
        if (!impresso) {
            separador();
            esquerda(QStringLiteral("OBSERVAÇÕES DO CONTRIBUINTE"));
        }
        const int l = DFe_PercentualDaLargura(80, w), r = DFe_PercentualDaLargura(20, w);
        linhas << AlinheTextoEsquerda(QStringLiteral("Valor aproximado dos tributos deste cupom R$ ").left(l), l) +
                      AlinheTextoDireita(ValorToTextoMilhar(2, tributos), r);
        esquerda(QStringLiteral("Conforme Lei Federal 12.741/2012"));
        if (tributosCupom.federal > Valor() || tributosCupom.estadual > Valor() || tributosCupom.municipal > Valor()) {
            QString partes = QStringLiteral("Federal R$ ") + ValorToTextoMilhar(2, tributosCupom.federal) +
                             QStringLiteral(" Estadual R$ ") + ValorToTextoMilhar(2, tributosCupom.estadual);
            if (tributosCupom.municipal > Valor()) partes += QStringLiteral(" Municipal R$ ") + ValorToTextoMilhar(2, tributosCupom.municipal);
            esquerda(partes + QStringLiteral(" IBPT ") + tributosCupom.fonte);
        }
        linhas << QString();
        esquerda(QStringLiteral("* Valor aproximado dos tributos do ítem"));
    }

    // The cancellation's own block under the sale's, from the cancellation XML's data.
    void SAT_ExtratoDadosCancelamento(ExtratoCFe& c) {
        separador();
        if (w <= 41) {
            centro(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO DE"), true);
            centro(QStringLiteral("CANCELAMENTO"), true);
        } else {
            centro(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO"), true);
        }
        linhas << QString();
        c.linhas.clear();
        c.SAT_ExtratoRodape(false);
        linhas << c.linhas.mid(1);  // the cancellation's own block starts at its serial
    }

    void SAT_ExtratoRodape(bool consulta) {
        if (cancelamento) linhas << QString();
        else separador();
        centro(QStringLiteral("SAT No. ") + v("CFE.IDE.NSERIESAT="), true);
        const QString data = v("CFE.IDE.DEMI="), hora = v("CFE.IDE.HEMI=");
        centro(data.mid(6, 2) + u'/' + data.mid(4, 2) + u'/' + data.left(4) + u' ' + hora.left(2) + u':' + hora.mid(2, 2) +
               u':' + hora.mid(4, 2));
        linhas << QString();
        const QString chave = ReturnSoDigitos(v("CFE.INFCFE.ID="));
        // Eleven groups of four need 54 columns; a narrower receipt takes the key in two lines.
        if (w < 54) {
            auto mascara = [](const QString& d) {
                QStringList g;
                for (int i = 0; i < d.size(); i += 4) g << d.mid(i, 4);
                return g.join(u' ');
            };
            centro(mascara(chave.left(22)), true);
            centro(mascara(chave.mid(22)), true);
        } else {
            centro(SAT_FormateChaveAcesso(chave), true);
        }
        linhas << QString() << QStringLiteral("@BARCODE") + chave << QString();
        const QDateTime emissao = QDateTime::fromString(data + hora, QStringLiteral("yyyyMMddHHmmss"));
        linhas << QStringLiteral("@QRCODE") + SAT_TextoQRCode(chave, v("CFE.DEST.CNPJCPF="), v("CFE.IDE.ASSINATURAQRCODE="),
                                                              valorXMLExtrato(v("CFE.TOTAL.VCFE=")), emissao);
        if (consulta)
            pedacos(QStringLiteral("Consulte o QrCode pelo aplicativo \"De Olho na Nota\", disponível na AppStore (Apple) "
                                   "PlayStore (Android)"));
    }
};

int larguraExtrato(bool estreito, int colunas) {
    if (estreito) return 41;
    if (colunas > 0) return colunas;
    const int c = ImpNF::ReturnColunas();
    return c > 0 ? c : 48;
}

}  // namespace

QStringList SAT_ReturnDadosXml(const QString& xml) {
    QStringList linhas;
    QXmlStreamReader r(xml);
    QStringList caminho;
    bool emDet = false, emMP = false, fimDet = false, fimMP = false;
    auto chave = [&] {
        QStringList c;
        for (const QString& p : caminho) {
            if (p == QLatin1String("INFCFE") && c.size() == 1) continue;
            if (c.isEmpty()) c << QStringLiteral("CFE");  // the cancellation's root reads as the sale's
            else c << (p == QLatin1String("PGTO") ? QStringLiteral("PAGTO") : p);
        }
        return c.join(u'.');
    };
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString nome = r.name().toString().toUpper();
            if (nome == QLatin1String("SIGNATURE")) {
                r.skipCurrentElement();
                continue;
            }
            caminho << nome;
            if (nome == QLatin1String("INFCFE") && caminho.size() == 2)
                linhas << QStringLiteral("CFE.INFCFE.ID=") + ReturnSoDigitos(r.attributes().value(QStringLiteral("Id")).toString());
            if (nome == QLatin1String("DET")) {
                emDet = true;
                fimDet = false;
                linhas << QStringLiteral("CFE.DET.NITEM=") + r.attributes().value(QStringLiteral("nItem")).toString();
            }
            if (nome == QLatin1String("MP")) emMP = true, fimMP = false;
            if (nome == QLatin1String("OBSFISCO"))
                linhas << chave() + QStringLiteral(".XCAMPO=") + r.attributes().value(QStringLiteral("xCampo")).toString();
            if (nome == QLatin1String("CPF") || nome == QLatin1String("CNPJ")) caminho.last() = QStringLiteral("CNPJCPF");
        } else if (r.isEndElement()) {
            const QString nome = caminho.isEmpty() ? QString() : caminho.last();
            if (nome == QLatin1String("DET") && emDet && !fimDet) linhas << QStringLiteral("CFE.DET.IMPOSTO.ISSQN.INDINCFISC=");
            if (nome == QLatin1String("DET")) emDet = false;
            if (nome == QLatin1String("MP") && emMP && !fimMP) linhas << QStringLiteral("CFE.PAGTO.MP.CADMC=");
            if (nome == QLatin1String("MP")) emMP = false;
            if (!caminho.isEmpty()) caminho.removeLast();
        } else if (r.isCharacters() && !r.isWhitespace() && caminho.size() > 1) {
            const QString k = chave();
            if (k == QLatin1String("CFE.DET.IMPOSTO.ISSQN.INDINCFISC")) fimDet = true;
            if (k == QLatin1String("CFE.PAGTO.MP.CADMC")) fimMP = true;
            linhas << k + u'=' + r.text().toString();
        }
    }
    if (r.hasError() || linhas.isEmpty()) return {};
    return linhas;
}

QString SAT_FormateChaveAcesso(const QString& chave) {
    const QString d = ReturnSoDigitos(chave);
    QStringList grupos;
    for (int i = 0; i < d.size(); i += 4) grupos << d.mid(i, 4);
    return grupos.join(u' ');
}

QStringList SAT_GereExtratoVenda(const QString& xml, bool estreito, int colunas) {
    if (xml.trimmed().isEmpty()) {
        MostreErro(QStringLiteral("Xml não informado para a impressão!"));
        return {};
    }
    ExtratoCFe e;
    e.dados = SAT_ReturnDadosXml(xml);
    if (e.dados.isEmpty()) {
        MostreErro(QStringLiteral("Não foi possível retornar os dados do XML para realizar a impressão!"));
        return {};
    }
    e.w = larguraExtrato(estreito, colunas);
    e.completo = configDFe().ExtratoCompleto;
    e.SAT_ExtratoEmitente();
    e.SAT_ExtratoTitulo();
    e.SAT_ExtratoCorpo();
    e.SAT_ExtratoPagamentos();
    e.SAT_ExtratoObsFisco();
    e.SAT_ExtratoObservacoes();
    e.SAT_ExtratoRodape(true);
    return e.linhas;
}

QStringList SAT_GereExtratoCancelamento(const QString& xmlVenda, const QString& xmlCancelamento, bool estreito, int colunas) {
    if (xmlVenda.trimmed().isEmpty()) {
        MostreErro(QStringLiteral("Xml do CFe não informado para a impressão!"));
        return {};
    }
    if (xmlCancelamento.trimmed().isEmpty()) {
        MostreErro(QStringLiteral("Xml do cancelamento não informado para a impressão!"));
        return {};
    }
    ExtratoCFe e;
    e.dados = SAT_ReturnDadosXml(xmlVenda);
    if (e.dados.isEmpty()) {
        MostreErro(QStringLiteral("Não foi possível retornar os dados do XML do CFe para realizar a impressão!"));
        return {};
    }
    ExtratoCFe c;
    c.dados = SAT_ReturnDadosXml(xmlCancelamento);
    if (c.dados.isEmpty()) {
        MostreErro(QStringLiteral("Não foi possível retornar os dados do XML de cancelamento para realizar a impressão!"));
        return {};
    }
    e.w = c.w = larguraExtrato(estreito, colunas);
    e.cancelamento = c.cancelamento = true;
    e.completo = configDFe().ExtratoCompleto;
    e.SAT_ExtratoEmitente();
    e.SAT_ExtratoTitulo();
    e.SAT_ExtratoCorpo();
    e.SAT_ExtratoRodape(false);
    e.SAT_ExtratoDadosCancelamento(c);
    return e.linhas;
}
