#include "cash/config_caixa.h"

#include "common/config_ini.h"
#include "common/valores.h"

namespace {

const char* const Vendas = "Modulo de Vendas - Configuracoes";
const char* const Geral = "Sistema - Configuracoes Gerais";

QString leia(const QStringList& config, const char* secao, const char* chave) {
    return LeiaINI(QString::fromLatin1(secao), QString::fromUtf8(chave), config);
}
bool sim(const QStringList& config, const char* secao, const char* chave) {
    return leia(config, secao, chave) == QLatin1String("S");
}

}  // namespace

bool ValorEmMaosVisivel(const QStringList& config) {
    const QString maos = leia(config, Geral, "ExibirValoeEmMaos");
    return !maos.isEmpty() && maos != QLatin1String("N");
}

ConfigCaixa& configCaixa() {
    static ConfigCaixa config;
    return config;
}

ConfigCaixa LeiaConfigCaixa(const QStringList& config) {
    ConfigCaixa c;
    c.PedirTrocoInicial = sim(config, Vendas, "PedirTrocoInicial");
    c.ImprimirLeituraXAoAbrirCaixa = sim(config, Vendas, "ImprimirLeituraXAoAbrirCaixa");
    c.GavetaLigadaECF = sim(config, "Impressora Fiscal - Configuracoes", "Gaveta ligada ao ECF");
    c.AvisarSangria = sim(config, Vendas, "AvisarSangria");
    c.SangriaValor = TextoToValor(leia(config, Vendas, "Sangria_Valor"));
    c.UtilizarBaseDeDadosEmRede = sim(config, "Modulo de Rede - Configuracoes", "UtilizarBaseDeDadosEmRede");
    c.PedirSenhaFecharCaixa = sim(config, Vendas, "PedirSenhaFecharCaixa");
    c.AcessoAoResumoDoCaixaDesabilitado = sim(config, Vendas, "AcessoAoResumoDoCaixaDesabilitado");
    c.LancamentoAfericaoProtegidoPorSenha = sim(config, Vendas, "LancamentodeAfericaoProtegidoPorSenha");
    c.RegistrarResponsavelComoVendedor = sim(config, Vendas, "Registrar responsavel do caixa como vendedor padrao");
    c.ExigirIdentificacaoOperador =
        sim(config, Vendas, "Exigir identificacao do operador ao acessar a tela principal de vendas do PDV");
    c.BloquearLoginDiferenteResponsavel =
        sim(config, Vendas, "Bloquear login de usuário na tela de venda diferente do responsável pelo caixa");
    c.CadastrosSomenteGerencial = leia(config, Geral, "PossuiPEMUGasStation") != QLatin1String("N");
    const QString bloqueio = leia(config, Geral, "BloquearEdicao_CaixaAberto");
    c.EdicaoExigeCaixasEncerrados = !bloqueio.isEmpty() && bloqueio != QLatin1String("N");
    c.MudancaPrecoProgramada =
        sim(config, Geral, "Habilitar programação de horário para mudança automática de preços.");
    c.ExibirValorEmMaos = ValorEmMaosVisivel(config);
    const QString saldoVale = leia(config, Geral, "ExibirSaldo_Vale");
    c.ExibirSaldoVale = !saldoVale.isEmpty() && saldoVale != QLatin1String("N");
    const QString despesa = leia(config, Vendas, "Imprimir SANGRIA como comprovante de DESPESAS");
    c.ImprimirSangriaComoDespesa = !despesa.isEmpty() && despesa != QLatin1String("N");
    c.ComprovanteSangriaDetalhado =
        sim(config, Vendas, "Imprimir comprovante adicional com informacoes detalhadas da sangria");
    c.PastaDisquete = LeiaINIOriginal(QString::fromLatin1(Geral), QStringLiteral("PastaDisquete"), config);
    const int64_t volume = leia(config, Geral, "TamanhoVolumeDisquete").toLongLong();
    if (volume > 0) c.TamanhoVolumeDisquete = volume;
    return c;
}
