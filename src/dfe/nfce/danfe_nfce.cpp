#include "dfe/nfce/danfe_nfce.h"

#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "dfe/externo/biblioteca_dfe.h"
#include "dfe/externo/servidores_sefaz.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/nfe/danfe_nfe.h"
#include "printers/impnf.h"

#include <QPainter>

#include <qrencode.h>

namespace {

QString valorDANFE(const QStringList& dados, const QString& chave) {
    for (const QString& l : dados)
        if (l.startsWith(chave)) return l.mid(chave.size());
    return {};
}

Valor numeroXML(const QString& texto) { return TextoToValor4Dec(QString(texto).replace(u'.', u',')); }
QString milhar(int casas, const QString& texto) { return ValorToTextoMilhar(casas, numeroXML(texto)); }
// The layout's time as written, its offset aside.
// In the station's zone: the issue and the authority's receipt read in one zone on the paper.
QDateTime horaDANFE(const QString& texto) { return DFe_DataHoraXMLNaEstacao(texto); }

struct DANFE {
    QStringList dados;
    QStringList linhas;
    int w = 48;
    bool resumido = false;
    bool contingencia = false;

    QString v(const char* chave) const { return valorDANFE(dados, QString::fromLatin1(chave)); }
    int pct(int percentual) const { return DFe_PercentualDaLargura(percentual, w); }
    // A line wider than the paper breaks between words: a key, a protocol or a notice is never cut.
    QStringList emLinhas(const QString& texto) const {
        QStringList r;
        QString resto = texto.trimmed();
        while (resto.size() > w) {
            qsizetype corte = resto.lastIndexOf(u' ', w);
            if (corte <= 0) corte = w;
            r << CentralizeTexto(resto.left(corte).trimmed(), w);
            resto = resto.mid(corte).trimmed();
        }
        r << CentralizeTexto(resto, w);
        return r;
    }
    void centro(const QString& texto) { linhas << emLinhas(texto); }
    void negrito(const QString& texto) {
        for (const QString& l : emLinhas(texto)) linhas << QStringLiteral("@BOLD") + l;
    }
    void separador() { linhas << DFe_LinhaTracejada(w); }
    void quebrado(const QString& texto, bool centrado) {
        for (qsizetype i = 0; i < texto.size(); i += w)
            linhas << (centrado ? CentralizeTexto(texto.mid(i, w), w) : AlinheTextoEsquerda(texto.mid(i, w), w));
    }
    void valorLinha(const QString& rotulo, const QString& valor) {
        linhas << AlinheTextoEsquerda(rotulo, pct(60)) + AlinheTextoDireita(valor, w - pct(60));
    }

    void emitente() {
        const QString cnpj = v("NFE.EMIT.CNPJCPF=");
        const QString nome = v("NFE.EMIT.XNOME=");
        if (resumido) {
            if (!cnpj.isEmpty()) centro(FormateCPFCNPJ(cnpj));
            centro(nome.left(w));
        } else {
            centro(((cnpj.isEmpty() ? QString() : QStringLiteral("CNPJ:") + FormateCPFCNPJ(cnpj) + u' ') +
                    nome.left(w - 24)).trimmed());
            const QString ie = ReturnSoDigitos(v("NFE.EMIT.IE=")), im = ReturnSoDigitos(v("NFE.EMIT.IM="));
            QString inscricoes;
            if (!ie.isEmpty()) inscricoes += QStringLiteral("IE:") + ie + u' ';
            if (!im.isEmpty()) inscricoes += QStringLiteral("IM:") + im + u' ';
            if (!inscricoes.isEmpty()) centro(inscricoes);
        }
        const QString complemento = v("NFE.EMIT.ENDEREMIT.XCPL=");
        centro(v("NFE.EMIT.ENDEREMIT.XLGR=") + u' ' + v("NFE.EMIT.ENDEREMIT.NRO=") +
               (complemento.isEmpty() ? QString() : u'/' + complemento));
        QString bairro;
        if (!v("NFE.EMIT.ENDEREMIT.XBAIRRO=").isEmpty()) bairro = QStringLiteral("BAIRRO ") + v("NFE.EMIT.ENDEREMIT.XBAIRRO=");
        const QString cep = v("NFE.EMIT.ENDEREMIT.CEP=");
        if (!cep.isEmpty()) bairro += QStringLiteral(" CEP: ") + cep.rightJustified(8, u'0').left(5) + u'-' + cep.rightJustified(8, u'0').mid(5);
        if (resumido) {
            centro(bairro);
            centro(v("NFE.EMIT.ENDEREMIT.XMUN="));
        } else {
            centro(bairro + u' ' + v("NFE.EMIT.ENDEREMIT.XMUN="));
        }
    }

