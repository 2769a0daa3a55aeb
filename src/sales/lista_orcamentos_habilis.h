#pragma once
// The "Fichas de Consumo" panel beside the sales grid without a screen: the open Habilis quotes
// (card, total, quote), the operator's keys on them, the search box and the sale of the chosen
// quote into the open document. TfrmVendas_Orcamento_HABILIS draws it.
#include "partners/orcamentos/orcamentos_habilis.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

class TelaVendas;

class ListaOrcamentosHabilis {
public:
    explicit ListaOrcamentosHabilis(TelaVendas& tela) : tela_(tela) {}

    static constexpr const char* SemOrcamentos = "Não existem orçamentos em aberto.";
    static constexpr const char* TextoEspera = "Aguarde enquanto os ítens são registrados no cupom fiscal...";

    // --- State the panel shows ------------------------------------------------------------------
    bool existe = false;                 // the panel is up beside the grid
    QList<OrcamentoAberto> orcamentos;   // one per grid row, in the order they came
    int linhaAtual = 0, linhaTopo = 0;
    int linhasVisiveis = 0;              // rows the grid shows (the view tells)
    // The enabled state of the panel's refresh timer: refreshing is allowed (never while a quote
    // is being sold).
    bool atualizacaoHabilitada = false;
    bool gradeFocada = false;
    bool buscaVisivel = false;           // the search box, focused while visible
    QString busca;
    bool esperaVisivel = false;
    QString espera;
    // The grid's rows: card, total with thousands dots, quote id; one cleared row when empty.
    int linhas() const { return orcamentos.isEmpty() ? 1 : int(orcamentos.size()); }
    QStringList celulas(int linha) const;
    // "ENTER Gerar cupom" under the grid, hidden while the screen shows a consumption tab.
    bool dicaVisivel() const;

    // --- Operations -------------------------------------------------------------------------------
    // Ctrl+H and after a quote whose fuelings were sold: the panel up and refreshed.
    void MostreListaOrcamentos(bool focarGrade);
    void FecheListaOrcamentos();
    // Unless forced, nothing while the operator works in the grid or the search box.
    void AtualizeListaOrcamentos(bool forcado);
    // The first row whose card is the text or its upper-case form, made current; -1 when none.
    int SelecioneOrcamentoPorCartao(const QString& cartao);
    // Enter or a double click: the current row's quote sold.
    void bListaDblClick();
    // A key while the operator is in the grid or the search box; false when the sales screen
    // takes it (the code field, Ctrl+H and the other shortcuts).
    bool pressione(int tecla, Qt::KeyboardModifiers modificadores, const QString& texto);
    bool pressioneGrade(int tecla, const QString& texto = {});
    bool pressioneBusca(int tecla, const QString& texto = {});
    void focalizeGrade();
    // The sale of a quote closes the panel before its fuelings and shows it again after.
    void FecheParaAbastecimentos();

    std::function<void()> aoMudar;

private:
    void mudou() const {
        if (aoMudar) aoMudar();
    }
    void FormShow();
    void FormActivate();
    void atualizeComF5();
    void localize();

    TelaVendas& tela_;
    bool mostrarDeNovo_ = false;
};
