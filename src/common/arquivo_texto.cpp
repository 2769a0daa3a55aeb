#include "common/arquivo_texto.h"

#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/relogio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QByteArray comFinsDeLinha(const QStringList& linhas) {
    QByteArray bytes;
    for (const QString& l : linhas) {
        bytes += Codec::paraWin1252(l);
        bytes += "\r\n";
    }
    return bytes;
}

// The lines of the bytes; a last line without its line end counts, an empty file has none.
QStringList linhasDe(const QByteArray& bytes) {
    QStringList linhas;
    qsizetype inicio = 0;
    while (inicio < bytes.size()) {
        qsizetype fim = bytes.indexOf('\n', inicio);
        if (fim < 0) fim = bytes.size();
        qsizetype corte = fim;
        if (corte > inicio && bytes[corte - 1] == '\r') --corte;
        linhas += Codec::deWin1252(QByteArrayView(bytes).sliced(inicio, corte - inicio));
        inicio = fim + 1;
    }
    return linhas;
}

enum class Leitura { Ok, Inexistente, NaoAbre, NaoLe };

Leitura leia(const QString& arquivo, QByteArray& bytes) {
    QFile f(encontreArquivo(arquivo));
    if (!f.exists()) return Leitura::Inexistente;
    if (!f.open(QIODevice::ReadOnly)) return Leitura::NaoAbre;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError ? Leitura::Ok : Leitura::NaoLe;
}

// Writes the whole file under another name and puts it in place only when it is complete.
// Unbuffered, so that a full disk shows in the count written (a buffered save file can lose
// the end of its data and still commit).
bool substitua(const QString& arquivo, const QByteArray& bytes, QString* erro) {
    QSaveFile f(encontreArquivo(arquivo));
    f.setDirectWriteFallback(true);  // a folder that takes no new names still has its file written
    const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                    f.write(bytes) == bytes.size() && f.commit();
    if (!ok && erro) *erro = f.errorString();
    return ok;
}

}  // namespace

bool anexeLinhas(const QString& arquivo, const QStringList& linhas) {
    const QString achado = encontreArquivo(arquivo);
    QDir().mkpath(QFileInfo(achado).absolutePath());
    QFile f(achado);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
    const QByteArray bytes = comFinsDeLinha(linhas);
    return f.write(bytes) == bytes.size();
}

QString LeiaLinhaArquivo(const QString& arquivo, int n) {
    QByteArray bytes;
    if (n < 1 || leia(arquivo, bytes) != Leitura::Ok) return {};
    const QStringList linhas = linhasDe(bytes);
    return n <= linhas.size() ? linhas[n - 1] : QString();
}

bool GraveArquivoTexto(const QString& arquivo, const QString& texto) {
    return substitua(arquivo, comFinsDeLinha({texto}), nullptr);
}

bool CarregueArquivoTexto(const QString& arquivo, QStringList& lista) {
    lista.clear();
    QByteArray bytes;
    if (leia(arquivo, bytes) != Leitura::Ok) return false;
    lista = linhasDe(bytes);
    if (lista.isEmpty()) lista += QString();
    return true;
}

QStringList ArquivoToLista(const QString& arquivo) {
    QByteArray bytes;
    QString falha;
    switch (leia(arquivo, bytes)) {
    case Leitura::Ok: return linhasDe(bytes);
    case Leitura::Inexistente: falha = QStringLiteral("Arquivo de origem não existe"); break;
    case Leitura::NaoAbre: falha = QStringLiteral("Impossível abrir arquivo de origem"); break;
    case Leitura::NaoLe: falha = QStringLiteral("Impossível ler linha do arquivo de origem"); break;
    }
    throw ErroArquivo(
        QStringLiteral("Ao transformar em uma lista de texto o arquivo \"%1\" foi gerada a falha: %2")
            .arg(arquivo, falha));
}

void ListaToArquivo(const QString& arquivo, const QStringList& lista) {
    QString erro;
    if (!substitua(arquivo, comFinsDeLinha(lista), &erro)) {
        throw ErroArquivo(
            QStringLiteral("Ao transformar uma lista de texto no arquivo \"%1\" foi gerada a falha: %2")
                .arg(arquivo, erro));
    }
}

bool SaveFileFromStringList(const QString& arquivo, const QStringList& lista) {
    return substitua(arquivo, comFinsDeLinha(lista), nullptr);
}

bool AdicioneListaLogMensal(const QString& nomeLog, const QStringList& lista) {
    // The extension is taken from the file name only, never from a folder with a dot.
    const qsizetype barra = qMax(nomeLog.lastIndexOf('/'), nomeLog.lastIndexOf('\\'));
    qsizetype ponto = nomeLog.lastIndexOf('.');
    if (ponto <= barra) ponto = nomeLog.size();
    const QString mes = relogio().agora().toString(QStringLiteral("MM-yyyy"));
    const QString arquivo = nomeLog.left(ponto) + ' ' + mes + nomeLog.mid(ponto);
    QString texto;
    for (const QString& linha : lista) texto += linha + QStringLiteral("\r\n");
    return AdicioneLinhaArquivo(arquivo, texto);
}
