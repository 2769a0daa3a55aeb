#pragma once
// What the main form shows of a card transaction: the status window of the dedicated dialogue
// (an operator line and a customer line, Esc to ask for a cancel) and the card-transaction
// message of the dial-up exchange, with its log. The window's rules live in StatusTEFDedicada;
// TfrmTEFDedicada_Status shows them.
#include <QString>

#include <functional>

class StatusTEFDedicada {
public:
    static constexpr const char* Processando = "PROCESSANDO, AGUARDE...";

    // The texts shown, upper-cased; an empty text shows "PROCESSANDO, AGUARDE...".
    void definaOperador(const QString& texto);
    void definaCliente(const QString& texto);
    const QString& linhaOperador() const { return operador_; }
    const QString& linhaCliente() const { return cliente_; }

    // A dialogue starts (cancel request cleared, both lines back to the waiting text) or ends.
    void inicieDialogo();
    void termineDialogo() { dialogoAtivo_ = false; }
    bool dialogoAtivo() const { return dialogoAtivo_; }
    // Set when the operator confirmed the cancel; the library reads it through command 23.
    bool cancelamentoSolicitado() const { return cancelar_; }

    // Esc while a dialogue runs: beep and the question "Deseja cancelar o processo?" (No the
    // default); Yes asks the cancel. True when the key was used.
    bool FormKeyDown(int tecla);

    // The window redraws itself on every change.
    std::function<void()> aoMudar;

private:
    void mudou() const {
        if (aoMudar) aoMudar();
    }
    QString operador_ = QString::fromLatin1(Processando), cliente_ = QString::fromLatin1(Processando);
    bool dialogoAtivo_ = false;
    bool cancelar_ = false;
};

StatusTEFDedicada& statusTEFDedicada();

// The status window: created (and shown, through the operator seam) on the first line, closed at
// the end of each dialogue.
void TEFDedicadaStatusOperador(const QString& texto);
void TEFDedicadaStatusCliente(const QString& texto);
void TEFDedicadaStatus(const QString& texto);
void TEFDedicadaStatusFechar();
bool TEFDedicadaStatusAberto();

// The card-transaction message: both texts on the status line (and on the main form's panel when
// the program installed one), and a line in "TEF DISCADA MMYYYY.LOG" of the log folder.
void TEFMostrarMensagem(const QString& primeiro, const QString& segundo);
void TEFOcultarMensagem();
// A line of date, time and asterisks, then the text, in "TEF DISCADA MM-YYYY.LOG".
void TEFDiscadaLog(const QString& texto);
// The main form's panel: shown with both texts, or hidden (visivel false). nullptr removes it.
void instalePainelTEF(std::function<void(bool visivel, const QString& primeiro, const QString& segundo)> painel);
bool PainelTEFInstalado();
