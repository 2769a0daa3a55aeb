#include "food/relatorio_comandas_canceladas.h"

#include "cash/caixas.h"
#include "common/arquivos_opcoes.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "food/frmrelatorio_food_comandascanceladas.h"
#include "registry/employees/funcionarios.h"

#include <algorithm>
#include <map>

namespace {

const QString Todos = QStringLiteral("(TODOS)");

QString E(const QString& t, int n) { return AlinheTextoEsquerda(t, n); }
QString D(const QString& t, int n) { return AlinheTextoDireita(t, n); }
QString V(Valor v) { return ValorToTexto(v); }

// "DD/MM/YY HH:MM" of a timestamp.
QString momento(Valor segundos) {
    QString data, hora;
    SegundosToDataHoraTextos(segundos, data, hora);
    return DataToDDMMAA(data) + u' ' + hora.left(5);
}

struct Grupo {
    int quantidade = 0;
    Valor soma;
};

}  // namespace

QStringList MotivosComandasCanceladas() {
    QStringList motivos;
    if (const ArquivoOpcoes* formato = ArquivoOpcoesPorNome(QStringLiteral("WC616965_MOT.PEMU"))) {
        const LeituraOpcoes leitura = LeiaArquivoOpcoes(*formato, caminho(frmMain().PastaDados, formato->nomeCopia()));
        if (leitura.lido())
            for (const QString& l : leitura.linhas) {
                if (!l.startsWith(QLatin1String("MSG_CANCELAMENTO="))) continue;
                const QString m = l.mid(l.indexOf(u'=') + 1).trimmed();
                if (!m.isEmpty()) motivos << m;
            }
    }
    if (motivos.isEmpty())
        motivos = QStringList{Todos,
                              QStringLiteral("CONSUMIDOR DESISTIU DA COMPRA"),
                              QStringLiteral("IDENTIFICAÇÃO INCORRETA DO CONSUMIDOR"),
                              QStringLiteral("IDENTIFICAÇÃO INCORRETA DO VENDEDOR"),
                              QStringLiteral("DESLIGAMENTO INDEVIDO DA MÁQUINA/QUEDA DE ENERGIA"),
                              QStringLiteral("IDENTIFICAÇÃO INCORRETA DA FORMA DE PAGAMENTO"),
                              QStringLiteral("VENDA INCORRETA DE PRODUTOS")};
    motivos.sort();
    return motivos;
}

QList<ComandaCancelada> SelecioneComandasCanceladas(const QString& dataDe, const QString& horaDe, const QString& dataAte,
                                                    const QString& horaAte, const QString& motivo,
                                                    const QList<int32_t>& funcionarios, const QList<int32_t>& caixas,
                                                    TipoRelatorioCanceladas tipo) {
    QList<ComandaCancelada> linhas;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringList{
        QStringLiteral("select DOCAUX_MAIN.VENDEDOR,"), QStringLiteral("DOCAUX_MAIN.IDENTIFICACAO,"),
        QStringLiteral("DOCAUX_MAIN.VALOR_TOTAL,"), QStringLiteral("DOCAUX_MAIN.CAIXA,"),
        QStringLiteral("DOCAUX_MAIN.MOTIVO_CANCELAMENTO,"), QStringLiteral("DOCAUX_MAIN.DATAHORA_ABERTURA,"),
        QStringLiteral("DOCAUX_MAIN.DATAHORA_FECHAMENTO,"), QStringLiteral("CAIXAS_TOTAL.CAIXA as IDX_CAIXA"),
        QStringLiteral("from DOCAUX_MAIN inner join CAIXAS_TOTAL on DOCAUX_MAIN.CAIXA = CAIXAS_TOTAL.INDEXFIELD"),
        QStringLiteral("where DOCAUX_MAIN.DATAHORA_FECHAMENTO BETWEEN :DATAHORA_1 and :DATAHORA_2"),
        QStringLiteral("and DOCAUX_MAIN.STATUS = :STATUS")});
    q->parametro(QStringLiteral("DATAHORA_1"), DataHoraToSegundos(dataDe, horaDe + QStringLiteral(":00")));
    q->parametro(QStringLiteral("DATAHORA_2"), DataHoraToSegundos(dataAte, horaAte + QStringLiteral(":59")));
    q->parametro(QStringLiteral("STATUS"), 9);
    if (!q->abra()) return linhas;
    for (; !q->eof(); q->proximo()) {
        ComandaCancelada c;
        c.vendedor = q->campo(QStringLiteral("VENDEDOR")).inteiro();
        c.identificacao = q->campo(QStringLiteral("IDENTIFICACAO")).texto();
        c.total = q->campo(QStringLiteral("VALOR_TOTAL")).valor();
        c.motivo = q->campo(QStringLiteral("MOTIVO_CANCELAMENTO")).texto();
        c.abertura = q->campo(QStringLiteral("DATAHORA_ABERTURA")).valor();
        c.fechamento = q->campo(QStringLiteral("DATAHORA_FECHAMENTO")).valor();
        c.caixa = q->campo(QStringLiteral("IDX_CAIXA")).inteiro();
        if ((motivo == Todos || c.motivo == motivo) && funcionarios.contains(c.vendedor) && caixas.contains(c.caixa))
            linhas << c;
    }
    if (tipo == TipoRelatorioCanceladas::PorMotivo)
        std::stable_sort(linhas.begin(), linhas.end(), [](const auto& a, const auto& b) { return a.motivo < b.motivo; });
    else
        std::stable_sort(linhas.begin(), linhas.end(), [](const auto& a, const auto& b) { return a.vendedor < b.vendedor; });
    return linhas;
}

