#pragma once
// What the PDV server's screen shows of the terminals' page service: the status, port and bridge
// address labels, the last request with its answer, and the terminal grid (terminal, time of its
// last request, the seller logged in, the action; "LOGIN" when none). Written by the serving
// thread after each answer, read by the screen: hence the lock and the copies.
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

class PainelPOS {
public:
    using Linha = std::array<QString, 4>;
    struct Estado {
        QString status = QStringLiteral("Serviço INATIVO !");
        QString porta, endereco, log;
        QVector<Linha> linhas{Linha{}};  // the grid starts with one empty data row
    };

    void definaServico(const QString& porta, const QString& endereco);
    void registreRequisicao(const QString& requisicao, const QString& terminal, const QString& vendedor,
                            const QString& acao, const QString& resposta);
    // A request answered with the service's configuration error: only the request in the log,
    // the status and the grid as they were.
    void registreSoRequisicao(const QString& requisicao);
    Estado estado() const;
    // The terminal of a row of the grid; empty for an empty row or none.
    QString terminalDaLinha(int linha) const;

private:
    mutable QMutex trava_;
    Estado e_;
};
