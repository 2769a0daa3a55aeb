#include "fiscal/comandos/comandos_ecf.h"

#include "cash/lista_caixas.h"
#include "cash/movimentos/forms/frmsangria_coleta.h"
#include "common/config_ini.h"
#include "common/costuras.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "coupon/abertura_cupom.h"
#include "coupon/estado_cupom.h"
#include "fiscal/comandos/programacao_comandos.h"
#include "fiscal/comandos/reducaoz_guardada.h"
#include "fiscal/coupons/forms/frmfiscal_cat52.h"
#include "fiscal/forms/frmecf_paginas.h"
#include "fiscal/forms/frmecf_comandos.h"
#include "fiscal/forms/frmfiscal_movimentoporecf.h"
#include "fiscal/forms/frmreducaoz_main.h"
#include "fiscal/integracao/frmintegracao_exportacoes.h"
#include "fiscal/legal/forms/frmtabelasprodutos.h"
#include "fiscal/menufiscal/controle_encerrantes.h"
#include "fiscal/menufiscal/menu_fiscal.h"
#include "partners/exports/forms/frmintegracao_quenda.h"
#include "printers/impfiscal.h"
#include "pumps/forms/frmmanutencaobomba_main.h"

#include <QFile>

#include <utility>

namespace {

bool bicosCadastrados() {
    const QString d = frmMain().PastaDados;
    return QFile::exists(d + QStringLiteral("BICOS.DAT")) || QFile::exists(d + QStringLiteral("BICOS.IDX"));
}

// "Pedir senha para emissao de leitura X": "N" is off, any other value on, none off.
bool senhaLeituraX() {
    QStringList c;
    CarregueConfigINI(c);
    const QString v = LeiaINI(QStringLiteral("Sistema - Opcoes de Acessibilidade"),
                              QStringLiteral("Pedir senha para emissao de leitura X"), c)
                          .trimmed();
    return !v.isEmpty() && v.toUpper() != QLatin1String("N");
}

}  // namespace

ServicosComandosECF& servicosComandosECF() {
    static ServicosComandosECF s;
    return s;
}

QVector<OpcaoComandoECF> ComandosECF::MonteOpcoes(bool vendas) {
    const EstadoMain& m = frmMain();
    const bool semMenu = m.ModoDFe();
    const int modelo = m.ModeloECF;
    QVector<OpcaoComandoECF> o;
    o << OpcaoComandoECF{QStringLiteral("Biometria - Coleta de impressão digital do cliente/associado"), 500};
    if (m.SangriaOpcoesAtivas) o << OpcaoComandoECF{QStringLiteral("Coleta de valores (sangrias)"), 501};
    o << OpcaoComandoECF{};
    if (!semMenu) o << OpcaoComandoECF{QStringLiteral("Menu Fiscal"), 911};
    if (!vendas) o << OpcaoComandoECF{QStringLiteral("Cancelar último cupom emitido"), 999};
    if (!semMenu) o << OpcaoComandoECF{QStringLiteral("Leitura X"), 1};
    if (!semMenu && !vendas && modelo == 25) o << OpcaoComandoECF{QStringLiteral("Legendas - Relatórios Gerenciais"), 28};
    if (!semMenu) o << OpcaoComandoECF{QStringLiteral("Gravação de alíquotas"), 3};
    if (!semMenu && modelo != 3)
        o << OpcaoComandoECF{modelo == 2 || modelo == 5 ? QStringLiteral("Imprimir Parâmetros do ECF")
                                                        : QStringLiteral("Programar/desprogramar horário de verão"),
                             6};
    if (bicosCadastrados()) o << OpcaoComandoECF{QStringLiteral("Registro de manutenção das bombas"), 11};
    if (!semMenu) o << OpcaoComandoECF{QStringLiteral("Redução Z"), 2};
    o << OpcaoComandoECF{};
    if (!semMenu && !vendas) o << OpcaoComandoECF{QStringLiteral("SINTEGRA - Informações para o arquivo magnético"), 20};
    if (!semMenu) o << OpcaoComandoECF{QStringLiteral("Nota Fiscal Paulista - Arquivo magnético CAT/52"), 27};
    if (!semMenu) o << OpcaoComandoECF{QStringLiteral("Arquivo eletrônico ATO COTEPE 25/04 (portaria 3492 SREMG)"), 26};
    if (!semMenu) o << OpcaoComandoECF{QStringLiteral("Espelho MFD"), 912};
    if (!semMenu && m.UF.trimmed().toUpper() == QLatin1String("ES")) o << OpcaoComandoECF{QStringLiteral("Movimento por ECF"), 913};
    o << OpcaoComandoECF{};
    if (!vendas) {
        o << OpcaoComandoECF{QStringLiteral("Integração WK Sistemas (EXPORTAÇÃO)"), 22};
        o << OpcaoComandoECF{QStringLiteral("Integração RM Sistemas (EXPORTAÇÃO)"), 24};
        o << OpcaoComandoECF{QStringLiteral("Integração CP-00 (EXPORTAÇÃO)"), 25};
    }
    return o;
}

