#include "data/schema/executor_esquema.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "data/bd.h"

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

void ExecutorEsquema::mostre(const Falha& falha) const {
    MostreInformacao(MensagemFalhaEsquema(falha));
}

bool ExecutorEsquema::executeSilencioso(const QString& sql) {
    ultimoErro_.clear();
    if (bd_.FB_EXECSQLPROTECTED(QStringList{sql}, consulta_, transacao_)) return true;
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

bool ExecutorEsquema::rodePasso(const Passo& passo) {
    for (const ItemPasso& item : passo.itens)
        if (!rodeItem(item)) return false;
    return true;
}

bool ExecutorEsquema::rodeItem(const ItemPasso& item) {
    if (item.acao) return rodeAcao(*item.acao, nullptr);
    if (!item.tabela) return true;
    const ItemTabela& t = *item.tabela;
    if (bd_.FB_TabelaExiste(consulta_, t.def->nome)) return rodeAcoes(t.seExiste, t.def);
    if (!execute(DDLCriarTabela(*t.def), completa(t.falhaCriacao, t.def->nome))) return false;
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
        if (a.sondar && bd_.FB_IndiceExiste(consulta_, a.tabela, a.nome)) return true;
        JanelaProcessamentoEsquema janela(a.processamento);
        const QString sql = QStringLiteral("CREATE ") +
                            (a.ascendente ? QStringLiteral("ASC ") : QString()) +
                            QStringLiteral("INDEX ") + a.nome + QStringLiteral(" ON ") + a.tabela +
                            QStringLiteral(" (") + a.colunas.join(QStringLiteral(", ")) + ')';
        if (!execute(sql, FalhaCompleta(a))) return false;
        janela.feche();
        return true;
    }
    case Acao::Tipo::Generator:
        if (bd_.FB_GeneratorExiste(consulta_, a.nome)) return true;
        if (!execute(QStringLiteral("CREATE GENERATOR ") + a.nome, FalhaCompleta(a))) return false;
        if (!a.valorInicial) return true;
        return execute(QStringLiteral("SET GENERATOR ") + a.nome + QStringLiteral(" TO ") +
                           QString::number(*a.valorInicial),
                       FalhaCompleta(a));
    case Acao::Tipo::Restricao:
        return execute(QStringLiteral("ALTER TABLE ") + a.tabela + QStringLiteral(" ADD CONSTRAINT ") +
                           a.nome + ' ' + a.definicao,
                       FalhaCompleta(a));
    case Acao::Tipo::Coluna:
        return adicioneColuna(a, def);
    case Acao::Tipo::Tipo:
        if (bd_.FB_CampoTipoConfere(consulta_, a.tabela, a.nome, a.tipoEsperado, a.tamanhoEsperado))
            return true;
        return execute(QStringLiteral("ALTER TABLE ") + a.tabela + QStringLiteral(" ALTER ") + a.nome +
                           QStringLiteral(" TYPE ") + a.definicao,
                       FalhaCompleta(a));
    case Acao::Tipo::PermitaNulo: {
        // Only a column still marked NOT NULL is altered, so that an up-to-date database is
        // only read.
        const QString sonda =
            QStringLiteral("SELECT RF.RDB$NULL_FLAG AS NAO_NULO FROM RDB$RELATION_FIELDS RF "
                           "WHERE RF.RDB$RELATION_NAME = '%1' AND RF.RDB$FIELD_NAME = '%2'")
                .arg(a.tabela, a.nome);
        if (!abra(sonda)) {
            mostre(FalhaCompleta(a));
            return false;
        }
        const bool naoNulo = !consulta_.eof() && consulta_.campo(QStringLiteral("NAO_NULO")).inteiro() == 1;
        consulta_.feche();
        if (!naoNulo) return true;
        return execute(QStringLiteral("ALTER TABLE ") + a.tabela + QStringLiteral(" ALTER COLUMN ") +
                           a.nome + QStringLiteral(" DROP NOT NULL"),
                       FalhaCompleta(a));
    }
    case Acao::Tipo::Especial:
        return a.especial(*this);
    }
    return false;
}

bool ExecutorEsquema::adicioneColuna(const Acao& a, const DefTabela* def) {
    if (bd_.FB_CampoExiste(consulta_, a.tabela, a.nome)) return true;
    const Coluna* c = def ? def->coluna(a.nome) : nullptr;
    const Falha falha = FalhaCompleta(a);
    if (!c) {  // a step that names a column its table does not declare
        mostre(falha);
        return false;
    }
    // A NOT NULL column cannot be added to a table that holds rows: it is added nullable,
    // filled, and then made NOT NULL.
    const bool tornarNaoNulo = !c->nulo && !a.adicionarNulo;
    if (!execute(QStringLiteral("ALTER TABLE ") + a.tabela + QStringLiteral(" ADD ") + DDLColuna(*c, true),
                 falha))
        return false;
    for (const Correcao& correcao : a.correcoes) {
        switch (rodeCorrecao(correcao, a, falha)) {
        case ResultadoCorrecao::Segue: break;
        case ResultadoCorrecao::Falhou: return false;
        case ResultadoCorrecao::ColunaDesfeita: return true;  // the next start-up adds it again
        }
    }
    if (tornarNaoNulo &&
        !execute(QStringLiteral("ALTER TABLE ") + a.tabela + QStringLiteral(" ALTER COLUMN ") + a.nome +
                     QStringLiteral(" SET NOT NULL"),
                 falha))
        return false;
    return rodeAcoes(a.seguintes, def);
}

ExecutorEsquema::ResultadoCorrecao ExecutorEsquema::rodeCorrecao(const Correcao& c,
                                                                 const Acao& coluna,
                                                                 const Falha& falhaColuna) {
    JanelaProcessamentoEsquema janela(c.processamento);
    if (executeSilencioso(c.sql)) {
        janela.feche();
        return ResultadoCorrecao::Segue;
    }
    switch (c.modo) {
    case ModoCorrecao::Ignorada:
        janela.feche();
        return ResultadoCorrecao::Segue;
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
