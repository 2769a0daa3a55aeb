#include "fiscal/coupons/forms/frmlistacupom_main.h"

#include "common/area_trabalho.h"
#include "common/calendario.h"
#include "common/dialogs/frmcalendariodlg.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "fiscal/coupons/registros_cupons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace frm_lista_cupom {

QTableWidget* NovaGrade(const QStringList& cabecalhos, QWidget* pai) {
    auto* g = new QTableWidget(0, int(cabecalhos.size()), pai);
    g->setHorizontalHeaderLabels(cabecalhos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setDefaultSectionSize(18);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

// What a box does when it is left, changed or not (editingFinished only tells a change).
class AoSair final : public QObject {
public:
    AoSair(QLineEdit* caixa, std::function<void()> acao) : QObject(caixa), acao_(std::move(acao)) { caixa->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) acao_();
        return false;
    }

private:
    std::function<void()> acao_;
};

QLineEdit* Caixa(QFormLayout* f, const QString& rotulo, const QString& texto) {
    auto* e = new QLineEdit(texto);
    f->addRow(rotulo, e);
    return e;
}

}  // namespace frm_lista_cupom

using namespace frm_lista_cupom;

namespace frm_lista_cupom {
QPointer<TfrmListaCupom_Main> instancia;

// The list's own keys: the help line under the grid and the main window's side panel.
const QList<TeclaTela>& TeclasLista() {
    static const QList<TeclaTela> teclas = {
        {QStringLiteral("ESPAÇO - Localizar"), Qt::Key_Space, Qt::NoModifier},
        {QStringLiteral("Enter - Abrir"), Qt::Key_Return, Qt::NoModifier},
        {QStringLiteral("Ctrl+Enter - Editar"), Qt::Key_Return, Qt::ControlModifier},
        {QStringLiteral("Ctrl+S - Status"), Qt::Key_S, Qt::ControlModifier},
        {QStringLiteral("Ctrl+E - Nº do ECF"), Qt::Key_E, Qt::ControlModifier},
        {QStringLiteral("K - CheckSum"), Qt::Key_K, Qt::NoModifier},
        {QStringLiteral("Home - Primeira página"), Qt::Key_Home, Qt::NoModifier},
        {QStringLiteral("End - Última página"), Qt::Key_End, Qt::NoModifier},
        {QStringLiteral("Esc - Retornar"), Qt::Key_Escape, Qt::NoModifier},
    };
    return teclas;
}
}

TfrmListaCupom_Main::TfrmListaCupom_Main(std::unique_ptr<ListaCupons> lista) : lista_(std::move(lista)) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Cupons emitidos"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::NoFrame);
    // The grid takes no focus: the screen sees every key first.
    setFocusPolicy(Qt::StrongFocus);
    auto* v = new QVBoxLayout(this);
    grade_ = NovaGrade(ListaCupons::Cabecalhos(), this);
    grade_->viewport()->installEventFilter(this);
    // A row picked with the mouse is the selected coupon the keys act on.
    QObject::connect(grade_, &QTableWidget::cellClicked, this, [this](int linha, int) {
        if (linha >= 0 && linha < lista_->linhas.size()) lista_->selecionada = linha;
        setFocus();
    });
    v->addWidget(grade_, 1);
    filtro_ = new QLabel(this);
    v->addWidget(filtro_);
    QStringList legendas;
    for (const TeclaTela& t : TeclasLista()) legendas << t.legenda;
    auto* ajuda = new QLabel(legendas.join(QStringLiteral("   ")), this);
    ajuda->setWordWrap(true);
    v->addWidget(ajuda);
    setMinimumSize(700, 400);
    criePaineis();
    mostre();
}

TfrmListaCupom_Main::~TfrmListaCupom_Main() = default;

TfrmListaCupom_Main* TfrmListaCupom_Main::instancia() { return frm_lista_cupom::instancia; }

void TfrmListaCupom_Main::mostre() {
    const ListaCupons& lista = *lista_;
    grade_->setRowCount(int(lista.linhas.size()));
    for (int r = 0; r < lista.linhas.size(); ++r) grade_->setRowHeight(r, grade_->verticalHeader()->defaultSectionSize());
    for (int r = 0; r < lista.linhas.size(); ++r) {
        const LinhaListaCupom& l = lista.linhas[r];
        for (int c = 0; c < ListaCupons::Colunas; ++c) {
            auto* item = new QTableWidgetItem(l.celulas.value(c));
            if (l.divergencia) item->setForeground(Qt::red);
            else if (c == 7 && l.clienteAvulso) item->setForeground(QColor(128, 0, 0));
            if (c == 4 && l.ecfSemDigito) item->setBackground(Qt::yellow);
            grade_->setItem(r, c, item);
        }
    }
    grade_->selectRow(lista.selecionada);
    if (QTableWidgetItem* item = grade_->item(lista.selecionada, 0)) grade_->scrollToItem(item);
    grade_->resizeColumnsToContents();
    filtro_->setText(lista.DescrevaFiltros());
}

bool TfrmListaCupom_Main::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::KeyPress && objeto != grade_->viewport() && teclaPainel(objeto, static_cast<QKeyEvent*>(e))) return true;
    // A whole page fits the grid: the rows get lower rather than hide the last ones.
    if (objeto == grade_->viewport() && e->type() == QEvent::Resize) {
        const int altura = grade_->viewport()->height() / qMax(1, lista_->linhasPorPagina);
        grade_->verticalHeader()->setMinimumSectionSize(1);
        grade_->verticalHeader()->setDefaultSectionSize(qBound(12, altura, 18));
        for (int r = 0; r < grade_->rowCount(); ++r) grade_->setRowHeight(r, grade_->verticalHeader()->defaultSectionSize());
    }
    return QFrame::eventFilter(objeto, e);
}

