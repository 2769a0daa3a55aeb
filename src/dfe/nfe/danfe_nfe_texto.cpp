#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/nfe/dados_nfe.h"
#include "dfe/nfe/danfe_nfe.h"
#include "printers/impnf.h"

namespace {

QString reguaNFe(QChar c, int n) { return n > 0 ? QString(n, c) : QString(); }
// The layout's time as written, whatever its offset.
QDateTime horaDANFENFe(const QString& texto) { return DFe_DataHoraXMLNaEstacao(texto); }

struct DANFESimplificado {
    DadosNFe d;
    QStringList linhas;
    int w = 48;

    QString v(const char* caminho) const { return d.v(QString::fromLatin1(caminho)); }
    int pct(int p) const { return DFe_PercentualDaLargura(p, w); }
    void envolva(const QString& texto) {
        QString resto = texto.trimmed();
        while (!resto.isEmpty()) {
            linhas << AlinheTextoEsquerda(resto.left(w).trimmed(), w);
            resto = resto.mid(w).trimmed();
        }
    }

    void titulo() {
        const bool saida = v("NFE.IDE.TPNF") != QLatin1String("0");
        linhas << QStringLiteral("DANFE SIMPLIFICADO") +
                      AlinheTextoDireita(saida ? QStringLiteral("OPERAÇÃO: SAÍDA") : QStringLiteral("OPERAÇÃO: ENTRADA"), w - 18);
        linhas << QStringLiteral("DOCUMENTO AUXILIAR DA NOTA") +
                      AlinheTextoDireita(QStringLiteral("SÉRIE: ") + v("NFE.IDE.SERIE") + QStringLiteral(" NF: ") + v("NFE.IDE.NNF"),
                                         w - 26);
        const QDateTime emissao = horaDANFENFe(v("NFE.IDE.DHEMI"));
        linhas << QStringLiteral("FISCAL ELETRÔNICA") +
                      AlinheTextoDireita(QStringLiteral("EMISSÃO: ") + emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                         w - 17);
        linhas << reguaNFe(u'=', w);
    }

