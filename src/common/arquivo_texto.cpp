#include "common/arquivo_texto.h"

#include "common/arquivo_substituto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/descritor.h"
#include "common/estado.h"
#include "common/relogio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

QByteArray LinhasEmBytes(const QStringList& linhas) {
    QByteArray bytes;
    qsizetype tamanho = 0;
    for (const QString& l : linhas) tamanho += l.size() + 2;
    bytes.reserve(tamanho);
    for (const QString& l : linhas) {
        bytes += Codec::paraWin1252(l);
        bytes += "\r\n";
    }
    return bytes;
}

namespace {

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

}  // namespace

QStringList BytesEmLinhas(QByteArrayView bytes) { return separeLinhas(bytes); }

namespace {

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


bool anexe(const QString& arquivo, const QStringList& linhas) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
    const QByteArray bytes = LinhasEmBytes(linhas);
    return f.write(bytes) == bytes.size();
}

// The lines after the file's last whole line, on the disk before the answer.
bool anexeSincronizado(const QString& arquivo, const QStringList& linhas) {
    const QByteArray nome = QFile::encodeName(arquivo);
    bool nova = false;
    int fd;
    do fd = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == ENOENT) {
        if (!CriePastaSincronizada(QFileInfo(arquivo).absolutePath())) return false;
        do fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        nova = fd >= 0;
        if (fd < 0 && errno == EEXIST) fd = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
    }
    if (fd < 0) return false;
    const off_t tamanho = ::lseek(fd, 0, SEEK_END);
    off_t fim = tamanho;
    // A torn tail: back to just after the last line end.
    if (tamanho > 0) {
        constexpr off_t Bloco = 4096;
        char ultimo = 0;
        if (::pread(fd, &ultimo, 1, tamanho - 1) != 1) {
            ::close(fd);
            return false;
        }
        while (ultimo != '\n' && fim > 0) {
            const off_t de = std::max<off_t>(0, fim - Bloco);
            QByteArray bloco(int(fim - de), '\0');
            if (::pread(fd, bloco.data(), size_t(bloco.size()), de) != bloco.size()) {
                ::close(fd);
                return false;
            }
            const qsizetype nl = bloco.lastIndexOf('\n');
            fim = nl >= 0 ? de + nl + 1 : de;
            if (nl >= 0) break;
        }
        if (fim != tamanho && ::ftruncate(fd, fim) != 0) {
            ::close(fd);
            return false;
        }
    }
    const QByteArray bytes = LinhasEmBytes(linhas);
    bool ok = Descritor::EscrevaTudoEm(fd, fim, bytes);
    int r = 0;
    if (ok) {
        do r = ::fdatasync(fd);
        while (r != 0 && errno == EINTR);
    }
    ok = ok && r == 0;
    ::close(fd);
    return ok && (!nova || SincronizePastaDoArquivo(arquivo));
}

}  // namespace

bool anexeLinhasSincronizadas(const QString& arquivo, const QStringList& linhas) {
    return anexeSincronizado(encontreArquivo(arquivo), linhas);
}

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
    return JulgueTextoExterno(conteudo, linhas, delimitador, linhaIlegivel);
}

LeituraExterna JulgueTextoExterno(QByteArrayView conteudo, QStringList& linhas, QChar delimitador, int* linhaIlegivel) {
    linhas.clear();
    if (linhaIlegivel) *linhaIlegivel = 0;
    const QByteArrayView bytes = TextoSemMarcas(conteudo);
    if (bytes.isEmpty()) return LeituraExterna::Ok;
    if (!bytes.endsWith('\n')) return LeituraExterna::Cortado;
    QStringList lidas;
    qsizetype inicio = 0;
    for (int numero = 1; inicio < bytes.size(); ++numero) {
        const qsizetype fim = bytes.indexOf('\n', inicio);
        qsizetype corte = fim;
        if (corte > inicio && bytes[corte - 1] == '\r') --corte;
        const QByteArrayView linha = bytes.sliced(inicio, corte - inicio);
        inicio = fim + 1;
        // Bytes no text line holds: a control byte (a carriage return of its own among them) other
        // than the tab, or a byte-order mark that an editor left where two files were joined.
        bool legivel = !linha.contains("\xEF\xBB\xBF");
        for (const char c : linha)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') legivel = false;
        QString texto = Codec::deWin1252(linha);
        if (legivel && !delimitador.isNull() && !texto.trimmed().isEmpty()) {
            qsizetype ultimo = texto.size();
            while (ultimo > 0 && texto.at(ultimo - 1) == u' ') --ultimo;
            legivel = texto.startsWith(delimitador) && ultimo > 1 && texto.at(ultimo - 1) == delimitador;
        }
        if (!legivel) {
            if (linhaIlegivel) *linhaIlegivel = numero;
            return LeituraExterna::LinhaIlegivel;
        }
        lidas << texto;
    }
    linhas = std::move(lidas);
    return LeituraExterna::Ok;
}

QString MotivoLeituraExterna(LeituraExterna leitura, int linhaIlegivel) {
    switch (leitura) {
    case LeituraExterna::Ok: return {};
    case LeituraExterna::Ausente: return QStringLiteral("ausente");
    case LeituraExterna::Ilegivel: return QStringLiteral("ilegível");
    case LeituraExterna::Cortado: return QStringLiteral("incompleto");
    case LeituraExterna::LinhaIlegivel: return QStringLiteral("linha %1 ilegível").arg(linhaIlegivel);
    }
    return {};
}

bool LeiaArquivoExternoRelatando(const QString& arquivo, QStringList& linhas, QChar delimitador) {
    int ilegivel = 0;
    const LeituraExterna leitura = LeiaArquivoExterno(arquivo, linhas, delimitador, &ilegivel);
    if (leitura == LeituraExterna::Ok) return true;
    if (leitura != LeituraExterna::Ausente)
        frmMain().SystemLog(QStringLiteral("Arquivo não lido por inteiro (") + MotivoLeituraExterna(leitura, ilegivel) +
                            QStringLiteral("): ") + arquivo);
    return false;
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
    return SubstituaArquivo(arquivo, LinhasEmBytes({texto}), nullptr);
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
    if (!SubstituaArquivo(arquivo, LinhasEmBytes(lista), &erro)) {
        throw ErroArquivo(
            QStringLiteral("Ao transformar uma lista de texto no arquivo \"%1\" foi gerada a falha: %2")
                .arg(arquivo, erro));
    }
}

bool SaveFileFromStringList(const QString& arquivo, const QStringList& lista) {
    return SubstituaArquivo(arquivo, LinhasEmBytes(lista), nullptr);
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
