#include "pumps/agenda_precos.h"

#include "common/arquivo_texto.h"
#include "common/arquivos_opcoes.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/estado.h"
#include "common/lista_arquivos.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "pumps/comandos_automacao.h"
#include "registry/employees/funcionarios.h"
#include "registry/exportacao_bd.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"

#include <QDate>
#include <QCoreApplication>

#include <algorithm>

namespace {

QString envolva(const QStringList& campos) {
    QString r;
    for (const QString& c : campos) r += DelimitadorCampos + c + DelimitadorCampos;
    return r;
}

QStringList separe(const QString& linha) {
    QStringList campos;
    SepareCampos(DelimitadorCampos, linha, campos);
    return campos;
}

QString segundosTexto(Valor v) { return QString::number(v.bruto() / Valor::Escala); }

Valor hojeMeiaNoite() { return DiaSerialMinutosToSegundos(ReturnDiaSerialHoje(), 0); }

QString dataHoraAgora() { return ReturnDataAtual() + ' ' + ReturnHoraAtual(); }

QString nomeFuncionario(int32_t indice) {
    RegFuncionario f;
    return indice > 0 && ReturnFuncionario_ByIndex(f, indice) ? f.leia<"NOME">() : QString();
}

// One set of log entries, first to the nozzle's cash-register log, then to the system log.
void registreAgenda(int32_t bico, const std::function<QString()>& linha) {
    EstadoMain& e = frmMain();
    const QString titulo = QStringLiteral("AGENDA DE ALTERAÇÃO DE PREÇOS POR BICO");
    e.CaixaLog(bico, titulo);
    e.CaixaLog(bico, linha());
    e.CaixaLog(bico, QString());
    e.SystemLog(titulo);
    e.SystemLog(linha());
    e.SystemLog(QString());
}

QString linhaEvento(const Consulta& q) {
    const auto t = [&](const char* c) { return q.campo(QString::fromLatin1(c)).texto().trimmed(); };
    const auto n = [&](const char* c) { return segundosTexto(q.campo(QString::fromLatin1(c)).valor()); };
    return envolva({t("INDEXFIELD_MAIN"), t("DONO_ID"), t("DESCRICAO_MAIN"), t("INDEXFIELD"), t("AGENDA_MAIN_ID"),
                    n("DATA_HORA_INI"), n("DATA_HORA_FIM"), t("TIPO_EVENTO"), t("TIPO_EVENTO_ID"), t("DESCRICAO"),
                    t("DESCTURNO"), t("TIPO_ALT_PRECO_COMB"), QStringLiteral("0")});
}

const QStringList ColunasEvento{
    QStringLiteral("select AGENDA_MAIN.INDEXFIELD as INDEXFIELD_MAIN, AGENDA_MAIN.DONO_ID, AGENDA_MAIN.DESCRICAO as "
                   "DESCRICAO_MAIN,"),
    QStringLiteral("AGENDA_EVENTOS.INDEXFIELD, AGENDA_EVENTOS.AGENDA_MAIN_ID, AGENDA_EVENTOS.DATA_HORA_INI, "
                   "AGENDA_EVENTOS.DATA_HORA_FIM,"),
    QStringLiteral("AGENDA_EVENTOS.TIPO_EVENTO, AGENDA_EVENTOS.TIPO_EVENTO_ID, AGENDA_EVENTOS.DESCRICAO, "
                   "AGENDA_EVENTOS.DESCTURNO, AGENDA_EVENTOS.TIPO_ALT_PRECO_COMB"),
};

bool conexaoServidor(bool avisar) { return BD().FB_ConexaoSERVERAtiva(avisar); }

// A till that has sold: an empty option file is then a failed update, not a new station.
bool temCupons() {
    if (!BD().FB_ConexaoValida(&BD().IB_Connection)) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryLocal(q, t);
    return BD().FB_OpenSQL({QStringLiteral("select first 1 INDEXFIELD from CUPOM_MAIN")}, *q) && !q->eof();
}

}  // namespace

// ------------------------------------------------------------------ options

bool OpcoesAgendaPrecos::permite(const char* prefixo, int32_t codigoPemu) const {
    return Linhas.contains(QString::fromLatin1(prefixo) + QString::number(codigoPemu));
}

