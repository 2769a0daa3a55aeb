#pragma once
// A process that counts in a database until it is killed (tests/data_filho/trabalha_banco.cpp),
// as the data tests run it beside others and kill it at random points.
#include "data/conexao.h"
#include "data/consulta.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <map>

// The tables the workers write, made on a connection to the new database.
inline void CrieTabelasTrabalhoBanco(Conexao& conexao) {
    Consulta q(&conexao);
    for (const char* sql : {"create table CONTADOR (ID integer not null primary key, N integer not null)",
                            "create table TRABALHO (PROCESSO varchar(10) not null, VEZ integer not null)",
                            "insert into CONTADOR (ID, N) values (1, 0)"}) {
        q.definaSQL(QString::fromLatin1(sql));
        ASSERT_TRUE(q.execute()) << q.erro().texto().toStdString();
    }
}

// Every unit of work whole: the counter counts the rows, and every unit a process said it
// committed is there (one more may have committed before its line was printed).
inline void ConfiraTrabalhoBanco(Conexao& leitora, const std::map<QString, int>& feitos) {
    ASSERT_TRUE(leitora.conecte()) << leitora.erro().texto().toStdString();
    std::map<QString, int> linhas;
    Consulta q(&leitora);
    q.definaSQL(QStringLiteral("select PROCESSO, count(*) as LINHAS from TRABALHO group by PROCESSO"));
    ASSERT_TRUE(q.abra()) << q.erro().texto().toStdString();
    for (; !q.eof(); q.proximo()) linhas[q.campo("PROCESSO").texto()] = q.campo("LINHAS").inteiro();
    q.definaSQL(QStringLiteral("select N from CONTADOR where ID = 1"));
    ASSERT_TRUE(q.abra()) << q.erro().texto().toStdString();
    const int contador = q.campo("N").inteiro();
    int total = 0;
    for (const auto& [nome, n] : linhas) total += n;
    EXPECT_EQ(contador, total);
    for (const auto& [nome, n] : feitos) {
        EXPECT_GE(linhas[nome], n) << nome.toStdString();
        EXPECT_LE(linhas[nome], n + 1) << nome.toStdString();
    }
}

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
    bool espereFeitos(int alem, int limiteMs) { return espere(feitos_, alem, limiteMs); }
    // Waits until it has told more than `alem` failures.
    bool espereErros(int alem, int limiteMs) { return espere(erros_, alem, limiteMs); }
    // Killed where it stands, and reaped: nothing of it is left for the engine to wait on.
    void mate() {
        if (processo_.state() == QProcess::NotRunning) return;
        ::kill(pid_t(processo_.processId()), SIGKILL);
        processo_.waitForFinished(30000);
        leia();
    }
    // Asked to end (SIGTERM) and waited for: it ends in order.
    bool termine(int limiteMs) {
        ::kill(pid_t(processo_.processId()), SIGTERM);
        const bool terminou = processo_.waitForFinished(limiteMs);
        leia();
        if (!terminou) erro_ = QStringLiteral("still running after the limit");
        else if (processo_.exitStatus() != QProcess::NormalExit) erro_ = QStringLiteral("crashed (signal %1)").arg(processo_.exitCode());
        else if (processo_.exitCode() != 0) erro_ = QStringLiteral("ended with code %1").arg(processo_.exitCode());
        return terminou && processo_.exitStatus() == QProcess::NormalExit && processo_.exitCode() == 0;
    }
    // Killed at a random point: at any point from its start (its attach too), or once it has
    // worked (inside a transaction or a commit). The other's count just before the kill; -1 when
    // it never worked within limiteMs.
    int mateAoAcaso(bool depoisDeTrabalhar, QRandomGenerator& acaso, TrabalhadorBanco& outro, int limiteMs) {
        if (depoisDeTrabalhar && !espereFeitos(0, limiteMs)) return -1;
        QThread::usleep(acaso.bounded(depoisDeTrabalhar ? 100000 : 300000));
        const int antes = outro.feitos();
        mate();
        return antes;
    }
    int feitos() {
        processo_.waitForReadyRead(0);  // what it printed so far, not only what was read before
        leia();
        return feitos_;
    }
    int erros() {
        processo_.waitForReadyRead(0);
        leia();
        return erros_;
    }
    const QString& nome() const { return nome_; }
    QString ultimoErro() const { return erro_; }

private:
    bool espere(const int& contador, int alem, int limiteMs) {
        QElapsedTimer relogio;
        relogio.start();
        for (leia(); contador <= alem; leia()) {
            if (relogio.elapsed() > limiteMs || processo_.state() == QProcess::NotRunning) return false;
            processo_.waitForReadyRead(50);
        }
        return true;
    }
    void leia() {
        while (processo_.canReadLine()) {
            const QString linha = QString::fromUtf8(processo_.readLine()).trimmed();
            if (linha.startsWith(QLatin1String("feito "))) feitos_ = linha.mid(6).toInt();
            else if (linha.startsWith(QLatin1String("erro "))) {
                erro_ = linha;
                ++erros_;
            }
        }
    }

    QString nome_;
    QProcess processo_;
    int feitos_ = 0;
    int erros_ = 0;
    QString erro_;
};
