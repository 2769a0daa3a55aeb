#pragma once
// TBD, the database module: the connections to the five databases (local, server, automation,
// oil-change, communication) and to the stand-alone copy of the server database, their start-up
// checks, the query and transaction factory, the protected execution of statements, generators
// and the catalogue probes. Every module reaches the databases through it.
//
// The shared connections belong to the main thread. A worker thread uses its own connection,
// which FB_ConexaoServerDaThread / FB_ConexaoAUTDaThread hand it by its registered thread id.
//
// Statements built as text (FB_OpenSQL and kin) are for values the program makes itself; a value
// from the operator, a file, a setting or a peer goes in as a parameter (Consulta::parametro).
#include "common/estado.h"
#include "common/valor.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/script_sql.h"
#include "data/transacao.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

using ConsultaPtr = std::unique_ptr<Consulta>;
using TransacaoPtr = std::unique_ptr<Transacao>;
using ScriptPtr = std::unique_ptr<ScriptSQL>;
using ConexaoPtr = std::unique_ptr<Conexao>;

class TBD : public QObject {
    Q_OBJECT
public:
    // The module's one instance, created on first use.
    static TBD& instancia();
    static bool existe();
    // Frees the module (its connections disconnect).
    static void libere();

    ~TBD() override;

    // Connections, with the transaction, query and script of each.
    Conexao IB_Connection, IB_ConnectionSERVER, IB_ConnectionSERVER_StandAlone, IB_ConnectionAUT,
        IB_ConnectionOLEO, IB_ConnectionCOMM;
    Transacao IB_Transaction, IB_TransactionSERVER, IB_TransactionSERVER_StandAlone,
        IB_TransactionAUT, IB_TransactionOLEO, IB_TransactionCOMM;
    Consulta IB_Query, IB_QuerySERVER, IB_QuerySERVER_StandAlone, IB_QueryAUT, IB_QueryOLEO,
        IB_QueryCOMM;
    ScriptSQL IB_Script, IB_ScriptSERVER, IB_ScriptSERVER_StandAlone, IB_ScriptAUT, IB_ScriptOLEO,
        IB_ScriptCOMM;

    // Connections of the worker threads, made and replaced by the threads themselves.
    ConexaoPtr ConexaoServerThreadEmail, ConexaoServerThreadLink, ConexaoAUTThreadLink,
        ConexaoServerThreadDFe, ConexaoServerThreadPOS, ConexaoAUTThreadPOS;

    // Where failures of FB_ExecSQL_SQL are written (the SQL error log); the text and whether the
    // operator is warned. Until the SQL module installs its log, the database log takes them.
    std::function<void(const QString& mensagem, bool mostrar)> GravarErroSQL;

    // --- Connecting (mostrar: show a failure to the operator) ---
    bool FB_CONNECT(bool mostrar);
    bool FB_CONNECT_SERVER(bool mostrar);
    bool FB_CONNECT_COMM(bool mostrar);
    bool FB_CONNECT_AUT(bool mostrar);
    bool FB_CONNECT_OLEO(bool mostrar);
    bool FB_CONNECT_SERVER_StandAlone(bool mostrar);
    // Connects the given connection to the server database, creating it when empty.
    bool FB_CONNECT_Conexao(ConexaoPtr& conexao, bool mostrar);
    // New connections owned by the caller, with a default transaction that commits by itself;
    // raise ExcecaoBD on failure.
    ConexaoPtr FB_ObterNovaConexaoSERVER();
    ConexaoPtr FB_ObterNovaConexaoAUT();

    // --- Starting a database: connection, engine version, server clock, flag and light ---
    bool FB_IniciarBancoLocal();
    bool FB_IniciarBancoSERVER();
    bool FB_IniciarBancoCOMM();
    bool FB_IniciarBancoAUT(bool mostrar);
    bool FB_IniciarBancoOLEO();

    // --- Checking ---
    bool FB_ConexaoValida(Conexao* conexao);
    bool FB_ConexaoSERVERAtiva(bool avisar);
    bool FB_ConexaoAUTAtiva(bool avisar);
    bool FB_ConexaoSERVERAtivada();
    bool FB_ConexaoAUTValida();
    bool FB_GarantirConexaoAUT();
    bool FB_DISCONNECT(Conexao& conexao, bool mostrar);

    // --- Server information (the query is closed first and left open on its result) ---
    QString FB_VersaoFirebird(Consulta& consulta);
    bool FB_LerDataHoraServidor(Consulta& consulta, QString& data, QString& hora);
    // The server's clock as the program's timestamp; the computer's when it cannot be read.
    Valor FB_DataHoraServidor(Consulta& consulta);
    // The server's date and time, read on a query of its own; invalid when it cannot be read.
    QDateTime FB_MomentoServidor();
    Valor FB_DataHoraServidorAUT();
    // Seconds from a moment the server's clock gave (its "dd/MM/yyyy HH:mm:ss" text) to now on the
    // same clock, counted by the server; -1 when the text is no moment, the moment lies ahead of
    // that clock (set back since) or the server does not answer.
    qint64 FB_SegundosDesdeNoServidor(Consulta& consulta, const QString& momento);

