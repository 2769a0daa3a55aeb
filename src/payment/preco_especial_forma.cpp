#include "payment/preco_especial_forma.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"

Valor ParcelaProporcional(Valor total, Valor totalItem, Valor parte) {
    if (total.zero() || total == parte) return totalItem;
    // The share in percent with four decimals, as the back office works it out.
    const Valor q = parte.vezes(Valor::deInteiro(100)).divididoPor(total);
    return ArredondeValor(2, totalItem.vezes(q).divididoPor(Valor::deInteiro(100)));
}

Valor DiferencaPrecoEspecial(Valor parcela, Valor precoEspecial, Valor precoUnitario) {
    if (precoUnitario.zero()) return {};
    const Valor k = parcela.divididoPor(precoUnitario);
    return ArredondeValor(2, k.vezes(precoEspecial)) - ArredondeValor(2, precoUnitario.vezes(k));
}

bool LeiaOpcaoPrecoEspecialFormas(const QStringList& opcoesGerais) {
    const QString chave = QStringLiteral("OP19_MultFormasPGPrecoEspecial=");
    for (const QString& l : opcoesGerais)
        if (l.startsWith(chave, Qt::CaseInsensitive)) return l.mid(chave.size()).trimmed().startsWith('T', Qt::CaseInsensitive);
    return false;
}
