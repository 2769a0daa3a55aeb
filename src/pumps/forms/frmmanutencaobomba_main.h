#pragma once
// The pump-maintenance register: the register's fields, the nozzles with their totalizers and the
// nozzle panel (reason, justification, measures, seals), for a declared totalizer discontinuity or
// a new maintenance of the menu's list; a thin view over ManutencaoBomba.
#include <QDialog>

#include "pumps/manutencao_bomba.h"

class DescontinuidadeEncerrante;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QTableWidget;

class TfrmManutencaoBomba_Main final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmManutencaoBomba_Main";
    explicit TfrmManutencaoBomba_Main(QWidget* pai = nullptr);
    ManutencaoBomba& logica() { return logica_; }
    void atualize();
    // Enter or a double click on a nozzle: the panel of that row.
    void abraBico(int linha);
    // F2 or Insert on the nozzles of a new maintenance: the empty nozzle panel.
    void abraBicoNovo();
    // The register for the nozzles the declaration left on the shift; true when it was saved.
    static bool ExecuteDescontinuidade(int32_t caixa, const DescontinuidadeEncerrante& declaracao);
    // The list of the stored maintenances (the menu entry); Enter shows one read-only, F2 or Insert
    // registers a new one unless only viewing.
    static void Execute(bool somenteConsulta = false);
    // The register of a new maintenance, emptied by "F2 - Novo"; false when pending fuelings refuse it.
    bool prepareNovo();
    // Closing the window is no way out of the register either, except when only viewing.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void confirmeBico();
    void mostrePainel();
    void abandone();
    void salve();
    void leiaCampos();
    void foque(const QString& campo);

    ManutencaoBomba logica_;
    QLineEdit *data_ = nullptr, *hora_ = nullptr, *funcionario_ = nullptr, *senha_ = nullptr, *laudo_ = nullptr,
              *empresa_ = nullptr, *cnpj_ = nullptr, *tecnico_ = nullptr, *cpf_ = nullptr;
    QTableWidget* bicos_ = nullptr;
    QGroupBox* pnManutencao_ = nullptr;
    QLineEdit *edtDescricao_ = nullptr, *edtBomba_ = nullptr, *edtAnterior_ = nullptr, *edtPosterior_ = nullptr,
              *edtDiferenca_ = nullptr;
    QLineEdit *edtBico_ = nullptr, *edtMotivo_ = nullptr, *edtJustificativa_ = nullptr, *edtMedidas_ = nullptr,
              *edtRemovido_ = nullptr, *edtAplicado_ = nullptr;
    QListWidget *removidos_ = nullptr, *aplicados_ = nullptr;
    int linhaPainel_ = -1;
};
