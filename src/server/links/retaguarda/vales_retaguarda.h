#pragma once
// The simulated back office's purchase vouchers: it issues them (GERECV), tells what it knows of
// one (GETINFOCV) and receives them as a payment (RECEBCV), keeping its book in a folder:
//   VALES.TXT    every voucher issued, with its receipt once received, rewritten whole after each
//                change under the lock VALES.LCK (the COMM program and a till in-process may share
//                the folder);
//   JORNAL.TXT   every request and what it answered;
//   FALHAS.INI   switches, section [Falhas]: SEM_RESPOSTA=S answers nothing, RECUSA=S refuses
//                every request, RESPOSTA_PERDIDA=S does what it was asked but the answer is lost
//                (once: the switch is turned off by it).
// A voucher is received once. RECEBCV repeated by the same terminal and register for the same
// vouchers (a till asking again after a lost answer) is answered as the first time and changes
// nothing; any other request naming a received voucher is refused whole.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct ValeRetaguarda {
    int32_t id = 0;
    int64_t numero = 0;
    QString documento, nome;
    Valor valor;
    int32_t emissao = 0, validadeDe = 0, validadeAte = 0;  // the program's day numbers
    int32_t cancelamento = 0;                              // above 0: cancelled that day
    QString canceladoPor;
    int32_t recebimento = 0;                               // above 0: received that day
    QString recebidoPor;
    int32_t terminalRecebimento = 0, caixaRecebimento = 0;
    QString recebimentoIds;                                // the id list of the receipt that took it
};

class ValesRetaguarda {
public:
    explicit ValesRetaguarda(QString pasta) : pasta_(std::move(pasta)) {}

    // The answer to one request (the function without "PDV-": GERECV, GETINFOCV or RECEBCV), its
    // first line "*OK*" or the error text; false when no answer goes out.
    bool atenda(const QString& funcao, const QString& dados, QStringList& resposta);

    QList<ValeRetaguarda> vales() const;
    bool graveVales(const QList<ValeRetaguarda>& vales) const;
    QString pasta() const { return pasta_; }

private:
    QStringList responda(const QString& funcao, const QString& dados);
    void jornal(const QString& linha) const;

    QString pasta_;
};
