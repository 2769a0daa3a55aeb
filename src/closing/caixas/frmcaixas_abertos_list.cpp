#include "closing/caixas/frmcaixas_abertos_list.h"

#include "closing/caixas/vendas_standalone.h"
#include "closing/relatorio/relatorio_caixa.h"
#include "cash/lista_caixas.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "dfe/nfe/emissao_nf_cupons.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/forms/frmautomacao_barrastatus.h"
#include "pumps/forms/frmmultiplopreco_bico.h"
#include "pumps/forms/frmqevo_impressaoautomaticacupom.h"
#include "pumps/forms/frmvendas_qevo_controlerecebimentopendencias.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPointer<TfrmCaixas_Abertos_List> g_forma;


}  // namespace

void AbraJanelaCaixas(JanelaCaixas janela) {
    switch (janela) {
    case JanelaCaixas::ControleRecebimento: TfrmVendas_QEVO_ControleRecebimentoPendencias::Execute(); break;
    case JanelaCaixas::EmissaoNF: AbraEmissaoNF(0); break;
    case JanelaCaixas::MultiplosPrecos: TfrmMultiploPreco_Bico::Execute(); break;
    }
}

bool TeclaJanelaCaixas(int tecla, Qt::KeyboardModifiers modificadores, const std::function<void(JanelaCaixas)>& abra) {
    EstadoMain& e = frmMain();
    // A locked keyboard is the list's to swallow.
    if (e.TecladoBloqueado) return false;
    const Qt::KeyboardModifiers mods = modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods != Qt::ControlModifier) return false;
    if (tecla == Qt::Key_A && e.ModoConsulta) {
        abra(JanelaCaixas::ControleRecebimento);
        return true;
    }
    if (tecla == Qt::Key_N) {
        if (!e.ModoSimplesConsulta(true)) abra(JanelaCaixas::EmissaoNF);
        return true;
    }
    if (tecla == Qt::Key_O) {
        if (!e.Config.LeituraBombasAtiva) MostreInformacao(QStringLiteral("Opção disponível apenas com automação de bombas!"));
        else abra(JanelaCaixas::MultiplosPrecos);
        return true;
    }
    return false;
}

TfrmCaixas_Abertos_List* TfrmCaixas_Abertos_List::instancia() { return g_forma; }

TfrmCaixas_Abertos_List* TfrmCaixas_Abertos_List::CarregueListaCaixasAbertos(QWidget* pai) {
    if (!g_forma) {
        g_forma = new TfrmCaixas_Abertos_List(pai);
        // Inside the main form it fills the work area; a child outside a layout would sit in a
        // corner at its default size.
        if (pai && pai->layout()) pai->layout()->addWidget(g_forma);
    }
    g_forma->logica().CarregueListaCaixasAbertos();
    g_forma->show();
    return g_forma;
}

