#pragma once
// The touch surfaces of the sales screen in the customer-account mode, without a screen: the
// command row (pages "MAIN" and "VENDA"), the on-screen keyboard's state, the numeric keypad, the
// item action strip and the presses of the button grid. Every press ends in what the keys or the
// code field of TelaVendas already do: the keys are handed to it as typed, the screen's own
// routines are called, never copied. TfrmVendas_Main shows it.
#include "food/lista_contas.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TelaVendas;
struct ContaEscolhida;

// A cell of the button grid: what it shows and, for the cells of even column and row, the
// button's hidden record.
struct BotaoGradeTouch {
    QString legenda;
    QColor cor;
    QString registro;
};

struct CelulaTouch {
    QString legenda;  // lines separated by "\r"
    QString comando;
    QColor cor;
};

class MenuTouchVendas {
public:
    // Windows colour values (blue in the high byte) of the touch surfaces.
    static QColor CorWindows(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
    static constexpr uint32_t CorSelecionada = 0x8AC5FF;
    static constexpr uint32_t CorPadrao = 0x372000;
    static constexpr uint32_t CorColunaPar = 0x2D1A00;
    static constexpr uint32_t CorInicio = 0x008000;
    static constexpr uint32_t CorSaida = 0x000080;
    static constexpr uint32_t CorDescarte = 0x0000FF;
    static constexpr uint32_t CorDefinicoes = 0x460046;
    static constexpr uint32_t CorEditando = 4227327;
    static constexpr int MaximoColunasTopo = 30;
    static constexpr int LarguraCelulaTopo = 80;
    static constexpr int AlturaCelulaTopo = 60;

    explicit MenuTouchVendas(TelaVendas& tela);

    // --- The command row -----------------------------------------------------------------
    // "MAIN" or "VENDA" (empty: "MAIN"); any other name leaves the row empty.
    void MonteMenuSuperiorTouch(const QString& pagina);
    const QList<CelulaTouch>& Touch_TopMenu() const { return topo_; }
    // A press on the row's cell (-1 outside every cell); only the left button acts.
    void Touch_TopMenuMouseDown(int coluna, bool botaoEsquerdo = true);
    void Touch_TopMenuMouseMove(int coluna);
    QString ComandoTopMenuSobCursor;

    // --- On-screen keyboard ----------------------------------------------------------------
    // The keyboard is enabled (the window shows it while tecladoAberto()); the main form's state,
    // which the dialogs read to dock it.
    bool& TecladoVirtualAtivo;
    bool tecladoAberto() const { return tecladoAberto_; }
    // At the bottom of the screen (a tap on the status line) rather than over the command row.
    bool tecladoNaBase() const { return tecladoNaBase_; }
    void ExibaTecladoVirtual(bool alternar);
    void PDV_StatusMSGClick();
    // The keyboard form closed by the window (another control took the keyboard).
    void tecladoFechado() { tecladoAberto_ = false; }

    // --- Numeric keypad and item strip ------------------------------------------------------
    // "0" to "9", "X", "BACKSPACE", "ENTER", ".".
    void TecladoNumerico(const QString& tecla);
    void ItemAnterior();
    void ProximoItem();
    void CanceleItemSelecionado();
    void PedidoEspecial();
    void OculteMenuItens();
    void mostreMenuItens() { menuItensVisivel_ = true; }
    bool menuItensVisivel() const { return menuItensVisivel_; }

    // --- The button grid --------------------------------------------------------------------
    // A left press on a button's hidden record (fields wrapped in 0xFE: row, column, type,
    // function, quantity, colour, description).
    void Touch_MenuMouseDown(const QString& registro);
    // The page's buttons by (column, row), from the store of the touch pages.
    const QMap<QPair<int, int>, BotaoGradeTouch>& Touch_Menu() const { return grade_; }
    void CarreguePaginaTouch(const QString& pagina);
    // Counts the page loads: the window puts the grid back at its left edge after each.
    int cargasPagina() const { return cargasPagina_; }
    // Only cells of even column and row are selected.
    bool Touch_MenuSelectCell(int coluna, int linha);
    int colunaAtual() const { return colunaAtual_; }
    int linhaAtual() const { return linhaAtual_; }
    // The grid editor on the current cell: 0 copy, 1 cut, 2 paste, 3 delete.
    void EditeCelulaTouch(int operacao);
    static QString NomeOperacaoTouch(int operacao);
    static int OperacaoTouch(const QString& nome);
    // The button definition of a cell, in the shortcut-editing mode.
    void EditeBotaoTouch(int coluna, int linha);
    // Keys on the grid; true when swallowed.
    bool Touch_MenuKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    void Touch_MenuKeyPress(int tecla);
    QString CorUltimoBotaoTouch;
    QString PaginaTouchAtual = QStringLiteral("PRINCIPAL");
    bool CarregandoPaginaTouch = false;
    bool EditandoAtalhos = false;
    QStringList AreaTransferenciaTouch;

    // --- The account and the seller ---------------------------------------------------------
    QString pnDAV_ID;
    int64_t pnDAV_Numero = 0;
    int pnPREVENDA_Altura = 0;
    bool VendedorIdentificado = false;
    bool ProcessandoContasAbertas = false;
    bool TecladoAbertoParaQuantidade = false;
    bool cursorOcupado = false;
    // Settings of the pre-sale terminal.
    bool ExibirBotaoDescartar = false;  // BTN_DESCARTAR.ON in the program folder
    bool TecladoComandaSempreVisivel = false;
    bool LogOutAposPedido = false;
    void IdentifiqueVendedorPV();
    // The screen's 100 ms timer: the seller of a register just chosen on a pre-sale terminal is
    // asked once, before the first press of the command row.
    void TimerIdentificacaoVendedorTimer();
    // Each new sale starts on the home page of buttons.
    void CarreguePaginaPrincipal() { carreguePagina(QStringLiteral("PRINCIPAL")); }

    // The open accounts' list: the food area's own unless replaced.
    std::function<ContaEscolhida()> MostreListaContas;
    // The account's definitions; without it the command says its module is absent.
    std::function<void()> EditeDefinicoesConta;
    // Something drawn changed.
    std::function<void()> aoMudar;

private:
    void mudou() const {
        if (aoMudar) aoMudar();
    }
    void carreguePagina(const QString& pagina);
    void definaCelula(int coluna, const QString& legenda, const QString& comando, uint32_t cor);
    QString legendaTeclado() const;
    void termineEdicaoAtalhos();
    bool contaIdentificada();
    void RegistrePedido();
    void ContasAbertas();
    void Finalize();
    void DefinicoesConta();
    void Descarte();
    void EditeAtalhos();
    void LogOff();

    TelaVendas& tela_;
    QList<CelulaTouch> topo_;
    QMap<QPair<int, int>, BotaoGradeTouch> grade_;
    int colunaAtual_ = 0, linhaAtual_ = 0;
    int cargasPagina_ = 0;
    bool tecladoAberto_ = false;
    bool tecladoNaBase_ = false;
    bool menuItensVisivel_ = true;
};
