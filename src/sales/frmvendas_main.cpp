#include "sales/frmvendas_main.h"

#include "sales/tela_vendas.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/parada.h"
#include "common/relogio.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TfrmVendas_Main* instancia = nullptr;

// Beside the scheme's colours: the orange of the focused field and of the selected row.
const QColor CorCampoFoco(255, 128, 64);
const QColor CorSelecao(255, 197, 138);
const QColor CorCancelado(255, 0, 0);
const QColor CorSubTotalAberto(255, 255, 0);

QString hex(const QColor& c) { return c.name(); }

QString textoTela(QString texto) { return texto.replace('\r', '\n'); }

}  // namespace

TfrmVendas_Main* frmVendas_Main() { return instancia; }

TfrmVendas_Main::TfrmVendas_Main(const TurnoVenda& turno, QWidget* pai) : QWidget(pai, Qt::Window | Qt::FramelessWindowHint), logica_(std::make_unique<TelaVendas>()) {
    instancia = this;
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Tela de Vendas"));
    resize(1209, 741);
    setFocusPolicy(Qt::StrongFocus);
    monteTela();
    ApliqueCoresTema(DefinicaoCores::EsquemaGravado());
    if (frmMain().ModoStandAlone) ApliqueCoresTema(99);
    instaleAplicacaoCoresTema([this](int esquema) { ApliqueCoresTema(esquema); });
    logica_->aoMudar = [this] { atualize(); };
    logica_->aoFechar = [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); };
    logica_->definaTurno(turno);
    logica_->FormCreate();

    timerInatividade_ = new QTimer(this);
    timerInatividade_->setInterval(1000);
    connect(timerInatividade_, &QTimer::timeout, this, [this] {
        if (logica_->timerInatividadeAtivo()) logica_->TimerInatividadeTimer();
    });
    timerInatividade_->start();
    timerOperador_ = new QTimer(this);
    timerOperador_->setInterval(100);
    connect(timerOperador_, &QTimer::timeout, this, [this] {
        if (logica_->timerIdentificacaoOperadorAtivo()) logica_->TimerIdentificacaoOperadorTimer();
    });
    timerOperador_->start();
    timerRelogio_ = new QTimer(this);
    timerRelogio_->setInterval(5000);
    connect(timerRelogio_, &QTimer::timeout, this, [this] {
        timerRelogio_->setInterval(15000);
        logica_->PDV_TimerRelogioTimer();
    });
    timerRelogio_->start();
    atualize();
}

TfrmVendas_Main::~TfrmVendas_Main() {
    instaleAplicacaoCoresTema(nullptr);
    logica_->aoMudar = nullptr;
    logica_->aoFechar = nullptr;
    if (instancia == this) instancia = nullptr;
}

QLabel* TfrmVendas_Main::crieRotulo(const QString& texto, QWidget* pai, int tamanho, bool negrito) {
    auto* r = new QLabel(texto, pai);
    QFont f = r->font();
    f.setPointSize(tamanho);
    f.setBold(negrito);
    r->setFont(f);
    r->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return r;
}

QLineEdit* TfrmVendas_Main::crieEdicao(CampoVenda campo, QWidget* pai, int largura) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QStringLiteral("campo%1").arg(int(campo)));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFrame(false);
    QFont f = e->font();
    f.setPointSize(16);
    f.setBold(true);
    e->setFont(f);
    if (largura > 0) e->setFixedWidth(largura);
    e->setFixedHeight(38);
    e->installEventFilter(this);
    edicoes_[size_t(campo)] = e;
    return e;
}

