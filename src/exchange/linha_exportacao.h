#pragma once
// The back office's export files: one table a file, one record a line, every field wrapped in
// 0xFE on both sides, Windows-1252, CR LF. The older .FIP form ends every line with a check field
// computed over the line's data fields, so a line changed on the way is not imported.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace exportacao {

// The parameter of the .FIP check code; the back office computes it with the same value.
inline constexpr int32_t ParametroVerificacao = 616917;

// The first quantidade fields of the line (missing ones empty, surplus ones ignored), each trimmed.
QStringList CamposLinha(QString linha, int quantidade);
// The data fields wrapped again as the check covers them.
QString LinhaRefeita(const QStringList& campos);
QString CampoVerificacao(const QStringList& campos);
// The check field of a .FIP line against its data fields: exact, letter case included.
bool VerificacaoConfere(const QStringList& campos, const QString& verificacao);
// A line as the back office writes it; with fip its check field follows the data fields.
QString MonteLinha(const QStringList& campos, bool fip = false);

// The lines as a text file of the station: Windows-1252, each ended by CR LF.
QByteArray BytesLinhas(const QStringList& linhas);

// Reading a whole export file.
enum class LeituraExportacao {
    Ok,
    Ausente,    // the file is not in the folder
    Ilegivel,   // it could not be read
    Cortado,    // its last line lacks its line end: the copy or the export stopped midway
};
// The lines of <pasta><nome>, the file found whatever the case of its name. A cut file is never
// handed on: its missing tail would read as records the back office deleted.
LeituraExportacao LeiaArquivoExportacao(const QString& pasta, const QString& nome, QStringList& linhas);

}  // namespace exportacao
