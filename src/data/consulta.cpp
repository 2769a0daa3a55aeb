#include "data/consulta.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "common/codec.h"
#include "data/conexao.h"
#include "data/consulta_impl.h"
#include "data/transacao.h"

using namespace Firebird;

namespace {

std::mutex& travaObservadorPlanos() {
    static std::mutex m;
    return m;
}
std::function<void(const QString&, const QString&)>& observadorPlanos() {
    static std::function<void(const QString&, const QString&)> o;
    return o;
}
std::atomic<bool> observandoPlanos{false};

QString planoDoComando(IStatement* stmt) {
    if (!stmt) return {};
    fb::Status st;
    const char* plano = stmt->getPlan(&st, false);
    return st.falhou() || !plano ? QString() : QString::fromUtf8(plano).trimmed();
}

}  // namespace

void instaleObservadorPlanos(std::function<void(const QString& sql, const QString& plano)> observador) {
    std::lock_guard<std::mutex> trava(travaObservadorPlanos());
    observandoPlanos = bool(observador);
    observadorPlanos() = std::move(observador);
}

namespace {

bool inicioNome(QChar c) { return c.isLetter() || c == '_'; }
bool parteNome(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; }

bool comandoReutilizavel(unsigned tipo) {
    switch (tipo) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd:
    case isc_info_sql_stmt_insert:
    case isc_info_sql_stmt_update:
    case isc_info_sql_stmt_delete:
    case isc_info_sql_stmt_exec_procedure: return true;
    default: return false;
    }
}

}  // namespace

// ---------------------------------------------------------------- Impl

Conexao* Consulta::Impl::conexaoEfetiva() const {
    if (conexao) return conexao;
    return transacao ? transacao->conexao() : nullptr;
}

// Replaces each ":NAME" outside quotes and comments by "?" and notes the names in order.
namespace {

// What the analysis of a text gives, kept per thread for the texts a till runs again and again
// (an item's insert is long to scan).
struct AnaliseSQL {
    QByteArray textoMotor;
    std::vector<int> posicoes;
    QStringList nomes;
    QHash<QString, int> indiceNomes;
    QList<QByteArray> nomesAscii;
};
constexpr int MaximoAnalisesGuardadas = 256;

}  // namespace

void Consulta::Impl::analiseSQL() {
    const QString texto = sql.join('\n');
    thread_local QHash<QString, AnaliseSQL> guardadas;
    if (const auto g = guardadas.constFind(texto); g != guardadas.constEnd()) {
        textoMotor = g->textoMotor;
        posicoes = g->posicoes;
        nomes = g->nomes;
        indiceNomes = g->indiceNomes;
        nomesAscii = g->nomesAscii;
        return;
    }
    analiseTexto(texto);
    nomesAscii.clear();
    for (const QString& nome : std::as_const(nomes)) {
        const bool ascii = std::all_of(nome.cbegin(), nome.cend(), [](QChar c) { return c.unicode() < 0x80; });
        nomesAscii << (ascii ? nome.toLatin1() : QByteArray());
    }
    if (guardadas.size() >= MaximoAnalisesGuardadas) guardadas.clear();
    guardadas.insert(texto, AnaliseSQL{textoMotor, posicoes, nomes, indiceNomes, nomesAscii});
}

