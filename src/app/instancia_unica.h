#pragma once
// One running till per station folder: a second start hands the request to the first one,
// which comes to the front, and then ends.
#include <QObject>
#include <QString>

class QLocalServer;

class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    explicit InstanciaUnica(const QString& pastaEstacao, QObject* pai = nullptr);
    // True when this process is the only one on the station; otherwise the running one was
    // asked to come forward.
    bool primeira();

signals:
    void ativacaoPedida();

private:
    QString nome_;
    QLocalServer* servidor_ = nullptr;
};
