#include "sales/touch/menu_touch.h"

#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "customers/fichas/travas_fichas.h"
#include "food/definicao_botao_touch.h"
#include "food/food_cfg.h"
#include "food/lista_contas.h"
#include "food/paginas_touch.h"
#include "registry/kits/kits.h"
#include "registry/kits/venda_kit.h"
#include "registry/produtos/produtos.h"
#include "sales/conta/identificacao_conta.h"
#include "sales/config_vendas.h"
#include "sales/ficha_venda.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"
#include "sales/vendedor_id.h"

#include <QFile>
#include <QKeySequence>

namespace {

const QString LegendaFinalizarEdicao = QStringLiteral("\rFinalizar\redição");
const QString LegendaEditarAtalhos = QStringLiteral("\rEditar\ratalhos");
const QString LegendaOcultarTeclado = QStringLiteral("\rOcultar\rteclado");
const QString LegendaExibirTeclado = QStringLiteral("\rExibir\rteclado");
const QString ContaNaoIdentificada =
    QStringLiteral("Conta/mesa NÃO foi identificada! Por favor, clique em iniciar e registre novamente.");

// The fields of a button's hidden record, at least seven.
QStringList camposBotaoTouch(const QString& registro) {
    QString r = registro;
    if (r.startsWith(u'þ')) r.remove(0, 1);
    if (r.endsWith(u'þ')) r.chop(1);
    QStringList campos = r.split(QStringLiteral("þþ"));
    while (campos.size() < 7) campos << QString();
    return campos;
}

}  // namespace

MenuTouchVendas::MenuTouchVendas(TelaVendas& tela) : TecladoVirtualAtivo(frmMain().TecladoVirtualAtivo), tela_(tela) {
    ExibirBotaoDescartar = QFile::exists(caminho(frmMain().PastaPrograma, QStringLiteral("BTN_DESCARTAR.ON")));
    MonteMenuSuperiorTouch(QStringLiteral("MAIN"));
}

void MenuTouchVendas::definaCelula(int coluna, const QString& legenda, const QString& comando, uint32_t cor) {
    topo_[coluna] = CelulaTouch{legenda, comando, CorWindows(cor)};
}

QString MenuTouchVendas::legendaTeclado() const { return TecladoVirtualAtivo ? LegendaOcultarTeclado : LegendaExibirTeclado; }

void MenuTouchVendas::MonteMenuSuperiorTouch(const QString& pagina) {
    topo_.clear();
    for (int i = 0; i < MaximoColunasTopo; ++i) topo_ << CelulaTouch{{}, {}, CorWindows(CorPadrao)};
    const QString p = pagina.isEmpty() ? QStringLiteral("MAIN") : pagina.toUpper();
    int usadas = MaximoColunasTopo;
    if (p == u"MAIN") {
        definaCelula(0, QStringLiteral("\rInício"), QStringLiteral("MAIN.INICIO"), CorInicio);
        definaCelula(1, QStringLiteral("\rRegistrar\rpedido"), QStringLiteral("MAIN.REGISTRAR_PEDIDO"), CorPadrao);
        definaCelula(2, QStringLiteral("\rContas\rabertas"), QStringLiteral("MAIN.CONTAS_ABERTAS"), CorPadrao);
        definaCelula(3, legendaTeclado(), QStringLiteral("MAIN.TECLADO"), CorPadrao);
        definaCelula(4, EditandoAtalhos ? LegendaFinalizarEdicao : LegendaEditarAtalhos, QStringLiteral("MAIN.EDITAR_ATALHOS"),
                     EditandoAtalhos ? CorEditando : CorPadrao);
        if (VendedorIdentificado)
            definaCelula(5, "\rLogOut\r" + PrimeirasMaiusculas(ReturnPalavraAposPonto(tela_.lNomeVendedor())),
                         QStringLiteral("MAIN.LOGOFF"), CorSaida);
        else definaCelula(5, QStringLiteral("\rSair"), QStringLiteral("MAIN.EXIT"), CorSaida);
        usadas = 6;
    } else if (p == u"VENDA") {
        int c = 0;
        definaCelula(c++, (FoodCFG().ContaAtualEhMesa ? QStringLiteral("\rMesa\r") : QStringLiteral("\rConta\r")) +
                              pnDAV_ID.mid(0, 10) + '\r' + pnDAV_ID.mid(10, 10),
                     QStringLiteral("VENDA.INICIO"), CorInicio);
        if (ExibirBotaoDescartar)
            definaCelula(c++, QStringLiteral("\rDescartar\rlançamento"), QStringLiteral("VENDA.DESCARTAR"), CorDescarte);
        definaCelula(c++, legendaTeclado(), QStringLiteral("MAIN.TECLADO"), CorPadrao);
        definaCelula(c++, QStringLiteral("\rDefinições\rda conta"), QStringLiteral("DEFINICOES.CONTA"), CorDefinicoes);
        definaCelula(c++, QStringLiteral("\rFinalizar\rlançamento"), QStringLiteral("VENDA.FINALIZAR"), CorSaida);
        usadas = c;
    }
    topo_ = topo_.mid(0, usadas);
    mudou();
}

