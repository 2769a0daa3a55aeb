#include "exchange/empresa_exportacao.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/system_ini.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/regs_flags.h"
#include "exchange/linha_exportacao.h"

DadosEmpresaImportada& empresaImportada() {
    static DadosEmpresaImportada dados;
    return dados;
}

namespace {

QString arquivoSystemIni() { return caminho(frmMain().PastaPrograma, QStringLiteral("SYSTEM.INI")); }

// The CNPJ's digits as a number; 0 for none.
int64_t numeroCNPJ(const QString& texto) {
    const QString digitos = ReturnSoDigitos(texto);
    return digitos.isEmpty() ? 0 : digitos.left(18).toLongLong();
}

// The fields of the company file's first line: the back office's company code and name (and, in
// the .FIP form, its check field); the company's name kept for the question. A file that does
// not read has its text in the step label and the summary.
bool LeiaCamposEmpresa(const QString& pasta, const QString& arquivo, int quantidade, RelatorioImportacao& relatorio,
                       QStringList& campos) {
    DadosEmpresaImportada& d = empresaImportada();
    d.empresaImportada.clear();
    QStringList linhas;
    if (exportacao::LeiaArquivoExportacao(pasta, arquivo, linhas, exportacao::FormaExportacao::Texto) !=
            exportacao::LeituraExportacao::Ok ||
        linhas.isEmpty()) {
        RelateArquivoAusente(relatorio, QStringLiteral("Arquivo de dados da empresa não encontrado!"));
        return false;
    }
    campos = exportacao::CamposLinha(linhas.first(), quantidade);
    d.empresaImportada = campos[1];
    return true;
}

}  // namespace

bool VerifiqueExportacaoEmpresa(const QString& pasta) {
    QStringList linhas;
    if (!CarregueArquivoTexto(encontreArquivo(pasta, QStringLiteral("EMPRESA.PEMU")), linhas) || linhas.size() < 3)
        return true;
    const int64_t cnpj = numeroCNPJ(linhas[2]);
    if (cnpj > 0 && cnpj != numeroCNPJ(frmMain().CNPJ)) {
        MostreInformacao(QStringLiteral("ATUALIZAÇÃO DE DADOS NÃO EXECUTADA!\r\rAs informações disponíveis para "
                                        "importação pertencem à empresa %1.\rCorrija o caminho de exportação no "
                                        "software gerencial e tente novamente.")
                             .arg(linhas[1].trimmed()));
        return false;
    }
    DadosEmpresaImportada& d = empresaImportada();
    d.versaoPemuGas = ReturnRestoItemPrefixo(linhas, QStringLiteral("PEMUGAS.VERSAO="));
    d.suporteCarteira = ReturnRestoItemPrefixo(linhas, QStringLiteral("SUPORTE.CARTEIRA="));
    REGS_GravarValor(QStringLiteral("PEMUGAS"), QStringLiteral("VERSAO"), {}, d.versaoPemuGas);
    REGS_GravarValor(QStringLiteral("ADM"), QStringLiteral("SUPORTE.CARTEIRA"), {}, d.suporteCarteira);
    REGS_GravarValor(QStringLiteral("PEMUGAS"), QStringLiteral("RESP_EXPORTACAO"), {},
                     ReturnRestoItemPrefixo(linhas, QStringLiteral("PEMUGAS.RESP_EXPORTACAO=")));
    REGS_GravarValor(QStringLiteral("PEMUGAS"), QStringLiteral("EXPORTACAO_DATAHORA"), {},
                     ReturnRestoItemPrefixo(linhas, QStringLiteral("PEMUGAS.EXPORTACAO_DATAHORA=")));
    REGS_GravarValor(QStringLiteral("PEMUGAS"), QStringLiteral("EXPORTACAO_ULTIMO_NSU"), {},
                     ReturnRestoItemPrefixo(linhas, QStringLiteral("RAVAZO_SYNC.ULTIMO NSU=")));
    return true;
}

bool ImporteEmpresa(const QString& pasta) {
    if (!VerifiqueExportacaoEmpresa(pasta)) return false;
    QStringList linhas;
    if (!CarregueArquivoTexto(encontreArquivo(pasta, QStringLiteral("EMPRESA.PEMU")), linhas)) return true;
    if (linhas.size() >= 4 && TextoToInteiro(linhas[3].trimmed()) > 0) {
        const int id = TextoToInteiro(linhas[3].trimmed());
        if (GraveArquivoTexto(caminho(frmMain().PastaDados, QStringLiteral("PEMUGAS.ID")), QString::number(id)))
            empresaImportada().idEmpresa = id;
    }
    const QString nsu = ReturnRestoItemPrefixo(linhas, QStringLiteral("RAVAZO_SYNC.ULTIMO NSU="));
    if (!nsu.isEmpty()) REGS_GravarValor(QStringLiteral("RAVAZO_SYNC"), QStringLiteral("ULTIMO_NSU"), {}, nsu);
    return true;
}

bool ImporteEmpresaFIP(const QString& pasta, RelatorioImportacao& relatorio) {
    QStringList campos;
    if (!LeiaCamposEmpresa(pasta, QStringLiteral("EMPRESA.FIP"), 3, relatorio, campos)) return false;
    const QString verificacao = campos.takeLast();
    const QString codigo = campos[0];
    if (codigo.isEmpty() || !exportacao::VerificacaoConfere(campos, verificacao)) return false;
    return ConfirmeCodigoEmpresa(codigo, campos[1]) && GraveCodigoEmpresa(codigo);
}

bool ConfirmeCodigoEmpresa(const QString& codigo, const QString& nome) {
    const QString codigoAtual = LeiaConfigArquivo(arquivoSystemIni(), QStringLiteral("CODIGO_EMPRESA_PEMU")).trimmed();
    if (!codigoAtual.isEmpty() && codigoAtual != codigo) {
        EmitaBipe();
        const int resposta = MostreDialogoMensagem(
            QStringLiteral("ATENÇÃO"), QStringLiteral("ATENÇÃO\rA base de dados corrente da pista não é a mesma que está sendo importada neste "
                               "momento (base a importar: %1).\r\rDeseja realmente prosseguir com o processo de "
                               "importação?")
                    .arg(nome),
            mtWarning, 0, mrNo, mbYes | mbNo);
        if (resposta != mrYes) return false;
    }
    return true;
}

bool GraveCodigoEmpresa(const QString& codigo) {
    return GraveConfigArquivo(arquivoSystemIni(),
                              QStringLiteral("Código da Empresa Identificado na Importação dos Dados PEMU Norvale"),
                              QStringLiteral("CODIGO_EMPRESA_PEMU"), codigo);
}

bool ImporteEmpresaImplantacao(const QString& pasta, RelatorioImportacao& relatorio) {
    QStringList campos;
    if (!LeiaCamposEmpresa(pasta, QStringLiteral("EMPRESA.PEMU"), 2, relatorio, campos) || campos[0].isEmpty())
        return false;
    // Nothing of the export is kept before the operator agreed to take another company's base.
    return VerifiqueExportacaoEmpresa(pasta) && ConfirmeCodigoEmpresa(campos[0], campos[1]) && ImporteEmpresa(pasta) &&
           GraveCodigoEmpresa(campos[0]);
}
