#include "exchange/frmatualizacao_estoque.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/system_ini.h"
#include "exchange/atualizacao_dados.h"
#include "exchange/atualizacao_estoque.h"
#include "exchange/empresa_exportacao.h"

#include <QDir>
#include <QFile>

namespace {
constexpr int ModoPastaEstoque = 15;
}

AtualizacaoEstoqueTela::AtualizacaoEstoqueTela() {
    pasta_ = LeiaConfigArquivo(ArquivoSystemIni(), QStringLiteral("EXPORTPATH"));
    if (pasta_.isEmpty()) pasta_ = frmMain().PastaShare;
}

QString AtualizacaoEstoqueTela::titulo() const {
    const QString ultima = LeiaConfigArquivo(ArquivoSystemIni(), QStringLiteral("DATAULTIMAATUALIZACAOESTOQUE"));
    if (ultima.isEmpty()) return QStringLiteral("Atualização de estoque e saldo");
    return QStringLiteral("Atualização de estoque e saldo (última em %1)").arg(ultima);
}

namespace {

// The company step of this screen runs as the unattended update does: nothing on the screen.
class RelatorioSemTela final : public RelatorioImportacao {
public:
    bool manual() const override { return false; }
};

}  // namespace

bool AtualizacaoEstoqueTela::inicie() {
    if (!podeIniciar()) return false;
    EstadoMain& e = frmMain();
    if (!confiraUnidade(QStringLiteral("Erro de leitura no drive e/ou drive inexistente!"),
                        QStringLiteral("Nenhum disco foi encontrado no drive %1:!")))
        return false;
    const QString origem = pasta_;
    if (!QFile::exists(encontreArquivo(origem, QStringLiteral("POSICAO.PEMU")))) {
        MostreInformacao(QStringLiteral("Arquivo de posição do estoque não foi encontrado em %1").arg(origem));
        return false;
    }
    executando_ = true;
    mudou();
    QDir().mkpath(e.PastaTemp);
    if (!copieParaTemporaria([](const QString& pasta, const QString& arquivo) {
            return QStringLiteral("ERRO DE LEITURA EM \"%1\" NO ARQUIVO \"%2\"!\r\rO Processo de atualização será "
                                  "cancelado! Faça uma nova exportação dos dados no PEMU Norvale ou substitua a "
                                  "mídia utilizada!")
                .arg(pasta, arquivo);
        }))
        return false;
    GraveConfigArquivo(ArquivoSystemIni(), QStringLiteral("Path de Exportacao dos Arquivos PEMU Norvale"),
                       QStringLiteral("EXPORTPATH"), origem);
    if (!tomeExclusividade()) return false;
    bool executada = false;
    bool empresa = false;
    if (UtilizarImportacaoFormato_FIP()) {
        // The older form's company file is read from the export where it is.
        RelatorioSemTela semTela;
        empresa = ImporteEmpresaFIP(origem, semTela);
    } else {
        empresa = ImporteEmpresa(e.PastaTemp);
    }
    if (empresa) executada = AtualizeEstoqueESaldo(origem).executado;
    libereExclusividade();
    // Only a run that wrote the figures marks the day.
    if (executada)
        GraveConfigArquivo(ArquivoSystemIni(), QStringLiteral("Data da última atualização de estoque"),
                           QStringLiteral("DATAULTIMAATUALIZACAOESTOQUE"), DiaSerialToData(ReturnDiaSerialHoje()));
    encerre();
    return executada;
}

TfrmAtualizacaoEstoque::TfrmAtualizacaoEstoque(QWidget* pai)
    : JanelaImportacao(std::make_unique<AtualizacaoEstoqueTela>(),
                       {NomeForma, QStringLiteral("Atualização de estoque dos produtos e saldo dos clientes."),
                        QStringLiteral("Entre com o diretório ou drive que contém o arquivo \"exportado\" pelo PEMU "
                                       "Norvale:"),
                        QStringLiteral("Iniciar Importação"), ModoPastaEstoque, false},
                       pai) {}

void TfrmAtualizacaoEstoque::ExibaAtualizacao() {
    TfrmAtualizacaoEstoque forma;
    operador().exibaModal(forma, QLatin1String(NomeForma));
}
