#include "food/frmpv_definicoescontaclienteselecionada.h"

#include "common/dialogs/frmteclado.h"
#include "common/estado.h"
#include "common/formularios.h"
#include "food/definicoes_conta.h"

#include <QEvent>
#include <QPalette>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The conference grid shows its selection, in the program's list colours, only while it has the
// focus: without it the selection is painted clear and its text as any other.
class SelecaoComFoco final : public QObject {
public:
    explicit SelecaoComFoco(QWidget* grade) : QObject(grade) {
        pinte(grade, false);
        grade->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)
            pinte(static_cast<QWidget*>(objeto), evento->type() == QEvent::FocusIn);
        return false;
    }

private:
    static void pinte(QWidget* grade, bool focada) {
        const EstadoMain& e = frmMain();
        QPalette cores = grade->palette();
        cores.setColor(QPalette::Highlight, focada ? e.CorSelecaoLista : QColor(Qt::transparent));
        cores.setColor(QPalette::HighlightedText, focada ? e.CorFonteSelecaoLista : cores.color(QPalette::Text));
        grade->setPalette(cores);
    }
};

}  // namespace

TfrmPV_DefinicoesContaClienteSelecionada::TfrmPV_DefinicoesContaClienteSelecionada(DefinicoesConta& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("Definições da conta cliente selecionada"));
    setFont(FonteArial(14));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("Informações sobre a conta")));
    auto* abas = new QTabWidget(this);
    // The chosen tab takes the page's colour and loses its top line; the others keep theirs.
    abas->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: #%1; color: white; border-top: 2px solid #C0C0C0; padding: 4px 12px; }"
        "QTabBar::tab:selected { background: #%2; border-top: 2px solid #%2; }")
                            .arg(QStringLiteral("102230"), QStringLiteral("223A4C")));
    auto* geral = new QWidget(abas);
    geral->setObjectName(QStringLiteral("Geral"));
    auto* campos = new QFormLayout(geral);
    auto* numero = new QLabel(logica_.numero(), geral);
    numero->setObjectName(QStringLiteral("MesaComanda_Numero"));
    auto* tipo = new QLabel(logica_.tipo(), geral);
    tipo->setToolTip(logica_.dica());
    campos->addRow(tipo, numero);
    campos->addRow(QStringLiteral("Seção/departamento"), new QLabel(logica_.sessao(), geral));
    campos->addRow(QStringLiteral("Data e hora de abertura"), new QLabel(logica_.abertura(), geral));
    campos->addRow(QStringLiteral("Responsável"), new QLabel(logica_.responsavel(), geral));
    auto* pessoas = new QHBoxLayout;
    auto* menos = new QPushButton(QStringLiteral("-"), geral);
    pessoas_ = new QLabel(geral);
    pessoas_->setObjectName(QStringLiteral("MesaComanda_NumeroParticipantes"));
    auto* mais = new QPushButton(QStringLiteral("+"), geral);
    for (QPushButton* b : {menos, mais}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    pessoas->addWidget(menos);
    pessoas->addWidget(pessoas_);
    pessoas->addWidget(mais);
    campos->addRow(QStringLiteral("Nº participantes (divisão de conta)"), pessoas);
    LocalDeEntrega_ = new QLineEdit(logica_.local(), geral);
    LocalDeEntrega_->setObjectName(QStringLiteral("LocalDeEntrega"));
    LocalDeEntrega_->setMaxLength(6);
    LocalDeEntrega_->setStyleSheet(QStringLiteral("QLineEdit:focus { background: #FF8040; }"));
    auto* rotuloLocal = new QLabel(QStringLiteral("Local de entrega  (nº da mesa)"), geral);
    campos->addRow(rotuloLocal, LocalDeEntrega_);
    rotuloLocal->setVisible(logica_.localVisivel());
    LocalDeEntrega_->setVisible(logica_.localVisivel());
    campos->addRow(QStringLiteral("Cobrar serviço?"), new QLabel(logica_.cobraServico(), geral));
    abas->addTab(geral, QStringLiteral("Informações gerais"));

    auto* conferencia = new QWidget(abas);
    conferencia->setObjectName(QStringLiteral("Conferencia"));
    auto* c = new QVBoxLayout(conferencia);
    c->addWidget(new QLabel(QStringLiteral("Consumos registrados na mesa ") + logica_.numero(), conferencia));
    auto* grade = new QTableWidget(int(logica_.conferencia().size()), 3, conferencia);
    grade->setHorizontalHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Código"), QStringLiteral("Quantidade")});
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setAlternatingRowColors(true);
    new SelecaoComFoco(grade);
    for (int i = 0; i < logica_.conferencia().size(); ++i) {
        const LinhaConferencia& l = logica_.conferencia()[i];
        grade->setItem(i, 0, new QTableWidgetItem(l.descricao));
        grade->setItem(i, 1, new QTableWidgetItem(l.codigo));
        grade->setItem(i, 2, new QTableWidgetItem(l.quantidade));
    }
    c->addWidget(grade, 1);
    c->addWidget(new QLabel(QStringLiteral("Sub total R$ ") + logica_.subTotal(), conferencia), 0, Qt::AlignRight);
    abas->addTab(conferencia, QStringLiteral("Conferência de conta"));

    auto* promocoes = new QWidget(abas);
    promocoes->setObjectName(QStringLiteral("PrecosEspeciais"));
    auto* p = new QVBoxLayout(promocoes);
    p->addWidget(new QLabel(QStringLiteral("Lista de promoções vinculadas à conta"), promocoes));
    auto* lista = new QListWidget(promocoes);
    lista->addItems(logica_.promocoes());
    if (lista->count() > 0) lista->setCurrentRow(0);
    p->addWidget(lista, 1);
    abas->addTab(promocoes, QStringLiteral("Promoções"));
    layout->addWidget(abas, 1);

    btnGo_ = new QPushButton(QStringLiteral("             Fechar"), this);
    btnGo_->setFocusPolicy(Qt::NoFocus);
    btnGo_->setAutoDefault(false);
    layout->addWidget(btnGo_, 0, Qt::AlignRight);
    connect(menos, &QPushButton::clicked, this, [this] {
        logica_.menos();
        sincronize();
    });
    connect(mais, &QPushButton::clicked, this, [this] {
        logica_.mais();
        sincronize();
    });
    connect(LocalDeEntrega_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.digiteLocal(t);
        sincronize();
    });
    connect(btnGo_, &QPushButton::clicked, this, [this] { salve(); });
    CentralizeForm(this);
    sincronize();
}

void TfrmPV_DefinicoesContaClienteSelecionada::salve() {
    logica_.Salve();
    sincronize();
}

void TfrmPV_DefinicoesContaClienteSelecionada::sincronize() {
    pessoas_->setText(QString::number(logica_.pessoas()));
    if (LocalDeEntrega_->text() != logica_.local()) LocalDeEntrega_->setText(logica_.local());
    btnGo_->setEnabled(logica_.habilitado());
    if (logica_.fechado() && isVisible()) done(Accepted);
}

void TfrmPV_DefinicoesContaClienteSelecionada::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (evento->key() == Qt::Key_F4 && evento->modifiers() == Qt::NoModifier) {
        salve();
        return;
    }
    if (evento->key() == Qt::Key_Plus || evento->key() == Qt::Key_Minus) {
        evento->key() == Qt::Key_Plus ? logica_.mais() : logica_.menos();
        sincronize();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

bool TfrmPV_DefinicoesContaClienteSelecionada::encerrado() const { return logica_.fechado(); }

// Esc saves and closes, as "Fechar" does.
void TfrmPV_DefinicoesContaClienteSelecionada::escape() { salve(); }

void TfrmPV_DefinicoesContaClienteSelecionada::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    PosicioneTeclado(this);
}
