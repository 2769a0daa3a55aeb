#pragma once
// The justified cancellations of CUPOM_CANCELADO: the row written for a cancelled document, and
// the three readers: the cash report's section, the shift export's tag-44 lines and the reason
// of one coupon's cancellation.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct CupomCancelado {
    int32_t responsavelCodigoPemu = 0;  // -1 for an automatic cancellation
    int32_t terminal = 0;
    Valor dataHora;                     // the program's timestamp
    QString numeroSerieECF;
    int32_t cupom = 0;                  // CUPOM_MAIN key
    int32_t caixa = 0;                  // the coupon's shift
    Valor valor;
    QString motivo, observacao, clienteNome, cpfCnpj;
    QString nomeMaquina;
};

// One row, the parameters bound; true on success. The customer's name keeps its first 50
// characters, the CPF/CNPJ its digits.
bool RegistreCupomCancelado(const CupomCancelado& c);

// The cash report's section of the shift, for lines of `largura` characters.
void RelacioneCuponsCancelados(int32_t caixa, QStringList& lista, int largura);
// The shift export's lines of the shift's cancellations (that shift's only).
void ExporteCuponsCancelados(int32_t caixa, QStringList& lista);
// The reason of the coupon's cancellation, with its observation; empty when none was recorded.
QString ReturnMotivoCancelamento(int32_t cupom);
