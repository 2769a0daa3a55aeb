#pragma once
// The employee settlement screen's rules (TfrmRelatorio_AcertoFuncionario): the period, the list
// of the employees that sold in it with their marks, and the refusal of those who still have
// fuelings pending in the pump automation. Runs without a screen; the window shows its state.
#include "reports/acerto_funcionario.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class TelaAcertoFuncionario {
public:
    enum class Estado { Periodo, Funcionarios };
    struct Linha {
        bool marcado = false;
        QString nome;
        int32_t codigo = 0;
    };

    // FormShow: today in the start date, the employee lists read again.
    void FormShow();

    QString DataInicial, HoraInicial, DataFinal, HoraFinal;
    // Exits of the edits: the typed text normalised; an empty end date entered becomes today.
    void DataInicialExit();
    void DataFinalExit();
    void HoraInicialExit();
    void HoraFinalExit();
    void DataFinalEnter();

    // F4 on the period panel: the period checked, the employees with sales listed; false (the
    // message shown, the focus in `foco`) when the form stays in the period state.
    bool pnSelecaoData_btnProcessarClick();
    // F4 / F2 on the employee panel.
    void pnSelecaoFuncionarios_btnAnaliticoClick();
    void pnSelecaoFuncionarios_btnSinteticoClick();
    // Esc / "ESC - Cancelar": back to the period, or true when the form closes.
    bool btnCancelClick();

    // Space on the grid: toggles the current row and moves to the next (after the last, the first).
    void AlterneMarca();
    void MarqueTodos();
    void DesmarqueTodos();

    // The marked codes without pending fuelings; the marks of those with pending ones removed.
    QList<int32_t> SelecioneFuncionarios();

    PeriodoAcerto periodo() const;

    Estado estado = Estado::Periodo;
    QList<Linha> linhas;
    int linhaAtual = 0;
    QString foco = QStringLiteral("DataInicial");
    QList<FuncionarioAcerto> funcionarios;

    // The sellers of the period (the server database by default); tests put their own.
    std::function<bool(const PeriodoAcerto&, QList<int32_t>&)> vendedoresDoPeriodo;
    // Pending fuelings per seller code, asked only while the automation is in use; false when
    // the automation database cannot be read (nobody is refused on a guess, nor let through).
    std::function<bool(QHash<int32_t, int>&)> pendenciasPorVendedor;
    std::function<bool()> usaAutomacao;
    // The two variants; tests put their own.
    std::function<bool(const QList<int32_t>&, const PeriodoAcerto&, const QList<FuncionarioAcerto>&)> analitico, sintetico;

    bool painelFuncionariosHabilitado() const { return estado == Estado::Funcionarios && !gerando_; }

private:
    bool gerando_ = false;
    void rodeVariante(bool analitico);
};

// Each seller code of the period's standing items, in the order the query answers them.
bool VendedoresComVendas(const PeriodoAcerto& p, QList<int32_t>& codigos);
// The automation's pending fuelings counted per seller.
bool PendenciasPorVendedorAutomacao(QHash<int32_t, int>& pendencias);
