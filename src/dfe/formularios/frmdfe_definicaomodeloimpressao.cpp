#include "dfe/formularios/frmdfe_definicaomodeloimpressao.h"

#include "common/operador.h"
#include "dfe/formularios/reimpressao_dfe.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmDFE_DefinicaoModeloImpressao::TfrmDFE_DefinicaoModeloImpressao(DefinicaoModeloImpressao& regras)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), regras_(regras) {
    setObjectName(QString::fromLatin1(NomeForma));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(barraTitulo(regras.Titulo));
    auto* h = new QHBoxLayout;
    h->setContentsMargins(8, 8, 8, 8);
    bListaSelecao_ = new QListWidget;
    bListaSelecao_->setObjectName(QStringLiteral("bListaSelecao"));
    bListaSelecao_->setFont(FonteArial(16, true));
    for (const DefinicaoModeloImpressao::Opcao& o : DefinicaoModeloImpressao::Opcoes())
        bListaSelecao_->addItem(o.numero + QStringLiteral(" - ") + o.descricao);
    bListaSelecao_->setMinimumWidth(320);
    h->addWidget(bListaSelecao_, 1);
    if (!regras.QRCode.isNull()) {
        auto* qr = new QLabel;
        qr->setObjectName(QStringLiteral("imgQRCode"));
        qr->setPixmap(QPixmap::fromImage(regras.QRCode.scaled(140, 140, Qt::KeepAspectRatio)));
        h->addWidget(qr);
    }
    v->addLayout(h);
    pnVia_ = new QWidget;
    pnVia_->setObjectName(QStringLiteral("pnVia"));
    auto* via = new QVBoxLayout(pnVia_);
    via->addWidget(new QLabel(QStringLiteral("   Selecione qual via deseja imprimir")));
    rbEstabelecimento_ = new QRadioButton(QStringLiteral("Via do estabelecimento"));
    rbConsumidor_ = new QRadioButton(QStringLiteral("Via consumidor"));
    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("btnOk"));
    for (QWidget* w : {static_cast<QWidget*>(rbEstabelecimento_), static_cast<QWidget*>(rbConsumidor_), static_cast<QWidget*>(ok)}) {
        w->setFocusPolicy(Qt::NoFocus);
        via->addWidget(w);
    }
    v->addWidget(pnVia_);
    connect(rbEstabelecimento_, &QRadioButton::clicked, this, [this] { regras_.ViaSelecionada = 1; });
    connect(rbConsumidor_, &QRadioButton::clicked, this, [this] { regras_.ViaSelecionada = 2; });
    connect(ok, &QPushButton::clicked, this, [this] {
        regras_.btnOkClick();
        mostre();
    });
    // The keys belong to the rules, not to the list's own search.
    bListaSelecao_->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    connect(bListaSelecao_, &QListWidget::currentRowChanged, this, [this](int linha) { regras_.Selecione(linha); });
    connect(bListaSelecao_, &QListWidget::itemDoubleClicked, this, [this] {
        regras_.bListaSelecaoEnter();
        mostre();
    });
    mostre();
}

void TfrmDFE_DefinicaoModeloImpressao::mostre() {
    if (bListaSelecao_->currentRow() != regras_.Selecionada) bListaSelecao_->setCurrentRow(regras_.Selecionada);
    pnVia_->setVisible(regras_.PainelVia);
    rbEstabelecimento_->setChecked(regras_.ViaSelecionada != 2);
    rbConsumidor_->setChecked(regras_.ViaSelecionada == 2);
    if (regras_.encerrado()) done(regras_.Resultado > 0 ? mrOk : mrCancel);
}

bool TfrmDFE_DefinicaoModeloImpressao::encerrado() const { return regras_.encerrado(); }

void TfrmDFE_DefinicaoModeloImpressao::escape() {
    regras_.Escape();
    mostre();
}

void TfrmDFE_DefinicaoModeloImpressao::keyPressEvent(QKeyEvent* evento) {
    if (regras_.PainelVia && (evento->key() == Qt::Key_Up || evento->key() == Qt::Key_Down)) {
        regras_.ViaSelecionada = evento->key() == Qt::Key_Up ? 1 : 2;
    } else if (regras_.PainelVia && evento->key() == Qt::Key_F4) {
        regras_.btnOkClick();
    } else if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        regras_.bListaSelecaoEnter();
    } else if (evento->key() == Qt::Key_Escape) {
        regras_.Escape();
    } else if (!evento->text().isEmpty() && evento->text().at(0).isPrint()) {
        regras_.bListaSelecaoKeyPress(evento->text().at(0));
    } else {
        FormularioModal::keyPressEvent(evento);
        return;
    }
    mostre();
}
