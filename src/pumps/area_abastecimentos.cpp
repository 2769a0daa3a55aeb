#include "pumps/area_abastecimentos.h"
#include "pumps/varios_precos_bico.h"

#include "cash/turnos.h"
#include "common/estado.h"
#include "coupon/cancelamento_cupom.h"
#include "customers/fichas_arquivo.h"
#include "data/bdaut.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/cache_bicos.h"
#include "pumps/comandos_automacao.h"
#include "pumps/emissao_automatica_bicos.h"
#include "pumps/painel_bicos.h"
#include "pumps/forms/frmpaf_descontinuidadedeencerrante.h"
#include "pumps/forms/frmqevo_acertoautomaticoencerrante.h"
#include "pumps/forms/frmvendas_afericao.h"
#include "pumps/forms/frmvendas_redefinicaovendedorafericao.h"
#include "pumps/forms/frmvendas_listavisualabastecimentos.h"
#include "pumps/forms/frmvendas_listavisualbicos.h"
#include "pumps/tanks/forms/frmvendas_medicaotanque.h"
#include "pumps/venda_abastecimentos.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"

#include <QPointer>
#include <algorithm>
#include <QTimer>
#include <QVBoxLayout>

AreaAbastecimentos::AreaAbastecimentos(QWidget* pai) : QWidget(pai) {
    setObjectName(QStringLiteral("AreaAbastecimentos"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    painel_ = new TfrmVendas_ListaVisualBicos(this);
    painel_->setMinimumHeight(130);
    lista_ = new TfrmVendas_ListaVisualAbastecimentos(this);
    l->addWidget(painel_);
    l->addWidget(lista_, 1);
    // The tanks' stock strip under the fuelings, from the gauge or from the till's own stock.
    if (EstoqueTanquesTela::fonteConfigurada() != EstoqueTanquesTela::Fonte::Nenhuma) l->addWidget(new TfrmVendas_MedicaoTanque(this));
    PainelBicos& p = painel_->logica();
    p.lista = &lista_->logica();
    p.FichasAbertas = &ListeFichasArquivo;
    p.StatusVendas = [] { return telaVendas() ? telaVendas()->PDV_StatusMSG() : QString(); };
    p.DefinaStatusVendas = [](const QString& texto) {
        if (TelaVendas* tela = telaVendas()) tela->DefinaStatusMSG(texto);
    };
    CarregueAbastecimentosVendidos();
    // A discontinuity the panel found is offered for declaration while no document is open.
    auto* descontinuidade = new QTimer(this);
    connect(descontinuidade, &QTimer::timeout, this, [descontinuidade] {
        descontinuidade->stop();
        TfrmPAF_DescontinuidadeDeEncerrante::Execute();
        descontinuidade->start();
    });
    descontinuidade->start(5000);
}

void AreaAbastecimentos::showEvent(QShowEvent* evento) {
    // Once the sales screen has taken back any open document: a till that stopped between a
    // coupon and its settlement settles it now, and the fuelings it had marked for no document
    // are free again. The panel, shown before this area, read them still marked: it reads again,
    // so that the list shows every free fueling and does not move under the operator later.
    if (!recuperado_) {
        recuperado_ = true;
        if (TelaVendas* tela = telaVendas()) {
            // A closing of this shift already under way (started here or on another station):
            // the fuelings after its last one belong to the next shift.
            PainelBicos& painelTurno = painel_->logica();
            painelTurno.UltimoAbastecimentoTurno = std::max<int32_t>(0, AbastecimentoCaixaEmFechamento(tela->turno().Chave));
            QPointer<TfrmVendas_ListaVisualBicos> painelVivo(painel_);
            tela->CaixaEmFechamentoPainel = [painelVivo] {
                return painelVivo && painelVivo->logica().UltimoAbastecimentoTurno >= 1;
            };
            // The idle sales screen starts the panel's automatic emission.
            tela->LigueTimerEmissaoAutomatica(&EmitaCuponsAutomaticos);
            RecupereAbastecimentosMarcados(!tela->documento().itens().isEmpty() || tela->CupomAbertoNaTela());
            PainelBicos& painel = painel_->logica();
            painel.SoliciteRecarga();
            painel.FB_RefreshInfo();
            painel.AtualizeListaAbastecimentos(true);
        }
    }
    QWidget::showEvent(evento);
}

void InstaleAbastecimentosNaTelaVendas() {
    // The pending counts translate the automation's addresses from the start on.
    cacheBicos().BICOS_CarregueListas();
    ServicosVendas& s = servicosVendas();
    s.AreaAbastecimentos = [](QWidget* tela) -> QWidget* {
        if (!frmMain().Config.LeituraBombasAtiva) return nullptr;
        return new AreaAbastecimentos(tela);
    };
    s.PainelAbastecimentos = [](int32_t bico) {
        if (ListaAbastecimentos* l = listaAbastecimentos()) {
            l->Atualize(bico);
            l->focalizeGrade();
        } else {
            // No pending-fuelings panel on this screen: the finished fuelings' pick list.
            ExibaAbastecimentosPendentes(bico, ListaFinalizados::ModoVenda, true, true, false);
        }
    };
    s.PrecoBico = &EscolhaPrecoBicoDigitado;
    InstaleEmissaoAutomaticaBicos();
    s.ProtecaoTela = &TfrmQEVO_AcertoAutomaticoEncerrante::Execute;
    s.VendaAbastecimentosOrcamento = &VendaAbastecimentosOrcamento;
    AfericaoTurno::telaMultiplas() = &TfrmVendas_Afericao::RegistreMultiplasAfericoes;
    RedefinicaoVendedorAfericao::Execute() = &TfrmVendas_RedefinicaoVendedorAfericao::Execute;
    CarregueOpcoesAfericao();
    TBDAut& aut = TBDAut::instancia();
    aut.CaixaAtual = [] { return telaVendas() ? telaVendas()->turno().Chave : 0; };
    aut.EmissaoAutomaticaAtiva = [] { return painelBicos() && painelBicos()->EmissaoAutomaticaAtiva(); };
}
