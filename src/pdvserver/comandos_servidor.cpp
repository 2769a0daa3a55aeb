#include "pdvserver/comandos_servidor.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "data/bd.h"
#include "data/posses_estacao.h"
#include "server/links/tabelas_comandos.h"
#include "server/estado_servidor.h"
#include "dfe/sat/sat_servidor.h"

#include <QHash>

#include <vector>

using namespace tabelas_comandos;

namespace {

const QString ChaveTrocaCodigoSAT = QStringLiteral("SAT_TROCARCODIGODEATIVACAO=");
const QString ChaveTesteFimAFimSAT = QStringLiteral("SAT_TESTEFIMAFIM=");
const QString ErroSQLComandos =
    QStringLiteral("ERRO SQL ao executar BD.FB_ExecSQLProtectedSQL. Verifique se serviço do Firebird está on-line.");
constexpr int SegundosContatoRecente = 30;
constexpr int SegundosGuardaRespostas = 3600;

struct PedidoServidor {
    int32_t indice = 0;
    QString origem, comando;
    Valor validade;
};

void graveLogComandos(const QString& linha) {
    if (const auto& grave = estadoServidor().GraveLog) grave(linha);
}

QString entreAspasComando(const QString& texto) { return QLatin1Char('"') + texto + QLatin1Char('"'); }

// The key is matched ignoring case; what follows it is taken as it was sent.
bool parametroComandoSAT(const QString& comando, const QString& chave, QString& parametro) {
    const int i = comando.indexOf(chave, 0, Qt::CaseInsensitive);
    if (i < 0) return false;
    parametro = comando.mid(i + chave.size());
    return true;
}

QString troqueCodigoAtivacaoSAT(const QString& parametro) {
    const int opcao = ReturnCampo(0, DelimitadorCampos, parametro).trimmed().toInt();
    const QString atual = ReturnCampo(1, DelimitadorCampos, parametro);
    const QString novo = ReturnCampo(2, DelimitadorCampos, parametro);
    if (atual != CodigoAtivacaoSAT())
        return QStringLiteral("O código de ativação informado não confere com o código configurado no sistema.");
    const RespostaSAT r = dispositivoSAT().TrocarCodigoAtivacao(atual, opcao, novo, novo);
    if (r.codigo == 18000) CodigoAtivacaoSAT() = novo;
    return r.texto;
}

// The moment of a run, on the database server's clock as the senders wrote their expiry with
// it; the computer's when it cannot be read.
Valor momentoServidorBD(Consulta& consulta) {
    DataHoraBD agora;
    if (LeiaDataHoraBD(consulta, agora) && agora.valida) return agora.segundos();
    return ReturnSegundosAgora();
}

// A till is known once it wrote its alive row.
bool estacaoConhecida(Consulta& consulta, const QString& maquina, QHash<QString, bool>& conhecidas) {
    const QString nome = CorteColuna(UpperCaseSemAcentos(maquina.trimmed()), TamanhoMaquina);
    if (nome.isEmpty()) return false;
    if (auto i = conhecidas.constFind(nome); i != conhecidas.constEnd()) return *i;
    consulta.feche();
    consulta.definaSQL(QStringLiteral("select count(*) as QTDE from CLIENT_SERVER_ACT where MACHINE_NAME=:MACHINE_NAME"));
    consulta.parametro(QStringLiteral("MACHINE_NAME"), nome);
    const bool conhecida = consulta.abra() && !consulta.eof() && consulta.campo(QStringLiteral("QTDE")).inteiro() > 0;
    consulta.feche();
    conhecidas.insert(nome, conhecida);
    return conhecida;
}

bool leiaPedidosServidor(Consulta& consulta, std::vector<PedidoServidor>& pedidos) {
    consulta.feche();
    consulta.definaSQL({QStringLiteral("select INDEXFIELD, FROM_MACHINE, VALIDADE, CMD from CLIENT_SERVER_CMD"),
                        QStringLiteral("where ((TO_MACHINE=:SERVIDOR) or (TO_MACHINE=:MAQUINA)) and (DONE<=0)"),
                        QStringLiteral("order by INDEXFIELD")});
    consulta.parametro(QStringLiteral("SERVIDOR"), DestinoServidor);
    consulta.parametro(QStringLiteral("MAQUINA"), CorteColuna(frmMain().NomeMaquina, TamanhoMaquina));
    if (!consulta.abra()) return false;
    for (; !consulta.eof(); consulta.proximo())
        pedidos.push_back({consulta.campo(QStringLiteral("INDEXFIELD")).inteiro(),
                           consulta.campo(QStringLiteral("FROM_MACHINE")).texto(),
                           consulta.campo(QStringLiteral("CMD")).texto(),
                           consulta.campo(QStringLiteral("VALIDADE")).valor()});
    consulta.feche();
    return true;
}

bool executeEscritaComandos(Consulta& consulta, Transacao& transacao) {
    if (BD().FB_ExecQueryProtegidoSilencioso(consulta, transacao)) return true;
    graveLogComandos(ErroSQLComandos);
    return false;
}

bool apagueComandoExpirado(Consulta& escrita, Transacao& transacao, const PedidoServidor& p) {
    escrita.feche();
    escrita.definaSQL(QStringLiteral("delete from CLIENT_SERVER_CMD where INDEXFIELD=:INDEXFIELD"));
    escrita.parametro(QStringLiteral("INDEXFIELD"), p.indice);
    if (!executeEscritaComandos(escrita, transacao)) return false;
    graveLogComandos(QStringLiteral("CMD (") + p.origem + QStringLiteral(") PEDIDO EXPIRADO : ") +
                     entreAspasComando(ComandoSemSegredos(p.comando)));
    return true;
}

// The command taken for this server before it runs, in the statement that marks it: only a
// command still pending, and only while this run still holds the station's PDV server (a server
// held up past its life sign's validity may have been replaced). The mark, DONE set with RESULT
// empty, keeps a sender waiting until the answer is written. False when another pass took it or
// this server is no longer the station's.
bool reserveComando(Consulta& escrita, Transacao& transacao, const PedidoServidor& p, Valor agora) {
    escrita.feche();
    escrita.definaSQL({QStringLiteral("update CLIENT_SERVER_CMD set DONE=:DONE, RESULT='' where INDEXFIELD=:INDEXFIELD "),
                       QStringLiteral("and DONE<=0 and exists (select 1 from POSSES_ESTACAO where CHAVE=:CHAVE and "
                                      "DONO=:DONO)")});
    escrita.parametro(QStringLiteral("DONE"), agora);
    escrita.parametro(QStringLiteral("INDEXFIELD"), p.indice);
    escrita.parametro(QStringLiteral("CHAVE"), ChavePosseServidorPDV());
    escrita.parametro(QStringLiteral("DONO"), posses().dono());
    return BD().FB_ExecQueryProtegidoSilencioso(escrita, transacao) && escrita.linhasAfetadas() == 1;
}

// A pass runs only for the station's PDV server: the claim is taken here when the start could not
// (the server database came later), and a claim another run holds stops the pass.
bool servidorDaEstacao() {
    const QString chave = ChavePosseServidorPDV();
    if (posses().mantida(chave)) return true;
    OcupantePosse ocupante;
    const ResultadoPosse r = posses().tome(chave, &ocupante);
    if (r == ResultadoPosse::Ocupada)
        graveLogComandos(QStringLiteral("CMD: comandos não atendidos, o servidor dos PDVs da estação é ") +
                         DescrevaOcupantePosse(ocupante));
    return r == ResultadoPosse::Tomada;
}

bool graveRespostaComando(Consulta& escrita, Transacao& transacao, const PedidoServidor& p, Valor feito,
                   const QString& resposta) {
    escrita.feche();
    escrita.definaSQL(QStringLiteral(
        "update CLIENT_SERVER_CMD set DONE=:DONE, RESULT=:RESULT, CMD=:CMD where INDEXFIELD=:INDEXFIELD"));
    escrita.parametro(QStringLiteral("DONE"), feito);
    escrita.parametro(QStringLiteral("RESULT"), CorteColuna(resposta, TamanhoResultado));
    escrita.parametro(QStringLiteral("CMD"), CorteColuna(ComandoSemSegredos(p.comando), TamanhoComando));
    escrita.parametro(QStringLiteral("INDEXFIELD"), p.indice);
    return executeEscritaComandos(escrita, transacao);
}

bool apagueRespondidosAntigos(Consulta& escrita, Transacao& transacao, Valor agora) {
    escrita.feche();
    escrita.definaSQL({QStringLiteral("delete from CLIENT_SERVER_CMD where ((TO_MACHINE=:SERVIDOR) or (TO_MACHINE=:MAQUINA)) "),
                       QStringLiteral("and ((DONE>0) and (DONE<:LIMITE)) ")});
    escrita.parametro(QStringLiteral("SERVIDOR"), DestinoServidor);
    escrita.parametro(QStringLiteral("MAQUINA"), CorteColuna(frmMain().NomeMaquina, TamanhoMaquina));
    escrita.parametro(QStringLiteral("LIMITE"), agora - Valor::deInteiro(SegundosGuardaRespostas));
    return executeEscritaComandos(escrita, transacao);
}

}  // namespace