    void titulo() {
        // A Bematech receipt printer (model 11) takes the title on one line.
        if (frmMain().ModeloImpressoraNF == 11) {
            negrito(QStringLiteral("DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA"));
        } else {
            negrito(QStringLiteral("DOCUMENTO AUXILIAR DA"));
            negrito(QStringLiteral("NOTA FISCAL DE CONSUMIDOR ELETRÔNICA"));
        }
        if (!contingencia) return;
        separador();
        for (const char* aviso : {"#EMITIDA#EM#CONTIGÊNCIA#", "#Pendente#de#autorização#"}) {
            QString t = CentralizeTexto(QString::fromUtf8(aviso), w);
            for (QChar& c : t)
                if (c == u' ') c = u'-';
            linhas << QStringLiteral("@BOLD") + t.replace(u'#', u' ');
        }
        separador();
    }

    void itens() {
        if (!contingencia && !configDFe().ExtratoCompleto) return;
        if (resumido) {
            linhas << AlinheTextoEsquerda(QStringLiteral("CODIGO"), 14) + u' ' + AlinheTextoEsquerda(QStringLiteral("DESCRICAO"), 26);
            linhas << AlinheTextoDireita(QStringLiteral("QUANTIDADE"), 11) + AlinheTextoDireita(QStringLiteral("UN"), 4) +
                          AlinheTextoDireita(QStringLiteral("VL UNIT R$"), 12) + AlinheTextoDireita(QStringLiteral("VL ITEM R$"), 14);
        } else {
            linhas << AlinheTextoEsquerda(QStringLiteral("CODIGO"), pct(15)) +
                          AlinheTextoEsquerda(QStringLiteral("DESCRICAO"), pct(24) - 1) +
                          AlinheTextoDireita(QStringLiteral("QUANTIDADE"), pct(20)) + u' ' +
                          AlinheTextoDireita(QStringLiteral("UN"), pct(3)) +
                          AlinheTextoDireita(QStringLiteral("VL UNIT R$"), pct(19)) +
                          AlinheTextoDireita(QStringLiteral("VL ITEM R$"), pct(19));
        }
        QString codigo, descricao, quantidade, unidade, unitario, total;
        for (const QString& l : dados) {
            const auto depois = [&](const char* chave) {
                return l.startsWith(QLatin1String(chave)) ? l.mid(qstrlen(chave)) : QString();
            };
            if (l.startsWith(QLatin1String("NFE.DET.PROD.CPROD="))) codigo = depois("NFE.DET.PROD.CPROD=");
            else if (l.startsWith(QLatin1String("NFE.DET.PROD.XPROD="))) descricao = depois("NFE.DET.PROD.XPROD=");
            else if (l.startsWith(QLatin1String("NFE.DET.PROD.QCOM="))) quantidade = milhar(3, depois("NFE.DET.PROD.QCOM="));
            else if (l.startsWith(QLatin1String("NFE.DET.PROD.UCOM="))) unidade = depois("NFE.DET.PROD.UCOM=");
            else if (l.startsWith(QLatin1String("NFE.DET.PROD.VUNCOM="))) unitario = milhar(3, depois("NFE.DET.PROD.VUNCOM="));
            else if (l.startsWith(QLatin1String("NFE.DET.PROD.VPROD="))) total = milhar(2, depois("NFE.DET.PROD.VPROD="));
            else if (l.startsWith(QLatin1String("NFE.DET.PROD.INFADPROD="))) {
                if (resumido) {
                    linhas << AlinheTextoEsquerda(codigo, 14) + u' ' + AlinheTextoEsquerda(descricao, 26);
                    linhas << AlinheTextoDireita(quantidade, 11) + AlinheTextoEsquerda(unidade, 4) +
                                  AlinheTextoDireita(unitario, 12) + AlinheTextoDireita(total, 14);
                } else {
                    linhas << AlinheTextoEsquerda(codigo, pct(15)) + AlinheTextoEsquerda(descricao, pct(24) - 1) +
                                  AlinheTextoDireita(quantidade, pct(20)) + u' ' + AlinheTextoEsquerda(unidade, pct(3)) +
                                  AlinheTextoDireita(unitario, pct(19)) + AlinheTextoDireita(total, pct(19));
                }
                const QString adicional = depois("NFE.DET.PROD.INFADPROD=");
                if (!adicional.isEmpty()) linhas << AlinheTextoDireita(adicional, w);
            }
        }
    }

