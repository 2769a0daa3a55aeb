#include "food/relatorios_contas.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

namespace {

constexpr int Largura = 48;

QString brancos() { return QString(Largura, u' '); }
QString tracos(QChar c) { return QString(Largura, c); }

// A read of its own: these reports write nothing.
void consultaLeitura(ConsultaPtr& q, TransacaoPtr& t) {
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
}

}  // namespace

void RelatorioMesasAbertas(bool comItens, QStringList& linhas) {
    linhas.clear();
    if (!frmMain().ModoFood) return;
    ConsultaPtr contas, itens;
    TransacaoPtr t;
    consultaLeitura(contas, t);
    BD().FB_CriarQueryServerNaTransacao(itens, *t);
    contas->definaSQL(QStringList{QStringLiteral("select INDEXFIELD,"), QStringLiteral("       IDENTIFICACAO,"),
                                  QStringLiteral("       DATAHORA_ABERTURA"), QStringLiteral("from DOCAUX_MAIN"),
                                  QStringLiteral("where TIPO = '0'"), QStringLiteral("  and STATUS <= 0"),
                                  QStringLiteral("order by IDENTIFICACAO")});
    if (!BD().FB_OpenQuery(*contas) || contas->eof()) return;
    itens->definaSQL(QStringList{QStringLiteral("select DESCRICAO_ITEM,"), QStringLiteral("       QUANTIDADE,"),
                                 QStringLiteral("       PRECO_UNITARIO,"), QStringLiteral("       STATUS_ITEM"),
                                 QStringLiteral("from DOCAUX_ITENS"), QStringLiteral("where INDEXFIELD = :INDEXFIELD"),
                                 QStringLiteral("order by NUMERO_ITEM")});
    linhas << brancos();
    QString cabecalho = AlinheTextoEsquerda(QStringLiteral("MESA"), 27) + u' ' + AlinheTextoEsquerda(QStringLiteral("DATA"), 11) +
                        u' ' + AlinheTextoEsquerda(QStringLiteral("HORA"), 8);
    linhas << cabecalho;
    if (comItens)
        linhas << AlinheTextoEsquerda(QStringLiteral("  DESCRIÇÃO DO ÍTEM"), 26) + u' ' +
                      AlinheTextoDireita(QStringLiteral("QUANTIDADE"), 12) + u' ' + AlinheTextoDireita(QStringLiteral("UNIT. R$"), 8);
    linhas << tracos(u'-');
    for (; !contas->eof(); contas->proximo()) {
        QString data, hora;
        SegundosToDataHoraTextos(contas->campo(QStringLiteral("DATAHORA_ABERTURA")).valor(), data, hora);
        linhas << AlinheTextoEsquerda(contas->campo(QStringLiteral("IDENTIFICACAO")).texto(), 27) + u' ' +
                      AlinheTextoEsquerda(data, 11) + u' ' + AlinheTextoEsquerda(hora, 8);
        if (!comItens) continue;
        itens->feche();
        itens->parametro(QStringLiteral("INDEXFIELD"), contas->campo(QStringLiteral("INDEXFIELD")).inteiro64());
        int n = 0;
        if (BD().FB_OpenQuery(*itens))
            for (; !itens->eof(); itens->proximo(), ++n) {
                // The description is cut so that the line keeps the report's 48 columns.
                linhas << AlinheTextoEsquerda(QStringLiteral("  ") + itens->campo(QStringLiteral("DESCRICAO_ITEM")).texto(), 26) +
                              u' ' + AlinheTextoDireita(ValorToTextoMilhar(3, itens->campo(QStringLiteral("QUANTIDADE")).valor()), 12) +
                              u' ' + AlinheTextoDireita(ValorToTextoMilhar(2, itens->campo(QStringLiteral("PRECO_UNITARIO")).valor()), 8);
                if (itens->campo(QStringLiteral("STATUS_ITEM")).texto().trimmed() == u"9")
                    linhas << AlinheTextoEsquerda(QStringLiteral("ITEM ANTERIOR CANCELADO"), Largura);
            }
        if (n == 0) linhas << AlinheTextoEsquerda(QStringLiteral("MESA SEM CONSUMO"), Largura);
        linhas << brancos();
    }
    itens->feche();
    contas->feche();
}