ComandosECF::ComandosECF(bool abertoDaTelaVendas, int32_t caixa, FontesEncerrantesZ fontes)
    : abertoDaTelaVendas_(abertoDaTelaVendas), caixa_(caixa), fontes_(std::move(fontes)),
      opcoes_(MonteOpcoes(abertoDaTelaVendas)) {}

void ComandosECF::leituraX() {
    EstadoMain& m = frmMain();
    if (m.ModoSimplesConsulta(true)) return;
    if (senhaLeituraX() && TfrmSenha_Func::PecaAcessoOpcao(QStringLiteral("Emissão de leitura X"), 7) < 1) return;
    const uint16_t porta = uint16_t(m.PortaECF);
    QString retorno;
    if (m.ModeloECF == 10) {
        m.MostrarStatus(QStringLiteral("Comunicando com a impressora, aguarde..."));
        if (ImpFiscal_AberturaDoDia(porta, retorno) != 0) {
            const uint16_t r = ImpFiscal_LeituraX(porta, retorno);
            m.MostrarStatus({});
            if (r != 0) ImpFiscal_MostraErro(r);
            else if (ECF_TrateRetorno(retorno, nullptr)) MostreInformacao(QString::fromUtf8(TextoLeituraXEmitida));
        }
        m.MostrarStatus({});
        return;
    }
    // The day's closing-totalizer control goes with the X reading; on these models its report
    // stands for the reading itself.
    QStringList encerrantes;
    RelatorioControleEncerrantes(0, 0, encerrantes, fontes_, false);
    const bool somenteRelatorio = !encerrantes.isEmpty() &&
                                  QStringLiteral("|1|2|3|4|5|7|8|9|12|22|").contains('|' + QString::number(m.ModeloECF) + '|');
    if (!somenteRelatorio) {
        m.MostrarStatus(QStringLiteral("Comunicando com a impressora, aguarde..."));
        const uint16_t r = ImpFiscal_LeituraX(porta, retorno);
        m.MostrarStatus({});
        if (r != 0) {
            ImpFiscal_MostraErro(r);
            return;
        }
        if (!ECF_TrateRetorno(retorno, nullptr)) return;
    }
    if (!encerrantes.isEmpty()) {
        m.MostrarStatus(QStringLiteral("Comunicando com a impressora, aguarde..."));
        const uint16_t r = ImpFiscal_ImprimeRelatorioGerencialNomeado(porta, QStringLiteral("ENCERRANTES"), encerrantes, 1, retorno);
        m.MostrarStatus({});
        if (r != 0) return;
    }
    MostreInformacao(QString::fromUtf8(TextoLeituraXEmitida));
}