OpcoesAgendaPrecos& opcoesAgendaPrecos() {
    static OpcoesAgendaPrecos o;
    return o;
}

void CarregueProgramacaoPrecos() {
    OpcoesAgendaPrecos& o = opcoesAgendaPrecos();
    o = OpcoesAgendaPrecos();
    QStringList linhas;
    if (!ObtenhaArquivoOpcoes(QStringLiteral("WC6169098.PEMU"),
                              QStringLiteral("Falha na atualização das configurações de programação de alteração de preços."),
                              3, linhas, &temCupons))
        return;
    o.Ativa = OpcaoTF(linhas[0]);
    o.LoginRegistrar = OpcaoTF(linhas[1]);
    o.LoginCancelar = OpcaoTF(linhas[2]);
    for (const QString& l : linhas) o.Linhas << l.trimmed();
}

// ------------------------------------------------------------------ look-ups

bool BusquePrecoProgramado(const QString& turno, bool abertura, QStringList& linhas, Valor dia) {
    linhas.clear();
    if (!conexaoServidor(false)) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    QStringList sql = ColunasEvento;
    sql[2] += QStringLiteral(", AGENDA_EVENTOS.RECORRENCIA, AGENDA_EVENTOS.DIAS_SEMANA");
    sql << QStringLiteral("from AGENDA_EVENTOS")
        << QStringLiteral("join AGENDA_MAIN on AGENDA_EVENTOS.AGENDA_MAIN_ID = AGENDA_MAIN.INDEXFIELD")
        << QStringLiteral("join MUDANCA_PRECOS_BICOS on AGENDA_EVENTOS.INDEXFIELD = MUDANCA_PRECOS_BICOS.AGENDA_EVENTOS_ID "
                          "AND MUDANCA_PRECOS_BICOS.DATA_HORA_PREVISAO = :DATA_HORA_INI AND MUDANCA_PRECOS_BICOS.STATUS = 0")
        << QStringLiteral("where AGENDA_EVENTOS.DELETED = 'F'") << QStringLiteral("and AGENDA_EVENTOS.TIPO_EVENTO = 101")
        << QStringLiteral("and AGENDA_EVENTOS.TIPO_ALT_PRECO_COMB = :TIPO_ALT_PRECO_COMB")
        << QStringLiteral("and AGENDA_EVENTOS.DESCTURNO = :TURNO")
        << QStringLiteral("and ((AGENDA_EVENTOS.DATA_HORA_INI = :DATA_HORA_INI and AGENDA_EVENTOS.RECORRENCIA = 0)")
        << QStringLiteral("or (AGENDA_EVENTOS.RECORRENCIA = 1")
        << QStringLiteral("and :DATA_HORA_INI between AGENDA_EVENTOS.DATA_HORA_INI and AGENDA_EVENTOS.DATA_HORA_FIM")
        << QStringLiteral("and SUBSTRING(AGENDA_EVENTOS.DIAS_SEMANA") << QStringLiteral("from")
        << QStringLiteral("(select EXTRACT(WEEKDAY") << QStringLiteral("from CAST(:DATA_DIA as DATE))")
        << QStringLiteral("from RDB$DATABASE) + 1") << QStringLiteral("for 1) = 'T'))")
        << QStringLiteral("order by AGENDA_EVENTOS.DATA_HORA_INI");
    q->definaSQL(sql);
    q->parametro(QStringLiteral("TIPO_ALT_PRECO_COMB"), abertura ? 1 : 2);
    q->parametro(QStringLiteral("TURNO"), turno);
    q->parametro(QStringLiteral("DATA_HORA_INI"), Valor::deInteiro(dia.bruto() / Valor::Escala));
    QString data, hora;
    SegundosToDataHoraTextos(dia, data, hora);
    // The day as a date value, never as text the engine might read month first.
    q->parametro(QStringLiteral("DATA_DIA"), QDate::fromString(data, QStringLiteral("dd/MM/yyyy")));
    if (!BD().FB_OpenQuery(*q) || q->eof()) return false;
    linhas << linhaEvento(*q);
    return true;
}

