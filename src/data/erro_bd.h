#pragma once
// A database error as the engine reports it: its code and its message lines. The lines read
// "ISC ERROR CODE:<code>", "ISC ERROR MESSAGE:" and then the engine's own text, line by line.
#include <QString>
#include <QStringList>

#include <exception>
#include <string>

struct ErroBD {
    long codigo = 0;          // the engine's first error code; 0 when there was no error
    QStringList mensagens;    // the message lines
    bool conexaoPerdida = false;  // the network or the attachment is gone

    bool vazio() const { return mensagens.isEmpty(); }
    // Another transaction holds or has just changed the row (lock conflict, deadlock, update
    // conflict): the same work may succeed once it ends.
    bool conflito() const { return codigo == 335544345 || codigo == 335544336 || codigo == 335544451; }
    // The lines joined with CR LF.
    QString texto() const { return mensagens.join(QStringLiteral("\r\n")); }
    void limpe() { *this = ErroBD(); }
    // An error raised by this layer itself (a column or a parameter not found, no connection...).
    static ErroBD doPrograma(const QString& mensagem);
};

// The few operations that the system makes raise an error do it with this exception; its text
// is the message the system defines.
class ExcecaoBD : public std::exception {
public:
    explicit ExcecaoBD(QString mensagem)
        : mensagem_(std::move(mensagem)), utf8_(mensagem_.toStdString()) {}
    const QString& mensagem() const { return mensagem_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString mensagem_;
    std::string utf8_;
};
