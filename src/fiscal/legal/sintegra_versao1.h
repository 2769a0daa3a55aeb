#pragma once
// The older SINTEGRA generator (the marker SINTEGRA_VERSAO_1.ON): written under the ordinary name
// and never signed. The error list starts with its five heading lines; a day of the period without
// a Z record is listed and its coupons left out, the file still written. False when nothing was
// written (a missing Z index, coupon or item file, an invalid CNPJ, a failed save).
#include "fiscal/legal/sintegra.h"

#include <QStringList>

bool GereArquivoSintegraVersao1(const DadosSintegra& dados, const QString& caminho, bool valorUnitarioNo60I,
                                QStringList& erros);
// The errors in the list, its heading left out.
int ErrosSintegraVersao1(const QStringList& erros);
