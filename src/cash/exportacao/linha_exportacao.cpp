#include "cash/exportacao/linha_exportacao.h"

#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"

QString FormateValorExportacao(int modo, Valor valor) {
    QString texto = ValorToTexto3Dec(valor);
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    if (modo == 2) texto.chop(1);
    return texto;
}

QString LimpeValorExportacao(const QString& valor) {
    QString limpo = valor;
    limpo.replace(QChar(SeparadorExportacao), QLatin1Char(' '));
    limpo.remove(QLatin1Char('\r'));
    limpo.remove(QLatin1Char('\n'));
    return limpo;
}

namespace {

// Whether the value holds a character a field cannot carry; most hold none and go in as they are.
bool valorPrecisaLimpeza(const QString& valor) {
    for (const QChar c : valor) {
        const char16_t u = c.unicode();
        if (u == SeparadorExportacao || u == u'\r' || u == u'\n') return true;
    }
    return false;
}

}  // namespace

QString AssineLinhaExportacao(const QString& linha) {
    QString limpa = linha.contains(QLatin1Char('\r')) || linha.contains(QLatin1Char('\n')) ? TireQuebrasLinha(linha) : linha;
    const QChar fe(SeparadorExportacao);
    const QString verificacao = ReturnHashSenha(limpa, fe, ConstantesVerificacao::ExportacaoDivisor);
    limpa.reserve(limpa.size() + verificacao.size() + 2);
    limpa += fe;
    limpa += verificacao;
    limpa += fe;
    return limpa;
}

LinhaExportacao::LinhaExportacao(const QString& tag) {
    const QChar fe(SeparadorExportacao);
    texto_.reserve(384);
    texto_ += fe;
    texto_ += tag;
    texto_ += fe;
}

LinhaExportacao& LinhaExportacao::operator<<(const QString& valor) {
    const QChar fe(SeparadorExportacao);
    texto_ += fe;
    texto_ += valorPrecisaLimpeza(valor) ? LimpeValorExportacao(valor) : valor;
    texto_ += fe;
    return *this;
}