void MenuTouchVendas::Touch_TopMenuMouseMove(int coluna) {
    ComandoTopMenuSobCursor = coluna >= 0 && coluna < topo_.size() ? topo_[coluna].comando.toUpper() : QString();
}

void MenuTouchVendas::carreguePagina(const QString& pagina) {
    CarregandoPaginaTouch = true;
    PaginaTouchAtual = pagina;
    CarreguePaginaTouch(pagina);
    CarregandoPaginaTouch = false;
}

void MenuTouchVendas::CarreguePaginaTouch(const QString& pagina) {
    grade_.clear();
    ++cargasPagina_;
    for (const BotaoTouch& b : PaginasTouch::BotoesPagina(pagina)) {
        BotaoGradeTouch& c = grade_[qMakePair(int(b.X), int(b.Y))];
        c.legenda = QString(b.Descricao).replace(u'|', u'\n');
        c.cor = CorBotaoTouch(b.Cor);
        // A button stored in a gap is drawn but cannot be pressed or edited.
        c.registro = b.X % 2 == 0 && b.Y % 2 == 0 ? RegistroCelulaTouch(b) : QString();
    }
    mudou();
}

bool MenuTouchVendas::Touch_MenuSelectCell(int coluna, int linha) {
    if (coluna < 0 || linha < 0 || coluna % 2 || linha % 2) return false;
    colunaAtual_ = coluna;
    linhaAtual_ = linha;
    return true;
}

QString MenuTouchVendas::NomeOperacaoTouch(int operacao) {
    static const QStringList nomes{QStringLiteral("COPY"), QStringLiteral("CUT"), QStringLiteral("PAST"), QStringLiteral("DEL")};
    return nomes.value(operacao, nomes[0]);
}

int MenuTouchVendas::OperacaoTouch(const QString& nome) {
    static const QStringList nomes{QStringLiteral("COPY"), QStringLiteral("CUT"), QStringLiteral("PAST"), QStringLiteral("DEL")};
    return qMax(0, int(nomes.indexOf(nome.trimmed().toUpper())));
}