    void chave(bool cancelado) {
        linhas << QStringLiteral("CHAVE DE ACESSO") +
                      AlinheTextoDireita(QStringLiteral("(consulte em www.nfe.fazenda.gov.br/portal)"), w - 15);
        const QString k = d.chave();
        linhas << CentralizeTexto(FormateChaveAcesso(k), w);
        linhas << QStringLiteral("@BARCODE") + k;
        linhas << reguaNFe(u'-', w);
        linhas << CentralizeTexto(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), w);
        const QDateTime recebido = horaDANFENFe(v("NFE.PROCNFE.DHRECBTO"));
        linhas << CentralizeTexto(v("NFE.PROCNFE.NPROT") + u' ' + recebido.toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
                                      recebido.toString(QStringLiteral("HH:mm:ss")),
                                  w);
        if (d.homologacao())
            linhas << QStringLiteral("@BOLD") + CentralizeTexto(QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), w);
        if (cancelado) {
            linhas << reguaNFe(u'-', w);
            linhas << QStringLiteral("@BOLD") + CentralizeTexto(QStringLiteral("DOCUMENTO FISCAL CANCELADO - SEM VALOR FISCAL"), w);
            linhas << reguaNFe(u'-', w);
        }
    }

    void emitente() {
        linhas << QStringLiteral("@BOLDEMITENTE ") + reguaNFe(u'=', w - 9);
        envolva(v("NFE.EMIT.XNOME"));
        const QString uf = v("NFE.EMIT.ENDEREMIT.UF");
        const QString cnpj = v("NFE.EMIT.CNPJCPF");
        if (!cnpj.isEmpty()) {
            QString l = QStringLiteral("CNPJ: ") + FormateCPFCNPJ(cnpj) + QStringLiteral(" IE: ") +
                        FormateInscricaoEstadual(uf, Valor::deInteiro(ReturnSoDigitos(v("NFE.EMIT.IE")).left(18).toLongLong()));
            if (!v("NFE.EMIT.IM").isEmpty()) l += QStringLiteral(" IM: ") + v("NFE.EMIT.IM");
            linhas << l.left(w);
        }
        QString endereco = v("NFE.EMIT.ENDEREMIT.XLGR");
        const auto junte = [&](const char* prefixo, const QString& valor) {
            if (!valor.isEmpty()) endereco += QString::fromUtf8(prefixo) + valor;
        };
        junte(" N. ", v("NFE.EMIT.ENDEREMIT.NRO"));
        junte("/", v("NFE.EMIT.ENDEREMIT.XCPL"));
        junte(" BAIRRO ", v("NFE.EMIT.ENDEREMIT.XBAIRRO"));
        const QString cep = ReturnSoDigitos(v("NFE.EMIT.ENDEREMIT.CEP"));
        if (!cep.isEmpty()) endereco += QStringLiteral(" CEP: ") + cep.rightJustified(8, u'0').left(5) + u'-' + cep.rightJustified(8, u'0').mid(5);
        junte(" ", v("NFE.EMIT.ENDEREMIT.XMUN"));
        envolva(endereco);
    }

    void destinatario() {
        linhas << QStringLiteral("@BOLDDESTINATÁRIO ") + reguaNFe(u'=', w - 13);
        const QString doc = ReturnSoDigitos(v("NFE.DEST.CNPJCPF"));
        if (doc.toLongLong() <= 0) {
            linhas << QStringLiteral("@BOLD") + CentralizeTexto(QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO"), w);
            return;
        }
        envolva(v("NFE.DEST.XNOME"));
        QString l = (doc.size() == 11 ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) + FormateCPFCNPJ(doc);
        const QString uf = v("NFE.DEST.ENDERDEST.UF");
        const int64_t ie = ReturnSoDigitos(v("NFE.DEST.IE")).left(18).toLongLong();
        if (ie > 0) l += QStringLiteral(" IE: ") + FormateInscricaoEstadual(uf, Valor::deInteiro(ie));
        envolva(l);
        QString endereco = v("NFE.DEST.ENDERDEST.XLGR").left(45);
        if (!v("NFE.DEST.ENDERDEST.NRO").isEmpty()) endereco += QStringLiteral(", ") + v("NFE.DEST.ENDERDEST.NRO");
        if (!v("NFE.DEST.ENDERDEST.XCPL").isEmpty()) endereco += u' ' + v("NFE.DEST.ENDERDEST.XCPL").left(15);
        if (!v("NFE.DEST.ENDERDEST.XBAIRRO").isEmpty()) endereco += QStringLiteral(" - ") + v("NFE.DEST.ENDERDEST.XBAIRRO").left(25);
        if (!v("NFE.DEST.ENDERDEST.XMUN").isEmpty()) endereco += QStringLiteral(" - ") + v("NFE.DEST.ENDERDEST.XMUN").left(25);
        if (!uf.isEmpty()) endereco += u'/' + uf;
        const QString cep = ReturnSoDigitos(v("NFE.DEST.ENDERDEST.CEP"));
        if (cep.size() == 8) endereco += QStringLiteral(" CEP: ") + cep.left(5) + u'-' + cep.mid(5);
        envolva(endereco);
    }

    void itens() {
        linhas << QStringLiteral("@BOLDDADOS DOS PRODUTOS ") + reguaNFe(u'=', w - 19);
        linhas << AlinheTextoEsquerda(QStringLiteral("ITEM"), 4) + u' ' + AlinheTextoEsquerda(QStringLiteral("CODIGO"), 14) + u' ' +
                      AlinheTextoEsquerda(QStringLiteral("DESCRICAO"), w - 20);
        linhas << AlinheTextoDireita(AlinheTextoDireita(QStringLiteral("QUANTIDADE"), 14) + u' ' + AlinheTextoEsquerda(QStringLiteral("UN"), 2) +
                                         u' ' + AlinheTextoDireita(QStringLiteral("VL UNIT R$"), 14) + u' ' +
                                         AlinheTextoDireita(QStringLiteral("VL ITEM R$"), 14),
                                     w);
        linhas << reguaNFe(u'-', w);
        for (const QStringList& item : std::as_const(d.itens)) {
            const auto iv = [&](const char* c) { return DadosNFe::ValorCaminhoNFe(item, QString::fromLatin1(c)); };
            linhas << AlinheTextoEsquerda(iv("NFE.DET.PROD.NITEM").rightJustified(3, u'0'), 4) + u' ' +
                          AlinheTextoEsquerda(iv("NFE.DET.PROD.CPROD"), 14) + u' ' + AlinheTextoEsquerda(iv("NFE.DET.PROD.XPROD"), w - 20);
            linhas << AlinheTextoDireita(
                AlinheTextoDireita(ValorToTexto3Dec(DadosNFe::NumeroXMLNFe(iv("NFE.DET.PROD.QCOM"))), 14) + u' ' +
                    AlinheTextoEsquerda(iv("NFE.DET.PROD.UCOM"), 2) + u' ' +
                    AlinheTextoDireita(ValorToTexto3Dec(DadosNFe::NumeroXMLNFe(iv("NFE.DET.PROD.VUNCOM"))), 14) + u' ' +
                    AlinheTextoDireita(ValorToTextoMilhar(2, DadosNFe::NumeroXMLNFe(iv("NFE.DET.PROD.VPROD"))), 14),
                w);
            const QString adicional = iv("NFE.DET.PROD.INFADPROD").trimmed();
            if (!adicional.isEmpty()) linhas << AlinheTextoDireita(adicional, w);
        }
        linhas << reguaNFe(u'-', w);
        linhas << AlinheTextoEsquerda(QStringLiteral("VALOR TOTAL R$"), pct(60)) +
                      AlinheTextoDireita(ValorToTextoMilhar(2, d.numero(QStringLiteral("NFE.TOTAL.ICMSTOT.VNF"))), w - pct(60));
    }

    void dadosAdicionais() {
        linhas << QStringLiteral("@BOLDDADOS ADICIONAIS ") + reguaNFe(u'=', w - 17);
        linhas << AlinheTextoEsquerda(QStringLiteral("Informação dos Tributos Totais Incidentes"), w);
        linhas << AlinheTextoEsquerda(QStringLiteral("(Lei Federal 12.741/2012)"), pct(60)) +
                      AlinheTextoDireita(QStringLiteral("R$ ") + ValorToTextoMilhar(2, d.numero(QStringLiteral("NFE.TOTAL.ICMSTOT.VTOTTRIB"))),
                                         w - pct(60));
        const QString fisco = v("NFE.INFADIC.INFADFISCO").trimmed();
        if (!fisco.isEmpty()) linhas << AlinheTextoEsquerda(fisco, w);
    }

    // Cut at ".  " when it falls within the width, else after the width.
    void rodape() {
        QString texto = v("NFE.INFADIC.INFCPL").trimmed();
        if (!texto.isEmpty()) {
            while (!texto.isEmpty()) {
                const qsizetype ponto = texto.indexOf(QLatin1String(".  "));
                QString pedaco;
                if (ponto >= 0 && ponto < w) {
                    pedaco = texto.left(ponto);
                    texto = texto.mid(ponto + 1).trimmed();
                } else {
                    pedaco = texto.left(w);
                    texto = texto.mid(w);
                    if (pedaco.endsWith(u'.')) pedaco.chop(1);
                }
                linhas << AlinheTextoEsquerda(pedaco, w);
            }
            linhas << reguaNFe(u'-', w);
        }
        linhas << QStringLiteral("IMPRESSO EM ") + relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
};

}  // namespace