void Consulta::Impl::analiseTexto(const QString& texto) {
    QString motor;
    motor.reserve(texto.size());
    posicoes.clear();
    nomes.clear();
    indiceNomes.clear();
    // A procedure, trigger or function refers to its own variables as ":NAME" in its body; its
    // DDL takes no parameters and goes to the engine as written.
    static const QRegularExpression modulo(
        QStringLiteral("^\\s*(CREATE\\s+OR\\s+ALTER|CREATE|ALTER|RECREATE)\\s+(PROCEDURE|TRIGGER|FUNCTION|PACKAGE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (modulo.match(texto).hasMatch()) {
        textoMotor = Codec::paraWin1252(texto);
        return;
    }
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = texto[i];
        if (c == '\'' || c == '"') {
            const qsizetype inicio = i++;
            while (i < n && texto[i] != c) ++i;
            i = qMin(i + 1, n);  // doubled quotes simply open the next quoted run
            motor += QStringView(texto).mid(inicio, i - inicio);
        } else if (c == '-' && i + 1 < n && texto[i + 1] == '-') {
            const qsizetype fim = texto.indexOf('\n', i);
            const qsizetype ate = fim < 0 ? n : fim;
            motor += QStringView(texto).mid(i, ate - i);
            i = ate;
        } else if (c == '/' && i + 1 < n && texto[i + 1] == '*') {
            const qsizetype fim = texto.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype ate = fim < 0 ? n : fim + 2;
            motor += QStringView(texto).mid(i, ate - i);
            i = ate;
        } else if (c == ':' && i + 1 < n && inicioNome(texto[i + 1])) {
            qsizetype fim = i + 1;
            while (fim < n && parteNome(texto[fim])) ++fim;
            const QString nome = texto.mid(i + 1, fim - i - 1).toUpper();
            auto it = indiceNomes.constFind(nome);
            if (it == indiceNomes.constEnd()) {
                it = indiceNomes.insert(nome, int(nomes.size()));
                nomes << nome;
            }
            posicoes.push_back(*it);
            motor += '?';
            i = fim;
        } else {
            if (c == '?') posicoes.push_back(-1);
            motor += c;
            ++i;
        }
    }
    textoMotor = Codec::paraWin1252(motor);
}

void Consulta::Impl::falha(ErroBD e) {
    erro = std::move(e);
    if (Conexao* c = conexaoEfetiva()) c->notifiqueErro(erro, sql);
}

bool Consulta::Impl::prepare(IAttachment* anexo, ITransaction* tra) {
    fb::Status st;
    geracaoEsquema = GeracaoEsquemaProcesso();
    if (conexaoRegistrada) {
        PreparadaGuardada guardada;
        if (conexaoRegistrada->tomePreparada(textoMotor, guardada)) {
            stmt = guardada.stmt;
            tipoStmt = guardada.tipoStmt;
            entrada = guardada.entrada;
            descrita = std::move(guardada.descrita);
            entradaUsada = guardada.entradaUsada;
            formasUsadas = std::move(guardada.formasUsadas);
            offsets = std::move(guardada.offsets);
            offsetsNulos = std::move(guardada.offsetsNulos);
            tamanhoEntrada = guardada.tamanhoEntrada;
            saida = guardada.saida;
            colunas = std::move(guardada.colunas);
            indiceColunas = std::move(guardada.indiceColunas);
            tamanhoSaida = guardada.tamanhoSaida;
            return true;
        }
    }
    stmt = anexo->prepare(&st, tra, unsigned(textoMotor.size()), textoMotor.constData(), 3,
                          IStatement::PREPARE_PREFETCH_METADATA);
    if (st.falhou()) {
        stmt = nullptr;
        falha(st.erro());
        return false;
    }
    tipoStmt = stmt->getType(&st);
    entrada = stmt->getInputMetadata(&st);
    saida = stmt->getOutputMetadata(&st);
    if (st.falhou()) {
        ErroBD e = st.erro();
        tipoStmt = 0;  // half described: released, never kept
        libereMetadados();
        falha(e);
        return false;
    }
    const unsigned n = saida->getCount(&st);
    colunas.assign(n, ColunaSQL{});
    indiceColunas.clear();
    for (unsigned i = 0; i < n; ++i) {
        ColunaSQL& c = colunas[i];
        const char* alias = saida->getAlias(&st, i);
        c.nome = QString::fromUtf8(alias && *alias ? alias : saida->getField(&st, i)).toUpper();
        c.tipo = fb::tipoBase(saida->getType(&st, i));
        c.subtipo = saida->getSubType(&st, i);
        c.escala = saida->getScale(&st, i);
        c.tamanho = saida->getLength(&st, i);
        c.charset = saida->getCharSet(&st, i);
        c.offset = saida->getOffset(&st, i);
        c.offsetNulo = saida->getNullOffset(&st, i);
        if (!indiceColunas.contains(c.nome)) indiceColunas.insert(c.nome, int(i));
        // Also by table and column ("CUPOM_ITENS.NUMERO_ITEM"), for joins whose tables share
        // column names.
        const char* relacao = saida->getRelation(&st, i);
        if (relacao && *relacao) {
            const QString qualificado =
                QString::fromUtf8(relacao).trimmed().toUpper() + '.' + QString::fromUtf8(saida->getField(&st, i)).toUpper();
            if (!indiceColunas.contains(qualificado)) indiceColunas.insert(qualificado, int(i));
        }
    }
    tamanhoSaida = saida->getMessageLength(&st);
    if (st.falhou()) {
        ErroBD e = st.erro();
        tipoStmt = 0;
        libereMetadados();
        falha(e);
        return false;
    }
    return leiaEntradaDescrita();
}

