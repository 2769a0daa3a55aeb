#pragma once
// The listener that tills trigger the on-line document queue through: a request of KEY=VALUE
// lines closed by its MD5 check line raises the forced-cycle counter and makes the next on-line
// pass due at once (estadoServidor()).
#include <QColor>
#include <QObject>
#include <QString>

class QTcpServer;

class GatilhoFilaEmissao : public QObject {
    Q_OBJECT
public:
    explicit GatilhoFilaEmissao(QObject* pai = nullptr);
    ~GatilhoFilaEmissao() override;

    // Records the port in REGS and (re)opens the listener on it; true when it listens.
    bool AbraPortaTCPFilaEmissao(int porta);
    bool ativo() const;

signals:
    // The port label's text and colour ("|  Porta TCP n : CONECTADO" in aqua, ...).
    void rotuloPorta(const QString& texto, const QColor& cor);

private:
    QTcpServer* servidor_ = nullptr;
};