bool TfrmListaCupom_Main::event(QEvent* e) {
    // The list's keys are its own, not the main menu's of the same window; Alt keeps the menus.
    if (e->type() == QEvent::ShortcutOverride && !(static_cast<QKeyEvent*>(e)->modifiers() & Qt::AltModifier)) {
        e->accept();
        return true;
    }
    return QFrame::event(e);
}

void TfrmListaCupom_Main::closeEvent(QCloseEvent* e) {
    QFrame::closeEvent(e);
    if (servicosAreaTrabalho().devolva) servicosAreaTrabalho().devolva(*this);
    frmMain().MostrarStatus({});
}

void TfrmListaCupom_Main::keyPressEvent(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier, alt = e->modifiers() & Qt::AltModifier;
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_F4 && alt) return;  // Alt+F4 does nothing here
    switch (lista_->Tecla(e->key(), ctrl, alt)) {
    case ListaCupons::Pedido::AbrirLeitura: abraCupom(false); break;
    case ListaCupons::Pedido::AbrirEdicao: abraCupom(true); break;
    case ListaCupons::Pedido::PainelBusca: abraBusca(); break;
    case ListaCupons::Pedido::PainelECF: abraPainelECF(); break;
    case ListaCupons::Pedido::Nenhum: break;
    }
    mostre();
}

void TfrmListaCupom_Main::abraCupom(bool edicao) {
    auto editor = std::make_unique<EditorCupom>();
    if (!editor->AbraCupom(lista_->chaveSelecionada(), !edicao || lista_->travado)) {
        MostreErro(QStringLiteral("Erro ao abrir informações do cupom selecionado."));
        return;
    }
    fechePaineis();
    delete painelCupom_.data();
    editor_ = std::move(editor);
    auto* painel = new TfrmEditCupom(*editor_, this);
    painel->aoFechar = [this] { fecheCupom(); };
    painelCupom_ = painel;
    // Over the list, as high as the screen lets it be.
    const int altura = qMin(height() - 8, qMax(painel->minimumHeight(), 620));
    painel->setGeometry(4, qMax(4, (height() - altura) / 2), width() - 8, altura);
    painel->show();
    painel->raise();
    painel->focaItens();
}

void TfrmListaCupom_Main::fecheCupom() {
    if (!painelCupom_) return;
    painelCupom_->hide();
    painelCupom_->deleteLater();
    // A deleted coupon leaves the window; otherwise the page reads again in place.
    lista_->AtualizeLista();
    mostre();
    setFocus();
}

namespace frm_lista_cupom {

// A panel over the list: it takes the focus when shown and hides itself when the focus goes
// anywhere else on the screen. The search panel can be dragged by its title.
class PainelSobreLista final : public QFrame {
public:
    PainelSobreLista(const QString& nome, const QString& titulo, QWidget* tela, bool arrastavel) : QFrame(tela), arrastavel_(arrastavel) {
        setObjectName(nome);
        setFrameShape(QFrame::Box);
        setLineWidth(2);
        setAutoFillBackground(true);
        // A click on the panel outside its boxes keeps the focus in it, not on the list below.
        setFocusPolicy(Qt::ClickFocus);
        auto* v = new QVBoxLayout(this);
        auto* barra = new QHBoxLayout;
        titulo_ = new QLabel(titulo, this);
        titulo_->setObjectName(nome + QStringLiteral("_Titulo"));
        titulo_->setStyleSheet(QStringLiteral("background: #1f4e79; color: white; font-weight: bold; padding: 3px"));
        titulo_->installEventFilter(this);
        barra->addWidget(titulo_, 1);
        fechar_ = new QPushButton(QStringLiteral("x"), this);
        fechar_->setFocusPolicy(Qt::NoFocus);
        fechar_->setFixedWidth(24);
        barra->addWidget(fechar_);
        v->addLayout(barra);
        corpo = new QFormLayout;
        v->addLayout(corpo);
        botoes = new QHBoxLayout;
        v->addLayout(botoes);
        hide();
    }
    QFormLayout* corpo;
    QHBoxLayout* botoes;
    QPushButton* fechar_;
    void abra(QWidget* foco) {
        if (!posicionado_) {
            adjustSize();
            const QWidget* tela = parentWidget();
            move(qMax(0, (tela->width() - width()) / 2), qMax(0, (tela->height() - height()) / 3));
            posicionado_ = true;
        }
        show();
        raise();
        foco->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(foco)) e->selectAll();
    }
    void proximo() { focusNextChild(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (objeto == titulo_ && arrastavel_) {
            if (e->type() == QEvent::MouseButtonPress) {
                inicioArraste_ = static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - pos();
                arrastando_ = true;
            } else if (e->type() == QEvent::MouseMove && arrastando_) {
                move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - inicioArraste_);
            } else if (e->type() == QEvent::MouseButtonRelease) {
                arrastando_ = false;
            }
        }
        return QFrame::eventFilter(objeto, e);
    }

private:
    QLabel* titulo_;
    bool arrastavel_, arrastando_ = false, posicionado_ = false;
    QPoint inicioArraste_;
};

}  // namespace frm_lista_cupom

