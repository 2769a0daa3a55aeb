#include "app/frmmain.h"

#include "app/menu_principal.h"
#include "common/controles.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/processos.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// What a window manager adds around a window, kept free on the screen.
constexpr int MolduraTitulo = 30;
constexpr int MolduraBorda = 4;

constexpr const char* DicasLuzes[] = {"Conexão PEMUPDV.FDB", "Conexão PEMUPDV_SERVER.FDB", "Conexão PEMUCOMM.FDB"};
constexpr const char* NomesLuzes[] = {"StPEMUPDV", "stPEMUPDV_Server", "StPEMU_COMM"};

QString semAtalho(QString legenda) { return legenda.remove('&'); }

}  // namespace

TfrmMain::TfrmMain(QWidget* pai) : QMainWindow(pai) {
    setWindowTitle(TituloDaAplicacao());
    setObjectName("frmMain");
    setMinimumSize(320, 240);

    auto* central = new QWidget(this);
    auto* linha = new QHBoxLayout(central);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    menuPanel_ = new QFrame(central);
    menuPanel_->setObjectName("MenuPanel");
    menuPanel_->setFixedWidth(220);
    menuPanel_->setStyleSheet(QStringLiteral("#MenuPanel { background: rgb(0, 37, 66); }"
                                             "QPushButton { color: white; background: transparent; "
                                             "text-align: left; border: none; padding: 6px; }"
                                             "QPushButton:hover { color: yellow; }"));
    auto* paginas = new QVBoxLayout(menuPanel_);
    paginas->setContentsMargins(0, 0, 0, 0);
    paginaMenu_ = new QWidget(menuPanel_);
    paginaMenu_->setObjectName("PaginaMenu");
    new QVBoxLayout(paginaMenu_);
    paginas->addWidget(paginaMenu_);
    paginaModulo_ = new QWidget(menuPanel_);
    paginaModulo_->setObjectName("PaginaModulo");
    // A module may label more keys than the menu: its buttons are a little closer.
    paginaModulo_->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 6px; }"));
    new QVBoxLayout(paginaModulo_);
    paginaModulo_->hide();
    paginas->addWidget(paginaModulo_);
    linha->addWidget(menuPanel_);

    auto* direita = new QVBoxLayout;
    auto* topo = new QFrame(central);
    topo->setObjectName("Panel1");
    topo->setStyleSheet(QStringLiteral("#Panel1 { background: rgb(34, 58, 76); } QLabel { color: white; }"));
    auto* topoLinha = new QHBoxLayout(topo);
    ativo_ = new QLabel(topo);
    ativo_->setObjectName("Ativo");
    identificacao_ = new QLabel(topo);
    identificacao_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    topoLinha->addWidget(ativo_, 1);
    topoLinha->addWidget(identificacao_);
    direita->addWidget(topo);
    // The module forms that live inside the main form (the open registers list) fill this area
    // through its layout.
    areaModulos_ = new QWidget(central);
    areaModulos_->setObjectName("AreaModulos");
    auto* modulos = new QVBoxLayout(areaModulos_);
    modulos->setContentsMargins(2, 2, 2, 2);
    direita->addWidget(areaModulos_, 1);
    linha->addLayout(direita, 1);
    setCentralWidget(central);

    status_ = new QLabel(this);
    status_->setObjectName("StatusLine");
    statusBar()->addWidget(status_, 1);
    // Shown while a report goes to a printer.
    comunicando_ = new QLabel(QStringLiteral("Comunicando..."), this);
    comunicando_->setObjectName("Comunicando");
    comunicando_->setVisible(false);
    statusBar()->addPermanentWidget(comunicando_);
    monteLuzes();
    monteMenus();

    connect(&frmMain(), &EstadoMain::luzMudou, this, [this](LuzConexao qual, bool ok) {
        pinteLuz(int(qual), ok ? EstadoLuz::Conectado : EstadoLuz::SemConexao);
    });
    connect(&frmMain(), &EstadoMain::statusMudou, status_, &QLabel::setText);
    connect(&frmMain(), &EstadoMain::comunicandoMudou, comunicando_, &QLabel::setVisible);
}

void TfrmMain::monteLuzes() {
    for (size_t i = 0; i < luzes_.size(); ++i) {
        luzes_[i] = new QLabel(this);
        luzes_[i]->setObjectName(NomesLuzes[i]);
        luzes_[i]->setFixedSize(14, 14);
        statusBar()->addPermanentWidget(luzes_[i]);
        pinteLuz(int(i), EstadoLuz::SemConexao);
    }
}

void TfrmMain::pinteLuz(int indice, EstadoLuz estado) {
    estadoLuzes_[size_t(indice)] = estado;
    QLabel* luz = luzes_[size_t(indice)];
    luz->setStyleSheet(QStringLiteral("background:%1; border:1px solid gray;")
                           .arg(estado == EstadoLuz::Conectado ? "lime" : "red"));
    // The hint says why a light is red and what to look at.
    QString motivo;
    switch (estado) {
    case EstadoLuz::Conectado: motivo = QStringLiteral("Conectado."); break;
    case EstadoLuz::SemConexao:
        motivo = QStringLiteral("Sem conexão. Verifique as configurações de acesso ao banco de dados "
                                "(BDCONFIG.SET) e o log BD do mês.");
        break;
    case EstadoLuz::NaoUtilizado:
        motivo = frmMain().ModoServidor
                     ? QStringLiteral("Não utilizado no modo servidor.")
                     : QStringLiteral("Banco de comunicação não habilitado nesta estação (arquivo FB_PEMUCOMM.ON "
                                      "ausente).");
        break;
    }
    luz->setToolTip(QString::fromUtf8(DicasLuzes[indice]) + '\n' + motivo);
}