void TfrmVendas_Main::ApliqueCoresTema(int esquema) {
    esquema_ = esquema;
    cores_ = DefinirCoresTema(esquema);
    setStyleSheet("TfrmVendas_Main { background: " + hex(cores_.fundo) + "; }");
    QPalette p = palette();
    p.setColor(QPalette::Window, cores_.fundo);
    setPalette(p);
    topo_->setStyleSheet("background: " + hex(cores_.barraLogo) + ";");
    titulo_->setStyleSheet("background: " + hex(cores_.barrasLaterais) + ";");
    baixo_->setStyleSheet("background: " + hex(cores_.barraInferior) + ";");
    for (QFrame* painel : {painelStatus_, painelSubTotal_})
        painel->setStyleSheet("background: " + hex(cores_.status) + "; border-radius: 6px;");
    ajuda_->setStyleSheet("background: " + hex(cores_.info) + ";");
    lista_->setStyleSheet("QTableWidget { background: " + hex(cores_.listas) + "; color: white; border: none; }"
                          "QHeaderView::section { background: " + hex(corCampo()) + "; color: white; border: none; }");
    if (logica_->aoMudar) atualize();
}

QColor TfrmVendas_Main::corCampo() const { return cores_.fundo.lighter(150); }

void TfrmVendas_Main::monteTela() {
    setAutoFillBackground(true);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // Top bar: the station, the time and the date.
    auto* topo = topo_ = new QFrame(this);
    topo->setFixedHeight(44);
    auto* lt = new QHBoxLayout(topo);
    lt->setContentsMargins(16, 4, 24, 4);
    lt->addWidget(crieRotulo(QStringLiteral("PDV - TELA DE VENDAS"), topo, 14, true));
    modo_ = crieRotulo(QString(), topo, 12, true);
    modo_->setStyleSheet(QStringLiteral("color: black; background: #FFD000; padding: 2px 10px;"));
    lt->addWidget(modo_);
    lt->addStretch(1);
    nomeLoja_ = crieRotulo(QString(), topo, 13, true);
    data_ = crieRotulo(QString(), topo, 11);
    hora_ = crieRotulo(QString(), topo, 13, true);
    lt->addWidget(data_);
    lt->addSpacing(20);
    lt->addWidget(hora_);
    lt->addSpacing(20);
    lt->addWidget(nomeLoja_);
    raiz->addWidget(topo);

    auto* centro = new QHBoxLayout;
    centro->setContentsMargins(16, 12, 16, 12);
    centro->setSpacing(16);
    raiz->addLayout(centro, 1);

    // Left: the status area, the entry fields and the subtotal.
    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(12);
    centro->addLayout(esquerda, 1);

    auto* painelStatus = painelStatus_ = new QFrame(this);
    auto* ls = new QVBoxLayout(painelStatus);
    status_ = crieRotulo(QString(), painelStatus, 34, true);
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    mensagem_ = crieRotulo(QString(), painelStatus, 11, true);
    mensagem_->setStyleSheet(QStringLiteral("color: #FFD000; background: transparent;"));
    mensagem_->setWordWrap(true);
    ls->addWidget(status_, 1);
    ls->addWidget(mensagem_);
    ajuda_ = new QFrame(painelStatus);
    auto* la = new QVBoxLayout(ajuda_);
    QLabel* textoAjuda = crieRotulo(QStringLiteral("F1 Ajuda   F2 Cancelar cupom   F3 Documentos   F4 Registrar item\n"
                                                   "F5 Cancelar último item   F6 Cancelar item   F7 Lançamentos do caixa\n"
                                                   "F8 Cheques   F9 Vendedor   F10 Cliente   F11 Fechar cupom   F12 Sair\n"
                                                   "Alt+I Itens   Esc Limpar item   Ctrl+O Operador   Ctrl+P Ponto"),
                                    ajuda_, 10);
    la->addWidget(textoAjuda);
    ls->addWidget(ajuda_);
    esquerda->addWidget(painelStatus, 1);

    auto* entrada = new QFrame(this);
    entrada->setStyleSheet("background: transparent;");
    auto* le = new QGridLayout(entrada);
    le->setHorizontalSpacing(10);
    lCodigo_ = crieRotulo(QStringLiteral("Código"), entrada, 11);
    le->addWidget(lCodigo_, 0, 0);
    le->addWidget(crieRotulo(QStringLiteral("Descrição"), entrada, 11), 0, 1, 1, 2);
    tipoBico_ = crieRotulo(QStringLiteral("Tipo"), entrada, 11);
    le->addWidget(tipoBico_, 0, 3);
    le->addWidget(crieEdicao(CampoVenda::Cod, entrada, 200), 1, 0);
    le->addWidget(crieEdicao(CampoVenda::Desc, entrada, 0), 1, 1, 1, 2);
    le->addWidget(crieEdicao(CampoVenda::Tipo, entrada, 170), 1, 3);
    precoUnit_ = crieRotulo(QStringLiteral("Preço unitário"), entrada, 11);
    le->addWidget(precoUnit_, 2, 0);
    le->addWidget(crieRotulo(QStringLiteral("Quantidade"), entrada, 11), 2, 1);
    le->addWidget(crieRotulo(QStringLiteral("Total R$"), entrada, 11), 2, 2);
    le->addWidget(crieRotulo(QStringLiteral("Vendedor(a)"), entrada, 11), 2, 3);
    le->addWidget(crieEdicao(CampoVenda::VendaFinal, entrada, 200), 3, 0);
    le->addWidget(crieEdicao(CampoVenda::Qde, entrada, 0), 3, 1);
    le->addWidget(crieEdicao(CampoVenda::Total, entrada, 0), 3, 2);
    le->addWidget(crieEdicao(CampoVenda::VendedorITEM, entrada, 170), 3, 3);
    nomeVendedor_ = crieRotulo(QString(), entrada, 10);
    nomeVendedor_->setStyleSheet(QStringLiteral("color: silver; background: transparent;"));
    le->addWidget(nomeVendedor_, 4, 3);
    rotuloExcluir_ = crieRotulo(QStringLiteral("Entre com o número do ítem que será excluído:"), entrada, 11);
    le->addWidget(rotuloExcluir_, 4, 0, 1, 2);
    le->addWidget(crieEdicao(CampoVenda::ToDel, entrada, 120), 4, 2);
    for (CampoVenda c : {CampoVenda::VendaFinal, CampoVenda::Qde, CampoVenda::Total}) edicoes_[size_t(c)]->setAlignment(Qt::AlignRight);
    esquerda->addWidget(entrada);

    auto* painelSubTotal = painelSubTotal_ = new QFrame(this);
    auto* lst = new QGridLayout(painelSubTotal);
    lst->addWidget(crieRotulo(QStringLiteral("SUBTOTAL R$"), painelSubTotal, 16, true), 0, 0);
    subTotal_ = crieRotulo(QStringLiteral("0,00"), painelSubTotal, 40, true);
    subTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lst->addWidget(subTotal_, 0, 1, 2, 1);
    lst->addWidget(crieRotulo(QStringLiteral("Tributos aproximados R$"), painelSubTotal, 10), 1, 0);
    impostos_ = crieRotulo(QStringLiteral("0,00"), painelSubTotal, 12, true);
    lst->addWidget(impostos_, 2, 0);
    esquerda->addWidget(painelSubTotal);

    // Right: the item grid under its title with the item count.
    auto* direita = new QVBoxLayout;
    direita->setSpacing(0);
    centro->addLayout(direita);
    auto* titulo = titulo_ = new QFrame(this);
    titulo->setFixedHeight(35);
    auto* ltt = new QHBoxLayout(titulo);
    ltt->setContentsMargins(10, 0, 10, 0);
    ltt->addWidget(crieRotulo(QStringLiteral("ITENS DO CUPOM"), titulo, 12, true));
    ltt->addStretch(1);
    qdeItens_ = crieRotulo(QString(), titulo, 12, true);
    ltt->addWidget(qdeItens_);
    direita->addWidget(titulo);
    lista_ = new QTableWidget(this);
    lista_->setColumnCount(2);
    lista_->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral(" Descrição")});
    lista_->verticalHeader()->hide();
    lista_->horizontalHeader()->setFixedHeight(20);
    lista_->setColumnWidth(0, 48);
    lista_->horizontalHeader()->setStretchLastSection(true);
    lista_->setFixedWidth(560);
    lista_->setFocusPolicy(Qt::NoFocus);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setSelectionMode(QAbstractItemView::NoSelection);
    lista_->setShowGrid(false);
    lista_->setWordWrap(false);
    QFont fl(QStringLiteral("Courier New"));
    fl.setStyleHint(QFont::Monospace);
    fl.setPointSize(11);
    fl.setBold(true);
    lista_->setFont(fl);
    lista_->viewport()->installEventFilter(this);
    direita->addWidget(lista_, 1);

    if (const auto& area = servicosVendas().AreaAbastecimentos)
        if (QWidget* abastecimentos = area(this)) centro->insertWidget(0, abastecimentos);

    // Bottom bar: shift, operator, terminal, coupon and version.
    auto* baixo = baixo_ = new QFrame(this);
    baixo->setFixedHeight(24);
    auto* lb = new QHBoxLayout(baixo);
    lb->setContentsMargins(16, 0, 16, 0);
    caixa_ = crieRotulo(QString(), baixo, 9);
    funcResp_ = crieRotulo(QString(), baixo, 9);
    numeroECF_ = crieRotulo(QString(), baixo, 9);
    cupomNumero_ = crieRotulo(QString(), baixo, 9);
    versao_ = crieRotulo(QString(), baixo, 9);
    for (QLabel* l : {caixa_, funcResp_, numeroECF_, cupomNumero_}) {
        lb->addWidget(l);
        lb->addSpacing(30);
    }
    lb->addStretch(1);
    lb->addWidget(versao_);
    raiz->addWidget(baixo);
}

