#include "sales/relogio_vendas.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/config_ini.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/system_ini.h"
#include "common/valores.h"
#include "common/opcoes_retaguarda.h"
#include "payment/pendentes_pos.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString opcaoRelogioVendas(const QStringList& linhas, const QString& chave) {
    for (const QString& l : linhas)
        if (l.startsWith(chave, Qt::CaseInsensitive)) return l.mid(chave.size()).trimmed();
    return {};
}

bool existeArquivoRelogio(const QString& arquivo) { return QFileInfo::exists(encontreArquivo(arquivo)); }

}  // namespace

ConfigRelogioVendas LeiaConfigRelogioVendas(const QStringList& config, const QStringList& opcoesGerais) {
    ConfigRelogioVendas c;
    const QString rede = QStringLiteral("Modulo de Rede - Configuracoes");
    const QString emRede = LeiaINI(rede, QStringLiteral("UtilizarBaseDeDadosEmRede"), config);
    c.UtilizarBaseDeDadosEmRede = !emRede.isEmpty() && emRede != QLatin1String("N");
    const QString pastaNuvem = LeiaINIOriginal(rede, QStringLiteral("PastaDropBox"), config);
    c.VPNViaDropBox = LeiaINI(rede, QStringLiteral("VPNViaDropBox"), config) == QLatin1String("S") &&
                      !pastaNuvem.isEmpty() && QDir(pastaNuvem).exists();
    // The handheld terminals take coupons' payments where the back office names their forms.
    c.IntegracaoPOSAtiva = LeiaOpcoesPendentesPOS(opcoesGerais).ativa();
    c.AnalisePrecosExportadaParaPDV =
        opcaoRelogioVendas(opcoesGerais, QStringLiteral("OP19_ExportacaoAtivadaParaPDV_AnalisePrecoProdutos=")) ==
        QLatin1String("T");
    c.TipoAtualizacaoAnalisePrecos =
        c.AnalisePrecosExportadaParaPDV
            ? TextoToInteiro(opcaoRelogioVendas(opcoesGerais, QStringLiteral("OP19_TipoAtualizacaoAnalisePrecosProdutosNoPDV=")))
            : 0;
    return c;
}

ConfigRelogioVendas CarregueConfigRelogioVendas() {
    QStringList config;
    CarregueINI(ArquivoConfigINI(), config);
    const QStringList opcoes = LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU"));
    return LeiaConfigRelogioVendas(config, opcoes);
}

QString RelogioVendas::ArquivoRede() {
    const EstadoMain& e = frmMain();
    return caminho(e.PastaDados, "PING." + IntToStrZeros(3, e.NumeroPDV));
}

QString RelogioVendas::ArquivoAnalisePrecos() {
    return caminho(frmMain().PastaShare, QStringLiteral("PRODUTOS_ANALI_PRECO.PEMU"));
}

void RelogioVendas::PDV_TimerRelogioTimer() {
    if (config_.IntegracaoPOSAtiva && atualizePainelPOS) atualizePainelPOS();
    // The cycle counts on the monotonic counter: a clock set back would freeze the screen's time
    // and its exports for as long as the step, one set forward would hasten them. The window's
    // coarse timer may fire up to 5% early: a second of slack keeps that tick in the cycle.
    const int64_t instante = relogio().milissegundos();
    if (cicloIniciado_ && instante < proximoCiclo_) return;
    cicloIniciado_ = true;
    proximoCiclo_ = instante + int64_t(SegundosCiclo - 1) * 1000;
    const QDateTime agora = relogio().agora();
    const QString hoje = agora.toString(QStringLiteral("dd/MM/yyyy"));
    hora_ = agora.toString(QStringLiteral("HH:mm:ss")).left(5);
    data_ = ReturnDiaSemanaCurto(hoje) + ", " + DataPorExtenso(hoje);
    dataCurta_ = hoje;
    intervalo_ = IntervaloCiclo;
    AtualizeAvisoPrecosPendentes();
    // The share folder's markers are looked at too, not only the cloud's packages: an export
    // the back office leaves is taken between two sales.
    if (!(documentoAberto && documentoAberto()) && codFocado && codFocado() &&
        !(cupomOutroPDV && cupomOutroPDV()) && sincronizeDados)
        sincronizeDados();
    if (!config_.UtilizarBaseDeDadosEmRede) {
        semConexao_ = false;
        return;
    }
    corRede_ = CorRede::Amarela;
    if (existeArquivoRelogio(ArquivoRede())) {
        corRede_ = CorRede::Lima;
        semConexao_ = false;
        return;
    }
    // No message box: the panel over the screen is the message, until a cycle finds the path.
    corRede_ = CorRede::Vermelha;
    local_ = frmMain().PastaDados;
    semConexao_ = true;
    intervalo_ = IntervaloInicial;
}

void RelogioVendas::AtualizeAvisoPrecosPendentes() {
    if (!config_.AnalisePrecosExportadaParaPDV) {
        avisoPrecos_ = false;
        return;
    }
    if (avisoPrecos_) return;
    avisoPrecos_ = existeArquivoRelogio(ArquivoAnalisePrecos());
}

void PanelAtualizacaoProdPendenteClick(RelogioVendas& r, const PedidoAtualizacaoPrecos& pedido) {
    if (!existeArquivoRelogio(RelogioVendas::ArquivoAnalisePrecos())) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral(
            "ATENÇÃO\r\rNão existem mais atualizações pendentes, as mesmas podem ter sido realizadas por outro PDV."));
        r.oculteAvisoPrecos();
        return;
    }
    if (pedido.documentoAberto && pedido.documentoAberto()) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral(
            "ATENÇÃO\r\rExiste uma venda em andamento! Finalize-a antes de iniciar a operação de atualização de preços!"));
        return;
    }
    if (pedido.cupomOutroPDV && pedido.cupomOutroPDV()) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral(
            "ATENÇÃO\r\rExiste(m) venda(s) sendo realizada(s) neste momento impossibilitando a execução deste "
            "procedimento!"));
        return;
    }
    if (pedido.escape) pedido.escape();
    if (r.config().TipoAtualizacaoAnalisePrecos != 0) {
        if (pedido.acessoAtualizacao && pedido.acessoAtualizacao() && pedido.abraAtualizacao) pedido.abraAtualizacao();
        return;
    }
    if (pedido.atualizePrecos && pedido.atualizePrecos())
        ConcluaAtualizacaoPrecos(r, encontreArquivo(frmMain().PastaPrograma, QStringLiteral("SYSTEM.INI")));
}

void ConcluaAtualizacaoPrecos(RelogioVendas& r, const QString& arquivoSystemIni) {
    r.oculteAvisoPrecos();
    if (GraveConfigArquivo(arquivoSystemIni, QStringLiteral("Data da última atualização de dados da pista via RAZI vor station"),
                           QStringLiteral("DATAULTIMAATUALIZACAO_PRECOPRODUTO"),
                           relogio().agora().toString(QStringLiteral("dd/MM/yyyy"))))
        return;
    // The prices are applied; only their date is not kept, and the operator hears so.
    frmMain().SystemLog(QStringLiteral("Erro ao gravar DATAULTIMAATUALIZACAO_PRECOPRODUTO em ") + arquivoSystemIni);
    TfrmMyTimerDialog::MostreAtencao(QString::fromUtf8("ATENÇÃO\r\rOs preços foram atualizados, mas a data da atualização "
                                                       "não pôde ser gravada em ") +
                                     arquivoSystemIni + QStringLiteral("!"));
}
