#pragma once
// The register registry ("Cadastro de Caixas"): the registers of CAIXAS.DAT, added, renamed and
// deleted at the till where the station is not run from the back office.
#include "cash/cadastro_codigo_descricao.h"

class CadastroCaixas final : public CadastroCodigoDescricao {
public:
    CadastroCaixas();

    void CarregueListaCaixas();
    void MostreCaixa(int32_t codigo);
    void LimpeCampos() { limpeCampos(); }
    bool btnSalvarClick() override;  // F4; true when written

    bool acertoVisivel() const { return acerto_; }

protected:
    void mostre(int32_t codigo) override { MostreCaixa(codigo); }
    void limpeCampos() override;
    void marqueExcluido(int32_t codigo) override;

private:
    bool acerto_ = false;
};
