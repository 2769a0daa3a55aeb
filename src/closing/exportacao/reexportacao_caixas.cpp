#include "closing/exportacao/reexportacao_caixas.h"

#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "closing/exportacao/exportacao_caixa.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"

#include <QFile>

bool ReexportacaoCaixas::Pesquisar() {
    caixas.clear();
    resultado.clear();
    EstadoMain& e = frmMain();
    if (!DataValida(De) || !DataValida(Ate) || DataToDiaSerial(Ate) < DataToDiaSerial(De)) {
        MostreMensagem(QString::fromUtf8("Período informado inválido!"));
        return false;
    }
    e.ProcessandoAbrir(QStringLiteral("Pesquisando por caixas finalizados no período de ") + De + QString::fromUtf8(" até ") +
                       Ate + QStringLiteral(", aguarde..."));
    const QString sql = QStringLiteral("SELECT INDEXFIELD FROM CAIXAS_TOTAL WHERE (DATA_FECHAMENTO>=:DE AND "
                                       "DATA_FECHAMENTO<=:ATE) AND DELETED='F' ORDER BY DATA_FECHAMENTO ASC");
    ConsultaCaixa q;
    QList<int32_t> turnos;
    bool lido = q.crie();
    if (lido) {
        q.prepare(sql, {{"DE", DataToDiaSerial(De)}, {"ATE", DataToDiaSerial(Ate)}});
        lido = BD().FB_OpenQuery(*q);
        for (; lido && !q->eof(); q->proximo()) turnos << q->campo(QStringLiteral("INDEXFIELD")).inteiro();
    }
    if (!lido) {
        e.ProcessandoFechar();
        e.BDLog(QString::fromUtf8("Erro SQL ao ler informações da tabela CAIXAS_TOTAL! Informe ao responsável sobre o "
                                  "ocorrido! ") + sql,
                true);
        return false;
    }
    for (int i = 0; i < turnos.size(); ++i) {
        RegCaixaTotal t;
        if (!LeiaCaixaTotal(turnos[i], t)) continue;
        CaixaFinalizado c;
        c.turno = turnos[i];
        c.abertura = t.leia<"DATA_ABERTURA">() + QString::fromUtf8(" às ") + t.leia<"HORA_ABERTURA">();
        c.fechamento = t.leia<"DATA_FECHAMENTO">() + QString::fromUtf8(" às ") + t.leia<"HORA_FECHAMENTO">();
        RegCaixa caixa;
        const bool caixaLido = LeiaRegCaixa(t.leia<"CAIXA">(), caixa);
        c.caixa = caixaLido ? caixa.leia<"DESCRICAO">() : QString::fromUtf8("(NÃO IDENTIFICADO)");
        FuncionarioCaixa f;
        c.responsavel = cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), f) ? f.Nome
                                                                                           : QString::fromUtf8("NÃO IDENTIFICADO");
        // A shift whose file is not waiting in the shared folder is offered already marked.
        c.marcado = caixaLido && caixa.leia<"CODIGOPEMU">() > 0 &&
                    !QFile::exists(caminho(e.PastaShare, NomeArquivoExportacao(t.leia<"DATA_ABERTURA">(),
                                                                               caixa.leia<"CODIGOPEMU">())));
        caixas << c;
        e.ProcessandoProgresso((i + 1) * 100 / int(turnos.size()));
    }
    e.ProcessandoFechar();
    if (caixas.isEmpty()) {
        MostreMensagem(QStringLiteral("Nenhum caixa foi finalizado no período de ") + De + QString::fromUtf8(" até ") +
                       Ate + QStringLiteral("."));
        return true;
    }
    resultado = QString::number(caixas.size()) + QStringLiteral(" caixa(s) encontrado(s).");
    return true;
}

void ReexportacaoCaixas::AltereMarca(int indice) {
    if (indice >= 0 && indice < caixas.size()) caixas[indice].marcado = !caixas[indice].marcado;
}

bool ReexportacaoCaixas::Regerar() {
    int marcados = 0;
    for (const CaixaFinalizado& c : caixas) marcados += c.marcado ? 1 : 0;
    if (marcados == 0) {
        MostreMensagem(QStringLiteral("Nenhum caixa a ser regerado foi selecionado!"));
        return false;
    }
    EmitaBipe();
    const QString pergunta = marcados > 1
                                 ? QStringLiteral("Deseja regerar os ") + QString::number(marcados) +
                                       QStringLiteral(" caixas selecionados?")
                                 : QStringLiteral("Deseja regerar o caixa selecionado?");
    if (MostreDialogoMensagem(TituloDaAplicacao(), pergunta, mtWarning, 0, mrYes, mbYes | mbNo) != mrYes) return false;
    EstadoMain& e = frmMain();
    e.MostrarStatus(QStringLiteral("Regerando caixas, aguarde..."));
    for (int i = 0; i < caixas.size(); ++i) {
        const CaixaFinalizado& c = caixas[i];
        if (c.marcado && configFechamento().PossuiRetaguarda && !ExporteCaixaRetaguarda(c.turno))
            MostreMensagem(QStringLiteral("Erro ao regerar informações do caixa \"") + c.caixa +
                           QStringLiteral("\" aberto em \"") + c.abertura +
                           QStringLiteral("\"! Tecle ENTER para continuar."));
        e.MostrarStatus(QStringLiteral("Regerando caixas. (") + QString::number((i + 1) * 100 / int(caixas.size())) +
                        QString::fromUtf8("% concluído)"));
    }
    e.MostrarStatus({});
    MostreMensagem(QStringLiteral("Fim do processo! Caixas regerados."));
    return true;
}
