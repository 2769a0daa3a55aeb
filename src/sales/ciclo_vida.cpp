// The life of the sales screen: its creation on a shift, the start-up checks of the fiscal
// printer when it is shown, the operator's identification, the idle counter, the item panel
// opened by F4, F12 that leaves the register for a while, and the orderly close.
#include "common/atualizacao_dados.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "registry/clientes/clientes.h"
#include "common/processos.h"
#include "common/valores.h"
#include "coupon/abertura_cupom.h"
#include "coupon/cupom_sql.h"
#include "partners/orcamentos/trocas_oleo.h"
#include "partners/cashback/ciclo_beblue.h"
#include "partners/cashback/opcoes_beblue.h"
#include "partners/correntista/transacoes_correntista.h"
#include "partners/scanntech/scanntech.h"
#include "food/mesas_bloqueadas.h"
#include "food/food_cfg.h"
#include "printers/aliquotas_pendentes.h"
#include "printers/driver_ecf.h"
#include "printers/impfiscal.h"
#include "registry/formas/formas_pagamento.h"
#include "sales/config_vendas.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"
#include "sales/turno_vendas.h"

#include <QFileInfo>

namespace {

// The printer models whose surcharge per item is never printed.
bool semAcrescimoItem(int modelo) {
    static const QList<int> modelos = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 17, 18, 29,
                                       20, 21, 22, 23, 24, 26, 27, 28, 100};
    return modelos.contains(modelo);
}

}  // namespace

void TelaVendas::FormCreate() {
    registreTelaVendas(this);
    CarregueConfigVendas();
    ScannTech_Inicialize();
    CarregueConfigClientes();
    DesbloqueieTecladoMouse();
    ModoPREVenda = ModoSerieD = ModoNFe = false;
    buffer_.definaKitsComoItens(false);
    ClienteSelected = false;
    ProcessandoCodigo = RegistrandoItem = AbertoComEncerrantesMemorizados = VendendoItensKIT = false;
    AbastecimentoSelecionado = -1;
    VenderUmaUnidade = configVendas().VenderUmaUnidade;
    buffer_.BUFFER_LimpeCupom();
    pnTreinamentoVisivel_ = false;
    // A terminal with a fiscal printer numbers its documents itself.
    edite(CampoVenda::NumDoc).visivel = frmMain().PortaECF == 0;
    OperadorCaixa = turno_.Operador.Indice > 0 ? turno_.Operador : turno_.Responsavel;
    PDV_FuncResp_ = OperadorCaixa.Nome;
    timerInatividade_ = true;
    prepareNovaVenda(false);
}