QLineEdit* TfrmVendas_Main::edicao(CampoVenda campo) const { return edicoes_[size_t(campo)]; }

void TfrmVendas_Main::atualizeLista() {
    const ListaItens& l = logica_->lista();
    const int linhas = l.linhas() - 1;
    lista_->setRowCount(linhas);
    const bool focada = logica_->foco() == CampoVenda::Lista;
    for (int r = 1; r <= linhas; ++r) {
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = lista_->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                lista_->setItem(r - 1, c, item);
            }
            item->setText(l.celula(c, r));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            const bool selecionada = l.emUso(r) && r == l.linhaAtual();
            item->setForeground(selecionada && focada ? QColor(Qt::black) : l.vermelha(r) ? CorCancelado : QColor(Qt::white));
            item->setBackground(selecionada && focada ? CorSelecao : selecionada ? corCampo() : cores_.listas);
        }
        lista_->setRowHeight(r - 1, l.altura(r));
    }
    if (linhas > 0) lista_->scrollToItem(lista_->item(qMax(0, l.linhaAtual() - 1), 0));
}

void TfrmVendas_Main::atualize() {
    if (atualizando_) return;
    atualizando_ = true;
    const EstadoMain& e = frmMain();
    for (size_t i = 1; i < edicoes_.size(); ++i) {
        QLineEdit* ed = edicoes_[i];
        if (!ed) continue;
        const CampoVenda c = CampoVenda(i);
        const EdicaoVenda& campo = logica_->campo(c);
        ed->setText(campo.texto);
        const bool foco = logica_->foco() == c;
        const QColor fundo = foco ? CorCampoFoco : corCampo();
        const QString cor = campo.habilitado ? QStringLiteral("white") : QStringLiteral("#8898A8");
        ed->setStyleSheet("QLineEdit { background: " + hex(fundo) + "; color: " + cor + "; padding: 0 6px; }");
    }
    lCodigo_->setText(logica_->lCodigo());
    tipoBico_->setText(logica_->TipoBico());
    precoUnit_->setText(logica_->PrecoUnit());
    nomeVendedor_->setText(logica_->lNomeVendedor());
    subTotal_->setText(logica_->PDV_SubTotal());
    subTotal_->setStyleSheet(QStringLiteral("background: transparent; color: %1;")
                                 .arg(logica_->CupomAbertoNaTela() ? hex(CorSubTotalAberto) : QStringLiteral("white")));
    impostos_->setText(logica_->PDV_Impostos());
    qdeItens_->setText(logica_->PDV_QdeItens());
    status_->setText(textoTela(logica_->PDV_StatusMSG()));
    mensagem_->setText(logica_->mensagemUsuario());
    modo_->setText(logica_->pnTreinamento());
    modo_->setVisible(logica_->pnTreinamentoVisivel());
    ajuda_->setVisible(logica_->ajudaComandosVisivel());
    nomeLoja_->setText(e.NomeFantasia);
    const QDateTime agora = relogio().agora();
    hora_->setText(agora.toString(QStringLiteral("HH:mm")));
    data_->setText(ReturnDiaSemanaCurto(agora.toString(QStringLiteral("dd/MM/yyyy"))) + ", " +
                   DataPorExtenso(agora.toString(QStringLiteral("dd/MM/yyyy"))));
    caixa_->setText(QStringLiteral("Caixa: ") + logica_->PDV_Caixa());
    funcResp_->setText(QStringLiteral("Operador: ") + logica_->PDV_FuncResp());
    numeroECF_->setText(QStringLiteral("PDV: %1").arg(e.NumeroPDV, 3, 10, QChar('0')));
    numeroECF_->setToolTip(logica_->PDV_NumeroECFHint());
    cupomNumero_->setText(QStringLiteral("Cupom: ") + logica_->PDV_CupomNumeroTexto());
    versao_->setText(e.VersaoSistema);
    const bool excluir = logica_->paginaOpcoes() == 1;
    edicoes_[size_t(CampoVenda::ToDel)]->setVisible(excluir);
    rotuloExcluir_->setVisible(excluir);
    atualizeLista();
    atualizando_ = false;
}

