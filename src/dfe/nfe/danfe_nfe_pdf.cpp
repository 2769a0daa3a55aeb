#include "common/caminhos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/fila/numeracao_dfe.h"
#include "dfe/nfe/dados_nfe.h"
#include "dfe/nfe/danfe_nfe.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int LarguraPaginaDANFE = 559, AlturaPaginaDANFE = 789, MargemDANFE = 15;
constexpr int ItensPrimeiraPaginaDANFE = 20, ItensPorPaginaDANFE = 48;
constexpr int AlturaISSQN = 658, AlturaDadosAdicionais = 690;
constexpr int ColunasProdutos[] = {1, 54, 179, 210, 226, 245, 259, 298, 329, 366, 405, 444, 483, 505, 527};
constexpr int CaracteresPrimeiraCaixa = 906;

QString dataPDF(const QString& texto) {
    // A date-time is read in the station's zone, as every time on the DANFE.
    const QDate d = texto.trimmed().size() > 10 ? DFe_DataHoraXMLNaEstacao(texto).date() : QDate::fromString(texto.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
QString milharPDF(int casas, const QString& texto) {
    return texto.trimmed().isEmpty() ? QString() : ValorToTextoMilhar(casas, DadosNFe::NumeroXMLNFe(texto));
}
QString digitosPDF(const QString& texto, int largura) { return ReturnSoDigitos(texto).rightJustified(largura, u'0').right(largura); }
// The first value of an item's tax group whose path ends so ("NFE.DET.IMPOSTO.ICMS.ICMS00.VBC").
QString valorImpostoPDF(const QStringList& item, const QString& grupo, const QString& campo) {
    const QString prefixo = QStringLiteral("NFE.DET.IMPOSTO.") + grupo + u'.', fim = u'.' + campo + u'=';
    for (const QString& l : item)
        if (l.startsWith(prefixo) && l.contains(fim)) return l.mid(l.indexOf(fim) + fim.size());
    return {};
}
QString valorItemPDF(const QStringList& item, const char* caminho) {
    return DadosNFe::ValorCaminhoNFe(item, QString::fromLatin1(caminho));
}

class DesenhoDANFE {
public:
    DesenhoDANFE(QPdfWriter& pdf, QPainter& p, const DadosNFe& d) : pdf_(pdf), p_(p), d_(d) {
        tipoEmissao_ = d.tipoEmissao();
        for (const QStringList& item : d.itens) {
            const int cfop = valorItemPDF(item, "NFE.DET.PROD.CFOP").toInt();
            if (cfop == 1601 || cfop == 5601 || cfop == 1603 || cfop == 5603) credito_ = true;
        }
        const int itens = int(d.itens.size());
        paginas_ = itens <= ItensPrimeiraPaginaDANFE ? 1 : 1 + (itens - ItensPrimeiraPaginaDANFE + ItensPorPaginaDANFE - 1) / ItensPorPaginaDANFE;
        complementar_ = textoComplementar();
    }

    void desenhe() {
        iniciePagina();
        canhoto();
        cabecalho();
        destinatario();
        fatura();
        impostos();
        transporte();
        produtos();
        issqn();
        dadosAdicionais();
        while (proximoItem_ < d_.itens.size() && !credito_) {
            novaPagina();
            cabecalho();
            produtos();
        }
        while (proximoCaractere_ < complementar_.size()) {
            if (d_.itens.size() <= ItensPrimeiraPaginaDANFE) {
                novaPagina();
                cabecalho();
                fimProdutos_ = 123;
            }
            const qsizetype antes = proximoCaractere_;
            dadosAdicionais();
            if (proximoCaractere_ == antes) break;
        }
    }

private:
    QString v(const char* caminho) const { return d_.v(QString::fromLatin1(caminho)); }

    void fonte(double pontos, bool negrito) {
        QFont f(QStringLiteral("Times"), 1);
        f.setStyleHint(QFont::Times);
        f.setPointSizeF(pontos);
        f.setBold(negrito);
        p_.setFont(f);
    }
    void texto(double x, double y, double largura, double altura, int alinhamento, const QString& t) {
        p_.drawText(QRectF(x, y, largura, altura), alinhamento | Qt::AlignTop | Qt::TextSingleLine, t);
    }
    // One line in the largest size up to pontos that fits the box's width, so it is never cut.
    void textoCabido(double x, double y, double largura, double altura, double pontos, bool negrito, const QString& t) {
        for (fonte(pontos, negrito); pontos > 4 && QFontMetricsF(p_.font(), p_.device()).horizontalAdvance(t) > largura - 4;)
            fonte(pontos -= 0.25, negrito);
        texto(x, y, largura, altura, Qt::AlignHCenter, t);
    }
    void envolto(double x, double y, double largura, double altura, double pontos, const QString& t) {
        fonte(pontos, false);
        p_.drawText(QRectF(x, y, largura, altura), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, t);
    }
    void retangulo(double x, double y, double largura, double altura) { p_.drawRect(QRectF(x, y, largura, altura)); }
    // A box with its caption and its value.
    void caixa(double x, double y, double largura, const QString& legenda, const QString& valor,
               int alinhamento = Qt::AlignLeft, double altura = 18) {
        retangulo(x, y, largura, altura);
        fonte(5, true);
        texto(x + 2, y + 1, largura - 4, 7, Qt::AlignLeft, legenda);
        fonte(8, false);
        texto(x + 2, y + 8, largura - 4, altura - 8, alinhamento, valor);
    }
    void tituloBloco(double y, const QString& titulo) {
        fonte(7, true);
        texto(1, y + 5 - 6, 527, 9, Qt::AlignLeft, titulo);
    }

    void iniciePagina() {
        ++pagina_;
        y_ = 0;
        marcas();
    }
    void novaPagina() {
        pdf_.newPage();
        iniciePagina();
    }

    // Silver marks behind the blocks.
    void marcas() {
        const bool homologacao = d_.homologacao(), contingencia = tipoEmissao_ == 5;
        p_.save();
        p_.setPen(QColor(192, 192, 192));
        const auto marca = [&](double pontos, double y, const QString& t) {
            fonte(pontos, true);
            texto(0, y - pontos, 527, pontos * 1.6, Qt::AlignHCenter, t);
        };
        if (homologacao) {
            marca(40, contingencia ? 330 : 290, QStringLiteral("HOMOLOGAÇÃO"));
            marca(40, contingencia ? 370 : 330, QStringLiteral("SEM VALOR FISCAL"));
        }
        if (contingencia) {
            const int base = homologacao ? 240 : 280;
            marca(20, base, QStringLiteral("DANFE EM CONTINGÊNCIA"));
            marca(20, base + 20, QStringLiteral("IMPRESSO EM DECORRÊNCIA DE PROBLEMAS"));
            marca(20, base + 40, QStringLiteral("TÉCNICOS"));
        }
        p_.restore();
    }

    void canhoto() {
        const QString recebemos = QStringLiteral("RECEBEMOS DE ") + frmMain().RazaoSocial.trimmed() +
                                  QStringLiteral(" OS PRODUTOS CONSTANTES DA NOTA FISCAL INDICADA AO LADO");
        retangulo(1, y_, 427, 18);
        envolto(3, y_ + (recebemos.size() >= 96 ? 0 : 2), 423, 17, 7, recebemos);
        retangulo(427, y_, 100, 35);
        fonte(9, true);
        texto(427, y_ + 3, 100, 11, Qt::AlignHCenter, QStringLiteral("NF-e"));
        fonte(8, false);
        texto(427, y_ + 14, 100, 10, Qt::AlignHCenter, QStringLiteral("Nº. ") + digitosPDF(v("NFE.IDE.NNF"), 8));
        texto(427, y_ + 23, 100, 10, Qt::AlignHCenter, QStringLiteral("SÉRIE ") + v("NFE.IDE.SERIE"));
        y_ += 17;
        caixa(1, y_, 90, QStringLiteral("DATA DE RECEBIMENTO"), QString());
        caixa(90, y_, 338, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), QString());
        p_.save();
        p_.setPen(QPen(Qt::black, 0.5, Qt::CustomDashLine));
        QPen pen = p_.pen();
        pen.setDashPattern({8, 8});
        p_.setPen(pen);
        p_.drawLine(QPointF(0, y_ + 26), QPointF(529, y_ + 26));
        p_.restore();
        y_ += 26 + 10;
    }

    QString chaveCalculada() const { return d_.chave(); }

    // The 36 digits of a document issued on security paper, with their check digit.
    QString codigoContingencia() const {
        QString doc = ReturnSoDigitos(v("NFE.DEST.CNPJCPF"));
        QString base = QString::number(ReturnCodigoIBGE_UF(v("NFE.DEST.ENDERDEST.UF"))).rightJustified(2, u'0') +
                       QString::number(tipoEmissao_) + doc.rightJustified(14, u'0') +
                       ReturnSoDigitos(v("NFE.TOTAL.ICMSTOT.VNF")).rightJustified(14, u'0') +
                       (d_.numero(QStringLiteral("NFE.TOTAL.ICMSTOT.VICMS")) > Valor() ? u'1' : u'2') +
                       (d_.numero(QStringLiteral("NFE.TOTAL.ICMSTOT.VST")) > Valor() ? u'1' : u'2') +
                       v("NFE.IDE.DHEMI").mid(8, 2);
        return base + DFe_CalculeDigitoVerificador(base);
    }

    void codigoBarras(const QString& codigo, double x, double y, double largura, double altura) {
        const QList<int> barras = NFe_BarrasCode128C(codigo);
        int modulos = 0;
        for (int b : barras) modulos += b;
        if (modulos == 0) return;
        const double escala = largura / modulos;
        double posicao = x;
        for (qsizetype i = 0; i < barras.size(); ++i) {
            if (i % 2 == 0) p_.fillRect(QRectF(posicao, y, barras[i] * escala, altura), Qt::black);
            posicao += barras[i] * escala;
        }
    }

    void cabecalho() {
        const double topo = y_;
        // Issuer.
        retangulo(1, topo, 216, 72);
        fonte(7, true);
        p_.drawText(QRectF(10, topo + 2, 200, 20), Qt::AlignHCenter | Qt::TextWordWrap, v("NFE.EMIT.XNOME"));
        QString endereco = v("NFE.EMIT.ENDEREMIT.XLGR").trimmed();
        if (!v("NFE.EMIT.ENDEREMIT.NRO").trimmed().isEmpty()) endereco += QStringLiteral(" Nº ") + v("NFE.EMIT.ENDEREMIT.NRO").trimmed();
        if (!v("NFE.EMIT.ENDEREMIT.XCPL").trimmed().isEmpty())
            endereco += QStringLiteral(" COMPL. ") + v("NFE.EMIT.ENDEREMIT.XCPL").trimmed();
        fonte(6, false);
        const QStringList linhas = {endereco,
                                    v("NFE.EMIT.ENDEREMIT.XBAIRRO") + QStringLiteral(" - ") + v("NFE.EMIT.ENDEREMIT.XMUN") + u'/' +
                                        v("NFE.EMIT.ENDEREMIT.UF"),
                                    QStringLiteral("CEP: ") + v("NFE.EMIT.ENDEREMIT.CEP"),
                                    v("NFE.EMIT.ENDEREMIT.FONE").trimmed().isEmpty()
                                        ? QString()
                                        : QStringLiteral("TEL.: ") + v("NFE.EMIT.ENDEREMIT.FONE")};
        for (int i = 0; i < linhas.size(); ++i) texto(1, topo + 24 + 8 * i, 216, 8, Qt::AlignHCenter, linhas[i]);
        // The title and the entry/exit mark.
        fonte(12, true);
        texto(200, topo, 127, 14, Qt::AlignHCenter, QStringLiteral("DANFE"));
        fonte(7, false);
        p_.drawText(QRectF(218, topo + 14, 92, 20), Qt::AlignHCenter | Qt::TextWordWrap,
                    QStringLiteral("Documento Auxiliar da Nota Fiscal Eletrônica"));
        texto(230, topo + 36, 50, 8, Qt::AlignLeft, QStringLiteral("0 - ENTRADA"));
        texto(230, topo + 44, 50, 8, Qt::AlignLeft, QStringLiteral("1 - SAÍDA"));
        retangulo(286, topo + 36, 14, 14);
        texto(286, topo + 38, 14, 10, Qt::AlignHCenter, v("NFE.IDE.TPNF"));
        texto(200, topo + 55, 127, 9, Qt::AlignHCenter,
              QStringLiteral("Nº. ") + digitosPDF(v("NFE.IDE.NNF"), 8) + QStringLiteral("-FL") + QString::number(pagina_) + u'/' +
                  QString::number(paginas_));
        texto(200, topo + 64, 127, 9, Qt::AlignHCenter, QStringLiteral("SÉRIE ") + v("NFE.IDE.SERIE"));
        // The key with its barcode.
        retangulo(311, topo, 216, 72);
        const QString protocolo = ReturnSoDigitos(v("NFE.PROCNFE.CHNFE"));
        const QString chave = protocolo.isEmpty() ? chaveCalculada() : protocolo;
        codigoBarras(chave, 316, topo + 3, 206, 35);
        fonte(7, true);
        if (tipoEmissao_ == 5) {
            texto(311, topo + 49 - 8, 216, 8, Qt::AlignHCenter, QStringLiteral("CHAVE DE ACESSO"));
            retangulo(320, topo + 47, 200, 20);
        } else {
            textoCabido(311, topo + 40, 216, 8, 7, true,
                        QStringLiteral("Consulta de autenticidade no portal nacional da NF-e www.nfe.fazenda.gov.br/portal"));
            textoCabido(311, topo + 47, 216, 8, 7, true, QStringLiteral("ou no site da SEFAZ autorizadora"));
        }
        fonte(7, false);
        texto(311, topo + 58, 216, 9, Qt::AlignHCenter, protocolo.isEmpty() ? chave : FormateChaveAcesso(protocolo));
        // Nature and protocol.
        const double linha2 = topo + 76;
        caixa(1, linha2, 311, QStringLiteral("NATUREZA DA OPERAÇÃO"), v("NFE.IDE.NATOP"));
        if (tipoEmissao_ == 5) {
            const QString codigo = codigoContingencia();
            retangulo(311, linha2, 216, 35);
            fonte(5, true);
            texto(313, linha2 + 1, 200, 7, Qt::AlignLeft, QStringLiteral("DADOS DA NF-E"));
            codigoBarras(codigo, 316, linha2 + 7, 206, 20);
            fonte(7, false);
            QStringList grupos;
            for (int i = 0; i < codigo.size(); i += 4) grupos << codigo.mid(i, 4);
            texto(311, linha2 + 26, 216, 9, Qt::AlignHCenter, grupos.join(u' '));
        } else {
            const QDateTime recebido = DFe_DataHoraXMLNaEstacao(v("NFE.PROCNFE.DHRECBTO"));
            caixa(311, linha2, 216, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"),
                  v("NFE.PROCNFE.NPROT") + QStringLiteral("   ") +
                      (recebido.isValid() ? recebido.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString()),
                  Qt::AlignHCenter, 35);
        }
        const double linha3 = linha2 + 17;
        const QString uf = v("NFE.EMIT.ENDEREMIT.UF");
        caixa(1, linha3, 122, QStringLiteral("INSCRIÇÃO ESTADUAL"),
              FormateInscricaoEstadual(uf, Valor::deInteiro(ReturnSoDigitos(v("NFE.EMIT.IE")).left(18).toLongLong())));
        caixa(122, linha3, 115, QStringLiteral("INSC.ESTADUAL SUBSTITUTO TRIBUTÁRIO"), QString());
        caixa(236, linha3, 76, QStringLiteral("CNPJ"), FormateCPFCNPJ(v("NFE.EMIT.CNPJCPF")));
        y_ = linha3 + 20;
    }

    void destinatario() {
        const double topo = y_;
        tituloBloco(topo, QStringLiteral("DESTINATÁRIO/REMETENTE"));
        double r = topo + 14;
        const QString emissao = dataPDF(v("NFE.IDE.DHEMI"));
        caixa(1, r, 349, QStringLiteral("NOME/RAZÃO SOCIAL"), v("NFE.DEST.XNOME"));
        caixa(349, r, 104, QStringLiteral("CNPJ/CPF"), FormateCPFCNPJ(v("NFE.DEST.CNPJCPF")));
        caixa(457, r, 70, QStringLiteral("DATA DA EMISSÃO"), emissao, Qt::AlignHCenter);
        r += 17;
        QString endereco = v("NFE.DEST.ENDERDEST.XLGR");
        if (!v("NFE.DEST.ENDERDEST.NRO").isEmpty()) endereco += QStringLiteral(", ") + v("NFE.DEST.ENDERDEST.NRO");
        if (!v("NFE.DEST.ENDERDEST.XCPL").isEmpty()) endereco += u' ' + v("NFE.DEST.ENDERDEST.XCPL");
        caixa(1, r, 303, QStringLiteral("ENDEREÇO"), endereco);
        caixa(303, r, 91, QStringLiteral("BAIRRO/DISTRITO"), v("NFE.DEST.ENDERDEST.XBAIRRO"));
        caixa(393, r, 60, QStringLiteral("CEP"), v("NFE.DEST.ENDERDEST.CEP"));
        caixa(457, r, 70, QStringLiteral("DATA DA ENTREGA"), emissao, Qt::AlignHCenter);
        r += 17;
        const QString uf = v("NFE.DEST.ENDERDEST.UF"), ie = v("NFE.DEST.IE").trimmed();
        bool inteiro = false;
        const qlonglong numeroIE = ie.toLongLong(&inteiro);
        const QString textoIE = !inteiro ? ie : numeroIE == 0 ? QString() : FormateInscricaoEstadual(uf, Valor::deInteiro(numeroIE));
        const QDateTime recebido = DFe_DataHoraXMLNaEstacao(v("NFE.PROCNFE.DHRECBTO"));
        caixa(1, r, 224, QStringLiteral("MUNICÍPIO"), v("NFE.DEST.ENDERDEST.XMUN"));
        caixa(224, r, 120, QStringLiteral("FONE/FAX"), v("NFE.DEST.ENDERDEST.FONE") + u' ');
        caixa(343, r, 31, QStringLiteral("UF"), uf);
        caixa(373, r, 80, QStringLiteral("INSCRIÇÃO ESTADUAL"), textoIE);
        caixa(457, r, 70, QStringLiteral("HORA DE SAÍDA"), recebido.isValid() ? recebido.toString(QStringLiteral("HH:mm:ss")) : QString(),
              Qt::AlignHCenter);
        y_ = r + 20;
    }

    void fatura() {
        const double topo = y_;
        tituloBloco(topo, QStringLiteral("FATURA"));
        retangulo(1, topo + 14, 527, 18);
        QString linha;
        if (!v("NFE.COBR.FAT.NFAT").trimmed().isEmpty()) {
            linha = QStringLiteral("FATURA Nº ") + v("NFE.COBR.FAT.NFAT") + QStringLiteral("   VALOR R$ ") + milharPDF(2, v("NFE.COBR.FAT.VLIQ"));
            if (!v("NFE.COBR.DUP.DVENC").trimmed().isEmpty())
                linha += QStringLiteral("   DATA DE VENCIMENTO ") + dataPDF(v("NFE.COBR.DUP.DVENC"));
        }
        fonte(7, false);
        texto(3, topo + 19, 523, 9, Qt::AlignLeft, linha);
        y_ = topo + 14 + 20;
    }

    void impostos() {
        const double topo = y_;
        tituloBloco(topo, QStringLiteral("CÁLCULO DO IMPOSTO"));
        const auto total = [&](const char* campo) {
            return credito_ ? QString() : milharPDF(2, d_.v(QStringLiteral("NFE.TOTAL.ICMSTOT.") + QLatin1String(campo)));
        };
        double r = topo + 14;
        caixa(1, r, 105, QStringLiteral("BASE DE CÁLCULO DO ICMS"), total("VBC"), Qt::AlignRight);
        caixa(105, r, 107, QStringLiteral("VALOR DO ICMS"), total("VICMS"), Qt::AlignRight);
        caixa(211, r, 106, QStringLiteral("BASE DE CÁLCULO DO ICMS ST"), total("VBCST"), Qt::AlignRight);
        caixa(316, r, 107, QStringLiteral("VALOR DO ICMS ST"), total("VST"), Qt::AlignRight);
        caixa(422, r, 105, QStringLiteral("VALOR TOTAL DOS PRODUTOS"), total("VPROD"), Qt::AlignRight);
        r += 17;
        caixa(1, r, 76, QStringLiteral("VALOR DO FRETE"), total("VFRETE"), Qt::AlignRight);
        caixa(76, r, 77, QStringLiteral("VALOR DO SEGURO"), total("VSEG"), Qt::AlignRight);
        caixa(152, r, 76, QStringLiteral("DESCONTO"), total("VDESC"), Qt::AlignRight);
        caixa(227, r, 90, QStringLiteral("OUTRAS DESPESAS ACESSÓRIAS"), total("VOUTRO"), Qt::AlignRight);
        caixa(316, r, 107, QStringLiteral("VALOR DO IPI"), total("VIPI"), Qt::AlignRight);
        caixa(422, r, 105, QStringLiteral("VALOR TOTAL DA NOTA"), total("VNF"), Qt::AlignRight);
        y_ = r + 20;
    }

    void transporte() {
        const double topo = y_;
        tituloBloco(topo, QStringLiteral("TRANSPORTADOR/VOLUMES TRANSPORTADOS"));
        double r = topo + 14;
        caixa(1, r, 200, QStringLiteral("RAZÃO SOCIAL"), v("NFE.TRANSP.TRANSPORTA.XNOME"));
        caixa(200, r, 70, QStringLiteral("FRETE POR CONTA"), QString());
        fonte(3, false);
        texto(203, r + 7, 50, 4, Qt::AlignLeft, QStringLiteral("0 - EMITENTE"));
        texto(203, r + 10.5, 50, 4, Qt::AlignLeft, QStringLiteral("1 - DESTINATÁRIO"));
        texto(203, r + 14, 50, 4, Qt::AlignLeft, QStringLiteral("9 - SEM FRETE"));
        retangulo(255, r + 3, 12, 12);
        fonte(8, false);
        texto(255, r + 4, 12, 10, Qt::AlignHCenter, v("NFE.TRANSP.MODFRETE").isEmpty() ? QString() : QString::number(v("NFE.TRANSP.MODFRETE").toInt()));
        caixa(269, r, 75, QStringLiteral("CÓDIGO ANTT"), QString());
        caixa(343, r, 76, QStringLiteral("PLACA DO VEÍCULO"), v("NFE.TRANSP.VEICTRANSP.PLACA"));
        caixa(418, r, 30, QStringLiteral("UF"), v("NFE.TRANSP.VEICTRANSP.UF"));
        caixa(447, r, 80, QStringLiteral("CNPJ/CPF"), FormateCPFCNPJ(v("NFE.TRANSP.TRANSPORTA.CNPJ") + v("NFE.TRANSP.TRANSPORTA.CPF")));
        r += 17;
        caixa(1, r, 269, QStringLiteral("ENDEREÇO"), v("NFE.TRANSP.TRANSPORTA.XENDER"));
        caixa(269, r, 150, QStringLiteral("MUNICÍPIO"), v("NFE.TRANSP.TRANSPORTA.XMUN"));
        caixa(418, r, 30, QStringLiteral("UF"), v("NFE.TRANSP.TRANSPORTA.UF"));
        caixa(447, r, 80, QStringLiteral("INSCRIÇÃO ESTADUAL"), v("NFE.TRANSP.TRANSPORTA.IE"));
        r += 17;
        const auto positivo = [&](const char* caminho, int casas) {
            const Valor x = d_.numero(QString::fromLatin1(caminho));
            return x > Valor() ? ValorToTextoMilhar(casas, x) : QString();
        };
        caixa(1, r, 92, QStringLiteral("QUANTIDADE"), positivo("NFE.TRANSP.VOL.QVOL", 0), Qt::AlignRight);
        caixa(92, r, 90, QStringLiteral("ESPÉCIE"), v("NFE.TRANSP.VOL.ESP"));
        caixa(181, r, 89, QStringLiteral("MARCA"), v("NFE.TRANSP.VOL.MARCA"));
        caixa(269, r, 86, QStringLiteral("NUMERAÇÃO"), v("NFE.TRANSP.VOL.NVOL"));
        caixa(354, r, 87, QStringLiteral("PESO BRUTO"), positivo("NFE.TRANSP.VOL.PESOB", 3), Qt::AlignRight);
        caixa(440, r, 87, QStringLiteral("PESO LÍQUIDO"), positivo("NFE.TRANSP.VOL.PESOL", 3), Qt::AlignRight);
        y_ = r + 20;
    }

    void reguasColunas(double topo, double altura, bool semPrimeira) {
        for (int i = 0; i < int(std::size(ColunasProdutos)); ++i) {
            if (semPrimeira && i == 1) continue;
            p_.drawLine(QPointF(ColunasProdutos[i], topo), QPointF(ColunasProdutos[i], topo + altura));
        }
    }

    void produtos() {
        const double topo = y_;
        tituloBloco(topo, QStringLiteral("DADOS DOS PRODUTOS/SERVIÇOS"));
        double r = topo + 14;
        retangulo(1, r, 526, 18);
        reguasColunas(r, 18, false);
        const char* cima[] = {"CÓDIGO", "DESCRIÇÃO DO PRODUTO/SERVIÇO", "NCM/SH", "CST", "CFOP", "UN.", "QUANTIDADE",
                              "VALOR", "VALOR", "BASE CÁLC.", "VALOR", "VALOR", "ALÍQ.", "ALÍQ."};
        const char* baixo[] = {"PRODUTO", "", "", "", "", "", "", "UNITÁRIO", "TOTAL", "ICMS", "ICMS", "IPI", "ICMS", "IPI"};
        fonte(5, true);
        for (int c = 0; c < 14; ++c) {
            const double x = ColunasProdutos[c], largura = ColunasProdutos[c + 1] - x;
            texto(x, r + 3, largura, 6, Qt::AlignHCenter, QString::fromUtf8(cima[c]));
            texto(x, r + 9, largura, 6, Qt::AlignHCenter, QString::fromUtf8(baixo[c]));
        }
        r += 17;
        const int limite = pagina_ == 1 ? ItensPrimeiraPaginaDANFE : ItensPorPaginaDANFE;
        if (credito_) {
            for (int i = 0; pagina_ == 1 && i < ItensPrimeiraPaginaDANFE; ++i, r += 11) {
                retangulo(1, r, 526, 12);
                reguasColunas(r, 12, false);
            }
        } else {
            for (int n = 0; n < limite && proximoItem_ < d_.itens.size(); ++n, ++proximoItem_) r = item(d_.itens[proximoItem_], r);
        }
        p_.drawLine(QPointF(1, r + 1), QPointF(527, r + 1));
        fimProdutos_ = r + 3;
        y_ = fimProdutos_;
    }

    double item(const QStringList& i, double r) {
        const QString adicional = valorItemPDF(i, "NFE.DET.PROD.INFADPROD").trimmed();
        const double altura = adicional.isEmpty() ? 12 : 22;
        retangulo(1, r, 526, altura);
        reguasColunas(r, altura, !adicional.isEmpty());
        QString codigo = valorItemPDF(i, "NFE.DET.PROD.CPROD");
        bool numerico = false;
        codigo.toLongLong(&numerico);
        if (numerico) codigo = codigo.rightJustified(14, u'0');
        const QString cst = valorImpostoPDF(i, QStringLiteral("ICMS"), QStringLiteral("ORIG")) +
                            valorImpostoPDF(i, QStringLiteral("ICMS"), QStringLiteral("CST")) +
                            valorImpostoPDF(i, QStringLiteral("ICMS"), QStringLiteral("CSOSN"));
        const auto tres = [&](const char* caminho) { return milharPDF(3, valorItemPDF(i, caminho)); };
        const QString valores[14] = {codigo,
                                     valorItemPDF(i, "NFE.DET.PROD.XPROD"),
                                     valorItemPDF(i, "NFE.DET.PROD.NCM"),
                                     cst.rightJustified(3, u'0'),
                                     valorItemPDF(i, "NFE.DET.PROD.CFOP"),
                                     valorItemPDF(i, "NFE.DET.PROD.UCOM"),
                                     tres("NFE.DET.PROD.QCOM"),
                                     tres("NFE.DET.PROD.VUNCOM"),
                                     milharPDF(2, valorItemPDF(i, "NFE.DET.PROD.VPROD")),
                                     milharPDF(2, valorImpostoPDF(i, QStringLiteral("ICMS"), QStringLiteral("VBC"))),
                                     milharPDF(2, valorImpostoPDF(i, QStringLiteral("ICMS"), QStringLiteral("VICMS"))),
                                     milharPDF(2, valorImpostoPDF(i, QStringLiteral("IPI"), QStringLiteral("VIPI"))),
                                     milharPDF(2, valorImpostoPDF(i, QStringLiteral("ICMS"), QStringLiteral("PICMS"))),
                                     milharPDF(2, valorImpostoPDF(i, QStringLiteral("IPI"), QStringLiteral("PIPI")))};
        fonte(7, false);
        for (int c = 0; c < 14; ++c) {
            const int alinhamento = c == 1 ? Qt::AlignLeft : c == 0 || (c >= 2 && c <= 5) ? Qt::AlignHCenter : Qt::AlignRight;
            const double x = ColunasProdutos[c], largura = ColunasProdutos[c + 1] - x;
            texto(x + 1, r + 3, largura - 2, 9, alinhamento, valores[c]);
        }
        if (!adicional.isEmpty()) texto(2, r + 13, 150, 9, Qt::AlignLeft, adicional);
        return r + altura - 1;
    }

    void issqn() {
        const double topo = AlturaISSQN;
        tituloBloco(topo - 9, QStringLiteral("CÁLCULO DO ISSQN"));
        caixa(1, topo, 117, QStringLiteral("INSCRIÇÃO MUNICIPAL"), QString());
        caixa(117, topo, 141, QStringLiteral("VALOR TOTAL DOS SERVIÇOS"), QString());
        caixa(257, topo, 141, QStringLiteral("BASE DE CÁLCULO DO ISSQN"), QString());
        caixa(397, topo, 131, QStringLiteral("VALOR DO ISSQN"), QString());
    }

    QString textoComplementar() const {
        QString t;
        if (tipoEmissao_ == 5 && !v("NFE.PROCNFE.DHRECBTO").trimmed().isEmpty()) {
            const QDateTime recebido = DFe_DataHoraXMLNaEstacao(v("NFE.PROCNFE.DHRECBTO"));
            t += QStringLiteral("AUTORIZAÇÃO DE USO PROTOCOLO Nº ") + v("NFE.PROCNFE.NPROT") + QStringLiteral("   ") +
                 recebido.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + u'\n';
        }
        t += v("NFE.INFADIC.INFCPL");
        if (!v("NFE.INFADIC.INFADFISCO").trimmed().isEmpty()) t += u' ' + v("NFE.INFADIC.INFADFISCO");
        return t.trimmed();
    }

    void dadosAdicionais() {
        const double topo = AlturaDadosAdicionais;
        tituloBloco(topo - 8, QStringLiteral("DADOS ADICIONAIS"));
        caixa(1, topo, 257, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), QString(), Qt::AlignLeft, 72);
        caixa(257, topo, 271, QStringLiteral("RESERVADO AO FISCO"), QString(), Qt::AlignLeft, 72);
        const qsizetype tamanho = proximoCaractere_ == 0 && complementar_.size() < 901 ? complementar_.size() : CaracteresPrimeiraCaixa;
        envolto(3, topo + 8, 254, 63, 5, complementar_.mid(proximoCaractere_, tamanho));
        proximoCaractere_ = qMin<qsizetype>(complementar_.size(), proximoCaractere_ + tamanho);
        // What remains goes below the products when they left room.
        if (proximoCaractere_ < complementar_.size() && fimProdutos_ <= 650) {
            const double inicio = fimProdutos_ + 8;
            caixa(1, inicio, 526, QStringLiteral("CONTINUAÇÃO - INFORMAÇÕES COMPLEMENTARES"), QString(), Qt::AlignLeft,
                  649 - inicio);
            const qsizetype cabe = qMax<qsizetype>(0, qsizetype((621 - fimProdutos_) * 34));
            envolto(3, fimProdutos_ + 20, 520, 649 - fimProdutos_ - 21, 5, complementar_.mid(proximoCaractere_, cabe));
            proximoCaractere_ = qMin<qsizetype>(complementar_.size(), proximoCaractere_ + cabe);
        }
    }

    QPdfWriter& pdf_;
    QPainter& p_;
    const DadosNFe& d_;
    int tipoEmissao_ = 1, pagina_ = 0, paginas_ = 1;
    bool credito_ = false;
    double y_ = 0, fimProdutos_ = 0;
    qsizetype proximoItem_ = 0, proximoCaractere_ = 0;
    QString complementar_;
};

}  // namespace

