#pragma once
// A process that counts in a database until it is killed (tests/data_filho/trabalha_banco.cpp),
// as the data tests run it beside others and kill it at random points.
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <csignal>

class TrabalhadorBanco {
public:
    TrabalhadorBanco(const QString& programa, const QStringList& argumentos, const QString& nome,
                     const QString& senha = {})
        : nome_(nome) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        if (!senha.isEmpty()) ambiente.insert(QStringLiteral("PDV_BANCO_SENHA"), senha);
        processo_.setProcessEnvironment(ambiente);
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.start(programa, argumentos + QStringList{nome});
        processo_.waitForStarted(30000);
    }
    ~TrabalhadorBanco() { mate(); }

    // Waits until it has finished more than `alem` units of work; false after limiteMs.
    bool espereFeitos(int alem, int limiteMs) {
        QElapsedTimer relogio;
        relogio.start();
        for (leia(); feitos_ <= alem; leia()) {
            if (relogio.elapsed() > limiteMs || processo_.state() == QProcess::NotRunning) return false;
            processo_.waitForReadyRead(50);
        }
        return true;
    }
    // Killed where it stands, and reaped: nothing of it is left for the engine to wait on.
    void mate() {
        if (processo_.state() == QProcess::NotRunning) return;
        ::kill(pid_t(processo_.processId()), SIGKILL);
        processo_.waitForFinished(30000);
        leia();
    }
    int feitos() {
        leia();
        return feitos_;
    }
    const QString& nome() const { return nome_; }
    QString ultimoErro() const { return erro_; }

private:
    void leia() {
        while (processo_.canReadLine()) {
            const QString linha = QString::fromUtf8(processo_.readLine()).trimmed();
            if (linha.startsWith(QLatin1String("feito "))) feitos_ = linha.mid(6).toInt();
            else if (linha.startsWith(QLatin1String("erro "))) erro_ = linha;
        }
    }

    QString nome_;
    QProcess processo_;
    int feitos_ = 0;
    QString erro_;
};
