#include "exchange/motor_importacao.h"

#include "common/operador.h"
#include "data/records/arquivo_registros.h"

namespace motor {

bool LeiaRegistros(const QString& arquivo, int tamanho, Registros& registros) {
    registros = Registros(tamanho);
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto f = abraArquivoRegistros(arquivo, tamanho, ModoAbertura::Leitura, &falha);
    if (!f) return falha == FalhaAbertura::Ausente;
    const int64_t n = f->quantidade();
    if (n < 0 || !f->posicione(0)) return false;
    QByteArray& tudo = registros.bytes();
    tudo.resize(qsizetype(n * tamanho));
    return n == 0 || f->leia(tudo.data(), n);
}

bool GraveRegistros(const QString& arquivo, const Registros& registros) { return SubstituaArquivo(arquivo, registros.bytes()); }

namespace {

// A file refused, in the log and the report; false.
bool relateRecusa(exportacao::LeituraExportacao leitura, int linhaIlegivel, const QString& arquivo,
                  const QString& textoAusente, RelatorioImportacao& relatorio) {
    switch (leitura) {
    case exportacao::LeituraExportacao::Ok:
        return true;
    case exportacao::LeituraExportacao::Ausente:
        RelateArquivoAusente(relatorio, textoAusente);
        return false;
    case exportacao::LeituraExportacao::Ilegivel:
    case exportacao::LeituraExportacao::Cortado:
    case exportacao::LeituraExportacao::LinhaIlegivel:
    {
        const QString motivo = exportacao::MotivoLeituraExportacao(leitura, linhaIlegivel);
        frmMain().SystemLog(QStringLiteral("%1: arquivo exportado recusado (%2), tabela mantida.").arg(arquivo, motivo));
        RelateArquivoAusente(relatorio, QStringLiteral("Erro de leitura em disco no arquivo exportado! Tecle ENTER "
                                                       "para continuar."));
        // The message above names no file: the summary says which one was left out, and why.
        if (relatorio.manual())
            relatorio.adicioneResumo(
                QStringLiteral("Arquivo %1 recusado (%2)! Nenhum dado foi alterado.").arg(arquivo, motivo));
        return false;
    }
    }
    return false;
}

}  // namespace

bool LeiaExportacao(const QString& pasta, const QString& arquivo, const QString& textoAusente, bool fip,
                    RelatorioImportacao& relatorio, QStringList& linhas) {
    Q_UNUSED(fip);
    int linhaIlegivel = 0;
    const exportacao::LeituraExportacao leitura = exportacao::LeiaArquivoExportacao(
        pasta, arquivo, linhas, exportacao::FormaExportacao::Campos, &linhaIlegivel);
    return relateRecusa(leitura, linhaIlegivel, arquivo, textoAusente, relatorio);
}

bool PercorraExportacao(const QString& pasta, const QString& arquivo, const QString& textoAusente,
                        RelatorioImportacao& relatorio, const std::function<bool(const QString& linha, int numero)>& leiaLinha,
                        int* linhas) {
    int linhaIlegivel = 0;
    const exportacao::LeituraExportacao leitura = exportacao::PercorraArquivoExportacao(
        pasta, arquivo, leiaLinha, exportacao::FormaExportacao::Campos, &linhaIlegivel, linhas);
    return relateRecusa(leitura, linhaIlegivel, arquivo, textoAusente, relatorio);
}

}  // namespace motor
