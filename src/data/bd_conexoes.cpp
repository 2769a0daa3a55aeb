// The database module's connections: connection strings, connecting, the start-up checks of each
// database, validity checks and the connections of the worker threads.
#include "data/bd.h"
#include "data/automacao/esquema_automacao.h"
#include "common/texto.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/relogio.h"
#include "common/mensagens.h"
#include "data/regras_conexao.h"

#include <QThread>

namespace {

const char* const FraseLocal = "! Verifique as configurações de acesso ao banco de dados LOCAL.";
const char* const FraseServidor = "! Verifique as configurações de acesso ao banco de dados SERVIDOR.";
const char* const FraseStandAlone =
    "! Verifique as configurações de acesso ao banco de dados SERVIDOR/STAND ALONE.";
const char* const FraseAutomacao = "! Verifique as configurações de acesso ao banco de dados da automação.";
const char* const FraseComm = "! Verifique as configurações de acesso ao banco de dados PEMUCOMM.";
const char* const FraseOleo = "! Verifique as configurações de acesso ao banco de dados PEMU ÓLEO.";

const char* const ArquivoLocal = "PEMUPDV.FDB";
const char* const ArquivoServidor = "PEMUPDV_SERVER.FDB";
const char* const ArquivoComm = "PEMUCOMM.FDB";
const char* const ArquivoAutomacao = "AUTOMACAO/DATA/PEMUDB_AUT.FDB";
const char* const ArquivoOleo = "PEMUDB_OLEO.FDB";

void configure(Conexao& conexao, ConfigBancoDados& config, const QString& pasta, const char* arquivo,
               bool hostLocalhostDepois) {
    conexao.BancoDados = MonteStringConexao(config, pasta, QString::fromLatin1(arquivo), hostLocalhostDepois);
    conexao.Usuario = config.Usuario;
    conexao.Senha = config.Senha;
}


}  // namespace

bool TBD::conecte(Conexao& conexao, const std::function<void()>& prepare, Transacao* transacao,
                  Consulta* consulta, ScriptSQL* script, bool mostrar, const QString& fraseFinal,
                  bool caixaErro) {
    // A connection that will not let go keeps its database and settings as they were.
    if (conexao.conectada() && !conexao.desconecte()) {
        if (mostrar)
            MostreInformacao(Utf8("(FIREBIRD.FB_CONNECT)\rErro ao desconectar componente de acesso da "
                                "conexão em andamento!"));
        return false;
    }
    prepare();
    conexao.TamanhoPagina = 4096;
    if (transacao) {
        transacao->definaConexao(&conexao);
        transacao->AutoCommit = false;
    }
    if (consulta) {
        consulta->definaConexao(&conexao);
        consulta->definaTransacao(transacao);
    }
    if (script) {
        script->definaConexao(&conexao);
        script->definaTransacao(transacao);
    }
    if (conexao.conecte()) return true;
    frmMain().BDLog(QStringLiteral("Falha ao conectar ") + conexao.BancoDados + QStringLiteral(": ") +
                        conexao.erro().texto(),
                    false);
    if (mostrar) {
        const QString texto = Utf8("(FIREBIRD.FB_CONNECT)\rErro ao CONECTAR componente de acesso ao banco de "
                                "dados em \"") +
                              conexao.BancoDados + '"' + fraseFinal;
        caixaErro ? MostreErro(texto) : MostreInformacao(texto);
    }
    return false;
}

bool TBD::conecteServidor(Conexao& conexao, bool mostrar) {
    ConfigBancoDados& config = frmMain().BancoServer;
    return conecte(
        conexao, [&] { configure(conexao, config, config.Path, ArquivoServidor, true); }, nullptr,
        nullptr, nullptr, mostrar, Utf8(FraseServidor), false);
}

bool TBD::FB_CONNECT(bool mostrar) {
    EstadoMain& e = frmMain();
    const QString pasta = caminho(e.PastaPrograma, e.ModoStandAlone ? "DATA_SA/BD" : "DATA/BD");
    return conecte(
        IB_Connection, [&] { configure(IB_Connection, e.BancoLocal, pasta, ArquivoLocal, false); },
        &IB_Transaction, &IB_Query, &IB_Script, mostrar, Utf8(FraseLocal), false);
}

bool TBD::FB_CONNECT_SERVER(bool mostrar) {
    ConfigBancoDados& config = frmMain().BancoServer;
    return conecte(
        IB_ConnectionSERVER,
        [&] { configure(IB_ConnectionSERVER, config, config.Path, ArquivoServidor, true); },
        &IB_TransactionSERVER, &IB_QuerySERVER, &IB_ScriptSERVER, mostrar, Utf8(FraseServidor), false);
}

