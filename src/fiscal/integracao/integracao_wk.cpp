#include "fiscal/integracao/integracao_wk.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "partners/exports/destino_exportacao.h"
#include "fiscal/integracao/exportacao_wk.h"

#include <QFile>

QString IntegracaoWK::ArquivoMunicipio() { return caminho(frmMain().PastaDados, QStringLiteral("WKSISTEMAS.INT")); }

void IntegracaoWK::FormShow() { CodMunicipio = LeiaLinhaArquivo(ArquivoMunicipio(), 1).trimmed(); }

bool IntegracaoWK::btnOKClick() {
    if (emExecucao_) return false;
    if (!ValideData(De)) {
        MostreMensagem(QStringLiteral("Informe a data inicial."));
        return false;
    }
    if (!ValideData(ate)) {
        MostreMensagem(QStringLiteral("Informe a data final."));
        return false;
    }
    if (!NumeroInteiroValido(CodMunicipio.trimmed())) {
        MostreMensagem(QStringLiteral("Informe o código do município."));
        return false;
    }
    if (!PeriodoValido(De, ate)) {
        MostreMensagem(QStringLiteral("Período inválido!"));
        return false;
    }
    emExecucao_ = true;
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{emExecucao_};
    const QString municipio = CodMunicipio.trimmed();
    GraveArquivoTexto(ArquivoMunicipio(), municipio);
    const QString hora = relogio().agora().toString(QStringLiteral("HH:mm:ss"));
    EstadoMain& m = frmMain();

    m.MostrarStatus(QStringLiteral("Exportando produtos, aguarde..."));
    LinhasWK linhas;
    linhas.produtos = MonteProdutosWK();
    m.MostrarStatus(QStringLiteral("Processando, aguarde..."));
    const ResultadoMovimentoWK r = MonteMovimentoWK(DataToDiaSerial(De), DataToDiaSerial(ate), municipio, linhas);
    m.MostrarStatus({});
    if (r == ResultadoMovimentoWK::SemIndice) {
        MostreMensagem(QStringLiteral("Erro ao abrir arquivo ") + m.PastaPDV + QStringLiteral("CUPOM.IDX!"));
        return false;
    }
    if (r == ResultadoMovimentoWK::FalhaPosicao) {
        MostreMensagem(QStringLiteral("Erro (SEEK) ao ler arquivo ") + m.PastaPDV + QStringLiteral("CUPOM.IDX!"));
        return false;
    }
    if (!AguardeDestinoExportacao(Destino, true)) return false;

    // Only the files of this run are written and copied: the temporary folder is shared with
    // the rest of the till.
    m.MostrarStatus(QStringLiteral("Preparando arquivos, aguarde..."));
    const struct {
        const char* prefixo;
        const QStringList& linhas;
    } arquivos[] = {{"LFDCD30", linhas.produtos}, {"LFDCD50", linhas.documentos}, {"LFDCD53", linhas.itens}};
    QStringList gerados;
    CriePastas(m.PastaTemp);
    for (const auto& a : arquivos) {
        if (a.linhas.isEmpty()) continue;
        const QString nome = NomeArquivoWK(QString::fromLatin1(a.prefixo), municipio, De, ate, hora);
        const QString temporario = caminho(m.PastaTemp, nome);
        QFile::remove(temporario);
        if (!GraveArquivoTexto(temporario, a.linhas.join(QStringLiteral("\r\n")))) {
            m.MostrarStatus({});
            MostreMensagem(QStringLiteral("Espaço insuficiente/erro no disco local ao salvar arquivo ") +
                           QString::fromLatin1(a.prefixo) + QStringLiteral(".TXT"));
            return false;
        }
        gerados << temporario;
    }
    if (gerados.isEmpty()) {
        m.MostrarStatus({});
        MostreMensagem(QStringLiteral("Erro ao encontrar arquivos de exportação gerados!"));
        return false;
    }
    m.MostrarStatus(QStringLiteral("Copiando arquivos para: ") + Destino);
    for (const QString& arquivo : gerados) CopieParaDestinoExportacao(arquivo, Destino);
    m.MostrarStatus({});
    MostreMensagem(QStringLiteral("Exportação finalizada.\r\rArquivos gravados em: ") + Destino);
    return true;
}
