#include "pumps/area_abastecimentos.h"

#include "common/estado.h"
#include "data/bdaut.h"
#include "pumps/cache_bicos.h"
#include "pumps/forms/frmvendas_listavisualabastecimentos.h"
#include "pumps/forms/frmvendas_listavisualbicos.h"
#include "pumps/venda_abastecimentos.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"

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
    PainelBicos& p = painel_->logica();
    p.lista = &lista_->logica();
    p.StatusVendas = [] { return telaVendas() ? telaVendas()->PDV_StatusMSG() : QString(); };
    CarregueAbastecimentosVendidos();
}

void AreaAbastecimentos::showEvent(QShowEvent* evento) {
    // Once the sales screen has taken back any open document: a till that stopped between a
    // coupon and its settlement settles it now, before the list is read.
    if (!recuperado_) {
        recuperado_ = true;
        if (TelaVendas* tela = telaVendas())
            RecupereAbastecimentosMarcados(!tela->documento().itens().isEmpty() || tela->CupomAbertoNaTela());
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
        }
    };
    s.LiquideAbastecimentos = &LiquideAbastecimentosCupom;
    TBDAut& aut = TBDAut::instancia();
    aut.CaixaAtual = [] { return telaVendas() ? telaVendas()->turno().Chave : 0; };
    aut.EmissaoAutomaticaAtiva = [] { return painelBicos() && painelBicos()->EmissaoAutomaticaAtiva(); };
}
