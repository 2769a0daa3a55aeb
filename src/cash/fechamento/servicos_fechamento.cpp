#include "cash/fechamento/servicos_fechamento.h"

#include "cash/config_caixa.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/valores.h"
#include "common/opcoes_retaguarda.h"

#include <QFile>

namespace {

const char* const FechGeral = "Sistema - Configuracoes Gerais";
const char* const FechVendas = "Modulo de Vendas - Configuracoes";
const char* const FechMedicao = "PEMU Medicao - Configuracoes";
const char* const FechBombas = "Modulo Leitura das Bombas - Configuracoes";

QString leiaFech(const QStringList& config, const char* secao, const char* chave) {
    return LeiaINI(QString::fromLatin1(secao), QString::fromUtf8(chave), config);
}
bool simFech(const QStringList& config, const char* secao, const char* chave) {
    const QString v = leiaFech(config, secao, chave);
    return v == QLatin1String("S") || v == QLatin1String("T");
}

// The back office's option file, from the shared folder or else the data folder.
QString opcao(const QStringList& linhas, const QString& chave) {
    for (const QString& l : linhas)
        if (l.startsWith(chave, Qt::CaseInsensitive)) return l.mid(chave.size()).trimmed();
    return {};
}

}  // namespace

ConfigFechamento& configFechamento() {
    static ConfigFechamento config;
    return config;
}

ConfigFechamento LeiaConfigFechamento(const QStringList& config) {
    ConfigFechamento c;
    c.ExibirValorEmMaos = ValorEmMaosVisivel(config);
    c.PedirTrocoFinal = simFech(config, FechVendas, "PedirTrocoFinal");
    c.MedicaoAtiva = simFech(config, FechMedicao, "Conexao ativa");
    c.LerEstoquesAoFecharCaixa = simFech(config, FechMedicao, "Ler estoques ao fechar caixa");
    c.PerguntarMedicaoFechamento =
        simFech(config, FechMedicao, "Perguntar se deve executar a medicao no fechamento do turno");
    c.MaximoAbastecimentosPendentesFechamento =
        TextoToInteiro(leiaFech(config, FechBombas, "QEVO_QdeAbastecimentosPendentes_Fechamento_CX"));
    c.AutomacaoBombas = simFech(config, FechBombas, "QEVO_Ativa");
    const QString maximoCaixas = leiaFech(config, FechGeral, "Numero_Maximo_Caixas_Abertos").trimmed();
    if (!maximoCaixas.isEmpty()) c.NumeroMaximoCaixasAbertos = TextoToInteiro(maximoCaixas);
    c.ImprimirRelatorioCaixaAoFechar = simFech(config, FechGeral, "ImprimirRelatorioCXaoFechar");
    c.CartaoDistribuidor = simFech(config, FechGeral, "IntegracaoVarnelAtiva");
    c.PossuiRetaguarda = leiaFech(config, FechGeral, "PossuiPEMUGasStation") != QLatin1String("N");
    c.ControleDiferencaEncerrantes = leiaFech(config, FechGeral, "DiferencaDeEncerrantes") != QLatin1String("N");
    c.MargemSegurancaEncerrantes = TextoToValor3Dec(leiaFech(config, FechGeral, "DiferencaMaximaEmLitros"));
    c.BloquearDiferencaEncerrantes = TextoToInteiro(leiaFech(config, FechGeral, "BloquearAvisar"));
    c.ImprimirCupomDiferencaEncerrantes =
        simFech(config, FechGeral, "Emitir cupom da diferença dos encerrantes no fechamento do caixa.");

    c.EncerranteFirebirdAtivado =
        QFile::exists(encontreArquivo(frmMain().PastaDados, QStringLiteral("FechamentoCaixaFB.ON")));
    const QStringList op779 = LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU"));
    c.DetalharValoresPorFormaPG = opcao(op779, QStringLiteral("OP13_DetalharValoresPorFormaPG=")) == QLatin1String("T");
    c.TurnosEncerramento = opcao(op779, QStringLiteral("OP13_LISTATURNOS_FECHAMENTO_OBRIGATORIO_SEM_PENDENCIA="));
    const QStringList op053 = LinhasOpcoesRetaguarda(QStringLiteral("WC6169053.PEMU"));
    c.MedicaoObrigatoriaFechamento = !op053.isEmpty() && op053.first().trimmed().startsWith(QLatin1Char('T'));
    const QStringList op041 = LinhasOpcoesRetaguarda(QStringLiteral("WC6169041.PEMU"));
    c.FechamentoComContasAbertas = op041.value(3).trimmed() == QLatin1String("T");
    const QStringList inv = LinhasOpcoesRetaguarda(QStringLiteral("FECHINV.PEMU"));
    if (!inv.isEmpty()) {
        const QStringList campos = inv.first().split(QChar(0xFE), Qt::SkipEmptyParts);
        if (!campos.isEmpty()) c.InventarioFechamento = TextoToInteiro(campos.value(0));
        c.InventarioComECF = campos.value(3).trimmed() == QLatin1String("S");
    }
    return c;
}