void TfrmListaCupom_Main::criePaineis() {
    // The search panel "Filtros de listagem".
    busca_ = new PainelSobreLista(QStringLiteral("pnBusca"), QStringLiteral("Filtros de listagem"), this, true);
    QFormLayout* f = busca_->corpo;
    FiltrosListaCupom& fl = lista_->filtros;
    const auto caixaMarcada = [&](const QString& rotulo, QWidget* caixa, bool comMarca) {
        auto* h = new QHBoxLayout;
        h->addWidget(caixa);
        if (comMarca) {
            auto* marca = new QLabel(QStringLiteral("●"), busca_);
            marca->setToolTip(QStringLiteral("Filtro em utilização"));
            marca->setStyleSheet(QStringLiteral("color: red"));
            h->addWidget(marca);
            marcas_ << marca;
        }
        f->addRow(rotulo, h);
        vigie(caixa);
    };
    const auto caixa = [this](const QString& nome, int maximo) {
        auto* e = new QLineEdit(busca_);
        e->setObjectName(nome);
        e->setMaxLength(maximo);
        return e;
    };
    buscaDe_ = caixa(QStringLiteral("pnBusca_de"), 10);
    buscaAte_ = caixa(QStringLiteral("pnBusca_Ate"), 10);
    buscaCupom_ = caixa(QStringLiteral("pnBusca_Cupom"), 8);
    buscaCupom_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), buscaCupom_));
    buscaECF_ = caixa(QStringLiteral("pnBusca_ECF"), 3);
    buscaECF_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), buscaECF_));
    buscaCliente_ = caixa(QStringLiteral("pnBusca_Cliente"), 60);
    buscaTipo_ = new QComboBox(busca_);
    buscaTipo_->setObjectName(QStringLiteral("pnBusca_Tipo"));
    buscaTipo_->addItems(ComparacoesBusca());
    buscaValor_ = caixa(QStringLiteral("pnBusca_Valor"), 10);
    buscaValor_->setAlignment(Qt::AlignRight);
    buscaValor_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), buscaValor_));
    caixaMarcada(QStringLiteral("Período: de"), buscaDe_, false);
    caixaMarcada(QStringLiteral("até"), buscaAte_, true);
    caixaMarcada(QStringLiteral("Cupom"), buscaCupom_, true);
    caixaMarcada(QStringLiteral("ECF"), buscaECF_, true);
    caixaMarcada(QStringLiteral("Cliente"), buscaCliente_, true);
    caixaMarcada(QStringLiteral("Valor"), buscaTipo_, false);
    caixaMarcada(QString(), buscaValor_, true);
    descricao_ = new QLabel(busca_);
    descricao_->setObjectName(QStringLiteral("pnBusca_Filtro"));
    descricao_->setWordWrap(true);
    descricao_->setMinimumWidth(340);
    f->addRow(descricao_);
    const auto botao = [](PainelSobreLista* p, const QString& texto, const QString& dica) {
        auto* b = new QPushButton(texto, p);
        b->setToolTip(dica);
        b->setFocusPolicy(Qt::NoFocus);
        p->botoes->addWidget(b);
        return b;
    };
    buscaAplicar_ = botao(busca_, QStringLiteral("F4 - Aplicar"), QStringLiteral("Aplicar filtros (F4)"));
    buscaLimpar_ = botao(busca_, QStringLiteral("F2 - Limpar filtros"), QStringLiteral("Limpar filtros (F2)"));
    QPushButton* buscaRetornar = botao(busca_, QStringLiteral("Esc - Retornar"), QStringLiteral("Retornar (ESC)"));
    const QList<QPair<QLineEdit*, QString FiltrosListaCupom::*>> caixas = {
        {buscaDe_, &FiltrosListaCupom::de},           {buscaAte_, &FiltrosListaCupom::ate},     {buscaCupom_, &FiltrosListaCupom::cupom},
        {buscaECF_, &FiltrosListaCupom::ecf},         {buscaCliente_, &FiltrosListaCupom::cliente}, {buscaValor_, &FiltrosListaCupom::valor}};
    for (const auto& [c, campo] : caixas)
        new AoSair(c, [this, &fl, c = c, campo = campo] {
            fl.*campo = c->text();
            lista_->SaiaCaixaBusca(campo);
            c->setText(fl.*campo);
            atualizeMarcas();
        });
    QObject::connect(buscaTipo_, &QComboBox::currentTextChanged, this, [this](const QString& texto) {
        lista_->filtros.comparacao = texto;
        atualizeMarcas();
    });
    QObject::connect(buscaAplicar_, &QPushButton::clicked, this, [this] { apliqueBusca(); });
    QObject::connect(buscaLimpar_, &QPushButton::clicked, this, [this] {
        lista_->LimpeFiltros();
        mostreBusca();
        if (busca_->isVisible()) buscaDe_->setFocus();
        mostre();
    });
    QObject::connect(buscaRetornar, &QPushButton::clicked, this, [this] { fechePaineis(); });
    QObject::connect(busca_->fechar_, &QPushButton::clicked, this, [this] { fechePaineis(); });

    // The ECF-number panel "Alteração do número do ECF".
    painelECF_ = new PainelSobreLista(QStringLiteral("pnEditECF"), QStringLiteral("Alteração do número do ECF"), this, false);
    const auto caixaECF = [this](const QString& rotulo, const QString& nome, int maximo) {
        auto* e = new QLineEdit(painelECF_);
        e->setObjectName(nome);
        e->setMaxLength(maximo);
        painelECF_->corpo->addRow(rotulo, e);
        vigie(e);
        return e;
    };
    ecfDe_ = caixaECF(QStringLiteral("Período: de"), QStringLiteral("pnEditECF_De"), 10);
    ecfAte_ = caixaECF(QStringLiteral("até"), QStringLiteral("pnEditECF_Ate"), 10);
    ecfCupomDe_ = caixaECF(QStringLiteral("Cupom: de"), QStringLiteral("pnEditECF_CFDe"), 10);
    ecfCupomAte_ = caixaECF(QStringLiteral("até"), QStringLiteral("pnEditECF_CFAte"), 10);
    ecfNumeroDe_ = caixaECF(QStringLiteral("Número do ECF:  de"), QStringLiteral("pnEditECF_ECFDe"), 2);
    ecfNumeroPara_ = caixaECF(QStringLiteral("para"), QStringLiteral("pnEditECF_ECFPara"), 2);
    ecfAplicar_ = botao(painelECF_, QStringLiteral("F4 - Aplicar"), QStringLiteral("Aplicar (F4)"));
    QPushButton* ecfRetornar = botao(painelECF_, QStringLiteral("Esc - Retornar"), QStringLiteral("Retornar (ESC)"));
    PainelTrocaECF& p = lista_->painelECF;
    const QList<QPair<QLineEdit*, QString PainelTrocaECF::*>> caixasECF = {
        {ecfDe_, &PainelTrocaECF::de},           {ecfAte_, &PainelTrocaECF::ate},         {ecfCupomDe_, &PainelTrocaECF::cupomDe},
        {ecfCupomAte_, &PainelTrocaECF::cupomAte}, {ecfNumeroDe_, &PainelTrocaECF::ecfDe}, {ecfNumeroPara_, &PainelTrocaECF::ecfPara}};
    for (const auto& [c, campo] : caixasECF)
        new AoSair(c, [this, &p, c = c, campo = campo] {
            if (!painelECF_->isVisible()) return;
            p.*campo = c->text();
            lista_->SaiaCaixaECF(campo);
            c->setText(p.*campo);
        });
    QObject::connect(ecfAplicar_, &QPushButton::clicked, this, [this] { apliqueTrocaECF(); });
    QObject::connect(ecfRetornar, &QPushButton::clicked, this, [this] { fechePaineis(); });
    QObject::connect(painelECF_->fechar_, &QPushButton::clicked, this, [this] { fechePaineis(); });

    vigie(busca_);
    vigie(painelECF_);
    // A panel hides itself when the focus goes elsewhere on the screen (a message box over it
    // is not elsewhere).
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        if (!agora || (agora != this && !isAncestorOf(agora))) return;
        // A click on a panel outside its boxes leaves the focus in the box it was in.
        if (antes && agora->isAncestorOf(antes) && (agora == busca_ || agora == painelECF_ || agora == painelCupom_)) {
            antes->setFocus();
            return;
        }
        if (painelCupom_ && painelCupom_->isVisible() && agora == this)
            QTimer::singleShot(0, this, [this] {
                if (painelCupom_ && painelCupom_->isVisible() && hasFocus() && !painelCupom_->feche()) painelCupom_->focaItens();
            });
        for (PainelSobreLista* painel : {busca_, painelECF_})
            if (painel->isVisible() && agora != painel && !painel->isAncestorOf(agora)) fechePainel(painel);
    });
}