bool ComandosECF::execute(int linha) {
    if (linha < 0 || linha >= opcoes_.size() || opcoes_[linha].codigo < 0) {
        MostreMensagem(QStringLiteral("Selecione uma opção válida!"));
        return false;
    }
    const OpcaoComandoECF& o = opcoes_[linha];
    switch (o.codigo) {
    case 1:
        leituraX();
        break;
    case 2: {
        ReducaoZGuardada z(abertoDaTelaVendas_, caixa_, fontes_);
        z.Execute();
        break;
    }
    case 20:
        TfrmReducaoZ_Main::Execute();
        break;
    case 3:
        if (!frmMain().ModoSimplesConsulta(true)) ExibaGravacaoAliquotas();
        break;
    case 6:
        ProgrameHorarioVeraoECF();
        break;
    case 27:
        // The page reads the printer's own memory; elsewhere the file comes from the stored coupons.
        if (PaginaCAT52Disponivel() && !frmMain().ModoSimplesConsulta(true)) ExibaPaginaCAT52();
        else TfrmFiscal_CAT52::ExibaCAT52();
        break;
    case 28:
        if (!frmMain().ModoSimplesConsulta(true)) ExibaLegendasRelatorios();
        break;
    case 11:
        // Under the PAF-ECF rules a maintenance is registered only through a discontinuity
        // declaration: the register is then only viewed.
        if (!frmMain().ModoSimplesConsulta(true) && TfrmSenha_Func::PecaLogin(o.texto) >= 1)
            TfrmManutencaoBomba_Main::Execute(estadoCupom().RegrasPAF);
        break;
    case 26:
        TfrmArquivoMagnetico_Cotepe2504::Execute(true);
        break;
    case 501: {
        // The register of the sales screen, else the one chosen in the open registers list.
        int32_t turno = 0;
        if (abertoDaTelaVendas_) turno = caixa_;
        else if (const ListaCaixasAbertos* lista = ListaCaixasAbertos::instancia(); lista && lista->selecionada() >= 0)
            turno = lista->linhas()[lista->selecionada()].Turno;
        // Without a register the collection tells the operator to choose one.
        TfrmSangria_Coleta::Execute(turno);
        break;
    }
    case 912:
        if (ImpFiscal_OperacaoPermitida()) ExibaPaginaEspelhoMFD();
        break;
    case 911:
        ExibaMenuFiscal(false, fontes_);
        break;
    case 913:
        ExibaMovimento();
        break;
    case 22:
        TfrmIntegracaoWK_Main::Execute();
        break;
    case 24:
        TfrmIntegracao_RMSistemas::Execute();
        break;
    case 25:
        TfrmIntegracao_Quenda::Execute();
        break;
    case 999:
        if (!frmMain().ModoSimplesConsulta(true)) {
            if (servicosComandosECF().CanceleUltimoCupom) servicosComandosECF().CanceleUltimoCupom();
            else AviseFuncionalidadeAusente(QStringLiteral("Opções adicionais: ") + o.texto);
        }
        break;
    default:
        AviseFuncionalidadeAusente(QStringLiteral("Opções adicionais: ") + o.texto);
        break;
    }
    return true;
}

void ExibaComandos(bool abertoDaTelaVendas, int32_t caixa, bool cupomAberto, const FontesEncerrantesZ& fontes) {
    const EstadoMain& m = frmMain();
    if (m.PortaECF == 0)
        MostreMensagem(QStringLiteral("ATENÇÃO: \rSeu sistema não está configurado para trabalhar com impressoras fiscais. As "
                                      "opções deste menu não serão executadas corretamente!"));
    if (abertoDaTelaVendas && cupomAberto) {
        MostreMensagem(QStringLiteral("Acesso às OPÇÕES FISCAIS NÃO permitido pois existe Cupom Fiscal ABERTO no momento!"));
        return;
    }
    ComandosECF logica(abertoDaTelaVendas, caixa, fontes);
    TfrmECF_Comandos forma(logica);
    operador().exibaModal(forma, QStringLiteral("TfrmECF_Comandos"));
}
