#include "sales/frmvendas_paineis.h"

#include "common/caminhos.h"
#include "common/controles.h"
#include "common/costuras.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "coupon/opn.h"
#include "payment/frmpendentes_pos.h"
#include "printers/impfiscal.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"
#include "server/estado_servidor.h"
#include "server/links/medidor/ligacao_medidor.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel* rotuloPainel(const QString& texto, QWidget* pai, int pontos, bool negrito = false, const char* cor = "white") {
    auto* r = new QLabel(texto, pai);
    QFont f = r->font();
    f.setPointSize(pontos);
    f.setBold(negrito);
    r->setFont(f);
    r->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(cor)));
    return r;
}

// A picture scaled into its label; false when the file cannot be read.
bool carregueFotoPainel(QLabel* rotulo, const QString& arquivo) {
    QPixmap p;
    if (arquivo.isEmpty() || !p.load(arquivo)) return false;
    rotulo->setPixmap(p.scaled(rotulo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

QString textoTelaPainel(QString texto) { return texto.replace('\r', '\n'); }

}  // namespace

// --- Buy-also panel -----------------------------------------------------------------------------

TfrmVendas_CompreTambem::TfrmVendas_CompreTambem(QWidget* pai) : QFrame(pai) {
    setObjectName(QString::fromLatin1(NomeForma));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    l->addWidget(rotuloPainel(QStringLiteral(" Sugestão"), this, 9, true, "yellow"));
    auto* vagas = new QHBoxLayout;
    vagas->setSpacing(4);
    l->addLayout(vagas);
    for (int i = 0; i < 2; ++i) {
        auto* vaga = new QVBoxLayout;
        vaga->setSpacing(0);
        img_[i] = new QLabel(QStringLiteral("Foto não disponível"), this);
        img_[i]->setObjectName(QStringLiteral("Img%1").arg(i + 1));
        img_[i]->setFixedSize(48, 36);
        img_[i]->setAlignment(Qt::AlignCenter);
        descricao_[i] = rotuloPainel(QString(), this, 8, true);
        descricao_[i]->setObjectName(QStringLiteral("S%1_Descricao").arg(i + 1));
        descricao_[i]->setWordWrap(true);
        descricao_[i]->setMinimumWidth(60);
        valor_[i] = rotuloPainel(QString(), this, 8, true, "yellow");
        valor_[i]->setObjectName(QStringLiteral("S%1_Valor").arg(i + 1));
        for (QLabel* r : {img_[i], descricao_[i], valor_[i]}) {
            r->installEventFilter(this);
            r->setCursor(Qt::PointingHandCursor);
        }
        vaga->addWidget(img_[i], 0, Qt::AlignHCenter);
        vaga->addWidget(descricao_[i]);
        vaga->addWidget(valor_[i]);
        vagas->addLayout(vaga, 1);
    }
    limpe();
}

void TfrmVendas_CompreTambem::limpe() {
    for (int i = 0; i < 2; ++i) {
        img_[i]->hide();
        img_[i]->clear();
        descricao_[i]->clear();
        descricao_[i]->setToolTip(QString());
        valor_[i]->clear();
        valor_[i]->setToolTip(QString());
    }
}

void TfrmVendas_CompreTambem::exiba(const SugestoesCompra& sugestoes) {
    limpe();
    for (int i = 0; i < 2; ++i) {
        const SugestaoCompra& s = sugestoes.vagas[i];
        if (s.indice <= 0) continue;
        descricao_[i]->setText(s.descricao);
        descricao_[i]->setToolTip(QString::number(s.indice));
        valor_[i]->setText(s.valor);
        valor_[i]->setToolTip(s.codigoBarras);
        if (!s.foto.isEmpty()) {
            img_[i]->show();
            // A picture that cannot be read is hidden again without a word.
            if (!carregueFotoPainel(img_[i], s.foto)) img_[i]->hide();
        }
    }
}

void TfrmVendas_CompreTambem::clique(int slot) {
    if (slot < 0 || slot > 1) return;
    if (TextoToInteiro(descricao_[slot]->toolTip()) <= 0) return;
    if (aoEscolher) aoEscolher(valor_[slot]->toolTip());
}

bool TfrmVendas_CompreTambem::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 2; ++i)
            if (objeto == img_[i] || objeto == descricao_[i] || objeto == valor_[i]) {
                clique(i);
                return true;
            }
    return QFrame::eventFilter(objeto, evento);
}

