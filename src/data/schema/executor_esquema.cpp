#include "data/schema/executor_esquema.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "data/bd.h"

#include <QRegularExpression>

namespace {

const QString FraseNovaTabela = QString::fromUtf8("criação de nova tabela");

Falha completa(Falha f, const QString& objeto) {
    if (!f.inteiro.isEmpty()) return f;
    if (f.frase.isEmpty()) f.frase = FraseNovaTabela;
    if (f.objeto.isEmpty()) f.objeto = objeto;
    return f;
}

// The window stays open when the statement fails: the program ends right after the message.
class JanelaProcessamentoEsquema {
public:
    explicit JanelaProcessamentoEsquema(const QString& texto) : aberta_(!texto.isEmpty()) {
        if (aberta_) frmMain().ProcessandoAbrirSemBarra(texto);
    }
    void feche() {
        if (aberta_) frmMain().ProcessandoFechar();
        aberta_ = false;
    }

private:
    bool aberta_;
};

}  // namespace

Falha FalhaCompleta(const Acao& a) {
    switch (a.tipo) {
    case Acao::Tipo::Generator: return completa(a.falha, QStringLiteral("CREATE ") + a.nome);
    default: return completa(a.falha, a.nome);
    }
}

ExecutorEsquema::ExecutorEsquema(TBD& bd, Consulta& consulta, Transacao& transacao)
    : bd_(bd), consulta_(consulta), transacao_(transacao) {}

ExecutorEsquema::~ExecutorEsquema() {
    consulta_.feche();
    // Statements that change anything run in their own protected transactions; what is left
    // open here has only read.
    if (transacao_.ativa() && !transacao_.explicita() && !transacao_.escreveu()) transacao_.desfaca();
}

void ExecutorEsquema::mostre(const Falha& falha) const {
    MostreInformacao(MensagemFalhaEsquema(falha));
}

bool ExecutorEsquema::executeSilencioso(const QString& sql) { return executeSilencioso(sql, {}); }

bool ExecutorEsquema::executeSilencioso(const QString& sql,
                                        const std::vector<std::pair<QString, ValorSQL>>& valores) {
    ultimoErro_.clear();
    ++comandos_;
    consulta_.feche();
    consulta_.definaSQL(sql);
    for (const auto& [nome, valor] : valores) consulta_.parametro(nome, valor);
    if (bd_.FB_EXECSQLPROTECTED_Query(consulta_, transacao_)) return true;
    ultimoErro_ = consulta_.erro().texto();
    if (ultimoErro_.isEmpty()) ultimoErro_ = transacao_.erro().texto();
    return false;
}

bool ExecutorEsquema::execute(const QString& sql, const Falha& falha) {
    if (executeSilencioso(sql)) return true;
    // The box names the object only; the statement and the engine's words go to the log.
    frmMain().BDLog(sql + QStringLiteral("\r\n") + ultimoErro_, false);
    mostre(falha);
    return false;
}

bool ExecutorEsquema::abra(const QString& sql) {
    return bd_.FB_OpenSQL(QStringList{sql}, consulta_);
}

// ------------------------------------------------------------------ catalogue

void ExecutorEsquema::esquecaCatalogo() {
    catalogoLido_ = indicesLidos_ = false;
}

void ExecutorEsquema::leiaCatalogo() {
    if (catalogoLido_) return;
    colunas_.clear();
    generators_.clear();
    // A read that fails leaves the catalogue empty: the statements that follow fail on the
    // existing objects and say so.
    if (abra(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS T FROM RDB$RELATIONS "
                            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))) {
        for (; !consulta_.eof(); consulta_.proximo()) colunas_[consulta_.campo(QStringLiteral("T")).texto()];
    }
    if (abra(QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME) AS T, TRIM(RF.RDB$FIELD_NAME) AS C, "
                            "COALESCE(RF.RDB$NULL_FLAG, 0) AS N FROM RDB$RELATION_FIELDS RF "
                            "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                            "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"))) {
        for (; !consulta_.eof(); consulta_.proximo())
            colunas_[consulta_.campo(QStringLiteral("T")).texto()][consulta_.campo(QStringLiteral("C")).texto()] =
                consulta_.campo(QStringLiteral("N")).inteiro() == 1;
    }
    if (abra(QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) AS G FROM RDB$GENERATORS"))) {
        for (; !consulta_.eof(); consulta_.proximo()) generators_ << consulta_.campo(QStringLiteral("G")).texto();
    }
    consulta_.feche();
    catalogoLido_ = true;
}

