#pragma once
// "pdv --criar-estacao-demo DIR" and the options (PDV_PROGRAMA names the program), run as a program offscreen on the engine of the
// station's own: its exit code (-1 when it did not end within the limit) and what it printed.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct CriacaoEstacaoDemo {
    int codigo = -1;
    QString saida;
};

inline CriacaoEstacaoDemo CrieEstacaoDemoPeloPrograma(const QString& pasta, const QStringList& opcoes,
                                                      int limiteMs = 180000) {
    QProcess criacao;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.remove(QStringLiteral("FIREBIRD"));
    criacao.setProcessEnvironment(ambiente);
    criacao.setProcessChannelMode(QProcess::MergedChannels);
    criacao.start(QStringLiteral(PDV_PROGRAMA), QStringList{QStringLiteral("--criar-estacao-demo"), pasta} + opcoes);
    CriacaoEstacaoDemo c;
    const bool terminou = criacao.waitForFinished(limiteMs);
    c.saida = QString::fromLocal8Bit(criacao.readAll());
    if (terminou && criacao.exitStatus() == QProcess::NormalExit) c.codigo = criacao.exitCode();
    return c;
}
