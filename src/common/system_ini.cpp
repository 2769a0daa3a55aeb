#include "common/system_ini.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/texto.h"

#include <QFile>

namespace {

QString textoDoRegistro(const QByteArray& registro) {
    const int n = uint8_t(registro[0]);
    return Codec::deWin1252(QByteArrayView(registro).sliced(1, n));
}

QByteArray registroDoTexto(const QString& linha) {
    const QByteArray bytes = Codec::paraWin1252(linha).left(TamanhoRegistroConfig - 1);
    QByteArray registro(TamanhoRegistroConfig, '\0');
    registro[0] = char(uint8_t(bytes.size()));
    registro.replace(1, bytes.size(), bytes);
    return registro;
}

// The value of the line when it is the key's line.
bool linhaDaChave(const QString& registro, const QString& chaveMaiuscula, QString& valor) {
    const QString linha = TireEspacosDireita(registro);
    if (linha.contains(u';') || !linha.contains(u'=')) return false;
    if (!UpperCaseAcentuado(linha).startsWith(chaveMaiuscula)) return false;
    valor = linha.mid(linha.indexOf(u'=') + 1);
    return true;
}

// Keys are written with "a" to "z" in capitals and every other character as given.
QString chaveGravada(const QString& chave) {
    QString r = chave;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return r;
}

bool grave(QFile& f, const QString& linha) {
    const QByteArray registro = registroDoTexto(linha);
    return f.write(registro) == registro.size();
}

}  // namespace

QString LeiaConfigArquivo(const QString& arquivo, const QString& chave) {
    QString valor;
    return LeiaConfigArquivo(arquivo, chave, valor) == LeituraConfig::Lido ? valor : QString();
}

LeituraConfig LeiaConfigArquivo(const QString& arquivo, const QString& chave, QString& valor) {
    valor.clear();
    QFile f(encontreArquivo(arquivo));
    if (!f.exists()) return LeituraConfig::SemArquivo;
    if (!f.open(QIODevice::ReadOnly)) return LeituraConfig::Falhou;
    const QString chaveMaiuscula = UpperCaseAcentuado(chave);
    QString lido;
    for (;;) {
        const QByteArray registro = f.read(TamanhoRegistroConfig);
        if (registro.isEmpty() && f.atEnd()) return LeituraConfig::SemChave;
        if (registro.size() != TamanhoRegistroConfig) return LeituraConfig::Falhou;  // cut, or a read error
        if (linhaDaChave(textoDoRegistro(registro), chaveMaiuscula, lido)) {
            valor = lido;
            return LeituraConfig::Lido;
        }
    }
}

bool GraveConfigArquivo(const QString& arquivo, const QString& comentario, const QString& chave,
                        const QString& valor) {
    const QString caminhoArquivo = encontreArquivo(arquivo);
    const QString linhaChave = chaveGravada(chave) + u'=' + valor;
    QFile f(caminhoArquivo);
    if (!f.exists()) {
        if (!f.open(QIODevice::WriteOnly)) return false;
        if (!comentario.isEmpty() && !grave(f, u';' + comentario)) return false;
        return grave(f, linhaChave) && f.flush();
    }
    // An existing file that cannot be opened is left alone: rewriting it would lose its keys.
    if (!f.open(QIODevice::ReadWrite)) return false;
    const QString chaveMaiuscula = UpperCaseAcentuado(chave);
    const qint64 registros = f.size() / TamanhoRegistroConfig;
    QString lido;
    for (qint64 i = 0; i < registros; ++i) {
        const QByteArray registro = f.read(TamanhoRegistroConfig);
        if (registro.size() != TamanhoRegistroConfig) return false;
        if (linhaDaChave(textoDoRegistro(registro), chaveMaiuscula, lido)) {
            return f.seek(i * TamanhoRegistroConfig) && grave(f, linhaChave) && f.flush();
        }
    }
    // A broken last record (shorter than a record) is written over.
    if (!f.seek(registros * TamanhoRegistroConfig)) return false;
    if (!comentario.isEmpty() && !grave(f, u';' + comentario)) return false;
    return grave(f, linhaChave) && f.flush();
}
