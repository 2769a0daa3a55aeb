#pragma once
// A CMC-7 reader on a serial line: it sends the line of each cheque passed, ended by a carriage
// return (or a line feed). The station's simulated reader sits on a pseudo-terminal and feeds the
// next cheque waiting at each ENQ, which this side sends while it waits for one.
#include "cheques/leitora_cheques.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

class LeitoraChequesSerial final : public DispositivoLeitoraCheques {
public:
    explicit LeitoraChequesSerial(const QString& porta);
    ~LeitoraChequesSerial() override;
    LeitoraChequesSerial(const LeitoraChequesSerial&) = delete;
    LeitoraChequesSerial& operator=(const LeitoraChequesSerial&) = delete;

    // The next whole line received; empty while none came (the port is opened when needed).
    QString proximaLinha() override;

private:
    bool abra();

    QString porta_;
    int fd_ = -1;
    QByteArray recebidos_;
    QElapsedTimer pedido_;  // the last ENQ, while no line answered it
};
