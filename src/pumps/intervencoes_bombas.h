#pragma once
// The pump interventions of a period as the legal files hand them on: every nozzle of every live
// maintenance of the period, with its maintenance's moment, report, company and technician and
// the seals removed and applied on it. Read from the server database; when it cannot be read the
// interventions are unknown, never "none": the caller is told so and names the source.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct IntervencaoBico {
    int32_t manutencao = 0, dia = 0, segundos = 0;
    QString laudo, empresa;
    int64_t cnpjEmpresa = 0, cpfTecnico = 0;
    int32_t bicoIndice = 0, bicoNumero = 0, bomba = 0;
    QString motivo;
    Valor anterior, posterior, diferenca;
    QStringList removidos, aplicados;
};

// The source named in the messages of a reading that failed.
inline const QString FonteIntervencoes =
    QStringLiteral("manutenções de bombas (MANUTENCAOBOMBA_MAIN, banco de dados PEMUPDV_SERVER.FDB)");

// The interventions of the days de to ate (day numbers, inclusive), by maintenance key and nozzle
// number. False, with the reason in falha, when the server database is not connected or a query fails.
// manutencoes, when given, counts the period's live maintenances, those without nozzles too.
bool LeiaIntervencoesPeriodo(int32_t de, int32_t ate, std::vector<IntervencaoBico>& lista, QString& falha,
                             int* manutencoes = nullptr);
// The B2 records of interventions already read, sorted as the files want them.
bool RegistrosB2(const std::vector<IntervencaoBico>& lista, QStringList& linhas, QString& falha);

// The B2 records of the period (171 characters each) sorted by date, pump and nozzle. False with
// the reason in falha when the interventions cannot be read or a number does not fit its field.
bool RegistrosB2ManutencaoBomba(int32_t de, int32_t ate, QStringList& linhas, QString& falha);
