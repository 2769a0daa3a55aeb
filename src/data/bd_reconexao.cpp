// The database module's answer to lost connections: the error handlers of the connections, the
// reconnection timers, the watch of the server database and the check of the features that
// cannot work without it.
#include "data/bd.h"

#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "data/bdaut.h"
#include "data/frmsemconexaobd.h"

#include <QFileInfo>

#include <span>

namespace {

// One test of an error handler: the text it looks for in the upper-cased message, the box it
// shows (nullptr: none), whether it starts the reconnection and whether it writes the SQL
// error log.
struct RegraErro {
    const char* contem;
    const char* caixa;
    bool reconecta;
    bool registraSQL;
};

// Every box ends with the same advice.
#define CAIXA(titulo) titulo "!!!\rVerifique as conexões de rede e o serviço do banco de dados imediatamente!\r\r"

const char* const PerdidaLocal = CAIXA("ATENÇÃO - CONEXÃO COM O BANCO DE DADOS LOCAL PERDIDA");
const char* const SemLocal = CAIXA("ATENÇÃO - SEM CONEXÃO COM O BANCO DE DADOS LOCAL ");
const char* const PerdidaServer = CAIXA("ATENÇÃO - CONEXÃO COM O BANCO DE DADOS SERVER PERDIDA");
const char* const SemServer = CAIXA("ATENÇÃO - SEM CONEXÃO COM O BANCO DE DADOS SERVER ");
const char* const PerdidaComm = CAIXA("ATENÇÃO - CONEXÃO COM O BANCO DE DADOS COMM PERDIDA");
const char* const SemComm = CAIXA("ATENÇÃO - SEM CONEXÃO COM O BANCO DE DADOS COMM ");
const char* const PerdidaAut = CAIXA("ATENÇÃO - CONEXÃO COM O BANCO DE DADOS PERDIDA");
const char* const SemAut = CAIXA("ATENÇÃO - SEM CONEXÃO COM O BANCO DE DADOS");

#undef CAIXA

const char* const Perdida = "CONNECTION LOST TO DATABASE";
const char* const ErroISC = "ISC ERRO";
const char* const ErroISCCompleto = "ISC ERROR";
const char* const FalhaEscrita = "ERROR WRITING DATA TO THE CONNECTION";

const RegraErro RegrasLocal[] = {
    {Perdida, PerdidaLocal, true, false},
    {ErroISC, PerdidaLocal, true, false},
    {FalhaEscrita, SemLocal, true, false},
};
const RegraErro RegrasServer[] = {
    {Perdida, PerdidaServer, true, false},
    {ErroISC, SemServer, true, true},
    {FalhaEscrita, SemServer, true, false},
};
const RegraErro RegrasComm[] = {
    {Perdida, PerdidaComm, true, false},
    {ErroISC, nullptr, true, false},
    {FalhaEscrita, SemComm, true, false},
};
const RegraErro RegrasAut[] = {
    {Perdida, PerdidaAut, true, false},
    {ErroISCCompleto, nullptr, true, true},
    {FalhaEscrita, SemAut, true, false},
};
const RegraErro RegrasOleo[] = {
    {Perdida, PerdidaAut, false, false},
    {FalhaEscrita, SemAut, false, false},
};

// The handler's steps. Every engine error carries "ISC ERROR", so the boxes and the
// reconnection are kept for the errors that mean the connection is gone (network, lost
// attachment, shutdown): a key violation or a deadlock must not drop the shared connection and
// every transaction open on it.
void trate(TBD& bd, TBD::GuardaConexao& guarda, ErroBD& erro, const QStringList& sql,
           std::span<const RegraErro> regras, QTimer* timer) {
    if (guarda.tratandoErro) return;
    guarda.tratandoErro = true;
    for (QString& linha : erro.mensagens) linha = UpperCaseAcentuado(linha);
    const QString texto = erro.mensagens.join(QStringLiteral("\r\n"));
    // A loss already told and being reconnected is not told again by each statement that meets
    // it after the first (a store cut halfway fails at every statement left).
    const bool jaAvisada = (timer && timer->isActive()) || guarda.reconectando;
    bool reconecta = false;
    for (const RegraErro& regra : regras) {
        if (!texto.contains(QLatin1String(regra.contem))) continue;
        if (regra.registraSQL && bd.GravarErroSQL)
            bd.GravarErroSQL(texto + QStringLiteral("\r\r") + sql.join(QStringLiteral("\r\n")), false);
        if (!erro.conexaoPerdida) continue;
        if (regra.caixa && !jaAvisada) MostreErro(QString::fromUtf8(regra.caixa) + texto);
        reconecta = reconecta || regra.reconecta;
    }
    if (reconecta && timer && !timer->isActive()) timer->start();
    guarda.tratandoErro = false;
}

}  // namespace

