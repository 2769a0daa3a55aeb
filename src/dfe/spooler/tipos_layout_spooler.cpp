#include "dfe/spooler/tipos_layout_spooler.h"

// 99 is the settings' "no maker".
bool Spooler_FabricanteSATDefinido(int codigo) { return codigo > 0 && codigo != 99; }

bool Spooler_LayoutPosterior(const QString& versao) {
    QString digitos;
    for (QChar c : versao)
        if (c.isDigit()) digitos += c;
    return digitos != QStringLiteral("310");
}
