#include "partners/fidelidade/envio_crm.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"
#include "coupon/fidelidade_cupom.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/conexao.h"
#include "data/transacao.h"
#include "partners/http/post_http.h"

#include <QThread>

#include <atomic>
#include <memory>

namespace {


std::atomic<bool> g_emAndamento{false};
std::atomic<bool> g_encerrando{false};
QThread* g_thread = nullptr;  // main thread only

constexpr int64_t ValidadeReservaSegundos = 600;

int64_t agora() { return DataHoraToSegundos(ReturnDataAtual(), ReturnHoraAtual()).parteInteira(); }


const char* const SelectPendentes = "select count(INDEXFIELD) as QDE from CRMTRN_MAIN where DATAHORA_POST = 0 "
                                    "or DATAHORA_POST < 0";

int contePendentes(Consulta& q) {
    q.definaSQL(QString::fromLatin1(SelectPendentes));
    const int n = q.abra() && !q.eof() ? q.campo(QStringLiteral("QDE")).inteiro() : 0;
    q.feche();
    return n;
}

}  // namespace

int ConteTransacoesCRMPendentes() {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return 0;
    const int n = contePendentes(*q);
    t->confirme();
    return n;
}

int EnvieTransacoesCRM(int lote, const DestinoCRM& destino, const BancoCRM& bd) {
    lote = std::max(lote, 1);
    Conexao conexao;
    conexao.BancoDados = bd.banco;
    conexao.Usuario = bd.usuario;
    conexao.Senha = bd.senha;
    if (bd.banco.isEmpty() || !conexao.conecte()) return 0;
    int pendentes = 0;
    {
        struct Linha {
            int32_t indice = 0;
            int64_t criacao = 0;
            QString nsu, dados;
        };
        QList<Linha> linhas;
        {
            Transacao t(&conexao);
            Consulta q(&conexao, &t);
            q.definaSQL(QStringLiteral("select first %1 INDEXFIELD, DATAHORA_CRIACAO, NSU, TRN_DATA from CRMTRN_MAIN "
                                       "where DATAHORA_POST = 0 or (DATAHORA_POST < 0 and -DATAHORA_POST < :LIMITE) "
                                       "order by INDEXFIELD asc")
                            .arg(lote));
            q.parametro(QStringLiteral("LIMITE"), agora() - ValidadeReservaSegundos);
            if (q.abra())
                for (; !q.eof(); q.proximo())
                    linhas << Linha{q.campo(QStringLiteral("INDEXFIELD")).inteiro(),
                                    q.campo(QStringLiteral("DATAHORA_CRIACAO")).inteiro64(),
                                    q.campo(QStringLiteral("NSU")).texto().trimmed(),
                                    q.campo(QStringLiteral("TRN_DATA")).texto()};
            q.feche();
            t.confirme();
        }
        for (const Linha& l : std::as_const(linhas)) {
            if (g_encerrando) break;
            const QStringList dados = LinhasRespostaHTTP(l.dados);
            if (dados.isEmpty()) continue;
            // The claim: only one run takes the row, whatever station it runs on.
            {
                Transacao t(&conexao);
                Consulta q(&conexao, &t);
                q.definaSQL(QStringLiteral("update CRMTRN_MAIN set DATAHORA_POST = :RESERVA where INDEXFIELD = :INDEXFIELD "
                                           "and (DATAHORA_POST = 0 or (DATAHORA_POST < 0 and -DATAHORA_POST < :LIMITE))"));
                q.parametro(QStringLiteral("RESERVA"), -agora());
                q.parametro(QStringLiteral("INDEXFIELD"), l.indice);
                q.parametro(QStringLiteral("LIMITE"), agora() - ValidadeReservaSegundos);
                const bool tomada = q.execute() && q.linhasAfetadas() == 1 && t.confirme();
                if (!tomada) continue;
            }
            QStringList corpo = {QStringLiteral("REDE_ID=") + QString::number(destino.redeID),
                                 QStringLiteral("PDV_ID=") + QString::number(destino.pdvID),
                                 QStringLiteral("INDEXFIELD=") + QString::number(l.indice),
                                 QStringLiteral("DATAHORA_CRIACAO=") + QString::number(l.criacao),
                                 QStringLiteral("NSU=") + l.nsu};
            for (int n = 0; n < dados.size(); ++n) corpo << QStringLiteral("DAT_%1=").arg(n + 1) + dados[n];
            QString resposta;
            const bool respondeu = HTMLPost(destino.endereco + QStringLiteral("&ACTION=CMD_POST_TRN"), QStringLiteral("20"),
                                            QStringLiteral("20"), 0, 0, corpo.join(QStringLiteral("\r\n")), resposta);
            const QStringList r = LinhasRespostaHTTP(resposta);
            QString texto = resposta;
            int32_t id = 0;
            bool aceita = false;
            if (!respondeu) texto = QStringLiteral("ERRO DE COMUNICACAO COM O SERVIDOR");
            else if (r.isEmpty() || r.first().trimmed().isEmpty()) texto = QStringLiteral("NÃO HOUVE RESPOSTA DO SERVIDOR");
            else if (ValorRespostaHTTP(r, "RESULT=").compare(QLatin1String("ERRO"), Qt::CaseInsensitive) == 0)
                texto = ValorRespostaHTTP(r, "MSG_ERRO=");
            else {
                id = ValorRespostaHTTP(r, "SERVER_CRMTRN_ID=").toInt();
                // A server that took the transaction without naming it still took it: posting it
                // again would give the customer the points twice.
                aceita = id >= 1 || ValorRespostaHTTP(r, "RESULT=").compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
                if (aceita && id < 1) texto = QStringLiteral("RESULT=OK (sem SERVER_CRMTRN_ID)");
            }
            const QString resultado = (destino.maquina + u' ' + ReturnDataAtual() + u' ' + ReturnHoraAtual() +
                                       QStringLiteral(": ") + LinhasRespostaHTTP(texto).join(u' '))
                                          .left(200);
            // The outcome must land, or the row would wait out its claim: a lock another run holds
            // for a moment is waited for.
            Transacao t(&conexao);
            t.EsperaBloqueio = true;
            Consulta q(&conexao, &t);
            q.definaSQL({QStringLiteral("update CRMTRN_MAIN set"), QStringLiteral("SERVER_RESULT = :SERVER_RESULT,"),
                         QStringLiteral("DATAHORA_POST = :DATAHORA_POST,"),
                         QStringLiteral("SERVER_POST_ID = :SERVER_POST_ID"),
                         QStringLiteral("where INDEXFIELD = :INDEXFIELD")});
            q.parametro(QStringLiteral("SERVER_RESULT"), resultado);
            q.parametro(QStringLiteral("DATAHORA_POST"), aceita ? agora() : int64_t(0));
            q.parametro(QStringLiteral("SERVER_POST_ID"), std::max(id, 0));
            q.parametro(QStringLiteral("INDEXFIELD"), l.indice);
            if (!q.execute() || !t.confirme()) break;
        }
        Transacao t(&conexao);
        Consulta q(&conexao, &t);
        pendentes = contePendentes(q);
        t.confirme();
    }
    conexao.desconecte();
    return pendentes;
}

