#pragma once
// Fields of the simulated fiscal printer's state set by hand, as the printer keeps them (a test
// puts the printer where no command takes it); the in-process library lets the printer go first.
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

inline void AjusteEstadoECFSimulado(const QList<QPair<QString, QString>>& campos,
                                    const QString& pasta = PastaECFSimulado()) {
    DescarteBemaFI32Simulada();
    QString texto = QString::fromLatin1(ECFSimulado::textoEstado(pasta));
    ASSERT_FALSE(texto.isEmpty());
    for (const auto& [chave, valor] : campos) {
        ASSERT_TRUE(texto.contains(QRegularExpression("(^|\n)" + chave + '='))) << chave.toStdString();
        texto.replace(QRegularExpression("(^|\n)" + chave + "=[^\r\n]*"), "\\1" + chave + '=' + valor);
    }
    ASSERT_TRUE(ECFSimulado::graveTextoEstado(pasta, texto.toLatin1()));
}
