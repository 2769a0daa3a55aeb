#pragma once
// The shift a terminal sells on: chosen on the open registers list or on the sales screen's
// register choice, kept in the main form's state (CaixaAtual and the bytes of its record), and
// asked for by the sales screen before every sale.
#include "cash/servicos_caixa.h"
#include "data/records/layouts_caixas.h"

#include <QString>

#include <cstdint>

// Makes the shift the one this terminal sells on and hands it to the sales screen with its
// register's description, its responsible employee, its operator (the employee of the shift's
// operator code when that is someone else and he exists) and the seller fixed on it (0 none).
void EntregueTurnoATelaVendas(const RegCaixaTotal& turno, const QString& descricaoCaixa,
                              const FuncionarioCaixa& responsavel, int32_t vendedor);

enum class SituacaoTurnoVenda {
    Aberto,        // the chosen shift is open: the sale may go on
    SemTurno,      // no shift was chosen on this terminal
    NaoAberto,     // closed or deleted, here or by another station, since it was chosen
};
// The check the sales screen runs before a sale; turno receives the shift's current row.
SituacaoTurnoVenda VerifiqueTurnoDeVenda(RegCaixaTotal* turno = nullptr);
// The message that refuses a sale for that situation; empty for Aberto.
QString MensagemTurnoDeVenda(SituacaoTurnoVenda situacao);