    void totais() {
        int quantidade = 0;
        Valor descontos, acrescimos;
        for (const QString& l : dados) {
            if (l.startsWith(QLatin1String("NFE.DET.PROD.NITEM="))) ++quantidade;
            else if (l.startsWith(QLatin1String("NFE.DET.PROD.VDESC="))) descontos += numeroXML(l.mid(19));
            else if (l.startsWith(QLatin1String("NFE.DET.PROD.VFRETE="))) acrescimos += numeroXML(l.mid(20));
            else if (l.startsWith(QLatin1String("NFE.DET.PROD.VSEG="))) acrescimos += numeroXML(l.mid(18));
        }
        const QString total = milhar(2, v("NFE.TOTAL.ICMSTOT.VNF="));
        valorLinha(QStringLiteral("QTD. TOTAL DE ITENS"), QString::number(quantidade));
        valorLinha(QStringLiteral("VALOR TOTAL R$"), total);
        if (acrescimos > Valor()) valorLinha(QStringLiteral("ACRÉSCIMO R$"), ValorToTextoMilhar(2, acrescimos));
        if (descontos > Valor()) valorLinha(QStringLiteral("DESCONTO R$"), ValorToTextoMilhar(2, descontos));
        valorLinha(QStringLiteral("VALOR A PAGAR R$"), total);
        valorLinha(QStringLiteral("FORMA PAGAMENTO"), QStringLiteral("VALOR PAGO R$"));
        QString meio;
        for (const QString& l : dados) {
            if (l.startsWith(QLatin1String("NFE.PAG.TPAG="))) meio = NFCe_DescricaoMeioPagamento(l.mid(13).toInt());
            else if (l.startsWith(QLatin1String("NFE.PAG.VPAG="))) valorLinha(meio, milhar(2, l.mid(13)));
        }
        const Valor troco = numeroXML(v("NFE.PAG.VTROCO="));
        if (troco > Valor()) valorLinha(QStringLiteral("TROCO R$"), ValorToTextoMilhar(2, troco));
    }

    void consulta() {
        QString endereco = v("NFE.INFNFESUPL.URLCHAVE=");
        if (endereco.isEmpty())
            endereco = EnderecoConsultaNFCe(frmMain().UF, NFCe_EmHomologacao(dados) ? 2 : 1);
        negrito(endereco.isEmpty() ? QStringLiteral("CHAVE DE ACESSO") : QStringLiteral("CONSULTE PELA CHAVE DE ACESSO EM"));
        if (endereco.isEmpty()) linhas << CentralizeTexto(QString(), w);
        else quebrado(endereco, true);
        const QString chave = ReturnSoDigitos(v("NFE.INFNFE.ID="));
        QStringList grupos;
        for (int i = 0; i < chave.size(); i += 4) grupos << chave.mid(i, 4);
        if (resumido || w < 54) {
            centro(grupos.mid(0, 5).join(u' ') + u' ' + grupos.value(5).left(2));
            centro(QStringList(grupos.mid(5)).join(u' ').mid(2).trimmed());
        } else {
            centro(grupos.join(u' '));
        }
    }

