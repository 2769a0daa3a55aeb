#include "data/regs_flags.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"
#include "data/bd.h"
#include "data/consulta_na_transacao.h"
#include "data/regras_conexao.h"

#include <QThread>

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

const GanchosFlags* g_ganchos = nullptr;

Valor agoraFlags(Consulta& q) {
    if (g_ganchos && g_ganchos->agora) return g_ganchos->agora(q);
    return BD().FB_DataHoraServidor(q);
}

void aposLeitura() {
    if (g_ganchos && g_ganchos->aposLeitura) g_ganchos->aposLeitura();
}

// The engine's answer when another transaction holds the row or has just filed the same key:
// lock conflict, deadlock or update conflict, duplicate in a unique index or key.
bool conflitoEntreCaixas(const ConsultaServidor& s) {
    for (const ErroBD* e : {&s.consulta->erro(), &s.transacao->erro()})
        if (e->conflito() || e->codigo == 335544349 || e->codigo == 335544665) return true;
    return false;
}

bool executeContando(ConsultaServidor& s, int linhasEsperadas) {
    return BD().FB_EXECSQLPROTECTED_Query(*s.consulta, *s.transacao) &&
           s.consulta->linhasAfetadas() == linhasEsperadas;
}

// Deletes the flag only while it is still expired: a till that found it expired must not take
// away the flag another till has just taken.
bool libereExpirada(ConsultaServidor& s, const QString& chave, Valor agora) {
    prepare(*s.consulta, QStringLiteral("DELETE FROM FLAGS WHERE CHAVE = :CHAVE AND EXPIRACAO <= :AGORA"),
            {{"CHAVE", chave}, {"AGORA", agora}});
    return BD().FB_EXECSQLPROTECTED_Query(*s.consulta, *s.transacao) && s.consulta->linhasAfetadas() > 0;
}

bool delete_(const QString& sql, std::initializer_list<std::pair<const char*, ValorSQL>> valores) {
    ConsultaServidor s;
    if (!s.crie()) return false;
    prepare(*s.consulta, sql, valores);
    return BD().FB_EXECSQLPROTECTED_Query(*s.consulta, *s.transacao) && s.consulta->linhasAfetadas() > 0;
}

}  // namespace

void instaleGanchosFlags(const GanchosFlags* ganchos) { g_ganchos = ganchos; }

bool REGS_GravarValor(const QString& sessao, const QString& chave, const QString& usuario,
                      const QString& valor) {
    const QString s = normalizeRegistro(sessao), k = TireEspacos(chave), u = normalizeRegistro(usuario),
                  v = normalizeRegistro(valor);
    // One statement finds the row or files it; a till that loses a race with another filing the
    // same new key finds that row at its next try and writes its value over it.
    constexpr int Tentativas = 5;
    for (int tentativa = 1;; ++tentativa) {
        ConsultaServidor q;
        if (!q.crie()) return false;
        prepare(*q.consulta,
                QStringLiteral("UPDATE OR INSERT INTO REGS (SESSAO, CHAVE, USUARIO, VALOR) "
                               "VALUES (:SESSAO, :CHAVE, :USUARIO, :VALOR) MATCHING (SESSAO, CHAVE, USUARIO)"),
                {{"VALOR", v}, {"SESSAO", s}, {"CHAVE", k}, {"USUARIO", u}});
        if (BD().FB_EXECSQLPROTECTED_Query(*q.consulta, *q.transacao)) return true;
        if (tentativa == Tentativas || !conflitoEntreCaixas(q)) return false;
        QThread::msleep(5 * tentativa);  // the other till's transaction ends in a few milliseconds
    }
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
    const Valor agora = agoraFlags(*q.consulta);
    const Valor expiracao = agora + Valor::deInteiro(int64_t(minutos) * 60);
    prepare(*q.consulta, SelecioneFlag, {{"CHAVE", k}});
    if (!BD().FB_OpenQuery(*q.consulta)) return false;
    if (!q.consulta->eof()) {
        const bool minha = q.consulta->campo(QStringLiteral("VALOR")).texto() == v;
        const bool vencida = q.consulta->campo(QStringLiteral("EXPIRACAO")).valor() <= agora;
        q.consulta->feche();
        if (!vencida) return minha;
        aposLeitura();
        if (minha) {
            // Its own flag, expired: another till may be taking it right now. Renewed in one
            // statement, and only while it is still this holder's and still expired.
            prepare(*q.consulta,
                    QStringLiteral("UPDATE FLAGS SET EXPIRACAO = :NOVA "
                                   "WHERE CHAVE = :CHAVE AND VALOR = :VALOR AND EXPIRACAO <= :AGORA"),
                    {{"NOVA", expiracao}, {"CHAVE", k}, {"VALOR", v}, {"AGORA", agora}});
            return executeContando(q, 1);
        }
        libereExpirada(q, k, agora);
    } else {
        q.consulta->feche();
        aposLeitura();
    }
    prepare(*q.consulta,
            QStringLiteral("INSERT INTO FLAGS (CHAVE, VALOR, EXPIRACAO) VALUES (:CHAVE, :VALOR, :EXPIRACAO)"),
            {{"CHAVE", k}, {"VALOR", v}, {"EXPIRACAO", expiracao}});
    // The primary key lets only one of two tills that found the flag free in at the same time.
    return executeContando(q, 1);
}

