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

QString AssineLinhaExportacao(const QString& linha) {
    const QString limpa = TireQuebrasLinha(linha);
    const QChar fe(SeparadorExportacao);
    return limpa + fe + ReturnHashSenha(limpa, fe, ConstantesVerificacao::ExportacaoDivisor) + fe;
}

LinhaExportacao::LinhaExportacao(const QString& tag) {
    const QChar fe(SeparadorExportacao);
    texto_ = fe + tag + fe;
}

LinhaExportacao& LinhaExportacao::operator<<(const QString& valor) {
    const QChar fe(SeparadorExportacao);
    texto_ += fe + LimpeValorExportacao(valor) + fe;
    return *this;
}
