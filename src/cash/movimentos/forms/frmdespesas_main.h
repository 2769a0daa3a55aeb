#pragma once
// The expense types registry's window ("Despesas"), a thin view over CadastroDespesas.
#include "cash/forms/frmcadastro_codigo_descricao.h"

class CadastroDespesas;

class TfrmDespesas_Main final : public TfrmCadastroCodigoDescricao {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmDespesas_Main";
    // The main menu's "Despesas": the list filled, its first type shown.
    static void Execute();

    explicit TfrmDespesas_Main(QWidget* pai = nullptr);
    CadastroDespesas& logica();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool teclaNaLista(const QKeyEvent& tecla) override;
    // Focus coming back after a message box is no new entry (its refusal would show again).
    bool editeAoFocar(Qt::FocusReason razao) const override { return razao != Qt::ActiveWindowFocusReason; }
};
