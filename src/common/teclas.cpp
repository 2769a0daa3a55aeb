#include "common/teclas.h"

#include "common/texto.h"

void FiltreTeclaNumerica(QChar& tecla, bool decimais, bool negativos) {
    const char16_t c = tecla.unicode();
    const bool passa = (c >= u'0' && c <= u'9') || tecla == TeclaBackspace ||
                       (decimais && (c == u'.' || c == u',')) || (negativos && c == u'-');
    if (!passa) tecla = TeclaNula;
}

void FiltreTeclaAlfanumerica(QChar& tecla) {
    tecla = CaractereMaiusculo(tecla);
    const char16_t c = tecla.unicode();
    const bool passa = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || c == u' ' ||
                       tecla == TeclaBackspace;
    if (!passa) tecla = TeclaNula;
}
