#include "server/links/vida_servidor.h"

#include "common/relogio.h"
#include "common/texto.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"

namespace {

const QString SessaoVida = QStringLiteral("SERVIDOR PDV");

QString chaveVida(int linha) { return QStringLiteral("VIDA %1").arg(linha); }

// As the registry files its users.
QString usuarioVida(const QString& nome) { return UpperCaseAcentuado(TireEspacos(nome)); }

// Each row tried without waiting inside one block: a row another transaction holds fails alone
// and is counted, so a held row is an answer and not an error on the connection. (The name goes
// through a context variable: the layer would take a ":U" in the body for a parameter.)
const QString SondagemVida = QStringLiteral(
    "EXECUTE BLOCK (U VARCHAR(128) = :USUARIO) RETURNS (LINHAS INTEGER, PRESAS INTEGER) AS "
    "BEGIN "
    "  LINHAS = 0; PRESAS = 0; "
    "  PRESAS = RDB$SET_CONTEXT('USER_TRANSACTION', 'VIDA_SERVIDOR_PDV', U) * 0; "
    "  BEGIN "
    "    UPDATE REGS SET VALOR = VALOR WHERE SESSAO = 'SERVIDOR PDV' AND CHAVE = 'VIDA 1' AND USUARIO = RDB$GET_CONTEXT('USER_TRANSACTION', 'VIDA_SERVIDOR_PDV'); "
    "    LINHAS = LINHAS + ROW_COUNT; "
    "    WHEN ANY DO BEGIN LINHAS = LINHAS + 1; PRESAS = PRESAS + 1; END "
    "  END "
    "  BEGIN "
    "    UPDATE REGS SET VALOR = VALOR WHERE SESSAO = 'SERVIDOR PDV' AND CHAVE = 'VIDA 2' AND USUARIO = RDB$GET_CONTEXT('USER_TRANSACTION', 'VIDA_SERVIDOR_PDV'); "
    "    LINHAS = LINHAS + ROW_COUNT; "
    "    WHEN ANY DO BEGIN LINHAS = LINHAS + 1; PRESAS = PRESAS + 1; END "
    "  END "
    "  SUSPEND; "
    "END");

}  // namespace

VidaServidorPDV::VidaServidorPDV() {
    timer_.setInterval(IntervaloVerificacaoMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { verifique(); });
}

VidaServidorPDV::~VidaServidorPDV() { encerre(); }

bool VidaServidorPDV::ativa() const { return presa_ && presa_->ativa() && conexao_ && conexao_->conectada(); }

bool VidaServidorPDV::conecte() {
    if (conexao_ && conexao_->conectada()) return true;
    conexao_ = std::make_unique<Conexao>();
    conexao_->BancoDados = banco_;
    conexao_->Usuario = usuario_;
    conexao_->Senha = senha_;
    if (conexao_->conecte()) return true;
    erro_ = conexao_->erro().texto();
    return false;
}

