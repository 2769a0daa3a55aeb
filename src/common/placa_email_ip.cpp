#include "common/placa_email_ip.h"

#include "common/texto.h"
#include "common/valores.h"

namespace {

bool digito(QChar c) { return c >= u'0' && c <= u'9'; }
bool letra(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

struct Placa {
    QString letras;
    QString resto;  // four digits, or digit, letter, two digits
};

// The plate's parts when it is valid; empty letters otherwise.
Placa decomponhaPlaca(const QString& placa) {
    if (placa.size() < 4) return {};
    const QString letras = ReturnSoLetras(UpperCaseAcentuado(TireEspacos(placa.left(3))));
    const QChar quarto = placa[3];
    if (letras.size() != 3 || !(quarto == u' ' || quarto == u'-' || digito(quarto))) return {};

    const QString digitos = ReturnSoDigitos(TireEspacos(placa.mid(3)));
    if (digitos.size() == 4) return {letras, digitos};

    // Mercosul plates carry a letter in the fifth place; nothing else may stand in the rest.
    QString resto = placa.mid(3);
    if (!digito(quarto)) resto.remove(0, 1);
    resto = TireEspacos(resto);
    if (resto.size() == 4 && digito(resto[0]) && letra(resto[1]) && digito(resto[2])
        && digito(resto[3]))
        return {letras, resto.toUpper()};
    return {};
}

}  // namespace

bool PlacaValida(const QString& placa) {
    return !decomponhaPlaca(placa).letras.isEmpty();
}

QString FormatePlaca(const QString& placa) {
    const Placa p = decomponhaPlaca(placa);
    return p.letras.isEmpty() ? QString() : p.letras + u'-' + p.resto;
}

bool EmailValido(const QString& email) {
    static const QString Proibidos = QStringLiteral(" #!?()*&^%$,\"/+=\\|~`<>{}[]");
    const qsizetype arroba = email.indexOf(u'@');
    const qsizetype ultimoPonto = email.lastIndexOf(u'.');
    if (arroba < 0 || ultimoPonto < 0) return false;
    if (ultimoPonto < arroba) return false;
    if (email.startsWith(u'@') || email.startsWith(u'.')) return false;
    if (email.contains(QStringLiteral("@.")) || email.contains(QStringLiteral(".@"))) return false;
    if (email.count(u'@') != 1) return false;
    for (QChar c : Proibidos)
        if (email.contains(c)) return false;
    return true;
}

bool EnderecoIPValido(const QString& endereco) {
    if (endereco.isEmpty()) return false;
    for (QChar c : endereco)
        if (!digito(c) && c != u'.') return false;
    const QStringList partes = endereco.split(u'.');
    if (partes.size() != 4) return false;
    for (qsizetype i = 0; i < partes.size(); ++i) {
        const QString& parte = partes[i];
        if (parte.isEmpty() || parte.size() > 3) return false;
        const int valor = TextoToInteiro(parte);
        if (valor > 255) return false;
        // "0" and "00" stand for a zero part; elsewhere a leading zero is refused, and the first
        // part may not begin with one at all.
        if (parte.startsWith(u'0') && (i == 0 || valor > 0)) return false;
    }
    return true;
}
