#pragma once
// The simulated back office's fleet accounts: it tells an associate's account (FROTAPDV_ASSOCBYID),
// the customers a plate belongs to (FROTAPDV_CLIENTEsBYID), and registers sales on account
// (FROTAPDV_TRANS_VALECLIENTE) and cash withdrawals (FROTAPDV_SAQUE) against the company's
// limit. Its associates are fixed (those of the demonstration station's customers 1001 and
// 1005); its book is a folder:
//   FROTA.TXT    every transaction (NSU, kind, associate, amount, terminal, shift), appended under
//                the lock FROTA.LCK;
//   JORNAL.TXT   every request and what it answered;
//   FALHAS.INI   switches, section [Falhas]: SEM_RESPOSTA=S answers nothing, RECUSA=S refuses
//                every request.
// A request whose check digits are not its own is refused and changes nothing.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct TransacaoFrotaRetaguarda {
    int64_t nsu = 0;
    QString tipo;        // "VENDA" or "SAQUE"
    int32_t associado = 0;
    Valor valor;
    int32_t terminal = 0, turno = 0;
};

class FrotaRetaguarda {
public:
    explicit FrotaRetaguarda(QString pasta) : pasta_(std::move(pasta)) {}

    // The answer lines to one request, the first "*OK*" or the refusal; false when no answer goes
    // out.
    bool atenda(const QString& tipo, const QString& dados, QStringList& resposta);

    QList<TransacaoFrotaRetaguarda> transacoes() const;
    // The company's limit and what its associates used.
    Valor limite(int64_t clienteCodigo) const;
    Valor saldo(int64_t clienteCodigo) const;
    QString pasta() const { return pasta_; }

private:
    QStringList responda(const QString& tipo, const QString& dados);
    void jornal(const QString& linha) const;

    QString pasta_;
};
