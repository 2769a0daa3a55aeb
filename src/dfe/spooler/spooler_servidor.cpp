#include "dfe/spooler/spooler_servidor.h"

#include "common/campos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "data/bd.h"
#include "data/regs_flags.h"
#include "server/estado_servidor.h"

#include <QFileInfo>

int CodigoModeloDFe() { return frmMain().ModoSAT() ? 59 : frmMain().ModoNFCe() ? 65 : 55; }

QString NomeModeloDFe(int modelo) {
    switch (modelo) {
    case 55: return QStringLiteral("NFe");
    case 59: return QStringLiteral("SAT");
    case 65: return QStringLiteral("NFCe");
    default: return QStringLiteral("ECF");
    }
}

bool GraveSessaoSATTimeOut(int32_t id, int32_t sessaoVenda) {
    if (!frmMain().ModoSAT()) return true;
    EstadoServidor& e = estadoServidor();
    if (e.JanelaServidorAberta) e.SessaoSATEmTimeOut = id > 0;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (id > 0) {
        const int32_t sessao =
            sessaoVenda > 0 ? sessaoVenda : BD().FB_GenIDAtual(*q, QStringLiteral("DFE_SESSAO_SAT_G1")) % 1000000;
        q->definaSQL({QStringLiteral("update or insert into DFE_ESTACAO_SESSAO( "),
                      QStringLiteral("  ESTACAO_NOME, ID_DFE_TIMEOUT, NUM_SESSAO_TIMEOUT)"),
                      QStringLiteral("values (:ESTACAO_NOME, :ID_DFE_TIMEOUT, :NUM_SESSAO_TIMEOUT)"),
                      QStringLiteral("matching(ESTACAO_NOME)")});
        q->parametro(QStringLiteral("ESTACAO_NOME"), UpperCaseSemAcentos(frmMain().NomeMaquina));
        q->parametro(QStringLiteral("ID_DFE_TIMEOUT"), id);
        q->parametro(QStringLiteral("NUM_SESSAO_TIMEOUT"), sessao);
    } else {
        q->definaSQL(QStringLiteral("delete from DFE_ESTACAO_SESSAO"));
    }
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t) && q->linhasAfetadas() > 0;
}

bool ListeSessoesSATTimeOut(QStringList& lista) {
    lista.clear();
    const EstadoMain& m = frmMain();
    if (!m.ModoSAT()) return true;
    if (QFileInfo::exists(m.PastaDados + QStringLiteral("NEWRECUPERASESSAO.OFF"))) return false;
    if (estadoServidor().JanelaServidorAberta) {
        QString marcado;
        REGS_LerValor(QStringLiteral("SAT_ENVIARVENDAS"), QStringLiteral("ULTIMODFE"), {}, marcado);
        if (!marcado.isEmpty())
            GraveSessaoSATTimeOut(ReturnCampo(1, DelimitadorCampos, marcado).trimmed().toInt(),
                                  ReturnCampo(2, DelimitadorCampos, marcado).trimmed().toInt());
    }
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select ESTACAO_NOME, ID_DFE_TIMEOUT, NUM_SESSAO_TIMEOUT from DFE_ESTACAO_SESSAO"));
    if (BD().FB_OpenQuery(*q))
        for (; !q->eof(); q->proximo()) {
            if (q->campo(QStringLiteral("ID_DFE_TIMEOUT")).inteiro() <= 0) continue;
            lista << JunteCamposDelimitadosLista(DelimitadorCampos, {q->campo(QStringLiteral("ESTACAO_NOME")).texto(),
                                                                      q->campo(QStringLiteral("ID_DFE_TIMEOUT")).texto(),
                                                                      q->campo(QStringLiteral("NUM_SESSAO_TIMEOUT")).texto()});
        }
    q->feche();
    t->confirme();
    return !lista.isEmpty();
}
