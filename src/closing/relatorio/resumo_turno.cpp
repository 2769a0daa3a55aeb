#include "closing/relatorio/resumo_turno.h"

#include "cash/relatorio/venda_produtos_turno.h"

#include "cash/config_caixa.h"
#include "cash/fechamento/planilhas_estoque.h"
#include "cash/lancamentos.h"
#include "cash/movimentos/despesas.h"
#include "cash/movimentos/opcoes_troca_valores.h"
#include "cash/movimentos/sangrias.h"
#include "cash/relatorio/leitura_turno.h"
#include "closing/relatorio/relatorio_caixa.h"
#include "closing/relatorio/relatorio_impressao.h"
#include "cash/turnos.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"

#include <Qt>

bool ResumoTurno::Carregue(int32_t turno, const QString& caixa, const QString& responsavel) {
    *this = ResumoTurno();
    RegCaixaTotal t;
    if (!LeiaCaixaTotal(turno, t)) {
        MostreInformacao(QString::fromUtf8("Erro ao abrir informações do caixa selecionado!"));
        return false;
    }
    Turno = turno;
    Caixa = caixa;
    Responsavel = responsavel;
    Abertura = t.leia<"VALOR_ABERTURA">();
    Valor liquido, saidas;
    QList<RegLancamentoCaixa> lancamentos;
    if (TurnoTemMovimento(turno) && LeiaLancamentosTurno(turno, lancamentos)) {
        relatorio_caixa::LeituraTurno leitura(turno, caminho(frmMain().PastaPDV, QStringLiteral("CUPOM.DAT")), QString());
        for (const RegLancamentoCaixa& l : std::as_const(lancamentos)) {
            const int32_t tipo = l.leia<"TIPO">();
            // Only sales name a coupon; a denied document sold nothing.
            if (tipo == TipoLancamento::Venda || tipo == TipoLancamento::VendaCancelada) {
                RegCupom cupom;
                if (leitura.cupom(l.leia<"CODIGO_TIPO">(), cupom) && relatorio_caixa::CupomDenegado(cupom)) continue;
            }
            const Valor v = l.leia<"VALOR">();
            ++QdeTotal;
            if (v == Valor()) ++QdeCancelados;
            if (l.leia<"DC">() == 0) liquido += v;
            else liquido -= v;
            switch (tipo) {
                case TipoLancamento::Venda: Vendas += v; ++QdeVendas; break;
                case TipoLancamento::Saida: saidas += v; ++QdeSangria; break;
                case TipoLancamento::Suprimento: Reforcos += v; ++QdeReforcos; break;
                case TipoLancamento::PagamentoConta: PgtoCli += v; ++QdePgtoCli; break;
                default: break;
            }
        }
    }
    Total = liquido + saidas;
    Despesas = TotalDespesasCaixa(turno, QdeDespesas);
    Sangrias = saidas - Despesas;
    // The expenses left the drawer as well: the cash in hand is net of every kind-1 entry.
    Maos = Total + Abertura - Sangrias - Despesas;
    const ConfigCaixa& c = configCaixa();
    MostrarMaos = c.ExibirValorEmMaos;
    MaosEmAlerta = c.AvisarSangria && Maos > c.SangriaValor;
    QString opcoes = OpcoesRelatorioSalvas();
    if (opcoes.isEmpty()) opcoes = QString(20, u'1');
    RelatorioCaixa relatorio(turno);
    relatorio.SangriaColetaAtiva = LeiaOpcoesSangria().Ativas;
    relatorio.TrocaValoresAtiva = LeiaOpcoesTrocaValores().Ativa;
    relatorio.Gere(Relatorio, opcoes);
    return true;
}

bool ResumoTurno::FormKeyDown(int tecla) {
    if (tecla == Qt::Key_Escape || tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        fechado_ = true;
        return true;
    }
    if (tecla == Qt::Key_F2) {
        VisualizacaoRelatorioCaixa v;
        v.PrepareLinhas(Turno, Relatorio);
        ExibaPreviewRelatorioCaixa(v);
        return true;
    }
    if (tecla == Qt::Key_F7) {
        ImprimaVendaProdutosServicos(Turno, CopieCuponsTurnoBD);
        return true;
    }
    if (tecla == Qt::Key_F5 || tecla == Qt::Key_F10) {
        QString grupos;
        if (EscolhaGruposProdutos(grupos)) ImprimaPlanilhaEstoque(Turno, grupos, false, tecla == Qt::Key_F5);
        return true;
    }
    return false;
}