    void consumidor() {
        const QString documento = v("NFE.DEST.CNPJCPF=");
        const QString estrangeiro = v("NFE.DEST.IDESTRANGEIRO=");
        if (ReturnSoDigitos(documento).toLongLong() == 0 && estrangeiro.isEmpty()) {
            negrito(QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO"));
            return;
        }
        negrito(QStringLiteral("CONSUMIDOR"));
        QString texto = !documento.isEmpty()
                            ? (documento.size() == 11 ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) + FormateCPFCNPJ(documento)
                            : QStringLiteral("DOCUMENTO: ") + estrangeiro;
        quebrado(texto + u' ' + v("NFE.DEST.XNOME="), false);
        const QString rua = v("NFE.DEST.ENDERDEST.XLGR=");
        if (!rua.isEmpty() && estrangeiro.isEmpty()) {
            const QString cep = v("NFE.DEST.ENDERDEST.CEP=");
            const QString endereco = (rua.left(45) + u' ' + v("NFE.DEST.ENDERDEST.NRO=") + u' ' +
                                      v("NFE.DEST.ENDERDEST.XCPL=").left(15) + u' ' + v("NFE.DEST.ENDERDEST.XBAIRRO=").left(25) +
                                      u' ' + v("NFE.DEST.ENDERDEST.XMUN=").left(25) + u'-' + v("NFE.DEST.ENDERDEST.UF=") +
                                      (cep.size() == 8 ? QStringLiteral(" CEP: ") + cep.left(5) + u'-' + cep.mid(5) : QString()))
                                         .simplified();
            quebrado(QStringLiteral("Endereço consumidor: ") + endereco, false);
        }
        separador();
    }

    void identificacao(int via) {
        const QString emissao = horaDANFE(v("NFE.IDE.DHEMI=")).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        const QString numero = QStringLiteral("NFC-e No. ") + v("NFE.IDE.NNF=") + u' ' + QStringLiteral("Série ") + v("NFE.IDE.SERIE=");
        if (resumido) {
            centro(numero);
            centro(emissao);
        } else {
            centro(numero + u' ' + emissao);
        }
        if (via == 0) linhas << QStringLiteral("@IDVIA");
        else if (via == 1) linhas << QStringLiteral("@VIAE");
        else if (via == 2) linhas << QStringLiteral("@VIAC");
        const QString protocolo = v("NFE.PROCNFE.NPROT=");
        if (contingencia && protocolo.isEmpty()) return;
        const QDateTime recebido = horaDANFE(v("NFE.PROCNFE.DHRECBTO="));
        const QString data = recebido.toString(QStringLiteral("dd/MM/yyyy"));
        const QString hora = recebido.toString(w == 56 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
        const QString palavra = NFCe_DocumentoDenegado(dados) ? QStringLiteral("DENEGAÇÃO") : QStringLiteral("AUTORIZAÇÃO");
        if (resumido) {
            centro(QStringLiteral("PROTOCOLO ") + palavra + u' ' + protocolo);
            centro(data + u' ' + hora);
        } else {
            centro(QStringLiteral("PROTOCOLO ") + palavra + u' ' + protocolo + u' ' + data + u' ' + hora);
        }
    }

    void avisos(bool cancelado) {
        const auto aviso = [&](const QString& texto) {
            if (resumido) {
                for (qsizetype i = 0; i < texto.size(); i += w) negrito(texto.mid(i, w));
            } else {
                negrito(texto);
            }
        };
        if (NFCe_EmHomologacao(dados)) aviso(QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"));
        if (cancelado) aviso(QStringLiteral("DOCUMENTO FISCAL CANCELADO - SEM VALOR FISCAL"));
        if (contingencia) {
            negrito(QStringLiteral("EMITIDA EM CONTIGÊNCIA"));
            centro(QStringLiteral("Pendente de autorização"));
        }
    }

    void tributos() {
        linhas << AlinheTextoEsquerda(QStringLiteral("Informação dos Tributos Totais Incidentes"), w);
        linhas << AlinheTextoEsquerda(QStringLiteral("(Lei Federal 12.741/2012)"), pct(60)) +
                      AlinheTextoDireita(QStringLiteral("R$ ") + milhar(2, v("NFE.TOTAL.ICMSTOT.VTOTTRIB=")), w - pct(60));
    }

    void informacoesAdicionais() {
        const QString fisco = v("NFE.INFADIC.INFADFISCO=");
        if (!fisco.isEmpty()) linhas << AlinheTextoEsquerda(fisco, w);
        QString texto = v("NFE.INFADIC.INFCPL=");
        while (!texto.isEmpty()) {
            const qsizetype ponto = texto.left(w).indexOf(QLatin1String(".  "));
            QString pedaco;
            if (ponto >= 0) {
                pedaco = texto.left(ponto);
                texto = texto.mid(ponto + 1).trimmed();
            } else {
                pedaco = texto.left(w);
                texto = texto.mid(w);
            }
            linhas << AlinheTextoEsquerda(pedaco, w);
        }
    }
};

class TextosNFCe final : public TextosComprovanteDFe {
public:
    QStringList DANFENFCe(const QString& xml, bool cancelamento, int layout, bool) override {
        const int via = layout & LayoutComprovanteDFe::ViaEstabelecimento ? 1
                        : layout & LayoutComprovanteDFe::ViaConsumidor    ? 2
                                                                          : -1;
        return NFCe_GereDANFETexto(xml, cancelamento, (layout & 0x0F) == LayoutComprovanteDFe::Resumido, via);
    }
    QStringList DANFENFeSimplificado(const QString& xml, bool cancelamento, bool) override {
        return NFe_GereDANFETexto(xml, cancelamento);
    }
    QStringList ExtratoSAT(const QString&, bool) override { return {}; }
    QStringList ExtratoCancelamentoSAT(const QString&, const QString&) override { return {}; }
    bool DANFENFePDF(const QString& chave, const QString& xml) override { return NFe_GereDANFEPDF(chave, xml); }
    QImage CodigoBarras(const QString& texto) override { return NFe_ImagemCode128C(texto.trimmed()); }
    QImage QRCode(const QString& texto) override { return NFCe_ImagemQRCode(texto); }
    bool VendaAPrazoComCliente(int32_t) override { return false; }
};

}  // namespace

bool NFCe_EmContingencia(const QStringList& dados) {
    const QString tipo = valorDANFE(dados, QStringLiteral("NFE.IDE.TPEMIS="));
    return !tipo.isEmpty() && tipo != QLatin1String("1");
}
bool NFCe_EmHomologacao(const QStringList& dados) { return valorDANFE(dados, QStringLiteral("NFE.IDE.TPAMB=")) == QLatin1String("2"); }
bool NFCe_DocumentoDenegado(const QStringList& dados) {
    const int status = valorDANFE(dados, QStringLiteral("NFE.PROCNFE.CSTAT=")).toInt();
    return status == 110 || status == 301 || status == 302;
}

QString NFCe_DescricaoMeioPagamento(int meio) {
    switch (meio) {
    case 1: return QStringLiteral("DINHEIRO");
    case 2: return QStringLiteral("CHEQUE");
    case 3: return QStringLiteral("CARTÃO DE CRÉDITO");
    case 4: return QStringLiteral("CARTÃO DE DÉBITO");
    case 5: return QStringLiteral("CRÉDITO LOJA");
    case 10: return QStringLiteral("VALE ALIMENTAÇÃO");
    case 11: return QStringLiteral("VALE REFEIÇÃO");
    case 12: return QStringLiteral("VALE PRESENTE");
    case 13: return QStringLiteral("VALE COMBUSTÍVEL");
    default: return QStringLiteral("OUTROS");
    }
}

QStringList NFCe_GereDANFETexto(const QString& xml, bool cancelado, bool resumido, int via, int colunas) {
    if (xml.trimmed().isEmpty()) {
        MostreErro(QStringLiteral("Não foi possível gerar o comprovante. O xml não foi informado!"));
        return {};
    }
    DANFE d;
    d.resumido = resumido;
    d.w = resumido ? 41 : colunas > 0 ? colunas : ImpNF::ReturnColunas();
    if (d.w <= 0) d.w = 48;
    d.dados = bibliotecaDFe().ReturnDadosXml(xml);
    if (d.dados.isEmpty()) {
        MostreErro(QStringLiteral("Não foi possível retornar os dados do XML para realizar a impressão!"));
        return {};
    }
    d.contingencia = NFCe_EmContingencia(d.dados);
    d.emitente();
    d.titulo();
    d.itens();
    d.totais();
    d.consulta();
    d.consumidor();
    d.identificacao(via);
    d.avisos(cancelado);
    d.linhas << QStringLiteral("@QRCODE") + d.v("NFE.INFNFESUPL.QRCODE=").trimmed();
    d.tributos();
    d.informacoesAdicionais();
    return d.linhas;
}

QImage NFCe_ImagemQRCode(const QString& texto) {
    const QByteArray dados = texto.toUtf8();
    if (dados.isEmpty()) return {};
    QRcode* qr = QRcode_encodeString(dados.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!qr) return {};
    constexpr int Escala = 4, Margem = 4;
    const int lado = (qr->width + 2 * Margem) * Escala;
    QImage imagem(lado, lado, QImage::Format_Grayscale8);
    imagem.fill(Qt::white);
    {
        QPainter p(&imagem);
        for (int y = 0; y < qr->width; ++y)
            for (int x = 0; x < qr->width; ++x)
                if (qr->data[y * qr->width + x] & 1)
                    p.fillRect((x + Margem) * Escala, (y + Margem) * Escala, Escala, Escala, Qt::black);
    }
    QRcode_free(qr);
    return imagem;
}

void InstaleTextosNFCe() {
    static TextosNFCe textos;
    instaleTextosComprovanteDFe(&textos);
}
