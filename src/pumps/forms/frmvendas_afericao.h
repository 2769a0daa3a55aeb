#pragma once
// "   Aferição": the shift's nozzles, the calibrations registered so far and the edit panel of a
// calibration, a thin view over AfericaoTurno.
#include <QDialog>

#include "pumps/afericao.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QStringListModel;
class QTableWidget;

class TfrmVendas_Afericao final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* NomeForma = "TfrmVendas_Afericao";
    explicit TfrmVendas_Afericao(QWidget* pai = nullptr);
    AfericaoTurno& logica() { return logica_; }
    void atualize();
    // Enter on the nozzle list: the edit panel, and with the automation the nozzle's fuelings.
    void ListaEnter();
    // The register of the shift's calibrations.
    static void Execute(int32_t turno);
    // The fuelings this till selected on the pending list, registered at once.
    static void RegistreMultiplasAfericoes(int32_t turno);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void leiaCampos();
    void registre();
    void foque();
    void cancele();

    AfericaoTurno logica_;
    QLabel *caixa_ = nullptr, *func_ = nullptr, *cabecalho_ = nullptr, *atual_ = nullptr, *nomeFuncionario_ = nullptr;
    QTableWidget *lista_ = nullptr, *listaDone_ = nullptr, *bLista_ = nullptr;
    QLabel *rotuloLitros_ = nullptr, *rotuloVariacao_ = nullptr, *rotuloAtual_ = nullptr;
    QStringListModel* historico_ = nullptr;
    bool preenchendo_ = false;
    QGroupBox* pnEdit_ = nullptr;
    QLineEdit *litros_ = nullptr, *finalidade_ = nullptr, *variacao_ = nullptr, *numeroIntervencao_ = nullptr,
              *motivo_ = nullptr, *interventor_ = nullptr, *cpf_ = nullptr, *empresa_ = nullptr, *cnpj_ = nullptr,
              *codigo_ = nullptr, *senha_ = nullptr;
};
