#include "payment/escolhas_pagamento.h"

#include "common/valores.h"
#include "registry/employees/funcionarios.h"
#include "registry/escolhas.h"

#include <QStringList>

int32_t EscolhaFuncionarioPagamento(const QString& texto) {
    QStringList indices, codigosPemu, codigos, nomes;
    ListeFuncionarios(false, indices, codigosPemu, codigos, nomes);
    if (nomes.isEmpty()) return -1;
    QStringList linhas;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        linhas << IntToStrZeros(3, TextoToInteiro(codigos[i])) + QStringLiteral(" - ") + nomes[i].trimmed();
    QStringList porNome;
    for (const QString& n : nomes) porNome << n.trimmed();
    const int i = EscolhaNaLista(QStringLiteral("Funcionários"), linhas, LinhaPreselecionada(porNome, texto));
    return i < 0 ? -1 : TextoToInteiro(indices[i]);
}

QString NomeConvenio(int32_t convenio) {
    return convenio == 1 ? QStringLiteral("VIDA MAIS") : QStringLiteral("NÃO IDENTIFICADO");
}
