#include "exchange/escritor_exportacao.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "exchange/linha_exportacao.h"

#include <QDir>

EscritorExportacao::EscritorExportacao(QString pasta) : pasta_(std::move(pasta)) { QDir().mkpath(pasta_); }

bool EscritorExportacao::graveEmpresa(const EmpresaExportada& e, bool fip) const {
    if (fip)
        return SubstituaArquivo(caminho(pasta_, QStringLiteral("EMPRESA.FIP")),
                                exportacao::BytesLinhas({exportacao::MonteLinha({QString::number(e.codigo), e.nome}, true)}));
    QStringList linhas = {exportacao::MonteLinha({QString::number(e.codigo), e.nome}), e.nome, e.cnpj,
                          QString::number(e.idEmpresa)};
    linhas << QStringLiteral("PEMUGAS.VERSAO=") + e.versao << QStringLiteral("SUPORTE.CARTEIRA=") + e.carteira
           << QStringLiteral("PEMUGAS.RESP_EXPORTACAO=") + e.responsavel
           << QStringLiteral("PEMUGAS.EXPORTACAO_DATAHORA=") + e.dataHora;
    if (!e.ultimoNSU.isEmpty()) linhas << QStringLiteral("RAVAZO_SYNC.ULTIMO NSU=") + e.ultimoNSU;
    return SubstituaArquivo(caminho(pasta_, QStringLiteral("EMPRESA.PEMU")), exportacao::BytesLinhas(linhas));
}

bool EscritorExportacao::graveTabela(const TabelaExportada& t, DanoExportacao dano) const {
    const QString arquivo = caminho(pasta_, t.arquivo);
    if (dano == DanoExportacao::ArquivoAusente) return !QFile::exists(arquivo) || QFile::remove(arquivo);
    const bool fip = t.arquivo.endsWith(QLatin1String(".FIP"), Qt::CaseInsensitive);
    QStringList linhas;
    for (const QStringList& campos : t.linhas) linhas << exportacao::MonteLinha(campos, fip);
    if (dano == DanoExportacao::VerificacaoErrada && !linhas.isEmpty()) {
        // The last character of the check field changed: a letter to its small form, a digit to the next.
        QString& ultima = linhas.last();
        QChar& c = ultima[ultima.size() - 2];
        c = c.isLetter() ? c.toLower() : QChar(u'0' + (c.digitValue() + 1) % 10);
    }
    QByteArray bytes;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const bool utf8 = dano == DanoExportacao::CodificacaoUtf8 ||
                          (dano == DanoExportacao::LinhaUtf8 && i == linhas.size() / 2);
        bytes += (utf8 ? linhas[i].toUtf8() : Codec::paraWin1252(linhas[i])) + "\r\n";
    }
    switch (dano) {
    case DanoExportacao::ArquivoCortado:
        if (linhas.isEmpty()) bytes = "\xFE";
        else bytes.chop(exportacao::BytesLinhas({linhas.last()}).size() / 2 + 2);
        break;
    case DanoExportacao::MarcaUtf8: bytes.prepend("\xEF\xBB\xBF"); break;
    case DanoExportacao::FimArquivoDOS: bytes += '\x1A'; break;
    case DanoExportacao::NulosNoFim: bytes += QByteArray(16, '\0'); break;
    default: break;
    }
    return SubstituaArquivo(arquivo, bytes);
}
