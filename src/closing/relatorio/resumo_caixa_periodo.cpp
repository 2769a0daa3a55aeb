#include "closing/relatorio/resumo_caixa_periodo.h"
#include "closing/relatorio/forms/frmreport_resumocaixa.h"

#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "cash/fechamento/registros_fechamento.h"
#include "closing/relatorio/relatorio_caixa.h"
#include "cash/relatorio/venda_produtos_turno.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "data/records/layouts_bicos.h"
#include "data/records/linha_caixa_total.h"
#include "registry/nozzles/bicos.h"

#include <QDir>

namespace {

const QString NaoIdentificadoPeriodo = QString::fromUtf8("NÃO IDENTIFICADO");

QString dinheiroPeriodo(Valor v) { return ValorToTextoMilhar(2, v); }

}  // namespace

bool ResumoCaixaPeriodo::PesquiseCaixas() {
    Caixas.clear();
    Total.clear();
    Selecione(-1);
    De = AjusteData(De);
    Ate = AjusteData(Ate);
    if (!PeriodoValido(De, Ate)) {
        MostreMensagem(QString::fromUtf8("Período informado inválido!"));
        return false;
    }
    const bool abertos = tipo == Tipo::Abertos;
    const QString nomeTipo = abertos ? QStringLiteral("abertos") : QStringLiteral("fechados");
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QStringLiteral("Pesquisando por caixa ") + nomeTipo + QString::fromUtf8(" no período de ") + De +
                       QString::fromUtf8(" até ") + Ate + QStringLiteral(", aguarde..."));
    const QString campo = abertos ? QStringLiteral("DATA_ABERTURA") : QStringLiteral("DATA_FECHAMENTO");
    const QString sql = QStringLiteral("SELECT * FROM CAIXAS_TOTAL WHERE (") + campo + QStringLiteral(">=:DE AND ") + campo +
                        QStringLiteral("<=:ATE) AND DELETED='F' ORDER BY ") + campo + QStringLiteral(" ASC");
    ConsultaCaixa q;
    if (!q.crie()) {
        e.ProcessandoFechar();
        return false;
    }
    q.prepare(sql, {{"DE", DataToDiaSerial(De)}, {"ATE", DataToDiaSerial(Ate)}});
    if (!BD().FB_OpenQuery(*q)) {
        e.ProcessandoFechar();
        e.BDLog(QStringLiteral("Erro SQL ao buscar dados na tabela CAIXAS_TOTAL! Avise ao responsável o ocorrido! ") + sql, true);
        return false;
    }
    for (; !q->eof(); q->proximo()) {
        RegCaixaTotal t;
        LeiaLinhaCaixaTotal(*q, t);
        LinhaCaixaPeriodo l;
        l.Turno = t.chave();
        l.Abertura = t.leia<"DATA_ABERTURA">() + QString::fromUtf8(" às ") + t.leia<"HORA_ABERTURA">();
        l.Fechamento = DataValida(t.leia<"DATA_FECHAMENTO">())
                           ? t.leia<"DATA_FECHAMENTO">() + QString::fromUtf8(" às ") + t.leia<"HORA_FECHAMENTO">()
                           : QStringLiteral("(caixa aberto)");
        RegCaixa caixa;
        l.Caixa = LeiaRegCaixa(t.leia<"CAIXA">(), caixa) ? caixa.leia<"DESCRICAO">() : NaoIdentificadoPeriodo;
        FuncionarioCaixa f;
        l.Responsavel = cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), f) ? f.Nome : NaoIdentificadoPeriodo;
        Caixas << l;
    }
    e.ProcessandoFechar();
    if (Caixas.isEmpty()) {
        MostreMensagem(QStringLiteral("Nenhum caixa foi ") + nomeTipo.chopped(1) + QString::fromUtf8(" no período de ") + De +
                       QString::fromUtf8(" até ") + Ate + u'.');
        return false;
    }
    Total = QString::number(Caixas.size()) + QStringLiteral(" caixa(s) encontrado(s).");
    Selecione(0);
    return true;
}

void ResumoCaixaPeriodo::Selecione(int linha) {
    selecionada_ = linha >= 0 && linha < Caixas.size() ? linha : -1;
    ValorAbertura = ValorFechamento = Diferenca = QStringLiteral("N/D");
    IndexFieldCaixa.clear();
    Bicos.clear();
    if (selecionada_ < 0) return;
    const int32_t turno = Caixas[selecionada_].Turno;
    RegCaixaTotal t;
    if (LeiaCaixaTotal(turno, t)) {
        ValorAbertura = dinheiroPeriodo(t.leia<"VALOR_ABERTURA">());
        ValorFechamento = dinheiroPeriodo(t.leia<"VALOR_FECHAMENTO">());
        Diferenca = dinheiroPeriodo(t.leia<"DIF_CAIXA">());
        IndexFieldCaixa = QString::fromUtf8("Código interno: ") + QString::number(turno);
    }
    for (const RegEncerranteCaixa& r : EncerrantesDoCaixa(turno)) {
        RegBico b;
        const int32_t codigo = ReturnBico_ByIndex(r.leia<"IndexBico">(), b) ? b.leia<"CodigoVenda">() : 0;
        Bicos << LinhaBicoCaixaPeriodo{IntToStrZeros(3, codigo), ValorToTexto3Dec(r.leia<"EncerranteInicial">()),
                                      ValorToTexto3Dec(r.leia<"EncerranteSistema">()), ValorToTexto3Dec(r.leia<"EncerranteFinal">()),
                                      ValorToTexto3Dec(r.leia<"EncerranteFinal">() - r.leia<"EncerranteSistema">()) +
                                          QStringLiteral(" L")};
    }
}

