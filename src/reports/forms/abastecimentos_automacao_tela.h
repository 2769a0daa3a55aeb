#pragma once
// The automation fuelings query's rules (TfrmRelatorio_AbastecimentosAutomacao): the period of at
// most 30 days, the loading of its fuelings once, and the filters applied in memory. Runs without
// a screen; the window shows its state.
#include "reports/abastecimentos_automacao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TelaAbastecimentosAutomacao {
public:
    struct ItemVendedor {
        QString nome;
        int32_t codigo = 0;
    };

    // FormShow: today from 00:00 to now, the employee lists read, the filter panel off.
    void FormShow();

    QString DataInicial, HoraInicial, DataFinal, HoraFinal;
    void DataInicialExit();  // an invalid start hour becomes 00:00
    void DataFinalEnter();   // an empty end date becomes today
    void DataFinalExit();    // an invalid end hour becomes 23:59
    void HoraInicialExit();
    void HoraFinalExit();
    // Any change of a date or hour: the loaded fuelings go, the filters and the grid are cleared.
    void PeriodoAlterado();

    // The filter edits, as typed; the exits rewrite them.
    QString VolumeDe, VolumeAte, PrecoDe, PrecoAte, Bico, NumeroNF;
    int vendedorSelecionado = -1;  // index in `vendedores`, -1 none
    void VolumeExit(QString& campo);
    void PrecoExit(QString& campo);

    bool ValidePeriodo();
    // F4: validate and load, then filter at once.
    void btnProcessarClick();
    // F5: the filters over the loaded fuelings.
    void btnFiltroClick();
    void LimpeFiltros();
    void CarregueVendedoresFiltro();
    FiltroAbastecimentos filtro() const;
    PeriodoAbastecimentos periodo() const;

    bool painelPeriodoHabilitado = true, painelFiltroHabilitado = false;
    QString foco = QStringLiteral("DataInicial");
    QList<FuncionarioAcerto> funcionarios;
    QList<AbastecimentoAutomacao> carregados;
    QList<ItemVendedor> vendedores;
    // The grid's data rows (columns as ColunasGradeAbastecimento); empty: the title row and a blank one.
    QList<QStringList> grade;
    // The last load could not read the automation database.
    bool indisponivel = false;

    // The automation's rows (the automation database by default) and the fuel descriptions
    // (W6169001.DAT by default; absent: the fuel file cannot be opened); tests put their own.
    std::function<bool(int32_t, int32_t, QList<LinhaConsultaAbastecimento>&)> leiaAbastecimentos;
    std::function<std::optional<DescricaoCombustivel>()> abraCombustiveis;

private:
    void CarregueAbastecimentos();
};

// The fuel descriptions of W6169001.DAT, read through one open of the file; nothing when the file
// cannot be opened.
std::optional<DescricaoCombustivel> AbraDescricoesCombustiveis();
