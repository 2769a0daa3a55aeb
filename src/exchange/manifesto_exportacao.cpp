#include "exchange/manifesto_exportacao.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>

const QStringList& ArquivosManifesto() {
    static const QStringList nomes = {
        QStringLiteral("CAIXAS"),        QStringLiteral("CLIENTES"),        QStringLiteral("EMPRESA"),
        QStringLiteral("FORMASPG"),      QStringLiteral("FUNC"),            QStringLiteral("FORNECEDORES"),
        QStringLiteral("PPBICO"),        QStringLiteral("PRECOS"),          QStringLiteral("PLACAS"),
        QStringLiteral("DESPESAS"),      QStringLiteral("RECEITAS"),        QStringLiteral("CATEGORIAS"),
        QStringLiteral("PRODUTOS"),      QStringLiteral("BICOS"),           QStringLiteral("W6169001"),
        QStringLiteral("W6169002"),      QStringLiteral("POSICAO"),         QStringLiteral("KITPRODUTOS"),
        QStringLiteral("KITPRODUTOSVIGENCIA"), QStringLiteral("PRODUTOS_CODIGOS"), QStringLiteral("W6169015LN"),
        QStringLiteral("WC6169033B"),    QStringLiteral("WC6169039"),       QStringLiteral("WC6169047"),
        QStringLiteral("WC6169071"),     QStringLiteral("WF6169178")};
    return nomes;
}

const QStringList& ArquivosManifesto(const QString& manifesto) {
    // The returned-cheque export is a file of its own, which the master data's list does not know.
    static const QStringList cheques{QStringLiteral("CHEQUES")};
    return manifesto.compare(QLatin1String("ATUALIZA.CHQ"), Qt::CaseInsensitive) == 0 ? cheques : ArquivosManifesto();
}

QString DigestoArquivo(const QString& arquivo) {
    QFile f(arquivo);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

bool ValideManifestoExportacao(const QString& pasta, const QString& manifesto) {
    QStringList linhas;
    const QString arquivo = encontreArquivo(pasta, manifesto);
    if (!QFile::exists(arquivo) || !CarregueArquivoTexto(arquivo, linhas) || linhas.isEmpty()) return false;
    // Without its last line the manifest was still being written.
    if (linhas.last() != QLatin1String("FIM")) return false;
    QSet<QString> conhecidos;
    for (const QString& n : ArquivosManifesto(manifesto)) conhecidos.insert(n + QStringLiteral(".PEMU"));
    QSet<QString> conferidos;
    for (const QString& linha : std::as_const(linhas)) {
        const qsizetype separador = linha.indexOf(DelimitadorCampos);
        if (separador < 0) continue;
        const QString nome = linha.left(separador).toUpper();
        if (nome.startsWith(QLatin1String("ATUALIZA.")) || nome.startsWith(manifesto.toUpper()) ||
            !conhecidos.contains(nome))
            continue;
        if (DigestoArquivo(encontreArquivo(pasta, nome)) != linha.mid(separador + 1).trimmed()) return false;
        conferidos.insert(nome);
    }
    // A manifest that vouches for no file (no digests at all) proves nothing about the export.
    return !conferidos.isEmpty();
}

ManifestoLido LeiaManifesto(const QString& pasta, const QString& manifesto) {
    QStringList linhas;
    const QString arquivo = encontreArquivo(pasta, manifesto);
    if (!QFile::exists(arquivo) || !CarregueArquivoTexto(arquivo, linhas) || linhas.isEmpty() ||
        linhas.last() != QLatin1String("FIM"))
        return {};
    ManifestoLido m;
    m.nome = manifesto.toUpper();
    for (const QString& linha : std::as_const(linhas)) {
        const qsizetype separador = linha.indexOf(DelimitadorCampos);
        if (separador > 0) m.digestos.insert(linha.left(separador).toUpper(), linha.mid(separador + 1).trimmed());
    }
    return m;
}

bool GraveManifestoExportacao(const QString& pasta, const QString& manifesto, const QStringList& arquivos) {
    QStringList linhas;
    for (const QString& nome : arquivos)
        linhas << nome + DelimitadorCampos + DigestoArquivo(encontreArquivo(pasta, nome));
    linhas << QStringLiteral("FIM");
    return GraveArquivoTexto(caminho(pasta, manifesto), linhas.join(QStringLiteral("\r\n")));
}