    // --- Threads: the connection the calling thread must use; nullptr for a thread that has
    // none of its own (it never registered, or has no connection of that database) ---
    Conexao* FB_ConexaoServerDaThread();
    Conexao* FB_ConexaoAUTDaThread();

    // --- Factory: a new query and transaction on a connection; the caller frees both ---
    void FB_CriarQueryLocal(ConsultaPtr& consulta, TransacaoPtr& transacao);
    void FB_CriarQueryServer(ConsultaPtr& consulta, TransacaoPtr& transacao);
    void FB_CriarQueryStandAlone(ConsultaPtr& consulta, TransacaoPtr& transacao);
    void FB_CriarQueryCOMM(ConsultaPtr& consulta, TransacaoPtr& transacao);
    void FB_CriarQueryAUT(ConsultaPtr& consulta, TransacaoPtr& transacao);  // waits on locks
    void FB_CriarQueryConexao(Conexao* conexao, ConsultaPtr& consulta, TransacaoPtr& transacao);
    // Verified first: a lost connection is connected once more to its own database (one never
    // connected, to the server database); false when that fails.
    bool FB_CriarQueryConexaoVerificada(Conexao* conexao, ConsultaPtr& consulta,
                                        TransacaoPtr& transacao);
    void FB_CriarQueryServerNaTransacao(ConsultaPtr& consulta, Transacao& transacao);
    void FB_CriarQueryStandAloneNaTransacao(ConsultaPtr& consulta, Transacao& transacao);
    void FB_CriarQueryAUTNaTransacao(ConsultaPtr& consulta, Transacao& transacao);
    bool FB_CriarQueryConexaoNaTransacao(Conexao* conexao, ConsultaPtr& consulta,
                                         Transacao& transacao);
    void FB_CriarScriptServer(ScriptPtr& script, Transacao& transacao);
    // A query on the connection's default transaction; raises ExcecaoBD.
    ConsultaPtr FB_PrepararQuery(Conexao* conexao);

    // --- Statements ---
    bool FB_OpenSQL(const QStringList& linhas, Consulta& consulta);
    bool FB_OpenQuery(Consulta& consulta);
    bool FB_ExecSQL(const QStringList& linhas, Consulta& consulta);
    bool FB_EXECSQLPROTECTED(const QStringList& linhas, Consulta& consulta, Transacao& transacao);
    bool FB_ExecSQLProtegidoSilencioso(const QStringList& linhas, Consulta& consulta,
                                       Transacao& transacao);
    bool FB_EXECSQLPROTECTED_Query(Consulta& consulta, Transacao& transacao);
    bool FB_ExecQueryProtegidoSilencioso(Consulta& consulta, Transacao& transacao);
    bool FB_ExecSQL_SQL(Consulta& consulta);
    bool FB_EXECSCRIPTPROTECTED(const QStringList& linhas, ScriptSQL& script, Transacao& transacao);
    bool FB_ExecScript(const QStringList& linhas, ScriptSQL& script, Transacao& transacao);
    bool FB_StartTransaction(Transacao& transacao);
    bool FB_RollbackSilencioso(Transacao& transacao);
    bool FB_COMMIT(Transacao& transacao);
    bool FB_CommitSilencioso(Transacao& transacao);
    bool FB_ROLLBACK(Transacao& transacao);
    bool FB_SelectPorChave(Consulta& consulta, const QString& tabela, const QString& campos,
                           const QString& campoChave, Valor valor);
    bool FB_SalvarBlobEmArquivo(Consulta& consulta, const QString& campo, const QString& arquivo);

    // --- Generators (0 on any failure) ---
    int32_t FB_ProximoGenID(Consulta& consulta, const QString& nome);
    int32_t FB_ProximoGenIDServidor(const QString& nome);
    int32_t FB_ReservarGenIDs(Consulta& consulta, const QString& nome, int32_t quantidade);
    int32_t FB_GenIDAtual(Consulta& consulta, const QString& nome);
    bool FB_ReiniciarSequence(const QString& nome, int64_t valor);

