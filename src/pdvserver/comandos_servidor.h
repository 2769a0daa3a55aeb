#pragma once
// The server's side of the command and alive tables: the command run of the cyclic pass and the
// grid of the tills it sees.
#include <QColor>
#include <QString>
#include <QVector>

// One line of the tills' grid: eight cells, each with its text colour.
struct LinhaGradePDVs {
    QString celulas[8];
    QColor cores[8];
};
// The grid's data lines, without its header line (the window's); an empty first line is
// taken by the first till found.
using GradePDVs = QVector<LinhaGradePDVs>;

// Runs the pending commands addressed to this server; false when the table could not be read
// or an answer could not be written (the next run starts again from the table).
bool AtendaComandos();
// The answer to one command text.
QString ExecuteComandoServidor(const QString& comando);
// Brings the grid up to date from CLIENT_SERVER_ACT (rows are never removed).
void AtualizeListaPDVs(GradePDVs& grade);
QString ReturnDescricaoStatusPDV(int status);

// The command as logs and the table keep it once run: an activation code never stays in clear.
QString ComandoSemSegredos(const QString& comando);
// The answer a sender without an alive row gets; its command is not run.
QString RespostaEstacaoDesconhecida(const QString& maquina);