QStringList LinhasComandasCanceladas(const QList<ComandaCancelada>& linhas, TipoRelatorioCanceladas tipo,
                                     const std::function<QString(int32_t)>& nome) {
    QStringList r;
    Valor total;
    for (const ComandaCancelada& c : linhas) total += c.total;
    const int n = int(linhas.size());
    if (tipo == TipoRelatorioCanceladas::Analitico) {
        r << E(QStringLiteral("CANCELAMENTO DE COMANDAS"), 47) << E(QStringLiteral("(ANALÍTICO)"), 47) << QStringLiteral(" ");
        r << QStringLiteral("ABERTURA       RESPONSÁVEL  COMANDA    VALOR R$") << QString(47, u'-')
          << QStringLiteral("CANCELAMENTO   MOTIVO") << QString(47, u'-');
        Grupo g;
        const auto subtotal = [&] {
            r << E(QString::number(g.quantidade), 2) +
                     (g.quantidade == 1 ? QStringLiteral(" COMANDA CANCELADA ") + D(V(g.soma), 26)
                                        : QStringLiteral(" COMANDAS CANCELADAS ") + D(V(g.soma), 24));
        };
        for (int i = 0; i < n; ++i) {
            const ComandaCancelada& c = linhas[i];
            if (i > 0 && c.vendedor != linhas[i - 1].vendedor) {
                subtotal();
                g = Grupo();
            }
            if (i > 0) r << QStringLiteral(" ");
            r << momento(c.abertura) + u' ' + E(nome(c.vendedor), 14) + D(c.identificacao, 6) + D(V(c.total), 12);
            r << momento(c.fechamento) + u' ' + E(c.motivo, 32);
            ++g.quantidade;
            g.soma += c.total;
        }
        subtotal();
        r << QString(47, u'-');
        r << E(QString::number(n), 2) +
                 (n > 1 ? QStringLiteral(" COMANDAS CANCELADAS      TOTAL R$ ") : QStringLiteral(" COMANDA CANCELADA      TOTAL R$   ")) +
                 D(V(total), 10);
        return r;
    }
    const bool porMotivo = tipo == TipoRelatorioCanceladas::PorMotivo;
    r << E(QStringLiteral("CANCELAMENTO DE COMANDAS"), 48)
      << E(porMotivo ? QStringLiteral("(SUMARIZADO POR MOTIVO)") : QStringLiteral("(SUMARIZADO POR FUNCIONÁRIO)"), 48)
      << QStringLiteral(" ")
      << (porMotivo ? QStringLiteral("MOTIVO                          QTD     VALOR R$")
                    : QStringLiteral("FUNCIONÁRIO                   QTD       VALOR R$"))
      << QString(48, u'-');
    // Groups in the rows' order, which the selection sorted.
    QList<std::pair<QString, Grupo>> grupos;
    for (int i = 0; i < n; ++i) {
        const ComandaCancelada& c = linhas[i];
        const bool novo = i == 0 || (porMotivo ? c.motivo != linhas[i - 1].motivo : c.vendedor != linhas[i - 1].vendedor);
        if (novo) grupos.append({porMotivo ? c.motivo : nome(c.vendedor), Grupo()});
        ++grupos.last().second.quantidade;
        grupos.last().second.soma += c.total;
    }
    for (const auto& [texto, g] : std::as_const(grupos))
        r << (porMotivo ? E(texto, 27) + D(QString::number(g.quantidade), 6)
                        : E(texto, 30) + D(QString::number(g.quantidade), 3)) +
                 D(V(g.soma), 15);
    r << QString(48, u'-');
    r << E(QStringLiteral("TOTAIS"), 30) + D(QString::number(n), 3) + D(V(total), 15);
    return r;
}

QStringList RelatorioComandasCanceladas::tipos() {
    return {QStringLiteral("ANALÍTICO"), QStringLiteral("SUMARIZADO POR FUNCIONÁRIO "), QStringLiteral("SUMARIZADO POR MOTIVO")};
}

