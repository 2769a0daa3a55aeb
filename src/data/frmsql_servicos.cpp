#include "data/frmsql.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "data/bd.h"

#include <QDate>

QString TfrmSQL::ArquivoErroSQL(const QDate& data) {
    return QStringLiteral("SQL_ERROS_") + data.toString(QStringLiteral("MMyyyy")) + QStringLiteral(".LOG");
}

void TfrmSQL::GravarErroSQL(const QString& mensagem, bool mostrar) {
    const EstadoMain& e = frmMain();
    const QDateTime agora = relogio().agora();
    const QString linha = agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" ECF ") +
                          QString::number(e.NumeroPDV) + '.' + e.NumeroSerieECF + QStringLiteral(" v") +
                          e.VersaoSistema + QStringLiteral("> ") + mensagem;
    anexeLinha(caminho(e.PastaLog, ArquivoErroSQL(agora.date())), linha);
    // Five seconds of compulsory reading before the Ok is accepted.
    if (mostrar)
        TfrmMyTimerDialog::MostreDialogo(QString::fromUtf8("ATENÇÃO"), mensagem, bdOk, mrOk, 5, 0, 0);
}

void TfrmSQL::EnviarHistoricoConfiguracoes() {
    if (!frmMain().BDServerConectado) return;
    TBD& bd = BD();
    TransacaoPtr tLocal, tMarca, tServidor;
    ConsultaPtr qLocal, qMarca, qServidor;
    bd.FB_CriarQueryLocal(qLocal, tLocal);
    bd.FB_CriarQueryLocal(qMarca, tMarca);
    bd.FB_CriarQueryServer(qServidor, tServidor);

    if (!bd.FB_OpenSQL({QStringLiteral("SELECT * FROM DOCAUX_TRC WHERE SYN=0 ORDER BY INDEXFIELD ASC")},
                       *qLocal))
        return;
    for (; !qLocal->eof(); qLocal->proximo()) {
        const int32_t chaveLocal = qLocal->campo(QStringLiteral("INDEXFIELD")).inteiro();
        // Keys of the server's own generator: the uploads of different terminals never collide.
        const int32_t chaveServidor = bd.FB_ProximoGenID(*qServidor, QStringLiteral("DOCAUX_TRC_G1"));
        qServidor->definaSQL(QStringLiteral(
            "INSERT INTO DOCAUX_TRC (INDEXFIELD, FLB, SYN, DTH, VOR, NAC, MAC) "
            "VALUES (:INDEXFIELD, :FLB, :SYN, :DTH, :VOR, :NAC, :MAC)"));
        qServidor->parametro(QStringLiteral("INDEXFIELD"), chaveServidor);
        qServidor->parametro(QStringLiteral("FLB"), qLocal->campo(QStringLiteral("FLB")).inteiro());
        qServidor->parametro(QStringLiteral("SYN"), 0);
        qServidor->parametro(QStringLiteral("DTH"), qLocal->campo(QStringLiteral("DTH")).valor());
        qServidor->parametro(QStringLiteral("VOR"), qLocal->campo(QStringLiteral("VOR")).valorSQL());
        qServidor->parametro(QStringLiteral("NAC"), qLocal->campo(QStringLiteral("NAC")).valorSQL());
        qServidor->parametro(QStringLiteral("MAC"), qLocal->campo(QStringLiteral("MAC")).texto());
        if (!bd.FB_EXECSQLPROTECTED_Query(*qServidor, *tServidor)) break;
        if (qServidor->linhasAfetadas() != 1) continue;
        bd.FB_EXECSQLPROTECTED({QStringLiteral("UPDATE DOCAUX_TRC SET SYN=") +
                                    ValorToTextoLivre(ReturnSegundosAgora()) +
                                    QStringLiteral(" WHERE INDEXFIELD=") + QString::number(chaveLocal)},
                               *qMarca, *tMarca);
    }
}

int32_t TfrmSQL::DFePendenteDaEstacao() {
    TransacaoPtr t;
    ConsultaPtr q;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("SELECT FIRST 1 INDEXFIELD FROM DFE_MAIN WHERE (SOLICITACAO_ESTACAO=:ESTACAO) "
                                "AND STATUS IN (1000, 1001, 1002, 1003, 1009) ORDER BY INDEXFIELD DESC"));
    q->parametro(QStringLiteral("ESTACAO"), frmMain().NomeMaquina);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return 0;
    return q->campo(QStringLiteral("INDEXFIELD")).inteiro();
}

int32_t TfrmSQL::DFeDoCupom(int32_t cupom, const QString& colunas, Consulta& consulta) {
    consulta.feche();
    consulta.definaSQL(QStringLiteral("SELECT FIRST 1 ") + colunas +
                       QStringLiteral(" FROM DFE_MAIN WHERE INDEXFIELD_CUPOM_MAIN=:CUPOM ORDER BY INDEXFIELD DESC"));
    consulta.parametro(QStringLiteral("CUPOM"), cupom);
    if (!BD().FB_OpenQuery(consulta) || consulta.eof()) return 0;
    return consulta.campo(QStringLiteral("INDEXFIELD")).inteiro();
}
