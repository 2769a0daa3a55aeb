#include "exchange/linha_exportacao.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/verificacao.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>


namespace exportacao {

QStringList CamposLinha(QString linha, int quantidade) {
    QStringList campos;
    campos.reserve(quantidade);
    for (int i = 0; i < quantidade; ++i) campos << ExtraiaProximoCampo(DelimitadorCampos, linha).trimmed();
    return campos;
}

QString LinhaRefeita(const QStringList& campos) {
    QString linha;
    for (const QString& c : campos) linha += DelimitadorCampos + c.trimmed() + DelimitadorCampos;
    return linha;
}

QString CampoVerificacao(const QStringList& campos) {
    return ReturnHashSenha(LinhaRefeita(campos), DelimitadorCampos, ParametroVerificacao);
}

bool VerificacaoConfere(const QStringList& campos, const QString& verificacao) {
    return CampoVerificacao(campos) == verificacao;
}

QString MonteLinha(const QStringList& campos, bool fip) {
    QString linha = LinhaRefeita(campos);
    if (fip) linha += DelimitadorCampos + CampoVerificacao(campos) + DelimitadorCampos;
    return linha;
}

QByteArray BytesLinhas(const QStringList& linhas) {
    QByteArray bytes;
    for (const QString& l : linhas) bytes += Codec::paraWin1252(l) + "\r\n";
    return bytes;
}

LeituraExportacao LeiaArquivoExportacao(const QString& pasta, const QString& nome, QStringList& linhas,
                                        FormaExportacao forma, int* linhaIlegivel) {
    const QChar delimitador = forma == FormaExportacao::Campos ? DelimitadorCampos : QChar();
    switch (LeiaArquivoExterno(encontreArquivo(pasta, nome), linhas, delimitador, linhaIlegivel)) {
    case LeituraExterna::Ok: return LeituraExportacao::Ok;
    case LeituraExterna::Ausente: return LeituraExportacao::Ausente;
    case LeituraExterna::Ilegivel: return LeituraExportacao::Ilegivel;
    case LeituraExterna::Cortado: return LeituraExportacao::Cortado;
    case LeituraExterna::LinhaIlegivel: return LeituraExportacao::LinhaIlegivel;
    }
    return LeituraExportacao::Ilegivel;
}

LeituraExportacao PercorraArquivoExportacao(const QString& pasta, const QString& nome,
                                            const std::function<bool(const QString& linha, int numero)>& leiaLinha,
                                            FormaExportacao forma, int* linhaIlegivel, int* linhas) {
    if (linhaIlegivel) *linhaIlegivel = 0;
    if (linhas) *linhas = 0;
    const QChar delimitador = forma == FormaExportacao::Campos ? DelimitadorCampos : QChar();
    // Opened first: only an open that finds no such name is a missing file.
    const QByteArray arquivo = QFile::encodeName(encontreArquivo(pasta, nome));
    const int fd = ::open(arquivo.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? LeituraExportacao::Ausente : LeituraExportacao::Ilegivel;
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return LeituraExportacao::Ilegivel;
    }
    constexpr qint64 Bloco = 1 << 20;
    QByteArray pendente;
    bool inicio = true, parou = false;
    int numero = 0, ilegivel = 0;
    const auto linha = [&](QByteArrayView bytes) {
        ++numero;
        if (ilegivel || parou) return;
        if (bytes.endsWith('\r')) bytes.chop(1);
        const QString l = Codec::deWin1252(bytes);
        const bool controle = bytes.contains('\0') || bytes.contains('\x1A');
        if (controle || (!delimitador.isNull() && !l.trimmed().isEmpty() && !l.startsWith(delimitador))) {
            ilegivel = numero;
            return;
        }
        if (linhas) ++*linhas;
        if (leiaLinha && !leiaLinha(l, numero)) parou = true;
    };
    for (;;) {
        const QByteArray bloco = f.read(Bloco);
        if (f.error() != QFileDevice::NoError) return LeituraExportacao::Ilegivel;
        if (bloco.isEmpty()) break;
        pendente += bloco;
        // An editor's byte-order mark before the first line is no part of the text.
        if (inicio) {
            if (pendente.size() < 3 && !f.atEnd()) continue;
            if (pendente.startsWith("\xEF\xBB\xBF")) pendente.remove(0, 3);
            inicio = false;
        }
        qsizetype de = 0;
        for (qsizetype fim; (fim = pendente.indexOf('\n', de)) >= 0; de = fim + 1)
            linha(QByteArrayView(pendente).sliced(de, fim - de));
        pendente.remove(0, de);
    }
    if (inicio && pendente.startsWith("\xEF\xBB\xBF")) pendente.remove(0, 3);
    // One DOS end-of-file byte after the last line end (or alone) is no part of it either; any
    // other rest is a last line without its end.
    if (pendente == "\x1A") pendente.clear();
    if (!pendente.isEmpty()) return LeituraExportacao::Cortado;
    if (ilegivel) {
        if (linhaIlegivel) *linhaIlegivel = ilegivel;
        return LeituraExportacao::LinhaIlegivel;
    }
    return LeituraExportacao::Ok;
}

QString MotivoLeituraExportacao(LeituraExportacao leitura, int linhaIlegivel) {
    switch (leitura) {
    case LeituraExportacao::Ok:
    case LeituraExportacao::Ausente: return {};
    case LeituraExportacao::Ilegivel:
    case LeituraExportacao::Cortado: return QStringLiteral("arquivo incompleto ou ilegível");
    case LeituraExportacao::LinhaIlegivel:
        return QStringLiteral("linha %1 ilegível: outra codificação ou dados danificados").arg(linhaIlegivel);
    }
    return {};
}

}  // namespace exportacao