void TBD::InstaleTratadoresErro() {
    IB_Connection.definaTratadorErro([this](Conexao&, ErroBD& e, const QStringList& s) { IB_ConnectionError(e, s); });
    IB_ConnectionSERVER.definaTratadorErro(
        [this](Conexao&, ErroBD& e, const QStringList& s) { IB_ConnectionSERVERError(e, s); });
    IB_ConnectionCOMM.definaTratadorErro(
        [this](Conexao&, ErroBD& e, const QStringList& s) { IB_ConnectionCOMMError(e, s); });
    IB_ConnectionAUT.definaTratadorErro(
        [this](Conexao&, ErroBD& e, const QStringList& s) { IB_ConnectionAUTError(e, s); });
    IB_ConnectionOLEO.definaTratadorErro(
        [this](Conexao&, ErroBD& e, const QStringList& s) { IB_ConnectionOLEOError(e, s); });
}

void TBD::IB_ConnectionError(ErroBD& erro, const QStringList& sql) {
    trate(*this, GuardaLocal, erro, sql, RegrasLocal, &IB_Connection_Reconexao);
}

void TBD::IB_ConnectionSERVERError(ErroBD& erro, const QStringList& sql) {
    trate(*this, GuardaServer, erro, sql, RegrasServer, &IB_Connection_Reconexao_SERVER);
}

void TBD::IB_ConnectionCOMMError(ErroBD& erro, const QStringList& sql) {
    trate(*this, GuardaComm, erro, sql, RegrasComm, &IB_Connection_Reconexao_COMM);
}

void TBD::IB_ConnectionAUTError(ErroBD& erro, const QStringList& sql) {
    trate(*this, GuardaAut, erro, sql, RegrasAut, &IB_ConnectionAUT_Reconexao);
}

void TBD::IB_ConnectionOLEOError(ErroBD& erro, const QStringList& sql) {
    trate(*this, GuardaOleo, erro, sql, RegrasOleo, nullptr);
}

// ------------------------------------------------------------------ reconnection timers

void TBD::reconecte(Conexao& conexao, QTimer& timer, GuardaConexao& guarda, const LuzConexao* luz) {
    timer.stop();
    if (guarda.reconectando) return;
    guarda.reconectando = true;
    if (luz) frmMain().definaLuz(*luz, false);
    ++guarda.tentativas;
    const bool automacao = &conexao == &IB_ConnectionAUT;
    if (automacao && AoTentarReconexaoAUT) AoTentarReconexaoAUT(guarda.tentativas);
    if (conexao.conectada()) conexao.desconecte();
    // The connection keeps its string and settings: nothing of the start-up is repeated.
    if (!conexao.conecte()) {
        timer.start();
    } else {
        guarda.tentativas = 0;
        if (luz) frmMain().definaLuz(*luz, true);
        if (automacao) {
            if (AoReconectarAUT) AoReconectarAUT();
            // The next change check reloads the fuelings.
            if (TBDAut::existe()) TBDAut::instancia().LimpeUltimaAlteracao();
        }
    }
    guarda.reconectando = false;
}

void TBD::IB_Connection_ReconexaoTimer() {
    const LuzConexao luz = LuzConexao::Local;
    reconecte(IB_Connection, IB_Connection_Reconexao, GuardaLocal, &luz);
}

