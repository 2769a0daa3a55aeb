#pragma once
// The program's text files: Windows-1252 bytes, lines ended by CR LF (a lone LF is read as a
// line end too). Files that other systems write are found whatever the case of their names.
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Appends the lines, creating the file (and its folder) when missing. False when it could not.
bool anexeLinhas(const QString& arquivo, const QStringList& linhas);
inline bool anexeLinha(const QString& arquivo, const QString& linha) {
    return anexeLinhas(arquivo, QStringList{linha});
}
// The same for a file only this program writes, by its exact name: no search of its folder for
// the name in another case, which would read a folder of many such files for every new one.
bool anexeLinhaNomeExato(const QString& arquivo, const QString& linha);
// For a file whose lines are records (a note that is the only record of money paid out, a request
// answered as taken), with one writer: the lines are on the disk before the answer, and so is a
// new file's name in its folder. A tail a power cut tore (bytes after the last line end, never
// synced, so never answered for) is cut before the lines go after the last whole one. False when
// the lines could not be written or synced.
bool anexeLinhasSincronizadas(const QString& arquivo, const QStringList& linhas);
inline bool anexeLinhaSincronizada(const QString& arquivo, const QString& linha) {
    return anexeLinhasSincronizadas(arquivo, QStringList{linha});
}
// Appends the text as one line.
inline bool AdicioneLinhaArquivo(const QString& arquivo, const QString& texto) {
    return anexeLinha(arquivo, texto);
}

// Readers open the file first and take only an open that finds no such name for a missing
// file. Writers that replace a whole file never change it in place: the new content is moved
// over the old in one step (common/arquivo_substituto.h), so a reader sees one or the other.

// Line n, counting from 1; empty when there is no such line or the file cannot be read.
QString LeiaLinhaArquivo(const QString& arquivo, int n);
// Replaces the content by the text and a line end.
bool GraveArquivoTexto(const QString& arquivo, const QString& texto);

enum class LeituraArquivo { Ok, Inexistente, NaoAbre, NaoLe };
// Clears the list and fills it with the lines (none for an empty file), telling what happened.
LeituraArquivo LeiaArquivoTexto(const QString& arquivo, QStringList& lista);
// The bytes of the file as its lines read them (TextoSemMarcas), for a reader that splits them itself.
LeituraArquivo LeiaBytesArquivoTexto(const QString& arquivo, QByteArray& bytes);
// Clears the list and fills it with the lines; false when the file is missing or unreadable.
// An existing empty file gives one empty line.
bool CarregueArquivoTexto(const QString& arquivo, QStringList& lista);
// Every line of the file; raises ErroArquivo when it is missing or unreadable.
QStringList ArquivoToLista(const QString& arquivo);
// The bytes of a text file as its lines read them: a leading UTF-8 byte-order mark (an editor's)
// and a single DOS end-of-file byte after the last line end are no part of the text.
QByteArrayView TextoSemMarcas(QByteArrayView bytes);

// A file another program wrote (the back office's exports and lists), read whole in Windows-1252.
// A file is handed on only when every line of it reads: a missing tail or a line that does not
// read would stand for records the other side never meant to remove.
enum class LeituraExterna {
    Ok,
    Ausente,        // the file is not there
    Ilegivel,       // it could not be read
    Cortado,        // its last line lacks its line end, or bytes follow the last one
    LinhaIlegivel,  // a line holds a control byte (NUL, a carriage return of its own, the DOS
                    // end-of-file byte, any other below the blank but the tab) or a second byte-order
                    // mark, or, with a delimiter, does not begin and end with it
};
// The lines, ends removed, none for an empty file; the number (from 1) of the first line that does
// not read goes to linhaIlegivel. With a delimiter, every line that is not blank must begin with it
// and end with it, its last field closed (a file re-encoded in UTF-8 has none left: its 0xFE became
// two other bytes; a line cut inside its last field lacks the closing one).
LeituraExterna LeiaArquivoExterno(const QString& arquivo, QStringList& linhas, QChar delimitador = QChar(),
                                  int* linhaIlegivel = nullptr);
// LeiaArquivoExterno that says so: a file that is there and does not read whole goes to the
// system log by name and reason. True only when it read whole (a missing file: false, no line).
bool LeiaArquivoExternoRelatando(const QString& arquivo, QStringList& linhas, QChar delimitador = QChar());
// The reason of a reading, for the operator's and the log's texts ("incompleto", ...).
QString MotivoLeituraExterna(LeituraExterna leitura, int linhaIlegivel);
// The same judgement of bytes already read (a copy about to be written where its reader will find it).
LeituraExterna JulgueTextoExterno(QByteArrayView conteudo, QStringList& linhas, QChar delimitador = QChar(),
                                  int* linhaIlegivel = nullptr);

// The lines as the file writers below write them: Windows-1252, each ending in CR LF.
QByteArray LinhasEmBytes(const QStringList& linhas);
// The other way: the lines of such bytes, ends removed (a last line without its end counts).
QStringList BytesEmLinhas(QByteArrayView bytes);
// Replaces the file by the lines; raises ErroArquivo on failure.
void ListaToArquivo(const QString& arquivo, const QStringList& lista);
// Replaces the file by the lines; false on failure.
bool SaveFileFromStringList(const QString& arquivo, const QStringList& lista);
// Appends the lines and an empty line to the month's file of the log: "X.LOG" becomes
// "X MM-YYYY.LOG".
bool AdicioneListaLogMensal(const QString& nomeLog, const QStringList& lista);
