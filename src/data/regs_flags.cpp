#include "data/regs_flags.h"

#include "common/texto.h"
#include "data/bd.h"

namespace {

constexpr int TamanhoFlag = 256;

// A query with its own transaction on the calling thread's server connection; the query goes
// before the transaction when the pair is freed.
struct ConsultaServidor {
    TransacaoPtr transacao;
    ConsultaPtr consulta;

    bool crie() {
        Conexao* conexao = BD().FB_ConexaoServerDaThread();
        if (!conexao) return false;
        BD().FB_CriarQueryConexao(conexao, consulta, transacao);
        return true;
    }
};

void prepare(Consulta& q, const QString& sql, std::initializer_list<std::pair<const char*, ValorSQL>> valores) {
    q.feche();
    q.definaSQL(sql);
    for (const auto& [nome, valor] : valores) q.parametro(QString::fromLatin1(nome), valor);
}

QString normalizeRegistro(const QString& texto) { return UpperCaseAcentuado(TireEspacos(texto)); }

const QString SelecioneRegistro = QStringLiteral(
    "SELECT VALOR FROM REGS WHERE SESSAO = :SESSAO AND CHAVE = :CHAVE AND USUARIO = :USUARIO");

const QString SelecioneFlag =
    QStringLiteral("SELECT CHAVE, VALOR, EXPIRACAO FROM FLAGS WHERE CHAVE = :CHAVE");

// Deletes the flag only while it is still expired: a till that found it expired must not take
// away the flag another till has just taken.
bool libereExpirada(ConsultaServidor& s, const QString& chave, Valor agora) {
    prepare(*s.consulta, QStringLiteral("DELETE FROM FLAGS WHERE CHAVE = :CHAVE AND EXPIRACAO <= :AGORA"),
            {{"CHAVE", chave}, {"AGORA", agora}});
    return BD().FB_EXECSQLPROTECTED_Query(*s.consulta, *s.transacao) && s.consulta->linhasAfetadas() > 0;
}

bool delete_(const QString& sql, const QString& parametro, const QString& valor) {
    ConsultaServidor s;
    if (!s.crie()) return false;
    prepare(*s.consulta, sql, {});
    if (!parametro.isEmpty()) s.consulta->parametro(parametro, valor);
    return BD().FB_EXECSQLPROTECTED_Query(*s.consulta, *s.transacao) && s.consulta->linhasAfetadas() > 0;
}

}  // namespace

bool REGS_GravarValor(const QString& sessao, const QString& chave, const QString& usuario,
                      const QString& valor) {
    const QString s = normalizeRegistro(sessao), k = TireEspacos(chave), u = normalizeRegistro(usuario),
                  v = normalizeRegistro(valor);
    ConsultaServidor q;
    if (!q.crie()) return false;
    prepare(*q.consulta, SelecioneRegistro, {{"SESSAO", s}, {"CHAVE", k}, {"USUARIO", u}});
    if (!BD().FB_OpenQuery(*q.consulta)) return false;
    const int linhas = q.consulta->totalLinhas();
    // A value filed twice is never updated: another row is added.
    if (linhas == 1)
        prepare(*q.consulta,
                QStringLiteral("UPDATE REGS SET VALOR = :VALOR "
                               "WHERE (SESSAO = :SESSAO AND CHAVE = :CHAVE AND USUARIO = :USUARIO)"),
                {{"VALOR", v}, {"SESSAO", s}, {"CHAVE", k}, {"USUARIO", u}});
    else
        prepare(*q.consulta,
                QStringLiteral("INSERT INTO REGS (VALOR, SESSAO, CHAVE, USUARIO) "
                               "VALUES (:VALOR, :SESSAO, :CHAVE, :USUARIO)"),
                {{"VALOR", v}, {"SESSAO", s}, {"CHAVE", k}, {"USUARIO", u}});
    return BD().FB_EXECSQLPROTECTED_Query(*q.consulta, *q.transacao);
}

void REGS_LerValor(const QString& sessao, const QString& chave, const QString& usuario,
                   QString& valor) {
    valor.clear();
    ConsultaServidor q;
    if (!q.crie()) return;
    prepare(*q.consulta, SelecioneRegistro,
            {{"SESSAO", normalizeRegistro(sessao)}, {"CHAVE", TireEspacos(chave)},
             {"USUARIO", normalizeRegistro(usuario)}});
    if (!BD().FB_OpenQuery(*q.consulta)) return;
    if (q.consulta->totalLinhas() != 1) return;
    valor = q.consulta->campo(QStringLiteral("VALOR")).texto();
}

bool FLAGS_Adquirir(const QString& chave, const QString& valor, int minutos) {
    const QString k = chave.left(TamanhoFlag), v = valor.left(TamanhoFlag);
    ConsultaServidor q;
    if (!q.crie()) return false;
    const Valor agora = BD().FB_DataHoraServidor(*q.consulta);
    prepare(*q.consulta, SelecioneFlag, {{"CHAVE", k}});
    if (!BD().FB_OpenQuery(*q.consulta)) return false;
    if (!q.consulta->eof()) {
        if (q.consulta->campo(QStringLiteral("VALOR")).texto() == v) return true;
        if (q.consulta->campo(QStringLiteral("EXPIRACAO")).valor() > agora) return false;
        q.consulta->feche();
        libereExpirada(q, k, agora);
    }
    const Valor expiracao = agora + Valor::deInteiro(int64_t(minutos) * 60);
    prepare(*q.consulta,
            QStringLiteral("INSERT INTO FLAGS (CHAVE, VALOR, EXPIRACAO) VALUES (:CHAVE, :VALOR, :EXPIRACAO)"),
            {{"CHAVE", k}, {"VALOR", v}, {"EXPIRACAO", expiracao}});
    // The primary key lets only one of two tills that found the flag free in at the same time.
    return BD().FB_EXECSQLPROTECTED_Query(*q.consulta, *q.transacao) && q.consulta->linhasAfetadas() == 1;
}

void FLAGS_Ler(const QString& chave, int64_t& expiracao, QString& valor) {
    expiracao = 0;
    valor.clear();
    const QString k = chave.left(TamanhoFlag);
    ConsultaServidor q;
    if (!q.crie()) return;
    const Valor agora = BD().FB_DataHoraServidor(*q.consulta);
    prepare(*q.consulta, SelecioneFlag, {{"CHAVE", k}});
    if (!BD().FB_OpenQuery(*q.consulta) || q.consulta->eof()) return;
    const Valor vence = q.consulta->campo(QStringLiteral("EXPIRACAO")).valor();
    if (vence <= agora) {
        q.consulta->feche();
        libereExpirada(q, k, agora);
        return;
    }
    valor = q.consulta->campo(QStringLiteral("VALOR")).texto();
    expiracao = vence.parteInteira();
}

bool FLAGS_Liberar(const QString& chave) {
    return delete_(QStringLiteral("DELETE FROM FLAGS WHERE CHAVE = :CHAVE"), QStringLiteral("CHAVE"),
                   chave.left(TamanhoFlag));
}

bool FLAGS_LiberarTodos(const QString& valor) {
    if (valor.isEmpty()) return delete_(QStringLiteral("DELETE FROM FLAGS"), {}, {});
    return delete_(QStringLiteral("DELETE FROM FLAGS WHERE VALOR = :VALOR"), QStringLiteral("VALOR"),
                   valor.left(TamanhoFlag));
}
