// Generators and the catalogue probes of the database module.
#include "data/bd.h"

#include "common/texto.h"

#include <QRegularExpression>

namespace {

// Names written into a statement as a text literal: apostrophes doubled, so that a name can
// never end the literal.
QString literal(const QString& texto) {
    QString t = texto;
    t.replace('\'', QStringLiteral("''"));
    return t;
}

// Generator names go into the statement as identifiers: only plain ones are taken.
bool identificadorSimples(const QString& nome) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return re.match(nome).hasMatch();
}

}  // namespace

// ------------------------------------------------------------------ generators

bool TBD::leiaGerador(Consulta& consulta, const QString& nome, int64_t passo, const char* coluna,
                      int64_t& valor) {
    valor = 0;
    if (!identificadorSimples(nome)) {
        frmMain().BDLog(QStringLiteral("Nome de generator invalido: ") + nome, false);
        return false;
    }
    const QString linha = QStringLiteral("SELECT GEN_ID(") + nome + QStringLiteral(", ") +
                          QString::number(passo) + QStringLiteral(") AS ") + QLatin1String(coluna) +
                          QStringLiteral(" FROM RDB$DATABASE");
    if (!FB_OpenSQL({linha}, consulta) || consulta.eof()) return false;
    valor = consulta.campo(QLatin1String(coluna)).inteiro64();
    return true;
}

namespace {

int32_t positivo32(int64_t v) { return v > 0 && v <= INT32_MAX ? int32_t(v) : 0; }

}  // namespace

int32_t TBD::FB_ProximoGenID(Consulta& consulta, const QString& nome) {
    int64_t v = 0;
    if (!leiaGerador(consulta, nome, 1, "NEWID", v)) return 0;
    consulta.limpeSQL();
    return positivo32(v);
}

int32_t TBD::FB_ProximoGenIDServidor(const QString& nome) {
    ConsultaPtr q;
    TransacaoPtr t;
    FB_CriarQueryServer(q, t);
    return FB_ProximoGenID(*q, nome);
}

int32_t TBD::FB_ReservarGenIDs(Consulta& consulta, const QString& nome, int32_t quantidade) {
    int64_t v = 0;
    if (!leiaGerador(consulta, nome, int64_t(quantidade) + 1, "NEWID", v)) return 0;
    return positivo32(v - quantidade);
}

int32_t TBD::FB_GenIDAtual(Consulta& consulta, const QString& nome) {
    int64_t v = 0;
    if (!leiaGerador(consulta, nome, 0, "CURRENTID", v)) return 0;
    return positivo32(v);
}

bool TBD::FB_ReiniciarSequence(const QString& nome, int64_t valor) {
    if (!identificadorSimples(nome)) {
        frmMain().BDLog(QStringLiteral("Nome de sequence invalido: ") + nome, false);
        return false;
    }
    return FB_EXECSQLPROTECTED({QStringLiteral("ALTER SEQUENCE ") + nome + QStringLiteral(" RESTART WITH ") +
                                QString::number(valor)},
                               IB_QuerySERVER, IB_TransactionSERVER);
}

// ------------------------------------------------------------------ catalogue

bool TBD::abraProbe(Consulta& consulta, const QStringList& linhas) {
    return FB_OpenSQL(linhas, consulta) && consulta.totalLinhas() > 0;
}

bool TBD::FB_TabelaExiste(Consulta& consulta, const QString& tabela) {
    return abraProbe(consulta, {QStringLiteral("select Distinct(RDB$RELATION_NAME) from RDB$RELATIONS"),
                                QStringLiteral(" where RDB$SYSTEM_FLAG = 0  and"),
                                QStringLiteral(" Upper(RDB$RELATION_NAME) = Upper('") +
                                    literal(UpperCaseAcentuado(tabela)) + QStringLiteral("')")});
}

bool TBD::FB_CampoExiste(Consulta& consulta, const QString& tabela, const QString& campo) {
    return abraProbe(consulta, {QStringLiteral("select RDB$RELATION_NAME, RDB$FIELD_NAME from RDB$RELATION_FIELDS"),
                                QStringLiteral("  where"),
                                QStringLiteral("  Upper(RDB$FIELD_NAME)    = '") + literal(campo) +
                                    QStringLiteral("' AND"),
                                QStringLiteral("  Upper(RDB$RELATION_NAME) = '") + literal(tabela) +
                                    QStringLiteral("'")});
}

