#pragma once
// The register registry's window ("Cadastro de Caixas"), a thin view over CadastroCaixas.
#include "cash/forms/frmcadastro_codigo_descricao.h"

class CadastroCaixas;

class TfrmCaixas_CAD final : public TfrmCadastroCodigoDescricao {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmCaixas_CAD";
    // The main menu's "Caixas": the list filled, its first register shown.
    static void Execute();

    explicit TfrmCaixas_CAD(QWidget* pai = nullptr);
    CadastroCaixas& logica();
    void atualize() override;

protected:
    bool teclaNaLista(const QKeyEvent& tecla) override;

private:
    QLabel* acerto_ = nullptr;
};