void MenuTouchVendas::EditeCelulaTouch(int operacao) {
    if (CarregandoPaginaTouch) return;
    const QString registro = grade_.value(qMakePair(colunaAtual_, linhaAtual_)).registro;
    BotaoTouch celula;
    const bool ocupada = LeiaRegistroCelulaTouch(registro, celula);
    const QString nome = NomeOperacaoTouch(operacao);
    if (nome == u"COPY" || nome == u"CUT") {
        if (!ocupada) return;
        AreaTransferenciaTouch = QStringList{QStringLiteral("þ") + nome + QStringLiteral("þþ") + QString::number(colunaAtual_) +
                                                 QStringLiteral("þþ") + QString::number(linhaAtual_) + QStringLiteral("þ"),
                                             registro};
        return;
    }
    if (nome == u"DEL") {
        if (!ocupada) return;
        const bool pagina = celula.Tipo == BotaoPagina;
        if (TfrmMyTimerDialog::MostreDialogo(
                QStringLiteral("ATENÇÃO"),
                pagina ? QStringLiteral("Deseja realmente eliminar a página selecionada? TODAS as definições da mesma serão "
                                        "excluidas!")
                       : QStringLiteral("Deseja realmente eliminar as definições da célula selecionada?"),
                bdSim | bdNao, mrNo, 0, 0, 0) == mrNo)
            return;
        CarregandoPaginaTouch = true;
        if (pagina) PaginasTouch::ExcluaPagina(celula.Funcao);
        PaginasTouch::ExcluaBotao(PaginaTouchAtual, colunaAtual_, linhaAtual_);
        CarreguePaginaTouch(PaginaTouchAtual);
        CarregandoPaginaTouch = false;
        return;
    }
    // Paste: only on an empty cell, with a cell copied or cut.
    BotaoTouch origem;
    if (ocupada || AreaTransferenciaTouch.size() < 2 || !LeiaRegistroCelulaTouch(AreaTransferenciaTouch[1], origem)) return;
    QString linhaOperacao = AreaTransferenciaTouch[0];
    const QStringList op = linhaOperacao.mid(1, linhaOperacao.size() - 2).split(QStringLiteral("þþ"));
    const bool copia = OperacaoTouch(op.value(0)) == 0;
    const int colunaOrigem = TextoToInteiro(op.value(1)), linhaOrigem = TextoToInteiro(op.value(2));
    BotaoTouch novo = origem;
    novo.X = colunaAtual_;
    novo.Y = linhaAtual_;
    if (copia) {
        const QString copiaDe = origem.Descricao + QStringLiteral("_Copia");
        const int32_t n = PaginasTouch::ConteBotoesPorDescricao(copiaDe);
        const QString sufixo = n > 0 ? QString(QStringLiteral("_Copia(") + QString::number(n + 1) + QStringLiteral(")")) : QStringLiteral("_Copia");
        novo.Descricao = origem.Descricao + sufixo;
        if (origem.Tipo == BotaoPagina) novo.Funcao = origem.Funcao + sufixo;
    }
    CarregandoPaginaTouch = true;
    QStringList botoesPagina;
    if (origem.Tipo == BotaoPagina) PaginasTouch::ListeBotoesPagina(origem.Funcao, DonoLayoutTouch(), botoesPagina);
    if (!copia) PaginasTouch::ExcluaBotao(PaginaTouchAtual, colunaOrigem, linhaOrigem);
    if (!PaginasTouch::SalveBotao(PaginaTouchAtual, RegistroCelulaTouch(novo))) {
        MostreMensagem(QStringLiteral("Ocorreram erros durante a cópia da célula selecionada. Entre em contato com a "
                                      "PEMU-Sistemas"));
        CarregandoPaginaTouch = false;
        AreaTransferenciaTouch.clear();
        return;
    }
    if (origem.Tipo == BotaoPagina && novo.Funcao != origem.Funcao) {
        for (const QString& r : botoesPagina) {
            if (PaginasTouch::SalveBotao(novo.Funcao, r)) continue;
            MostreMensagem(QStringLiteral("Ocorream erros durante a cópia da célula selecionada. Entre em contato com a "
                                          "PEMU-Sistemas"));
            CarregandoPaginaTouch = false;
            return;
        }
    }
    AreaTransferenciaTouch.clear();
    CarreguePaginaTouch(PaginaTouchAtual);
    CarregandoPaginaTouch = false;
}

void MenuTouchVendas::EditeBotaoTouch(int coluna, int linha) {
    if (!EditandoAtalhos || coluna < 0 || linha < 0 || coluna % 2 || linha % 2) return;
    tecladoAberto_ = false;
    mudou();
    QString registro = grade_.value(qMakePair(coluna, linha)).registro;
    if (TfrmTouch_DefinicaoBotao::EditeCelula(coluna, linha, registro, PaginaTouchAtual, CorUltimoBotaoTouch)) {
        CarregandoPaginaTouch = true;
        CarreguePaginaTouch(PaginaTouchAtual);
        CarregandoPaginaTouch = false;
    }
    if (TecladoVirtualAtivo) ExibaTecladoVirtual(false);
    mudou();
}

