#include "fiscal/legal/campos_paf.h"

#include "common/calendario.h"
#include "common/texto.h"
#include "common/valores.h"

QString FormateCampoNumerico(int tipo, int largura, Valor valor, bool* cabe) {
    if (cabe) *cabe = true;
    QString t;
    switch (tipo) {
    case 2: t = ValorToTexto(valor); break;
    case 3: t = ValorToTexto3Dec(valor); break;
    case 4: t = ValorToTexto4Dec(valor); break;
    case 6: t = ValorToTexto4Dec(valor) + QStringLiteral("00"); break;
    default: return {};
    }
    t.remove(',');
    if (t.size() > largura) {
        if (cabe) *cabe = false;
        return t.left(largura);
    }
    return t.rightJustified(largura, '0');
}

LinhaPAF::LinhaPAF(const QString& tipo) : tipo_(tipo), texto_(tipo) {}

void LinhaPAF::excede(const QString& valor, int largura) {
    if (!falha_.isEmpty()) return;
    falha_ = tipo_ + QStringLiteral(", colunas ") + QString::number(texto_.size() + 1) + '-' +
             QString::number(texto_.size() + largura) + QStringLiteral(": ") + valor + QStringLiteral(" não cabe em ") +
             QString::number(largura) + QStringLiteral(" posições");
}

LinhaPAF& LinhaPAF::a(const QString& texto, int largura) {
    texto_ += texto.left(largura).leftJustified(largura, ' ');
    return *this;
}

LinhaPAF& LinhaPAF::n(int64_t inteiro, int largura) {
    const QString t = QString::number(inteiro < 0 ? -inteiro : inteiro);
    if (t.size() > largura) excede(t, largura);
    texto_ += t.rightJustified(largura, '0').left(largura);
    return *this;
}

LinhaPAF& LinhaPAF::v(int decimais, int largura, Valor valor) {
    bool cabe = true;
    const Valor absoluto = valor < Valor() ? -valor : valor;
    const QString t = FormateCampoNumerico(decimais, largura, absoluto, &cabe);
    if (!cabe) excede(ValorToTexto(absoluto), largura);
    texto_ += t;
    return *this;
}

LinhaPAF& LinhaPAF::d(int32_t dia) {
    texto_ += dia > 0 ? DataToAAAAMMDD(DiaSerialToData(dia)) : QStringLiteral("00000000");
    return *this;
}

LinhaPAF& LinhaPAF::dt(const QString& data) {
    texto_ += DataValida(data) ? DataToAAAAMMDD(data) : QStringLiteral("00000000");
    return *this;
}

LinhaPAF& LinhaPAF::h(int32_t segundos) {
    texto_ += SegundosToHora(segundos < 0 ? 0 : segundos).remove(':').left(6).rightJustified(6, '0');
    return *this;
}

LinhaPAF& LinhaPAF::c(const QString& documento) {
    const QString d = ReturnSoDigitos(documento);
    if (d.size() > 14) excede(d, 14);
    texto_ += d.rightJustified(14, '0').right(14);
    return *this;
}
