#pragma once
// What the link tests share: a free loopback port, a raw client that sends bytes as a peer would
// and waits for an answer while the program's events run, and the day's "SERVER_TCP" log.
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "support/portas_teste.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

// A port nobody listens on right now (tests/support/portas_teste.h).
inline int PortaLivreTeste() { return PortaLivreForaDasEfemeras(); }

// Handles the program's events until the condition holds or the time runs out.
template <typename Condicao>
bool AguardeCondicaoTeste(Condicao condicao, int limiteMs) {
    for (int passo = 0; passo < limiteMs / 5 && !condicao(); ++passo) AguardeMilissegundos(5);
    return condicao();
}

// A peer that connects, sends the pieces (a pause between them, so each is a read of its own) and
// keeps what comes back within the wait.
inline QByteArray TroqueBytesTeste(int porta, const QList<QByteArray>& pedacos, int esperaMs, bool fecharAposEnvio = false) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(porta));
    if (!AguardeCondicaoTeste([&] { return s.state() == QAbstractSocket::ConnectedState; }, 2000)) return "<sem conexão>";
    for (qsizetype i = 0; i < pedacos.size(); ++i) {
        if (i > 0) AguardeMilissegundos(80);
        s.write(pedacos[i]);
        AguardeCondicaoTeste([&] { return s.bytesToWrite() == 0; }, 2000);
    }
    if (fecharAposEnvio) {
        s.disconnectFromHost();
        return {};
    }
    AguardeCondicaoTeste([&] { return s.bytesAvailable() > 0; }, esperaMs);
    AguardeMilissegundos(20);
    return s.readAll();
}

inline QString LogServidorTCPTeste() {
    QFile f(caminho(frmMain().PastaLog,
                    QStringLiteral("SERVER_TCP ") + relogio().agora().toString("dd-MM-yyyy") + QStringLiteral(".LOG")));
    return f.open(QIODevice::ReadOnly) ? Codec::deWin1252(f.readAll()) : QString();
}
