#pragma once
// The window of the initial load ("Importação"), a thin view over ImplantacaoInicial.
#include "exchange/implantacao_inicial.h"
#include "exchange/janela_importacao.h"

class TfrmImportando final : public JanelaImportacao {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmImportando";
    explicit TfrmImportando(QWidget* pai = nullptr);
    // Shows the window modally through the operator.
    static void ExibaImportacao();
    // The lines of a run in the read-only memo window "Resumo do Processo".
    static void ExibaResumo(const QStringList& linhas);
    ImplantacaoInicial& logica() { return static_cast<ImplantacaoInicial&>(progresso()); }

protected:
    void mostreResumo(const QStringList& linhas) override { ExibaResumo(linhas); }
};

// "Implantação inicial": a station that already holds data asks an employee's login, then the
// operator confirms the loss of everything processed; the data update's network lock is held
// while the window is open.
void AbraImplantacaoInicial();
