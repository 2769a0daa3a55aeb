#include "common/atualizacao_adiada.h"

#include <QCoreApplication>

QEvent::Type EventoAtualizacaoAdiada() {
    static const QEvent::Type tipo = QEvent::Type(QEvent::registerEventType());
    return tipo;
}

void EntregueAtualizacoesAdiadas() {
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, EventoAtualizacaoAdiada());
}