bool BusquePrecosProgramadosHorario(QStringList& linhas, Valor agora) {
    linhas.clear();
    if (!conexaoServidor(false)) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    QStringList sql = ColunasEvento;
    sql << QStringLiteral("from AGENDA_EVENTOS")
        << QStringLiteral("join AGENDA_MAIN on AGENDA_EVENTOS.AGENDA_MAIN_ID = AGENDA_MAIN.INDEXFIELD")
        << QStringLiteral("where AGENDA_EVENTOS.DELETED = 'F'") << QStringLiteral("and AGENDA_EVENTOS.TIPO_EVENTO = 101")
        << QStringLiteral("and AGENDA_EVENTOS.TIPO_ALT_PRECO_COMB = 0")
        << QStringLiteral("and AGENDA_EVENTOS.DATA_HORA_CONCLUSAO = 0")
        << QStringLiteral("and AGENDA_EVENTOS.DATA_HORA_INI <= :DATA_HORA_INI")
        << QStringLiteral("order by AGENDA_EVENTOS.DATA_HORA_INI");
    q->definaSQL(sql);
    q->parametro(QStringLiteral("DATA_HORA_INI"), Valor::deInteiro(agora.bruto() / Valor::Escala));
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) linhas << linhaEvento(*q);
    return !linhas.isEmpty();
}

bool BusqueBicosMudanca(int32_t evento, Valor dia, QStringList& linhas) {
    linhas.clear();
    if (evento < 0 || !conexaoServidor(false)) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL({QStringLiteral("select MUDANCA_PRECOS.AGENDA_EVENTOS_ID, MUDANCA_PRECOS_BICOS.STATUS, MUDANCA_PRECOS.EMP, "
                                 "MUDANCA_PRECOS.COMBUSTIVEL_ID,"),
                  QStringLiteral("MUDANCA_PRECOS.COMBUSTIVEL_VALOR, MUDANCA_PRECOS.COMBUSTIVEL_VALOR_MARGEM, "
                                 "MUDANCA_PRECOS.COMBUSTIVEL_PERC_MARGEM,"),
                  QStringLiteral("MUDANCA_PRECOS.DIFERENCIADO_VALOR, MUDANCA_PRECOS.DIFERENCIADO_VALOR_MARGEM, "
                                 "MUDANCA_PRECOS.DIFERENCIADO_PERC_MARGEM, MUDANCA_PRECOS_BICOS.BICO_MAIN_ID"),
                  QStringLiteral("from MUDANCA_PRECOS"),
                  QStringLiteral("join MUDANCA_PRECOS_BICOS on MUDANCA_PRECOS.AGENDA_EVENTOS_ID = "
                                 "MUDANCA_PRECOS_BICOS.AGENDA_EVENTOS_ID"),
                  QStringLiteral("and MUDANCA_PRECOS.EMP = MUDANCA_PRECOS_BICOS.EMP"),
                  QStringLiteral("and MUDANCA_PRECOS.COMBUSTIVEL_ID = MUDANCA_PRECOS_BICOS.COMBUSTIVEL_ID"),
                  QStringLiteral("where MUDANCA_PRECOS.AGENDA_EVENTOS_ID = :AGENDA_EVENTOS_ID"),
                  QStringLiteral("and MUDANCA_PRECOS_BICOS.DATA_HORA_PREVISAO = :DATA_HORA_PREVISAO"),
                  QStringLiteral("order by MUDANCA_PRECOS_BICOS.STATUS, MUDANCA_PRECOS_BICOS.BICO_MAIN_ID, "
                                 "MUDANCA_PRECOS_BICOS.COMBUSTIVEL_ID")});
    q->parametro(QStringLiteral("AGENDA_EVENTOS_ID"), evento);
    q->parametro(QStringLiteral("DATA_HORA_PREVISAO"), Valor::deInteiro(dia.bruto() / Valor::Escala));
    if (!BD().FB_OpenQuery(*q)) return false;
    bool pendente = false;
    for (; !q->eof(); q->proximo()) {
        QStringList c;
        for (const char* col : {"AGENDA_EVENTOS_ID", "STATUS", "EMP", "COMBUSTIVEL_ID"})
            c << QString::number(q->campo(QString::fromLatin1(col)).inteiro());
        for (const char* col : {"COMBUSTIVEL_VALOR", "COMBUSTIVEL_VALOR_MARGEM", "COMBUSTIVEL_PERC_MARGEM",
                                "DIFERENCIADO_VALOR", "DIFERENCIADO_VALOR_MARGEM", "DIFERENCIADO_PERC_MARGEM"})
            c << ValorToTexto3Dec(q->campo(QString::fromLatin1(col)).valor());
        c << QString::number(q->campo(QStringLiteral("BICO_MAIN_ID")).inteiro());
        if (c[CampoBicoMudanca::Status].toInt() == 0) pendente = true;
        linhas << envolva(c);
    }
    return pendente;
}