bool MenuTouchVendas::Touch_MenuKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    if (tela_.FechandoCupom) return true;
    if (!EditandoAtalhos) return false;
    const bool ctrl = modificadores.testFlag(Qt::ControlModifier);
    if (tecla == Qt::Key_Delete) EditeCelulaTouch(3);
    else if (ctrl && tecla == Qt::Key_C) EditeCelulaTouch(0);
    else if (ctrl && tecla == Qt::Key_X) EditeCelulaTouch(1);
    else if (ctrl && tecla == Qt::Key_V) EditeCelulaTouch(2);
    else return false;
    return true;
}

void MenuTouchVendas::Touch_MenuKeyPress(int tecla) {
    if (tecla == Qt::Key_Escape) AreaTransferenciaTouch.clear();
}

void MenuTouchVendas::ExibaTecladoVirtual(bool alternar) {
    if (!TecladoVirtualAtivo) return;
    if (alternar && tecladoAberto_) {
        tecladoAberto_ = false;
        TecladoVirtualAtivo = false;
        mudou();
        return;
    }
    // Without toggling, a keyboard already open on this screen stays where it is.
    if (!alternar && tecladoAberto_ && !tecladoNaBase_) return;
    tecladoAberto_ = true;
    tecladoNaBase_ = false;
    mudou();
}

void MenuTouchVendas::PDV_StatusMSGClick() {
    tecladoAberto_ = true;
    tecladoNaBase_ = true;
    TecladoVirtualAtivo = true;
    mudou();
}

void MenuTouchVendas::IdentifiqueVendedorPV() {
    if (TecladoVirtualAtivo) tecladoAberto_ = false;
    QString nome;
    int32_t codigo = 0, codigoPemu = 0;
    const int32_t indice = IdentifiqueVendedor(true, nome, codigo, codigoPemu);
    FuncionarioVenda f;
    if (indice > 0 && FuncionarioPorIndice(indice, f)) {
        tela_.definaVendedorItem(f);
        VendedorIdentificado = true;
        tela_.definaRotuloCodigo(QStringLiteral("Código"));
    }
    if (TecladoVirtualAtivo) ExibaTecladoVirtual(false);
    tela_.AtualizeStatusCaixa();
    MonteMenuSuperiorTouch(QStringLiteral("MAIN"));
    if (VendedorIdentificado) carreguePagina(QStringLiteral("PRINCIPAL"));
    tela_.focalize(CampoVenda::Cod);
}

void MenuTouchVendas::TimerIdentificacaoVendedorTimer() {
    if (!frmMain().ModoPV || !tela_.IdentificacaoVendedorPendente) return;
    tela_.IdentificacaoVendedorPendente = false;
    IdentifiqueVendedorPV();
    mudou();
}

void MenuTouchVendas::termineEdicaoAtalhos() {
    for (CelulaTouch& c : topo_) {
        if (c.legenda != LegendaFinalizarEdicao) continue;
        c.legenda = LegendaEditarAtalhos;
        c.cor = CorWindows(CorPadrao);
        break;
    }
    EditandoAtalhos = false;
}

bool MenuTouchVendas::contaIdentificada() {
    if (!pnDAV_ID.isEmpty()) return true;
    TfrmMyTimerDialog::MostreInformacao(ContaNaoIdentificada);
    return false;
}