TfrmCaixas_Abertos_List::TfrmCaixas_Abertos_List(QWidget* pai) : QWidget(pai), logica_(std::make_unique<ListaCaixasAbertos>()) {
    logica_->copiaCuponsTurno = CopieCuponsTurnoBD;
    setObjectName("TfrmCaixas_Abertos_List");
    setWindowTitle(Utf8("Seleção de Caixa"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    lista_ = new QTreeWidget(this);
    lista_->setObjectName("Lista");
    lista_->setHeaderLabels({Utf8("Caixa"), Utf8("Funcionário(a) responsável - operador(a)"), Utf8("Data e hora da abertura")});
    lista_->setRootIsDecorated(false);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->installEventFilter(this);
    layout->addWidget(lista_);
    auto* rodape = new QHBoxLayout;
    digitado_ = new QLabel(this);
    btnSelect_ = new QPushButton(Utf8("(Enter) Selecionar"), this);
    btnSelect_->setObjectName("btnSelect");
    rodape->addWidget(digitado_);
    rodape->addStretch();
    // The automatic coupon of finished fuelings for the selected shift, with the pump automation.
    const bool automacao = frmMain().Config.LeituraBombasAtiva;
    if (automacao) {
        auto* btnCupom = new QPushButton(Utf8("Cupom automático"), this);
        btnCupom->setObjectName("Button3");
        btnCupom->setFocusPolicy(Qt::NoFocus);
        rodape->addWidget(btnCupom);
        connect(btnCupom, &QPushButton::clicked, this, [] {
            ExibaAbastecimentosPendentes(0, ListaFinalizados::ModoCupomAutomatico, true, true, false);
        });
    }
    rodape->addWidget(btnSelect_);
    layout->addLayout(rodape);
    // The pump automation's status bar under the open registers (none without the automation).
    if (QWidget* b = TfrmAutomacao_BarraStatus::Execute(this)) layout->addWidget(b);

    connect(lista_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!atualizando_ && item) logica_->selecione(lista_->indexOfTopLevelItem(item));
    });
    connect(lista_, &QTreeWidget::itemDoubleClicked, this, [this] { logica_->btnSelectClick(); });
    connect(btnSelect_, &QPushButton::clicked, this, [this] { logica_->btnSelectClick(); });
    logica_->aoEnviarVendasStandAlone = [](int32_t turno) { return EnvieVendasStandAlone(turno); };
    logica_->aoMudar = [this] { atualize(); };
    logica_->aoFechar = [this] { close(); };
    if (automacao) {
        timer_ = new QTimer(this);
        timer_->setInterval(1000);
        connect(timer_, &QTimer::timeout, this, [this] {
            // Stopped while the strip is up; it comes back when the strip closes.
            timer_->stop();
            TfrmQEVO_ImpressaoAutomaticaCupom::Inicie(
                lista_, lista_->hasFocus() && isActiveWindow(),
                logica_->selecionada() >= 0 && logica_->selecionada() < logica_->linhas().size());
            if (g_forma == this) timer_->start();
        });
    }
}

TfrmCaixas_Abertos_List::~TfrmCaixas_Abertos_List() = default;

void TfrmCaixas_Abertos_List::atualize() {
    atualizando_ = true;
    lista_->clear();
    const QIcon aviso = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const auto& l : logica_->linhas()) {
        auto* item = new QTreeWidgetItem(lista_, {l.Caixa, l.Responsavel, l.Abertura});
        item->setData(0, Qt::UserRole, l.Turno);
        if (l.Imagem == 0) item->setIcon(0, aviso);
    }
    if (logica_->selecionada() >= 0) lista_->setCurrentItem(lista_->topLevelItem(logica_->selecionada()));
    digitado_->setText(logica_->codigoDigitado());
    btnSelect_->setEnabled(logica_->botaoSelecionarHabilitado());
    atualizando_ = false;
}

void TfrmCaixas_Abertos_List::showEvent(QShowEvent* evento) {
    logica_->FormShow();
    const int largura = lista_->viewport()->width();
    lista_->setColumnWidth(0, largura * 35 / 100);
    lista_->setColumnWidth(1, largura * 35 / 100);
    lista_->setColumnWidth(2, largura * 25 / 100);
    QWidget::showEvent(evento);
    lista_->setFocus();
    if (timer_) timer_->start();
}

bool TfrmCaixas_Abertos_List::eventFilter(QObject* objeto, QEvent* evento) {
    // The list's function keys are its own, not the main menu's of the same window (F2 opens a
    // shift here, not the sales entry).
    if (objeto == lista_ && evento->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (logica_->TeclaPropria(k->key(), k->modifiers())) {
            evento->accept();
            return true;
        }
    }
    if (objeto == lista_ && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (TeclaJanelaCaixas(k->key(), k->modifiers()) || logica_->FormKeyDown(k->key(), k->modifiers(), k->text()))
            return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TfrmCaixas_Abertos_List::closeEvent(QCloseEvent* evento) {
    QWidget::closeEvent(evento);
    if (evento->isAccepted() && aoFecharForma) aoFecharForma();
}

void TfrmCaixas_Abertos_List::FormKeyDown(QKeyEvent* evento) {
    if (!TeclaJanelaCaixas(evento->key(), evento->modifiers()) &&
        !logica_->FormKeyDown(evento->key(), evento->modifiers(), evento->text()))
        QWidget::keyPressEvent(evento);
}

void TfrmCaixas_Abertos_List::keyPressEvent(QKeyEvent* evento) { FormKeyDown(evento); }