void MarqueStatusMudancaPreco(int32_t evento) {
    if (evento <= 0 || !conexaoServidor(true)) return;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL({QStringLiteral("update MUDANCA_PRECOS"), QStringLiteral("set STATUS = :STATUS"),
                  QStringLiteral("where AGENDA_EVENTOS_ID = :AGENDA_EVENTOS_ID")});
    q->parametro(QStringLiteral("STATUS"), 1);
    q->parametro(QStringLiteral("AGENDA_EVENTOS_ID"), evento);
    BD().FB_EXECSQLPROTECTED_Query(*q, *t);
    q->definaSQL({QStringLiteral("update AGENDA_EVENTOS"), QStringLiteral("set DATA_HORA_CONCLUSAO = :DATA_HORA_CONCLUSAO"),
                  QStringLiteral("where INDEXFIELD = :INDEXFIELD")});
    q->parametro(QStringLiteral("DATA_HORA_CONCLUSAO"), Valor::deInteiro(ReturnSegundosAgora().bruto() / Valor::Escala));
    q->parametro(QStringLiteral("INDEXFIELD"), evento);
    BD().FB_EXECSQLPROTECTED_Query(*q, *t);
}

// ------------------------------------------------------------------ nozzle states

namespace {

// Moves one nozzle of the event from one state to another; the rows changed (0: another till
// moved it first), -1 when the statement failed.
int mudeEstadoBico(const LinhaMudancaPreco& l, int de, int para, int32_t funcionario, Valor quando, Valor dia) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL({QStringLiteral("update MUDANCA_PRECOS_BICOS"), QStringLiteral("set STATUS = :STATUS,"),
                  QStringLiteral("FUNCIONARIO_MAIN_ID = :FUNCIONARIO_MAIN_ID,"),
                  QStringLiteral("DATA_HORA_ALTERACAO = :DATA_HORA_ALTERACAO"),
                  QStringLiteral("where AGENDA_EVENTOS_ID = :AGENDA_EVENTOS_ID"), QStringLiteral("and EMP = :EMP"),
                  QStringLiteral("and COMBUSTIVEL_ID = :COMBUSTIVEL_ID"), QStringLiteral("and STATUS = :DE"),
                  QStringLiteral("and BICO_MAIN_ID = :BICO_MAIN_ID"),
                  QStringLiteral("and DATA_HORA_PREVISAO = :DATA_HORA_PREVISAO")});
    q->parametro(QStringLiteral("STATUS"), para);
    q->parametro(QStringLiteral("FUNCIONARIO_MAIN_ID"), funcionario);
    q->parametro(QStringLiteral("DATA_HORA_ALTERACAO"), Valor::deInteiro(quando.bruto() / Valor::Escala));
    q->parametro(QStringLiteral("AGENDA_EVENTOS_ID"), l.evento);
    q->parametro(QStringLiteral("EMP"), l.emp);
    q->parametro(QStringLiteral("COMBUSTIVEL_ID"), l.combustivelId);
    q->parametro(QStringLiteral("DE"), de);
    q->parametro(QStringLiteral("BICO_MAIN_ID"), l.bicoMain);
    q->parametro(QStringLiteral("DATA_HORA_PREVISAO"), Valor::deInteiro(dia.bruto() / Valor::Escala));
    if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) return -1;
    return q->linhasAfetadas();
}