// --- Help and status panel ----------------------------------------------------------------------

TfrmVendas_HELPComandos::TfrmVendas_HELPComandos(bool preVenda, QWidget* pai) : QFrame(pai) {
    setObjectName(QString::fromLatin1(NomeForma));
    // The panel scrolls inside the room the screen gives it: on a small screen it never pushes
    // the window past the screen's edge.
    auto* externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    auto* rolagem = new QScrollArea(this);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    externo->addWidget(rolagem);
    auto* conteudo = new QWidget(rolagem);
    rolagem->setWidget(conteudo);
    auto* l = new QVBoxLayout(conteudo);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(2);
    auto* cabecalho = new QHBoxLayout;
    cabecalho->addWidget(rotuloPainel(QStringLiteral("ALT+F12"), conteudo, 8, true, "yellow"));
    cabecalho->addWidget(rotuloPainel(QStringLiteral("Menu fiscal"), conteudo, 8), 1);
    l->addLayout(cabecalho);
    for (int p = 0; p < 6; ++p) {
        auto* pagina = new QWidget(conteudo);
        pagina->setObjectName(AjudaComandos::NomePagina(p));
        auto* g = new QGridLayout(pagina);
        g->setContentsMargins(0, 0, 0, 0);
        g->setHorizontalSpacing(4);
        g->setVerticalSpacing(0);
        const QList<TeclaAjuda> linhas = p == 0 ? AjudaComandos::TeclasPadrao(preVenda) : AjudaComandos::LinhasPagina(p);
        // One key and its text a line: the panel is as narrow as the screen's middle column.
        const int colunas = 1;
        const int porColuna = (int(linhas.size()) + colunas - 1) / colunas;
        for (int i = 0; i < linhas.size(); ++i) {
            const int linha = i % porColuna, coluna = i / porColuna * 2;
            g->addWidget(rotuloPainel(linhas[i].tecla, pagina, 8, true, "yellow"), linha, coluna);
            QLabel* texto = rotuloPainel(QString(linhas[i].texto).replace('\n', ' '), pagina, 8);
            texto->setWordWrap(true);
            g->addWidget(texto, linha, coluna + 1);
        }
        for (int c = 1; c < colunas * 2; c += 2) g->setColumnStretch(c, 1);
        // Only the page shown takes room.
        pagina->setVisible(p == 0);
        l->addWidget(pagina);
        paginas_[p] = pagina;
    }
    // The status area: nine lights and the printer's figures.
    auto* conexoes = new QHBoxLayout;
    conexoes->setSpacing(3);
    l->addWidget(rotuloPainel(QStringLiteral(" Conexões "), conteudo, 8, true));
    for (int i = 0; i < 9; ++i) {
        luzes_[i] = rotuloPainel(QString::number(i + 1), conteudo, 7, true, "black");
        luzes_[i]->setFixedSize(14, 14);
        luzes_[i]->setAlignment(Qt::AlignCenter);
        luzes_[i]->installEventFilter(this);
        conexoes->addWidget(luzes_[i]);
    }
    conexoes->addStretch(1);
    l->addLayout(conexoes);
    auto* figuras = new QGridLayout;
    figuras->setHorizontalSpacing(4);
    figuras->setVerticalSpacing(0);
    figuras->addWidget(rotuloPainel(QStringLiteral(" GT atual  R$ "), conteudo, 8), 0, 0);
    gt_ = rotuloPainel(QString(), conteudo, 8, true);
    gt_->setToolTip(QStringLiteral("Grande total atual no ECF"));
    figuras->addWidget(gt_, 0, 1);
    figuras->addWidget(rotuloPainel(QStringLiteral(" Dt movim"), conteudo, 8), 1, 0);
    dtMovim_ = rotuloPainel(QString(), conteudo, 8, true);
    dtMovim_->setToolTip(QStringLiteral("Data do movimento atual"));
    figuras->addWidget(dtMovim_, 1, 1);
    figuras->addWidget(rotuloPainel(QStringLiteral("Nº Red"), conteudo, 8), 1, 2);
    nRed_ = rotuloPainel(QString(), conteudo, 8, true);
    nRed_->setToolTip(QStringLiteral("Número de reduções atual deste ECF"));
    figuras->addWidget(nRed_, 1, 3);
    figuras->setColumnStretch(4, 1);
    l->addLayout(figuras);
    l->addStretch(1);
}