const QStringList& TfrmListaCupom_Main::ComparacoesBusca() {
    static const QStringList lista = {QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<=")};
    return lista;
}

void TfrmListaCupom_Main::vigie(QWidget* caixa) { caixa->installEventFilter(this); }

QWidget* TfrmListaCupom_Main::painelAberto() const {
    for (QWidget* painel : {static_cast<QWidget*>(busca_), static_cast<QWidget*>(painelECF_)})
        if (painel && painel->isVisible()) return painel;
    return nullptr;
}

void TfrmListaCupom_Main::fechePainel(QWidget* painel) {
    if (!painel->isVisible()) return;
    painel->hide();
    // The ECF panel forgets what was typed; the search keeps its filters for the next step.
    if (painel == painelECF_) {
        lista_->painelECF = {};
        for (QLineEdit* e : {ecfDe_, ecfAte_, ecfCupomDe_, ecfCupomAte_, ecfNumeroDe_, ecfNumeroPara_}) e->clear();
    }
}

void TfrmListaCupom_Main::fechePaineis() {
    for (QWidget* painel : {static_cast<QWidget*>(busca_), static_cast<QWidget*>(painelECF_)}) fechePainel(painel);
    setFocus();
}

void TfrmListaCupom_Main::mostreBusca() {
    const FiltrosListaCupom& fl = lista_->filtros;
    buscaDe_->setText(fl.de);
    buscaAte_->setText(fl.ate);
    buscaCupom_->setText(fl.cupom);
    buscaECF_->setText(fl.ecf);
    buscaCliente_->setText(fl.cliente);
    const int tipo = ComparacoesBusca().indexOf(fl.comparacao.trimmed());
    buscaTipo_->setCurrentIndex(tipo >= 0 ? tipo : ComparacoesBusca().indexOf(QStringLiteral("=")));
    buscaValor_->setText(fl.valor);
    atualizeMarcas();
}

void TfrmListaCupom_Main::atualizeMarcas() {
    const MarcasFiltrosCupom m = lista_->Marcas();
    const bool acesas[] = {m.periodo, m.cupom, m.ecf, m.cliente, m.valor};
    for (int i = 0; i < marcas_.size(); ++i) marcas_[i]->setVisible(acesas[i]);
    descricao_->setText(lista_->DescrevaFiltros());
    filtro_->setText(lista_->DescrevaFiltros());
    // A longer description makes the panel taller where it stands.
    busca_->resize(busca_->width(), busca_->sizeHint().height());
}

void TfrmListaCupom_Main::leiaBusca() {
    FiltrosListaCupom& fl = lista_->filtros;
    fl.de = buscaDe_->text().trimmed();
    fl.ate = buscaAte_->text().trimmed();
    fl.cupom = buscaCupom_->text();
    fl.ecf = buscaECF_->text();
    fl.cliente = buscaCliente_->text().toUpper();
    fl.comparacao = buscaTipo_->currentText();
    fl.valor = buscaValor_->text();
}

void TfrmListaCupom_Main::apliqueBusca() {
    if (!buscaAplicar_->isEnabled()) return;
    leiaBusca();
    for (QString FiltrosListaCupom::*campo : {&FiltrosListaCupom::de, &FiltrosListaCupom::cupom, &FiltrosListaCupom::ecf,
                                               &FiltrosListaCupom::cliente, &FiltrosListaCupom::valor})
        lista_->SaiaCaixaBusca(campo);
    mostreBusca();
    if (!lista_->Marcas().algum() && !(DataValida(lista_->filtros.de) && DataValida(lista_->filtros.ate))) {
        lista_->Aplicar();
        fechePaineis();
        mostre();
        return;
    }
    buscaAplicar_->setEnabled(false);
    buscaLimpar_->setEnabled(false);
    lista_->Aplicar();
    buscaAplicar_->setEnabled(true);
    buscaLimpar_->setEnabled(true);
    mostre();
    buscaDe_->setFocus();
    buscaDe_->selectAll();
}

void TfrmListaCupom_Main::apliqueTrocaECF() {
    PainelTrocaECF& p = lista_->painelECF;
    p = {ecfDe_->text().trimmed(), ecfAte_->text().trimmed(), ecfCupomDe_->text(), ecfCupomAte_->text(), ecfNumeroDe_->text(), ecfNumeroPara_->text()};
    const bool feito = lista_->AplicarTrocaECF();
    mostre();
    if (feito) {
        fechePaineis();
        return;
    }
    // The boxes as the checks left them, and the focus where the last message sent it.
    ecfDe_->setText(p.de), ecfAte_->setText(p.ate), ecfCupomDe_->setText(p.cupomDe), ecfCupomAte_->setText(p.cupomAte);
    ecfNumeroDe_->setText(p.ecfDe), ecfNumeroPara_->setText(p.ecfPara);
    const QMap<QString, QLineEdit*> foco = {{QStringLiteral("de"), ecfDe_},          {QStringLiteral("cupomDe"), ecfCupomDe_},
                                            {QStringLiteral("cupomAte"), ecfCupomAte_}, {QStringLiteral("ecfDe"), ecfNumeroDe_},
                                            {QStringLiteral("ecfPara"), ecfNumeroPara_}};
    QLineEdit* alvo = foco.value(lista_->focoPainelECF, ecfDe_);
    alvo->setFocus();
    alvo->selectAll();
}

void TfrmListaCupom_Main::abraBusca() {
    lista_->posicoesEncontradas.clear();
    fechePainel(painelECF_);
    mostreBusca();
    busca_->abra(buscaDe_);
}

void TfrmListaCupom_Main::abraPainelECF() {
    fechePainel(busca_);
    painelECF_->abra(ecfDe_);
}

// The keys of the form while a panel's box has the focus: the form sees them first.
bool TfrmListaCupom_Main::teclaPainel(QObject* caixa, QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (e->key()) {
    case Qt::Key_Space:
        if (mods != Qt::NoModifier) return false;
        if (busca_->isVisible()) buscaDe_->setFocus(), buscaDe_->selectAll();
        else abraBusca();
        return true;
    case Qt::Key_F4:
        if (mods != Qt::NoModifier) return true;
        if (painelECF_->isVisible() && ecfAplicar_->isEnabled()) apliqueTrocaECF();
        else if (busca_->isVisible() && buscaAplicar_->isEnabled()) apliqueBusca();
        return true;
    case Qt::Key_F2:
        if (busca_->isVisible()) buscaLimpar_->click();
        return true;
    case Qt::Key_Escape:
        fechePaineis();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* painel = static_cast<PainelSobreLista*>(painelAberto())) painel->proximo();
        return true;
    case Qt::Key_C:
        // The calendar on the date boxes, C of either case.
        if (mods & ~Qt::ShiftModifier) return false;
        if (caixa == buscaDe_ || caixa == buscaAte_ || caixa == ecfDe_ || caixa == ecfAte_) {
            auto* e2 = static_cast<QLineEdit*>(caixa);
            const QString titulo = caixa == buscaDe_ || caixa == ecfDe_ ? QStringLiteral("Início do período")
                                   : caixa == buscaAte_               ? QStringLiteral("Final do período")
                                                                      : QStringLiteral("Fim do período");
            QString escolhida;
            if (TfrmCalendarioDlg::SelecioneData(titulo, e2->text(), escolhida) == 1 && !escolhida.isEmpty()) {
                e2->setText(escolhida);
                static_cast<PainelSobreLista*>(painelAberto())->proximo();
            }
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TfrmListaCupom_Main::Execute() {
    if (!ListaCupons::LibereAbertura(ListaCupons::AcessoRelatoriosRestrito())) return;
    if (TfrmListaCupom_Main* aberta = instancia()) {
        aberta->raise();
        aberta->setFocus();
        return;
    }
    frmMain().MostrarStatus(QStringLiteral("Cupons emitidos"));
    if (!ConcluaMudancaCupons())
        MostreErro(QStringLiteral("Uma alteração anterior dos cupons não pôde ser concluída! Verifique o espaço em disco e tente novamente."));
    const QScreen* tela = QGuiApplication::primaryScreen();
    auto lista = std::make_unique<ListaCupons>(ListaCupons::LinhasPorPaginaTela(tela ? tela->geometry().height() : 0));
    lista->modoContingencia = false;
    lista->PosicioneLista(0);
    auto* forma = new TfrmListaCupom_Main(std::move(lista));
    frm_lista_cupom::instancia = forma;
    if (!ExibaNaAreaTrabalho(forma, QStringLiteral("Cupons emitidos"), QLatin1String(NomeForma), TeclasLista())) frmMain().MostrarStatus({});
}

TfrmEditCupom::TfrmEditCupom(EditorCupom& editor, QWidget* tela) : QFrame(tela), editor_(editor), linha_(editor) {
    setObjectName(QLatin1String(NomeForma));
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus);  // a click on the panel is not a click on the list
    setWindowTitle(QStringLiteral("C U P O M     F I S C A L"));
    auto* v = new QVBoxLayout(this);
    titulo_ = new QLabel(this);
    v->addWidget(titulo_);
    auto* g = new QGridLayout;
    v->addLayout(g);
    int linha = 0, coluna = 0;
    const auto caixa = [&](const QString& rotulo) {
        auto* e = new QLineEdit(this);
        g->addWidget(new QLabel(rotulo, this), linha, coluna);
        g->addWidget(e, linha, coluna + 1);
        coluna += 2;
        if (coluna >= 8) coluna = 0, ++linha;
        return e;
    };
    cupom_ = caixa(QStringLiteral("Nº"));
    ecf_ = caixa(QStringLiteral("N   ECF"));
    data_ = caixa(QStringLiteral("Data:"));
    hora_ = caixa(QStringLiteral("Hora:"));
    turno_ = caixa(QStringLiteral("Turno"));
    responsavel_ = caixa(QStringLiteral("Responsável"));
    cliente_ = caixa(QStringLiteral("Cliente"));
    cpfcnpj_ = caixa(QStringLiteral("CPF/CNPJ"));
    placa_ = caixa(QStringLiteral("Placa"));
    km_ = caixa(QStringLiteral("Odômetro"));
    situacao_ = caixa(QStringLiteral("Situação do CF"));
    tipo_ = caixa(QStringLiteral("Tipo"));
    valor_ = caixa(QStringLiteral("Valor R$"));
    dataReducao_ = caixa(QStringLiteral("Data movimento:"));
    numeroReducao_ = caixa(QStringLiteral("N   Redução"));
    turno_->setReadOnly(true);
    itens_ = NovaGrade({QStringLiteral("Ítem"), QStringLiteral("Código de barras"), QStringLiteral("Descrição"), QStringLiteral("Quantidade"),
                        QStringLiteral("Preço R$"), QStringLiteral("Total R$"), QStringLiteral("Desc/Acres R$"), QStringLiteral("ST")},
                       this);
    itens_->setFocusPolicy(Qt::StrongFocus);
    v->addWidget(itens_, 1);
    // The edit line: one box under each visible column of the grid.
    painelLinha_ = new QWidget(this);
    painelLinha_->setObjectName(QStringLiteral("pnEditCupom_Edit"));
    auto* h = new QHBoxLayout(painelLinha_);
    h->setContentsMargins(0, 0, 0, 0);
    using C = LinhaItemCupom::Caixa;
    const struct {
        C caixa;
        const char* nome;
        int largura;  // in characters
    } caixas[] = {{C::Item, "pnEditCupom_EditItem", 4},         {C::CodBarras, "pnEditCupom_EditCodBarras", 15},
                  {C::Descricao, "pnEditCupom_EditDescricao", 0}, {C::Quantidade, "pnEditCupom_EditQDE", 10},
                  {C::Preco, "pnEditCupom_EditPco", 9},           {C::Total, "pnEditCupom_EditTotal", 10},
                  {C::Desconto, "pnEditCupom_EditDesc", 9},       {C::Situacao, "pnEditCupom_EditSit", 2}};
    for (const auto& c : caixas) {
        auto* e = new QLineEdit(painelLinha_);
        e->setObjectName(QLatin1String(c.nome));
        if (c.largura > 0) e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (c.largura + 1) + 12);
        if (c.caixa != C::Item && c.caixa != C::CodBarras && c.caixa != C::Descricao) e->setAlignment(Qt::AlignRight);
        h->addWidget(e, c.largura > 0 ? 0 : 1);
        e->installEventFilter(this);
        QObject::connect(e, &QLineEdit::textEdited, this, [this, e, c](const QString& texto) {
            linha_.Altere(c.caixa, texto);
            if (c.caixa == C::Descricao || c.caixa == C::Total) mostreLinha();
            editor_.modificado = true;
            Q_UNUSED(e);
        });
        caixasLinha_.append({c.caixa, e});
    }
    legendaSituacao_ = new QLabel(QStringLiteral("\"N\" Normal  \"C\" Cancelado"), painelLinha_);
    h->addWidget(legendaSituacao_);
    v->addWidget(painelLinha_);
    painelLinha_->hide();
    totais_ = new QLabel(this);
    v->addWidget(totais_);
    // A read-only coupon offers only what looks at it.
    auto* ajuda = new QLabel(editor_.somenteLeitura ? QStringLiteral("V - vendedor   K - CheckSum   Esc - Retornar")
                                                    : QStringLiteral("F4 - Salvar   F2 - Novo   F8 - Excluir   Insert - novo ítem   Enter - alterar ítem   "
                                                                     "Del - excluir ítem   C - cancelar/restaurar ítem   V - vendedor   K - CheckSum   "
                                                                     "Esc - Retornar"),
                             this);
    ajuda->setWordWrap(true);
    v->addWidget(ajuda);
    // "Retornar", with "Salvar" beside it only when the coupon can be changed.
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    if (!editor_.somenteLeitura) {
        auto* salvar = new QPushButton(QStringLiteral("F4 - Salvar"), this);
        salvar->setFocusPolicy(Qt::NoFocus);
        QObject::connect(salvar, &QPushButton::clicked, this, [this] {
            QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
            keyPressEvent(&f4);
        });
        botoes->addWidget(salvar);
    }
    auto* retornar = new QPushButton(QStringLiteral("Esc - Retornar"), this);
    retornar->setFocusPolicy(Qt::NoFocus);
    QObject::connect(retornar, &QPushButton::clicked, this, [this] { feche(); });
    botoes->addWidget(retornar);
    v->addLayout(botoes);
    setMinimumSize(560, 400);
    resize(980, 620);
    for (QLineEdit* c : {data_, dataReducao_, turno_, responsavel_, cliente_, cpfcnpj_}) c->installEventFilter(this);
    itens_->installEventFilter(this);
    if (!editor_.somenteLeitura) editor_.CarregueTurnosDoDia();
    mostre();
    itens_->setFocus();
}

bool TfrmEditCupom::eventFilter(QObject* objeto, QEvent* evento) {
    // The grid would take the letters for its own search: the item keys reach the panel first.
    if (objeto == itens_ && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_V || tecla->key() == Qt::Key_K || tecla->key() == Qt::Key_C) {
            keyPressEvent(tecla);
            return true;
        }
    }
    if (objeto == itens_ && evento->type() == QEvent::FocusIn && linha_.visivel && !movendoFoco_) {
        // The edit line lost the focus to the grid: it is hidden and cleared.
        linha_.Esc();
        mostreLinha();
    }
    if (caixaDaLinha(objeto) != LinhaItemCupom::Caixa::Nenhuma) return linhaItem(objeto, evento);
    if (!editor_.somenteLeitura && cabecalho(objeto, evento)) return true;
    return QFrame::eventFilter(objeto, evento);
}