bool TBD::FB_CONNECT_COMM(bool mostrar) {
    ConfigBancoDados& config = frmMain().BancoComm;
    if (!conecte(
            IB_ConnectionCOMM, [&] { configure(IB_ConnectionCOMM, config, config.Path, ArquivoComm, true); },
            &IB_TransactionCOMM, &IB_QueryCOMM, &IB_ScriptCOMM, mostrar, Utf8(FraseComm), true))
        return false;
    const bool temTabela = FB_TabelaExiste(IB_QueryCOMM, QStringLiteral("COMM"));
    IB_QueryCOMM.feche();
    IB_TransactionCOMM.confirme();
    if (temTabela) return true;
    if (mostrar)
        MostreErro(Utf8("(FIREBIRD.FB_CONNECT_COMM)\rTabela \"COMM\" NÃO encontrada dentro do banco de dados \"") +
                    IB_ConnectionCOMM.BancoDados +
                    Utf8("\"! Execute o módulo PEMUGAS com o parâmetro SERVER para a criação das tabelas "
                      "antes de utilizá-la no PEMUPDV."));
    return false;
}

bool TBD::FB_CONNECT_AUT(bool mostrar) {
    ConfigBancoDados& config = frmMain().BancoAut;
    const bool ok = conecte(
        IB_ConnectionAUT,
        [&] { configure(IB_ConnectionAUT, config, config.Path, ArquivoAutomacao, false); },
        &IB_TransactionAUT, &IB_QueryAUT, &IB_ScriptAUT, mostrar, Utf8(FraseAutomacao), false);
    IB_TransactionAUT.EsperaBloqueio = true;
    return ok;
}

bool TBD::FB_CONNECT_OLEO(bool mostrar) {
    ConfigBancoDados& config = frmMain().BancoOleo;
    return conecte(
        IB_ConnectionOLEO, [&] { configure(IB_ConnectionOLEO, config, config.Path, ArquivoOleo, false); },
        &IB_TransactionOLEO, &IB_QueryOLEO, &IB_ScriptOLEO, mostrar, Utf8(FraseOleo), false);
}

bool TBD::FB_CONNECT_SERVER_StandAlone(bool mostrar) {
    const EstadoMain& e = frmMain();
    Conexao& c = IB_ConnectionSERVER_StandAlone;
    const auto prepare = [&] {
        c.BancoDados = caminho(e.PastaPrograma, "DATA_SA/BD/PEMUPDV_SERVER.FDB");
        c.Usuario = QStringLiteral("SYSDBA");
        // The copy lives beside the local database and takes its password setting.
        c.Senha = e.BancoLocal.Senha;
    };
    return conecte(c, prepare, &IB_TransactionSERVER_StandAlone, &IB_QuerySERVER_StandAlone,
                   &IB_ScriptSERVER_StandAlone, mostrar, Utf8(FraseStandAlone), false);
}

bool TBD::FB_CONNECT_Conexao(ConexaoPtr& conexao, bool mostrar) {
    if (!conexao) conexao = std::make_unique<Conexao>();
    return conecteServidor(*conexao, mostrar);
}

namespace {

// A connection of a worker thread's own, whose default transaction commits by itself; raises
// the error with the given prefix.
ConexaoPtr novaConexao(ConfigBancoDados& config, const char* arquivo, bool hostLocalhostDepois,
                       const char* prefixo) {
    auto conexao = std::make_unique<Conexao>();
    configure(*conexao, config, config.Path, arquivo, hostLocalhostDepois);
    conexao->transacaoPadrao().AutoCommit = true;
    if (!conexao->conecte()) throw ExcecaoBD(Utf8(prefixo) + conexao->erro().texto());
    return conexao;
}

}  // namespace

ConexaoPtr TBD::FB_ObterNovaConexaoSERVER() {
    return novaConexao(frmMain().BancoServer, ArquivoServidor, true,
                       "Falha ao obter nova conexão com a base de dados do SERVER: ");
}

ConexaoPtr TBD::FB_ObterNovaConexaoAUT() {
    return novaConexao(frmMain().BancoAut, ArquivoAutomacao, false,
                       "Falha ao obter nova conexão com a base de dados da AUTOMAÇÃO: ");
}

// ------------------------------------------------------------------ start of a database

bool TBD::verifiqueVersao(Consulta& consulta, bool mostrar) {
    const QString versao = FB_VersaoFirebird(consulta).left(8);
    frmMain().VersaoFirebird = versao;
    if (VersaoFirebirdAceita(versao)) return true;
    if (mostrar) MostreErro(MensagemVersaoFirebirdRecusada(versao));
    return false;
}

bool TBD::verifiqueRelogio(Consulta& consulta) {
    QString data, hora;
    if (FB_LerDataHoraServidor(consulta, data, hora)) return true;
    MostreErro(Utf8("NÃO foi possível ler data e hora do servidor de banco de dados! Verifique o problema e "
                  "execute novamente o aplicativo!"));
    return false;
}

