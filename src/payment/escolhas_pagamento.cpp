#include "payment/escolhas_pagamento.h"

#include "common/valores.h"
#include "registry/employees/funcionarios.h"
#include "registry/escolhas.h"

#include <QStringList>

int32_t EscolhaFuncionarioPagamento(const QString& texto) { return EscolhaFuncionario(texto); }

QString NomeConvenio(int32_t convenio) {
    return convenio == 1 ? QStringLiteral("VIDA MAIS") : QStringLiteral("NÃO IDENTIFICADO");
}
