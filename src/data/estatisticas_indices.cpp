#include "data/estatisticas_indices.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/regs_flags.h"
#include "data/transacao.h"

#include <QElapsedTimer>
#include <QHash>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct IndiceTabela {
    QString indice, tabela;
};

QString nomeCitado(const QString& nome) { return '"' + QString(nome).replace('"', QStringLiteral("\"\"")) + '"'; }

QVector<IndiceTabela> indicesDoBanco(Conexao& conexao, AlcanceEstatisticas alcance, const QStringList& tabelas,
                                     QStringList& falhas) {
    Transacao t(&conexao);
    t.SomenteLeitura = true;
    Consulta q(&conexao, &t);
    q.definaSQL(QStringLiteral(
        "SELECT TRIM(I.RDB$INDEX_NAME) AS INDICE, TRIM(I.RDB$RELATION_NAME) AS TABELA, I.RDB$STATISTICS AS SELETIVIDADE "
        "FROM RDB$INDICES I JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = I.RDB$RELATION_NAME "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 "
        "ORDER BY I.RDB$RELATION_NAME, I.RDB$INDEX_NAME"));
    QVector<IndiceTabela> indices;
    if (!q.abra()) {
        falhas << QStringLiteral("RDB$INDICES: ") + q.erro().texto();
        t.desfaca();
        return indices;
    }
    for (; !q.eof(); q.proximo()) {
        if (alcance == AlcanceEstatisticas::NuncaCalculadas && q.campo(QStringLiteral("SELETIVIDADE")).real() > 0) continue;
        const QString tabela = q.campo(QStringLiteral("TABELA")).texto();
        if (!tabelas.isEmpty() && !tabelas.contains(tabela, Qt::CaseInsensitive)) continue;
        indices.append({q.campo(QStringLiteral("INDICE")).texto(), tabela});
    }
    if (!q.erro().vazio()) falhas << QStringLiteral("RDB$INDICES: ") + q.erro().texto();
    q.feche();
    t.confirme();
    return indices;
}

// An empty table's index would come out at 0 again: each one left as it is, so the start of a
// station with many empty tables costs no commit.
QVector<IndiceTabela> dasTabelasComLinhas(Conexao& conexao, const QVector<IndiceTabela>& indices) {
    Transacao t(&conexao);
    t.SomenteLeitura = true;
    QHash<QString, bool> comLinhas;
    QVector<IndiceTabela> restantes;
    for (const IndiceTabela& i : indices) {
        auto c = comLinhas.find(i.tabela);
        if (c == comLinhas.end()) {
            Consulta vazia(&conexao, &t);
            vazia.definaSQL(QStringLiteral("SELECT FIRST 1 1 AS ALGUMA FROM ") + nomeCitado(i.tabela));
            c = comLinhas.insert(i.tabela, !vazia.abra() || !vazia.eof());
        }
        if (*c) restantes.append(i);
    }
    t.confirme();
    return restantes;
}

bool recalcule(Conexao& conexao, const QVector<IndiceTabela>& indices, QStringList* falhas) {
    Transacao t(&conexao);
    Consulta q(&conexao, &t);
    for (const IndiceTabela& i : indices) {
        q.definaSQL(QStringLiteral("SET STATISTICS INDEX ") + nomeCitado(i.indice));
        if (!q.execute()) {
            if (falhas) *falhas << i.indice + QStringLiteral(": ") + q.erro().texto();
            q.feche();
            t.desfaca();
            return false;
        }
    }
    q.feche();
    if (t.confirme()) return true;
    if (falhas) *falhas << indices.value(0).indice + QStringLiteral(": ") + t.erro().texto();
    t.desfaca();
    return false;
}

}  // namespace

