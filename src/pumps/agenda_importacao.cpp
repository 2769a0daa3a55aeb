#include "pumps/agenda_importacao.h"

#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

namespace {

const char* const ArquivoAgenda = "W6169AGN.PEMU";

struct AgendaLida {
    int32_t id = 0;
    int64_t dono = 0;
    QString descricao;
};

struct EventoLido {
    int32_t id = 0, agenda = 0, tipo = 0, tipoId = 0, combustivel = 0, status = 0, emp = 0, tipoAlteracao = 0,
            recorrencia = 0;
    int64_t inicio = 0, fim = 0, conclusao = 0;
    QString descricao, deletado, turno, diasSemana;
    Valor valores[6];  // fuel price, margin, percentage; differentiated price, margin, percentage
};

using LinhaAgenda = std::variant<std::monostate, AgendaLida, EventoLido>;

// One deciphered line; nullopt when it does not read (the whole file is then refused).
std::optional<LinhaAgenda> leiaLinhaAgenda(const QString& linha) {
    const int barra = linha.indexOf(QLatin1Char('|'));
    bool ok = barra > 0;
    const int tipo = ok ? linha.left(barra).trimmed().toInt(&ok) : -1;
    if (!ok) return std::nullopt;
    QStringList c;
    SepareCampos(DelimitadorCampos, linha.mid(barra + 1), c);
    const auto inteiro = [&](int n) {
        bool v = false;
        const int32_t r = c.value(n - 1).trimmed().toInt(&v);
        ok = ok && v;
        return r;
    };
    const auto longo = [&](int n) {
        bool v = false;
        const int64_t r = c.value(n - 1).trimmed().toLongLong(&v);
        ok = ok && v;
        return r;
    };
    if (tipo == 0) {
        if (c.size() < 3) return std::nullopt;
        AgendaLida a{inteiro(1), longo(2), c[2]};
        if (!ok) return std::nullopt;
        return a;
    }
    if (tipo != 1) return LinhaAgenda{};  // other kinds are the back office's
    if (c.size() < 23) return std::nullopt;
    EventoLido e;
    e.id = inteiro(1);
    e.agenda = inteiro(2);
    e.inicio = longo(3);
    e.fim = longo(4);
    e.tipo = inteiro(5);
    e.tipoId = inteiro(6);
    e.descricao = c[6];
    e.conclusao = longo(8);
    e.deletado = c[8].trimmed().toUpper() == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("F");
    e.combustivel = inteiro(11);
    for (int i = 0; i < 6; ++i) {
        bool v = false;
        e.valores[i] = TextoToValor3Dec(c[11 + i].trimmed(), &v);
        ok = ok && v;
    }
    e.status = inteiro(18);
    e.emp = inteiro(19);
    e.turno = c[19];
    e.tipoAlteracao = inteiro(21);
    e.recorrencia = inteiro(22);
    e.diasSemana = c[22].trimmed().toUpper();
    if (!ok || e.fim < e.inicio || (e.recorrencia != 0 && e.diasSemana.size() != 7)) return std::nullopt;
    return e;
}

int32_t diaDoInstante(int64_t segundos) {
    QString data, hora;
    SegundosToDataHoraTextos(Valor::deInteiro(segundos), data, hora);
    return DataToDiaSerial(data);
}

class GravacaoAgenda {
public:
    explicit GravacaoAgenda(Transacao& t) : t_(t) {}

    bool grave(const AgendaLida& a) {
        return execute({"UPDATE OR INSERT INTO AGENDA_MAIN (INDEXFIELD, DONO_ID, DESCRICAO)",
                        "VALUES (:INDEXFIELD, :DONO_ID, :DESCRICAO) MATCHING (INDEXFIELD)"},
                       [&](Consulta& q) {
                           q.parametro(QStringLiteral("INDEXFIELD"), a.id);
                           q.parametro(QStringLiteral("DONO_ID"), Valor::deInteiro(a.dono));
                           q.parametro(QStringLiteral("DESCRICAO"), a.descricao.left(50));
                       });
    }

