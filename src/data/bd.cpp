// The database module: its instance, the query factory and the statement helpers.
#include "data/bd.h"

#include "common/mensagens.h"
#include "data/vigia_conexoes.h"

#include <QFile>

namespace {

TBD* g_bd = nullptr;

const char* const TextoRollbackFalhou =
    "\rProcedimento de ROLLBACK foi chamado e NÃO foi executado com sucesso! Finalização IMEDIATA "
    "do sistema recomendada!";

QString caixaRollback(const char* operacao) {
    return QString::fromUtf8(operacao) + QString::fromUtf8(TextoRollbackFalhou);
}

}  // namespace

TBD& TBD::instancia() {
    if (!g_bd) g_bd = new TBD;
    return *g_bd;
}

bool TBD::existe() { return g_bd != nullptr; }

void TBD::libere() {
    delete g_bd;
    g_bd = nullptr;
}

TBD& BD() { return TBD::instancia(); }

TBD::TBD() {
    struct Conjunto { Conexao& c; Transacao& t; Consulta& q; ScriptSQL& s; };
    Conjunto conjuntos[] = {
        {IB_Connection, IB_Transaction, IB_Query, IB_Script},
        {IB_ConnectionSERVER, IB_TransactionSERVER, IB_QuerySERVER, IB_ScriptSERVER},
        {IB_ConnectionSERVER_StandAlone, IB_TransactionSERVER_StandAlone, IB_QuerySERVER_StandAlone,
         IB_ScriptSERVER_StandAlone},
        {IB_ConnectionAUT, IB_TransactionAUT, IB_QueryAUT, IB_ScriptAUT},
        {IB_ConnectionOLEO, IB_TransactionOLEO, IB_QueryOLEO, IB_ScriptOLEO},
        {IB_ConnectionCOMM, IB_TransactionCOMM, IB_QueryCOMM, IB_ScriptCOMM},
    };
    for (Conjunto& k : conjuntos) {
        k.t.definaConexao(&k.c);
        k.q.definaConexao(&k.c);
        k.q.definaTransacao(&k.t);
        k.s.definaConexao(&k.c);
        k.s.definaTransacao(&k.t);
    }
    // Only the automation database waits on a row another station holds.
    IB_TransactionAUT.EsperaBloqueio = true;
    // The automation connection's own transaction only reads (the change marker, the lists of
    // fuelings); its writes run in transactions of their own. Read in the shared read transaction,
    // a list read every few seconds holds back no collection of the module's old row versions.
    IB_TransactionAUT.SomenteLeitura = true;
    GravarErroSQL = [](const QString& mensagem, bool mostrar) { frmMain().BDLog(mensagem, mostrar); };

    const struct { QTimer& timer; void (TBD::*tique)(); } timers[] = {
        {IB_Connection_Reconexao, &TBD::IB_Connection_ReconexaoTimer},
        {IB_Connection_Reconexao_SERVER, &TBD::IB_Connection_Reconexao_SERVERTimer},
        {IB_Connection_Reconexao_COMM, &TBD::IB_Connection_Reconexao_COMMTimer},
        {IB_ConnectionAUT_Reconexao, &TBD::IB_ConnectionAUT_ReconexaoTimer},
        {Checagem_Conexao_BD, &TBD::Checagem_Conexao_BDTimer},
    };
    for (const auto& t : timers) {
        t.timer.setInterval(1000);
        connect(&t.timer, &QTimer::timeout, this, t.tique);
    }
    Checagem_Conexao_BD.setInterval(10000);

    // The watch speaks from its own thread: what it says is handled in this object's.
    VigiaConexoes::instancia().definaAvisador([this](VigiaConexoes::Aviso aviso, const QString& banco) {
        QMetaObject::invokeMethod(
            this,
            [this, aviso, banco] {
                if (aviso == VigiaConexoes::Aviso::ChamadaCortada)
                    ConexaoInterrompida(banco);
                else
                    ServidorRespondeDeNovo(banco);
            },
            Qt::QueuedConnection);
    });
}

TBD::~TBD() {
    VigiaConexoes::instancia().definaAvisador(nullptr);
    if (g_bd == this) g_bd = nullptr;
}

// ------------------------------------------------------------------ factory

void TBD::crieQuery(Conexao& conexao, bool esperaBloqueio, ConsultaPtr& consulta,
                    TransacaoPtr& transacao) {
    transacao = std::make_unique<Transacao>(&conexao);
    transacao->EsperaBloqueio = esperaBloqueio;
    consulta = std::make_unique<Consulta>(&conexao, transacao.get());
}

void TBD::FB_CriarQueryLocal(ConsultaPtr& q, TransacaoPtr& t) { crieQuery(IB_Connection, false, q, t); }

void TBD::FB_CriarQueryServer(ConsultaPtr& q, TransacaoPtr& t) { crieQuery(IB_ConnectionSERVER, false, q, t); }