QString NFe_NomeDANFEPDF(const QString& chave) {
    const QDateTime agora = relogio().agora();
    const QString tique = QString::number(relogio().milissegundos());
    return caminho(caminho(frmMain().PastaDados, QStringLiteral("NFE_EMITIDAS")),
                   chave + QStringLiteral(" (GERADO EM ") + agora.toString(QStringLiteral("ddMMyyyy HHmm")) + u')' + tique +
                       tique + QStringLiteral(".PDF"));
}

bool NFe_GereDANFEPDF(const QString& chave, const QString& xml, const QString& arquivo) {
    QDir().mkpath(caminho(frmMain().PastaDados, QStringLiteral("NFE_EMITIDAS")));
    const DadosNFe dados = DadosNFe::leia(xml);
    if (dados.vazio()) {
        EmitaBipe();
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rAlgumas observações foram geradas durante a impressão das notas fiscais.\r") +
                         QStringLiteral("Houve um erro na recuperação do arquivo xml da nota código BD ") +
                         (chave.trimmed().isEmpty() ? QStringLiteral("(sem chave)") : chave.trimmed()) + u'.');
        return false;
    }
    // Only digits of a key go into a made-up name, whatever the row carried.
    const QString chaveArquivo = dados.chave().isEmpty() ? ReturnSoDigitos(chave) : dados.chave();
    const QString nome = arquivo.trimmed().isEmpty() ? NFe_NomeDANFEPDF(chaveArquivo) : arquivo.trimmed();
    if (QFile::exists(nome)) QFile::remove(nome);
    {
        QPdfWriter pdf(nome);
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QSizeF(LarguraPaginaDANFE, AlturaPaginaDANFE), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(MargemDANFE, MargemDANFE, MargemDANFE, MargemDANFE), QPageLayout::Point);
        pdf.setTitle(QStringLiteral("DANFE ") + dados.chave());
        QPainter p;
        if (!p.begin(&pdf)) return false;
        p.translate(1, 1);
        p.setPen(QPen(Qt::black, 0.5));
        DesenhoDANFE desenho(pdf, p, dados);
        desenho.desenhe();
        p.end();
    }
    if (arquivo.trimmed().isEmpty()) DFe_AbraPDF(nome);
    return true;
}