QString ComandoSemSegredos(const QString& comando) {
    const int i = comando.indexOf(ChaveTrocaCodigoSAT, 0, Qt::CaseInsensitive);
    if (i < 0) return comando;
    return comando.left(i + ChaveTrocaCodigoSAT.size()) + QStringLiteral("(...)");
}

QString RespostaEstacaoDesconhecida(const QString& maquina) {
    return QStringLiteral("ERRO: ESTAÇÃO ") + entreAspasComando(maquina) +
           QStringLiteral(" NÃO RECONHECIDA PELO SERVIDOR - COMANDO NÃO EXECUTADO!");
}

QString ExecuteComandoServidor(const QString& comando) {
    const QString cmd = UpperCaseAcentuado(comando);
    EstadoServidor& s = estadoServidor();
    const Valor segundoAtras = ReturnSegundosMonotonicos() - Valor::deInteiro(1);
    if (cmd == QLatin1String("RUTHERE")) {
        const QString rotulo = s.NomeMaquinaRotulo ? s.NomeMaquinaRotulo() : QString();
        return rotulo.isEmpty() ? frmMain().NomeMaquina : rotulo;
    }
    if (cmd == QLatin1String("SERVER_REFRESH_INTERNET_STATUS")) {
        if (s.ConexaoInternetOK) s.ProximaChecagemInternet = segundoAtras;
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("SERVER_REFRESH_SAT_STATUS")) {
        s.ProximaConsultaStatusSAT = segundoAtras;
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("SERVER_FLUSH_STAND_ALONE")) {
        s.ProximoFlushStandAlone = segundoAtras;
        return QStringLiteral("OK");
    }
    QString parametro;
    if (parametroComandoSAT(comando, ChaveTrocaCodigoSAT, parametro)) return troqueCodigoAtivacaoSAT(parametro);
    if (parametroComandoSAT(comando, ChaveTesteFimAFimSAT, parametro))
        return dispositivoSAT().ExecuteTesteFimAFim(CodigoAtivacaoSAT(), parametro).texto;
    return QStringLiteral("ERRO: COMANDO ") + entreAspasComando(cmd) + QStringLiteral(" NÃO RECONHECIDO!");
}