    // --- Connection loss and reconnection ---
    // Per monitored connection: its error handler is running, its reconnection timer is
    // running, and the reconnection attempts since the loss.
    struct GuardaConexao {
        bool tratandoErro = false;
        bool reconectando = false;
        int32_t tentativas = 0;
    };
    GuardaConexao GuardaLocal, GuardaServer, GuardaComm, GuardaAut, GuardaOleo;
    // One attempt a second after a lost connection (disabled until a handler starts them).
    QTimer IB_Connection_Reconexao, IB_Connection_Reconexao_SERVER, IB_Connection_Reconexao_COMM,
        IB_ConnectionAUT_Reconexao;
    // The watch of the server database every 10 s, from the end of the start-up.
    QTimer Checagem_Conexao_BD;

    // Hands the errors of the five connections to their handlers (done once, at start-up).
    void InstaleTratadoresErro();
    // The handlers: a lost connection is told to the operator and reconnected by its timer; any
    // other error (a key violation, a deadlock) leaves the shared connection as it is.
    void IB_ConnectionError(ErroBD& erro, const QStringList& sql);
    void IB_ConnectionSERVERError(ErroBD& erro, const QStringList& sql);
    void IB_ConnectionCOMMError(ErroBD& erro, const QStringList& sql);
    void IB_ConnectionAUTError(ErroBD& erro, const QStringList& sql);
    void IB_ConnectionOLEOError(ErroBD& erro, const QStringList& sql);
    void IB_Connection_ReconexaoTimer();
    void IB_Connection_Reconexao_SERVERTimer();
    void IB_Connection_Reconexao_COMMTimer();
    void IB_ConnectionAUT_ReconexaoTimer();
    // Switches the watch on (the end of the start-up).
    void AtiveChecagemConexao();
    void Checagem_Conexao_BDTimer();
    // From the watch of the calls (data/vigia_conexoes.h): a call waiting on that database was
    // cut, its server silent; for the server database the lost-connection screen goes up then,
    // not at the watch's next tick. That database's server answers again: the connections of it
    // that are being reconnected, and the lost-connection screen, try at once.
    void ConexaoInterrompida(const QString& banco);
    void ServidorRespondeDeNovo(const QString& banco);
    // The server connection was lost (told once) and is being reconnected: what fails meanwhile
    // fails for that, and is told by it.
    bool ServidorPerdido() const;
    // False, after a dialog, when the server database is gone and a feature that needs it is on.
    bool FB_VerificarFuncoesExigemFirebird();
    // The nozzle panel's part in the automation reconnection: each attempt's count, and the
    // connection back (the panel installs them when it exists).
    std::function<void(int32_t tentativas)> AoTentarReconexaoAUT;
    std::function<void()> AoReconectarAUT;

    // --- Catalogue probes (the query is left open on the result) ---
    bool FB_TabelaExiste(Consulta& consulta, const QString& tabela);
    bool FB_CampoExiste(Consulta& consulta, const QString& tabela, const QString& campo);
    bool FB_GeneratorExiste(Consulta& consulta, const QString& nome);
    bool FB_ProcedureExiste(Consulta& consulta, const QString& nome);
    bool FB_IndiceExiste(Consulta& consulta, const QString& tabela, const QString& indice);
    bool FB_IndiceExisteNome(Consulta& consulta, const QString& indice);
    bool FB_DropProcedure(Consulta& consulta, const QString& nome);
    bool FB_CampoTipoConfere(Consulta& consulta, const QString& tabela, const QString& campo,
                             const QString& tipo, int tamanho);

private:
    TBD();
    // Disconnects, then (only once it let go) configures and connects.
    bool conecte(Conexao& conexao, const std::function<void()>& prepare, Transacao* transacao,
                 Consulta* consulta, ScriptSQL* script, bool mostrar, const QString& fraseFinal,
                 bool caixaErro);
    bool conecteServidor(Conexao& conexao, bool mostrar);
    // The verifying factories' check: a lost connection is connected again once, silently.
    bool garantaConexao(Conexao* conexao);
    bool iniciePadrao(Consulta& consulta, bool (TBD::*conecta)(bool), bool EstadoMain::*conectado,
                      LuzConexao luz);
    bool verifiqueVersao(Consulta& consulta, bool mostrar);
    bool verifiqueRelogio(Consulta& consulta);
    bool execProtegido(const QStringList* linhas, Consulta& consulta, Transacao& transacao,
                       bool mostrar);
    bool abraProbe(Consulta& consulta, const QStringList& linhas);
    bool leiaGerador(Consulta& consulta, const QString& nome, int64_t passo, const char* coluna,
                     int64_t& valor);
    void crieQuery(Conexao& conexao, bool esperaBloqueio, ConsultaPtr& consulta,
                   TransacaoPtr& transacao);
    void reconecte(Conexao& conexao, QTimer& timer, GuardaConexao& guarda, const LuzConexao* luz);

    bool checagemLigada_ = false;
};

// The module's instance (created on first use).
TBD& BD();

// The same probe on the module's instance.
bool FB_IndiceExisteNome(Consulta& consulta, const QString& indice);
