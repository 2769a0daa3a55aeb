#include "common/cheque_cmc7.h"

#include "common/texto.h"
#include "common/valores.h"

namespace {

// Modulo 10: weights 2, 1, 2, 1... from the rightmost digit; a product above 9 counts as the sum
// of its digits.
int digitoModulo10(QStringView digitos) {
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int produto = (digitos[i].unicode() - u'0') * peso;
        soma += produto > 9 ? produto / 10 + produto % 10 : produto;
        peso = peso == 2 ? 1 : 2;
    }
    return (10 - soma % 10) % 10;
}

int digito(QStringView digitos, int posicao) {  // posicao from 1, as the fields are numbered
    return digitos[posicao - 1].unicode() - u'0';
}

// How many leading digits of the 10-digit account field each bank leaves unused.
int digitosIgnoradosConta(int banco) {
    switch (banco) {
    case 399: case 41: return 0;
    case 1: case 353: case 477: case 745: return 2;
    case 104: case 389: case 453: case 756: return 1;
    case 341: return 4;
    default: return 3;
    }
}

}  // namespace

bool CMC7Valido(const QString& linha) {
    const QString d = ReturnSoDigitos(linha);
    if (d.size() != 30) return false;
    const QStringView v(d);
    return digito(v, 8) == digitoModulo10(v.mid(8, 10))
           && digito(v, 19) == digitoModulo10(v.mid(0, 7))
           && digito(v, 30) == digitoModulo10(v.mid(19, 10));
}

QString FormateCMC7(const QString& linha) {
    const QString d = ReturnSoDigitos(linha);
    if (d.size() != 30) return linha;
    return u'<' + d.mid(0, 8) + u'<' + d.mid(8, 10) + u'>' + d.mid(18, 12) + u':';
}

bool DecomponhaCMC7(const QString& linha, QString& banco, QString& agencia, QString& conta,
                    QString& numeroCheque, QString& compensacao) {
    banco.clear(); agencia.clear(); conta.clear(); numeroCheque.clear(); compensacao.clear();
    QString texto = linha;
    if (texto.endsWith(u'?')) texto.chop(1);
    if (texto.contains(u'?')) return false;
    const QString d = ReturnSoDigitos(TireEspacos(texto));
    if (d.size() != 30 || !CMC7Valido(d)) return false;

    const QString partes[] = {d.mid(0, 3), d.mid(3, 4), d.mid(8, 3), d.mid(11, 6), d.mid(19, 10)};
    for (const QString& parte : partes)
        if (!SoDigitos(parte)) return false;
    const QString contaUsada = partes[4].mid(digitosIgnoradosConta(TextoToInteiro(partes[0])));

    banco = partes[0];
    agencia = partes[1];
    compensacao = partes[2];
    numeroCheque = partes[3];
    conta = IntToStrZeros(10, TextoInteiroToValor(contaUsada).parteInteira());
    return true;
}
