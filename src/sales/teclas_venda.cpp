// The keyboard of the sales screen: the form sees every key first and decides, in one fixed
// chain, whether it is a command of the screen; the fields' own keys come after it.
#include "cash/turno_venda.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmteclado.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "printers/impfiscal.h"
#include "registry/ponto/ponto.h"
#include "registry/precos/precos_especiais.h"
#include "reports/forms/frmrelatorio_produtividade.h"
#include "common/costuras.h"
#include "partners/wallet/estorno_carteira.h"
#include "partners/wallet/itau_main.h"
#include "sales/cancelamento_cupom_dialogo.h"
#include "sales/cliente/forma_pagamento_preco.h"
#include "sales/config_vendas.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "sales/tela_vendas.h"
#include "sales/lista_orcamentos_habilis.h"
#include "sales/vendedor_id.h"
#include "sales/turno_vendas.h"

namespace {

void informacao(const QString& texto) { TfrmMyTimerDialog::MostreInformacao(texto); }

const QString CupomAbertoIndisponivel = QStringLiteral("Cupom fiscal ABERTO! Opção indisponível!");

}  // namespace

void TelaVendas::moduloIndisponivel(const QString& modulo) { MostreMensagem(MensagemModuloIndisponivel(modulo)); }

bool TelaVendas::guardaSA() {
    if (!frmMain().ModoStandAlone) return false;
    informacao(QStringLiteral("ATENÇÃO\r\rFunção indisponível em modo STAND-ALONE."));
    return true;
}

bool TelaVendas::guardaCX() {
    if (!CaixaIndisponivel(true)) return false;
    SaiaDaTelaDeVendas();
    return true;
}

bool TelaVendas::guardaCC() {
    if (!ModoPREVenda) return false;
    informacao(QStringLiteral("ATENÇÃO\r\rFunção indisponível em modo CONTA-CLIENTE."));
    return true;
}

bool TelaVendas::guardaCT() {
    if (!ModoSerieD && !ModoNFe) return false;
    informacao(QStringLiteral("ATENÇÃO\r\rFunção indisponível em modo CONTINGÊNCIA."));
    return true;
}

bool TelaVendas::CaixaIndisponivel(bool avisar) {
    if (frmMain().ModoPV || turno_.Chave <= 0) return false;
    if (CaixaSendoFechado(turno_.Chave)) {
        if (avisar)
            MostreMensagem(QStringLiteral("ATENÇÃO!\rEste caixa está sendo fechado e não poderá ser utilizado para vendas neste momento!"));
        return true;
    }
    switch (const SituacaoTurnoVenda situacao = VerifiqueTurnoDeVenda()) {
    case SituacaoTurnoVenda::Aberto: return false;
    case SituacaoTurnoVenda::SemTurno:
        if (avisar) MostreMensagem(MensagemTurnoDeVenda(situacao));
        return true;
    case SituacaoTurnoVenda::NaoAberto:
        if (avisar) MostreMensagem(QStringLiteral("ATENÇÃO!\rEste caixa foi FECHADO e não poderá ser utilizado!"));
        return true;
    }
    return false;
}

// The key reaches the focused field's own key handler.
bool TelaVendas::teclaCampo(int& tecla, Qt::KeyboardModifiers modificadores) {
    switch (foco_) {
    case CampoVenda::Cod: CodKeyDown(tecla, modificadores); break;
    case CampoVenda::Lista: ListaKeyDown(tecla); break;
    case CampoVenda::Placa: PlacaKeyDown(tecla); break;
    case CampoVenda::ListaPlacas: ListaPlacasKeyDown(tecla); break;
    case CampoVenda::Cliente:
    case CampoVenda::CNPJ:
    case CampoVenda::Odometro:
    case CampoVenda::CodVendedor:
    case CampoVenda::NumDoc:
    case CampoVenda::IE:
        if (!btnOpen_) tecla = 0;
        break;
    default: break;
    }
    return tecla == 0;
}