void TBD::FB_CriarQueryStandAlone(ConsultaPtr& q, TransacaoPtr& t) {
    crieQuery(IB_ConnectionSERVER_StandAlone, false, q, t);
}

void TBD::FB_CriarQueryCOMM(ConsultaPtr& q, TransacaoPtr& t) { crieQuery(IB_ConnectionCOMM, false, q, t); }

void TBD::FB_CriarQueryAUT(ConsultaPtr& q, TransacaoPtr& t) { crieQuery(IB_ConnectionAUT, true, q, t); }

void TBD::FB_CriarQueryConexao(Conexao* conexao, ConsultaPtr& q, TransacaoPtr& t) {
    t = std::make_unique<Transacao>(conexao);
    q = std::make_unique<Consulta>(conexao, t.get());
}

bool TBD::garantaConexao(Conexao* conexao) {
    if (FB_ConexaoValida(conexao)) return true;
    if (!conexao) return false;
    // A connection made before goes back to its own database (an automation connection stays on
    // the automation database); only one never set up takes the server settings.
    if (conexao->BancoDados.isEmpty()) return conecteServidor(*conexao, false);
    if (conexao->conecte()) return true;
    frmMain().BDLog(QStringLiteral("Falha ao reconectar ") + conexao->BancoDados + QStringLiteral(": ") +
                        conexao->erro().texto(),
                    false);
    return false;
}

bool TBD::FB_CriarQueryConexaoVerificada(Conexao* conexao, ConsultaPtr& q, TransacaoPtr& t) {
    t = std::make_unique<Transacao>();
    q = std::make_unique<Consulta>();
    if (!garantaConexao(conexao)) return false;
    t->definaConexao(conexao);
    q->definaConexao(conexao);
    q->definaTransacao(t.get());
    return true;
}

void TBD::FB_CriarQueryServerNaTransacao(ConsultaPtr& q, Transacao& t) {
    q = std::make_unique<Consulta>(&IB_ConnectionSERVER, &t);
}

void TBD::FB_CriarQueryStandAloneNaTransacao(ConsultaPtr& q, Transacao& t) {
    q = std::make_unique<Consulta>(&IB_ConnectionSERVER_StandAlone, &t);
}

void TBD::FB_CriarQueryAUTNaTransacao(ConsultaPtr& q, Transacao& t) {
    q = std::make_unique<Consulta>(&IB_ConnectionAUT, &t);
}

bool TBD::FB_CriarQueryConexaoNaTransacao(Conexao* conexao, ConsultaPtr& q, Transacao& t) {
    q = std::make_unique<Consulta>();
    if (!garantaConexao(conexao)) return false;
    q->definaConexao(conexao);
    q->definaTransacao(&t);
    return true;
}

void TBD::FB_CriarScriptServer(ScriptPtr& script, Transacao& t) {
    script = std::make_unique<ScriptSQL>(&IB_ConnectionSERVER, &t);
}

ConsultaPtr TBD::FB_PrepararQuery(Conexao* conexao) {
    const QString prefixo = QStringLiteral("Falha ao preparar comando para a base de dados: ");
    if (!conexao) throw ExcecaoBD(prefixo + QStringLiteral("É necessário informar a conexão com a base de dados"));
    if (!conexao->conectada()) throw ExcecaoBD(prefixo + QStringLiteral("Base de dados não está conectada"));
    if (!FB_ConexaoValida(conexao)) throw ExcecaoBD(prefixo + QStringLiteral("Base de dados não passou na validação"));
    return std::make_unique<Consulta>(conexao, &conexao->transacaoPadrao());
}

// ------------------------------------------------------------------ statements

bool TBD::FB_OpenSQL(const QStringList& linhas, Consulta& consulta) {
    consulta.feche();
    consulta.definaSQL(linhas);
    return consulta.abra();
}

bool TBD::FB_OpenQuery(Consulta& consulta) {
    consulta.feche();
    if (consulta.abra()) return true;
    consulta.feche();
    return false;
}

bool TBD::FB_ExecSQL(const QStringList& linhas, Consulta& consulta) {
    consulta.feche();
    consulta.definaSQL(linhas);
    return consulta.execute();
}

bool TBD::execProtegido(const QStringList* linhas, Consulta& consulta, Transacao& transacao,
                        bool mostrar) {
    bool ok = false;
    if (consulta.feche()) {
        if (linhas) consulta.definaSQL(*linhas);
        // The statement must run in the transaction that is committed or rolled back here.
        if (consulta.transacao() != &transacao) consulta.definaTransacao(&transacao);
        if (!transacao.inicie()) {
            // A start the engine refuses is a failed execution, not a crash of the caller.
            frmMain().BDLog(QStringLiteral("Falha ao iniciar transacao: ") + transacao.erro().texto(), false);
        } else {
            ok = consulta.execute() && transacao.confirme();
            if (!ok && !transacao.desfaca() && mostrar)
                MostreInformacao(caixaRollback("(FIREBIRD.FB_EXECSQLPROTECTED)"));
        }
    }
    consulta.feche();
    return ok;
}

