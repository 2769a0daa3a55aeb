#include "customers/fichas/catraca_fichas.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <QFile>

namespace {

bool modeloComPasta(int32_t modelo) { return modelo == 0 || modelo == 2; }

bool fichaTemItens(int64_t chave) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    return AbraItensFicha(QString(), *q, chave) && !q->eof();
}

}  // namespace

bool PosteEventoCatraca(const QString& identificacao, bool bloquear) {
    const OpcoesPreVenda& o = opcoesPreVenda();
    if (!o.CatracaAtiva || !modeloComPasta(o.CatracaModelo)) return false;
    const QString letra = bloquear ? QStringLiteral("C") : QStringLiteral("L");
    const QString comanda = o.CatracaPrefixoComanda + identificacao;
    const QString base = o.CatracaPasta + QStringLiteral("PEMU_") + comanda;
    for (const char* fim : {"_C.TMP", "_C.XML", "_L.TMP", "_L.XML"}) QFile::remove(base + QString::fromLatin1(fim));
    const QStringList linhas{
        QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>"),
        QStringLiteral("<DATAPACKET Version=\"2.0\">"),
        QStringLiteral("  <METADATA>"),
        QStringLiteral("    <FIELDS>"),
        QStringLiteral("      <FIELD attrname=\"ID_COMANDA\" fieldtype=\"string\" WIDTH=\"20\" />"),
        QStringLiteral("      <FIELD attrname=\"EVENTO\" fieldtype=\"string\" WIDTH=\"1\" />"),
        QStringLiteral("    </FIELDS>"),
        QStringLiteral("    <PARAMS />"),
        QStringLiteral("  </METADATA>"),
        QStringLiteral("  <ROWDATA>"),
        QStringLiteral("    <ROW RowState=\"4\" ID_COMANDA=\"") + comanda.toHtmlEscaped() + QStringLiteral("\" EVENTO=\"") +
            letra + QStringLiteral("\" />"),
        QStringLiteral("  </ROWDATA>"),
        QStringLiteral("</DATAPACKET>"),
    };
    const QString temporario = base + '_' + letra + QStringLiteral(".TMP");
    const bool ok = SaveFileFromStringList(temporario, linhas) && QFile::rename(temporario, base + '_' + letra + ".XML");
    GraveLogCatraca(o.CatracaModelo, (ok ? QStringLiteral("XML postado: ") : QStringLiteral("ERRO postar XML: ")) + base +
                                         QStringLiteral(". COMANDA: ") + identificacao + QStringLiteral(", EVENTO: ") + letra);
    return ok;
}

void VerifiqueCatracaFichas(bool forcar,
                            const std::function<void(const QString& identificacao, bool bloquear, bool ok)>& linha) {
    const OpcoesPreVenda& o = opcoesPreVenda();
    if (!o.CatracaAtiva || !frmMain().BDServerConectado) return;
    struct Evento {
        int64_t chave;
        QString identificacao;
        bool bloquear;
    };
    QList<Evento> eventos;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        t->SomenteLeitura = true;
        // The tabs are stamped on the server's clock: six hours back on it.
        const Valor agora = BD().FB_DataHoraServidor(*q);
        q->definaSQL(QStringList{QStringLiteral("select INDEXFIELD,"), QStringLiteral("       STATUS,"),
                                 QStringLiteral("       IDENTIFICACAO,"), QStringLiteral("       CATRACA_BLOQUEADA"),
                                 QStringLiteral("from DOCAUX_MAIN"), QStringLiteral("where DATAHORA_ABERTURA >= :DESDE"),
                                 QStringLiteral("  and TIPO = '0'"), QStringLiteral("  and CATRACA_BLOQUEADA <> 9"),
                                 QStringLiteral("order by INDEXFIELD asc,"), QStringLiteral("         STATUS desc")});
        q->parametro(QStringLiteral("DESDE"), agora - Valor::deInteiro(21600));
        if (!q->abra()) return;
        for (; !q->eof(); q->proximo()) {
            const int32_t estado = q->campo(QStringLiteral("CATRACA_BLOQUEADA")).inteiro();
            const bool aberta = q->campo(QStringLiteral("STATUS")).inteiro() == 0;
            Evento ev{q->campo(QStringLiteral("INDEXFIELD")).inteiro64(), q->campo(QStringLiteral("IDENTIFICACAO")).texto(), true};
            if (estado == 0) ev.bloquear = true;
            else if (!aberta) ev.bloquear = false;
            else if (forcar) ev.bloquear = true;
            else continue;
            eventos << ev;
        }
    }
    for (const Evento& ev : eventos) {
        if (ev.bloquear && !fichaTemItens(ev.chave)) continue;
        if (!modeloComPasta(o.CatracaModelo)) continue;
        const bool ok = PosteEventoCatraca(ev.identificacao, ev.bloquear);
        if (ok) {
            ConsultaPtr q;
            TransacaoPtr t;
            BD().FB_CriarQueryServer(q, t);
            q->definaSQL(QStringLiteral("UPDATE DOCAUX_MAIN SET CATRACA_BLOQUEADA=:ESTADO WHERE INDEXFIELD=:INDEXFIELD"));
            q->parametro(QStringLiteral("ESTADO"), ev.bloquear ? 1 : 9);
            q->parametro(QStringLiteral("INDEXFIELD"), ev.chave);
            BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
        }
        const QString texto = ok ? (ev.bloquear ? QStringLiteral("BLOQUEADA") : QStringLiteral("LIBERADA"))
                                 : (ev.bloquear ? QStringLiteral("FALHA BLOQUEAR") : QStringLiteral("FALHA LIBERAR"));
        GraveLogCatraca(o.CatracaModelo, ev.identificacao + QStringLiteral(": ") + texto);
        if (linha) linha(ev.identificacao, ev.bloquear, ok);
    }
}

bool GraveLogCatraca(int modelo, const QString& texto) {
    const QString nome = modelo == 0   ? QStringLiteral("ACESSO FACIL")
                         : modelo == 1 ? QStringLiteral("HENRY LUMEN")
                                       : QStringLiteral("NÃO IDENTIFICADA");
    frmMain().GravarLogNomeado(QStringLiteral("CATRACA"), '(' + nome + QStringLiteral(") ") + texto);
    return true;
}
