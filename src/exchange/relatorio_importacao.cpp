#include "exchange/relatorio_importacao.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "exchange/linha_exportacao.h"

void RelateResultado(RelatorioImportacao& relatorio, const ResultadoTabela& r, const QString& textoContagem,
                     const QString& tabela) {
    if (relatorio.manual()) {
        relatorio.adicioneResumo(textoContagem);
        if (r.descartados > 0)
            relatorio.adicioneResumo(
                QStringLiteral("    %1 registro(s) descartado(s) contendo valores inválidos!").arg(r.descartados));
        if (r.erros > 0)
            relatorio.adicioneResumo(QStringLiteral("    %1 erro(s) ocorrido(s) durante o processo!").arg(r.erros));
    } else if (r.descartados > 0) {
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Atualização de dados - %1").arg(tabela),
                                         QStringLiteral("ATENÇÃO\r\r%1 registros do arquivo de exportação não foram "
                                                        "validados!\rAvise ao gerente responsável e peça para que entre "
                                                        "em contato com a PEMU Sistemas para maiores informações.")
                                             .arg(r.descartados),
                                         bdOk, mrOk, 0, 0, 0);
    }
}

void RelateArquivoAusente(RelatorioImportacao& relatorio, const QString& texto) {
    if (!relatorio.manual()) return;
    relatorio.definaAtual(texto);
    relatorio.adicioneResumo(texto);
    relatorio.pausa(2000);
}

void RelateArquivoRecusado(RelatorioImportacao& relatorio, const QString& arquivo, const QString& motivo,
                           const QString& tabela) {
    frmMain().SystemLog(QStringLiteral("%1 recusado (%2): tabela %3 mantida.").arg(arquivo, motivo, tabela));
    const QString texto = QStringLiteral("Arquivo %1 recusado (%2)! Nenhum dado foi alterado.").arg(arquivo, motivo);
    if (relatorio.manual()) {
        relatorio.adicioneResumo(texto);
        return;
    }
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Atualização de dados - %1").arg(tabela),
                                     QStringLiteral("ATENÇÃO\r\r%1\rAvise ao gerente responsável e peça para que entre "
                                                    "em contato com a PEMU Sistemas para maiores informações.")
                                         .arg(texto),
                                     bdOk, mrOk, 0, 0, 0);
}

bool LeiaArquivoInteiro(const QString& pasta, const QString& arquivo, const QString& tabela,
                        RelatorioImportacao& relatorio, QStringList& linhas) {
    // The lists' lines are checked by their readers: some are plain numbers.
    int linhaIlegivel = 0;
    const exportacao::LeituraExportacao leitura =
        exportacao::LeiaArquivoExportacao(pasta, arquivo, linhas, exportacao::FormaExportacao::Texto, &linhaIlegivel);
    if (leitura == exportacao::LeituraExportacao::Ok) return true;
    if (leitura != exportacao::LeituraExportacao::Ausente)
        RelateArquivoRecusado(relatorio, arquivo, exportacao::MotivoLeituraExportacao(leitura, linhaIlegivel), tabela);
    return false;
}
