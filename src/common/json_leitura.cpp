// Reading values out of a converted JSON answer, level by level.
#include "common/json.h"

#include "common/campos.h"
#include "common/erro.h"
#include "common/texto.h"

namespace {

QString chaveComparavel(const QString& chave) {
    QString c = UpperCaseAcentuado(TireEspacos(chave));
    if (!c.contains(u'"')) c = u'"' + c + u'"';
    return c;
}

QStringList campos(const QString& registro) {
    QStringList lista;
    SepareCamposNivel(registro, lista);
    return lista;
}

}  // namespace

bool SepareCamposNivel(const QString& registro, QStringList& lista) {
    SepareCampos(registro.isEmpty() ? DelimitadorCampos : registro[0], registro, lista);
    return true;
}

void SepareCamposNivelLista(const QString& registro, QStringList& lista) {
    SepareCamposNivel(registro, lista);
}

bool ProcureChaveJSON(const QString& chave, const QStringList& registros, int& indice) {
    indice = -1;
    const QString procurada = chaveComparavel(chave);
    for (int i = 0; i < registros.size(); ++i) {
        const QStringList c = campos(registros[i]);
        if (c.isEmpty()) return false;
        if (chaveComparavel(c[0]) == procurada) {
            indice = i;
            return true;
        }
    }
    return true;
}

int ReturnIndiceChaveJSON(const QString& chave, const QStringList& registros) {
    const QString procurada = chaveComparavel(chave);
    for (int i = 0; i < registros.size(); ++i) {
        const QStringList c = campos(registros[i]);
        if (c.isEmpty())
            throw ErroSistema(QStringLiteral("Falha ao buscar chave no nível atual: ")
                              + QStringLiteral("Retorno vazio ao ler o texto: ") + registros[i]);
        if (chaveComparavel(c[0]) == procurada) return i;
    }
    return -1;
}

bool LeiaValorRegistroJSON(const QString& registro, QString& valor) {
    const QStringList c = campos(registro);
    QString campo = c.size() > 1 ? TireEspacos(c[1]) : QString();
    const qsizetype aspasVirgula = campo.indexOf(QStringLiteral("\","));
    if (aspasVirgula >= 0 && aspasVirgula == campo.size() - 2) campo.chop(1);
    if (campo.startsWith(u'"')) {
        campo.remove(0, 1);
        if (campo.indexOf(u'"') == campo.size() - 1) campo.chop(1);
    }
    valor = campo;
    return true;
}

void LeiaChaveJSON(const QString& chave, const QStringList& registros, QString& valor) {
    int indice = -1;
    if (!ProcureChaveJSON(chave, registros, indice))
        throw ErroSistema(QStringLiteral("Falha ao buscar chave no nível atual. Chave: ") + chave);
    if (indice < 0)
        throw ErroSistema(QStringLiteral("Chave não encontrada no nível atual. Chave: ") + chave);
    if (!LeiaValorRegistroJSON(registros[indice], valor))
        throw ErroSistema(QStringLiteral("Falha ao ler valor da chave: ") + chave);
}

void LeiaChaveJSONOpcional(const QString& chave, const QStringList& registros, QString& valor) {
    valor.clear();
    try {
        const int indice = ReturnIndiceChaveJSON(chave, registros);
        if (indice < 0) return;
        try {
            LeiaValorRegistroJSON(registros[indice], valor);
        } catch (const ErroSistema& e) {
            throw ErroSistema(QStringLiteral("Falha ao ler valor: ") + e.mensagem());
        }
    } catch (const ErroSistema& e) {
        throw ErroSistema(QStringLiteral("Falha ao ler valor da chave: ") + e.mensagem());
    }
}

QString ValorJSON(const QString& texto) {
    if (TireEspacos(texto).isEmpty()) return QStringLiteral("null");
    // Escaped, so that a quote or a backslash in a name cannot end the value early and add
    // members of its own to a request.
    QString r = QStringLiteral("\"");
    for (QChar c : texto) {
        switch (c.unicode()) {
        case u'"': r += QStringLiteral("\\\""); break;
        case u'\\': r += QStringLiteral("\\\\"); break;
        case u'\n': r += QStringLiteral("\\n"); break;
        case u'\r': r += QStringLiteral("\\r"); break;
        case u'\t': r += QStringLiteral("\\t"); break;
        case u'\b': r += QStringLiteral("\\b"); break;
        case u'\f': r += QStringLiteral("\\f"); break;
        default:
            if (c.unicode() < 0x20) r += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            else r += c;
        }
    }
    return r + u'"';
}
