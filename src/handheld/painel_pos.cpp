#include "handheld/painel_pos.h"

#include "common/calendario.h"

#include <QMutexLocker>

void PainelPOS::definaServico(const QString& porta, const QString& endereco) {
    QMutexLocker l(&trava_);
    e_.porta = porta;
    e_.endereco = endereco;
}

void PainelPOS::registreRequisicao(const QString& requisicao, const QString& terminal, const QString& vendedor,
                                   const QString& acao, const QString& resposta) {
    const QString data = ReturnDataAtual(), hora = ReturnHoraAtual();
    QMutexLocker l(&trava_);
    e_.log = requisicao + QStringLiteral("\n*** RESPOSTA ***\n") + resposta;
    e_.status = QStringLiteral("ATIVO (") + data + QStringLiteral(" às ") + hora + QLatin1Char(')');
    const Linha linha{terminal, data + QLatin1Char(' ') + hora, vendedor,
                      acao.isEmpty() ? QStringLiteral("LOGIN") : acao};
    for (Linha& x : e_.linhas)
        if (x[0] == terminal) {
            x = linha;
            return;
        }
    if (e_.linhas.first()[0].isEmpty())
        e_.linhas.first() = linha;
    else
        e_.linhas.append(linha);
}

void PainelPOS::registreSoRequisicao(const QString& requisicao) {
    QMutexLocker l(&trava_);
    e_.log = requisicao;
}

PainelPOS::Estado PainelPOS::estado() const {
    QMutexLocker l(&trava_);
    return e_;
}

QString PainelPOS::terminalDaLinha(int linha) const {
    QMutexLocker l(&trava_);
    return linha >= 0 && linha < e_.linhas.size() ? e_.linhas[linha][0] : QString();
}
