#pragma once
// A withdrawal's value corrected before its collection, under the answer the back office's
// administration gives for the request shown on the screen. The answer is an HMAC-SHA256 of the
// request (number, both values, request code, generator key) under the station's correction key,
// cut to 20 digits: the key comes from the back office's withdrawal options (CHAVE_CORRECAO,
// scrambled as the operation password) or is the default the administration's generator shares;
// it is never shown nor logged, and answers are compared in constant time.
#include "common/valor.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct PedidoCorrecaoSangria {
    int64_t numero = 0;
    Valor errado, correto;
    QString pedido;          // the 8 digits of the request code
    QString chaveGeradora;   // the 3 digits of the station's CNPJ
};

// The key of the options lines (WC6169048.PEMU); the default when they name none.
QByteArray ChaveCorrecaoSangria(const QString& embaralhada);
// A fresh request code of 8 digits from the system's random source.
QString NovoPedidoCorrecao();
// The three digits before the CNPJ's last one ("000" without a CNPJ of 14 digits).
QString ChaveGeradoraCorrecao();
// The 20 digits of the answer.
QString CalculeSenhaCorrecao(const PedidoCorrecaoSangria& pedido, const QByteArray& chave);
// The typed answer's digits against the expected ones, in constant time.
bool SenhaCorrecaoConfere(const QString& esperada, const QString& digitada);
// The digits in groups of `grupo` joined by points, as the request and the answer are shown.
QString AgrupeDigitos(const QString& digitos, int grupo);

// The correction in one transaction: the SANGRIA_CORRECAO row and the new value of the
// withdrawal, only while it is still pending and still holds the old value (a correction is
// recorded once, whatever a retry or another till does); then the local record of the shift, best
// effort. False after the message.
bool GraveCorrecaoSangria(int32_t turno, int32_t operadorPemu, Valor novo, Valor antigo, int64_t numero);
