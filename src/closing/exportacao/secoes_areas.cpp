#include "closing/exportacao/secoes_areas.h"

#include "cash/exportacao/linha_exportacao.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "coupon/cupom_sql.h"
#include "data/bd.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>

namespace {

// The documents of a joined query (header, items, payments ordered by document, item and
// payment), each once with its payments, and each item once whatever the payment rows repeat.
void LeiaDocumentosJuncao(Consulta& q, bool timeout, QList<DocumentoExportacao>& documentos) {
    const QString main = timeout ? QStringLiteral("CUPOM_MAIN_TIMEOUT") : QStringLiteral("CUPOM_MAIN");
    const QString itens = timeout ? QStringLiteral("CUPOM_ITENS_TIMEOUT") : QStringLiteral("CUPOM_ITENS");
    while (!q.eof()) {
        DocumentoExportacao d;
        if (!(timeout ? LerCupomMainTimeout(q, d.cabecalho) : LerCupomMainPgtoJoin(q, d.cabecalho))) break;
        const int32_t chave = q.campo(main + QStringLiteral(".INDEXFIELD")).inteiro();
        QSet<QString> vistos;
        for (bool primeira = true; !q.eof() && q.campo(main + QStringLiteral(".INDEXFIELD")).inteiro() == chave;
             q.proximo(), primeira = false) {
            if (!primeira && !timeout) AdicionePagamentoJuncao(q, d.cabecalho);
            if (q.campo(itens + QStringLiteral(".NUMERO_ITEM")).nulo()) continue;
            const QString visto = q.campo(itens + QStringLiteral(".NUMERO_ITEM")).texto() + QLatin1Char('|') +
                                  q.campo(itens + QStringLiteral(".CHECKSUM")).texto();
            if (vistos.contains(visto)) continue;
            vistos.insert(visto);
            RegCupomProduto item;
            if (timeout ? LerCupomItemTimeout(q, item) : LerCupomItem(q, item)) d.itens << item;
        }
        documentos << d;
    }
}

}  // namespace

bool DocumentosTurnoBD(int32_t turno, QList<DocumentoExportacao>& documentos) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral(
        "select * from CUPOM_MAIN "
        "left join CUPOM_ITENS on CUPOM_MAIN.INDEXFIELD=CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN "
        "left join CUPOM_PGTO on CUPOM_MAIN.INDEXFIELD=CUPOM_PGTO.INDEXFIELD_CUPOM_MAIN "
        "where CUPOM_MAIN.COD_CAIXA = :COD_CAIXA and CUPOM_MAIN.NUMERO_COO > 0 "
        "order by CUPOM_MAIN.INDEXFIELD asc, CUPOM_ITENS.NUMERO_ITEM asc, CUPOM_ITENS.TIPOITEM asc, "
        "CUPOM_PGTO.SEQ asc"));
    q->parametro(QStringLiteral("COD_CAIXA"), turno);
    if (!BD().FB_OpenQuery(*q)) return false;
    LeiaDocumentosJuncao(*q, false, documentos);
    return true;
}

namespace {

DadosDFeExportacao DadosFila(Consulta& q) {
    DadosDFeExportacao d;
    d.chaveAcesso = q.campo(QStringLiteral("CHAVE_ACESSO")).texto();
    d.indexField = q.campo(QStringLiteral("INDEXFIELD")).texto();
    d.protocolo = q.campo(QStringLiteral("PROTOCOLO_AUTORIZACAO")).texto();
    d.tipoEmissao = q.campo(QStringLiteral("TP_EMIS")).texto();
    d.numeroNF = QString::number(q.campo(QStringLiteral("NUMERONF")).inteiro64());
    d.xmlPedido = q.campo(QStringLiteral("XML_PEDIDO")).bytes();
    d.xmlRetorno = q.campo(QStringLiteral("XML_RETORNO")).bytes();
    return d;
}

// The documents of one queue row, read through a joined query of their tables.
void AdicioneDocumentoFila(Consulta& fila, bool timeout, const QString& tipo, QList<DocumentoExportacao>& documentos,
                           QStringList& tipos) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const QString sufixo = timeout ? QStringLiteral("_TIMEOUT") : QString();
    const QString chave = timeout ? QStringLiteral("INDEXFIELD_CUPOM_MAIN_TIMEOUT") : QStringLiteral("INDEXFIELD_CUPOM_MAIN");
    q->definaSQL(QStringLiteral("select * from CUPOM_MAIN%1 left join CUPOM_ITENS%1 on CUPOM_MAIN%1.INDEXFIELD="
                                "CUPOM_ITENS%1.%2 left join CUPOM_PGTO%1 on CUPOM_MAIN%1.INDEXFIELD=CUPOM_PGTO%1.%2 "
                                "where CUPOM_MAIN%1.INDEXFIELD = :C order by CUPOM_MAIN%1.INDEXFIELD, "
                                "CUPOM_ITENS%1.NUMERO_ITEM, CUPOM_ITENS%1.TIPOITEM, CUPOM_PGTO%1.SEQ")
                     .arg(sufixo, chave));
    q->parametro(QStringLiteral("C"), fila.campo(chave).inteiro());
    if (!BD().FB_OpenQuery(*q) || q->eof()) return;
    QList<DocumentoExportacao> lidos;
    LeiaDocumentosJuncao(*q, timeout, lidos);
    if (lidos.isEmpty()) return;
    lidos.first().temDFe = true;
    lidos.first().dfe = DadosFila(fila);
    documentos << lidos.first();
    tipos << tipo;
}