QStringList NFe_GereDANFETexto(const QString& xml, bool cancelado, int colunas) {
    if (xml.trimmed().isEmpty()) {
        MostreErro(QStringLiteral("Não foi possível gerar o comprovante. O xml não foi informado!"));
        return {};
    }
    DANFESimplificado s;
    s.d = DadosNFe::leia(xml);
    if (s.d.vazio()) {
        MostreErro(QStringLiteral("Não foi possível retornar os dados do XML para realizar a impressão!"));
        return {};
    }
    s.w = colunas > 0 ? colunas : ImpNF::ReturnColunas();
    if (s.w <= 0) s.w = 48;
    s.titulo();
    s.chave(cancelado);
    s.emitente();
    s.destinatario();
    s.itens();
    s.dadosAdicionais();
    s.rodape();
    return s.linhas;
}

void NFe_RelatorioCuponsDenegados(int32_t caixa, QStringList& linhas, int largura) {
    linhas.clear();
    const auto nenhum = [&] { linhas = {CentralizeTexto(QStringLiteral("NENHUM CUPOM FOI DENEGADO"), largura)}; };
    if (!frmMain().BDServerConectado) return nenhum();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select CUPOM_MAIN.CLIENTE_NOME, CUPOM_MAIN.IDCOPIA, CUPOM_MAIN.NUMERO_COO, CUPOM_MAIN.TOTAL "
                                "from CUPOM_MAIN inner join DFE_MAIN on DFE_MAIN.INDEXFIELD_CUPOM_MAIN = CUPOM_MAIN.INDEXFIELD "
                                "where CUPOM_MAIN.COD_CAIXA = :COD_CAIXA and DFE_MAIN.STATUS = :STATUS "
                                "order by CUPOM_MAIN.CLIENTE_NOME asc"));
    q->parametro(QStringLiteral("COD_CAIXA"), caixa);
    q->parametro(QStringLiteral("STATUS"), StatusDFe::UsoDenegado);
    if (!BD().FB_OpenQuery(*q)) return nenhum();
    const int cliente = DFe_PercentualDaLargura(50, largura), pdv = DFe_PercentualDaLargura(10, largura),
              cupom = DFe_PercentualDaLargura(20, largura), valor = DFe_PercentualDaLargura(largura == 48 ? 19 : 20, largura);
    Valor soma;
    for (; !q->eof(); q->proximo()) {
        if (linhas.isEmpty()) {
            linhas << AlinheTextoEsquerda(QStringLiteral("CLIENTE"), cliente) + AlinheTextoEsquerda(QStringLiteral("PDV"), pdv) +
                          AlinheTextoEsquerda(QStringLiteral("CUPOM"), cupom) + AlinheTextoDireita(QStringLiteral("VALOR R$"), valor);
            linhas << reguaNFe(u'-', largura);
        }
        const Valor total = q->campo(QStringLiteral("TOTAL")).valor();
        soma += total;
        linhas << AlinheTextoEsquerda(q->campo(QStringLiteral("CLIENTE_NOME")).texto().trimmed(), cliente) +
                      AlinheTextoEsquerda(QString::number(q->campo(QStringLiteral("IDCOPIA")).inteiro()), pdv) +
                      AlinheTextoEsquerda(QString::number(q->campo(QStringLiteral("NUMERO_COO")).inteiro()), cupom) +
                      AlinheTextoDireita(ValorToTextoMilhar(2, total), valor);
    }
    q->feche();
    t->confirme();
    if (linhas.isEmpty()) return nenhum();
    const int metade = DFe_PercentualDaLargura(50, largura);
    linhas << reguaNFe(u'-', largura);
    linhas << AlinheTextoEsquerda(QStringLiteral("TOTAL R$"), metade) + AlinheTextoDireita(ValorToTextoMilhar(2, soma), largura - metade);
}
