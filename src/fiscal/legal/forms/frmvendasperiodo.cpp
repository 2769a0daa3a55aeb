#include "fiscal/legal/forms/frmvendasperiodo.h"

#include "common/operador.h"
#include "fiscal/legal/tela_vendas_periodo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TfrmMenuFiscal_VendasNoPeriodo::TfrmMenuFiscal_VendasNoPeriodo(QWidget* pai)
    : QDialog(pai), logica_(std::make_unique<TelaVendasPeriodo>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("   Vendas do período"));
    setMinimumSize(640, 480);
    auto* raiz = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    raiz->addLayout(form);
    auto data = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        e->installEventFilter(this);
        return e;
    };
    auto combo = [this](const QStringList& itens) {
        auto* c = new QComboBox(this);
        c->addItems(itens);
        c->installEventFilter(this);
        return c;
    };
    De_ = data("De");
    Ate_ = data("Ate");
    DataInventario_ = data("DataInventario");
    Perfil_ = combo(TelaVendasPeriodo::ItensPerfil());
    Finalidade_ = combo(TelaVendasPeriodo::ItensFinalidade());
    Inventario_ = combo(TelaVendasPeriodo::ItensInventario());
    form->addRow(QStringLiteral("De:"), De_);
    form->addRow(QStringLiteral("Até:"), Ate_);
    form->addRow(QStringLiteral("Perfil:"), Perfil_);
    form->addRow(QStringLiteral("Finalidade:"), Finalidade_);
    form->addRow(QStringLiteral("Incluir informações de inventário físico"), Inventario_);
    rotuloInventario_ = new QLabel(QStringLiteral("Estoque físico final:"), this);
    form->addRow(rotuloInventario_, DataInventario_);
    connect(Inventario_, &QComboBox::currentIndexChanged, this, [this] {
        paraLogica();
        logica_->InventarioChange();
        daLogica();
    });
    Pages_ = new QStackedWidget(this);
    dados_ = new QLabel(this);
    dados_->setObjectName(QStringLiteral("DADOS"));
    Msg_ = new QLabel(this);
    Msg_->setObjectName(QStringLiteral("Msg"));
    Msg_->setWordWrap(true);
    Pages_->addWidget(dados_);
    Pages_->addWidget(Msg_);
    raiz->addWidget(Pages_, 1);
    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("F4 - Gerar"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    connect(ok, &QPushButton::clicked, this, &TfrmMenuFiscal_VendasNoPeriodo::btnOkClick);
    auto* retornar = new QPushButton(QStringLiteral("ESC - Retornar"), this);
    retornar->setObjectName(QStringLiteral("btnRetornar"));
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(retornar);
    raiz->addLayout(botoes);
    daLogica();
}

TfrmMenuFiscal_VendasNoPeriodo::~TfrmMenuFiscal_VendasNoPeriodo() = default;

void TfrmMenuFiscal_VendasNoPeriodo::ExibaVendasNoPeriodo(const QString& numeroLaudo) {
    TfrmMenuFiscal_VendasNoPeriodo forma;
    forma.logica_->NumeroLaudo = numeroLaudo;
    operador().exibaModal(forma, QLatin1String(NomeForma));
}

void TfrmMenuFiscal_VendasNoPeriodo::paraLogica() {
    logica_->De = De_->text();
    logica_->Ate = Ate_->text();
    logica_->DataInventario = DataInventario_->text();
    logica_->Perfil = Perfil_->currentIndex();
    logica_->Finalidade = Finalidade_->currentIndex();
    logica_->Inventario = Inventario_->currentIndex();
}

void TfrmMenuFiscal_VendasNoPeriodo::daLogica() {
    De_->setText(logica_->De);
    Ate_->setText(logica_->Ate);
    DataInventario_->setText(logica_->DataInventario);
    const QSignalBlocker bloqueio(Inventario_);
    Perfil_->setCurrentIndex(logica_->Perfil);
    Finalidade_->setCurrentIndex(logica_->Finalidade);
    Inventario_->setCurrentIndex(logica_->Inventario);
    DataInventario_->setVisible(logica_->Inventario == 1);
    rotuloInventario_->setVisible(logica_->Inventario == 1);
    dados_->setText(logica_->dadosContabilista.join(u'\n'));
    Msg_->setText(logica_->Msg);
    Pages_->setCurrentIndex(logica_->paginaDados ? 0 : 1);
}

void TfrmMenuFiscal_VendasNoPeriodo::btnOkClick() {
    paraLogica();
    setEnabled(false);
    logica_->btnOkClick();
    setEnabled(true);
    daLogica();
    QWidget* foco = logica_->campoComFoco == QLatin1String("Ate")              ? static_cast<QWidget*>(Ate_)
                    : logica_->campoComFoco == QLatin1String("DataInventario") ? DataInventario_
                                                                              : De_;
    foco->setFocus();
}

bool TfrmMenuFiscal_VendasNoPeriodo::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut && (objeto == De_ || objeto == Ate_)) {
        paraLogica();
        if (objeto == De_) logica_->SaiaDe();
        else logica_->SaiaAte();
        daLogica();
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_F4) {
            btnOkClick();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmMenuFiscal_VendasNoPeriodo::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4) {
        btnOkClick();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}
