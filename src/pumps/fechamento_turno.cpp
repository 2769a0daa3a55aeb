// The start of a shift's closing from the pending-fuelings list (the last fueling that belongs to
// the shift is fixed; later ones go to the next shift), and the pending payments of coupons the
// automatic emission issued: confirmed from the list, cleared by the register's closing.
#include "cash/fechamento/servicos_fechamento.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "pumps/lista_abastecimentos.h"
#include "pumps/painel_bicos.h"
#include "sales/tela_vendas.h"

namespace {

const QString TituloFechamentoTurno = QStringLiteral("PROCESSO DE FECHAMENTO DO TURNO");

int dialogoSimNao(const QString& titulo, const QString& mensagem, TipoMensagem tipo) {
    return MostreDialogoMensagem(titulo, mensagem, tipo, 0, mrNo, mbYes | mbNo);
}

void informe(const QString& titulo, const QString& mensagem) {
    TfrmMyTimerDialog::MostreDialogo(titulo, mensagem, bdOk, mrOk, 0, 0, mrOk);
}

void definaAbastecimentoFechamento(int32_t abastecimento) {
    if (PainelBicos* p = painelBicos()) p->UltimoAbastecimentoTurno = abastecimento;
    // A closing given up frees the status line the panel had set.
    if (TelaVendas* tela = telaVendas(); tela && abastecimento <= 0 &&
                                         tela->PDV_StatusMSG() == QLatin1String("CAIXA EM FECHAMENTO"))
        tela->DefinaStatusMSG(QStringLiteral("CAIXA LIVRE"));
}

// The other stations reload, and the sales screen forgets a code typed meanwhile.
void anuncieFechamento() {
    if (frmMain().BDAutConectado) TBDAut::instancia().RegistrarAlteracao();
    if (TelaVendas* tela = telaVendas()) {
        tela->focalize(CampoVenda::Cod);
        tela->DefinaCampo(CampoVenda::Cod, QString());
        tela->CodExit();
    }
}

}  // namespace

int32_t ListaAbastecimentos::UltimoAbastecimentoGerado() {
    if (!frmMain().BDAutConectado) return 0;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(BD().FB_ConexaoAUTDaThread(), q, t);
    return std::max<int32_t>(0, BD().FB_GenIDAtual(*q, QStringLiteral("GEN_ABASTECIMENTOS")));
}

void ListaAbastecimentos::InicieOuCanceleFechamentoTurno() {
    if (configFechamento().MaximoAbastecimentosPendentesFechamento <= 0) {
        informe(TituloFechamentoTurno,
                QString::fromUtf8("ATENÇÃO\r\rPara que o recurso de INÍCIO DO FECHAMENTO DO CAIXA funcione, é "
                                  "necessário configurar o sistema para permitir que o fechamento de caixa seja "
                                  "realizado com abastecimentos PENDENTES. Esta configuração é definida dentro da "
                                  "sessão de automação das bombas no config do PEMUPDV."));
        return;
    }
    TelaVendas* tela = telaVendas();
    const int32_t turno = tela ? tela->turno().Chave : 0;
    if (turno <= 0) return;
    Valor dataHora;
    QString maquina;
    int32_t emFechamento = 0;
    if (!ConsulteCaixaEmFechamento(turno, emFechamento, &dataHora, &maquina)) {
        MostreErro(QStringLiteral("Erro SQL ao consultar processo de fechamento do caixa!"));
        return;
    }
    if (emFechamento > 0) {
        if (dialogoSimNao(QString::fromUtf8("FECHAMENTO DO TURNO JÁ INICIADO"),
                          QString::fromUtf8("O fechamento deste turno foi iniciado às \"") +
                              SegundosToDataHora(dataHora) + QStringLiteral("\" no PDV \"") + maquina +
                              QStringLiteral("\". \r\rDeseja cancelar o processo de fechamento do turno?"),
                          mtConfirmation) != mrYes)
            return;
        if (!ApagueCaixaEmFechamento(turno)) return;
        definaAbastecimentoFechamento(0);
        anuncieFechamento();
        informe(QStringLiteral("PROCESSO DE FECHAMENTO DO TURNO CANCELADO"),
                QStringLiteral("Processo de fechamento do TURNO foi cancelado!"));
        mudou();
        return;
    }
    int32_t escolhido = 0;
    QString descricao;
    const LinhaAbastecimento* l =
        linhaAtual >= 0 && linhaAtual < int(linhas.size()) ? &linhas[size_t(linhaAtual)] : nullptr;
    if (l && l->indexfield() > 0 && !l->colunas[ColunaAbast::Bico].isEmpty()) {
        escolhido = l->indexfield();
        descricao = QStringLiteral("BICO ") + l->colunas[ColunaAbast::Bico] + QStringLiteral(", R$ ") +
                    l->colunas[ColunaAbast::Valor] + QStringLiteral(" (") + l->colunas[ColunaAbast::Volume] +
                    QStringLiteral("L/m3) DE ") + l->colunas[ColunaAbast::HoraDia] + QLatin1Char('.');
    } else {
        escolhido = UltimoAbastecimentoGerado();
    }
    QString pergunta = QString::fromUtf8(
        "Ao iniciar o fechamento do turno, NÃO será permitido o registro de abastecimentos realizados a partir deste "
        "momento. \rEstas pendências serão automaticamente transferidas para o próximo turno.\r\r");
    if (!descricao.isEmpty())
        pergunta += QString::fromUtf8("O último abastecimento pertencente a este turno será: \r") + descricao +
                    QStringLiteral("\r\r");
    pergunta += QStringLiteral("Deseja REALMENTE iniciar o fechamento do turno?");
    if (dialogoSimNao(QString::fromUtf8("INÍCIO DO FECHAMENTO DO TURNO"), pergunta, mtConfirmation) != mrYes) return;
    LibereSelecao();
    const int32_t r = InicieFechamentoTurno(turno, escolhido);
    definaAbastecimentoFechamento(r);
    if (r > 0) {
        anuncieFechamento();
        informe(QStringLiteral("FECHAMENTO DO TURNO INICIADO"),
                QStringLiteral("\r\rProcesso de fechamento do TURNO inicializado com sucesso!"));
    }
    mudou();
}