    bool grave(const EventoLido& e, const QList<RegBico>& bicos) {
        const bool evento = execute(
            {"UPDATE OR INSERT INTO AGENDA_EVENTOS (INDEXFIELD, DELETED, AGENDA_MAIN_ID, DATA_HORA_INI, DATA_HORA_FIM, "
             "TIPO_EVENTO, TIPO_EVENTO_ID, DESCRICAO, DATA_HORA_CONCLUSAO, DESCTURNO, TIPO_ALT_PRECO_COMB, RECORRENCIA, "
             "DIAS_SEMANA)",
             "VALUES (:INDEXFIELD, :DELETED, :AGENDA_MAIN_ID, :DATA_HORA_INI, :DATA_HORA_FIM, :TIPO_EVENTO, "
             ":TIPO_EVENTO_ID, :DESCRICAO, :DATA_HORA_CONCLUSAO, :DESCTURNO, :TIPO_ALT_PRECO_COMB, :RECORRENCIA, "
             ":DIAS_SEMANA) MATCHING (INDEXFIELD, AGENDA_MAIN_ID)"},
            [&](Consulta& q) {
                q.parametro(QStringLiteral("INDEXFIELD"), e.id);
                q.parametro(QStringLiteral("DELETED"), e.deletado);
                q.parametro(QStringLiteral("AGENDA_MAIN_ID"), e.agenda);
                q.parametro(QStringLiteral("DATA_HORA_INI"), Valor::deInteiro(e.inicio));
                q.parametro(QStringLiteral("DATA_HORA_FIM"), Valor::deInteiro(e.fim));
                q.parametro(QStringLiteral("TIPO_EVENTO"), e.tipo);
                q.parametro(QStringLiteral("TIPO_EVENTO_ID"), e.tipoId);
                q.parametro(QStringLiteral("DESCRICAO"), e.descricao.left(50));
                q.parametro(QStringLiteral("DATA_HORA_CONCLUSAO"), Valor::deInteiro(e.conclusao));
                q.parametro(QStringLiteral("DESCTURNO"), e.turno.left(50));
                q.parametro(QStringLiteral("TIPO_ALT_PRECO_COMB"), e.tipoAlteracao);
                q.parametro(QStringLiteral("RECORRENCIA"), QString::number(e.recorrencia));
                q.parametro(QStringLiteral("DIAS_SEMANA"), e.diasSemana.left(7));
            });
        if (!evento) return false;
        const bool precos = execute(
            {"UPDATE OR INSERT INTO MUDANCA_PRECOS (AGENDA_EVENTOS_ID, STATUS, EMP, COMBUSTIVEL_ID, COMBUSTIVEL_VALOR, "
             "COMBUSTIVEL_VALOR_MARGEM, COMBUSTIVEL_PERC_MARGEM, DIFERENCIADO_VALOR, DIFERENCIADO_VALOR_MARGEM, "
             "DIFERENCIADO_PERC_MARGEM)",
             "VALUES (:AGENDA_EVENTOS_ID, :STATUS, :EMP, :COMBUSTIVEL_ID, :V1, :V2, :V3, :V4, :V5, :V6) "
             "MATCHING (AGENDA_EVENTOS_ID, COMBUSTIVEL_ID)"},
            [&](Consulta& q) {
                q.parametro(QStringLiteral("AGENDA_EVENTOS_ID"), e.id);
                q.parametro(QStringLiteral("STATUS"), e.status);
                q.parametro(QStringLiteral("EMP"), e.emp);
                q.parametro(QStringLiteral("COMBUSTIVEL_ID"), e.combustivel);
                for (int i = 0; i < 6; ++i) q.parametro(QStringLiteral("V%1").arg(i + 1), e.valores[i]);
            });
        if (!precos) return false;
        RegCombustivel combustivel;
        if (!ReturnCombustivel_ByIndex(e.combustivel, combustivel) || combustivel.leia<"DELETED">() || bicos.isEmpty())
            return true;
        // The nozzles of an event are written again whole, once per file.
        if (e.id != ultimoEvento_) {
            ultimoEvento_ = e.id;
            if (!execute({"DELETE FROM MUDANCA_PRECOS_BICOS WHERE AGENDA_EVENTOS_ID = :AGENDA_EVENTOS_ID"},
                         [&](Consulta& q) { q.parametro(QStringLiteral("AGENDA_EVENTOS_ID"), e.id); }))
                return false;
        }
        const QString sigla = combustivel.leia<"Sigla">().trimmed().left(3);
        for (int32_t dia = diaDoInstante(e.inicio), ultimo = diaDoInstante(e.fim); dia <= ultimo; ++dia) {
            const int semana = ReturnNumeroDiaSemana(DiaSerialToData(dia));  // 1 Sunday
            if (e.recorrencia != 0 && e.diasSemana.mid(semana - 1, 1) != QLatin1String("T")) continue;
            for (const RegBico& b : bicos) {
                if (b.leia<"SiglaTanque">().trimmed() != sigla) continue;
                const bool ok = execute(
                    {"UPDATE OR INSERT INTO MUDANCA_PRECOS_BICOS (AGENDA_EVENTOS_ID, STATUS, EMP, COMBUSTIVEL_ID, "
                     "BICO_MAIN_ID, FUNCIONARIO_MAIN_ID, DATA_HORA_ALTERACAO, DATA_HORA_PREVISAO)",
                     "VALUES (:AGENDA_EVENTOS_ID, :STATUS, :EMP, :COMBUSTIVEL_ID, :BICO_MAIN_ID, -1, 0, "
                     ":DATA_HORA_PREVISAO) MATCHING (AGENDA_EVENTOS_ID, COMBUSTIVEL_ID, BICO_MAIN_ID, DATA_HORA_PREVISAO)"},
                    [&](Consulta& q) {
                        q.parametro(QStringLiteral("AGENDA_EVENTOS_ID"), e.id);
                        q.parametro(QStringLiteral("STATUS"), e.status);
                        q.parametro(QStringLiteral("EMP"), e.emp);
                        q.parametro(QStringLiteral("COMBUSTIVEL_ID"), e.combustivel);
                        q.parametro(QStringLiteral("BICO_MAIN_ID"), b.chave());
                        q.parametro(QStringLiteral("DATA_HORA_PREVISAO"),
                                    Valor::deInteiro(DiaSerialMinutosToSegundos(dia, 0).bruto() / Valor::Escala));
                    });
                if (!ok) return false;
            }
        }
        return true;
    }

private:
    template <typename F>
    bool execute(std::initializer_list<const char*> linhas, F&& parametros) {
        ConsultaPtr q;
        BD().FB_CriarQueryServerNaTransacao(q, t_);
        QStringList sql;
        for (const char* l : linhas) sql << QString::fromLatin1(l);
        q->definaSQL(sql);
        parametros(*q);
        return BD().FB_ExecSQL_SQL(*q);
    }

