#pragma once
// The parts of the shift closing that the cash area's records, export and lists and the sales
// screen share with the closing itself: the nozzle list's row, the difference coupon's items, the
// export a closed shift still owes, and the crash tests' steps.
#include "common/valor.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

// A row of the nozzle list ("Encerrantes").
struct LinhaBicoFechamento {
    int32_t Index = 0;   // BICOS.DAT INDEXFIELD
    int32_t Numero = 0;  // the sale code
    int32_t CodigoPemu = 0;
    QString Descricao;
    QString Hexa;        // the automation address; "ND" none
    Valor Inicial, Volume, Sistema, Maximo;
    QString Lido;        // sub-item 4, "###.##0,000"
    QString Diferenca;   // sub-item 5, with " L"
    Valor Emitido;       // litres of the difference this closing's coupons already sold
    // The texts of the list: initial, volume " L", system final.
    QString textoInicial() const;
    QString textoVolume() const;
    QString textoSistema() const;
};

// The coupon of a totalizer difference, as the closing and the sales screen both sell it: items of
// at most 9 999 litres (after a full one the rest is sold only above a decilitre), each sold by its
// amount to the cent; the till registers the least quantity (three decimals) whose amount reaches
// it, and the printer rounds that quantity times the price to the cent.
QList<Valor> ItensDiferencaEncerrante(Valor litros);
struct ItemDiferencaEncerrante {
    Valor quantidade;  // what the till registers
    Valor valor;       // the amount typed for it
    Valor registrado;  // what the printer makes of the quantity
};
ItemDiferencaEncerrante ItemDiferencaPeloValor(Valor litros, Valor preco);
// The cash the difference's coupon brings in: what the printer registers for its items, or in the
// document modes the amount of each complementary sale.
Valor ValorCupomDiferenca(Valor litros, Valor preco, bool documentoEletronico);

// The exports a closed shift still owes the back office (the mark is committed with the close of
// the shift row and taken away by the closing once the file, its signature and its history copy
// are written); respondeu false when the database did not answer.
QList<int32_t> ExportacoesCaixaPendentes(bool* respondeu = nullptr);
// A closed shift's export owed again (a late entry changed it): the mark alone, in a transaction
// of its own; false when it could not be written.
bool MarqueExportacaoPendente(int32_t turno);

// The REGS session of a closed shift's owed export.
extern const QString SessaoExportacaoPendente;

// For the crash tests: called at each step of the closing with its name.
void instalePassoFechamentoCaixa(std::function<void(const char* passo)> passo);
void PassoFechamentoCaixa(const char* passo);