void PreparadaGuardada::libere() {
    if (entradaUsada) entradaUsada->release();
    if (entrada) entrada->release();
    if (saida) saida->release();
    if (stmt) stmt->release();
    entradaUsada = entrada = saida = nullptr;
    stmt = nullptr;
}

void Consulta::Impl::libereMetadados() {
    ChamadaServidor chamada(conexaoRegistrada);
    fecheCursorMotor();
    // Statements that read or change rows are kept on their connection, with their metadata,
    // for the next query of the same text; schema changes and the like are prepared each time.
    if (stmt && entrada && saida && conexaoRegistrada && conexaoRegistrada->anexo() && comandoReutilizavel(tipoStmt) &&
        geracaoEsquema == GeracaoEsquemaProcesso()) {
        PreparadaGuardada guardada;
        guardada.stmt = stmt;
        guardada.tipoStmt = tipoStmt;
        guardada.entrada = entrada;
        guardada.descrita = std::move(descrita);
        guardada.entradaUsada = entradaUsada;
        guardada.formasUsadas = std::move(formasUsadas);
        guardada.offsets = std::move(offsets);
        guardada.offsetsNulos = std::move(offsetsNulos);
        guardada.tamanhoEntrada = tamanhoEntrada;
        guardada.saida = saida;
        guardada.colunas = std::move(colunas);
        guardada.indiceColunas = std::move(indiceColunas);
        guardada.tamanhoSaida = tamanhoSaida;
        conexaoRegistrada->guardePreparada(textoMotor, std::move(guardada));
    } else {
        if (entradaUsada) entradaUsada->release();
        if (entrada) entrada->release();
        if (saida) saida->release();
        if (stmt) stmt->release();
    }
    entradaUsada = entrada = saida = nullptr;
    stmt = nullptr;
    tamanhoSaida = 0;
    tamanhoEntrada = 0;
    formasUsadas.clear();
    offsets.clear();
    offsetsNulos.clear();
    descrita.clear();
    colunas.clear();
    indiceColunas.clear();
}

void Consulta::Impl::fecheCursorMotor() {
    if (!cursor) return;
    ChamadaServidor chamada(conexaoRegistrada);
    fb::Status st;
    cursor->close(&st);
    if (st.falhou()) cursor->release();  // close releases it on success
    cursor = nullptr;
}

bool Consulta::Impl::busque(LinhaSQL& destino, bool& achou) {
    achou = false;
    if (!cursor) return true;
    destino.assign(tamanhoSaida, 0);
    fb::Status st;
    int r;
    {
        ChamadaServidor chamada(conexaoRegistrada);
        r = cursor->fetchNext(&st, destino.data());
    }
    if (st.falhou()) {
        ErroBD e = st.erro();
        fecheCursorMotor();
        falha(e);
        return false;
    }
    if (r == IStatus::RESULT_OK) {
        achou = true;
        return true;
    }
    fecheCursorMotor();  // no more rows: free the cursor at once
    return true;
}

