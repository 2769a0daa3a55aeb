#include "exchange/linha_exportacao.h"

#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/verificacao.h"

#include <QFile>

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

LeituraExportacao LeiaArquivoExportacao(const QString& pasta, const QString& nome, QStringList& linhas) {
    linhas.clear();
    QFile f(encontreArquivo(pasta, nome));
    if (!f.exists()) return LeituraExportacao::Ausente;
    if (!f.open(QIODevice::ReadOnly)) return LeituraExportacao::Ilegivel;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return LeituraExportacao::Ilegivel;
    if (bytes.isEmpty()) return LeituraExportacao::Ok;
    if (!bytes.endsWith('\n')) return LeituraExportacao::Cortado;
    const QString texto = Codec::deWin1252(bytes);
    linhas = texto.split(QLatin1Char('\n'));
    linhas.removeLast();
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    return LeituraExportacao::Ok;
}

}  // namespace exportacao
