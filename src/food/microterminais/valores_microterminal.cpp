#include "food/microterminais/valores_microterminal.h"

#include "common/valores.h"

#include <QRegularExpression>

namespace {

bool quantidadeValida(const QString& q) {
    static const QRegularExpression numero(QStringLiteral("^[0-9]*(\\.[0-9]*)?$"));
    if (!numero.match(q).hasMatch() || !q.contains(QRegularExpression(QStringLiteral("[0-9]")))) return false;
    return TextoToValor3Dec(q) > Valor();
}

}  // namespace

bool CodigoProdutoValido(const QString& codigo) {
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,14}$"));
    return digitos.match(codigo).hasMatch() && TextoInteiroToValor(codigo) != Valor();
}

EntradaProduto LeiaEntradaProduto(const QString& entrada) {
    EntradaProduto e;
    e.quantidade = QStringLiteral("1");
    e.codigo = entrada;
    const int x = entrada.indexOf(u'X');
    if (x >= 0) {
        QString q = entrada.left(x).replace(u',', u'.');
        const int ponto = q.indexOf(u'.');
        if (ponto >= 0) q = q.left(ponto + 1) + q.mid(ponto + 1).remove(u'.');
        e.quantidade = q;
        e.codigo = entrada.mid(x + 1);
    } else if (entrada.startsWith(u'2') && entrada.size() == 13 && NumeroInteiroValido(entrada)) {
        e.quantidade = entrada.mid(7, 2) + u'.' + entrada.mid(9, 3);
        e.codigo = entrada.left(7);
    }
    e.quantidadeValida = quantidadeValida(e.quantidade);
    e.codigoValido = CodigoProdutoValido(e.codigo);
    return e;
}
