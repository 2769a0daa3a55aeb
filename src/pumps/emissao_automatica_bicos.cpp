// The nozzle panel's automatic emission: the choice of the fuelings, their reservation, the sale
// through the list and the closing through the sales screen, and the state borrowed meanwhile.
#include "pumps/emissao_automatica_bicos.h"

#include "pumps/afericao.h"

#include "common/desktop.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "data/bdaut.h"
#include "pumps/lista_abastecimentos.h"
#include "pumps/painel_bicos.h"
#include "pumps/venda_abastecimentos.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "sales/config_vendas.h"
#include "sales/emissao_automatica.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"

#include <QList>

namespace {

const QString TravaSelecaoEmissao = QStringLiteral("SELECAO_ABASTECIMENTO");

// What a run borrows from the sales screen, the panel and the sale settings, given back on every
// way out.
class EstadoEmprestado {
public:
    EstadoEmprestado(PainelBicos& painel, TelaVendas& tela, bool bloquear)
        : painel_(painel), tela_(tela), bloqueado_(bloquear),
          apenasUmTipo_(configVendas().PermitirVendaDeApenasUmTipoDeProduto),
          repeticao_(configVendas().PermitirRepeticaoDeProdutoNoCF) {
        tela_.ProcessandoPainel = true;
        painel_.Automatico = true;
        repinte();
        if (bloqueado_) BloqueieTecladoMouse();
    }
    ~EstadoEmprestado() {
        configVendas().PermitirVendaDeApenasUmTipoDeProduto = apenasUmTipo_;
        configVendas().PermitirRepeticaoDeProdutoNoCF = repeticao_;
        painel_.Automatico = false;
        tela_.EmissaoAutomaticaEmAndamento = false;
        tela_.ProcessandoPainel = false;
        LimpeFilaTeclado();
        LimpeFilaMouse();
        if (bloqueado_) DesbloqueieTecladoMouse();
        repinte();
    }
    EstadoEmprestado(const EstadoEmprestado&) = delete;
    EstadoEmprestado& operator=(const EstadoEmprestado&) = delete;

    // Several fuels, and the same fuel again, on one coupon.
    static void libereVendaCombustiveis() {
        configVendas().PermitirVendaDeApenasUmTipoDeProduto = false;
        configVendas().PermitirRepeticaoDeProdutoNoCF = true;
    }
    void repinte() {
        if (painel_.aoMudar) painel_.aoMudar();
    }
    // Every automatic coupon is paid in cash: without that form the panel says so for a moment.
    bool formaDinheiroPresente() {
        if (ReturnIndexFormaDinheiro() >= 1) return true;
        painel_.InfoAutomatico = QStringLiteral("Forma de pagamento DINHEIRO não encontrada!");
        repinte();
        AguardeMilissegundos(2000);
        painel_.InfoAutomatico = QStringLiteral("Imprimindo documento, aguarde...");
        return false;
    }

private:
    PainelBicos& painel_;
    TelaVendas& tela_;
    bool bloqueado_;
    bool apenasUmTipo_, repeticao_;
};

// Only a fueling free or reserved by this till: one held by another till or a handheld terminal
// is theirs, and one carrying this till's sale mark is in a coupon already.
bool livreParaEsteCaixa(const AbastecimentoBuffer& a) { return a.Selecao <= 0 || a.Selecao == frmMain().NumeroPDV; }

bool antesDaDescontinuidade(const PainelBicos& painel, const AbastecimentoBuffer& a) {
    const int32_t marca = painel.ReturnDescontinuidadeBico(a.BICO);
    return marca <= 0 || a.INDEXFIELD <= marca;
}

int64_t status(const AbastecimentoBuffer& a) { return a.STATUS.toLongLong(); }

// The nozzle may be sold on the screen's shift: the screen refuses, with a box, any other.
bool bicoDoTurno(const TelaVendas& tela, int32_t bico) {
    if (tela.turno().Chave <= 0) return true;
    RegBico registro;
    return ReturnBico_ByCodigoVenda(bico, registro) &&
           tela.turno().Bicos.contains('[' + QString::number(registro.chave()) + ']');
}

bool telaOciosa(const TelaVendas& tela) { return !tela.CupomAbertoNaTela() && tela.foco() == CampoVenda::Cod; }

void registreFalha(const TelaVendas& tela, bool fechamento) {
    EstadoMain& e = frmMain();
    const int caixa = tela.caixa();
    e.CaixaLog(caixa, QStringLiteral("EMISSÃO AUTOMÁTICA DE CUPOM FISCAL"));
    e.CaixaLog(caixa, QStringLiteral("   Cupom fiscal no. ") + tela.CupomNumero() +
                          (fechamento ? QStringLiteral(" CANCELADO devido a problema em seu fechamento durante a "
                                                       "emissão automática.")
                                      : QStringLiteral(" CANCELADO devido a problema no registro de ítens durante a "
                                                       "emissão automática.")));
    e.CaixaLog(caixa, QString());
}

void canceleAberto(const TelaVendas& tela) {
    if (!tela.CupomAbertoNaTela()) return;
    if (const auto& cancele = servicosVendas().CanceleCupomForcado) cancele();
}

}  // namespace

