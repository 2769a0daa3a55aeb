#pragma once
// The back office's export files: one table a file, one record a line, every field wrapped in
// 0xFE on both sides, Windows-1252, CR LF. The older .FIP form ends every line with a check field
// computed over the line's data fields, so a line changed on the way is not imported.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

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
    Ausente,        // the file is not in the folder
    Ilegivel,       // it could not be read
    Cortado,        // its last line lacks its line end: the copy or the export stopped midway
    LinhaIlegivel,  // a line does not read: another encoding (UTF-8 has no 0xFE), NUL bytes, damage
};
// How the lines of a file are laid: every line of fields wrapped in 0xFE, or free text (the
// company file, whose lines after the first are plain).
enum class FormaExportacao { Campos, Texto };
// The lines of <pasta><nome>, the file found whatever the case of its name, read by the station's
// one reader of outside files (an editor's byte-order mark and a DOS end-of-file byte are no part
// of it). A cut file or one with a line that does not read is never handed on: its missing or
// unread records would read as records the back office deleted. The first line that does not read
// goes to linhaIlegivel.
LeituraExportacao LeiaArquivoExportacao(const QString& pasta, const QString& nome, QStringList& linhas,
                                        FormaExportacao forma = FormaExportacao::Campos,
                                        int* linhaIlegivel = nullptr);
// The same file walked line by line, never held whole: each line that reads is handed on with its
// number (from 1) until leiaLinha answers false (the walk then ends Ok). The file's checks come out
// as those of LeiaArquivoExportacao (a cut end is told before a line that does not read), but only
// at the end, when its first lines have been handed on already: a reader that must not act on a
// refused file walks it once to check it and again to take its lines. linhas gets the number of
// lines handed on.
LeituraExportacao PercorraArquivoExportacao(const QString& pasta, const QString& nome,
                                            const std::function<bool(const QString& linha, int numero)>& leiaLinha,
                                            FormaExportacao forma = FormaExportacao::Campos,
                                            int* linhaIlegivel = nullptr, int* linhas = nullptr);
// Why a file was not read, for the system log; empty for one read.
QString MotivoLeituraExportacao(LeituraExportacao leitura, int linhaIlegivel);

}  // namespace exportacao
