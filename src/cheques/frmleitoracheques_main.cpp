#include "cheques/frmleitoracheques_main.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

TfrmLeitoraCheques_Main::TfrmLeitoraCheques_Main(bool obrigatoria, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), logica_(obrigatoria) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Leitura de cheques"));
    setStyleSheet(QStringLiteral("TfrmLeitoraCheques_Main { background: navy; } QLabel { color: white; }"));
    auto* layout = new QVBoxLayout(this);
    titulo_ = new QLabel(QStringLiteral("PASSE O CHEQUE PELA LEITORA"), this);
    titulo_->setAlignment(Qt::AlignCenter);
    QFont f = titulo_->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    titulo_->setFont(f);
    auto* prompt = new QLabel(QStringLiteral("PASSE O CHEQUE PELA LEITORA OU DIGITE SEU CMC-7:"), this);
    edit_ = new QLineEdit(this);
    edit_->setMinimumWidth(420);
    auto* esc = new QLabel(QStringLiteral("Tecle (ESC) para cancelar."), this);
    aviso_ = new QLabel(QStringLiteral("ATENÇÃO: Relacionamento via CMC-7 obrigatório"), this);
    aviso_->setStyleSheet(QStringLiteral("color: yellow;"));
    erro_ = new QLabel(QStringLiteral("Erro de leitura!  Tente novamente."), this);
    erro_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    for (QWidget* w : {static_cast<QWidget*>(titulo_), static_cast<QWidget*>(prompt),
                       static_cast<QWidget*>(edit_), static_cast<QWidget*>(esc),
                       static_cast<QWidget*>(aviso_), static_cast<QWidget*>(erro_)})
        layout->addWidget(w);
    aviso_->setVisible(logica_.avisoObrigatorio());
    erro_->setVisible(false);

    connect(edit_, &QLineEdit::returnPressed, this, &TfrmLeitoraCheques_Main::termineLinha);
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(QChar(u'\u00C7'))) termineLinha();
    });
    piscar_ = new QTimer(this);
    connect(piscar_, &QTimer::timeout, this, [this] {
        static bool amarelo = false;
        amarelo = !amarelo;
        titulo_->setStyleSheet(amarelo ? QStringLiteral("color: yellow;") : QStringLiteral("color: white;"));
    });
    piscar_->start(400);
    esconderErro_ = new QTimer(this);
    esconderErro_->setSingleShot(true);
    connect(esconderErro_, &QTimer::timeout, this, [this] {
        logica_.escondaErro();
        mostreEstado();
    });
    // The reader passes its line as typing; one that sits on a device of its own is polled, from
    // what it sends after this reading started.
    if (leitoraCheques()) leitoraCheques()->descarteEspera();
    dispositivo_ = new QTimer(this);
    connect(dispositivo_, &QTimer::timeout, this, [this] {
        if (!leitoraCheques()) return;
        const QString linha = leitoraCheques()->proximaLinha();
        if (linha.isEmpty()) return;
        edit_->setText(linha);
        termineLinha();
    });
    dispositivo_->start(100);
    edit_->setFocus();
}

void TfrmLeitoraCheques_Main::termineLinha() {
    const LeituraCheque::Resultado r = logica_.termineLinha(edit_->text());
    edit_->clear();
    if (r == LeituraCheque::Resultado::Aceita) {
        done(QDialog::Accepted);
        return;
    }
    mostreEstado();
    esconderErro_->start(2000);
    edit_->setFocus();
}

void TfrmLeitoraCheques_Main::CodExit() {
    manual_ = logica_.cancele();
    done(2);
}

void TfrmLeitoraCheques_Main::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        CodExit();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmLeitoraCheques_Main::mostreEstado() { erro_->setVisible(logica_.erroVisivel()); }