void TfrmVendas_Main::keyPressEvent(QKeyEvent* evento) {
    logica_->pressione(evento->key(), evento->modifiers(), evento->text());
    evento->accept();
}

bool TfrmVendas_Main::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(objeto, evento);
    if (objeto == lista_->viewport()) {
        const auto* m = static_cast<QMouseEvent*>(evento);
        const int linha = lista_->rowAt(int(m->position().y()));
        if (linha >= 0) logica_->ListaClick(linha + 1);
        return true;
    }
    for (size_t i = 1; i < edicoes_.size(); ++i) {
        if (edicoes_[i] != objeto) continue;
        if (logica_->campo(CampoVenda(i)).habilitado) logica_->focalize(CampoVenda(i));
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TfrmVendas_Main::closeEvent(QCloseEvent* evento) {
    // Alt+F4 never closes the screen; leaving the register or a stop of the program does.
    if (!logica_->fechada() && !ParadaSolicitada()) {
        evento->ignore();
        return;
    }
    logica_->FormCloseQuery();
    evento->accept();
    deleteLater();
}

TfrmVendas_Main* AbraTelaVendas(const TurnoVenda& turno, QWidget* pai, ResultadoAbertura* resultado) {
    if (TfrmVendas_Main* aberta = frmVendas_Main(); aberta && !aberta->logica().fechada()) {
        if (aberta->logica().turno().Chave != turno.Chave) aberta->logica().TroqueTurno(turno);
        aberta->raise();
        aberta->activateWindow();
        if (resultado) *resultado = ResultadoAbertura::Pronta;
        return aberta;
    }
    auto* tela = new TfrmVendas_Main(turno, pai);
    const ResultadoAbertura r = tela->logica().FormShow();
    if (resultado) *resultado = r;
    if (r != ResultadoAbertura::Pronta) {
        delete tela;
        return nullptr;
    }
    tela->atualize();
    tela->showFullScreen();
    tela->activateWindow();
    tela->setFocus();
    return tela;
}