void MenuTouchVendas::Touch_TopMenuMouseDown(int coluna, bool botaoEsquerdo) {
    if (cursorOcupado) return;
    AreaTransferenciaTouch.clear();
    if (coluna < 0 || coluna >= topo_.size()) return;
    if (!VendedorIdentificado && coluna != 5) coluna = 0;
    if (!botaoEsquerdo) return;
    const QString comando = topo_[coluna].comando.toUpper();
    if (!VendedorIdentificado && comando != u"MAIN.EXIT") {
        IdentifiqueVendedorPV();
        mudou();
        return;
    }
    if (EditandoAtalhos && comando != u"MAIN.EDITAR_ATALHOS") termineEdicaoAtalhos();
    if (comando.contains(QLatin1String(".INICIO"))) {
        carreguePagina(QStringLiteral("PRINCIPAL"));
    } else if (comando == u"MAIN.TECLADO") {
        TecladoVirtualAtivo = true;
        ExibaTecladoVirtual(true);
        topo_[coluna].legenda = tecladoAberto_ ? LegendaOcultarTeclado : LegendaExibirTeclado;
        if (tela_.foco() == CampoVenda::Qde) tela_.focalize(CampoVenda::Qde);
        mudou();
        return;
    } else if (comando == u"MAIN.REGISTRAR_PEDIDO") {
        RegistrePedido();
    } else if (comando == u"MAIN.LOGOFF") {
        LogOff();
    } else if (comando == u"MAIN.EXIT") {
        // As F12.
        tela_.pressione(Qt::Key_F12);
        if (tela_.fechada()) return;
    } else if (comando == u"MAIN.CONTAS_ABERTAS") {
        ContasAbertas();
    } else if (comando == u"VENDA.FINALIZAR") {
        Finalize();
    } else if (comando == u"DEFINICOES.CONTA") {
        DefinicoesConta();
    } else if (comando == u"VENDA.DESCARTAR") {
        Descarte();
    } else if (comando == u"MAIN.EDITAR_ATALHOS") {
        EditeAtalhos();
    }
    tela_.focalize(CampoVenda::Cod);
    mudou();
}

void MenuTouchVendas::RegistrePedido() {
    pnDAV_ID.clear();
    pnDAV_Numero = 0;
    tecladoAberto_ = false;
    // The numbers are read once; without any the account cannot be identified.
    if (FoodCFG().ComandasDisponiveis().isEmpty() && !FoodCFG().CarregueComandasDisponiveis()) return;
    ContaIdentificada conta;
    std::unique_ptr<VendaFicha> venda = VendaFichaDaTela(tela_);
    if (!IdentifiqueConta(true, *venda, TextoToInteiro(tela_.texto(CampoVenda::VendedorITEM)), conta)) {
        pnDAV_ID.clear();
        pnDAV_Numero = 0;
        return;
    }
    pnDAV_ID = conta.identificacao;
    pnDAV_Numero = conta.numero;
    pnPREVENDA_Altura = 20;
    FoodCFG().ContaAtualEhMesa = FoodCFG().TipoDaMesaComanda(conta.identificacao) == u"MESA";
    if (TecladoVirtualAtivo) ExibaTecladoVirtual(false);
    MonteMenuSuperiorTouch(QStringLiteral("VENDA"));
}

void MenuTouchVendas::LogOff() {
    if (pnDAV_Numero > 0) {
        MostreMensagem("ATENÇÃO\r\rAntes de realizar o LogOff, finalize o lançamento na conta/comanda \"" + pnDAV_ID + "\".");
        return;
    }
    VendedorIdentificado = false;
    tela_.definaRotuloCodigo(QStringLiteral("Vendedor(a)"));
    tela_.AtualizeStatusCaixa();
    MonteMenuSuperiorTouch(QStringLiteral("MAIN"));
    carreguePagina(QStringLiteral("PRINCIPAL"));
    tela_.focalize(CampoVenda::Cod);
    IdentifiqueVendedorPV();
}

void MenuTouchVendas::ContasAbertas() {
    if (ProcessandoContasAbertas) return;
    ProcessandoContasAbertas = true;
    if (pnDAV_Numero > 0) {
        TfrmMyTimerDialog::MostreInformacao("ATENÇÃO\r\rLançamento na conta \"" + pnDAV_ID +
                                            "\" em andamento. Finalize-o para acessar esta opção!");
    } else {
        const ContaEscolhida conta = MostreListaContas ? MostreListaContas()
                                                       : TfrmPV_ListaContas::MostreListaContas(
                                                             TextoToInteiro(tela_.texto(CampoVenda::VendedorITEM)), nullptr);
        if (conta.chave > 0) {
            cursorOcupado = true;
            std::unique_ptr<VendaFicha> venda = VendaFichaDaTela(tela_);
            if (RegistreFichaNoCupom(*venda, conta.chave, true)) {
                // The account sold from now on, as one registered by its number.
                pnDAV_Numero = conta.chave;
                pnDAV_ID = conta.identificacao;
                pnPREVENDA_Altura = 20;
                FoodCFG().ContaAtualEhMesa = FoodCFG().TipoDaMesaComanda(conta.identificacao) == u"MESA";
            }
            cursorOcupado = false;
            if (!pnDAV_ID.isEmpty()) MonteMenuSuperiorTouch(QStringLiteral("VENDA"));
        }
    }
    ProcessandoContasAbertas = false;
}

