#include "printers/simulador/leitora_cmc7_simulada.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/falhas_simuladas.h"
#include "common/texto.h"

#include <QDir>
#include <QStringList>

namespace {

QString interruptorLeitoraCMC7(const QString& pasta, const char* nome) {
    return FalhasSimuladas(caminho(pasta, QStringLiteral("FALHAS.INI"))).valor(QLatin1String(nome));
}

// The line with its last check digit moved on by one: a misread that the digits must catch.
QString cmc7ComDigitoErrado(const QString& linha) {
    QString l = linha;
    for (qsizetype i = l.size() - 1; i >= 0; --i)
        if (l[i].isDigit()) {
            l[i] = QChar(u'0' + (l[i].unicode() - u'0' + 1) % 10);
            break;
        }
    return l;
}

}  // namespace

QString PastaLeitoraCMC7Simulada() { return caminho(frmMain().PastaDados, QStringLiteral("LEITORA_CHEQUES_SIMULADA")); }

LeitoraCMC7Simulada::LeitoraCMC7Simulada(const QString& pasta)
    : pasta_(pasta.isEmpty() ? PastaLeitoraCMC7Simulada() : pasta) {
    QDir().mkpath(pasta_);
}

void LeitoraCMC7Simulada::passeCheque(const QString& cmc7) const {
    anexeLinha(caminho(pasta_, QStringLiteral("FILA.TXT")), cmc7);
}

QString LeitoraCMC7Simulada::proximaLinha() const {
    const QString fila = caminho(pasta_, QStringLiteral("FILA.TXT"));
    QStringList linhas;
    CarregueArquivoTexto(fila, linhas);
    while (!linhas.isEmpty() && linhas.first().trimmed().isEmpty()) linhas.removeFirst();
    if (linhas.isEmpty()) return {};
    const QString passado = linhas.takeFirst().trimmed();
    SaveFileFromStringList(fila, linhas);
    QString digitado = passado;
    if (interruptorLeitoraCMC7(pasta_, "MUDO") == u"1") digitado.clear();
    else if (interruptorLeitoraCMC7(pasta_, "LIXO") == u"1") digitado = QStringLiteral("<?7#?<??1>?:");
    else if (interruptorLeitoraCMC7(pasta_, "DIGITO") == u"1") digitado = cmc7ComDigitoErrado(passado);
    anexeLinha(caminho(pasta_, QStringLiteral("JORNAL.TXT")),
               ReturnDataAtual() + u' ' + ReturnHoraAtual() + QStringLiteral(" PASSADO ") + passado +
                   QStringLiteral(" DIGITADO ") + (digitado.isEmpty() ? QStringLiteral("(nada)") : digitado));
    return digitado;
}