bool atualizeProdutoCombustivel(int32_t combustivelId, Valor preco) {
    RegCombustivel c;
    RegProduto p;
    if (!ReturnCombustivel_ByIndex(combustivelId, c) ||
        !ReturnProdutoMain_ByCodigoPemu(c.leia<"INDEXFIELD">(), 1, p))
        return false;
    p.grave<"VENDA">(preco);
    p.grave<"VENDAFINAL">(preco);
    // Rewritten in its place: a failed write never leaves the fuel without its product.
    return SaveProdutoComIndices(p) == ResultadoProduto::Ok;
}

}  // namespace

bool GraveStatusBicos(const std::vector<LinhaMudancaPreco>& selecionados, int status, int32_t funcionario, Valor dia) {
    if (!conexaoServidor(true)) return false;
    const Valor agora = ReturnSegundosAgora();
    bool algum = false;
    for (const LinhaMudancaPreco& l : selecionados) {
        RegBico b;
        if (!ReturnBico_ByCodigoVenda(l.bico, b)) continue;
        LinhaMudancaPreco alvo = l;
        alvo.bicoMain = b.chave();
        if (mudeEstadoBico(alvo, 0, status, funcionario, agora, dia) > 0) algum = true;
        if (status == 2)
            registreAgenda(l.bico, [&] {
                return dataHoraAgora() + QStringLiteral(" - CANCELAMENTO: Bico ") + QString::number(l.bico) +
                       QStringLiteral(" CANCELADA atualização para valor ") + ValorToTextoMilhar(3, l.precoNovo) +
                       QStringLiteral(". Usuario BD: ") + QString::number(funcionario) + QStringLiteral(". Nome ByCod: ") +
                       nomeFuncionario(funcionario);
            });
    }
    return algum;
}

int RegistreAlteracoes(const std::vector<LinhaMudancaPreco>& selecionados, int32_t funcionario, Valor dia) {
    EstadoMain& e = frmMain();
    if (selecionados.empty() || !conexaoServidor(true)) return 0;
    e.ProcessandoAbrir(
        QStringLiteral("Registrando alterações de preços para os bicos selecionados (AUTOMAÇÃO), aguarde..."));
    e.ProcessandoProgresso(0);
    std::vector<std::pair<int32_t, Valor>> combustiveis;
    int aplicados = 0, feitos = 0;
    for (const LinhaMudancaPreco& l : selecionados) {
        const Valor agora = ReturnSegundosAgora();
        // Claimed first: another till applying the same event skips what this one took.
        const int tomado = mudeEstadoBico(l, 0, 1, funcionario, agora, dia);
        bool ok = false;
        if (tomado > 0) {
            ok = Qevo_SetPreco(l.bico, 0, l.precoNovo);
            if (!ok) mudeEstadoBico(l, 1, 0, -1, Valor(), dia);
        }
        if (tomado != 0) {
            if (ok) {
                ++aplicados;
                if (std::none_of(combustiveis.begin(), combustiveis.end(),
                                 [&](const auto& c) { return c.first == l.combustivelId; }))
                    combustiveis.emplace_back(l.combustivelId, l.precoNovo);
            }
            registreAgenda(l.bico, [&] {
                return dataHoraAgora() + (ok ? QStringLiteral(" - SUCESSO: Bico ") : QStringLiteral(" - ERRO: Bico ")) +
                       QString::number(l.bico) +
                       (ok ? QStringLiteral(" atualizado para valor ") : QStringLiteral(" NÃO atualizado para valor ")) +
                       ValorToTextoMilhar(3, l.precoNovo) + QStringLiteral(". Usuario BD: ") +
                       QString::number(funcionario) + QStringLiteral(". Nome ByCod: ") + nomeFuncionario(funcionario);
            });
        }
        e.ProcessandoProgresso(int(++feitos * 100 / int(selecionados.size())));
    }
    if (aplicados > 0) e.ProcessandoProgresso(100);
    if (!combustiveis.empty()) {
        e.ProcessandoAbrir(
            QStringLiteral("Registrando alterações de preços para os bicos selecionados (PDV), aguarde..."));
        int n = 0;
        for (const auto& [id, preco] : combustiveis) {
            if (!atualizeProdutoCombustivel(id, preco))
                e.SystemLog(QStringLiteral("Agenda de preços: produto do combustível ") + QString::number(id) +
                            QStringLiteral(" não atualizado para ") + ValorToTexto3Dec(preco));
            e.ProcessandoProgresso(int(++n * 100 / int(combustiveis.size())));
        }
        e.ProcessandoAbrir(QStringLiteral(
            "Registrando alterações de preços para os bicos selecionados (Banco de dados - PDV), aguarde..."));
        if (e.BDServerConectado && !ExporteProdutosParaBD())
            e.SystemLog(QStringLiteral("Agenda de preços: produtos não copiados para o banco de dados"));
        e.ProcessandoProgresso(100);
    }
    e.ProcessandoFechar();
    return aplicados;
}

