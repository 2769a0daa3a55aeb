#include "support/estacao_temporaria.h"

#include "common/caminhos.h"
#include "common/estado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

EstacaoTemporaria::EstacaoTemporaria() {
    const EstadoMain& e = frmMain();
    anteriores_ = {e.PastaPrograma, e.PastaDados, e.PastaPDV, e.PastaLog, e.PastaTemp, e.PastaShare};
    frmMain().definaPastas(dir_.path());
    QDir().mkpath(frmMain().PastaDados);
    QDir().mkpath(frmMain().PastaPDV);
    QDir().mkpath(frmMain().PastaLog);
}

EstacaoTemporaria::~EstacaoTemporaria() {
    EstadoMain& e = frmMain();
    QString* pastas[] = {&e.PastaPrograma, &e.PastaDados, &e.PastaPDV, &e.PastaLog, &e.PastaTemp, &e.PastaShare};
    for (int i = 0; i < 6; ++i) *pastas[i] = anteriores_[i];
}

void EstacaoTemporaria::escreva(const QString& relativo, const QByteArray& bytes) const {
    const QString arquivo = caminho(pasta(), relativo);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray EstacaoTemporaria::leia(const QString& relativo) const {
    QFile f(caminho(pasta(), relativo));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