// The resolved gaps not yet exported, in one order for the coupons and the gap lines, so that
// the lines written are the ones later marked.
const QString SelecaoQuebras = QStringLiteral(
    "select first 300 DFE_QUEBRA_SEQ.INDEXFIELD, DFE_QUEBRA_SEQ.NUMERO, DFE_QUEBRA_SEQ.SERIE, DFE_QUEBRA_SEQ.STATUS, "
    "DFE_QUEBRA_SEQ.DATA_RECUPERACAO, DFE_QUEBRA_SEQ.MSG_RESPOSTA, DFE_QUEBRA_SEQ.DFE_MAIN from DFE_QUEBRA_SEQ "
    "where DFE_QUEBRA_SEQ.DATA_RECUPERACAO is not null and DFE_QUEBRA_SEQ.DATAHORA_EXPORTACAO is null "
    "order by DFE_QUEBRA_SEQ.INDEXFIELD");

}  // namespace

void DocumentosFilaDFe(QList<DocumentoExportacao>& documentos, QStringList& tipos) {
    EstadoMain& e = frmMain();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    // The last seven days and today whole, bound as timestamps: a date as text is read by the
    // engine month first.
    const QDate hoje = relogio().agora().date();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Exportando cupons processados na fila de Time Out, aguarde..."));
    q->definaSQL(QStringLiteral("select INDEXFIELD, INDEXFIELD_CUPOM_MAIN_TIMEOUT, NUMERONF, CHAVE_ACESSO, "
                                "PROTOCOLO_AUTORIZACAO, XML_PEDIDO, TP_EMIS, XML_RETORNO from DFE_MAIN where "
                                "STATUS = 91009 and SPOOLER_DATAHORA_INICIO >= :DATA_INI and "
                                "SPOOLER_DATAHORA_INICIO < :DATA_FIM and INDEXFIELD_CUPOM_MAIN_TIMEOUT > 0"));
    q->parametro(QStringLiteral("DATA_INI"), QDateTime(hoje.addDays(-7), QTime(0, 0)));
    q->parametro(QStringLiteral("DATA_FIM"), QDateTime(hoje.addDays(1), QTime(0, 0)));
    if (BD().FB_OpenQuery(*q))
        for (; !q->eof(); q->proximo()) AdicioneDocumentoFila(*q, true, QStringLiteral("C"), documentos, tipos);
    e.ProcessandoFechar();

    e.ProcessandoAbrirSemBarra(QStringLiteral("Exportando cupons processados na fila de quebra de sequencia, aguarde..."));
    q->feche();
    q->definaSQL(SelecaoQuebras);
    if (BD().FB_OpenQuery(*q)) {
        for (; !q->eof(); q->proximo()) {
            const int status = q->campo(QStringLiteral("STATUS")).inteiro();
            if (status != 1000 && status != 1002 && status != 1004) continue;
            ConsultaPtr d;
            TransacaoPtr dt;
            BD().FB_CriarQueryServer(d, dt);
            d->definaSQL(QStringLiteral("select INDEXFIELD, INDEXFIELD_CUPOM_MAIN, INDEXFIELD_CUPOM_MAIN_TIMEOUT, "
                                        "NUMERONF, CHAVE_ACESSO, PROTOCOLO_AUTORIZACAO, XML_PEDIDO, TP_EMIS, "
                                        "XML_RETORNO from DFE_MAIN where INDEXFIELD = :D"));
            d->parametro(QStringLiteral("D"), q->campo(QStringLiteral("DFE_MAIN")).inteiro());
            if (BD().FB_OpenQuery(*d) && !d->eof())
                AdicioneDocumentoFila(*d, false, QStringLiteral("Q"), documentos, tipos);
        }
    }
    e.ProcessandoFechar();
}

bool ListeQuebrasSequencia(QStringList& linhas, QList<int32_t>& chaves) {
    chaves.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(SelecaoQuebras);
    if (!BD().FB_OpenQuery(*q)) {
        frmMain().BDLog(QStringLiteral("(Export_DFeResolucaoQuebraSequencia) ") + q->erro().texto(), false);
        return false;
    }
    for (; !q->eof(); q->proximo()) {
        LinhaExportacao l(QStringLiteral("56"));
        for (const char* coluna : {"INDEXFIELD", "NUMERO", "SERIE", "STATUS", "DATA_RECUPERACAO", "MSG_RESPOSTA"})
            l << q->campo(QString::fromLatin1(coluna)).texto();
        linhas << l.texto();
        chaves << q->campo(QStringLiteral("INDEXFIELD")).inteiro();
    }
    return !linhas.isEmpty();
}

void MarqueQuebrasExportadas(const QList<int32_t>& chaves) {
    for (int32_t chave : chaves) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("update DFE_QUEBRA_SEQ set DATAHORA_EXPORTACAO = CURRENT_TIMESTAMP where "
                                    "INDEXFIELD = :I and DATAHORA_EXPORTACAO is null"));
        q->parametro(QStringLiteral("I"), chave);
        if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t))
            frmMain().BDLog(QString::fromUtf8("Erro SQL ao atualizar informações do caixa referente à quebra de "
                                              "sequência! ") + q->erro().texto(),
                            false);
    }
}