// ------------------------------------------------------------------ the screen's logic

int AlteracaoPrecos::prepare(int modo, const QStringList& linhasEvento, Valor dia) {
    eventoLinhas_ = linhasEvento;
    const QStringList c = separe(linhasEvento.value(0));
    QString dataIni, horaIni, dataFim, horaFim;
    SegundosToDataHoraTextos(Valor::deInteiro(c.value(CampoEvento::Inicio).toLongLong()), dataIni, horaIni);
    limite_ = Valor::deInteiro(c.value(CampoEvento::Limite).toLongLong());
    SegundosToDataHoraTextos(limite_, dataFim, horaFim);
    escPermitido_ = true;
    carregando_ = true;
    dia_ = dia > Valor() ? dia : hojeMeiaNoite();
    if (modo == Horario) {
        automatico_ = true;
        timerAtivo_ = true;
        rotulo_ = QStringLiteral("FOI IDENTIFICADO UMA PROGRAMAÇÃO DE ALTERAÇÃO DE PREÇO DE COMBUSTÍVEL A SER REALIZADA ") +
                  dataIni + QStringLiteral(" A PARTIR DAS ") + horaIni.left(5) +
                  QStringLiteral(" COM LIMITE DE ALTERAÇÃO ATÉ ") +
                  (dataFim == ReturnDataAtual() ? QString() : dataFim + ' ') + QStringLiteral("ÀS ") + horaFim.left(5) +
                  '.';
    } else {
        automatico_ = false;
        timerAtivo_ = false;
        rotulo_ = (modo == Abertura
                       ? QStringLiteral("ALTERAÇÃO DE PREÇO DE COMBUSTÍVEL A SER REALIZADA NA ABERTURA DO CAIXA ")
                       : QStringLiteral("ALTERAÇÃO DE PREÇO DE COMBUSTÍVEL A SER REALIZADA NO FECHAMENTO DO CAIXA ")) +
                  c.value(CampoEvento::Turno) + '.';
    }
    evento_ = c.value(CampoEvento::Id).toInt();
    return recarregue() ? 0 : 1;
}

bool AlteracaoPrecos::recarregue() {
    QStringList bicos;
    if (!BusqueBicosMudanca(evento_, dia_, bicos)) {
        linhas_.clear();
        MarqueStatusMudancaPreco(evento_);
        return false;
    }
    linhas_.clear();
    for (const QString& linha : bicos) {
        const QStringList c = separe(linha);
        RegBico b;
        if (!ReturnBico_ByIndex(c.value(CampoBicoMudanca::BicoMain).toInt(), b)) continue;
        LinhaMudancaPreco l;
        l.status = c.value(CampoBicoMudanca::Status).toInt();
        l.marcado = l.status == 0;
        l.bico = b.leia<"CodigoVenda">();
        l.combustivel = ReturnDescricaoCombustivel_ByBico(b.chave());
        RegProduto p;
        l.precoAtual = ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p) ? p.leia<"VENDAFINAL">() : Valor();
        l.precoNovo = TextoToValor3Dec(c.value(b.leia<"PrecoDiferenciado">() ? CampoBicoMudanca::ValorDiferenciado
                                                                             : CampoBicoMudanca::Valor));
        l.evento = c.value(CampoBicoMudanca::Evento).toInt();
        l.emp = c.value(CampoBicoMudanca::Emp).toInt();
        l.combustivelId = c.value(CampoBicoMudanca::Combustivel).toInt();
        l.bicoMain = b.chave();
        l.hexa = b.leia<"Hexa">();
        linhas_.push_back(l);
    }
    carregando_ = false;
    return true;
}