bool FLAGS_Renovar(const QString& chave, const QString& valor, int minutos) {
    ConsultaServidor q;
    if (!q.crie()) return false;
    const Valor agora = agoraFlags(*q.consulta);
    // One statement: the flag is renewed only while it is still this holder's and unexpired.
    prepare(*q.consulta,
            QStringLiteral("UPDATE FLAGS SET EXPIRACAO = :NOVA "
                           "WHERE CHAVE = :CHAVE AND VALOR = :VALOR AND EXPIRACAO > :AGORA"),
            {{"NOVA", agora + Valor::deInteiro(int64_t(minutos) * 60)},
             {"CHAVE", chave.left(TamanhoFlag)},
             {"VALOR", valor.left(TamanhoFlag)},
             {"AGORA", agora}});
    return executeContando(q, 1);
}

void FLAGS_Ler(const QString& chave, int64_t& expiracao, QString& valor) {
    expiracao = 0;
    valor.clear();
    const QString k = chave.left(TamanhoFlag);
    ConsultaServidor q;
    if (!q.crie()) return;
    const Valor agora = agoraFlags(*q.consulta);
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

bool FLAGS_LerVigente(const QString& chave, QString& valor, Transacao* transacao) {
    valor.clear();
    const ConsultaNaTransacao leitura(transacao);
    Consulta* q = leitura.consulta();
    if (!q) return false;
    if (!g_ganchos || !g_ganchos->agora) {
        // The server's clock in the flag's own statement: the sales screen looks at every item.
        prepare(*q,
                QStringLiteral("SELECT CURRENT_DATE, CURRENT_TIME, F.VALOR, F.EXPIRACAO FROM RDB$DATABASE "
                               "LEFT JOIN FLAGS F ON F.CHAVE = :CHAVE"),
                {{"CHAVE", chave.left(TamanhoFlag)}});
        if (!BD().FB_OpenQuery(*q) || q->eof()) return false;
        QString data = q->campo(QStringLiteral("CURRENT_DATE")).texto();
        const QString hora = q->campo(QStringLiteral("CURRENT_TIME")).texto();
        // The expiry is the server's moment: a server's clock that gives no date is a failed read,
        // never this till's clock in its place.
        if (!ValideDataServidor(data)) {
            q->feche();
            return false;
        }
        const Valor agora = DataHoraToSegundos(data, hora);
        for (; !q->eof(); q->proximo()) {
            const Campo vence = q->campo(QStringLiteral("EXPIRACAO"));
            if (vence.nulo() || vence.valor() <= agora) continue;
            valor = q->campo(QStringLiteral("VALOR")).texto();
            break;
        }
        q->feche();
        return true;
    }
    const Valor agora = agoraFlags(*q);
    prepare(*q, QStringLiteral("SELECT VALOR FROM FLAGS WHERE CHAVE = :CHAVE AND EXPIRACAO > :AGORA"),
            {{"CHAVE", chave.left(TamanhoFlag)}, {"AGORA", agora}});
    if (!BD().FB_OpenQuery(*q)) return false;
    if (!q->eof()) valor = q->campo(QStringLiteral("VALOR")).texto();
    q->feche();
    return true;
}

FlagsPrefixo FLAGS_ExisteComPrefixo(const QString& prefixo, QString* chave, QString* valor) {
    ConsultaServidor q;
    if (!q.crie()) return FlagsPrefixo::Desconhecido;
    const Valor agora = agoraFlags(*q.consulta);
    prepare(*q.consulta,
            QStringLiteral("SELECT FIRST 1 CHAVE, VALOR FROM FLAGS WHERE CHAVE STARTING WITH :PREFIXO "
                           "AND EXPIRACAO > :AGORA"),
            {{"PREFIXO", prefixo.left(TamanhoFlag)}, {"AGORA", agora}});
    if (!BD().FB_OpenQuery(*q.consulta)) return FlagsPrefixo::Desconhecido;
    if (q.consulta->eof()) return FlagsPrefixo::Nenhuma;
    if (chave) *chave = q.consulta->campo(QStringLiteral("CHAVE")).texto();
    if (valor) *valor = q.consulta->campo(QStringLiteral("VALOR")).texto();
    return FlagsPrefixo::Existe;
}

bool FLAGS_Liberar(const QString& chave, const QString& valor) {
    return delete_(QStringLiteral("DELETE FROM FLAGS WHERE CHAVE = :CHAVE AND VALOR = :VALOR"),
                   {{"CHAVE", chave.left(TamanhoFlag)}, {"VALOR", valor.left(TamanhoFlag)}});
}

bool FLAGS_Liberar(const QString& chave) { return FLAGS_Liberar(chave, frmMain().NomeMaquina); }

bool FLAGS_LiberarTodos(const QString& valor) {
    if (valor.isEmpty()) return delete_(QStringLiteral("DELETE FROM FLAGS"), {});
    return delete_(QStringLiteral("DELETE FROM FLAGS WHERE VALOR = :VALOR"),
                   {{"VALOR", valor.left(TamanhoFlag)}});
}
