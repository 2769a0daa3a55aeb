#include "exchange/linha_exportacao.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/verificacao.h"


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
