#pragma once
// The open registers list ("Seleção de Caixa"), the till's home screen between sales: the open
// shifts this terminal may use, with the withdrawal warning, from which the operator picks the
// shift to sell on; the station checks run in a fixed order before the sales screen opens.
#include "cash/relatorio/leitura_turno.h"
#include "data/records/layouts_caixas.h"

#include <QList>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>

// Whether the register may be used on this terminal: not listed in CAIXAS_NET_CFG.<terminal id>
// of the data folder. Always in stand-alone mode, and for a register that is not found.
bool CaixaPermitidoNoTerminal(int32_t caixa);
// Open shifts of the station; on a failed query the message is logged and shown.
bool ExisteCaixaAberto();
int QtdeCaixasAbertos();
// The list is rebuilt from the shift table at every load: nothing to regenerate.
void RegereListaCaixasAbertos();
// The codes of the open shifts (the registers whose logs CaixaLog(0) writes to).
QList<int> CodigosTurnosAbertos();

class ListaCaixasAbertos {
public:
    struct Linha {
        int32_t Turno = 0;
        QString Caixa;        // the register's description (the row's caption)
        QString Responsavel;  // the responsible employee's name
        QString Abertura;     // "DD/MM/YYYY às HH:MM"
        int Imagem = -1;      // 0: the shift needs a withdrawal now
    };

    ListaCaixasAbertos();
    ~ListaCaixasAbertos();
    // The list on screen, when there is one.
    static ListaCaixasAbertos* instancia();

    // Fills the rows from the open shifts.
    void CarregueListaCaixasAbertos();
    // Enter: the checks, then the sales screen on the selected shift; true when it opened.
    bool btnSelectClick();
    // Delete: the selected shift, after the confirmation, when it has no movement.
    void ExcluaCaixa();
    // Ctrl+F7: the products and services the selected shift sold, on the terminal that may reach
    // its register and, where the settings ask, with the access of an employee.
    void ProdutosVendidos();
    // Ctrl+F5 and Ctrl+F10: the stock sheet of the selected shift at its opening or now, under the
    // same rules; Ctrl+F6: the replenishment sheet of the base stock, with the access alone.
    void PlanilhaEstoque(bool inicial);
    void ReposicaoEstoque();
    // A key of the form; true when it was used.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores, const QString& texto);
    // A function or command key that FormKeyDown acts on (whatever the state).
    static bool TeclaPropria(int tecla, Qt::KeyboardModifiers modificadores);
    // The labels of the list's keys for the side panel, in order: "F2 - Abrir novo caixa"...
    struct TeclaPainel {
        int tecla;
        Qt::KeyboardModifiers modificadores;
        QString legenda;
    };
    static QList<TeclaPainel> TeclasPainel();
    void selecione(int linha) { selecionada_ = linha; }
    void FormShow();

    const QList<Linha>& linhas() const { return linhas_; }
    int selecionada() const { return selecionada_; }
    const QString& codigoDigitado() const { return digitado_; }
    bool botaoSelecionarHabilitado() const { return botaoHabilitado_; }

    // What the entries of the list's keys open, installed by the main form: "Abrir novo caixa",
    // "Outros lançamentos" and the rest by the main menu's caption; false when the menu has no
    // such entry (the list then deletes a shift itself and says that the others are missing).
    std::function<bool(const QString& entrada)> aoExecutarMenu;
    // The sales a till made off-line sent to the server in the chosen shift before it is sold on,
    // installed by the window; false stops the selection (the operator was told).
    std::function<bool(int32_t turno)> aoEnviarVendasStandAlone;
    // The copy of a database shift's coupons that Ctrl+F7's report reads, given by the window.
    CopiaCuponsTurno copiaCuponsTurno;
    std::function<void()> aoMudar;
    std::function<void()> aoFechar;  // the list closes once a shift was chosen

private:
    // The selected shift for a sheet: on a terminal that may reach its register and, where the
    // settings ask, with the option's access; -1 otherwise (the operator was told).
    int32_t turnoParaPlanilha(const QString& titulo, int16_t opcao);
    void mudou();
    void falhe(const QString& mensagem);
    void execute(const QString& entrada);

    QList<Linha> linhas_;
    int selecionada_ = -1;
    QString digitado_;
    bool botaoHabilitado_ = true;
};