// ---------------------------------------------------------------- Consulta

Consulta::Consulta(Conexao* conexao, Transacao* transacao) : d_(std::make_unique<Impl>()) {
    d_->conexao = conexao;
    definaTransacao(transacao);
}

Consulta::~Consulta() {
    feche();
    d_->libereMetadados();
    if (d_->conexaoRegistrada) d_->conexaoRegistrada->esqueca(this);
    if (d_->transacaoRegistrada) d_->transacaoRegistrada->esqueca(this);
}

void Consulta::definaConexao(Conexao* conexao) {
    if (conexao == d_->conexao) return;
    feche();
    desliguese();
    d_->conexao = conexao;
}

void Consulta::definaTransacao(Transacao* transacao) {
    if (transacao == d_->transacao) return;
    feche();
    desliguese();
    d_->transacao = transacao;
    if (transacao && !d_->conexao) d_->conexao = transacao->conexao();
}

// Leaves the connection and the transaction it ran on; the next run binds it again.
void Consulta::desliguese() {
    d_->fecheCursorMotor();
    if (d_->transacaoRegistrada) d_->transacaoRegistrada->esqueca(this);
    d_->transacaoRegistrada = nullptr;
    d_->transacaoDaLinha = nullptr;
}

Conexao* Consulta::conexao() const { return d_->conexaoEfetiva(); }

Transacao* Consulta::transacao() const { return d_->transacao; }

void Consulta::definaSQL(const QStringList& linhas) {
    if (linhas == d_->sql) return;
    feche();
    d_->libereMetadados();
    d_->sql = linhas;
    d_->analiseSQL();
    d_->valores.assign(size_t(d_->nomes.size()), ValorSQL());
    d_->proximoNome = 0;
}

void Consulta::adicioneSQL(const QString& linha) {
    QStringList linhas = d_->sql;
    linhas << linha;
    definaSQL(linhas);
}

const QStringList& Consulta::sql() const { return d_->sql; }

bool Consulta::parametro(const QString& nome, const ValorSQL& valor) {
    const qsizetype i = d_->indiceNome(nome);
    if (i < 0) {
        d_->erro = ErroBD::doPrograma(QStringLiteral("Parâmetro %1 não encontrado").arg(nome));
        return false;
    }
    d_->valores[size_t(i)] = valor;
    d_->proximoNome = i + 1;
    return true;
}

bool Consulta::parametro(QLatin1StringView nome, const ValorSQL& valor) {
    const qsizetype i = d_->indiceNome(nome);
    if (i < 0) {
        d_->erro = ErroBD::doPrograma(QStringLiteral("Parâmetro %1 não encontrado").arg(nome));
        return false;
    }
    d_->valores[size_t(i)] = valor;
    d_->proximoNome = i + 1;
    return true;
}

QStringList Consulta::parametros() const { return d_->nomes; }

bool Consulta::abra() { return rode(); }

bool Consulta::execute() { return rode(); }

namespace {

// The query bound to its connection and transaction, ready to prepare and run: the engine's
// transaction, or nullptr with the error kept.
ITransaction* vinculeConsulta(Consulta* q, Consulta::Impl& d, Conexao* c, Transacao*& t) {
    t = d.transacao ? d.transacao : &c->transacaoPadrao();
    if (t->conexao() != c) {
        d.erro = ErroBD::doPrograma(QStringLiteral("Transação de outra conexão"));
        return nullptr;
    }
    if (c != d.conexaoRegistrada) {
        d.libereMetadados();
        if (d.conexaoRegistrada) d.conexaoRegistrada->esqueca(q);
        c->registre(q);
        d.conexaoRegistrada = c;
    }
    if (t != d.transacaoRegistrada) {
        if (d.transacaoRegistrada) d.transacaoRegistrada->esqueca(q);
        t->registre(q);
        d.transacaoRegistrada = t;
    }
    if (d.textoMotor.trimmed().isEmpty()) {
        d.erro = ErroBD::doPrograma(QStringLiteral("Comando SQL vazio"));
        return nullptr;
    }
    ErroBD erroTransacao;
    ITransaction* tra = t->emUso(erroTransacao);
    if (!tra) d.erro = erroTransacao;
    return tra;
}

}  // namespace

