#pragma once
// The exchange files of the dial-up TEF managers: lines of a field number, a hyphen, an index,
// " = " and the value ("000-000 = CRT"), the last one always "999-999 = 0". The till writes its
// requests as INTPOS.TMP and renames them INTPOS.001 in the manager's request folder; the manager
// answers INTPOS.STS (request taken) and INTPOS.001 (the reply) in its reply folder.
//
// A reply is taken whole or not at all: a file whose lines are not all "NNN-NNN = value", that
// lacks its final line, its operation or its identification, that gives one field twice with
// different values, whose amount or receipt-line count is not a number or whose receipt lines are
// missing is refused, and the last reply read stays.
#include <QByteArray>
#include <QString>
#include <QStringList>

inline constexpr const char* ArquivoIntposTmp = "INTPOS.TMP";
inline constexpr const char* ArquivoIntpos = "INTPOS.001";
inline constexpr const char* ArquivoIntposSts = "INTPOS.STS";
// Larger than any reply a manager writes: a bigger file is no reply.
inline constexpr qsizetype TamanhoMaximoIntpos = 256 * 1024;

// "0", "00" and "000" approve; anything else does not ("0000" neither).
bool StatusIntposAprovado(const QString& valor);

// One line as the till writes it.
QString LinhaIntpos(const QString& chave, const QString& valor);
// The file's bytes: the lines in Windows-1252, each ended by CR LF.
QByteArray BytesIntpos(const QStringList& linhas);
// The file's last line with text is the end mark "999-999 = 0", read as the reader reads its
// lines: a manager still writing has not ended it.
bool MarcaFinalIntpos(const QByteArray& bytes);

class RespostaIntpos {
public:
    // Reads a whole reply; false, with the reason (never the values), when it is refused.
    static bool Analise(const QByteArray& bytes, RespostaIntpos& resposta, QString& motivo);
    // What can still be told of a refused reply: the fields of its well-formed lines, up to its
    // final line; a field given twice with different values tells nothing. Enough to undo the
    // transaction it may approve; never to print or confirm it.
    static RespostaIntpos Legivel(const QByteArray& bytes);

    // The value of the first line of that key (any case); empty when none.
    QString campo(const QString& chave) const;
    const QStringList& chaves() const { return chaves_; }
    const QStringList& valores() const { return valores_; }
    bool vazia() const { return chaves_.isEmpty(); }
    void limpe() {
        chaves_.clear();
        valores_.clear();
    }
    // The receipt lines: 029-001 to 029-nnn (nnn the value of 028-000), double quotes removed.
    QStringList linhasComprovante() const;

private:
    QStringList chaves_, valores_;
};
