#pragma once
// The simulated microterminals' bus served on the loopback to the PDV server's stand-in library
// (biblioteca_rede.h has the protocol): one server at a time, a second connection refused while it
// is joined; the keys typed are sent as they are read from the bus, so a dropped terminal loses
// them as a real one would. The journal goes to
// JORNAL.TXT of the folder; the file RECUSAR_INICIO.ON there refuses the start.
#include "food/microterminais/microterminais_simulados.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

class ServidorBarramento : public QObject {
public:
    ServidorBarramento(std::shared_ptr<MicroterminaisSimulados> barramento, QString pasta);
    bool escute(quint16 porta);
    quint16 porta() const { return servidor_.serverPort(); }
    QString erro() const { return servidor_.errorString(); }
    MicroterminaisSimulados& barramento() { return *barramento_; }

private:
    void novaConexao();
    void leia();
    void trate(const QByteArray& linha);
    void envieTeclas();
    void graveJornal();

    std::shared_ptr<MicroterminaisSimulados> barramento_;
    QString pasta_;
    QTcpServer servidor_;
    QPointer<QTcpSocket> cliente_;
    QByteArray entrada_;
    QTimer teclas_, jornal_;
    int jornalGravado_ = 0;
};
