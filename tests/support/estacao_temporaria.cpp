#include "support/estacao_temporaria.h"

#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/codec.h"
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

void EstacaoTemporaria::escrevaOpcoes(const QString& relativo, const QByteArray& texto) const {
    const QString arquivo = caminho(pasta(), relativo);
    const ArquivoOpcoes* a = ArquivoOpcoesPorNome(QFileInfo(arquivo).fileName());
    if (!a) return escreva(relativo, texto);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QStringList linhas = Codec::deWin1252(texto).split(QStringLiteral("\r\n"));
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    GraveArquivoOpcoes(*a, arquivo, linhas);
}

QByteArray EstacaoTemporaria::leia(const QString& relativo) const {
    QFile f(caminho(pasta(), relativo));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
