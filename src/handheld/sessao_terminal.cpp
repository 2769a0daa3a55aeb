#include "handheld/sessao_terminal.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <QDateTime>

QString SessoesTerminal::LeiaCampoSessao(const QString& chave, const QString& campo) const {
    Transacao t(conexao_);
    t.SomenteLeitura = true;
    Consulta q(conexao_, &t);
    q.definaSQL(QStringLiteral("select VALOR from VERUZID_FIELDS where INDEXFIELD=:INDEXFIELD and CAMPO=:CAMPO"));
    q.parametro("INDEXFIELD", ValorSQL(chave));
    q.parametro("CAMPO", ValorSQL(campo));
    if (!q.abra() || q.eof()) return QString();
    const QString valor = q.campo(QStringLiteral("VALOR")).texto();
    q.feche();
    t.confirme();
    return valor;
}

QHash<QString, QString> SessoesTerminal::LeiaSessao(const QString& chave) const {
    QHash<QString, QString> campos;
    Transacao t(conexao_);
    t.SomenteLeitura = true;
    Consulta q(conexao_, &t);
    q.definaSQL(QStringLiteral("select CAMPO, VALOR from VERUZID_FIELDS where INDEXFIELD=:INDEXFIELD"));
    q.parametro("INDEXFIELD", ValorSQL(chave));
    if (!q.abra()) return campos;
    for (; !q.eof(); q.proximo()) campos.insert(q.campo(QStringLiteral("CAMPO")).texto(), q.campo(QStringLiteral("VALOR")).texto());
    return campos;
}

bool SessoesTerminal::execute(const QStringList& sql, const QList<QPair<QString, QString>>& parametros,
                              const Valor* dataHora) {
    Transacao t(conexao_);
    Consulta q(conexao_, &t);
    q.definaSQL(sql);
    for (const auto& [nome, valor] : parametros) q.parametro(nome, ValorSQL(valor));
    if (dataHora != nullptr) q.parametro("ULT_DATAHORA", ValorSQL(*dataHora));
    if (q.execute() && t.confirme()) return true;
    frmMain().SystemLog(QStringLiteral("Sessão de terminal não gravada: ") + q.erro().texto());
    t.desfaca();
    return false;
}

void SessoesTerminal::GraveSessao(const QString& chave, const QString& menu, const QStringList& campos,
                                  const QStringList& valores) {
    const Valor agora = ReturnSegundosAgora();
    const bool comMenu = !menu.isEmpty();
    QList<QPair<QString, QString>> p{{QStringLiteral("INDEXFIELD"), chave}};
    if (comMenu) p.append({QStringLiteral("ULT_MENU"), menu});
    execute({QStringLiteral("update or insert into VERUZID_MAIN (INDEXFIELD, ULT_DATAHORA") +
                 (comMenu ? QStringLiteral(", ULT_MENU") : QString()) + QStringLiteral(")"),
             QStringLiteral("values"),
             QStringLiteral("(:INDEXFIELD, :ULT_DATAHORA") + (comMenu ? QStringLiteral(", :ULT_MENU") : QString()) +
                 QStringLiteral(")"),
             QStringLiteral("matching (INDEXFIELD)")},
            p, &agora);
    for (qsizetype i = 0; i < campos.size(); ++i)
        execute({QStringLiteral("update or insert into VERUZID_FIELDS (INDEXFIELD, CAMPO, VALOR)"),
                 QStringLiteral("values"), QStringLiteral("(:INDEXFIELD, :CAMPO, :VALOR)"),
                 QStringLiteral("matching (INDEXFIELD, CAMPO)")},
                {{QStringLiteral("INDEXFIELD"), chave},
                 {QStringLiteral("CAMPO"), campos[i]},
                 {QStringLiteral("VALOR"), i < valores.size() ? valores[i] : QString()}});
}

void SessoesTerminal::reinicie(const QString& chave, bool mantemVendedor) {
    const Valor agora = ReturnSegundosAgora();
    execute({QStringLiteral("update or insert into VERUZID_MAIN (INDEXFIELD, ULT_DATAHORA, ULT_MENU)"),
             QStringLiteral("values (:INDEXFIELD, :ULT_DATAHORA, :ULT_MENU)"), QStringLiteral("matching (INDEXFIELD)")},
            {{QStringLiteral("INDEXFIELD"), chave}, {QStringLiteral("ULT_MENU"), QString()}}, &agora);
    if (mantemVendedor)
        execute({QStringLiteral("delete from VERUZID_FIELDS where INDEXFIELD=:INDEXFIELD"),
                 QStringLiteral("and CAMPO not like :CAMPO")},
                {{QStringLiteral("INDEXFIELD"), chave}, {QStringLiteral("CAMPO"), QStringLiteral("VENDEDOR_%")}});
    else
        execute({QStringLiteral("delete from VERUZID_FIELDS where INDEXFIELD=:INDEXFIELD")},
                {{QStringLiteral("INDEXFIELD"), chave}});
}

void SessoesTerminal::ReinicieSessao(const QString& chave) { reinicie(chave, true); }
void SessoesTerminal::LimpeSessao(const QString& chave) { reinicie(chave, false); }

void SessoesTerminal::ExcluaCamposSessao(const QString& chave, const QString& prefixo) {
    execute({QStringLiteral("delete from VERUZID_FIELDS where INDEXFIELD=:INDEXFIELD and CAMPO like :CAMPO")},
            {{QStringLiteral("INDEXFIELD"), chave}, {QStringLiteral("CAMPO"), prefixo + QLatin1Char('%')}});
}

std::optional<Valor> SessoesTerminal::AgoraNoServidor() const {
    Transacao t(conexao_);
    t.SomenteLeitura = true;
    Consulta q(conexao_, &t);
    q.definaSQL(QStringLiteral("select current_timestamp as AGORA from rdb$database"));
    if (!q.abra() || q.eof()) return std::nullopt;
    const QDateTime agora = q.campo(QStringLiteral("AGORA")).dataHora();
    q.feche();
    t.confirme();
    if (!agora.isValid()) return std::nullopt;
    return Valor::deInteiro(MomentoToSegundos(agora.date(), agora.time()).parteInteira());
}

Valor SessoesTerminal::ExpiracaoNova() const {
    // Without the server's clock, an expiry already past: the seller logs in again.
    const std::optional<Valor> servidor = AgoraNoServidor();
    return servidor ? *servidor + Valor::deInteiro(int64_t(MinutosExpiracaoLogin) * 60) : Valor();
}

QString SessoesTerminal::VendedorLogado(const QString& chave) {
    const Valor expira = TextoInteiroToValor(LeiaCampoSessao(chave, QStringLiteral("VENDEDOR_EXPIRACAO_LOGIN")));
    // The expiry is a moment of the database server's clock, judged on that clock: the clock of
    // the process serving the terminals moves nothing. One further ahead than a fresh login's
    // came from another clock (set back since, or an earlier version's): the seller's idle time
    // is unknown, so it has expired; so has any when the server's clock cannot be read.
    const std::optional<Valor> servidor = AgoraNoServidor();
    if (!servidor || *servidor > expira || expira - *servidor > Valor::deInteiro(int64_t(MinutosExpiracaoLogin) * 60))
        return QString();
    const QString login = LeiaCampoSessao(chave, QStringLiteral("VENDEDOR_LOGIN"));
    GraveCampo(chave, QStringLiteral("VENDEDOR_EXPIRACAO_LOGIN"), ValorToTextoLivre(ExpiracaoNova()));
    return login;
}
