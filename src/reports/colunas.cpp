#include "reports/colunas.h"

#include "common/texto.h"

namespace {

// Where the text of the line ends (its trailing blanks are room for the next figure).
int fimDoTexto(const QString& linha) {
    int n = int(linha.size());
    while (n > 0 && linha.at(n - 1) == QLatin1Char(' ')) --n;
    return n;
}

}  // namespace

QStringList LinhasColunas(const QString& inicio, const QList<ColunaFigura>& colunas, int largura) {
    QStringList linhas;
    QString linha = inicio;
    int fim = int(inicio.size());
    for (const ColunaFigura& c : colunas) {
        fim += c.largura;
        const int tamanho = int(c.texto.size());
        const int texto = fimDoTexto(linha);
        int comeco = qMax(fim - tamanho, texto > 0 ? texto + 1 : 0);
        if (comeco + tamanho > largura && texto > 0) {
            linhas << linha;
            linha.clear();
            comeco = qMax(0, fim - tamanho);
        }
        linha = linha.left(comeco).leftJustified(comeco, QLatin1Char(' ')) + c.texto;
    }
    linhas << linha;
    return linhas;
}

QStringList LinhasQuebradas(const QString& texto, int largura) {
    QStringList linhas;
    QString linha;
    for (const QString& palavra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!linha.isEmpty() && linha.size() + 1 + palavra.size() > largura) {
            linhas << linha;
            linha.clear();
        }
        linha += (linha.isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
    }
    if (!linha.isEmpty() || linhas.isEmpty()) linhas << linha;
    return linhas;
}

QString TextoColuna(const QString& texto, int largura) { return AlinheTextoEsquerda(texto, largura); }
