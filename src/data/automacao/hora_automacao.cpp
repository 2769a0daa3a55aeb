#include "data/automacao/hora_automacao.h"

#include "common/estado.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

QDateTime HoraServidorAutomacao() {
    if (!frmMain().BDAutConectado) return relogio().agora();
    TBD& bd = BD();
    if (!bd.FB_ConexaoAUTValida()) return relogio().agora();
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryAUT(q, t);
    if (!q) return relogio().agora();
    q->definaSQL(QStringLiteral("select CURRENT_TIMESTAMP as AGORA from RDB$DATABASE"));
    if (!bd.FB_OpenQuery(*q) || q->eof() || q->campo(QStringLiteral("AGORA")).nulo()) return relogio().agora();
    return q->campo(QStringLiteral("AGORA")).dataHora();
}