bool TBD::iniciePadrao(Consulta& consulta, bool (TBD::*conecta)(bool), bool EstadoMain::*conectado,
                       LuzConexao luz) {
    EstadoMain& e = frmMain();
    e.definaLuz(luz, false);
    if (!(this->*conecta)(true)) return false;
    bool ok = verifiqueVersao(consulta, true) && verifiqueRelogio(consulta);
    // The checks' reads end here, so no transaction stays open on the database.
    consulta.feche();
    if (Transacao* t = consulta.transacao()) t->confirme();
    if (!ok) return false;
    e.*conectado = true;
    e.definaLuz(luz, true);
    return true;
}

bool TBD::FB_IniciarBancoLocal() {
    return iniciePadrao(IB_Query, &TBD::FB_CONNECT, &EstadoMain::BDLocalConectado, LuzConexao::Local);
}

bool TBD::FB_IniciarBancoSERVER() {
    return iniciePadrao(IB_QuerySERVER, &TBD::FB_CONNECT_SERVER, &EstadoMain::BDServerConectado,
                        LuzConexao::Server);
}

bool TBD::FB_IniciarBancoCOMM() {
    return iniciePadrao(IB_QueryCOMM, &TBD::FB_CONNECT_COMM, &EstadoMain::BDCommConectado, LuzConexao::Comm);
}

bool TBD::FB_IniciarBancoAUT(bool mostrar) {
    if (!FB_CONNECT_AUT(mostrar)) return false;
    const bool ok = verifiqueVersao(IB_QueryAUT, mostrar);
    IB_QueryAUT.feche();
    IB_TransactionAUT.confirme();
    if (!ok) return false;
    EstadoMain& e = frmMain();
    // The period's fuellings are read through their day's index; without it only slower.
    QString erroIndices;
    if (!GarantaIndicesDataAbastecimentos(IB_ConnectionAUT, &erroIndices))
        e.SystemLog(QStringLiteral("Índices de data dos abastecimentos não criados no banco da automação: ") + erroIndices);
    e.BDAutConectado = true;
    e.AbastecimentosViaBD = true;
    e.Config.ManterCupomAberto = false;
    return true;
}

bool TBD::FB_IniciarBancoOLEO() {
    EstadoMain& e = frmMain();
    if (!e.Config.OleoAtivo) return false;
    if (!FB_CONNECT_OLEO(true)) {
        e.Config.OleoAtivo = false;
        return false;
    }
    // Once connected the module stays on: a failed check is only shown.
    if (verifiqueVersao(IB_QueryOLEO, true)) verifiqueRelogio(IB_QueryOLEO);
    IB_QueryOLEO.feche();
    IB_TransactionOLEO.confirme();
    return true;
}

// ------------------------------------------------------------------ checks

bool TBD::FB_ConexaoValida(Conexao* conexao) {
    return conexao && conexao->verifique() && conexao->conectada();
}

bool TBD::FB_ConexaoSERVERAtiva(bool avisar) {
    if (FB_ConexaoValida(&IB_ConnectionSERVER)) return true;
    if (avisar)
        MostreErro(Utf8("ATENÇÃO\r\rSEM conexão com o banco de dados SERVIDOR! Verifique as configurações, "
                      "conexões de rede e tente novamente!"));
    return false;
}

bool TBD::FB_ConexaoAUTAtiva(bool avisar) {
    if (FB_ConexaoValida(&IB_ConnectionAUT)) return true;
    if (avisar)
        MostreErro(Utf8("ATENÇÃO\r\rSEM conexão com o banco de dados da AUTOMAÇÃO! Verifique as "
                      "configurações, conexões de rede e tente novamente!"));
    return false;
}

bool TBD::FB_ConexaoSERVERAtivada() {
    if (FB_ConexaoValida(&IB_ConnectionSERVER)) return true;
    MostreInformacao(Utf8("ATENÇÃO\r\rConexão com o BANCO DE DADOS \"SERVER\" (FIREBIRD) NÃO foi ativada! "
                        "Verifique as configurações!"));
    return false;
}

bool TBD::FB_ConexaoAUTValida() { return FB_ConexaoValida(&IB_ConnectionAUT); }

bool TBD::FB_GarantirConexaoAUT() { return FB_ConexaoAUTValida() || FB_IniciarBancoAUT(false); }

bool TBD::FB_DISCONNECT(Conexao& conexao, bool mostrar) {
    if (!conexao.conectada() || conexao.desconecte()) return true;
    if (mostrar)
        MostreInformacao(Utf8("(FIREBIRD.FB_DISCONNECT)\rErro ao desconectar componente de acesso da "
                            "conexão em andamento!"));
    return false;
}