QString Consulta::plano() {
    Impl& d = *d_;
    Conexao* c = d.conexaoEfetiva();
    if (!c || !c->anexo()) return {};
    ChamadaServidor chamada(c);
    if (!d.stmt || d.geracaoEsquema != GeracaoEsquemaProcesso()) {
        if (d.aberta) return {};
        Transacao* t = nullptr;
        ITransaction* tra = vinculeConsulta(this, d, c, t);
        if (!tra) return {};
        if (d.stmt) d.libereMetadados();
        if (!d.prepare(c->anexo(), tra)) return {};
    }
    return planoDoComando(d.stmt);
}

bool Consulta::rode() {
    Impl& d = *d_;
    feche();
    d.erro.limpe();
    d.afetadas = 0;
    Conexao* c = d.conexaoEfetiva();
    if (!c || !c->anexo()) {
        d.erro = ErroBD::doPrograma(QStringLiteral("Base de dados não está conectada"));
        return false;
    }
    ChamadaServidor chamada(c);
    Transacao* t = nullptr;
    ITransaction* tra = vinculeConsulta(this, d, c, t);
    if (!tra) return false;
    // A query kept across a change of the schema prepares its statement again.
    if (d.stmt && d.geracaoEsquema != GeracaoEsquemaProcesso()) d.libereMetadados();
    const bool preparadaAgora = !d.stmt;
    if (!d.stmt && !d.prepare(c->anexo(), tra)) return false;
    if (d.tipoStmt == isc_info_sql_stmt_ddl) Conexao::descartePreparadasMudancaEsquema();
    if (preparadaAgora && observandoPlanos) {
        const QString plano = planoDoComando(d.stmt);
        std::lock_guard<std::mutex> trava(travaObservadorPlanos());
        if (observadorPlanos()) observadorPlanos()(d.sql.join('\n'), plano);
    }
    switch (d.tipoStmt) {
    case isc_info_sql_stmt_start_trans:
    case isc_info_sql_stmt_commit:
    case isc_info_sql_stmt_rollback:
        // The transaction objects own these steps.
        d.erro = ErroBD::doPrograma(QStringLiteral("Controle de transação não é executado como comando"));
        return false;
    default: break;
    }
    if (!d.monteEntrada(c->anexo(), tra)) return false;

    fb::Status st;
    d.transacaoDaLinha = t;
    const bool comCursor =
        d.tipoStmt == isc_info_sql_stmt_select || d.tipoStmt == isc_info_sql_stmt_select_for_upd;
    void* entrada = d.bufferEntrada.empty() ? nullptr : d.bufferEntrada.data();
    if (comCursor) {
        d.cursor = d.stmt->openCursor(&st, tra, d.entradaUsada, entrada, d.saida, 0);
        if (st.falhou()) {
            d.cursor = nullptr;
            d.falha(st.erro());
            return false;
        }
        d.aberta = true;
        d.linhaDeCursor = true;
        bool achou = false;
        if (!d.busque(d.linha, achou)) {
            d.aberta = false;
            return false;
        }
        d.temLinha = achou;
        return true;
    }
    const bool comSaida = !d.colunas.empty();
    if (comSaida) d.linha.assign(d.tamanhoSaida, 0);
    d.stmt->execute(&st, tra, d.entradaUsada, entrada, comSaida ? d.saida : nullptr,
                    comSaida ? d.linha.data() : nullptr);
    if (st.falhou()) {
        d.linha.clear();
        d.falha(st.erro());
        return false;
    }
    d.afetadas = int(d.stmt->getAffectedRecords(&st));
    if (st.falhou()) d.afetadas = 0;
    d.temLinha = comSaida;
    d.linhaDeCursor = false;
    t->registreEscrita();
    if (t->AutoCommit) {
        ErroBD recusa;
        if (!t->confirmeRetendo(recusa)) {
            // The automatic commit was refused: the statement's work is gone, so it failed.
            d.erro = recusa;
            d.afetadas = 0;
            d.temLinha = false;
            d.linha.clear();
            return false;
        }
    }
    return true;
}

