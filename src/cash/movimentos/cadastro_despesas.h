#pragma once
// The expense types registry ("Despesas"): the types of DESPESAS.DAT that the back office sends,
// created and renamed at the till where the station is not run from the back office, and marked
// deleted (a deleted type keeps its code, which is never given again).
#include "cash/cadastro_codigo_descricao.h"

class CadastroDespesas final : public CadastroCodigoDescricao {
public:
    CadastroDespesas();

    // The valid types in file order, the first one shown.
    void CarregueListaDespesas();
    void MostreDespesa(int32_t codigo);
    bool btnSalvarClick() override;  // F4; true when written

protected:
    void mostre(int32_t codigo) override { MostreDespesa(codigo); }
    void marqueExcluido(int32_t codigo) override;
};
