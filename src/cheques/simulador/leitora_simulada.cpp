#include "cheques/simulador/leitora_simulada.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"

#include <QDir>
#include <QSettings>
#include <QStringList>

namespace {

QString interruptorLeitora(const QString& pasta, const char* nome) {
    QSettings falhas(caminho(pasta, QStringLiteral("FALHAS.INI")), QSettings::IniFormat);
    return falhas.value(QLatin1String(nome)).toString().trimmed();
}

// The line with its last check digit moved on by one: a misread that the digits must catch.
QString comDigitoErrado(const QString& linha) {
    QString l = linha;
    for (qsizetype i = l.size() - 1; i >= 0; --i)
        if (l[i].isDigit()) {
            l[i] = QChar(u'0' + (l[i].unicode() - u'0' + 1) % 10);
            break;
        }
    return l;
}

}  // namespace

LeitoraChequesSimulada::LeitoraChequesSimulada(const QString& pasta)
    : pasta_(pasta.isEmpty() ? caminho(frmMain().PastaDados, QStringLiteral("LEITORA_CHEQUES_SIMULADA")) : pasta) {
    QDir().mkpath(pasta_);
}

void LeitoraChequesSimulada::passeCheque(const QString& cmc7) {
    anexeLinha(caminho(pasta_, QStringLiteral("FILA.TXT")), cmc7);
}

QString LeitoraChequesSimulada::proximaLinha() {
    const QString fila = caminho(pasta_, QStringLiteral("FILA.TXT"));
    QStringList linhas;
    CarregueArquivoTexto(fila, linhas);
    while (!linhas.isEmpty() && linhas.first().trimmed().isEmpty()) linhas.removeFirst();
    if (linhas.isEmpty()) return {};
    const QString passado = linhas.takeFirst().trimmed();
    SaveFileFromStringList(fila, linhas);
    QString digitado = passado;
    if (interruptorLeitora(pasta_, "MUDO") == u"1") digitado.clear();
    else if (interruptorLeitora(pasta_, "LIXO") == u"1") digitado = QStringLiteral("<?7#?<??1>?:");
    else if (interruptorLeitora(pasta_, "DIGITO") == u"1") digitado = comDigitoErrado(passado);
    anexeLinha(caminho(pasta_, QStringLiteral("JORNAL.TXT")),
               ReturnDataAtual() + u' ' + ReturnHoraAtual() + QStringLiteral(" PASSADO ") + passado +
                   QStringLiteral(" DIGITADO ") + (digitado.isEmpty() ? QStringLiteral("(nada)") : digitado));
    return digitado;
}