// The row filed when missing and committed, then changed in a transaction left open.
bool VidaServidorPDV::prenda(int linha, std::unique_ptr<Transacao>& transacao) {
    {
        Transacao t(conexao_.get());
        Consulta q(conexao_.get(), &t);
        q.definaSQL(QStringLiteral("UPDATE OR INSERT INTO REGS (SESSAO, CHAVE, USUARIO, VALOR) "
                                   "VALUES (:SESSAO, :CHAVE, :USUARIO, '') MATCHING (SESSAO, CHAVE, USUARIO)"));
        q.parametro(QStringLiteral("SESSAO"), SessaoVida);
        q.parametro(QStringLiteral("CHAVE"), chaveVida(linha));
        q.parametro(QStringLiteral("USUARIO"), usuarioVida(nome_));
        if (!q.execute() || !t.confirme()) {
            erro_ = q.erro().texto().isEmpty() ? t.erro().texto() : q.erro().texto();
            return false;
        }
    }
    auto t = std::make_unique<Transacao>(conexao_.get());
    Consulta q(conexao_.get(), t.get());
    q.definaSQL(QStringLiteral("UPDATE REGS SET VALOR = :VALOR WHERE SESSAO = :SESSAO AND CHAVE = :CHAVE AND USUARIO = :USUARIO"));
    q.parametro(QStringLiteral("VALOR"), QStringLiteral("ATIVO DESDE ") + relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    q.parametro(QStringLiteral("SESSAO"), SessaoVida);
    q.parametro(QStringLiteral("CHAVE"), chaveVida(linha));
    q.parametro(QStringLiteral("USUARIO"), usuarioVida(nome_));
    if (!q.execute() || q.linhasAfetadas() != 1) {
        // Held by another process of the same name, or gone between the two statements.
        erro_ = q.erro().texto().isEmpty() ? QStringLiteral("linha de vida não encontrada") : q.erro().texto();
        t->desfaca();
        return false;
    }
    transacao = std::move(t);
    return true;
}

bool VidaServidorPDV::inicie(const QString& nomeServidor) {
    encerre();
    nome_ = nomeServidor;
    Conexao* modelo = BD().FB_ConexaoServerDaThread();
    if (!modelo || modelo->BancoDados.isEmpty()) {
        erro_ = QStringLiteral("sem conexão com o banco do servidor");
        return false;
    }
    banco_ = modelo->BancoDados;
    usuario_ = modelo->Usuario;
    senha_ = modelo->Senha;
    timer_.start();
    if (!conecte()) return false;
    // The other row filed too, so a till finds both from the start.
    std::unique_ptr<Transacao> outra;
    if (!prenda(2, outra)) return false;
    outra->desfaca();
    if (!prenda(1, presa_)) return false;
    linhaPresa_ = 1;
    ultimaRenovacaoMs_ = relogio().milissegundos();
    return true;
}

bool VidaServidorPDV::renove() {
    if (!conecte()) return false;
    const int outra = linhaPresa_ == 1 ? 2 : 1;
    std::unique_ptr<Transacao> nova;
    if (!prenda(outra, nova)) return false;
    if (presa_) presa_->desfaca();
    presa_ = std::move(nova);
    linhaPresa_ = outra;
    ultimaRenovacaoMs_ = relogio().milissegundos();
    return true;
}

void VidaServidorPDV::verifique() {
    if (nome_.isEmpty()) return;
    if (!ativa()) {
        // The connection or its transaction went (a server restarted, the network): take it again.
        presa_.reset();
        if (conexao_ && !conexao_->conectada()) conexao_.reset();
        if (conecte() && prenda(1, presa_)) {
            linhaPresa_ = 1;
            ultimaRenovacaoMs_ = relogio().milissegundos();
        }
        return;
    }
    if (relogio().milissegundos() - ultimaRenovacaoMs_ >= IntervaloRenovacaoMs) renove();
}

void VidaServidorPDV::encerre() {
    timer_.stop();
    if (presa_) presa_->desfaca();
    presa_.reset();
    if (conexao_) conexao_->desconecte();
    conexao_.reset();
    linhaPresa_ = 0;
    nome_.clear();
}

SinalServidorPDV ConsulteVidaServidorPDV(const QString& nomeServidor) {
    if (TireEspacos(nomeServidor).isEmpty()) return SinalServidorPDV::Desconhecido;
    Conexao* modelo = BD().FB_ConexaoServerDaThread();
    if (!modelo || modelo->BancoDados.isEmpty()) return SinalServidorPDV::Desconhecido;
    // A connection of its own, made for the question: the embedded engine lets go of a killed
    // process's locks when a process attaches, not while others only wait on them.
    Conexao conexao;
    conexao.BancoDados = modelo->BancoDados;
    conexao.Usuario = modelo->Usuario;
    conexao.Senha = modelo->Senha;
    if (!conexao.conecte()) return SinalServidorPDV::Desconhecido;
    int linhas = 0, presas = 0;
    bool ok = false;
    {
        Transacao t(&conexao);
        Consulta q(&conexao, &t);
        q.definaSQL(SondagemVida);
        q.parametro(QStringLiteral("USUARIO"), usuarioVida(nomeServidor));
        ok = q.abra() && !q.eof();
        if (ok) {
            linhas = q.campo(QStringLiteral("LINHAS")).inteiro();
            presas = q.campo(QStringLiteral("PRESAS")).inteiro();
        }
        q.feche();
        t.desfaca();
    }
    conexao.desconecte();
    if (!ok || linhas == 0) return SinalServidorPDV::Desconhecido;
    return presas > 0 ? SinalServidorPDV::Vivo : SinalServidorPDV::Parado;
}
