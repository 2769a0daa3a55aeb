#pragma once
// The nozzles no open shift lists, offered to be added to an open shift ("Bicos disponíveis para
// utilização no caixa"); the ticked ones are appended to the shift's nozzle list and their
// current totalizers recorded as the shift's starting ones (CAIXAS_ENCERRANTE), in one
// transaction that reads the open shifts again.
// TfrmBicosDisponiveis_Main shows it.
#include <QList>
#include <QString>
#include <Qt>

#include <cstdint>

struct ConsultaCaixa;

struct LinhaBicoDisponivel {
    int32_t Index = 0;  // BICOS.DAT key
    QString Codigo, Descricao, Produto, Encerrante;
    bool Marcado = false;
};

class BicosDisponiveis {
public:
    // Builds the list; false, with the reason shown, when there is nothing to offer or the shift
    // sells no fuel.
    bool Execute(int32_t turno);

    int32_t CodCaixa = 0;
    QString Caixa, Func;
    QList<LinhaBicoDisponivel> Linhas;
    int selecionada = -1;

    // F4: the ticked nozzles added after the confirmation; true when they were (the screen
    // closes and the totalizers screen rebuilds its list).
    bool btnSaveClick();
    // The ticked nozzles appended to the shift and their starting totalizers, all or nothing;
    // refused, with the message, when an open shift took one of them meanwhile.
    bool VinculeBicosCaixa();

    // F4, Esc, and Space in the list (ticks the row and moves to the next); true when used.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    bool fechado() const { return fechado_; }
    bool registrado() const { return registrado_; }

private:
    bool GraveEncerrantesIniciais(ConsultaCaixa& q);

    bool recusado_ = false;
    bool fechado_ = false, registrado_ = false, ocupado_ = false;
};