    Transacao& t_;
    int32_t ultimoEvento_ = 0;
};

}  // namespace

ResultadoAgenda ImporteAgenda(const QString& pasta, bool silencioso) {
    const QString arquivo = encontreArquivo(pasta, QString::fromLatin1(ArquivoAgenda));
    if (!QFile::exists(arquivo)) return ResultadoAgenda::SemArquivo;
    QStringList cifradas, linhas;
    std::vector<LinhaAgenda> lidas;
    bool valido = CarregueListaComControle(arquivo, cifradas, ConstantesVerificacao::ListaOpcoesP1,
                                           ConstantesVerificacao::ListaOpcoesP2) &&
                  DescriptografeLinhas(cifradas, linhas) && !linhas.isEmpty();
    for (int i = 0; valido && i < linhas.size(); ++i) {
        if (linhas[i].trimmed().isEmpty()) continue;
        const std::optional<LinhaAgenda> l = leiaLinhaAgenda(linhas[i]);
        if (l) lidas.push_back(*l);
        else valido = false;
    }
    if (!valido) {
        frmMain().SystemLog(QStringLiteral("Agenda de alteração de preços recusada: ") + arquivo);
        if (!silencioso)
            MostreErro(QStringLiteral("O arquivo da agenda de alteração de preços (W6169AGN.PEMU) está danificado ou "
                                  "incompleto e não foi importado. Peça à retaguarda que o envie novamente."));
        return ResultadoAgenda::Recusado;
    }
    if (!BD().FB_ConexaoSERVERAtiva(true)) return ResultadoAgenda::ErroSQL;
    QList<RegBico> bicos;
    ListeRegistrosBicos(bicos);
    bicos.erase(std::remove_if(bicos.begin(), bicos.end(), [](const RegBico& b) { return b.leia<"DELETED">(); }),
                bicos.end());
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!BD().FB_StartTransaction(*t)) return ResultadoAgenda::ErroSQL;
    GravacaoAgenda gravacao(*t);
    bool ok = true;
    for (const LinhaAgenda& l : lidas) {
        if (const auto* a = std::get_if<AgendaLida>(&l)) ok = gravacao.grave(*a);
        else if (const auto* e = std::get_if<EventoLido>(&l)) ok = gravacao.grave(*e, bicos);
        if (!ok) break;
    }
    if (!ok || !BD().FB_COMMIT(*t)) {
        BD().FB_ROLLBACK(*t);
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ERRO SQL"),
                                         QStringLiteral("Erro SQL/COMMIT nas tabelas AGENDA_MAIN, AGENDA_EVENTOS e "
                                                        "MUDANCA_PRECOS!"),
                                         bdOk, mrOk, 3, 0, mrOk);
        return ResultadoAgenda::ErroSQL;
    }
    QFile::remove(arquivo);
    return ResultadoAgenda::Importado;
}
