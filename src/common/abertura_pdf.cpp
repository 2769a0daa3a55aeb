#include "common/abertura_pdf.h"

#include "common/mensagens.h"

#include <QDir>
#include <QProcess>

namespace {

QString& abridor() {
    static QString a;
    return a;
}

}  // namespace

QString MensagemPDFNaoAberto(const QString& arquivo) {
    return QStringLiteral("Nenhum visualizador de PDF abriu o arquivo.\r\rO arquivo foi gravado em:\r") +
           QDir::toNativeSeparators(arquivo);
}

void instaleAbridorPDF(const QString& programa) { abridor() = programa; }

void AbraArquivoPDF(const QString& arquivo) {
    // Not waited for: a viewer the opener starts may stay in front of it for as long as it is open.
    auto* p = new QProcess;
    p->setProgram(abridor().isEmpty() ? QStringLiteral("xdg-open") : abridor());
    p->setArguments({arquivo});
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    const auto naoAberto = [arquivo] { MostreInformacao(MensagemPDFNaoAberto(arquivo)); };
    QObject::connect(p, &QProcess::errorOccurred, p, [p, naoAberto](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        p->deleteLater();
        naoAberto();
    });
    QObject::connect(p, &QProcess::finished, p, [p, naoAberto](int codigo, QProcess::ExitStatus estado) {
        p->deleteLater();
        if (estado != QProcess::NormalExit || codigo != 0) naoAberto();
    });
    p->start();
}