bool AtendaComandos() {
    if (!servidorDaEstacao()) return false;
    TBD& bd = BD();
    ConsultaPtr leitura, escrita;
    TransacaoPtr transacaoLeitura, transacaoEscrita;
    bd.FB_CriarQueryServer(leitura, transacaoLeitura);
    bd.FB_CriarQueryServer(escrita, transacaoEscrita);
    const Valor agora = momentoServidorBD(*leitura);

    std::vector<PedidoServidor> pedidos;
    const bool lidos = leiaPedidosServidor(*leitura, pedidos);
    if (!lidos || pedidos.empty()) {
        transacaoLeitura->confirme();
        return lidos;
    }
    QHash<QString, bool> conhecidas;
    for (const PedidoServidor& p : pedidos) {
        if (p.validade > Valor() && p.validade < agora) {
            if (!apagueComandoExpirado(*escrita, *transacaoEscrita, p)) return false;
            continue;
        }
        const QString registrado = entreAspasComando(ComandoSemSegredos(p.comando));
        if (!estacaoConhecida(*leitura, p.origem, conhecidas)) {
            if (!graveRespostaComando(*escrita, *transacaoEscrita, p, agora, RespostaEstacaoDesconhecida(p.origem)))
                return false;
            graveLogComandos(QStringLiteral("CMD (") + p.origem +
                             QStringLiteral(") PEDIDO RECUSADO (ESTAÇÃO SEM REGISTRO DE ATIVIDADE) : ") + registrado);
            continue;
        }
        if (!reserveComando(*escrita, *transacaoEscrita, p, agora)) continue;
        const QString resposta = ExecuteComandoServidor(p.comando);
        if (!graveRespostaComando(*escrita, *transacaoEscrita, p, agora, resposta)) return false;
        graveLogComandos(QStringLiteral("CMD (") + p.origem + QStringLiteral(") PEDIDO   : ") + registrado);
        graveLogComandos(QStringLiteral("CMD (") + p.origem + QStringLiteral(") RESPOSTA : ") + entreAspasComando(resposta));
    }
    transacaoLeitura->confirme();
    return apagueRespondidosAntigos(*escrita, *transacaoEscrita, agora);
}