bool TBD::FB_EXECSQLPROTECTED(const QStringList& linhas, Consulta& q, Transacao& t) {
    return execProtegido(&linhas, q, t, true);
}

bool TBD::FB_ExecSQLProtegidoSilencioso(const QStringList& linhas, Consulta& q, Transacao& t) {
    return execProtegido(&linhas, q, t, false);
}

bool TBD::FB_EXECSQLPROTECTED_Query(Consulta& q, Transacao& t) { return execProtegido(nullptr, q, t, true); }

bool TBD::FB_ExecQueryProtegidoSilencioso(Consulta& q, Transacao& t) {
    return execProtegido(nullptr, q, t, false);
}

bool TBD::FB_ExecSQL_SQL(Consulta& consulta) {
    const auto registre = [&](const char* prefixo) {
        const QString erro = consulta.erro().texto();
        frmMain().UltimoErroSQL = erro;
        if (GravarErroSQL)
            GravarErroSQL(QString::fromLatin1(prefixo) + consulta.sql().join(QStringLiteral("\r\n")) +
                              QStringLiteral("\r\r") + erro + QStringLiteral("\r"),
                          false);
    };
    if (!consulta.feche()) {
        registre("FB_ExecSQL_SQL.IB_Query.Close: ");
        return false;
    }
    const bool ok = consulta.execute();
    if (!ok) registre("FB_ExecSQL_SQL.IB_Query.ExecSQL: ");
    if (!consulta.feche()) registre("FB_ExecSQL_SQL.IB_Query.Close: ");
    return ok;
}

bool TBD::FB_EXECSCRIPTPROTECTED(const QStringList& linhas, ScriptSQL& script, Transacao& transacao) {
    script.definaConexao(transacao.conexao());
    script.definaTransacao(&transacao);
    script.definaSQL(linhas);
    if (!transacao.inicie()) {
        frmMain().BDLog(QStringLiteral("Falha ao iniciar transacao: ") + transacao.erro().texto(), false);
        return false;
    }
    if (script.execute() && transacao.confirme()) return true;
    if (!transacao.desfaca()) MostreInformacao(caixaRollback("(FIREBIRD.FB_EXECSQLPROTECTED)"));
    return false;
}

bool TBD::FB_ExecScript(const QStringList& linhas, ScriptSQL& script, Transacao& transacao) {
    script.definaConexao(transacao.conexao());
    script.definaTransacao(&transacao);
    script.definaSQL(linhas);
    return script.execute();
}

bool TBD::FB_StartTransaction(Transacao& t) { return t.inicie(); }

bool TBD::FB_RollbackSilencioso(Transacao& t) { return t.desfaca(); }

bool TBD::FB_COMMIT(Transacao& t) {
    if (t.confirme()) return true;
    if (!t.desfaca()) MostreInformacao(caixaRollback("(FIREBIRD.FB_COMMIT)"));
    return false;
}

bool TBD::FB_CommitSilencioso(Transacao& t) {
    if (t.confirme()) return true;
    t.desfaca();
    return false;
}

bool TBD::FB_ROLLBACK(Transacao& t) {
    if (t.desfaca()) return true;
    MostreInformacao(caixaRollback("(FIREBIRD.FB_ROLLBACK)"));
    return false;
}

bool TBD::FB_SelectPorChave(Consulta& consulta, const QString& tabela, const QString& campos,
                            const QString& campoChave, Valor valor) {
    // The key goes as a parameter: a value with decimals needs no text form of its own. It is
    // compared as the exact number it is; left to the column's type, 5.5 would be rounded and
    // find the row of key 6.
    consulta.feche();
    consulta.definaSQL(QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + tabela +
                       QStringLiteral(" WHERE ") + campoChave +
                       QStringLiteral("=CAST(:VALOR_CHAVE AS NUMERIC(18,4))"));
    consulta.parametro(QStringLiteral("VALOR_CHAVE"), valor);
    return consulta.abra() && consulta.totalLinhas() != 0;
}

bool TBD::FB_SalvarBlobEmArquivo(Consulta& consulta, const QString& campo, const QString& arquivo) {
    if (QFile::exists(arquivo)) QFile::remove(arquivo);
    if (!consulta.existeCampo(campo) || consulta.eof()) return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const bool ok = consulta.campo(campo).copieBlob(f);
    f.close();
    if (!ok) {  // leave no half-written file behind
        QFile::remove(arquivo);
        return false;
    }
    return QFile::exists(arquivo);
}