void MenuTouchVendas::Finalize() {
    if (!contaIdentificada()) return;
    QFile::remove(ArquivoTravaFicha(pnDAV_ID));
    // As F11: the sale's closing.
    bool fechou = false;
    if (const auto& feche = servicosVendas().FecheCupom) fechou = feche();
    else tela_.pressione(Qt::Key_F11);
    if (fechou) {
        pnDAV_ID.clear();
        pnDAV_Numero = 0;
        if (LogOutAposPedido) IdentifiqueVendedorPV();
    }
    MonteMenuSuperiorTouch(QStringLiteral("MAIN"));
}

void MenuTouchVendas::DefinicoesConta() {
    if (!contaIdentificada()) return;
    tecladoAberto_ = false;
    if (EditeDefinicoesConta) EditeDefinicoesConta();
    else MostreMensagem(MensagemModuloIndisponivel(QStringLiteral("Definições da conta")));
    if (TecladoVirtualAtivo) ExibaTecladoVirtual(false);
}

void MenuTouchVendas::Descarte() {
    if (!contaIdentificada()) return;
    if (TfrmMyTimerDialog::MostreDialogo(QStringLiteral("DESCARTANDO INFORMAÇÕES"),
                                         QStringLiteral("\r\rDeseja REALMENTE descartar os lançamentos registrados?"),
                                         bdSim | bdNao, mrNo, 0, 0, 0) != mrYes)
        return;
    // As F2: the document's cancellation.
    tela_.pressione(Qt::Key_F2);
    MonteMenuSuperiorTouch(QStringLiteral("MAIN"));
}

void MenuTouchVendas::EditeAtalhos() {
    const QString negado = "AUT.EDI=þ" + QString::number(tela_.codigoPemuVendedorItem()) + "þþFþ";
    if (opcoesPreVenda().Linhas.contains(negado)) {
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("ATENÇÃO"),
            QStringLiteral("ACESSO NÃO AUTORIZADO PARA ESTA OPÇÃO!\r\rPara habilitar, peça ao RESPONVÁVEL liberação no seu "
                           "\"perfil de usuário\" do sistema gerencial."),
            bdOk, mrOk, 0, 0, 0);
        return;
    }
    for (CelulaTouch& c : topo_) {
        if (c.comando != u"MAIN.EDITAR_ATALHOS") continue;
        const bool terminar = c.legenda == LegendaFinalizarEdicao;
        c.legenda = terminar ? LegendaEditarAtalhos : LegendaFinalizarEdicao;
        c.cor = CorWindows(terminar ? CorPadrao : CorEditando);
        EditandoAtalhos = !terminar;
        break;
    }
}