QString ResumoCaixaPeriodo::TituloRelatorio(const QString& nome) const {
    QString titulo = nome;
    if (selecionada_ >= 0)
        titulo += QStringLiteral(" [") + Caixas[selecionada_].Caixa + QStringLiteral(" - ") + Caixas[selecionada_].Abertura.left(10) +
                  u']';
    return titulo.remove(u'/');
}

void ResumoCaixaPeriodo::mostreRelatorio(int secao, const QString& nome, const char* arquivo, const QString& legenda) {
    QString opcoes(30, u'0');
    opcoes[secao - 1] = u'1';
    RelatorioCaixa relatorio(Caixas[selecionada_].Turno);
    QStringList linhas;
    if (!relatorio.Gere(linhas, opcoes)) return;
    const QString caminhoArquivo = caminho(frmMain().PastaTemp, QString::fromLatin1(arquivo));
    QDir().mkpath(frmMain().PastaTemp);
    if (!SaveFileFromStringList(caminhoArquivo, linhas)) return;
    TfrmShowMemo_ECF::MostreRelatorioArquivo(caminhoArquivo, TituloRelatorio(nome), legenda, false);
}

void ResumoCaixaPeriodo::btnGoClick(Relatorio relatorio) {
    if (selecionada_ < 0) return;
    switch (relatorio) {
    case Relatorio::ResumoGeral: {
        ResumoCaixaCFG escolha(Caixas[selecionada_].Turno, this);
        TfrmResumoCaixa_CFG::Execute(escolha);
        break;
    }
    case Relatorio::VendaProdutosServicos: ImprimaVendaProdutosServicos(Caixas[selecionada_].Turno, CopieCuponsTurnoBD); break;
    case Relatorio::VendasPrazo:
        mostreRelatorio(OpcaoRelatorio::VendasPrazo, QStringLiteral("VENDAS A PRAZO (CORRENTISTA)"), "VENDPRAZO.TMP",
                        QStringLiteral("Vendas a prazo (correntista)"));
        break;
    case Relatorio::Afericoes:
        mostreRelatorio(OpcaoRelatorio::Afericoes, QString::fromUtf8("AFERIÇÕES REALIZADAS"), "AFERICOES.TMP",
                        QString::fromUtf8("Aferições realizadas"));
        break;
    case Relatorio::Nenhum: break;
    }
}

ResumoCaixaCFG::ResumoCaixaCFG(int32_t turno, const ResumoCaixaPeriodo* tela) : turno_(turno), tela_(tela) {
    static const int ordem[] = {1, 17, 11, 2, 18, 16, 21, 3, 4, 5, 6, 7, 14, 19, 20, 8, 9, 12, 10, 13, 22, 23, 29, 24, 25, 26, 27, 28, 30};
    const QString salvas = OpcoesRelatorioSalvas() + QString(30, u'1');
    for (int n : ordem) Secoes << Secao{n, LegendaOpcaoRelatorio(n), n < salvas.size() && salvas[n - 1] == u'1'};
}

void ResumoCaixaCFG::MarqueTodos(bool marcar) {
    for (Secao& s : Secoes) s.Marcada = marcar;
}

QString ResumoCaixaCFG::Opcoes() const {
    QString opcoes(30, u'0');
    for (const Secao& s : Secoes)
        if (s.Marcada) opcoes[s.Numero - 1] = u'1';
    return opcoes;
}

bool ResumoCaixaCFG::btnOKClick() {
    const QString opcoes = Opcoes();
    if (!opcoes.contains(u'1')) {
        MostreMensagem(QString::fromUtf8("Nenhuma informação foi selecionada!"));
        return false;
    }
    SalveOpcoesRelatorio(opcoes);
    RelatorioCaixa relatorio(turno_);
    QStringList linhas;
    if (!relatorio.Gere(linhas, opcoes)) return false;
    QString titulo = tela_ ? tela_->TituloRelatorio(QStringLiteral("RESUMO CAIXA")) : QStringLiteral("RESUMO CAIXA");
    titulo.remove(u'/');
    const QString arquivo = caminho(frmMain().PastaTemp, QStringLiteral("RESCX.TMP"));
    QDir().mkpath(frmMain().PastaTemp);
    if (!SaveFileFromStringList(arquivo, linhas)) return false;
    TfrmShowMemo_ECF::MostreRelatorioArquivo(arquivo, titulo, QString::fromUtf8("Resumo de Operações do Caixa"), false);
    return true;
}