ResultadoAbertura TelaVendas::FormShow() {
    EstadoMain& e = frmMain();
    ConfigVendas& cfg = configVendas();
    if (semAcrescimoItem(e.ModeloECF)) {
        cfg.ImprimirAcrescimoItem = false;
        cfg.ImprimirAcrescimoPrecoEspecial = false;
    }
    // A food till sells its tables and comandas: without any defined it cannot work.
    if (e.ModoFood && !FoodCFG().CarregueComandasDisponiveis()) return ResultadoAbertura::EncerrarPrograma;
    CarregueRestricoesMesaComanda();
    ProximoNumeroKIT = 1;
    PDV_StatusMSG_.clear();
    AtualizeStatusCaixa();
    if (e.PortaECF > 0) {
        e.ProcessandoAbrirSemBarra(QStringLiteral("Lendo informações do ECF, aguarde..."));
        QString serie;
        const uint16_t porta = uint16_t(e.PortaECF);
        if (ImpFiscal_NumeroSerie(porta, serie) != 0 || serie.trimmed().isEmpty()) {
            e.ProcessandoFechar();
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral(
                "Erro ao verificar número de série do ECF conectado ao computador! Verifique se o ECF está ligado e ON-LINE "
                "e tente novamente!"));
            return ResultadoAbertura::EncerrarPrograma;
        }
        e.NumeroSerieECF = serie.trimmed();
        // A total the printer could not tell is not shown as R$ 0,00.
        GrandeTotalAberturaLido = ImpFiscal_LeGrandeTotal(porta, GrandeTotalAbertura) == 0;
        if (!GrandeTotalAberturaLido)
            e.SystemLog(QStringLiteral("ERRO ao ler GT (GRANDE TOTAL) da impressora fiscal na abertura da tela de vendas."));
        ECF_AtualizeContadores();
        // The rates the printer has programmed, for the tax codes of the items.
        QString aliquotas;
        ImpFiscal_LeAliquotas(porta, aliquotas);
        // The rates of products the last data update brought that the printer still lacks.
        ProgrameAliquotasPendentes(porta);
        // A model served through its maker's library pays by the printer's number of the form.
        if (driverECF(uint16_t(e.ModeloECF))) ImpFiscal_LeFormasPagamento(porta, aliquotas);
        e.ProcessandoFechar();
    }
    vendedorDoOperador();
    PDV_NumeroECFHint_ = DicaGrandeTotalAbertura();
    if (cfg.VendedorNoCampoCodigo) lCodigo_ = QStringLiteral("Vendedor(a)");
    if (cfg.ExigirIdentificacaoOperador) timerIdentificacaoOperador_ = true;
    if (e.ModoStandAlone) {
        pnTreinamento_ = QStringLiteral("MODO STAND-ALONE");
        pnTreinamentoVisivel_ = true;
    }
    // A pre-sale terminal sells only onto customer accounts.
    if (e.ModoPV) {
        AtiveModoPREVenda();
        if (!paineisModo_.pnPREVENDA) return ResultadoAbertura::FecharTela;
        IdentificacaoVendedorPendente = true;
    }
    AtiveModoDFe();
    // Partner sales left pending by earlier coupons of this till are settled before a new sale.
    FinalizeTransacoesVarnelPendentes(true);
    if (CashbackLigado()) FinalizeVendasBeBluePendentes(true);
    // Oil-change orders this till claimed before a crash are free again; one whose items are in a
    // document still open here is claimed again when it is rung up anew.
    if (e.Config.OleoAtivo && !CupomAbertoNaTela()) unRegistreVendaTemporariaTO(e.NumeroPDV);
    if (servicosVendas().RegistroSerieD) ModoSerieD = true;
    AtiveModoSerieD();
    if (servicosVendas().RegistroNFe && e.ModoDFe()) ModoNFe = true;
    AtiveModoNFe();
    focalize(CampoVenda::Cod);
    mudou();
    return ResultadoAbertura::Pronta;
}

void TelaVendas::TroqueTurno(const TurnoVenda& turno) {
    turno_ = turno;
    OperadorCaixa = turno_.Operador.Indice > 0 ? turno_.Operador : turno_.Responsavel;
    PDV_FuncResp_ = OperadorCaixa.Nome;
    prepareNovaVenda(false);
    vendedorDoOperador();
    if (configVendas().ExigirIdentificacaoOperador) timerIdentificacaoOperador_ = true;
    focalize(CampoVenda::Cod);
    mudou();
}

void TelaVendas::FormCloseQuery() {
    timerInatividade_ = false;
    timerIdentificacaoOperador_ = false;
}

void TelaVendas::TimerIdentificacaoOperadorTimer() {
    timerIdentificacaoOperador_ = false;
    const ServicosVendas& sv = servicosVendas();
    if (!sv.IdentifiqueOperador) {
        moduloIndisponivel(QStringLiteral("Identificação do operador"));
        return;
    }
    const int32_t indice = sv.IdentifiqueOperador(turno_);
    if (indice <= 0) {
        SaiaDaTelaDeVendas();
        return;
    }
    FuncionarioVenda f;
    if (!FuncionarioPorIndice(indice, f)) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Erro ao abrir informações do operador informado!"));
        SaiaDaTelaDeVendas();
        return;
    }
    OperadorCaixa = f;
    IndiceOperador = f.Indice;
    NomeOperador = f.Nome;
    definaTexto(CampoVenda::VendedorITEM, QString::number(f.Codigo));
    lNomeVendedor_ = f.Nome;
    codPemuVendedorItem_ = f.CodigoPemu;
    PDV_FuncResp_ = f.Nome;
    mudou();
}