DestinoCRM DestinoCRMEstacao() {
    const RedeFidelidade& r = redeFidelidade();
    return {r.EnderecoRede, r.RedeID, r.PDVID, frmMain().NomeMaquina};
}

BancoCRM BancoCRMEstacao() {
    Conexao* modelo = BD().FB_ConexaoServerDaThread();
    if (!modelo) return {};
    return {modelo->BancoDados, modelo->Usuario, modelo->Senha};
}

bool DispareEnvioCRM() {
    bool livre = false;
    if (!g_emAndamento.compare_exchange_strong(livre, true)) return false;
    g_encerrando = false;
    const DestinoCRM destino = DestinoCRMEstacao();
    const BancoCRM bd = BancoCRMEstacao();
    if (g_thread) {
        g_thread->wait();
        delete g_thread;
    }
    g_thread = QThread::create([destino, bd] {
        for (int lote = 0; lote < 4 && !g_encerrando; ++lote)
            if (EnvieTransacoesCRM(10, destino, bd) == 0) break;
        g_emAndamento = false;
    });
    g_thread->start();
    return true;
}

void AguardeEnvioCRM() {
    if (g_thread) g_thread->wait();
}

void EncerreEnvioCRM() {
    g_encerrando = true;
    AguardeEnvioCRM();
}
