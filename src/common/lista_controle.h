#pragma once
// Check-lined list files and signature files: text files that prove they are the ones the
// program (or the back office) wrote.
//
// A check-lined file is its data lines followed by two check lines: 100 random digits carrying
// the check text of the data (each line followed by CR LF) at a place set by the line count,
// then the check text of that line. Each kind of file has its own pair of parameters.
#include <QString>
#include <QStringList>

// Writes the lines and their check lines, replacing the file. False for an empty list or when
// the file could not be written.
bool SalveListaComControle(const QStringList& lista, const QString& arquivo, int p1, int p2);
// The same with the older form of check text.
bool SalveListaComControleAntigo(const QStringList& lista, const QString& arquivo, int p1, int p2);
// Loads the file (found whatever the case of its name) and checks it; true only when the check
// passes, the list then holding the data lines alone. Blank lines after the check lines are
// tolerated; the older form is accepted too.
bool CarregueListaComControle(const QString& arquivo, QStringList& lista, int p1, int p2);
// The same, trying again one second later up to `tentativas` more times.
bool CarregueListaComControleTentativas(const QString& arquivo, QStringList& lista, int p1,
                                        int tentativas, int p2);
// Checks and removes the two check lines of a list already in memory (current form only).
bool VerifiqueControleLista(QStringList& lista, int p1, int p2);

// Signature of a file: its MD5 scrambled with the width; empty when the file cannot be read.
QString ReturnAssinaturaArquivo(const QString& arquivo, int largura);
// Writes the signature as the whole content of "<file>.SGN". False when there is no signature
// or it could not be written.
bool GraveArquivoSGN(const QString& arquivo, int largura);
// True when the signature is not empty and equals the first line of "<file>.SGN".
bool ArquivoSGNValido(const QString& arquivo, int largura);