bool TelaVendas::FormKeyPress(QChar& tecla) {
    if (FechandoCupom || FechamentoAutomaticoDinheiro) {
        tecla = QChar();
        return true;
    }
    // Esc in the customer's plates is the list's own.
    if (tecla != u'\x1b' || foco_ == CampoVenda::ListaPlacas) return false;
    tecla = QChar();
    const ConfigVendas& cfg = configVendas();
    if (cfg.VendedorNoCampoCodigo && lCodigo_.toUpper() == QStringLiteral("CÓDIGO") && !CupomAbertoNaTela()) {
        if (!ModoPREVenda) lCodigo_ = QStringLiteral("Vendedor(a)");
        definaTexto(CampoVenda::Cod, QString());
        focalize(CampoVenda::Cod);
        return true;
    }
    paginaOpcoes_ = 0;
    mensagemUsuario_.clear();
    ClearItemFields();
    return true;
}

bool TelaVendas::FormKeyDown(int& tecla, Qt::KeyboardModifiers m) {
    EstadoMain& e = frmMain();
    const ConfigVendas& cfg = configVendas();
    if (FechandoCupom || FechamentoAutomaticoDinheiro) {
        tecla = 0;
        return true;
    }
    // The last document's panel goes with the first key; the key still does its work.
    OculteInfoDFe();
    const bool ctrl = m & Qt::ControlModifier, alt = m & Qt::AltModifier, shift = m & Qt::ShiftModifier;
    const bool semModificador = !ctrl && !alt && !shift;
    const auto consuma = [&tecla] {
        tecla = 0;
        return true;
    };

    if (ctrl && alt && tecla == Qt::Key_R) {
        consuma();
        definaTexto(CampoVenda::Cod, QString());
        if (guardaCC() || guardaSA()) return true;
        if (e.ModoDFe() && !ModoPREVenda) {
            if (servicosVendas().UltimosDocumentos) servicosVendas().UltimosDocumentos();
            else moduloIndisponivel(QStringLiteral("Documentos fiscais eletrônicos"));
        }
        return true;
    }
    if (ctrl && shift && tecla == Qt::Key_F11) {
        if (servicosVendas().EncerrantesMecanicos) servicosVendas().EncerrantesMecanicos(turno_.Chave);
        else moduloIndisponivel(QStringLiteral("Encerrantes mecânicos"));
        return consuma();
    }
    if (ctrl && tecla == Qt::Key_F11 && !alt) {
        if (CaixaIndisponivel(true)) return consuma();
        if (guardaSA()) return consuma();
        if (e.ModoDFe()) {
            consuma();
            if (guardaCC()) return true;
            if (CupomAbertoNaTela())
                TfrmMyTimerDialog::MostreAtencao(QStringLiteral(
                    "Processo de fechamento do turno NÃO pode ser realizado até que a venda atual seja encerrada!"));
            else moduloIndisponivel(QStringLiteral("Fechamento de caixa"));
            return true;
        }
    }
    if (ctrl && !alt && tecla == Qt::Key_R) {
        consuma();
        if (!e.ModoDFe() || guardaCC()) return true;
        if (servicosVendas().ReimpressaoDFe) servicosVendas().ReimpressaoDFe();
        else moduloIndisponivel(QStringLiteral("Documentos fiscais eletrônicos"));
        return true;
    }
    if (ctrl && tecla == Qt::Key_F) {
        consuma();
        if (guardaSA()) return true;
        if (e.ModoPV) informacao(QStringLiteral("ATENÇÃO\r\rFunção indisponível em modo CONTA-CLIENTE."));
        else if (!opcoesPreVenda().Habilitada || !servicosVendas().FichasConsumo)
            informacao(QStringLiteral("Utilização de CONTA-CLIENTE NÃO habilitada!"));
        else if (!e.BDServerConectado)
            TfrmMyTimerDialog::MostreAtencao(
                QStringLiteral("ATENÇÃO\r\rConexão com o banco de dados \"PEMUPDV_SERVER\" INATIVA! Função INDISPONÍVEL!"));
        else servicosVendas().FichasConsumo();
        return true;
    }
    if (ctrl && tecla == Qt::Key_H) {
        consuma();
        if (!e.BDServerConectado)
            TfrmMyTimerDialog::MostreAtencao(
                QStringLiteral("ATENÇÃO\r\rConexão com o banco de dados \"PEMUPDV_SERVER\" INATIVA! Função INDISPONÍVEL!"));
        else if (e.IntegracaoHabilis) {
            // A toggle: the quote-list mode goes with the panel the operator opens or closes.
            ModoOrcamento = !ListaOrcamentosVisivel();
            if (ModoOrcamento) MostreListaOrcamentos(true);
            else orcamentosHabilis().FecheListaOrcamentos();
        }
        else TfrmMyTimerDialog::MostreAtencao(QStringLiteral("ATENÇÃO\r\rNão foram encontrados bicos na listagem."));
        return true;
    }
    if (alt && tecla == Qt::Key_F9) {
        consuma();
        if (servicosVendas().AbrirCalculadora) servicosVendas().AbrirCalculadora();
        else moduloIndisponivel(QStringLiteral("Calculadora"));
        return true;
    }
    if (alt && tecla == Qt::Key_F10) {
        consuma();
        if (guardaSA() || guardaCX() || guardaCC() || guardaCT()) return true;
        if (ClienteSelected) {
            informacao(QStringLiteral("ATENÇÃO\r\rA pré-seleção da forma de pagamento deve ser efetuada ANTES da identificação do cliente!"));
            return true;
        }
        if (CupomAbertoNaTela()) {
            TfrmMyTimerDialog::MostreAtencao(QStringLiteral(
                "A pré-seleção da forma de pagamento a ser utilizada só pode ser realizada antes da abertura do cupom fiscal!"));
            return true;
        }
        FormaPagamentoPreSelecionada = 0;
        int32_t grupo = 0;
        const int32_t forma = PreSelecioneFormaPagamento(ModoVendaPOS, QString::number(OperadorCaixa.Codigo), grupo);
        if (forma > 0) {
            if (grupo > 0) CarregueTabelaPrecoEspecialFormaPagamento(grupo, PrecosEspeciais);
            FormaPagamentoPreSelecionada = forma;
        }
        return true;
    }
    if (alt && tecla == Qt::Key_F11) {
        consuma();
        if (guardaSA() || guardaCX() || guardaCC() || guardaCT()) return true;
        if (servicosVendas().ComandosECF) servicosVendas().ComandosECF();
        else AviseFuncionalidadeAusente(QStringLiteral("Vendas: comandos da impressora fiscal (Alt+F11)"));
        return true;
    }
    if (ctrl && tecla == Qt::Key_U) {
        if (guardaSA() || guardaCC()) return false;
        IniciarTransposicaoEstoque();
        return false;
    }
    if (ctrl && tecla == Qt::Key_F10) {
        consuma();
        if (guardaSA() || guardaCX() || guardaCC()) return true;
        IdentifiqueAssociadoFrota();
        return true;
    }
    if (ctrl && alt && tecla == Qt::Key_M) {
        consuma();
        if (!guardaSA() && !guardaCC() && !guardaCT())
            informacao(QStringLiteral("PEMU Medição NÃO está ativo!\rEntre em contato com a PEMU Sistemas para maiores informações."));
        definaTexto(CampoVenda::Cod, QString());
    } else if (ctrl && alt && tecla == Qt::Key_C) {
        consuma();
        if (e.ModoStandAlone || guardaCC() || guardaCT()) return true;
        TfrmTelaPDV_DefinicaoCores::MostreDefinicaoCores();
        definaTexto(CampoVenda::Cod, QString());
        return true;
    } else if (ctrl && alt && tecla == Qt::Key_P) {
        consuma();
        definaTexto(CampoVenda::Cod, QString());
        if (guardaSA() || guardaCC() || guardaCT()) return true;
        if (CupomAbertoNaTela()) MostreMensagem(CupomAbertoIndisponivel);
        else if (servicosVendas().PecaAcessoOpcao &&
                 servicosVendas().PecaAcessoOpcao(42, QStringLiteral("Acesso ao gráfico de produtividade")) > 0)
            TfrmRelatorio_ProdutividadeFuncionario::Execute(caixa());
        return true;
    } else if (ctrl && tecla == Qt::Key_F12) {
        consuma();
        if (guardaSA() || guardaCC() || guardaCT()) return true;
        if (CupomAbertoNaTela()) MostreMensagem(CupomAbertoIndisponivel);
        else if (servicosVendas().EscolhaCaixaVenda) servicosVendas().EscolhaCaixaVenda();
        else moduloIndisponivel(QStringLiteral("Seleção de caixa"));
        return true;
    } else if (ctrl && tecla == Qt::Key_I) {
        consuma();
        const TItauMain* carteira = carteiraDigital().cliente.get();
        if (!carteira || !carteira->CarteiraDigitalAtiva()) {
            informacao(QStringLiteral("ATENÇÃO\r\rCarteira digital desabilitada."));
            return true;
        }
        if (guardaSA() || guardaCC() || guardaCT()) return true;
        if (CupomAbertoNaTela()) {
            informacao(QStringLiteral("Opção INDISPONÍVEL com cupom fiscal aberto!"));
            return true;
        }
        const int32_t carrinho = EstorneTransacaoCarteira();
        if (carrinho >= 0) JustifiqueCancelamentoPedido(-1, carrinho);
        return true;
    } else if (ctrl && tecla == Qt::Key_N) {
        consuma();
        if (guardaSA() || guardaCX() || guardaCC() || guardaCT() || e.ModoSimplesConsulta(true)) return true;
        RegCupom ultimo;
        if (!servicosVendas().EmissaoNF) moduloIndisponivel(QStringLiteral("Emissão de nota fiscal"));
        else if (ReturnUltimoCupom_ByPDV(e.NumeroPDV, ultimo)) servicosVendas().EmissaoNF(ultimo.chave());
        return true;
    } else if (ctrl && tecla == Qt::Key_P) {
        consuma();
        if (guardaSA() || guardaCC()) return true;
        if (CupomAbertoNaTela()) MostreMensagem(CupomAbertoIndisponivel);
        else ExibaPontoPDV();
        return true;
    } else if (ctrl && tecla == Qt::Key_O) {
        consuma();
        if (guardaSA() || guardaCC() || guardaCT() || guardaCX()) return true;
        if (CupomAbertoNaTela()) MostreMensagem(CupomAbertoIndisponivel);
        else timerIdentificacaoOperador_ = true;
        return true;
    } else if (ctrl && tecla == Qt::Key_T) {
        consuma();
        if (guardaSA() || guardaCC() || guardaCT()) return true;
        if (CupomAbertoNaTela()) informacao(QStringLiteral("Opção INDISPONÍVEL com cupom fiscal aberto!"));
        else if (!e.TEFDedicadaAtiva) MostreMensagem(QStringLiteral("Opção de TEF desativada!"));
        else moduloIndisponivel(QStringLiteral("Módulo TEF"));
        return true;
    } else if (ctrl && alt && tecla == Qt::Key_G) {
        consuma();
        if (guardaCC() || guardaCT()) return true;
        if (!cfg.GavetaLigadaECF) informacao(QStringLiteral("Utilização de gaveta ligada ao ECF não configurada!"));
        else ImpFiscal_AcionaGaveta(uint16_t(e.PortaECF));
        return true;
    } else if (alt && tecla == Qt::Key_B) {
        return consuma();
    } else if (alt && tecla == Qt::Key_I) {
        consuma();
        focalize(CampoVenda::Lista);
        return true;
    }
    if ((ctrl || alt) && tecla == Qt::Key_F4) tecla = 0;  // the window never closes by Alt+F4
    if (tecla == Qt::Key_F1) {
        tecla = 0;
        if (!guardaCC() && !guardaCT()) ajudaComandos_ = !ajudaComandos_;
        return true;
    }
    if (ctrl && shift) {
        if (tecla == Qt::Key_F2 && !guardaCC() && !guardaCT()) {
            // Only a sale on the screen can be discarded.
            if (!servicosVendas().CanceleCupomForcado) moduloIndisponivel(QStringLiteral("Cancelamento forçado de cupom"));
            else if (cupomVisivel_) servicosVendas().CanceleCupomForcado();
        }
        return tecla == 0;
    }
    if (!semModificador) return tecla == 0;
    const ServicosVendas& sv = servicosVendas();
    switch (tecla) {
    case Qt::Key_F2:
        if (!ModoPREVenda && guardaCX()) return consuma();
        if (sv.CanceleCupom) sv.CanceleCupom();
        else moduloIndisponivel(QStringLiteral("Cancelamento de cupom"));
        return consuma();
    case Qt::Key_F3:
        if (sv.ListaDocumentos) sv.ListaDocumentos();
        else moduloIndisponivel(QStringLiteral("Últimos documentos"));
        return consuma();
    case Qt::Key_F4:
        consuma();
        DefinaContaClienteAntesDoItem();
        AddProduto();
        return true;
    case Qt::Key_F5:
        consuma();
        F5_CanceleUltimoItem();
        return true;
    case Qt::Key_F6:
        consuma();
        F6_EscolhaItemCancelar();
        return true;
    case Qt::Key_F7:
        consuma();
        if (guardaSA() || guardaCC() || guardaCT()) return true;
        if (CupomAbertoNaTela()) {
            MostreMensagem(QStringLiteral("ATENÇÃO\rVENDA EM ANDAMENTO!\rPara acessar as opções adicionais, é necessário que "
                                          "NENHUM cupom fiscal esteja aberto!"));
            return true;
        }
        if (guardaCX()) return true;
        if (sv.MovimentosCaixa) sv.MovimentosCaixa(turno_.Chave);
        else moduloIndisponivel(QStringLiteral("Lançamentos do caixa"));
        return true;
    case Qt::Key_F8:
        consuma();
        if (guardaSA() || guardaCC() || guardaCT() || guardaCX()) return true;
        if (sv.ConsultaCheque) sv.ConsultaCheque();
        else moduloIndisponivel(QStringLiteral("Consulta de cheques"));
        return true;
    case Qt::Key_F9: {
        consuma();
        if (guardaCC()) return true;
        if (cfg.VendedorNoCampoCodigo) {
            informacao(QStringLiteral("A identificação do(a) vendedor(a) deve ser feita diretamente no campo \"Vendedor(a)\" "
                                      "antes do início da venda!"));
            return true;
        }
        QString nome;
        int32_t codigo = 0, codigoPemu = 0;
        // F9 asks the code only; the password is for the touch menu and the closing.
        const int32_t indice = sv.IdentifiqueVendedor ? sv.IdentifiqueVendedor()
                                                      : IdentifiqueVendedor(false, nome, codigo, codigoPemu);
        FuncionarioVenda f;
        if (indice <= 0 || !FuncionarioPorIndice(indice, f)) return true;
        if (cfg.BloquearVendedorDiferenteResponsavel && f.Indice != turno_.Responsavel.Indice) {
            informacao(QStringLiteral("ATENÇÃO!\r\rFavor informar o vendedor responsável pelo caixa."));
            return true;
        }
        definaVendedorItem(f);
        return true;
    }
    case Qt::Key_F10:
        consuma();
        if (guardaCC()) return true;
        if (ModoSerieD) {
            informacao(QStringLiteral("ATENÇÃO\r\rFunção indisponível em modo CONTINGÊNCIA."));
            return true;
        }
        if (sv.IdentifiqueCliente) sv.IdentifiqueCliente();
        else moduloIndisponivel(QStringLiteral("Identificação do cliente"));
        return true;
    case Qt::Key_F11:
        consuma();
        if (sv.FecheCupom) sv.FecheCupom();
        else moduloIndisponivel(QStringLiteral("Pagamento e fechamento do cupom"));
        return true;
    case Qt::Key_F12:
        consuma();
        SaiaTemporariamenteDoCaixa();
        return true;
    default: break;
    }
    return tecla == 0;
}

