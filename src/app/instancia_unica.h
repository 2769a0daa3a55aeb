#pragma once
// One running till per station folder and role: a second start hands the request to the first
// one, which comes to the front, and then ends. A server mode is a role of its own, so the
// station's server runs beside its till.
#include <QObject>
#include <QString>

class QLocalServer;

class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    explicit InstanciaUnica(const QString& pastaEstacao, const QString& papel = {}, QObject* pai = nullptr);
    // True when this process is the only one on the station; otherwise the running one was
    // asked to come forward (when ativar: a server has no window to bring).
    bool primeira(bool ativar = true);
    // The running one's process number, once primeira said false (0 when unknown).
    qint64 processoDaOutra() const { return processoOutra_; }
    // The second starts this one heard of, brought forward or not.
    int pedidosRecebidos() const { return pedidos_; }

signals:
    void ativacaoPedida();

private:
    QString nome_;
    QLocalServer* servidor_ = nullptr;
    qint64 processoOutra_ = 0;
    int pedidos_ = 0;
};
