// The food settings mirrored in the server database, for the stored procedures and the sibling
// food application that read them there.
#include "food/food_cfg.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/md5.h"
#include "common/valores.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/regs_flags.h"
#include "data/transacao.h"

#include <QSet>

namespace {

const QString SessaoVersao = QStringLiteral("FOOD_MESACOMANDA");
const QString ChaveVersao = QStringLiteral("VERSAO_DADOS");

QString digestoArquivo(const QString& arquivo) {
    const std::optional<QByteArray> md5 = Md5::deArquivo(arquivo);
    return QString::fromLatin1((md5 ? *md5 : Md5::deBytes({})).toUpper());
}

bool execute(Consulta& q, Transacao& t) {
    if (q.execute()) return true;
    t.desfaca();
    return false;
}

// A "KEY=value" line as FOOD_CFG keeps it: both upper case and trimmed.
bool parChave(const QString& linha, QString& chave, QString& valor) {
    const qsizetype igual = linha.indexOf(u'=');
    if (igual < 0) return false;
    chave = linha.left(igual).trimmed().toUpper();
    valor = linha.mid(igual + 1).trimmed().toUpper();
    return true;
}

}  // namespace

bool TFoodCFG::GraveMesasComandasBD(const QString& arquivo) {
    const QString digesto = digestoArquivo(arquivo);
    QString gravado;
    REGS_LerValor(SessaoVersao, ChaveVersao, {}, gravado);
    if (gravado == digesto) return true;
    const QList<DefinicaoMesaComanda> defs = Definicoes();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!t->inicie()) return false;
    for (const char* tabela : {"delete from FOOD_MESACOMANDA", "delete from FOOD_MESACOMANDA_PE"}) {
        q->definaSQL(QString::fromLatin1(tabela));
        if (!execute(*q, *t)) return false;
    }
    q->definaSQL(QStringLiteral("insert into FOOD_MESACOMANDA (INDEXFIELD, IDENTIFICACAO, TIPO, FOOD_SESSAO_ID, "
                                "PERCENTUAL_SERVICO, CFG_PRECOESP_ABERTURA_CONSUMO) values (:INDEXFIELD, :IDENTIFICACAO, "
                                ":TIPO, :FOOD_SESSAO_ID, :PERCENTUAL_SERVICO, :CFG_PRECOESP_ABERTURA_CONSUMO)"));
    QSet<QString> gravadas;
    for (const DefinicaoMesaComanda& d : defs) {
        if (gravadas.contains(d.IndexField)) continue;
        gravadas.insert(d.IndexField);
        q->parametro(QStringLiteral("INDEXFIELD"), TextoToInteiro(d.IndexField));
        q->parametro(QStringLiteral("IDENTIFICACAO"), d.Identificacao);
        q->parametro(QStringLiteral("TIPO"), d.Tipo);
        q->parametro(QStringLiteral("FOOD_SESSAO_ID"), TextoToInteiro(d.Sessao));
        q->parametro(QStringLiteral("PERCENTUAL_SERVICO"), TextoToValor(d.PercentualServico));
        q->parametro(QStringLiteral("CFG_PRECOESP_ABERTURA_CONSUMO"), d.PrecoEspAberturaConsumo);
        if (!execute(*q, *t)) return false;
    }
    q->definaSQL(QStringLiteral("insert into FOOD_MESACOMANDA_PE (FOOD_MESACOMANDA_ID, TABELA, DIA_SEMANA, DATA_DE, DATA_ATE, "
                                "HORA_DE, HORA_ATE) values (:ID, :TABELA, :DIA_SEMANA, :DATA_DE, :DATA_ATE, :HORA_DE, "
                                ":HORA_ATE)"));
    for (const DefinicaoMesaComanda& d : defs) {
        if (d.Identificacao.isEmpty() || d.Tabela.isEmpty()) continue;
        q->parametro(QStringLiteral("ID"), TextoToInteiro(d.IndexField));
        q->parametro(QStringLiteral("TABELA"), d.Tabela);
        q->parametro(QStringLiteral("DIA_SEMANA"), d.DiaSemana);
        q->parametro(QStringLiteral("DATA_DE"), DataToDiaSerial(d.DataDe));
        q->parametro(QStringLiteral("DATA_ATE"), DataToDiaSerial(d.DataAte));
        q->parametro(QStringLiteral("HORA_DE"), HoraToMinutos(d.HoraDe));
        q->parametro(QStringLiteral("HORA_ATE"), HoraToMinutos(d.HoraAte));
        if (!execute(*q, *t)) return false;
    }
    if (!t->confirme()) {
        t->desfaca();
        return false;
    }
    return REGS_GravarValor(SessaoVersao, ChaveVersao, {}, digesto);
}

bool TFoodCFG::GraveFoodCFG(const QString& arquivo) {
    QList<QPair<QString, QString>> pares;
    const QStringList opcoes = opcoesPreVenda().Linhas;
    if (opcoes.size() > 4) {
        const char* const chaves[] = {"PREVENDA.HABILITADA", "PREVENDA.SENHACANCELAMENTOITEM", "PREVENDA.SENHACANCELAMENTOPV",
                                      "PREVENDA.PERMITIRFECHAMENTOCAIXACOMPVPENDENTE"};
        for (int i = 0; i < 4; ++i) pares.append({QString::fromLatin1(chaves[i]), opcoes[i].trimmed()});
        for (qsizetype i = 4; i < opcoes.size(); ++i) {
            QString chave, valor;
            if (parChave(opcoes[i], chave, valor)) pares.append({chave, valor});
        }
    }
    // The export file read again: a file that cannot be read ends the rewrite before it starts.
    QStringList linhas;
    if (!CarregueArquivoTexto(arquivo, linhas)) return false;
    for (const QString& linha : linhas) {
        if (linha.startsWith(u';')) continue;
        QString chave, valor;
        if (!parChave(linha, chave, valor)) continue;
        pares.append({chave, valor.section(u';', 0, 0).trimmed()});
    }
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!t->inicie()) return false;
    q->definaSQL(QStringLiteral("delete from FOOD_CFG"));
    if (!execute(*q, *t)) return false;
    q->definaSQL(QStringLiteral("insert into FOOD_CFG (CHAVE, VALOR) values (:CHAVE, :VALOR)"));
    for (const auto& [chave, valor] : pares) {
        q->parametro(QStringLiteral("CHAVE"), chave);
        q->parametro(QStringLiteral("VALOR"), valor);
        if (!execute(*q, *t)) return false;
    }
    if (t->confirme()) return true;
    t->desfaca();
    return false;
}
