#include "common/arquivo_texto.h"

#include "common/arquivo_substituto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/relogio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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
QStringList separeLinhas(QByteArrayView bytes) {
    QStringList linhas;
    qsizetype inicio = 0;
    while (inicio < bytes.size()) {
        qsizetype fim = bytes.indexOf('\n', inicio);
        if (fim < 0) fim = bytes.size();
        qsizetype corte = fim;
        if (corte > inicio && bytes[corte - 1] == '\r') --corte;
        linhas += Codec::deWin1252(bytes.sliced(inicio, corte - inicio));
        inicio = fim + 1;
    }
    return linhas;
}

QStringList linhasDe(QByteArrayView bytes) { return separeLinhas(TextoSemMarcas(bytes)); }

// Opened first: only an open that fails because the name leads nowhere counts as missing. A
// check of existence before the open could meet the name in the middle of a replacement.
LeituraArquivo leia(const QString& arquivo, QByteArray& bytes) {
    const QByteArray nome = QFile::encodeName(encontreArquivo(arquivo));
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT || errno == ENOTDIR ? LeituraArquivo::Inexistente
                                                   : LeituraArquivo::NaoAbre;
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return LeituraArquivo::NaoAbre;
    }
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError ? LeituraArquivo::Ok : LeituraArquivo::NaoLe;
}

constexpr char FimArquivoDOS = '\x1A';

bool anexe(const QString& arquivo, const QStringList& linhas) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
    const QByteArray bytes = comFinsDeLinha(linhas);
    return f.write(bytes) == bytes.size();
}

}  // namespace

QByteArrayView TextoSemMarcas(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    if (bytes.endsWith("\n\x1A") || bytes == "\x1A") bytes.chop(1);
    return bytes;
}

LeituraExterna LeiaArquivoExterno(const QString& arquivo, QStringList& linhas, QChar delimitador, int* linhaIlegivel) {
    linhas.clear();
    if (linhaIlegivel) *linhaIlegivel = 0;
    QByteArray conteudo;
    switch (leia(arquivo, conteudo)) {
    case LeituraArquivo::Ok: break;
    case LeituraArquivo::Inexistente: return LeituraExterna::Ausente;
    case LeituraArquivo::NaoAbre:
    case LeituraArquivo::NaoLe: return LeituraExterna::Ilegivel;
    }
    const QByteArrayView bytes = TextoSemMarcas(conteudo);
    if (bytes.isEmpty()) return LeituraExterna::Ok;
    if (!bytes.endsWith('\n')) return LeituraExterna::Cortado;
    QStringList lidas = separeLinhas(bytes);
    for (qsizetype i = 0; i < lidas.size(); ++i) {
        const QString& l = lidas[i];
        const bool controle = l.contains(QChar(u'\0')) || l.contains(QLatin1Char(FimArquivoDOS));
        if (controle || (!delimitador.isNull() && !l.trimmed().isEmpty() && !l.startsWith(delimitador))) {
            if (linhaIlegivel) *linhaIlegivel = int(i + 1);
            return LeituraExterna::LinhaIlegivel;
        }
    }
    linhas = std::move(lidas);
    return LeituraExterna::Ok;
}

bool anexeLinhas(const QString& arquivo, const QStringList& linhas) { return anexe(encontreArquivo(arquivo), linhas); }

bool anexeLinhaNomeExato(const QString& arquivo, const QString& linha) { return anexe(arquivo, {linha}); }

QString LeiaLinhaArquivo(const QString& arquivo, int n) {
    QByteArray bytes;
    if (n < 1 || leia(arquivo, bytes) != LeituraArquivo::Ok) return {};
    const QStringList linhas = linhasDe(bytes);
    return n <= linhas.size() ? linhas[n - 1] : QString();
}

bool GraveArquivoTexto(const QString& arquivo, const QString& texto) {
    return SubstituaArquivo(arquivo, comFinsDeLinha({texto}), nullptr);
}

LeituraArquivo LeiaArquivoTexto(const QString& arquivo, QStringList& lista) {
    lista.clear();
    QByteArray bytes;
    const LeituraArquivo leitura = leia(arquivo, bytes);
    if (leitura == LeituraArquivo::Ok) lista = linhasDe(bytes);
    return leitura;
}

LeituraArquivo LeiaBytesArquivoTexto(const QString& arquivo, QByteArray& bytes) {
    bytes.clear();
    const LeituraArquivo leitura = leia(arquivo, bytes);
    if (leitura != LeituraArquivo::Ok) {
        bytes.clear();
        return leitura;
    }
    const QByteArrayView texto = TextoSemMarcas(bytes);
    if (texto.size() != bytes.size()) bytes = texto.toByteArray();
    return leitura;
}

bool CarregueArquivoTexto(const QString& arquivo, QStringList& lista) {
    if (LeiaArquivoTexto(arquivo, lista) != LeituraArquivo::Ok) return false;
    if (lista.isEmpty()) lista += QString();
    return true;
}

QStringList ArquivoToLista(const QString& arquivo) {
    QByteArray bytes;
    QString falha;
    switch (leia(arquivo, bytes)) {
    case LeituraArquivo::Ok: return linhasDe(bytes);
    case LeituraArquivo::Inexistente: falha = QStringLiteral("Arquivo de origem não existe"); break;
    case LeituraArquivo::NaoAbre: falha = QStringLiteral("Impossível abrir arquivo de origem"); break;
    case LeituraArquivo::NaoLe: falha = QStringLiteral("Impossível ler linha do arquivo de origem"); break;
    }
    throw ErroArquivo(
        QStringLiteral("Ao transformar em uma lista de texto o arquivo \"%1\" foi gerada a falha: %2")
            .arg(arquivo, falha));
}

void ListaToArquivo(const QString& arquivo, const QStringList& lista) {
    QString erro;
    if (!SubstituaArquivo(arquivo, comFinsDeLinha(lista), &erro)) {
        throw ErroArquivo(
            QStringLiteral("Ao transformar uma lista de texto no arquivo \"%1\" foi gerada a falha: %2")
                .arg(arquivo, erro));
    }
}

bool SaveFileFromStringList(const QString& arquivo, const QStringList& lista) {
    return SubstituaArquivo(arquivo, comFinsDeLinha(lista), nullptr);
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
