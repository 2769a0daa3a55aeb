#pragma once
// The PDV server's sign of life for the tills that do not reach its TCP listener. While the
// server runs it holds a row of REGS (section "SERVIDOR PDV", key "VIDA 1" or "VIDA 2", its
// machine name as the user) changed in a transaction it never commits, on a connection of its
// own. The engine ends that transaction the moment the server's process goes, however it goes,
// so a till that tries to change the rows without waiting learns at once whether a server
// holds them: no clocks compared, nothing but the database the till already reads.
//
// A transaction kept open for the server's whole life would hold back the engine's garbage
// collection, so the hold moves to the other row every minute, the new one taken before the old
// one is let go: at every moment one of the two is held.
#include <QString>
#include <QTimer>

#include <memory>

class Conexao;
class Transacao;
class Consulta;

class VidaServidorPDV {
public:
    VidaServidorPDV();
    ~VidaServidorPDV();
    VidaServidorPDV(const VidaServidorPDV&) = delete;
    VidaServidorPDV& operator=(const VidaServidorPDV&) = delete;

    // Takes the hold under the server's machine name, on a connection of its own to the database
    // the calling thread's server connection names; false when it cannot (the reason in erro()).
    // From then on its timer keeps it: a hold lost with its connection is taken again within
    // IntervaloVerificacaoMs.
    bool inicie(const QString& nomeServidor);
    // Moves the hold to the other row. The timer calls it; tests call it to see no gap.
    bool renove();
    // Lets the hold go: the tills see the server stopped.
    void encerre();
    bool ativa() const;
    const QString& erro() const { return erro_; }

    static constexpr int IntervaloRenovacaoMs = 60000;
    static constexpr int IntervaloVerificacaoMs = 5000;

private:
    bool conecte();
    bool prenda(int linha, std::unique_ptr<Transacao>& transacao);
    void verifique();

    QString nome_, erro_, banco_, usuario_, senha_;
    std::unique_ptr<Conexao> conexao_;
    std::unique_ptr<Transacao> presa_;
    int linhaPresa_ = 0;  // 1 or 2
    qint64 ultimaRenovacaoMs_ = 0;
    QTimer timer_;
};

enum class SinalServidorPDV {
    Vivo,         // a server holds its rows
    Parado,       // its rows are there and nobody holds them: the server is gone
    Desconhecido  // no server of that name ever held them, or the database could not say
};
// Asked on a connection of its own to the database of the calling thread's server connection,
// in a transaction that changes nothing (rolled back), without waiting on the server's lock.
SinalServidorPDV ConsulteVidaServidorPDV(const QString& nomeServidor);
