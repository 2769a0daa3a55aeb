#include "app/instalacao_costuras.h"

#include "food/food_cfg.h"
#include "registry/caches_cadastros.h"

void InstaleCosturasCadastros() {
    // The food configuration's service-charge product keeps no stock of its own.
    cadastros().Opcoes.ProdutoDoFood = [](const RegProduto& produto) {
        const int32_t servico = FoodCFG().ProdutoServico_IndexField;
        return servico > 0 && produto.chave() == servico;
    };
}
