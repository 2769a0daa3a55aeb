#include "fiscal/legal/campos_legais.h"

#include "common/calendario.h"
#include "common/texto.h"

QString NumeroLegal(int largura, int64_t numero) {
    const QString t = QString::number(numero < 0 ? -numero : numero).rightJustified(largura - (numero < 0 ? 1 : 0), u'0');
    return numero < 0 ? QStringLiteral("-") + t : t;
}

QString CentavosLegal(int largura, Valor valor) { return NumeroLegal(largura, valor.bruto() / 100); }
QString MilesimosLegal(int largura, Valor valor) { return NumeroLegal(largura, valor.bruto() / 10); }
QString TextoLegal(const QString& texto, int largura) { return AlinheTextoEsquerda(texto, largura); }

QString DataAAAAMMDD(int32_t dia) {
    const QString d = DiaSerialToData(dia);  // DD/MM/YYYY
    return d.mid(6, 4) + d.mid(3, 2) + d.left(2);
}

QString DataDDMMAAAA(int32_t dia) { return DiaSerialToData(dia).remove(u'/'); }

int64_t DigitosComoNumero(const QString& texto) {
    const QString d = ReturnSoDigitos(texto);
    return d.isEmpty() ? 0 : d.left(18).toLongLong();
}