// The header boxes' own rules: the pick lists, the calendar and the checks on leaving.
bool TfrmEditCupom::cabecalho(QObject* objeto, QEvent* evento) {
    EditorCupom& e = editor_;
    auto* caixa = qobject_cast<QLineEdit*>(objeto);
    if (!caixa) return false;
    if (evento->type() == QEvent::FocusIn) {
        textoAoEntrar_ = caixa->text();
        return false;
    }
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if ((caixa == data_ || caixa == dataReducao_) && tecla == Qt::Key_C) {
            QString data = caixa->text();
            if (EditorCupom::EscolhaDataCalendario(data)) {
                caixa->setText(data);
                focusNextChild();
            }
            return true;
        }
        if (caixa == turno_ && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down || tecla == Qt::Key_Up)) {
            if (e.turnoEditavel && e.EscolhaTurno()) {
                mostre();
                focusNextChild();
            }
            return true;
        }
        return false;
    }
    if (evento->type() != QEvent::FocusOut) return false;
    const bool mudou = caixa->text() != textoAoEntrar_;
    if (caixa == responsavel_) {
        if (mudou) {
            e.AltereResponsavel(caixa->text());
            mostre();
        }
        return false;
    }
    leiaCampos();
    if (caixa == data_) e.SaiaData();
    else if (caixa == dataReducao_ && !e.dataReducao.trimmed().isEmpty()) e.dataReducao = AjusteData(e.dataReducao);
    else if (caixa == cliente_ && mudou) e.AltereCliente(caixa->text());
    else if (caixa == cpfcnpj_) e.SaiaCPFCNPJ();
    mostre();
    return false;
}