void TelaVendas::definaVendedorItem(const FuncionarioVenda& vendedor) {
    definaTexto(CampoVenda::VendedorITEM, IntToStrZeros(3, vendedor.Codigo));
    codPemuVendedorItem_ = vendedor.CodigoPemu;
    lNomeVendedor_ = vendedor.Nome;
    mudou();
}

void TelaVendas::F5_CanceleUltimoItem() {
    if (lista_.ReturnLinhaUltimoItem() == 0) {
        informacao(QStringLiteral("Nenhum item foi vendido até o momento!"));
        return;
    }
    const int linha = lista_.linhas() - 1;
    if (linha == 0) {
        informacao(QStringLiteral("Não existe item a ser cancelado!"));
        return;
    }
    if (lista_.vermelha(linha)) {
        MostreMensagem(QStringLiteral("Ultimo item vendido já foi cancelado anteriormente!"));
        return;
    }
    lista_.definaLinhaAtual(linha);
    EmitaBipe();
    const QString numero = lista_.celula(ColunaLista::Numero, linha).left(3);
    const QString pergunta = "Deseja realmente cancelar a venda do item \"" + numero + " - " +
                             lista_.celula(ColunaLista::DescricaoProduto, linha) + "\"?";
    if (MostreDialogoMensagem(QString(), pergunta, mtConfirmation, 0, mrYes, mbYes | mbNo) != mrYes) return;
    if (!CanceleItem(uint16_t(TextoToInteiro(numero)), false)) MostreMensagem(QStringLiteral("Erro ao cancelar produto desejado!"));
}