void AlteracaoPrecos::alterne(int linha) {
    if (linha < 0 || linha >= int(linhas_.size()) || linhas_[size_t(linha)].status != 0) return;
    linhas_[size_t(linha)].marcado = !linhas_[size_t(linha)].marcado;
}

void AlteracaoPrecos::marqueTodos(bool marcar) {
    for (LinhaMudancaPreco& l : linhas_) l.marcado = marcar && l.status == 0;
}

std::vector<LinhaMudancaPreco> AlteracaoPrecos::selecionados() const {
    std::vector<LinhaMudancaPreco> r;
    for (const LinhaMudancaPreco& l : linhas_)
        if (l.marcado && l.status == 0) r.push_back(l);
    return r;
}

bool AlteracaoPrecos::autorize(bool registrar, int32_t& funcionario) {
    const OpcoesAgendaPrecos& o = opcoesAgendaPrecos();
    funcionario = -1;
    if (!(registrar ? o.LoginRegistrar : o.LoginCancelar)) return true;
    const int indice = TfrmSenha_Func::PecaLogin(QStringLiteral("Identifique-se"));
    if (indice <= 0) return false;
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice) || !o.permite(registrar ? "REG=" : "CAN=", f.leia<"CODIGOPEMU">())) {
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("Informação"),
            registrar ? QStringLiteral("Usuário não tem permissão para registrar alteração agendada de preço de combustíveis.")
                      : QStringLiteral("Usuário não tem permissão para cancelar alteração agendada de preço de combustíveis."),
            bdOk, mrOk, 0, 0, 0);
        return false;
    }
    funcionario = indice;
    return true;
}

bool AlteracaoPrecos::aplique(int32_t funcionario) {
    const std::vector<LinhaMudancaPreco> s = selecionados();
    if (s.empty()) return false;
    RegistreAlteracoes(s, funcionario, dia_);
    return !recarregue();
}

bool AlteracaoPrecos::registre() {
    if (selecionados().empty()) return false;
    int32_t funcionario = -1;
    if (!autorize(true, funcionario)) return false;
    return aplique(funcionario);
}

bool AlteracaoPrecos::cancele() {
    const std::vector<LinhaMudancaPreco> s = selecionados();
    if (s.empty()) return false;
    int32_t funcionario = -1;
    if (!autorize(false, funcionario)) return false;
    GraveStatusBicos(s, 2, funcionario, dia_);
    return !recarregue();
}

bool AlteracaoPrecos::tique(Valor agora) {
    if (!timerAtivo_ || carregando_ || !automatico_ || agora < limite_) return false;
    timerAtivo_ = false;
    TfrmMyTimerDialog::MostreDialogo(
        QStringLiteral("ATENÇÃO"),
        QStringLiteral("Esgotado o tempo limite para atualização de preços.\rA atualização terá início imediato."), bdOk,
        mrOk, 5, 5, mrOk);
    frmMain().SystemLog(QStringLiteral("Iniciando atualização automática de preços de combustíveis por esgotamento de "
                                       "tempo limite do agendamento ID ") +
                        QString::number(evento_));
    escPermitido_ = false;
    marqueTodos(true);
    return aplique(-1);
}

TelasAgendaPrecos& telasAgendaPrecos() {
    static TelasAgendaPrecos t;
    return t;
}

int ExecuteAlteracaoPrecos(int modo, const QStringList& linhasEvento, Valor dia) {
    AlteracaoPrecos logica;
    if (logica.prepare(modo, linhasEvento, dia) == 1) return 1;
    const TelasAgendaPrecos& telas = telasAgendaPrecos();
    return telas.exibaTela ? telas.exibaTela(logica) : 2;
}

// ------------------------------------------------------------------ the timed check

VerificacaoAgendaPrecos& verificacaoAgendaPrecos() {
    static VerificacaoAgendaPrecos v;
    return v;
}

void VerificacaoAgendaPrecos::reinicie() {
    const Valor inicio = ReturnSegundosMonotonicos();
    eventos_.clear();
    proximaBusca_ = inicio + Valor::deInteiro(20);
    proximoAviso_ = inicio;
    intervalo_ = Valor::deInteiro(20);
    iniciado_ = true;
}