void TBD::IB_Connection_Reconexao_SERVERTimer() {
    const LuzConexao luz = LuzConexao::Server;
    reconecte(IB_ConnectionSERVER, IB_Connection_Reconexao_SERVER, GuardaServer, &luz);
}

void TBD::IB_Connection_Reconexao_COMMTimer() {
    const LuzConexao luz = LuzConexao::Comm;
    reconecte(IB_ConnectionCOMM, IB_Connection_Reconexao_COMM, GuardaComm, &luz);
}

void TBD::IB_ConnectionAUT_ReconexaoTimer() {
    reconecte(IB_ConnectionAUT, IB_ConnectionAUT_Reconexao, GuardaAut, nullptr);
}

// ------------------------------------------------------------------ watch

void TBD::AtiveChecagemConexao() {
    checagemLigada_ = true;
    Checagem_Conexao_BD.start();
}

void TBD::Checagem_Conexao_BDTimer() {
    // Stopped while a tick waits inside the screen it shows: a second tick does nothing.
    if (!Checagem_Conexao_BD.isActive()) return;
    Checagem_Conexao_BD.stop();
    if (!FB_ConexaoSERVERAtiva(false)) TfrmSemConexaoBD::Mostrar();
    Checagem_Conexao_BD.start();
}

bool TBD::ServidorPerdido() const {
    return IB_Connection_Reconexao_SERVER.isActive() || GuardaServer.reconectando;
}

void TBD::ConexaoInterrompida(const QString& banco) {
    if (checagemLigada_ && banco == IB_ConnectionSERVER.BancoDados) TfrmSemConexaoBD::Mostrar();
}

void TBD::ServidorRespondeDeNovo(const QString& banco) {
    const LuzConexao local = LuzConexao::Local, server = LuzConexao::Server, comm = LuzConexao::Comm;
    const struct {
        Conexao& conexao;
        QTimer& timer;
        GuardaConexao& guarda;
        const LuzConexao* luz;
    } conexoes[] = {
        {IB_ConnectionSERVER, IB_Connection_Reconexao_SERVER, GuardaServer, &server},
        {IB_Connection, IB_Connection_Reconexao, GuardaLocal, &local},
        {IB_ConnectionCOMM, IB_Connection_Reconexao_COMM, GuardaComm, &comm},
        {IB_ConnectionAUT, IB_ConnectionAUT_Reconexao, GuardaAut, nullptr},
    };
    TfrmSemConexaoBD* tela = TfrmSemConexaoBD::instancia();
    for (const auto& c : conexoes) {
        if (c.conexao.BancoDados != banco) continue;
        // Only what is being reconnected: a connection let go on purpose stays so.
        const bool perdida = c.timer.isActive() || (&c.conexao == &IB_ConnectionSERVER && tela);
        if (!perdida || (c.conexao.conectada() && c.conexao.verifique())) continue;
        reconecte(c.conexao, c.timer, c.guarda, c.luz);
    }
    if (tela && banco == IB_ConnectionSERVER.BancoDados && tela->logica().visivel()) tela->Timer().start(0);
}

bool TBD::FB_VerificarFuncoesExigemFirebird() {
    if (FB_ConexaoSERVERAtiva(false)) return true;
    const EstadoMain& e = frmMain();
    if (QFileInfo::exists(encontreArquivo(e.PastaDados, QStringLiteral("WFBF104208.DAT")))) return true;
    if (!e.SangriaOpcoesAtivas && !e.ColetaBiometricaAtiva && !e.ModoConsulta && e.PreVendaAtiva == 0)
        return true;
    TfrmMyTimerDialog::MostreDialogo(
        QStringLiteral("ATENÇÃO - SEM CONEXÃO COM O BANCO DE DADOS (FIREBIRD)"),
        QStringLiteral("O sistema possui funções específicas habilitadas que EXIGEM a conexão com o banco de "
                       "dados FIREBIRD!\r\rVerifique as configurações para acesso ao banco de dados para "
                       "continuar!"),
        bdOk, mrOk, 15, 5, mrOk);
    return false;
}
