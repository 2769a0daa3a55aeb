#include "common/dialogs/calculadora.h"

#include "common/operador.h"
#include "common/valores.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void Calculadora::tecla(QChar c) {
    if (c == u'.') c = u',';
    if (c.isDigit() || c == u',') {
        if (erro_) *this = Calculadora();
        if (c == u',' && digitado_.contains(u',')) return;
        // Four decimals are all a value holds.
        if (const qsizetype v = digitado_.indexOf(u','); v >= 0 && digitado_.size() - v > 4) return;
        if (digitado_.size() >= 15) return;
        digitado_ += c;
        atual_ = TextoToValor(digitado_.startsWith(u',') ? u'0' + digitado_ : digitado_);
        return;
    }
    if (c == u'C' || c == u'c') {
        *this = Calculadora();
        return;
    }
    if (erro_) return;
    if (c == u'\b') {
        digitado_.chop(1);
        atual_ = TextoToValor(digitado_.isEmpty() ? QStringLiteral("0") : digitado_);
        return;
    }
    if (c == u'+' || c == u'-' || c == u'*' || c == u'/') {
        if (!digitado_.isEmpty() || operacao_.isNull()) aplique();
        operacao_ = c;
        return;
    }
    if (c == u'=') {
        aplique();
        operacao_ = QChar();
    }
}

void Calculadora::aplique() {
    if (operacao_.isNull()) {
        acumulado_ = atual_;
    } else if (operacao_ == u'/' && atual_.zero()) {
        erro_ = true;
        return;
    } else {
        acumulado_ = operacao_ == u'+'   ? acumulado_ + atual_
                     : operacao_ == u'-' ? acumulado_ - atual_
                     : operacao_ == u'*' ? acumulado_.vezes(atual_)
                                         : acumulado_.divididoPor(atual_);
    }
    atual_ = acumulado_;
    digitado_.clear();
}

QString Calculadora::visor() const {
    if (erro_) return QStringLiteral("Divisão por zero");
    if (!digitado_.isEmpty()) return digitado_.startsWith(u',') ? u'0' + digitado_ : digitado_;
    // A result shows only the decimals it has.
    QString t = ValorToTextoMilhar(4, atual_);
    while (t.endsWith(u'0') && t.contains(u',')) t.chop(1);
    if (t.endsWith(u',')) t.chop(1);
    return t;
}

TfrmCalculadora::TfrmCalculadora(Calculadora& logica)
    : FormularioModal(Qt::Dialog | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QLatin1String(Nome));
    setWindowTitle(QStringLiteral("Calculadora"));
    setFont(FonteArial(16));
    auto* layout = new QVBoxLayout(this);
    visor_ = new QLabel(this);
    visor_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    visor_->setFont(FonteArial(22, true));
    visor_->setFrameShape(QFrame::Panel);
    visor_->setFrameShadow(QFrame::Sunken);
    visor_->setMinimumWidth(260);
    layout->addWidget(visor_);
    auto* grade = new QGridLayout;
    const char* teclas[5][4] = {{"7", "8", "9", "/"}, {"4", "5", "6", "*"}, {"1", "2", "3", "-"},
                                {"0", ",", "=", "+"}, {"C", "\b", nullptr, nullptr}};
    for (int l = 0; l < 5; ++l)
        for (int c = 0; c < 4; ++c) {
            if (!teclas[l][c]) continue;
            const QChar ch = QLatin1Char(teclas[l][c][0]);
            auto* b = new QPushButton(ch == u'\b' ? QStringLiteral("←") : QString(ch), this);
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this, ch] { pressione(ch); });
            grade->addWidget(b, l, c);
        }
    auto* sair = new QPushButton(QStringLiteral("ESC - Sair"), this);
    sair->setFocusPolicy(Qt::NoFocus);
    sair->setAutoDefault(false);
    connect(sair, &QPushButton::clicked, this, [this] { escape(); });
    grade->addWidget(sair, 4, 2, 1, 2);
    layout->addLayout(grade);
    visor_->setText(logica_.visor());
}

void TfrmCalculadora::pressione(QChar c) {
    logica_.tecla(c);
    visor_->setText(logica_.visor());
}

void TfrmCalculadora::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    const int k = evento->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) pressione(u'=');
    else if (k == Qt::Key_Backspace) pressione(u'\b');
    else if (k == Qt::Key_Delete) pressione(u'C');
    else if (k != Qt::Key_Escape && !evento->text().isEmpty()) pressione(evento->text().at(0));
    else FormularioModal::keyPressEvent(evento);
}

void TfrmCalculadora::escape() {
    fechada_ = true;
    done(Accepted);
}

Valor ExibaCalculadora() {
    Calculadora logica;
    TfrmCalculadora tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmCalculadora::Nome));
    return logica.resultado();
}