void RelatorioComandasCanceladas::Carregue() {
    QStringList indices, codigosPemu, codigos, nomes;
    ListeFuncionarios(false, indices, codigosPemu, codigos, nomes);
    funcionarios_.clear();
    nomes_.clear();
    for (int i = 0; i < nomes.size(); ++i) {
        nomes_.append({TextoToInteiro(codigosPemu.value(i)), nomes[i]});
        funcionarios_ << LinhaMarcavel{true, nomes[i], TextoToInteiro(codigosPemu.value(i))};
    }
    std::stable_sort(funcionarios_.begin(), funcionarios_.end(),
                     [](const LinhaMarcavel& a, const LinhaMarcavel& b) { return a.texto < b.texto; });
    turnos_.clear();
    QList<RegCaixa> caixas;
    if (ListeCaixas(caixas))
        for (const RegCaixa& c : std::as_const(caixas))
            if (!c.leia<"DELETED">()) turnos_ << LinhaMarcavel{true, c.leia<"DESCRICAO">(), c.leia<"INDEXFIELD">()};
    motivos_ = MotivosComandasCanceladas();
    motivo = 0;
    tipo = 0;
    foco_ = Campo::Turnos;
}

void RelatorioComandasCanceladas::alterne(QList<LinhaMarcavel>& grade, int linha) {
    if (linha >= 0 && linha < grade.size()) grade[linha].marcada = !grade[linha].marcada;
}

void RelatorioComandasCanceladas::marqueTodas(QList<LinhaMarcavel>& grade, bool marcada) {
    for (LinhaMarcavel& l : grade) l.marcada = marcada;
}

void RelatorioComandasCanceladas::saiaData(bool ate) {
    QString& d = ate ? dataAte : dataDe;
    d = AjusteData(d);
}

void RelatorioComandasCanceladas::saiaHora(bool ate) {
    QString& h = ate ? horaAte : horaDe;
    if (QString(h).remove(u':').trimmed().isEmpty()) h = ate ? QStringLiteral("23:59") : QStringLiteral("00:00");
    else h = AjusteHoraDigitada(h);
}

bool RelatorioComandasCanceladas::Processe() {
    const auto marcadas = [](const QList<LinhaMarcavel>& grade) {
        QList<int32_t> r;
        bool alguma = false;
        for (const LinhaMarcavel& l : grade)
            if (l.marcada) {
                alguma = true;
                if (l.codigo > 0) r << l.codigo;
            }
        return std::pair{alguma, r};
    };
    const auto [algumTurno, caixas] = marcadas(turnos_);
    const auto [algumFuncionario, funcionarios] = marcadas(funcionarios_);
    const auto recuse = [this](Campo c, const QString& mensagem) {
        MostreInformacao(mensagem);
        foco_ = c;
        return false;
    };
    if (!algumTurno) return recuse(Campo::Turnos, QStringLiteral("Nenhum turno selecionado!"));
    if (!algumFuncionario) return recuse(Campo::Funcionarios, QStringLiteral("Nenhum funcionário selecionado!"));
    if (motivo < 0 || motivo >= motivos_.size()) return recuse(Campo::Motivo, QStringLiteral("Selecione o motivo do cancelamento."));
    if (tipo < 0 || tipo > 2) return recuse(Campo::Tipo, QStringLiteral("Selecione o tipo do relatório."));
    if (!PeriodoValido(dataDe, dataAte)) return recuse(Campo::DataDe, QStringLiteral("Período para processamento inválido!"));
    // An empty hour box takes its default as on leaving it; a typed one is judged as it stands.
    for (QString* h : {&horaDe, &horaAte})
        if (QString(*h).remove(u':').trimmed().isEmpty()) saiaHora(h == &horaAte);
    if (!HoraValida(horaDe)) return recuse(Campo::HoraDe, QStringLiteral("Hora inválida!"));
    if (!HoraValida(horaAte)) return recuse(Campo::HoraAte, QStringLiteral("Hora inválida!"));
    const auto t = TipoRelatorioCanceladas(tipo);
    const QList<ComandaCancelada> linhas =
        SelecioneComandasCanceladas(dataDe, horaDe, dataAte, horaAte, motivos_[motivo], funcionarios, caixas, t);
    if (linhas.isEmpty()) {
        MostreInformacao(QStringLiteral("Não foram encontradas comandas canceladas."));
        return true;
    }
    const auto nome = [this](int32_t codigo) {
        for (const auto& [c, n] : std::as_const(nomes_))
            if (c == codigo) return n;
        return QString();
    };
    TfrmShowMemo_ECF::MostreRelatorioLista(LinhasComandasCanceladas(linhas, t, nome),
                                           QStringLiteral("COMANDAS CANCELADAS.TXT"), QStringLiteral("COMANDAS CANCELADAS."),
                                           false);
    return true;
}

void ExecuteComandasCanceladas() {
    static bool aberto = false;
    if (aberto) return;
    aberto = true;
    RelatorioComandasCanceladas logica;
    logica.Carregue();
    {
        TfrmRelatorio_FOOD_ComandasCanceladas tela(logica);
        operador().exibaModal(tela, QLatin1String(TfrmRelatorio_FOOD_ComandasCanceladas::Nome));
    }
    aberto = false;
}