void TelaVendas::F6_EscolhaItemCancelar() {
    if (frmMain().ModeloECF == 5) {
        MostreMensagem(QStringLiteral("ATENÇÃO\rComando não suportado pela versão da impressora fiscal!\rUtilize o comando de "
                                      "cancelamento do último item registrado (F5)."));
        return;
    }
    if (paginaOpcoes_ == 1) return;
    definaTexto(CampoVenda::Cod, QString());
    ProcessandoCodigo = true;
    habilite(CampoVenda::Desc, true);
    focalize(CampoVenda::Desc);
    if (lista_.ReturnLinhaUltimoItem() == 0) {
        informacao(QStringLiteral("Nenhum item foi vendido até o momento!"));
        return;
    }
    mensagemUsuario_ = QStringLiteral("CANCELAMENTO DE ITEM : Selecione o item desejado e tecle ENTER para cancelar.");
    focalize(CampoVenda::Lista);
}

void TelaVendas::ToDelKeyPress(QChar& tecla) {
    if (tecla != u'\r') return;
    tecla = QChar();
    EdicaoVenda& campoToDel = edite(CampoVenda::ToDel);
    const int32_t n = TextoToInteiro(campoToDel.texto.trimmed());
    if (n == 0) {
        MostreMensagem(QStringLiteral("Número do item a ser cancelado inválido!"));
        campoToDel.selecionado = true;
        return;
    }
    if (n < 1 || n > lista_.ReturnLinhaUltimoItem()) {
        MostreMensagem("Não existe item número " + IntToStrZeros(3, n) + " no cupom fiscal!");
        campoToDel.selecionado = true;
        return;
    }
    const int linha = lista_.linhaDoItem(n);
    if (linha == 0) {
        MostreMensagem(QStringLiteral("O item desejado já foi eliminado anteriormente!"));
        campoToDel.selecionado = true;
        return;
    }
    lista_.definaLinhaAtual(linha);
    EmitaBipe();
    const QString pergunta = "Deseja realmente cancelar a venda do item \"" + IntToStrZeros(3, n) + " - " +
                             lista_.celula(ColunaLista::DescricaoProduto, linha) + "\"?";
    if (MostreDialogoMensagem(QString(), pergunta, mtConfirmation, 0, mrYes, mbYes | mbNo) != mrYes) {
        campoToDel.selecionado = true;
        return;
    }
    if (!CanceleItem(uint16_t(n), false)) MostreMensagem(QStringLiteral("Erro ao cancelar vendo do item desejado!"));
    definaTexto(CampoVenda::ToDel, QString());
    paginaOpcoes_ = 0;
    focalize(CampoVenda::Cod);
}
