#include "sales/selecao_kit_produto.h"

#include "common/operador.h"
#include "common/valores.h"
#include "sales/frmvendas_selecao_kit_produto.h"

SelecaoKitProduto::SelecaoKitProduto(Valor codigo, const RegProduto& produto, const RegProduto& kit, int conflito)
    : topo_(QStringLiteral("   O Código ") + IntToStrZeros(14, codigo.parteInteira()) +
            QStringLiteral(" está relacionado a um produto e a um KIT.")),
      linhas_{Linha{QStringLiteral("Produto"), produto.leia<"DESCRICAO">().trimmed(),
                    ValorToTextoMilhar(2, produto.leia<"VENDAFINAL">())},
              Linha{QStringLiteral("Kit"), kit.leia<"DESCRICAO">().trimmed(), ValorToTextoMilhar(2, kit.leia<"VENDAFINAL">())}},
      selecionada_(conflito == 1 ? 1 : 0) {}

void SelecaoKitProduto::Clique(int linha) {
    if (linha < 0 || linha > 1) return;
    selecionada_ = linha;
    figura_ = linha + 1;
}

void SelecaoKitProduto::F4() {
    resposta_ = selecionada_ + 1;
    fechada_ = true;
}

void SelecaoKitProduto::Esc() {
    resposta_ = Cancelada;
    fechada_ = true;
}

int EscolhaKitOuProduto(Valor codigo, const RegProduto& produto, const RegProduto& kit, int conflito) {
    SelecaoKitProduto logica(codigo, produto, kit, conflito);
    TfrmVendas_Selecao_KIT_Produto tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmVendas_Selecao_KIT_Produto::Nome));
    return logica.fechada() ? logica.resposta() : int(SelecaoKitProduto::Cancelada);
}