void ExecutorEsquema::leiaIndices() {
    if (indicesLidos_) return;
    indices_.clear();
    if (abra(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) AS I, TRIM(RDB$RELATION_NAME) AS T FROM RDB$INDICES"))) {
        for (; !consulta_.eof(); consulta_.proximo())
            indices_[consulta_.campo(QStringLiteral("I")).texto()] = consulta_.campo(QStringLiteral("T")).texto();
    }
    consulta_.feche();
    indicesLidos_ = true;
}

bool ExecutorEsquema::tabelaExiste(const QString& tabela) {
    leiaCatalogo();
    return colunas_.contains(tabela.toUpper());
}

ExecutorEsquema::EstadoColuna ExecutorEsquema::estadoColuna(const QString& tabela, const QString& coluna) {
    leiaCatalogo();
    const auto t = colunas_.constFind(tabela.toUpper());
    if (t == colunas_.constEnd()) return EstadoColuna::Ausente;
    const auto c = t->constFind(coluna.toUpper());
    if (c == t->constEnd()) return EstadoColuna::Ausente;
    return *c ? EstadoColuna::NaoNula : EstadoColuna::Nula;
}

bool ExecutorEsquema::indiceExiste(const QString& tabela, const QString& indice) {
    leiaIndices();
    const auto i = indices_.constFind(indice.toUpper());
    return i != indices_.constEnd() && *i == tabela.toUpper();
}

bool ExecutorEsquema::indiceExisteNome(const QString& indice) {
    leiaIndices();
    return indices_.contains(indice.toUpper());
}

bool ExecutorEsquema::generatorExiste(const QString& nome) {
    leiaCatalogo();
    return generators_.contains(nome.toUpper());
}

namespace {

// Columns of a primary key: the engine makes them NOT NULL.
QStringList colunasChavePrimaria(const DefTabela& def) {
    static const QRegularExpression chave(QStringLiteral("^PRIMARY KEY \\(([^)]*)\\)"));
    QStringList colunas;
    for (const Restricao& r : def.restricoes) {
        const QRegularExpressionMatch m = chave.match(r.definicao);
        if (!m.hasMatch()) continue;
        for (const QString& c : m.captured(1).split(',')) colunas << c.trimmed();
    }
    return colunas;
}

}  // namespace

// ------------------------------------------------------------------ steps

bool ExecutorEsquema::rodePasso(const Passo& passo) {
    for (const ItemPasso& item : passo.itens)
        if (!rodeItem(item)) return false;
    return true;
}

bool ExecutorEsquema::rodeItem(const ItemPasso& item) {
    if (item.acao) return rodeAcao(*item.acao, nullptr);
    if (!item.tabela) return true;
    const ItemTabela& t = *item.tabela;
    if (tabelaExiste(t.def->nome)) return rodeAcoes(t.seExiste, t.def);
    if (!execute(DDLCriarTabela(*t.def), completa(t.falhaCriacao, t.def->nome))) return false;
    QHash<QString, bool>& colunas = colunas_[t.def->nome];
    for (const Coluna& c : t.def->colunas) colunas[c.nome] = !c.nulo;
    for (const QString& c : colunasChavePrimaria(*t.def)) colunas[c] = true;
    if (!t.def->restricoes.empty()) indicesLidos_ = false;  // their indexes take their names
    return rodeAcoes(t.seCriada, t.def);
}

bool ExecutorEsquema::rodeAcoes(const Acoes& acoes, const DefTabela* def) {
    for (const Acao& a : acoes)
        if (!rodeAcao(a, def)) return false;
    return true;
}