bool ListaAbastecimentos::SelecioneLinhaAutomatica(int linha) {
    if (linha < 0 || linha >= int(linhas.size())) return false;
    const int32_t id = linhas[size_t(linha)].indexfield();
    if (id <= 0) return false;
    if (linhas[size_t(linha)].selecionada) return true;
    EstadoMain& e = frmMain();
    if (!e.TravarArquivoControle(TravaSelecaoEmissao)) return false;
    const bool reservado = ReserveParaEstePDV(id) == e.NumeroPDV;
    e.LiberarArquivoControle(TravaSelecaoEmissao);
    if (reservado) pinte(linha, true);
    return reservado;
}

bool EmitaCuponsPagosViaPOS(bool somentePOS, bool somenteRecebidos) {
    PainelBicos* painel = painelBicos();
    TelaVendas* tela = telaVendas();
    ListaAbastecimentos* lista = painel ? painel->lista : nullptr;
    if (!painel || !tela || !lista) return false;
    if (!somentePOS && !somenteRecebidos) {
        painel->MensagemAutomatico = QStringLiteral("Localizando pagamentos realizados via POS");
        for (int i = 0; i < 3 && EmitaCuponsPagosViaPOS(true, false); ++i) {
        }
    }
    painel->MensagemAutomatico = QStringLiteral("Número máximo de pendências atingido!");
    if (!telaOciosa(*tela) || (!somentePOS && painel->BicosLimiteAtingido.isEmpty())) return false;

    EstadoEmprestado emprestado(*painel, *tela, true);
    if (!emprestado.formaDinheiroPresente()) return false;
    lista->Atualize(0);
    painel->ForaDoTimer = true;
    painel->SoliciteRecarga();
    painel->FB_RefreshInfo();
    painel->ForaDoTimer = false;
    painel->AtualizeListaAbastecimentos(true);
    lista->LibereSelecao();
    if (painel->buffer().empty() || (!somentePOS && painel->BicosLimiteAtingido.isEmpty())) return false;
    EstadoEmprestado::libereVendaCombustiveis();

    const OpcoesEmissaoAutomatica& opcoes = opcoesEmissaoAutomatica();
    const int porCupom = std::max(1, opcoes.AbastecimentosPorCupom);
    QList<int32_t> emitidos;
    const auto marque = [&](const QList<int32_t>& candidatos, int restantesAcimaDe, int& restantes) {
        for (int i = 0; i < int(lista->linhas.size()) && int(emitidos.size()) < porCupom; ++i) {
            if (restantes <= restantesAcimaDe) break;
            const int32_t id = lista->linhas[size_t(i)].indexfield();
            if (!candidatos.contains(id)) continue;
            --restantes;
            if (lista->SelecioneLinhaAutomatica(i)) emitidos << id;
        }
    };
    if (somentePOS) {
        for (const AbastecimentoBuffer& a : painel->buffer()) {
            if (PainelBicos::TipoRecebimento(status(a)) != 1 || a.Descontinuidade || a.Valor_ <= Valor() ||
                a.Owner > 0 || !livreParaEsteCaixa(a) || !antesDaDescontinuidade(*painel, a) ||
                !bicoDoTurno(*tela, a.BICO))
                continue;
            int restantes = 1;
            marque({a.INDEXFIELD}, 0, restantes);
            break;
        }
    } else {
        for (const QString& numero : painel->BicosLimiteAtingido) {
            if (int(emitidos.size()) >= porCupom) break;
            const int32_t bico = numero.toInt();
            if (!bicoDoTurno(*tela, bico)) continue;
            QList<int32_t> candidatos;
            for (const AbastecimentoBuffer& a : painel->buffer()) {
                if (a.BICO != bico || !livreParaEsteCaixa(a) || a.Descontinuidade) continue;
                if ((a.VENDEDOR <= 0 && !a.RFID.isEmpty()) || a.Valor_ <= Valor() || a.Owner > 0) continue;
                if (opcoesAfericao().doAferidor(a.VENDEDOR)) continue;
                if (PainelBicos::TipoRecebimento(status(a)) != 0 || !a.MODALIDADE.isEmpty()) continue;
                if (somenteRecebidos && !PainelBicos::PagamentoRecebido(status(a))) continue;
                if (!antesDaDescontinuidade(*painel, a)) continue;
                candidatos << a.INDEXFIELD;
            }
            const int limite = opcoes.limiteBico(bico);
            int restantes = int(candidatos.size());
            if (limite >= 0 && restantes > limite) marque(candidatos, limite, restantes);
        }
    }
    if (emitidos.isEmpty() || !telaOciosa(*tela)) {
        lista->LibereSelecao();
        return false;
    }

    tela->EmissaoAutomaticaEmAndamento = true;
    lista->VendaAbastecimentosSelecionados();
    if (tela->SubTotal() <= Valor()) {
        registreFalha(*tela, false);
        canceleAberto(*tela);
        return false;
    }
    if (tela->documento().itens().size() != emitidos.size()) {
        registreFalha(*tela, false);
        canceleAberto(*tela);
        return false;
    }
    const int32_t caixa = tela->caixa();
    if (somentePOS) PainelBicos::MarquePagamentoPendenteCaixa(emitidos, caixa);
    const auto& feche = servicosVendas().FecheCupom;
    if (!feche || !feche()) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rErro ao finalizar cupom fiscal AUTOMATICAMENTE! Verifique a causa "
                                        "do problema imediatamente para que a emissão automática volte a funcionar "
                                        "corretamente!"));
        registreFalha(*tela, true);
        return false;
    }
    // The fuelings are then payments to collect at this register (the panel's filter 3).
    if (!somentePOS) PainelBicos::MarquePagamentoPendenteCaixa(emitidos, caixa);
    return true;
}

