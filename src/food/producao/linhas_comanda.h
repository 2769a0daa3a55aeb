#pragma once
// The kitchen tickets' line notation, 48 columns for the receipt printer: text left or right in
// n columns, the quantity as the kitchen reads it, the date and time of a ticket.
#include "common/calendario.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QString>

namespace comanda {

inline constexpr int Largura = 48;

inline QString L(int n, const QString& t) { return AlinheTextoEsquerda(t, n); }
inline QString R(int n, const QString& t) { return AlinheTextoDireita(t, n); }
inline QString Traco() { return QString(Largura, u'-'); }
inline QString Igual() { return QString(Largura, u'='); }
inline QString Branco() { return QString(Largura, u' '); }
inline QString Atencao() { return L(Largura, QStringLiteral("********* ATENCAO - PEDIDO CANCELADO! **********")); }
inline QString Cabecalho() { return L(10, QStringLiteral("QTD")) + L(38, QStringLiteral("PRODUTO")); }
// Whole quantities without decimals, the others with three.
inline QString Qtd(Valor q) { return ValorToTextoMilhar(ValorInteiro(q) ? 0 : 3, q); }
// DD/MM/YY HH:MM:SS.
inline QString DataHora(Valor segundos) {
    QString data, hora;
    SegundosToDataHoraTextos(segundos, data, hora);
    return data.left(6) + data.right(2) + u' ' + hora;
}
// A number zero-padded to the order-call digits; a longer number is never cut.
inline QString Z(int64_t numero, int digitos) {
    const QString texto = QString::number(numero);
    return texto.size() >= digitos ? texto : IntToStrZeros(digitos, numero);
}
// A text cut into pieces of the ticket's width.
inline QStringList Pedacos(const QString& texto) {
    QStringList p;
    for (qsizetype i = 0; i < texto.size(); i += Largura) p << texto.mid(i, Largura);
    return p;
}

}  // namespace comanda