bool TBD::FB_GeneratorExiste(Consulta& consulta, const QString& nome) {
    return abraProbe(consulta, {QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE "
                                               "Upper(RDB$GENERATOR_NAME) = Upper('") +
                                literal(nome) + QStringLiteral("')")});
}

bool TBD::FB_ProcedureExiste(Consulta& consulta, const QString& nome) {
    return abraProbe(consulta, {QStringLiteral("select distinct upper(RDB$PROCEDURE_NAME) from RDB$PROCEDURES"),
                                QStringLiteral("where (RDB$SYSTEM_FLAG is null or RDB$SYSTEM_FLAG = 0)"),
                                QStringLiteral("and upper(RDB$PROCEDURE_NAME) = upper('") +
                                    literal(UpperCaseAcentuado(nome)) + QStringLiteral("')")});
}

bool TBD::FB_IndiceExiste(Consulta& consulta, const QString& tabela, const QString& indice) {
    return abraProbe(consulta, {QStringLiteral("select "), QStringLiteral("r.RDB$INDEX_NAME "),
                                QStringLiteral("from "), QStringLiteral("RDB$INDICES r "), QStringLiteral("where "),
                                QStringLiteral("Upper(r.RDB$INDEX_NAME) = '") + literal(indice) +
                                    QStringLiteral("' AND "),
                                QStringLiteral("Upper(RDB$RELATION_NAME) = '") + literal(tabela) +
                                    QStringLiteral("'")});
}

bool TBD::FB_IndiceExisteNome(Consulta& consulta, const QString& indice) {
    return abraProbe(consulta, {QStringLiteral("select"), QStringLiteral("   r.RDB$INDEX_NAME"),
                                QStringLiteral("from RDB$INDICES r"),
                                QStringLiteral("where r.RDB$INDEX_NAME = '") + literal(indice) +
                                    QStringLiteral("'")});
}

bool FB_IndiceExisteNome(Consulta& consulta, const QString& indice) {
    return BD().FB_IndiceExisteNome(consulta, indice);
}

bool TBD::FB_DropProcedure(Consulta& consulta, const QString& nome) {
    if (!FB_ProcedureExiste(consulta, nome)) return true;
    return FB_ExecSQL({QStringLiteral("drop PROCEDURE ") + UpperCaseAcentuado(nome)}, consulta);
}

bool TBD::FB_CampoTipoConfere(Consulta& consulta, const QString& tabela, const QString& campo,
                              const QString& tipo, int tamanho) {
    const QStringList linhas = {
        QStringLiteral(" SELECT "),
        QStringLiteral("   f.RDB$FIELD_LENGTH, "),
        QStringLiteral("   f.RDB$FIELD_TYPE "),
        QStringLiteral(" FROM "),
        QStringLiteral("   RDB$RELATION_FIELDS rf "),
        QStringLiteral(" JOIN "),
        QStringLiteral("   RDB$FIELDS f ON rf.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME "),
        QStringLiteral(" WHERE "),
        QStringLiteral("   Upper(rf.RDB$RELATION_NAME) = '") + literal(tabela) + QStringLiteral("' AND "),
        QStringLiteral("   Upper(rf.RDB$FIELD_NAME) = '") + literal(campo) + QStringLiteral("'"),
    };
    if (!FB_OpenSQL(linhas, consulta) || consulta.eof()) return false;
    const int codigo = consulta.campo(QStringLiteral("RDB$FIELD_TYPE")).inteiro();
    const int comprimento = consulta.campo(QStringLiteral("RDB$FIELD_LENGTH")).inteiro();
    // The engine's type codes (RDB$FIELD_TYPE); INTEGER is 8.
    static const struct { int codigo; const char* nome; } tipos[] = {
        {8, "INTEGER"}, {14, "CHAR"}, {16, "NUMERIC"}, {35, "TIMESTAMP"}, {37, "VARCHAR"}, {261, "BLOB"},
    };
    for (const auto& t : tipos) {
        if (t.codigo != codigo) continue;
        if (tipo != QLatin1String(t.nome)) return false;
        return codigo == 8 || comprimento == tamanho;
    }
    return false;
}