void MenuTouchVendas::TecladoNumerico(const QString& tecla) {
    if (tecla.size() == 1 && tecla[0].isDigit()) tela_.pressione(Qt::Key_0 + tecla[0].digitValue(), Qt::NoModifier, tecla);
    else if (tecla == u"X") tela_.pressione(Qt::Key_Asterisk, Qt::NoModifier, QStringLiteral("*"));
    else if (tecla == u"BACKSPACE") tela_.pressione(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    else if (tecla == u"ENTER") tela_.Enter();
    else if (tecla == u"." && tela_.foco() != CampoVenda::Lista) tela_.pressione(Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
}

void MenuTouchVendas::ItemAnterior() {
    const int atual = tela_.lista().linhaAtual();
    if (atual > 1) tela_.ListaClick(atual - 1);
}

void MenuTouchVendas::ProximoItem() {
    const int atual = tela_.lista().linhaAtual();
    if (atual + 1 < tela_.lista().linhas()) tela_.ListaClick(atual + 1);
}

void MenuTouchVendas::CanceleItemSelecionado() {
    const int atual = tela_.lista().linhaAtual();
    if (atual < 1 || tela_.lista().celula(0, atual).isEmpty()) return;
    // As Delete on the item grid.
    if (tela_.foco() != CampoVenda::Lista) tela_.focalize(CampoVenda::Lista);
    tela_.pressione(Qt::Key_Delete);
}

void MenuTouchVendas::PedidoEspecial() {
    const int atual = tela_.lista().linhaAtual();
    if (atual < 1 || tela_.lista().celula(0, atual).isEmpty()) return;
    if (tela_.foco() != CampoVenda::Lista) tela_.focalize(CampoVenda::Lista);
    tela_.pressione(0, Qt::NoModifier, QStringLiteral("+"));
}

void MenuTouchVendas::OculteMenuItens() {
    menuItensVisivel_ = false;
    tela_.focalize(CampoVenda::Cod);
    mudou();
}

void MenuTouchVendas::Touch_MenuMouseDown(const QString& registro) {
    if (EditandoAtalhos || CarregandoPaginaTouch || !registro.contains(u'þ')) return;
    const QStringList campos = camposBotaoTouch(registro);
    const int tipo = TextoToInteiro(campos[2]);
    const QString funcao = campos[3].trimmed();
    const Valor quantidade = TextoToValor(campos[4]);
    if (tipo == 0 || tipo == 1) {
        // The code typed into the code field as the operator would; the one-unit sale of a typed
        // code would skip the button's quantity.
        ConfigVendas& cfg = configVendas();
        const bool umaUnidade = cfg.VenderUmaUnidade;
        cfg.VenderUmaUnidade = false;
        const int64_t numero = funcao.toLongLong();
        QString codigo;
        if (tipo == 0 && numero > 0) {
            codigo = funcao;
        } else if (tipo == 1 && numero > 0) {
            // The button keeps the kit's id; the code field takes the kit's barcode.
            QString kit;
            if (numero <= INT32_MAX && ReturnKitProdutos_ByID(int32_t(numero), kit)) {
                const qlonglong barras = kit.mid(1, kit.size() - 2).split(QStringLiteral("þþ")).value(2).trimmed().toLongLong();
                if (barras > 0) codigo = "K" + QString::number(barras);
            }
        }
        if (!codigo.isEmpty()) {
            int multiplicador = 1;
            const int asterisco = tela_.texto(CampoVenda::Cod).indexOf(u'*');
            if (asterisco >= 0 && asterisco <= 2) multiplicador = qMax(1, TextoToInteiro(tela_.texto(CampoVenda::Cod).left(asterisco)));
            tela_.focalize(CampoVenda::Cod);
            tela_.DefinaCampo(CampoVenda::Cod, codigo);
            tela_.Enter();
            if (tela_.foco() == CampoVenda::Qde) {
                if (quantidade > Valor()) {
                    tela_.DefinaCampo(CampoVenda::Qde, ValorToTexto3Dec(quantidade.vezes(Valor::deInteiro(multiplicador))));
                    tela_.Enter();
                    if (tela_.foco() == CampoVenda::Qde && TextoToValor(tela_.texto(CampoVenda::Qde)) > Valor::deInteiro(1))
                        tela_.Enter();
                } else if (TecladoComandaSempreVisivel) {
                    TecladoVirtualAtivo = true;
                    TecladoAbertoParaQuantidade = true;
                    if (tipo == 0 && topo_.size() > 1 && topo_[1].legenda.contains(QLatin1String("teclado")))
                        topo_[1].legenda = LegendaOcultarTeclado;
                    ExibaTecladoVirtual(false);
                }
            }
        }
        cfg.VenderUmaUnidade = umaUnidade;
    } else if (tipo == 2) {
        // As the key the shortcut names.
        const QKeySequence atalho(funcao, QKeySequence::PortableText);
        if (!atalho.isEmpty()) {
            const QKeyCombination k = atalho[0];
            tela_.pressione(k.key(), k.keyboardModifiers());
        }
    } else if (tipo == 3) {
        carreguePagina(funcao);
    }
    if (tela_.foco() == CampoVenda::Nenhum) tela_.focalize(CampoVenda::Cod);
    mudou();
}
