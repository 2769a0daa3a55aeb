#include "server/links/frmserverimp_spooler.h"

#include "common/estado.h"
#include "server/links/servidor_impressao.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPointer<TfrmServerImp_Spooler>& globalServerImp() {
    static QPointer<TfrmServerImp_Spooler> janela;
    return janela;
}

// Draws the selected cell only while the grid has the keyboard focus.
class FocoGradeImpressao final : public QObject {
public:
    FocoGradeImpressao(QObject* pai, std::function<void()> entrada, std::function<void()> saida)
        : QObject(pai), entrada_(std::move(entrada)), saida_(std::move(saida)) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::FocusIn) entrada_();
        else if (evento->type() == QEvent::FocusOut) saida_();
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> entrada_, saida_;
};

}  // namespace

bool TfrmServerImp_Spooler::Inicie(QWidget& principal) {
    auto* janela = new TfrmServerImp_Spooler(principal);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // After the main window has shown: the print server shows only this one, minimised.
    QTimer::singleShot(0, janela, [janela, &principal] {
        principal.showMinimized();
        janela->showMinimized();
    });
    return true;
}

TfrmServerImp_Spooler* TfrmServerImp_Spooler::instancia() { return globalServerImp().data(); }

bool TfrmServerImp_Spooler::BloquearMensagemErro() {
    const TfrmServerImp_Spooler* janela = instancia();
    return janela && janela->logica_.BloquearMensagemErro();
}

TfrmServerImp_Spooler::TfrmServerImp_Spooler(QWidget& principal, SpoolerImpressao::RegistroBloqueio registro,
                                             int portaPresenca)
    : QWidget(nullptr), principal_(principal), logica_(std::move(registro)) {
    setObjectName(QStringLiteral("TfrmServerImp_Spooler"));
    setMinimumSize(640, 360);
    resize(760, 420);

    titulo_ = new QLabel(this);
    titulo_->setObjectName(QStringLiteral("Titulo"));
    btnMinimizar_ = new QPushButton(QStringLiteral("_"), this);
    btnClose_ = new QPushButton(QStringLiteral("x"), this);
    for (QPushButton* b : {btnMinimizar_, btnClose_}) b->setFixedWidth(32);
    auto* topo = new QHBoxLayout;
    topo->addWidget(titulo_, 1);
    topo->addWidget(btnMinimizar_);
    topo->addWidget(btnClose_);

    empresa_ = new QLabel(this);
    empresa_->setObjectName(QStringLiteral("NomeEmpresa"));
    chk_ = new QCheckBox(QStringLiteral("Desativar mensagem de erro de impressão."), this);
    chk_->setObjectName(QStringLiteral("chkBloquearMensagemErro"));

    bLista_ = new QTableWidget(0, 3, this);
    bLista_->setObjectName(QStringLiteral("bLista"));
    bLista_->setHorizontalHeaderLabels(SpoolerImpressao::Colunas());
    bLista_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    bLista_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    bLista_->horizontalHeader()->setStretchLastSection(true);
    bLista_->verticalHeader()->hide();
    bLista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bLista_->setSelectionMode(QAbstractItemView::SingleSelection);
    bLista_->installEventFilter(new FocoGradeImpressao(this, [this] { bListaEnter(); }, [this] { bListaExit(); }));
    bListaExit();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(empresa_);
    layout->addWidget(chk_);
    layout->addWidget(bLista_, 1);

    connect(btnMinimizar_, &QPushButton::clicked, this, &TfrmServerImp_Spooler::btnMinimizarClick);
    connect(btnClose_, &QPushButton::clicked, this, &TfrmServerImp_Spooler::btnCloseClick);

    // FormCreate: the switch as filed, then the presence listener.
    logica_.LeiaBloqueioMensagem();
    chk_->setChecked(logica_.BloquearMensagemErro());
    connect(chk_, &QCheckBox::toggled, this, &TfrmServerImp_Spooler::chkBloquearMensagemErroClick);
    presenca_ = std::make_unique<TfrmServerImp_OnLineCheck>(portaPresenca >= 0 ? portaPresenca
                                                                               : LeiaEnderecoServidorImpressao().porta);
    globalServerImp() = this;
}

TfrmServerImp_Spooler::~TfrmServerImp_Spooler() = default;

void TfrmServerImp_Spooler::showEvent(QShowEvent* evento) {
    empresa_->setText(logica_.NomeEmpresa());
    titulo_->setText(logica_.Titulo(frmMain().VersaoSistema));
    setWindowTitle(titulo_->text());
    QWidget::showEvent(evento);
}

void TfrmServerImp_Spooler::closeEvent(QCloseEvent* evento) {
    if (globalServerImp() == this) globalServerImp() = nullptr;
    QWidget::closeEvent(evento);
}

void TfrmServerImp_Spooler::btnMinimizarClick() {
    principal_.showMinimized();
    showMinimized();
}

void TfrmServerImp_Spooler::btnCloseClick() {
    if (fecharPressionado_) {
        QCoreApplication::exit(0);
        return;
    }
    fecharPressionado_ = true;
    principal_.close();
}

void TfrmServerImp_Spooler::chkBloquearMensagemErroClick() { logica_.definaBloqueioMensagem(chk_->isChecked()); }

void TfrmServerImp_Spooler::bListaEnter() { bLista_->setPalette(QPalette()); }

void TfrmServerImp_Spooler::bListaExit() {
    QPalette p = bLista_->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, p.color(g, QPalette::Base));
        p.setColor(g, QPalette::HighlightedText, p.color(g, QPalette::Text));
    }
    bLista_->setPalette(p);
}

void TfrmServerImp_Spooler::AdicioneLog(const QString& mensagem, const QString& endereco, const QString& status) {
    logica_.AdicioneLog(mensagem, endereco, status);
    mostreTrabalhos();
}

void TfrmServerImp_Spooler::mostreTrabalhos() {
    const QList<TrabalhoImpressao>& trabalhos = logica_.trabalhos();
    bLista_->setRowCount(int(trabalhos.size()));
    for (int i = 0; i < trabalhos.size(); ++i) {
        const TrabalhoImpressao& t = trabalhos[i];
        bLista_->setItem(i, 0, new QTableWidgetItem(t.endereco));
        bLista_->setItem(i, 1, new QTableWidgetItem(t.status));
        auto* mensagem = new QTableWidgetItem(t.mensagem);
        mensagem->setToolTip(t.dica);
        bLista_->setItem(i, 2, mensagem);
    }
}