LinhaItemCupom::Caixa TfrmEditCupom::caixaDaLinha(QObject* objeto) const {
    for (const auto& [caixa, e] : caixasLinha_)
        if (e == objeto) return caixa;
    return LinhaItemCupom::Caixa::Nenhuma;
}

bool TfrmEditCupom::linhaItem(QObject* objeto, QEvent* evento) {
    const LinhaItemCupom::Caixa caixa = caixaDaLinha(objeto);
    if (evento->type() == QEvent::FocusIn) {
        // A click or Tab into another box: the rules of leaving the box the line is in first.
        if (!movendoFoco_ && linha_.visivel && caixa != linha_.foco) {
            linha_.Va(caixa);
            mostreLinha();
        }
        return false;
    }
    if (evento->type() == QEvent::ShortcutOverride) {
        evento->accept();
        return true;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(evento);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        linha_.Enter();
        break;
    case Qt::Key_Escape:
        linha_.Esc();
        break;
    default:
        if (k->text().isEmpty() || !k->text().at(0).isPrint()) return false;
        if (caixa == LinhaItemCupom::Caixa::Situacao) {
            linha_.TecleSituacao(k->text().at(0));
            editor_.modificado = true;
            break;
        }
        if (!LinhaItemCupom::TeclaAceita(caixa, k->text().at(0))) return true;
        return false;
    }
    mostre();
    return true;
}

