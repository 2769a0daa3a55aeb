#pragma once
// A CMC-7 reader on a serial line: it sends the line of each cheque passed, ended by a carriage
// return (or a line feed). The station's simulated reader sits on a pseudo-terminal and feeds the
// next cheque waiting at each ENQ, which this side sends while it waits for one.
#include "cheques/leitora_cheques.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QString>

class LeitoraChequesSerial final : public DispositivoLeitoraCheques {
public:
    explicit LeitoraChequesSerial(const QString& porta);
    ~LeitoraChequesSerial() override;
    LeitoraChequesSerial(const LeitoraChequesSerial&) = delete;
    LeitoraChequesSerial& operator=(const LeitoraChequesSerial&) = delete;

    // The next whole line received; empty while none came (the port is opened when needed). A
    // line longer than any CMC-7 line is dropped whole, its bytes never kept past that length.
    QString proximaLinha() override;
    void descarteEspera() override;

    // The longest line taken: the CMC-7 line as the cheque file keeps it.
    static constexpr qsizetype MaximoLinha = 40;

private:
    bool abra();
    void guarde(QByteArrayView bytes);

    QString porta_;
    int fd_ = -1;
    QByteArray recebidos_;
    qsizetype tamanhoLinha_ = 0;  // bytes of the line still without its end
    bool descartando_ = false;    // inside a line too long, until its end
    QElapsedTimer pedido_;  // the last ENQ, while no line answered it
};
