#include "data/historico_config.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/verificacao.h"
#include "data/bd.h"
#include "data/consulta.h"

#include <QHash>

namespace {

QByteArray cifrado(const QStringList& linhas) {
    QStringList cifradas;
    CriptografeLinhas(linhas, cifradas, LarguraCifraHistoricoConfig);
    return cifradas.join(QStringLiteral("\r\n")).toLatin1();
}

struct ChaveINI {
    QString secao, chave, valor;
};

// The text as the history reads it: lines in capitals and trimmed, headers set the section,
// "KEY=value" lines give a value cut before ";".
QList<ChaveINI> chavesDe(const QStringList& texto) {
    QList<ChaveINI> chaves;
    QString secao;
    for (const QString& original : texto) {
        const QString linha = UpperCaseAcentuado(original).trimmed();
        const qsizetype fecha = linha.indexOf(']', 1);
        if (linha.startsWith('[') && fecha > 0) {
            secao = linha.mid(1, fecha - 1);
            continue;
        }
        const qsizetype igual = linha.indexOf('=');
        if (igual <= 0) continue;
        QString valor = linha.mid(igual + 1);
        if (const qsizetype comentario = valor.indexOf(';'); comentario >= 0) valor = valor.left(comentario).trimmed();
        chaves << ChaveINI{secao, linha.left(igual), valor};
    }
    return chaves;
}

}  // namespace

bool GraveHistoricoConfig(const QStringList& antes, const QStringList& depois) {
    EstadoMain& e = frmMain();
    if (!e.BDLocalConectado) {
        e.SystemLog(QStringLiteral("Histórico de configurações não gravado: banco de dados local desconectado"));
        return false;
    }
    TBD& bd = BD();
    TransacaoPtr t;
    ConsultaPtr q;
    bd.FB_CriarQueryLocal(q, t);
    const int32_t chave = bd.FB_ProximoGenID(*q, QStringLiteral("DOCAUX_TRC_G1"));
    q->definaSQL(QStringLiteral("INSERT INTO DOCAUX_TRC (INDEXFIELD, FLB, SYN, DTH, VOR, NAC, MAC) "
                                "VALUES (:INDEXFIELD, :FLB, 0, :DTH, :VOR, :NAC, :MAC)"));
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    q->parametro(QStringLiteral("FLB"), e.FuncionarioLogadoCodigoPemu);
    q->parametro(QStringLiteral("DTH"), ReturnSegundosAgora());
    q->parametro(QStringLiteral("VOR"), cifrado(antes));
    q->parametro(QStringLiteral("NAC"), cifrado(depois));
    q->parametro(QStringLiteral("MAC"), e.NomeMaquina.left(45));
    if (chave <= 0 || !bd.FB_EXECSQLPROTECTED_Query(*q, *t)) {
        e.SystemLog(QStringLiteral("Histórico de configurações não gravado: ") + e.UltimoErroSQL);
        return false;
    }
    return true;
}

QList<AlteracaoConfig> CompararHistoricoConfig(const QStringList& antes, const QStringList& depois) {
    QHash<QString, QString> anteriores;
    for (const ChaveINI& c : chavesDe(antes)) anteriores.insert(c.secao + '\n' + c.chave, c.valor);
    static const QStringList ocultas = {
        QStringLiteral("MODULO LEITURA DAS BOMBAS - CONFIGURACOES\nQEVO_FB_SENHA"),
        QStringLiteral("MODULO TROCA DE OLEO - CONFIGURACOES\nSENHA DE ACESSO AO BANCO DE DADOS"),
        QStringLiteral("MODULO TEF DEDICADO - CONFIGURACOES\nSITEF_SENHAACESSO"),
    };
    QList<AlteracaoConfig> alteracoes;
    for (const ChaveINI& c : chavesDe(depois)) {
        const QString chave = c.secao + '\n' + c.chave;
        if (ocultas.contains(chave)) continue;
        const auto anterior = anteriores.constFind(chave);
        if (anterior != anteriores.constEnd() && *anterior == c.valor) continue;
        alteracoes << AlteracaoConfig{c.secao, c.chave, anterior != anteriores.constEnd() ? *anterior : QString(),
                                      c.valor};
    }
    return alteracoes;
}