// ------------------------------------------------------------------ server information

QString TBD::FB_VersaoFirebird(Consulta& consulta) {
    consulta.feche();
    if (!FB_OpenSQL({QStringLiteral("SELECT RDB$GET_CONTEXT ('SYSTEM', 'ENGINE_VERSION') AS VERSAO from RDB$DATABASE")},
                    consulta) ||
        consulta.eof())
        return {};
    return consulta.campo(QStringLiteral("VERSAO")).texto();
}

bool TBD::FB_LerDataHoraServidor(Consulta& consulta, QString& data, QString& hora) {
    const QDateTime agora = relogio().agora();
    data = agora.toString(QStringLiteral("dd/MM/yyyy"));
    hora = agora.toString(QStringLiteral("HH:mm:ss"));
    consulta.feche();
    if (!FB_OpenSQL({QStringLiteral("select current_date, current_time from rdb$database")}, consulta) ||
        consulta.eof())
        return false;
    data = consulta.campo(QStringLiteral("CURRENT_DATE")).texto();
    hora = consulta.campo(QStringLiteral("CURRENT_TIME")).texto();
    return ValideDataServidor(data);
}

Valor TBD::FB_DataHoraServidor(Consulta& consulta) {
    QString data, hora;
    if (!FB_LerDataHoraServidor(consulta, data, hora)) return ReturnSegundosAgora();
    return DataHoraToSegundos(data, hora);
}

qint64 TBD::FB_SegundosDesdeNoServidor(Consulta& consulta, const QString& momento) {
    const QDateTime m = QDateTime::fromString(momento.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!m.isValid()) return -1;
    consulta.feche();
    consulta.definaSQL(QStringLiteral("select datediff(second from cast(:MOMENTO as timestamp) to current_timestamp) as "
                                      "IDADE from rdb$database"));
    consulta.parametro(QStringLiteral("MOMENTO"), m.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (!FB_OpenQuery(consulta) || consulta.eof()) return -1;
    const qint64 idade = consulta.campo(QStringLiteral("IDADE")).inteiro64();
    consulta.feche();
    return idade >= 0 ? idade : -1;
}

QDateTime TBD::FB_MomentoServidor() {
    ConsultaPtr q;
    TransacaoPtr t;
    FB_CriarQueryServer(q, t);
    QString data, hora;
    const bool ok = FB_LerDataHoraServidor(*q, data, hora);
    q->feche();
    t->confirme();
    if (!ok) return {};
    return QDateTime::fromString(data + u' ' + hora.left(8), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

Valor TBD::FB_DataHoraServidorAUT() {
    ConsultaPtr q;
    TransacaoPtr t;
    FB_CriarQueryAUT(q, t);
    const Valor agora = FB_DataHoraServidor(*q);
    return agora > Valor() ? agora : ReturnSegundosAgora();
}

// ------------------------------------------------------------------ threads

namespace {

quintptr idDestaThread() { return reinterpret_cast<quintptr>(QThread::currentThreadId()); }

void registreRecusa(const char* banco, quintptr id) {
    frmMain().BDLog(QStringLiteral("Conexao com o banco de dados %1 recusada: a thread %2 nao tem conexao propria "
                                   "registrada")
                        .arg(QString::fromLatin1(banco))
                        .arg(id),
                    false);
}

}  // namespace

Conexao* TBD::FB_ConexaoServerDaThread() {
    const EstadoMain& e = frmMain();
    const quintptr id = idDestaThread();
    if (id == e.IdThreadPrincipal) return &IB_ConnectionSERVER;
    if (e.IdThreadEmail != 0 && id == e.IdThreadEmail) return ConexaoServerThreadEmail.get();
    if (e.IdThreadLink != 0 && id == e.IdThreadLink) return ConexaoServerThreadLink.get();
    if (e.IdThreadDFe != 0 && id == e.IdThreadDFe) return ConexaoServerThreadDFe.get();
    if (e.IdThreadPOS != 0 && id == e.IdThreadPOS) return ConexaoServerThreadPOS.get();
    // The shared connection is the main thread's: another thread must never run on it.
    registreRecusa("SERVIDOR", id);
    return nullptr;
}

Conexao* TBD::FB_ConexaoAUTDaThread() {
    const EstadoMain& e = frmMain();
    const quintptr id = idDestaThread();
    if (id == e.IdThreadPrincipal) return &IB_ConnectionAUT;
    if (e.IdThreadLink != 0 && id == e.IdThreadLink) return ConexaoAUTThreadLink.get();
    if (e.IdThreadPOS != 0 && id == e.IdThreadPOS) return ConexaoAUTThreadPOS.get();
    registreRecusa("AUTOMACAO", id);
    return nullptr;
}