bool ExecutorEsquema::rodeAcao(const Acao& a, const DefTabela* def) {
    switch (a.tipo) {
    case Acao::Tipo::Indice: {
        if (a.sondar && indiceExiste(a.tabela, a.nome)) return true;
        JanelaProcessamentoEsquema janela(a.processamento);
        const QString sql = QStringLiteral("CREATE ") + (a.unico ? QStringLiteral("UNIQUE ") : QString()) +
                            (a.descendente ? QStringLiteral("DESCENDING ")
                             : a.ascendente ? QStringLiteral("ASC ")
                                            : QString()) +
                            QStringLiteral("INDEX ") + a.nome + QStringLiteral(" ON ") + a.tabela +
                            QStringLiteral(" (") + a.colunas.join(QStringLiteral(", ")) + ')';
        if (!execute(sql, FalhaCompleta(a))) return false;
        indices_[a.nome] = a.tabela;
        janela.feche();
        return true;
    }
    case Acao::Tipo::Generator:
        if (generatorExiste(a.nome)) return true;
        if (!execute(QStringLiteral("CREATE GENERATOR ") + a.nome, FalhaCompleta(a))) return false;
        generators_ << a.nome;
        if (!a.valorInicial) return true;
        return execute(QStringLiteral("SET GENERATOR ") + a.nome + QStringLiteral(" TO ") +
                           QString::number(*a.valorInicial),
                       FalhaCompleta(a));
    case Acao::Tipo::Restricao:
        indicesLidos_ = false;
        return execute(QStringLiteral("ALTER TABLE ") + a.tabela + QStringLiteral(" ADD ") +
                           (a.nome.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + a.nome + ' ') +
                           a.definicao,
                       FalhaCompleta(a));
    case Acao::Tipo::Coluna:
        return adicioneColuna(a, def);
    case Acao::Tipo::Tipo:
        if (bd_.FB_CampoTipoConfere(consulta_, a.tabela, a.nome, a.tipoEsperado, a.tamanhoEsperado))
            return true;
        return execute(QStringLiteral("ALTER TABLE ") + a.tabela + QStringLiteral(" ALTER ") + a.nome +
                           QStringLiteral(" TYPE ") + a.definicao,
                       FalhaCompleta(a));
    case Acao::Tipo::PermitaNulo:
        // Only a column still marked NOT NULL is altered, so that an up-to-date database is
        // only read.
        if (estadoColuna(a.tabela, a.nome) != EstadoColuna::NaoNula) return true;
        if (!execute(QStringLiteral("ALTER TABLE ") + a.tabela + QStringLiteral(" ALTER COLUMN ") +
                         a.nome + QStringLiteral(" DROP NOT NULL"),
                     FalhaCompleta(a)))
            return false;
        colunas_[a.tabela][a.nome] = false;
        return true;
    case Acao::Tipo::Especial: {
        const int antes = comandos_;
        const bool ok = a.especial(*this);
        if (comandos_ != antes) esquecaCatalogo();
        return ok;
    }
    }
    return false;
}

// A NOT NULL column cannot be added to a table that holds rows: it is added nullable, filled,
// and then made NOT NULL. When a fill that the step does not check fails, the column stays
// nullable and the step goes on; a later start finds it so, fills the rows still NULL and makes
// it NOT NULL then.
bool ExecutorEsquema::adicioneColuna(const Acao& a, const DefTabela* def) {
    const Coluna* c = def ? def->coluna(a.nome) : nullptr;
    const bool tornarNaoNulo = c && !c->nulo && !a.adicionarNulo;
    switch (estadoColuna(a.tabela, a.nome)) {
    case EstadoColuna::NaoNula: return true;
    case EstadoColuna::Nula: return !tornarNaoNulo || a.correcoes.empty() || completeNaoNulo(a);
    case EstadoColuna::Ausente: break;
    }
    const Falha falha = FalhaCompleta(a);
    if (!c) {  // a step that names a column its table does not declare
        mostre(falha);
        return false;
    }
    Coluna adicionada = a.comoAdicionada.value_or(*c);
    adicionada.nome = c->nome;
    adicionada.conjuntoPadrao = c->conjuntoPadrao;
    if (!execute(QStringLiteral("ALTER TABLE ") + a.tabela + QStringLiteral(" ADD ") +
                     DDLColuna(adicionada, true),
                 falha))
        return false;
    colunas_[a.tabela][a.nome] = false;
    bool preenchida = true;
    for (const Correcao& correcao : a.correcoes) {
        switch (rodeCorrecao(correcao, a, falha)) {
        case ResultadoCorrecao::Segue: break;
        case ResultadoCorrecao::Ignorada: preenchida = false; break;
        case ResultadoCorrecao::Falhou: return false;
        case ResultadoCorrecao::ColunaDesfeita:
            colunas_[a.tabela].remove(a.nome);
            return true;  // the next start-up adds it again
        }
    }
    if (tornarNaoNulo) {
        if (!preenchida)
            frmMain().BDLog(QStringLiteral("Campo %1.%2 fica sem NOT NULL ate a proxima partida: "
                                           "o preenchimento das linhas falhou")
                                .arg(a.tabela, a.nome),
                            false);
        else if (!torneNaoNulo(a, falha, true))
            return false;
    }
    return rodeAcoes(a.seguintes, def);
}