bool Consulta::feche() {
    Impl& d = *d_;
    bool ok = true;
    if (d.cursor) {
        ChamadaServidor chamada(d.conexaoRegistrada);
        fb::Status st;
        d.cursor->close(&st);
        if (st.falhou()) {
            ok = false;
            d.erro = st.erro();
            d.cursor->release();
        }
        d.cursor = nullptr;
    }
    d.aberta = false;
    d.temLinha = false;
    d.linha.clear();
    d.adiante.clear();
    d.passadas = 0;
    return ok;
}

void Consulta::fecheCursor() {
    if (!d_->linhaDeCursor) {  // values returned by an execution stay readable
        d_->fecheCursorMotor();
        return;
    }
    d_->fecheCursorMotor();
    d_->aberta = false;
    d_->temLinha = false;
    d_->linha.clear();
    d_->adiante.clear();
}

void Consulta::abandonePreparo() {
    fecheCursor();
    d_->libereMetadados();
}

void Consulta::abandoneTransacao() {
    fecheCursor();
    d_->transacaoRegistrada = nullptr;
    d_->transacaoDaLinha = nullptr;
    d_->temLinha = false;
    d_->linha.clear();
    d_->transacao = nullptr;  // only ever registered in its own (or the default) transaction
}

void Consulta::abandoneConexao() {
    abandonePreparo();
    d_->conexaoRegistrada = nullptr;
    d_->conexao = nullptr;
}

bool Consulta::ativa() const { return d_->aberta; }

bool Consulta::eof() const { return !d_->temLinha; }

bool Consulta::proximo() {
    Impl& d = *d_;
    if (!d.temLinha) return false;
    ++d.passadas;
    if (!d.adiante.empty()) {
        d.linha = std::move(d.adiante.front());
        d.adiante.pop_front();
        return true;
    }
    bool achou = false;
    if (!d.busque(d.linha, achou) || !achou) {
        d.temLinha = false;
        d.linha.clear();
        return false;
    }
    return true;
}

int Consulta::totalLinhas() {
    Impl& d = *d_;
    if (!d.aberta) return d.temLinha ? 1 : 0;
    while (d.cursor) {
        LinhaSQL nova;
        bool achou = false;
        if (!d.busque(nova, achou) || !achou) break;
        d.adiante.push_back(std::move(nova));
    }
    return d.passadas + (d.temLinha ? 1 : 0) + int(d.adiante.size());
}

int Consulta::linhasAfetadas() const { return d_->afetadas; }

Campo Consulta::campo(const QString& nome) const {
    auto it = d_->indiceColunas.constFind(nome);
    if (it == d_->indiceColunas.constEnd()) it = d_->indiceColunas.constFind(nome.toUpper());
    const int i = it == d_->indiceColunas.constEnd() ? -1 : *it;
    if (i < 0)
        d_->erro = ErroBD::doPrograma(QStringLiteral("Campo %1 não encontrado").arg(nome));
    return Campo(this, i);
}

bool Consulta::existeCampo(const QString& nome) const {
    return d_->indiceColunas.contains(nome) || d_->indiceColunas.contains(nome.toUpper());
}

QStringList Consulta::campos() const {
    QStringList nomes;
    for (const ColunaSQL& c : d_->colunas) nomes << c.nome;
    return nomes;
}

const ErroBD& Consulta::erro() const { return d_->erro; }
