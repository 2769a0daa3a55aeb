#include "common/protecao_relogio.h"

#include "common/mensagens.h"
#include "common/relogio.h"

#include <cstdlib>

void ProtecaoRelogio::Pare() {
    ativo_ = false;
    if (temporizador) temporizador(false);
}

void ProtecaoRelogio::Inicie() {
    RedefinaReferencias();
    ativo_ = true;
    if (temporizador) temporizador(true);
}

void ProtecaoRelogio::RedefinaReferencias() {
    const QDateTime agora = relogio().agora();
    referencias_.segundosDia = agora.time().msecsSinceStartOfDay() / 1000;
    referencias_.dia = agora.date().toJulianDay();
    referencias_.ticks = relogio().milissegundos() * 10000;
}

ProtecaoRelogio& protecaoRelogio() {
    static ProtecaoRelogio guarda;
    return guarda;
}

bool ConferirDataHoraECF(const QString& data, const QString& hora, bool agir) {
    const QDateTime dispositivo = QDateTime::fromString(data.trimmed() + u' ' + hora.trimmed(),
                                                        QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QDateTime agora = relogio().agora();
    if (!dispositivo.isValid() || std::llabs(dispositivo.secsTo(agora)) <= 300) return true;
    if (agir)
        MostreErroTitulo(QStringLiteral("CORRIJA A DATA E HORA DO COMPUTADOR"),
                         QStringLiteral("A data e hora do computador (") +
                             agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(") diferem das do equipamento (") +
                             data.trimmed() + u' ' + hora.trimmed() + QStringLiteral(")."));
    return false;
}
