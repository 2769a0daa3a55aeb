#pragma once
// The registry as the cash screens read it: the nozzles of BICOS.DAT and the employees of
// FUNCIONARIOS.DAT with their passwords and access profiles.
#include "cash/servicos_caixa.h"

class CadastrosRegistroCaixa final : public CadastrosCaixa {
public:
    bool bicos(QList<BicoCaixa>& lista) override;
    bool funcionarios(QList<FuncionarioCaixa>& lista) override;
    bool funcionarioPorIndice(int32_t indice, FuncionarioCaixa& funcionario) override;
    bool funcionarioPorCodigoPemu(int32_t codigoPemu, FuncionarioCaixa& funcionario) override;
    int32_t indicePorCodigo(int32_t codigo) override;
    int32_t escolhaFuncionario(const QString& texto) override;
    bool confiraSenha(int32_t indice, const QString& digitada) override;
    bool verifiqueAcesso(int16_t opcao, int32_t indice) override;
    bool acessoPermitido(int16_t opcao, int32_t indice) override;
    bool pecaSenhaRetaguarda(int32_t indice, const QString& prompt) override;
};