void TfrmEditCupom::mostreLinha() {
    painelLinha_->setVisible(linha_.visivel);
    for (const auto& [caixa, e] : caixasLinha_) {
        const QString& texto = caixa == LinhaItemCupom::Caixa::Item        ? linha_.item
                               : caixa == LinhaItemCupom::Caixa::CodBarras  ? linha_.codBarras
                               : caixa == LinhaItemCupom::Caixa::Descricao  ? linha_.descricao
                               : caixa == LinhaItemCupom::Caixa::Quantidade ? linha_.quantidade
                               : caixa == LinhaItemCupom::Caixa::Preco      ? linha_.preco
                               : caixa == LinhaItemCupom::Caixa::Total      ? linha_.total
                               : caixa == LinhaItemCupom::Caixa::Desconto   ? linha_.desconto
                                                                            : linha_.situacao;
        if (e->text() != texto) e->setText(texto);
        // A line follows its quantity or its total: the other one is grey and out of reach.
        const bool soLeitura = (caixa == LinhaItemCupom::Caixa::Quantidade && !linha_.quantidadeEditavel) ||
                               (caixa == LinhaItemCupom::Caixa::Total && !linha_.totalEditavel);
        e->setReadOnly(soLeitura);
        e->setFocusPolicy(soLeitura ? Qt::NoFocus : Qt::StrongFocus);
        e->setStyleSheet(soLeitura ? QStringLiteral("background: lightgray") : QString());
    }
    legendaSituacao_->setVisible(linha_.foco == LinhaItemCupom::Caixa::Situacao);
    movendoFoco_ = true;
    if (!linha_.visivel) {
        if (!itens_->hasFocus()) itens_->setFocus();
    } else {
        for (const auto& [caixa, e] : caixasLinha_)
            if (caixa == linha_.foco && !e->hasFocus()) {
                e->setFocus();
                e->selectAll();
            }
    }
    movendoFoco_ = false;
}