ResultadoEstatisticas RecalculeEstatisticasIndices(Conexao& conexao, AlcanceEstatisticas alcance,
                                                   const QStringList& tabelas, const std::function<bool()>& pare) {
    ResultadoEstatisticas r;
    if (!conexao.conectada()) {
        r.falhas << QStringLiteral("banco de dados não conectado");
        return r;
    }
    const QVector<IndiceTabela> candidatos = indicesDoBanco(conexao, alcance, tabelas, r.falhas);
    if (candidatos.isEmpty()) return r;
    // On an attachment of its own, let go at the end: the engine keeps the tables an attachment
    // worked figures out for (and looked into) in use by it, and a later change of one of them on
    // the program's connection would be refused.
    Conexao propria;
    propria.BancoDados = conexao.BancoDados;
    propria.Usuario = conexao.Usuario;
    propria.Senha = conexao.Senha;
    if (!propria.conecte()) {
        r.falhas << propria.erro().texto();
        return r;
    }
    const QVector<IndiceTabela> indices = dasTabelasComLinhas(propria, candidatos);
    // One commit for all of them (a pass that may stop between indexes goes one by one); a refusal
    // then names its index, and the others go one by one.
    if (!indices.isEmpty() && !pare && recalcule(propria, indices, nullptr)) {
        r.recalculados = int(indices.size());
    } else {
        for (const IndiceTabela& i : indices) {
            if (pare && pare()) break;
            if (recalcule(propria, {i}, &r.falhas)) ++r.recalculados;
        }
    }
    propria.desconecte();
    // The plans of the statements kept so far were chosen by the old figures.
    if (r.recalculados > 0) Conexao::descartePreparadasMudancaEsquema();
    return r;
}

namespace {

const QString SessaoEstatisticas = QStringLiteral("ESTATISTICAS_INDICES");
const QString ChaveUltimoDia = QStringLiteral("ULTIMO_DIA");

// The pass of this process: at most one, its result taken by the next step on the main thread.
struct PasseEstatisticas {
    std::mutex trava;
    std::condition_variable fim;
    std::thread fio;
    bool rodando = false;
    bool concluido = false;  // ended, result not yet filed
    std::atomic<bool> pare{false};
    int32_t dia = 0;
    ResultadoEstatisticas resultado;
    qint64 ms = 0;

    ~PasseEstatisticas() {
        pare = true;
        if (fio.joinable()) fio.join();
    }
};

PasseEstatisticas& passe() {
    static PasseEstatisticas p;
    return p;
}

}  // namespace

bool PasseDiarioEstatisticasIndices(const Conexao& modelo) {
    PasseEstatisticas& p = passe();
    EstadoMain& m = frmMain();
    {
        std::unique_lock<std::mutex> t(p.trava);
        if (p.rodando) return true;
        if (p.concluido) {
            p.concluido = false;
            const ResultadoEstatisticas r = p.resultado;
            const int32_t dia = p.dia;
            const qint64 ms = p.ms;
            t.unlock();
            if (p.fio.joinable()) p.fio.join();
            if (r.ok()) {
                REGS_GravarValor(SessaoEstatisticas, ChaveUltimoDia, QString(), QString::number(dia));
                m.SystemLog(QStringLiteral("Estatísticas de %1 índice(s) do banco de dados recalculadas em %2 ms.")
                                .arg(r.recalculados)
                                .arg(ms));
            } else {
                m.SystemLog(QStringLiteral("Falha ao recalcular as estatísticas dos índices: ") + r.falhas.join(QStringLiteral("; ")));
            }
            return false;
        }
    }
    QString ultimo;
    REGS_LerValor(SessaoEstatisticas, ChaveUltimoDia, QString(), ultimo);
    const int32_t hoje = ReturnDiaSerialHoje();
    if (ultimo.trimmed().toInt() == hoje) return false;
    const QString banco = modelo.BancoDados, usuario = modelo.Usuario, senha = modelo.Senha;
    std::lock_guard<std::mutex> t(p.trava);
    if (p.fio.joinable()) p.fio.join();
    p.rodando = true;
    p.pare = false;
    p.dia = hoje;
    p.fio = std::thread([&p, banco, usuario, senha] {
        QElapsedTimer relogio;
        relogio.start();
        ResultadoEstatisticas r;
        {
            Conexao c;
            c.BancoDados = banco;
            c.Usuario = usuario;
            c.Senha = senha;
            if (c.conecte()) r = RecalculeEstatisticasIndices(c, AlcanceEstatisticas::Todas, {}, [&p] { return p.pare.load(); });
            else r.falhas << c.erro().texto();
            c.desconecte();
        }
        std::lock_guard<std::mutex> trava(p.trava);
        p.resultado = r;
        p.ms = relogio.elapsed();
        p.rodando = false;
        p.concluido = true;
        p.fim.notify_all();
    });
    return true;
}

bool AguardeRecalculoEstatisticas(int milissegundos) {
    PasseEstatisticas& p = passe();
    std::unique_lock<std::mutex> t(p.trava);
    return p.fim.wait_for(t, std::chrono::milliseconds(milissegundos), [&] { return !p.rodando; });
}