bool EmitaCuponsAbastecimentosPendentes() {
    PainelBicos* painel = painelBicos();
    TelaVendas* tela = telaVendas();
    if (!painel || !tela) return false;
    painel->MensagemAutomatico = QStringLiteral("Registrando pendências automaticamente");
    if (tela->CupomAbertoNaTela()) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rEmissão do cupom com abastecimentos pendentes não pode ser "
                                        "efetuada pois existe um cupom fiscal aberto no momento! Feche-o e tente "
                                        "novamente!"));
        return false;
    }
    tela->focalize(CampoVenda::Cod);
    EstadoEmprestado emprestado(*painel, *tela, true);
    if (!emprestado.formaDinheiroPresente()) return false;
    // Only this till's reservations go: another till's may be in its open document, and freeing
    // them would have the fueling sold twice.
    TBDAut::instancia().LiberarSelecoesPDV(frmMain().NumeroPDV);
    ListaAbastecimentos* lista = painel->lista;
    const auto recarregue = [painel, lista](bool liberar) {
        if (lista) lista->Atualize(0);
        painel->ForaDoTimer = true;
        painel->SoliciteRecarga();
        painel->FB_RefreshInfo();
        painel->ForaDoTimer = false;
        painel->AtualizeListaAbastecimentos(true);
        if (lista && liberar) lista->LibereSelecao();
    };
    recarregue(true);
    if (painel->buffer().empty()) return true;
    EstadoEmprestado::libereVendaCombustiveis();
    // Only what is pending now: a fueling recorded during the run waits for the next one.
    QList<int32_t> candidatos;
    for (const AbastecimentoBuffer& a : painel->buffer())
        if (!a.Descontinuidade && a.MODALIDADE.isEmpty() && a.INDEXFIELD > 0) candidatos << a.INDEXFIELD;
    if (candidatos.isEmpty()) return true;
    if (!lista) return false;
    EstadoMain& e = frmMain();
    e.CaixaLog(0, QStringLiteral("INÍCIO: Processo de emissão dos abastecimentos pendentes (") +
                      QString::number(candidatos.size()) + QStringLiteral(")..."));
    for (int linha = 0; linha < int(lista->linhas.size()) && lista->linhas[size_t(linha)].indexfield() >= 1;) {
        const int32_t id = lista->linhas[size_t(linha)].indexfield();
        if (!candidatos.contains(id) || !lista->VerifiqueVendedorRFID(linha, false)) {
            ++linha;
            continue;
        }
        if (tela->CupomAbertoNaTela()) return false;
        // Whatever becomes of it, a fueling is tried once: it never reaches a second coupon.
        candidatos.removeAll(id);
        if (!lista->SelecioneLinhaAutomatica(linha)) {
            ++linha;
            continue;
        }
        tela->EmitindoCupomAutomaticamente_ReducaoZ = true;
        tela->EmissaoAutomaticaEmAndamento = true;
        lista->VendaAbastecimentosSelecionados();
        if (tela->SubTotal() <= Valor() || tela->documento().itens().size() != 1) {
            registreFalha(*tela, false);
            canceleAberto(*tela);
            return false;
        }
        const auto& feche = servicosVendas().FecheCupom;
        if (!feche || !feche()) {
            MostreInformacao(QStringLiteral("ATENÇÃO\r\rErro ao finalizar cupom fiscal AUTOMATICAMENTE! Verifique a "
                                            "causa do problema imediatamente para que a emissão automática volte a "
                                            "funcionar corretamente!"));
            registreFalha(*tela, true);
            return false;
        }
        // The sold row has left the grid: the same row holds the next fueling.
        recarregue(false);
    }
    e.CaixaLog(0, QStringLiteral("FIM: Processo de emissão dos abastecimentos pendentes!"));
    return true;
}

void EmitaCuponsAutomaticos() {
    const OpcoesEmissaoAutomatica& o = opcoesEmissaoAutomatica();
    EmitaCuponsPagosViaPOS(o.SomentePagosPOS, o.SomenteRecebidos);
}

void InstaleEmissaoAutomaticaBicos() {
    ServicosVendas& s = servicosVendas();
    s.PainelEmissaoAutomatica = [] {
        const PainelBicos* p = painelBicos();
        return !p ? -1 : p->EmissaoAutomaticaAtiva() ? 1 : 0;
    };
}