void TfrmEditCupom::mostre() {
    const EditorCupom& e = editor_;
    titulo_->setText(e.titulo + (e.somenteLeitura ? QStringLiteral("   (somente leitura)") : QString()) +
                     (e.denegado ? QStringLiteral("   NFe com uso denegado") : QString()));
    const QList<QPair<QLineEdit*, QString>> campos = {{cupom_, e.cupom}, {ecf_, e.ecf}, {data_, e.data}, {hora_, e.hora},
                                                      {turno_, e.turno}, {responsavel_, e.responsavel}, {cliente_, e.cliente}, {cpfcnpj_, e.cpfcnpj},
                                                      {placa_, e.placa}, {km_, e.km}, {situacao_, e.situacao}, {tipo_, e.tipoDesconto},
                                                      {valor_, e.valorDesconto}, {dataReducao_, e.dataReducao},
                                                      {numeroReducao_, e.numeroReducao}};
    for (const auto& [caixa, texto] : campos) {
        caixa->setText(texto);
        caixa->setReadOnly(e.somenteLeitura || caixa == turno_);
    }
    itens_->setRowCount(int(e.itens.size()));
    for (int r = 0; r < e.itens.size(); ++r) {
        const LinhaItemEditor& l = e.itens[r];
        const QStringList c = {l.numero, l.codigoBarras, l.descricao, ValorToTextoMilhar(3, l.quantidade), ValorToTextoMilhar(3, l.preco),
                               ValorToTextoMilhar(2, l.total), ValorToTextoMilhar(2, l.descAcres), l.cancelado ? QStringLiteral("C") : QStringLiteral("N")};
        for (int k = 0; k < c.size(); ++k) {
            auto* item = new QTableWidgetItem(c[k]);
            if (l.cancelado) item->setForeground(Qt::red);
            itens_->setItem(r, k, item);
        }
    }
    itens_->resizeColumnsToContents();
    mostreLinha();
    totais_->setText(QStringLiteral("Venda Líquida R$ %1   Venda Bruta R$ %2   GT Inicial (ECF) %3   GT Final (ECF) %4   Diferença GT R$ %5")
                         .arg(ValorToTextoMilhar(2, e.vendaLiquida), ValorToTextoMilhar(2, e.vendaBruta), ValorToTextoMilhar(2, e.gtInicial),
                              ValorToTextoMilhar(2, e.gtFinal), ValorToTextoMilhar(2, e.diferencaGT)));
}

void TfrmEditCupom::leiaCampos() {
    EditorCupom& e = editor_;
    if (e.somenteLeitura) return;
    const QList<QPair<QLineEdit*, QString*>> campos = {{cupom_, &e.cupom}, {ecf_, &e.ecf}, {data_, &e.data}, {hora_, &e.hora},
                                                       {cliente_, &e.cliente}, {cpfcnpj_, &e.cpfcnpj}, {placa_, &e.placa}, {km_, &e.km},
                                                       {situacao_, &e.situacao}, {tipo_, &e.tipoDesconto}, {valor_, &e.valorDesconto},
                                                       {dataReducao_, &e.dataReducao}, {numeroReducao_, &e.numeroReducao}};
    for (const auto& [caixa, campo] : campos)
        if (caixa->text() != *campo) {
            *campo = caixa->text();
            e.modificado = true;
        }
    e.AtualizeTotais();
}

void TfrmEditCupom::keyPressEvent(QKeyEvent* ev) {
    EditorCupom& e = editor_;
    const int linha = itens_->currentRow();
    // What was typed in the header boxes reaches the rules before any key acts.
    leiaCampos();
    switch (ev->key()) {
    case Qt::Key_F4:
        if (ev->modifiers() != Qt::NoModifier) return;
        leiaCampos();
        if (e.Salve()) e.modificado = false;
        break;
    case Qt::Key_F2:
        if (!e.somenteLeitura) e.Novo();
        break;
    case Qt::Key_F8:
        if (!e.somenteLeitura && e.Exclua()) {
            encerre();
            return;
        }
        break;
    case Qt::Key_Insert:
        if (!e.somenteLeitura) linha_.Insira();
        break;
    case Qt::Key_Delete:
        if (!e.somenteLeitura && itens_->hasFocus()) e.ExcluaItem(linha);
        break;
    case Qt::Key_C:
        if (!e.somenteLeitura && itens_->hasFocus()) e.AltereSituacaoItem(linha);
        else ev->accept();
        break;
    case Qt::Key_V:
        if (itens_->hasFocus()) e.MostreVendedorItem(linha);
        else ev->accept();
        return;
    case Qt::Key_K:
        if (itens_->hasFocus()) e.MostreVerificacaoItem(linha);
        else ev->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (itens_->hasFocus() && !e.somenteLeitura) {
            linha_.Edite(linha);
            mostreLinha();
            return;
        }
        focusNextChild();
        break;
    case Qt::Key_Escape:
        feche();
        return;
    default:
        // The list under the panel never sees the panel's keys.
        ev->accept();
        return;
    }
    mostre();
    if (linha >= 0 && linha < itens_->rowCount()) itens_->selectRow(linha);
}

bool TfrmEditCupom::feche() {
    leiaCampos();
    if (!editor_.PodeFechar()) return false;
    encerre();
    return true;
}

void TfrmEditCupom::encerre() {
    if (aoFechar) aoFechar();
    else hide();
}

void TfrmEditCupom::focaItens() {
    itens_->setFocus();
    if (itens_->rowCount() > 0 && itens_->currentRow() < 0) itens_->selectRow(0);
}
