#pragma once
// The simulated bank's wallet service (program pdv-carteira-itau-simulada) as the tests, the
// benches and the demo station start it: its test CA, its server certificate and the till's
// client certificate CDI.p12 made with the openssl tool, then the service on a loopback port.
#include <QProcess>
#include <QString>

#include <memory>

// Makes in the folder: CA.PEM, SERVIDOR.PEM, SERVIDOR.KEY (the service reads it at each start) and
// CDI.p12 (the client's key and certificate under the password); no other private key is left.
// False with the reason when openssl failed.
bool GereCertificadosCarteiraSimulada(const QString& pasta, const QString& senhaP12, QString& erro);

class ServicoCarteiraItauSimulado {
public:
    ~ServicoCarteiraItauSimulado();
    // Starts the service over the folder's certificates (GereCertificadosCarteiraSimulada) and
    // waits for its port; 0 when it did not start.
    quint16 inicie(const QString& programa, const QString& pasta, const QString& apiKey, const QString& segredo,
                   quint16 porta = 0);
    void pare();

private:
    std::unique_ptr<QProcess> processo_;
};