bool TfrmVendas_HELPComandos::eventFilter(QObject* objeto, QEvent* evento) {
    // A click on the tank-gauge mark connects the link anew while it is enabled.
    if (objeto == luzes_[0] && evento->type() == QEvent::MouseButtonPress) {
        ClickMedidor();
        return true;
    }
    return QFrame::eventFilter(objeto, evento);
}

void TfrmVendas_HELPComandos::ClickMedidor() {
    if (!configMedidor().Ativa) return;
    const bool ligado = TfrmTCP_MedicaoTanques::Conecte();
    luzes_[0]->setStyleSheet(QStringLiteral("color: black; border-radius: 7px; background: %1;")
                                 .arg(ligado ? QStringLiteral("lime") : QStringLiteral("red")));
}

QLabel* TfrmVendas_HELPComandos::luz(int numero) const { return numero >= 1 && numero <= 9 ? luzes_[numero - 1] : nullptr; }

void TfrmVendas_HELPComandos::FormShow(const AjudaComandos::Sondas& sondas) {
    logica_.FormShow(sondas, relogio().agora().date());
    const QList<AjudaComandos::Luz>& luzes = logica_.luzes();
    for (int i = 0; i < 9 && i < luzes.size(); ++i) {
        luzes_[i]->setObjectName(luzes[i].nome);
        luzes_[i]->setToolTip(textoTelaPainel(luzes[i].hint));
        luzes_[i]->setStyleSheet(QStringLiteral("color: black; border-radius: 7px; background: %1;")
                                     .arg(luzes[i].verde ? QStringLiteral("lime") : QStringLiteral("red")));
    }
    gt_->setText(logica_.grandeTotal());
    dtMovim_->setText(logica_.dataMovimento());
    dtMovim_->setStyleSheet(QStringLiteral("background: transparent; color: %1;")
                                .arg(logica_.dataMovimentoVermelha() ? QStringLiteral("red") : QStringLiteral("silver")));
    nRed_->setText(logica_.numeroReducao());
    nRed_->setStyleSheet(QStringLiteral("background: transparent; color: %1;")
                             .arg(logica_.numeroReducaoVermelho() ? QStringLiteral("red") : QStringLiteral("silver")));
    selecionePagina(0);
}

void TfrmVendas_HELPComandos::selecionePagina(int pagina) {
    if (pagina < 0 || pagina >= 6 || pagina == pagina_) return;
    paginas_[pagina_]->hide();
    pagina_ = pagina;
    paginas_[pagina_]->show();
}

int TfrmVendas_HELPComandos::pagina() const { return pagina_; }

// --- Picture, network watch and price notice -----------------------------------------------------