QString TextoAvisoPreco(const QString& linhaEvento, Valor agora) {
    QString data, hora, hoje, agoraHora;
    SegundosToDataHoraTextos(Valor::deInteiro(separe(linhaEvento).value(CampoEvento::Limite).toLongLong()), data, hora);
    SegundosToDataHoraTextos(agora, hoje, agoraHora);
    return QStringLiteral("Atenção! Mudança de preço agendada para ") + (data == hoje ? QString() : data) +
           QStringLiteral(" às ") + hora + '.';
}

void VerificacaoAgendaPrecos::verifique(Valor agora) {
    if (!opcoesAgendaPrecos().Ativa) return;
    if (!iniciado_) reinicie();
    // The look-ups and notices keep their cadence on the monotonic counter; the events' limits
    // are dates on their rows, against the clock.
    const Valor instante = ReturnSegundosMonotonicos();
    if (instante > proximaBusca_) {
        proximaBusca_ = instante + Valor::deInteiro(60);
        BusquePrecosProgramadosHorario(eventos_, agora);
    }
    const auto limiteDe = [](const QString& l) {
        return Valor::deInteiro(separe(l).value(CampoEvento::Limite).toLongLong());
    };
    // An expired event that a newer one supersedes is dropped unapplied; the newest survives.
    for (int i = 0; i + 1 < eventos_.size();) {
        if (limiteDe(eventos_[i]) < agora) {
            MarqueStatusMudancaPreco(separe(eventos_[i]).value(CampoEvento::Id).toInt());
            eventos_.removeAt(i);
        } else {
            ++i;
        }
    }
    if (instante < proximoAviso_ || eventos_.isEmpty()) return;
    QCoreApplication::processEvents();
    const QString primeira = eventos_.first();
    const Valor limite = limiteDe(primeira);
    if (agora < limite) {
        const Valor restante = limite - agora;
        if (restante.bruto() / 3 <= Valor::deInteiro(5).bruto()) intervalo_ = Valor::deInteiro(60);
        const TelasAgendaPrecos& telas = telasAgendaPrecos();
        const QString texto = TextoAvisoPreco(primeira, agora);
        if (telas.exibaAviso) telas.exibaAviso(QStringLiteral("Alteração de preço de combustíveis"), texto, {primeira}, 0);
        else frmMain().SystemLog(texto);
    } else if (!telasAgendaPrecos().telaAberta || !telasAgendaPrecos().telaAberta()) {
        if (ExecuteAlteracaoPrecos(AlteracaoPrecos::Horario, {primeira}) == 1) eventos_.removeFirst();
    }
    proximoAviso_ = instante + intervalo_;
}

bool ConfirmeAlteracaoPrecosTurno(const QString& turno, bool abertura, Valor dia) {
    if (!opcoesAgendaPrecos().Ativa) return true;
    QStringList linhas;
    const QString descricao = abertura ? turno.trimmed().left(200) : turno.trimmed();
    if (!BusquePrecoProgramado(descricao, abertura, linhas, dia)) return true;
    if (TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("ATENÇÃO"),
            QStringLiteral("Alteração de preços agendada para o caixa selecionado. \rDeseja realizar a atualização agora?"),
            bdSim | bdNao, mrYes, 0, 0, 0) != mrYes)
        return false;
    return ExecuteAlteracaoPrecos(abertura ? AlteracaoPrecos::Abertura : AlteracaoPrecos::Fechamento, linhas, dia) == 1;
}

bool PrecoProgramadoNoFechamento(const QString& descricao) {
    QStringList linhas;
    return opcoesAgendaPrecos().Ativa &&
           BusquePrecoProgramado(descricao.left(200), false, linhas, DiaSerialMinutosToSegundos(ReturnDiaSerialHoje(), 0));
}

int AlterePrecoNoFechamento(const QString& descricao) {
    const Valor dia = DiaSerialMinutosToSegundos(ReturnDiaSerialHoje(), 0);
    QStringList linhas;
    if (!BusquePrecoProgramado(descricao.left(200), false, linhas, dia)) return 1;
    return ExecuteAlteracaoPrecos(AlteracaoPrecos::Fechamento, linhas, dia);
}