QString ReturnDescricaoStatusPDV(int status) {
    switch (status) {
    case 0: return QStringLiteral("OFF-LINE");
    case 1: return QStringLiteral("ON-LINE");
    case 2: return QStringLiteral("STAND ALONE");
    case 100: return QStringLiteral("DESATIVADO");
    default: return QStringLiteral("(N/D)");
    }
}

void AtualizeListaPDVs(GradePDVs& grade) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const Valor agora = momentoServidorBD(*q);
    q->definaSQL(QStringLiteral("SELECT * FROM CLIENT_SERVER_ACT ORDER BY UPTIME DESC"));
    if (!q->abra()) return;
    const QColor branco(Qt::white), verde(Qt::green), vermelho(Qt::red);
    for (; !q->eof(); q->proximo()) {
        const QString maquina = q->campo(QStringLiteral("MACHINE_NAME")).texto();
        qsizetype i = 0;
        while (i < grade.size() && grade[i].celulas[0] != maquina) ++i;
        if (i == grade.size()) {
            if (grade.isEmpty() || !grade[0].celulas[0].isEmpty()) grade.append(LinhaGradePDVs());
            else i = 0;
            LinhaGradePDVs& nova = grade[i];
            for (QColor& cor : nova.cores) cor = branco;
            nova.celulas[0] = maquina;
        }
        LinhaGradePDVs& linha = grade[i];
        const int status = q->campo(QStringLiteral("STATUS")).inteiro();
        const Valor contato = q->campo(QStringLiteral("LAST_PING")).valor();
        const Valor diferenca = contato > agora ? contato - agora : agora - contato;
        linha.celulas[1] = ReturnDescricaoStatusPDV(status);
        linha.cores[1] = status == 1 ? verde : vermelho;
        linha.celulas[2] = q->campo(QStringLiteral("NUMERO_ECF")).texto();
        linha.celulas[3] = q->campo(QStringLiteral("NUMERO_SERIE_ECF")).texto();
        linha.celulas[4] = SegundosToDataHora(contato);
        linha.cores[4] = diferenca > Valor::deInteiro(SegundosContatoRecente) ? vermelho : verde;
        linha.celulas[5] = SegundosToDataHora(q->campo(QStringLiteral("UPTIME")).valor());
        linha.celulas[6] = q->campo(QStringLiteral("LAST_ACT")).texto();
        linha.celulas[7] = q->campo(QStringLiteral("LOGGEDUSER_NAME")).texto();
    }
    q->feche();
    t->confirme();
}
