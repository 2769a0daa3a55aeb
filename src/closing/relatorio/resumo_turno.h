#pragma once
// The shift summary ("Resumo das operações do turno"): what one shift took in and paid out so
// far, counted from its entries, and its cash report with the saved sections. It writes nothing.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class ResumoTurno {
public:
    // False when the shift is not found (the operator was told).
    bool Carregue(int32_t turno, const QString& caixa, const QString& responsavel);

    int32_t Turno = 0;
    QString Caixa, Responsavel;
    Valor Abertura, Vendas, Reforcos, PgtoCli, Total, Sangrias, Despesas, Maos;
    int QdeVendas = 0, QdeReforcos = 0, QdePgtoCli = 0, QdeCancelados = 0, QdeTotal = 0, QdeSangria = 0,
        QdeDespesas = 0;
    // The cash in hand is over the withdrawal warning of the settings.
    bool MaosEmAlerta = false;
    bool MostrarMaos = false;
    QStringList Relatorio;

    // Enter and Esc close the screen; F2 shows the cash report in its preview, to print or save
    // as a PDF; F7 the report of the products and services the shift sold; F5 and F10 the stock
    // sheet of the chosen groups at the opening and now.
    bool FormKeyDown(int tecla);
    bool fechado() const { return fechado_; }

private:
    bool fechado_ = false;
};
