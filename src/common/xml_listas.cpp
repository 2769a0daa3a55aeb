#include "common/xml_listas.h"

#include "common/codec.h"
#include "common/texto.h"

#include <QCoreApplication>

namespace {

// Comparison signs written with blanks around them inside values would read as tags; they
// travel as these byte pairs until the value is taken.
const QString MenorProtegido = QString(Codec::deByte(0xF8)) + Codec::deByte(0xF9);
const QString MaiorProtegido = QString(Codec::deByte(0xFA)) + Codec::deByte(0xFB);

void tireBrancosAntesDoFim(QString& caminho) {
    if (!caminho.endsWith(u'>')) return;
    qsizetype fim = caminho.size() - 1;
    qsizetype inicio = fim;
    while (inicio > 0 && caminho[inicio - 1] == u' ') --inicio;
    caminho.remove(inicio, fim - inicio);
}

void tireUltimaTag(QString& caminho) {
    const qsizetype ultima = caminho.lastIndexOf(u'<');
    caminho.truncate(ultima < 0 ? 0 : ultima);
}

}  // namespace

bool XMLToListas(const QStringList& linhas, QStringList& caminhos, QStringList& valores) {
    caminhos.clear();
    valores.clear();
    QString texto;
    bool protegeu = false;
    for (const QString& linha : linhas) {
        QString l = UpperCaseAcentuado(linha);
        const QString antes = l;
        l.replace(QStringLiteral(" < "), MenorProtegido).replace(QStringLiteral("< "), MenorProtegido);
        l.replace(QStringLiteral(" > "), MaiorProtegido).replace(QStringLiteral(" >"), MaiorProtegido);
        protegeu = protegeu || l != antes;
        texto += l;
    }
    texto = TireEspacos(texto);

    QString caminho;
    while (!texto.isEmpty() && texto.contains(u'>')) {
        if (texto.startsWith(QStringLiteral("</"))) {
            // Long deposit lists keep the screen alive.
            if (texto.startsWith(QStringLiteral("</DEPOSITODET>"))) QCoreApplication::processEvents();
            tireUltimaTag(caminho);
            texto.remove(0, texto.indexOf(u'>') + 1);
        } else {
            if (texto.startsWith(u'<')) {
                const qsizetype fim = texto.indexOf(u'>') + 1;
                caminho += texto.left(fim);
                texto.remove(0, fim);
            } else {
                // A value; with no tag after it, the rest of the text is the value.
                const qsizetype proximaTag = texto.indexOf(u'<');
                const qsizetype fim = proximaTag < 0 ? texto.size() : proximaTag;
                QString valor = TireEspacos(texto.left(fim));
                texto.remove(0, fim);
                tireBrancosAntesDoFim(caminho);
                valor.replace(QStringLiteral("&GT;"), QStringLiteral(">"))
                    .replace(QStringLiteral("&LT;"), QStringLiteral("<"));
                if (protegeu)
                    valor.replace(MenorProtegido, QStringLiteral(" < "))
                        .replace(MaiorProtegido, QStringLiteral(" > "));
                caminhos << TireEspacos(caminho);
                valores << valor;
            }
            if (caminho.endsWith(QStringLiteral("/>"))) {
                caminho.remove(caminho.lastIndexOf(u'/'), 1);
                tireBrancosAntesDoFim(caminho);
                caminhos << TireEspacos(caminho);
                valores << QString();
                tireUltimaTag(caminho);
            }
        }
        texto = TireEspacos(texto);
    }
    return !caminhos.isEmpty();
}
