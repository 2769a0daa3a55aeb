#include "data/records/frmmanutencao_main.h"

#include "common/estado.h"
#include "common/formularios.h"
#include "common/operador.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLabel* rotulo(QWidget* pai, const QString& texto, const QRect& g, int pixels, bool negrito, const QString& cor) {
    auto* l = new QLabel(texto, pai);
    l->setGeometry(g);
    l->setWordWrap(true);
    l->setFont(FonteArial(pixels, negrito));
    l->setStyleSheet("color: " + cor + ';');
    return l;
}

}  // namespace

TfrmManutencao_Main::TfrmManutencao_Main() : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Manutenção PEMU"));
    setFixedSize(560, 330);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "TfrmManutencao_Main { background: rgb(16, 34, 48); }"
        "QPushButton { color: silver; background: rgb(16, 34, 48); border: none; font: bold 13px Arial; }"
        "QPushButton:hover { color: yellow; background: rgb(34, 58, 76); }"));
    titulo_ = rotulo(this, QStringLiteral("   Manutenção PEMU"), {0, 0, width(), 27}, 13, true, "white");
    titulo_->setStyleSheet(QStringLiteral("background: rgb(34, 58, 76); color: white;"));
    arrastePor(titulo_);
    rotulo(this,
           QStringLiteral("Todos os processos de manutenção abaixo listados só devem ser executados por técnicos "
                          "da Pemu Sistemas ou com suas instruções."),
           {12, 34, 536, 34}, 12, false, "silver");
    atencao_ = rotulo(this, QStringLiteral("ATENÇÃO"), {12, 72, 536, 18}, 13, true, "yellow");
    rotulo(this, QStringLiteral("Selecione uma opção :"), {12, 96, 300, 18}, 12, true, "white");
    opcao_ = new QComboBox(this);
    opcao_->setGeometry(12, 116, 536, 24);
    opcao_->installEventFilter(this);
    connect(opcao_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (sincronizando_) return;
        logica_.selecione(i);
        sincronize();
    });
    hint_ = rotulo(this, QString(), {12, 146, 536, 72}, 12, false, "silver");
    rotulo(this, QStringLiteral("Nome do técnico PEMU responsável :"), {12, 224, 300, 18}, 12, true, "white");
    nome_ = new QLineEdit(this);
    nome_->setGeometry(12, 244, 536, 24);
    nome_->installEventFilter(this);
    connect(nome_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.digiteNome(t); });
    btnOk_ = new QPushButton(QStringLiteral("F4 - Processar"), this);
    btnOk_->setGeometry(360, 290, 188, 28);
    btnOk_->setFocusPolicy(Qt::NoFocus);
    connect(btnOk_, &QPushButton::clicked, this, &TfrmManutencao_Main::btnOkClick);
    btnExit_ = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    btnExit_->setGeometry(12, 290, 188, 28);
    btnExit_->setFocusPolicy(Qt::NoFocus);
    connect(btnExit_, &QPushButton::clicked, this, &TfrmManutencao_Main::btnExitClick);
}

void TfrmManutencao_Main::sincronize() {
    if (logica_.fechado()) {
        done(mrCancel);
        return;
    }
    sincronizando_ = true;
    atencao_->setText(logica_.atencao());
    if (opcao_->count() != logica_.entradas().size()) {
        opcao_->clear();
        opcao_->addItems(logica_.entradas());
    }
    opcao_->setCurrentIndex(logica_.selecionada());
    hint_->setText(logica_.hint());
    btnOk_->setEnabled(!logica_.processando());
    btnExit_->setEnabled(!logica_.processando());
    (logica_.foco() == 1 ? static_cast<QWidget*>(nome_) : opcao_)->setFocus();
    sincronizando_ = false;
}

void TfrmManutencao_Main::btnOkClick() {
    btnOk_->setEnabled(false);
    btnExit_->setEnabled(false);
    logica_.processe();
    sincronize();
}

void TfrmManutencao_Main::btnExitClick() {
    logica_.cancele();
    sincronize();
}

void TfrmManutencao_Main::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (evento->key() == Qt::Key_F4) {
        btnOkClick();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        btnExitClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TfrmManutencao_Main::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && (objeto == opcao_ || objeto == nome_)) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            logica_.focalize(objeto == opcao_ ? 1 : 0);
            sincronize();
            return true;
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

int TfrmManutencao_Main::ListarOpcoes(ReparosManutencao reparos) {
    TfrmManutencao_Main d;
    d.logica_.prepare(frmMain().UsuarioIdentificado, std::move(reparos));
    CentralizeForm(&d);
    d.sincronize();
    return operador().exibaModal(d, QLatin1String(NomeForma));
}
