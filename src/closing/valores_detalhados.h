#pragma once
// The amounts the operator declares per payment form when the back office asks for them before
// a shift is closed ("Formas de Pagamento"): up to ten lines of form and amount, stored in
// DETALHARVALORES_FORMAPG of the server database in one transaction that replaces what an
// earlier attempt stored for the shift. The rules without a screen; frmformaspgto_detalharvalor.h
// shows them.
#include "common/valor.h"

#include <QString>

#include <array>
#include <cstdint>

class DetalharValoresFormaPG {
public:
    static constexpr int Linhas = 10;
    enum class Campo { Forma, Valor };

    struct Linha {
        int32_t Forma = -1;         // FORMASPG.DAT key, -1 none
        Valor Informado = Valor::deInteiro(-1);  // -1 none
        QString TextoForma, TextoValor, Dica;
    };

    explicit DetalharValoresFormaPG(int32_t turno) : CodigoCaixa(turno) {}

    const int32_t CodigoCaixa;
    std::array<Linha, Linhas> linhas;
    // "Total geral R$ : ", with thousands dots.
    QString ValorTotal = QStringLiteral("0");

    // Where the focus goes (line from 0).
    int linhaFoco() const { return linhaFoco_; }
    Campo campoFoco() const { return campoFoco_; }
    void foque(int linha, Campo campo);

    // Enter in a line's form box: a code selects the form, any other text opens the pick list.
    void SelecioneForma(int linha);
    // Enter in (or leaving) a line's amount box.
    void ConfirmeValor(int linha);
    bool FormaJaSelecionada(int32_t forma, int linha) const;
    bool PossuiLancamento() const;
    // "F4 - Prosseguir": asked, saved, then closed with 1.
    void btnProsseguirClick();
    // "ESC - Cancelar".
    void Cancelar();
    bool GraveValoresDetalhados();

    bool fechado() const { return fechado_; }
    int resultado() const { return resultado_; }

private:
    void AtualizeTotalGeral(Valor novo, Valor antigo);
    void limpeLinha(int linha);

    int linhaFoco_ = 0;
    Campo campoFoco_ = Campo::Forma;
    Valor total_;
    bool fechado_ = false;
    int resultado_ = 0;
};

// The dialog through the operator seam ("TfrmFormasPgto_DetalharValor"): true when the amounts
// were saved. A shift of 0 or less is refused with its message.
bool ExecuteDetalharValores(int32_t turno);
