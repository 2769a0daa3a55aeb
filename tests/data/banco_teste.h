#pragma once
// A real embedded database of its own for one test, in a temporary station folder, with the
// process-wide folders pointed at it so that the logs land there too.
#include "data/conexao.h"
#include "support/estacao_temporaria.h"

#include <QString>
#include <QStringList>

#include <functional>

class BancoTeste {
public:
    BancoTeste();
    ~BancoTeste();

    // Runs each statement in a transaction of its own and commits it; false at the first failure.
    bool execute(const QStringList& comandos);
    // The first column of the first row of a query, in bytes as stored (Windows-1252).
    QByteArray valor(const QString& sql);
    int conte(const QString& tabela);

    // Ends the attachment of that connection from another one, as a server would on a network
    // loss: the connection still believes itself connected.
    bool derrube(Conexao& vitima);

    QString arquivo() const { return arquivo_; }
    Conexao conexao;

private:
    EstacaoTemporaria estacao_;
    QString arquivo_;
};

// The text of the error an operation raised, or "(sem erro)".
QString ErroDe(const std::function<void()>& operacao);