PaineisTelaVendas::PaineisTelaVendas(QWidget& tela, TelaVendas& logica)
    : QObject(&tela), tela_(tela), logica_(logica), relogio_(CarregueConfigRelogioVendas()) {
    const EstadoMain& e = frmMain();
    pastaImagens_ = comBarra(encontreArquivo(e.PastaPrograma, QStringLiteral("IMAGENS")));

    pnFoto_ = new QFrame(&tela);
    pnFoto_->setObjectName(QStringLiteral("PDV_pnFoto"));
    pnFoto_->setFixedHeight(96);
    auto* lf = new QHBoxLayout(pnFoto_);
    lf->setContentsMargins(2, 2, 2, 2);
    foto_ = new QLabel(pnFoto_);
    foto_->setObjectName(QStringLiteral("FotoProduto"));
    foto_->setFixedSize(92, 92);
    foto_->setAlignment(Qt::AlignCenter);
    foto_->hide();
    lf->addWidget(foto_);
    compreTambem_ = new TfrmVendas_CompreTambem(pnFoto_);
    compreTambem_->hide();
    lf->addWidget(compreTambem_, 1);
    compreTambem_->aoEscolher = [this](const QString& codigo) {
        logica_.ClearItemFields();
        logica_.DefinaCampo(CampoVenda::Cod, codigo);
        logica_.CodExit();
    };

    lRede_ = new QLabel(&tela);
    lRede_->setObjectName(QStringLiteral("lRede"));
    lRede_->setFixedSize(14, 14);
    lRede_->setToolTip(QString::fromUtf8(RelogioVendas::lRedeHint));

    avisoPrecos_ = new QFrame(&tela);
    avisoPrecos_->setObjectName(QStringLiteral("PanelAtualizacaoProdPendente"));
    avisoPrecos_->setStyleSheet(QStringLiteral("QFrame#PanelAtualizacaoProdPendente { background: #FFD000; }"));
    auto* la = new QHBoxLayout(avisoPrecos_);
    la->setContentsMargins(6, 1, 6, 1);
    QLabel* atencao = rotuloPainel(QStringLiteral("ATENÇÃO!"), avisoPrecos_, 8, true, "red");
    // The line wraps in the room the bar leaves, so that the notice never widens the screen.
    QLabel* pendente = rotuloPainel(QStringLiteral("Atualização de preço de produtos pendente."), avisoPrecos_, 8, false, "black");
    pendente->setWordWrap(true);
    for (QLabel* r : {atencao, pendente}) {
        r->installEventFilter(this);
        la->addWidget(r);
    }
    la->setStretch(1, 1);
    // On a small screen the bar has little room left: the notice takes what there is, its
    // whole text in the hint.
    avisoPrecos_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    avisoPrecos_->setMinimumWidth(70);
    avisoPrecos_->setToolTip(QStringLiteral("ATENÇÃO! Atualização de preço de produtos pendente."));
    avisoPrecos_->installEventFilter(this);
    avisoPrecos_->setCursor(Qt::PointingHandCursor);
    avisoPrecos_->hide();

    // The lost-network screen is a window of its own over the sales screen, so that nothing of
    // the screen under it can be reached while the path is lost.
    semConexao_ = new QWidget(&tela, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    semConexao_->setObjectName(QStringLiteral("pnSemConexaoRede"));
    semConexao_->setStyleSheet(QStringLiteral("QWidget#pnSemConexaoRede { background: black; }"));
    semConexao_->setAutoFillBackground(true);
    QPalette p = semConexao_->palette();
    p.setColor(QPalette::Window, Qt::black);
    semConexao_->setPalette(p);
    auto* ls = new QVBoxLayout(semConexao_);
    ls->setContentsMargins(20, 20, 20, 20);
    ls->addStretch(1);
    QLabel* titulo = rotuloPainel(QStringLiteral("QUEDA DE CONEXÃO DA REDE!"), semConexao_, 28, true, "red");
    titulo->setAlignment(Qt::AlignCenter);
    ls->addWidget(titulo);
    semConexaoLocal_ = rotuloPainel(QString(), semConexao_, 14, true);
    semConexaoLocal_->setObjectName(QStringLiteral("pnSemConexaoRede_Local"));
    semConexaoLocal_->setAlignment(Qt::AlignCenter);
    semConexaoLocal_->setWordWrap(true);
    ls->addWidget(semConexaoLocal_);
    QLabel* verificando = rotuloPainel(QStringLiteral("VERIFICANDO CONEXÃO, AGUARDE..."), semConexao_, 14, true);
    verificando->setObjectName(QStringLiteral("pnSemConexaoRede_Verificando"));
    verificando->setAlignment(Qt::AlignCenter);
    ls->addWidget(verificando);
    semConexaoFoco_ = new QLineEdit(semConexao_);
    semConexaoFoco_->setObjectName(QStringLiteral("pnSemConexaoRede_Foco"));
    semConexaoFoco_->setReadOnly(true);
    semConexaoFoco_->setFixedSize(1, 1);
    ls->addWidget(semConexaoFoco_);
    ls->addStretch(1);

    // The marker the watch looks for; start-up leaves it in the data folder, and a till that
    // finds it missing as the screen opens puts it back while the path is there.
    if (relogio_.config().UtilizarBaseDeDadosEmRede && !QFileInfo::exists(encontreArquivo(RelogioVendas::ArquivoRede()))) {
        QFile marcador(RelogioVendas::ArquivoRede());
        if (marcador.open(QIODevice::WriteOnly)) marcador.write(e.NomeMaquina.toLatin1());
    }

    relogio_.documentoAberto = [this] { return logica_.CupomAbertoNaTela() || logica_.documento().BUFFER_CupomFiscalAberto(); };
    relogio_.codFocado = [this] { return logica_.foco() == CampoVenda::Cod; };
    relogio_.cupomOutroPDV = [] { return CupomAbertoEmOutroPDV(); };
    // The coupons left to the handheld terminals, beside the sales list.
    pendentesPOS_ = new FrmPendentesPOS(CarregueOpcoesPendentesPOS(), [this] { return logica_.caixa(); }, &tela);
    relogio_.atualizePainelPOS = [this] { pendentesPOS_->AtualizePainelCuponsPendentesPOS(); };
    relogio_.sincronizeDados = [this] {
        if (servicosVendas().SincronizeDadosExportados)
            servicosVendas().SincronizeDadosExportados();
        else if (relogio_.config().VPNViaDropBox)
            AviseFuncionalidadeAusente(QStringLiteral("Vendas: sincronização dos dados exportados pela retaguarda"));
    };
}

PaineisTelaVendas::~PaineisTelaVendas() = default;

void PaineisTelaVendas::ExibaProduto(const RegProduto* produto) {
    const int64_t codigo = produto ? produto->leia<"CODIGOBARRA">().parteInteira() : 0;
    const FotoProduto::Escolha e = logicaFoto_.ExibaFotoProduto(pastaImagens_, codigo);
    switch (e.acao) {
    case FotoProduto::Acao::Nada: break;
    case FotoProduto::Acao::Ocultar: foto_->hide(); break;
    case FotoProduto::Acao::Mostrar: foto_->show(); break;
    case FotoProduto::Acao::Carregar:
        // A file that cannot be read hides the picture, silently.
        if (!carregueFotoPainel(foto_, e.arquivo)) {
            foto_->hide();
            break;
        }
        logicaFoto_.carregada(e.arquivo);
        foto_->show();
        break;
    }
    if (!produto) return;
    const SugestoesCompra s = ExibaCompreTambem(*produto, pastaImagens_);
    if (!s.pedidas) return;
    compreTambem_->exiba(s);
    compreTambem_->setVisible(s.algumaAchada());
}

int PaineisTelaVendas::PDV_TimerRelogioTimer() {
    relogio_.PDV_TimerRelogioTimer();
    atualize();
    return relogio_.intervalo();
}

bool PaineisTelaVendas::semConexao() const { return relogio_.pnSemConexaoRedeVisivel(); }

void PaineisTelaVendas::atualize() {
    lRede_->setVisible(relogio_.lRedeVisivel());
    const CorRede cor = relogio_.lRedeCor();
    DefinaEstilo(lRede_, QStringLiteral("border-radius: 7px; background: %1;")
                             .arg(cor == CorRede::Lima       ? QStringLiteral("lime")
                                  : cor == CorRede::Vermelha ? QStringLiteral("red")
                                                             : QStringLiteral("yellow")));
    avisoPrecos_->setVisible(relogio_.avisoPrecosVisivel());
    if (relogio_.pnSemConexaoRedeVisivel()) {
        semConexaoLocal_->setText(relogio_.pnSemConexaoRede_Local());
        const QRect g = tela_.geometry();
        semConexao_->setGeometry(g.x() + 2, g.y() + qMax(0, (g.height() - 505) / 2), qMax(200, g.width() - 4),
                                 qMin(505, g.height()));
        if (!semConexao_->isVisible()) semConexao_->show();
        semConexao_->raise();
        semConexao_->activateWindow();
        semConexaoFoco_->setFocus();
    } else if (semConexao_->isVisible()) {
        semConexao_->hide();
        tela_.activateWindow();
        tela_.setFocus();
    }
}

void PaineisTelaVendas::PanelAtualizacaoProdPendenteClick() {
    PedidoAtualizacaoPrecos pedido;
    pedido.documentoAberto = relogio_.documentoAberto;
    pedido.cupomOutroPDV = relogio_.cupomOutroPDV;
    pedido.escape = [this] { logica_.pressione(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")); };
    pedido.acessoAtualizacao = [] {
        const ServicosVendas& sv = servicosVendas();
        return sv.PecaAcessoOpcao && sv.PecaAcessoOpcao(14, QStringLiteral("Acesso a atualização de dados")) > 0;
    };
    // The data-update module applies the published prices; until it is in this version it says so.
    pedido.abraAtualizacao = [] { MostreMensagem(MensagemModuloIndisponivel(QStringLiteral("Atualização de preços"))); };
    pedido.atualizePrecos = [] {
        MostreMensagem(MensagemModuloIndisponivel(QStringLiteral("Atualização de preços")));
        return false;
    };
    ::PanelAtualizacaoProdPendenteClick(relogio_, pedido);
    atualize();
}

bool PaineisTelaVendas::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonPress) {
        PanelAtualizacaoProdPendenteClick();
        return true;
    }
    return QObject::eventFilter(objeto, evento);
}

AjudaComandos::Sondas SondasAjudaTelaVendas() {
    const EstadoMain& e = frmMain();
    AjudaComandos::Sondas s;
    s.bdAutomacao = e.BDAutConectado;
    s.bdLocal = e.BDLocalConectado;
    s.bdServidor = e.BDServerConectado;
    s.pastaPrograma = e.PastaPrograma;
    s.servidorTCPAtivo = [] { return estadoServidor().ServidorTCPAtivo; };
    const ConfigMedidor& medidor = configMedidor();
    s.medicaoAtiva = medidor.Ativa;
    s.medicaoEndereco = medidor.Endereco;
    s.medicaoPorta = medidor.Porta;
    s.medicaoReconecta = [] { return TfrmTCP_MedicaoTanques::Reconecte(); };
    if (e.PortaECF <= 0) return s;
    const auto porta = uint16_t(e.PortaECF);
    Valor gt;
    if (ImpFiscal_LeGrandeTotal(porta, gt) == 0) {
        s.grandeTotalLido = true;
        s.grandeTotal = ValorToTextoMilhar(2, gt);
    }
    QString data;
    if (ImpFiscal_DataMovimento(porta, data) == 0) {
        QString digitos;
        for (QChar c : data)
            if (c.isDigit()) digitos += c;
        s.dataMovimento = digitos.size() == 8 ? QDate::fromString(digitos, QStringLiteral("ddMMyyyy"))
                                              : QDate::fromString(digitos, QStringLiteral("ddMMyy")).addYears(100);
        s.dataLida = s.dataMovimento.isValid();
    }
    int32_t reducoes = 0;
    if (ImpFiscal_NumeroReducoes(porta, reducoes) == 0) {
        s.reducoesLidas = true;
        s.reducoes = reducoes;
    }
    return s;
}