void TfrmMain::monteMenus() {
    menuBar()->setObjectName("MainMenu");
    QHash<QString, QMenu*> menus;
    for (const EntradaMenu& entrada : EntradasMenu()) {
        QMenu*& menu = menus[entrada.menu];
        if (!menu) menu = menuBar()->addMenu(entrada.menu);
        QAction* acao = menu->addAction(entrada.legenda);
        acao->setShortcut(entrada.tecla);
        // The main form's own: a window above it (the sales screen, a dialog) keeps its keys.
        acao->setShortcutContext(Qt::WindowShortcut);
        connect(acao, &QAction::triggered, this, [this, &entrada] { AbraEntrada(entrada); });
        acoes_ << acao;
        if (!entrada.noPainel) continue;
        const QString tecla = entrada.tecla.toString(QKeySequence::NativeText);
        auto* botao = new QPushButton((tecla.isEmpty() ? QString() : tecla + QStringLiteral(" - ")) +
                                          semAtalho(entrada.legenda),
                                      paginaMenu_);
        botao->setFocusPolicy(Qt::NoFocus);
        botao->setCursor(Qt::PointingHandCursor);
        connect(botao, &QPushButton::clicked, acao, &QAction::trigger);
        paginaMenu_->layout()->addWidget(botao);
    }
    static_cast<QVBoxLayout*>(paginaMenu_->layout())->addStretch(1);
}

void TfrmMain::MostrePainelTeclas(const QList<BotaoPainel>& botoes) {
    QLayout* layout = paginaModulo_->layout();
    EsvazieLayout(layout);
    for (const BotaoPainel& b : botoes) {
        auto* botao = new QPushButton(b.legenda, paginaModulo_);
        botao->setFocusPolicy(Qt::NoFocus);
        botao->setCursor(Qt::PointingHandCursor);
        connect(botao, &QPushButton::clicked, this, [acao = b.acao] {
            if (acao) acao();
        });
        layout->addWidget(botao);
    }
    static_cast<QVBoxLayout*>(layout)->addStretch(1);
    paginaMenu_->setVisible(botoes.isEmpty());
    paginaModulo_->setVisible(!botoes.isEmpty());
}

QStringList TfrmMain::legendasPainel() const {
    QStringList legendas;
    const QWidget* pagina = paginaModulo_->isVisibleTo(menuPanel_) ? paginaModulo_ : paginaMenu_;
    const QLayout* layout = pagina->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (const auto* b = qobject_cast<const QPushButton*>(layout->itemAt(i)->widget())) legendas << b->text();
    return legendas;
}

bool TfrmMain::cliquePainel(const QString& legenda) {
    const QWidget* pagina = paginaModulo_->isVisibleTo(menuPanel_) ? paginaModulo_ : paginaMenu_;
    const QLayout* layout = pagina->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (auto* b = qobject_cast<QPushButton*>(layout->itemAt(i)->widget()); b && b->text() == legenda) {
            b->click();
            return true;
        }
    return false;
}

QAction* TfrmMain::acao(const QString& legenda) const {
    for (QAction* a : acoes_)
        if (semAtalho(a->text()) == legenda) return a;
    return nullptr;
}

void TfrmMain::HabiliteTeclasAtalho(bool ligadas) {
    const std::vector<EntradaMenu>& entradas = EntradasMenu();
    for (size_t i = 0; i < entradas.size(); ++i)
        acoes_[qsizetype(i)]->setShortcut(ligadas ? entradas[i].tecla : QKeySequence());
}

void TfrmMain::AbraEntrada(const EntradaMenu& entrada) {
    if (!entrada.abridor) {
        MostreMensagem(MensagemModuloIndisponivel(entrada));
        return;
    }
    ativo_->setText(entrada.modulo);
    moduloFixado_ = false;
    entrada.abridor(*this);
    if (!moduloFixado_) ativo_->clear();
}

void TfrmMain::FecharModulosAbertos(const QString& exceto) {
    for (QWidget* forma : areaModulos_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (forma->objectName() != exceto && forma->isVisible()) forma->close();
}

void TfrmMain::MostreModuloAtivo(const QString& legenda) {
    ativo_->setText(legenda);
    moduloFixado_ = true;
}

QString TfrmMain::moduloAtivo() const { return ativo_->text(); }

bool TfrmMain::AbrirCalculadora() {
    for (const char* programa : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(programa));
        if (!caminho.isEmpty() && ExecuteComando(caminho, {})) return true;
    }
    MostreMensagem(QStringLiteral("ATENÇÃO\r\rNenhuma calculadora foi encontrada neste computador."));
    return false;
}

void TfrmMain::ajusteATela(const QRect& area) {
    ajustado_ = true;
    const QRect livre = area.adjusted(MolduraBorda, MolduraTitulo, -MolduraBorda, -MolduraBorda);
    setMinimumSize(std::min(minimumWidth(), livre.width()), std::min(minimumHeight(), livre.height()));
    setGeometry(livre);
}

void TfrmMain::showEvent(QShowEvent* evento) {
    if (!ajustado_)
        if (const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
            ajusteATela(tela->availableGeometry());
    QMainWindow::showEvent(evento);
}

void TfrmMain::closeEvent(QCloseEvent* evento) {
    FinalizeSistema();
    evento->accept();
}
