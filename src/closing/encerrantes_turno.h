#pragma once
// The totalizers of an open shift ("Encerrantes"): its nozzles with product, price, initial and
// current totalizers, litres sold and calibrated; the real totalizer of a pump typed or read
// through the automation and its difference in litres and money; litres per fuel; nozzles added
// to the shift or removed while they have no movement; and, before the station's first coupon,
// the totalizers of BICOS.DAT set to the real ones. The typed values go to DIGITADO.ENC when the
// screen closes. TfrmVendas_Bicos_Status shows it.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <cstdint>
#include <functional>

struct LinhaEncerranteTurno {
    int32_t Index = 0;  // BICOS.DAT key
    int32_t Codigo = 0;  // sale code
    QString Identificacao, Produto, Sigla, Hexa;
    Valor Preco, Inicial, Atual, Maximo, Vendidos, Afericao;
};

struct ResumoCombustivelTurno {
    QString Produto, Sigla;
    Valor Preco, Litros;
};

// The litres a nozzle's counter went through from the initial to the current totalizer, over
// its maximum when it rolled over.
Valor LitrosEntreEncerrantes(Valor inicial, Valor atual, Valor maximo);
// The volume calibrated on a nozzle in a shift (AFERICAO.DAT).
Valor TotalAferidoBico(int32_t turno, int32_t bico);
// CUPOM_MAIN has no row: the station has never stored a coupon.
bool SemCuponsGravados();
// The shift's nozzle list rewritten; false, logged and shown, when no row changed.
bool GraveBicosCaixa(int32_t turno, const QString& bicos);

class EncerrantesTurno {
public:
    // Loads the shift's nozzles; false, with the message shown, when the shift is not open or
    // its files cannot be read.
    bool Execute(int32_t turno);
    // The rows again from the shift as stored (after nozzles were added).
    void AtualizeLista();

    int32_t Turno = 0;
    QString Caixa, Responsavel;
    QList<LinhaEncerranteTurno> Linhas;
    // The rows the automation reading takes (several may be chosen with the automation on).
    QList<int> Selecionadas;
    int selecionada() const { return selecionada_; }
    void Selecione(int linha);

    // The edit boxes of the selected row.
    QString Bico, Venda, Atual, Real, Litros, Total, DicaLitros, DicaTotal;
    bool TotalNegativo = false;
    // The typed real totalizers, one line per nozzle: "[" + 8-digit key + "]" + the value text.
    QStringList Digitados;

    bool automacao() const;
    // The panel "IMPLANTAÇÃO INICIAL DOS DADOS": shown while no coupon was ever stored.
    bool implantacaoVisivel() const { return implantacao_; }

    // Leaving the real totalizer box with its text: a value of zero or more is kept for the
    // selected nozzle, a negative one is not.
    void RealExit(const QString& texto);
    void CalculeDiferenca(int32_t index);
    // F5 (the selected rows) and F10 (every row) with the automation on.
    void LeiaEncerrantesAutomacao(bool todos);
    // Ctrl+Shift+S; true when the totalizers were set (the screen closes).
    bool ImplanteEncerrantes();
    // The typed values to DIGITADO.ENC, when there is one to write.
    void GraveEncerrantesDigitados();
    QList<ResumoCombustivelTurno> MonteResumoCombustiveis() const;
    // Delete: the selected nozzle out of the shift, when it has no movement.
    void ExcluaBicoCaixa();

    // A key of the list; true when used. fechado() tells the screen to close.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    bool fechado() const { return fechado_; }
    // Closing: the typed values written.
    void FormClose();

    // Insert: the screen of the nozzles that no open shift lists; installed by the window.
    std::function<void(int32_t turno)> InsiraBicos;
    // Reading a nozzle through the automation stops when this answers true (Esc pressed and the
    // abort confirmed).
    std::function<bool()> LeituraInterrompida;
    // Tells the view that rows or boxes changed.
    std::function<void()> mudou;

private:
    bool carregueLinhas();
    void avise() {
        if (mudou) mudou();
    }
    int selecionada_ = -1;
    bool implantacao_ = false;
    bool fechado_ = false;
};
