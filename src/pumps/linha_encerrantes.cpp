#include "pumps/linha_encerrantes.h"

#include "common/texto.h"
#include "common/valores.h"

QString EncerranteMascara(Valor encerrante) {
    const int64_t milesimos = (encerrante.bruto() < 0 ? 0 : encerrante.bruto()) / (Valor::Escala / 1000);
    const QString d = QString::number(milesimos).rightJustified(10, u'0').right(10);
    return d.left(7) + u',' + d.mid(7);
}

QString LinhaEncerrantes(int32_t bico, Valor inicial, Valor final_, Valor volume) {
    return QStringLiteral("B") + IntToStrZeros(2, bico) + QStringLiteral(" EI") + EncerranteMascara(inicial) +
           QStringLiteral(" EF") + EncerranteMascara(final_) + QStringLiteral(" V") + ValorToTexto3Dec(volume);
}
