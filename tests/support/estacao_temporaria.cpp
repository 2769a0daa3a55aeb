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

void EstacaoTemporaria::escrevaModelosDFe(const QString& maquina) const {
    const QByteArray m = Codec::paraWin1252(maquina);
    escrevaOpcoes(QStringLiteral("DATA/WC6169069.PEMU"), "OP69_Ambiente=1\r\nOP69_CertificadoDigital_SubjectName=POSTO TESTE\r\n");
    escrevaOpcoes(QStringLiteral("DATA/WC6169080.PEMU"),
                  "OP80_HabilitarUsoNoPDV=T\r\nOP80_Ambiente=1\r\nOP80_CertificadoDigital_SubjectName=POSTO TESTE\r\n");
    escrevaOpcoes(QStringLiteral("DATA/WC6169070.PEMU"), "SPOOLER=\xFE" + m + "\xFE\xFE" "1\xFE\r\n");
    escrevaOpcoes(QStringLiteral("DATA/WC6169081.PEMU"), "SPOOLER=\xFE" + m + "\xFE\xFE" "1\xFE\r\n");
    escrevaOpcoes(QStringLiteral("DATA/WC6169071.PEMU"), "SPOOLER=\xFE" + m + "\xFE\xFE" "123\xFE\xFE" "1\xFE\r\n");
}

QByteArray EstacaoTemporaria::leia(const QString& relativo) const {
    QFile f(caminho(pasta(), relativo));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