// A later start over a column whose fill failed before: only the rows still NULL are filled.
// A failure is logged and the start goes on, so that it can never keep the program from starting.
bool ExecutorEsquema::completeNaoNulo(const Acao& a) {
    const Falha falha = FalhaCompleta(a);
    for (const Correcao& correcao : a.correcoes) {
        switch (rodeCorrecao(correcao, a, falha)) {
        case ResultadoCorrecao::Segue: break;
        case ResultadoCorrecao::Ignorada:
            frmMain().BDLog(QStringLiteral("Campo %1.%2 segue sem NOT NULL: o preenchimento das "
                                           "linhas falhou de novo")
                                .arg(a.tabela, a.nome),
                            false);
            return true;
        case ResultadoCorrecao::Falhou: return false;
        case ResultadoCorrecao::ColunaDesfeita: colunas_[a.tabela].remove(a.nome); return true;
        }
    }
    torneNaoNulo(a, falha, false);
    return true;
}

bool ExecutorEsquema::torneNaoNulo(const Acao& a, const Falha& falha, bool mostrar) {
    const QString sql = QStringLiteral("ALTER TABLE ") + a.tabela + QStringLiteral(" ALTER COLUMN ") +
                        a.nome + QStringLiteral(" SET NOT NULL");
    if (mostrar ? execute(sql, falha) : executeSilencioso(sql)) {
        colunas_[a.tabela][a.nome] = true;
        return true;
    }
    if (!mostrar) frmMain().BDLog(sql + QStringLiteral("\r\n") + ultimoErro_, false);
    return false;
}

ExecutorEsquema::ResultadoCorrecao ExecutorEsquema::rodeCorrecao(const Correcao& c,
                                                                 const Acao& coluna,
                                                                 const Falha& falhaColuna) {
    JanelaProcessamentoEsquema janela(c.processamento);
    if (executeSilencioso(c.sql, c.parametros ? c.parametros() : std::vector<std::pair<QString, ValorSQL>>{})) {
        janela.feche();
        return ResultadoCorrecao::Segue;
    }
    frmMain().BDLog(c.sql + QStringLiteral("\r\n") + ultimoErro_, false);
    switch (c.modo) {
    case ModoCorrecao::Ignorada:
        janela.feche();
        return ResultadoCorrecao::Ignorada;
    case ModoCorrecao::Verificada:
        mostre(c.falha.frase.isEmpty() && c.falha.inteiro.isEmpty() ? falhaColuna
                                                                    : completa(c.falha, coluna.nome));
        return ResultadoCorrecao::Falhou;
    case ModoCorrecao::DesfazColuna:
        janela.feche();
        return execute(QStringLiteral("ALTER TABLE ") + coluna.tabela + QStringLiteral(" DROP ") +
                           coluna.nome,
                       completa(c.falha, coluna.nome))
                   ? ResultadoCorrecao::ColunaDesfeita
                   : ResultadoCorrecao::Falhou;
    }
    return ResultadoCorrecao::Falhou;
}