void TelaVendas::TimerInatividadeTimer() {
    const ConfigVendas& cfg = configVendas();
    if (!cfg.ScreenSaverAtivo) {
        SegundosInatividade = 0;
        timerInatividade_ = false;
        return;
    }
    if (SubTotal().bruto() > 0 || TextoToInteiro(CupomNumero_) > 0 || foco_ != CampoVenda::Cod) {
        SegundosInatividade = 0;
        return;
    }
    SegundosInatividade = SegundosInatividade >= 99999998 ? 0 : SegundosInatividade + 1;
    if (SegundosInatividade <= cfg.ScreenSaverTempoInatividade) return;
    timerInatividade_ = false;
    SegundosInatividade = 0;
    const EstadoMain& e = frmMain();
    const QString protecao = encontreArquivo(e.PastaDados, QStringLiteral("SCRSV.SRV"));
    if (QFileInfo::exists(protecao)) ExecuteEAguarde(protecao, {e.PastaPrograma}, 24 * 3600 * 1000);
    else if (const auto& propria = servicosVendas().ProtecaoTela) propria();
    SegundosInatividade = 0;
    timerInatividade_ = true;
}

void TelaVendas::PDV_TimerRelogioTimer() { mudou(); }

void TelaVendas::btnOpenClick() {
    const EstadoMain& e = frmMain();
    if (QString terminal; AtualizacaoDadosEmAndamento(&terminal)) {
        TfrmMyTimerDialog::MostreInformacao("A atualização/importação de dados está sendo realizada pelo terminal \"" +
                                            terminal + "\". Aguarde o término da mesma para abertura de um novo cupom fiscal!");
        return;
    }
    if (!ModoPREVenda && CaixaSendoFechado(turno_.Chave)) {
        MostreMensagem(QStringLiteral("ATENÇÃO!\rEste caixa está sendo fechado e não poderá ser utilizado para vendas neste momento!"));
        return;
    }
    for (CampoVenda c : {CampoVenda::CNPJ, CampoVenda::IE, CampoVenda::Placa, CampoVenda::Odometro, CampoVenda::CodVendedor})
        definaTexto(c, QString());
    ClienteSelected = false;
    if (!QFileInfo::exists(encontreArquivo(e.PastaDados, QStringLiteral("PRODUTOS.IDX")))) {
        MostreMensagem(QStringLiteral("Nenhum produto/serviço foi cadastrado até o momento! Impossível abrir cupom fiscal!"));
        return;
    }
    if (!ExisteFormaPagamento()) {
        MostreMensagem(QStringLiteral("Nenhuma forma de pagamento foi cadastrada até o momento! Impossível abrir cupom fiscal!"));
        return;
    }
    btnOpen_ = false;
    paginaOpcoes_ = 0;
    cupomVisivel_ = true;
    focalize(CampoVenda::Cod);
    AbertoComEncerrantesMemorizados = texto(CampoVenda::CodVendedor) == QLatin1String("***");
    mudou();
}

void TelaVendas::SaiaTemporariamenteDoCaixa() {
    if (!frmMain().ModoPV && (buffer_.BUFFER_CupomFiscalAberto() || CupomAbertoExiste())) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral(
            "ATENÇÃO\rNão é possível acessar o menu de seleção de caixas até o fechamento ou cancelamento deste cupom fiscal!"));
        return;
    }
    SaiaDaTelaDeVendas();
}

void TelaVendas::SaiaDaTelaDeVendas() {
    if (servicosVendas().SelecaoCaixa) servicosVendas().SelecaoCaixa();
    FecheTela();
}

void TelaVendas::FecheTela() {
    FormCloseQuery();
    fechada_ = true;
    if (aoFechar) aoFechar();
}
