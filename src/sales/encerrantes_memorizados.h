#pragma once
// The memorised totalizers: the readings the operator typed on the totalizers screen
// (DIGITADO.ENC in the temporary folder) against what the till knows was sold, nozzle by nozzle:
// the nozzle's totalizer plus the litres of it already in the open document. A reading ahead of
// that is fuel that left the pump unsold, and Enter rings its value up on the nozzle.
// TfrmVendas_Encerrantes_Memorizados draws it.
#include "common/valor.h"
#include "data/records/layouts_cupom.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <vector>

struct LinhaEncerranteMemorizado {
    QStringList colunas = QStringList(6);  // nozzle, description, system, typed, litres, R$
    int32_t bico = 0;
    Valor valor;  // the unsold fuel's value, 0 when none
};

class EncerrantesMemorizados {
public:
    // The readings of the register's shift, against the items of the open document; false when
    // the file is missing, holds no reading or belongs to another register.
    bool Carregue(int32_t caixa, const QVector<RegCupomProduto>& itensAbertos);
    // Enter on the current row: true when the window closes with the nozzle rung up.
    bool Enter();

    std::vector<LinhaEncerranteMemorizado> linhas;
    int linhaAtual = 0;
    QString Informacao;
};

QString ArquivoEncerrantesDigitados();
// Shows the window when the file holds readings of that register (the sales screen's own).
void ExibaEncerrantesMemorizados(int32_t caixa);