void RelatorioTransferenciasMesa(QStringList& linhas) {
    linhas.clear();
    if (!frmMain().ModoFood) return;
    ConsultaPtr q;
    TransacaoPtr t;
    consultaLeitura(q, t);
    q->definaSQL(QStringList{
        QStringLiteral("select DM2.IDENTIFICACAO as IDENTIFICAO_DESTINO,"), QStringLiteral("DM.IDENTIFICACAO as IDENTIFICACAO_ORIGEM,"),
        QStringLiteral("DI.DESCRICAO_ITEM,"), QStringLiteral("DI.CODIGO_BARRAS,"), QStringLiteral("DI.QUANTIDADE,"),
        QStringLiteral("DI.PRECO_UNITARIO,"), QStringLiteral("DI.TRANSF_DOCAUX_ORIGEM,"), QStringLiteral("DI.INDEXFIELD"),
        QStringLiteral("from DOCAUX_ITENS DI"), QStringLiteral("join DOCAUX_MAIN DM on DI.TRANSF_DOCAUX_ORIGEM = DM.INDEXFIELD"),
        QStringLiteral("join DOCAUX_MAIN DM2 on DI.INDEXFIELD = DM2.INDEXFIELD"), QStringLiteral("where DI.TIPO = '0'"),
        QStringLiteral("and DI.STATUS_ITEM = '0'"), QStringLiteral("and DI.TRANSF_DOCAUX_ORIGEM <> 0"),
        QStringLiteral("and (DM2.DATAHORA_FECHAMENTO = 0 or DM2.DATAHORA_FECHAMENTO is null)"),
        QStringLiteral("order by DI.INDEXFIELD,"), QStringLiteral("DI.TRANSF_DOCAUX_ORIGEM")});
    if (!BD().FB_OpenQuery(*q) || q->eof()) return;
    const auto fecheGrupo = [&] { linhas << tracos(u'=') << brancos(); };
    linhas << brancos();
    bool primeira = true;
    QString destino;
    for (; !q->eof(); q->proximo()) {
        const QString esta = q->campo(QStringLiteral("IDENTIFICAO_DESTINO")).texto();
        if (primeira || esta != destino) {
            if (!primeira) fecheGrupo();
            primeira = false;
            destino = esta;
            linhas << AlinheTextoEsquerda(QStringLiteral("MESA DESTINO: ") + destino, Largura) << tracos(u'=')
                   << AlinheTextoEsquerda(QStringLiteral("MESA ORIGEM     DESCRIÇÃO DO ÍTEM"), Largura)
                   << QString(6, u' ') + AlinheTextoEsquerda(QStringLiteral("CÓDIGO ITEM"), 19) + u' ' +
                          AlinheTextoDireita(QStringLiteral("QUANTIDADE"), 12) + QStringLiteral("  ") +
                          AlinheTextoDireita(QStringLiteral("UNIT. R$"), 8)
                   << tracos(u'-');
        }
        const QString origem = q->campo(QStringLiteral("IDENTIFICACAO_ORIGEM")).texto();
        if (origem == destino) continue;
        linhas << AlinheTextoEsquerda(origem, 15) + u' ' + AlinheTextoEsquerda(q->campo(QStringLiteral("DESCRICAO_ITEM")).texto(), 32)
               << QString(6, u' ') + AlinheTextoEsquerda(QString::number(q->campo(QStringLiteral("CODIGO_BARRAS")).inteiro64()), 19) +
                      u' ' + AlinheTextoDireita(ValorToTextoMilhar(3, q->campo(QStringLiteral("QUANTIDADE")).valor()), 12) +
                      QStringLiteral("  ") + AlinheTextoDireita(ValorToTextoMilhar(2, q->campo(QStringLiteral("PRECO_UNITARIO")).valor()), 8);
    }
    fecheGrupo();
    q->feche();
}

int32_t ConteContasAbertas() {
    if (!frmMain().ModoFood) return 0;
    ConsultaPtr q;
    TransacaoPtr t;
    consultaLeitura(q, t);
    q->definaSQL(QStringList{QStringLiteral("select COUNT(*) as QTDE"), QStringLiteral("from DOCAUX_MAIN"),
                             QStringLiteral("where STATUS = :STATUS"), QStringLiteral("  and TIPO = :TIPO"),
                             QStringLiteral("  and VALOR_TOTAL > 0"), QStringLiteral("  and INDEXFIELD_CUPOM = :INDEXFIELD_CUPOM")});
    q->parametro(QStringLiteral("STATUS"), 9);
    q->parametro(QStringLiteral("TIPO"), QStringLiteral("0"));
    q->parametro(QStringLiteral("INDEXFIELD_CUPOM"), 0);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return 0;
    const int32_t n = q->campo(QStringLiteral("QTDE")).inteiro();
    q->feche();
    return n;
}

bool ListeContasCanceladasSemCupom(QList<int64_t>& chaves) {
    chaves.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    consultaLeitura(q, t);
    q->definaSQL(QStringList{QStringLiteral("select INDEXFIELD"), QStringLiteral("from DOCAUX_MAIN"),
                             QStringLiteral("where TIPO = :TIPO"), QStringLiteral("  and STATUS = :STATUS"),
                             QStringLiteral("  and INDEXFIELD_CUPOM = :INDEXFIELD_CUPOM"), QStringLiteral("  and VALOR_TOTAL > 0"),
                             QStringLiteral("order by INDEXFIELD")});
    q->parametro(QStringLiteral("TIPO"), QStringLiteral("0"));
    q->parametro(QStringLiteral("STATUS"), 9);
    q->parametro(QStringLiteral("INDEXFIELD_CUPOM"), 0);
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) chaves << q->campo(QStringLiteral("INDEXFIELD")).inteiro64();
    q->feche();
    return true;
}