int32_t ListaAbastecimentos::InicieFechamentoTurno(int32_t caixa, int32_t abastecimento) {
    Valor dataHora;
    QString maquina;
    int32_t emFechamento = 0;
    // A mark that cannot be read is never written over: another station may be closing.
    if (!ConsulteCaixaEmFechamento(caixa, emFechamento, &dataHora, &maquina)) {
        MostreErro(QStringLiteral("Erro SQL ao consultar processo de fechamento do caixa!"));
        return 0;
    }
    if (emFechamento <= 0) {
        if (GraveCaixaEmFechamento(caixa, abastecimento)) {
            definaAbastecimentoFechamento(abastecimento);
            return abastecimento;
        }
        MostreErro(QStringLiteral("Erro SQL ao iniciar processo de fechamento do caixa!"));
        return 0;
    }
    if (dialogoSimNao(QString::fromUtf8("ATENÇÃO"),
                      QString::fromUtf8("O processo de fechamento deste turno JÁ foi iniciado pelo PDV \"") + maquina +
                          QStringLiteral("\" em \"") + SegundosToDataHora(dataHora) +
                          QStringLiteral("\".\r\rDeseja CANCELAR o processo de fechamento?"),
                      mtWarning) == mrYes) {
        if (ApagueCaixaEmFechamento(caixa)) {
            definaAbastecimentoFechamento(0);
            MostreInformacao(QStringLiteral("Processo de fechamento do turno INTERROMPIDO!"));
        } else {
            MostreErro(QStringLiteral("Erro SQL ao interromper processo de fechamento do turno!"));
        }
    }
    return 0;
}

void ListaAbastecimentos::ConfirmeRecebimentosSelecionados() {
    PainelBicos* painel = painelBicos();
    if (!painel || !painel->EmissaoAutomaticaAtiva()) return;
    QList<int32_t> ids;
    for (const LinhaAbastecimento& l : linhas)
        if (l.selecionada && l.indexfield() > 0) ids << l.indexfield();
    TelaVendas* tela = telaVendas();
    if (!ids.isEmpty() &&
        dialogoSimNao(QString::fromUtf8("ATENÇÃO"),
                      ids.size() == 1 ? QStringLiteral("O comprovante de pagamento do registro selecionado foi recebido?")
                                      : QStringLiteral("Os comprovantes de pagamento dos ") + QString::number(ids.size()) +
                                            QStringLiteral(" registros selecionados foram recebidos?"),
                      mtWarning) == mrYes &&
        tela && frmMain().BDAutConectado) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryConexao(BD().FB_ConexaoAUTDaThread(), q, t);
        // One parameter per fueling: the ids never become part of the statement's text.
        QStringList marcas;
        for (int i = 0; i < ids.size(); ++i) marcas << QStringLiteral(":ID%1").arg(i);
        q->definaSQL({QStringLiteral("update ABASTECIMENTOS set PGTO_PEND_CAIXA = 0"), QStringLiteral("where"),
                      QStringLiteral("PGTO_PEND_CAIXA = :COD_CAIXA"),
                      QStringLiteral("and INDEXFIELD in (") + marcas.join(',') + QLatin1Char(')')});
        q->parametro(QStringLiteral("COD_CAIXA"), tela->turno().Chave);
        for (int i = 0; i < ids.size(); ++i) q->parametro(QStringLiteral("ID%1").arg(i), ids[i]);
        BD().FB_EXECSQLPROTECTED_Query(*q, *t);
    }
    painel->ModoFiltro = 0;
    painel->SoliciteRecarga();
    painel->FB_RefreshInfo();
    painel->AtualizeListaAbastecimentos(true);
    lFiltro.clear();
    if (tela) tela->focalize(CampoVenda::Cod);
    mudou();
}

void LimpePagamentosPendentesCaixa(int32_t caixa) {
    if (!frmMain().Config.LeituraBombasAtiva || !frmMain().BDAutConectado) return;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(BD().FB_ConexaoAUTDaThread(), q, t);
    q->definaSQL({QStringLiteral("update ABASTECIMENTOS set PGTO_PEND_CAIXA = 0"), QStringLiteral("where"),
                  QStringLiteral("PGTO_PEND_CAIXA = :COD_CAIXA"), QStringLiteral("or"),
                  QStringLiteral("PGTO_PEND_CAIXA <= :COD_CAIXA_HISTORICO")});
    q->parametro(QStringLiteral("COD_CAIXA"), caixa);
    q->parametro(QStringLiteral("COD_CAIXA_HISTORICO"), caixa - 10);
    BD().FB_EXECSQLPROTECTED_Query(*q, *t);
}
