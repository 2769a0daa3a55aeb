#include "food/microterminais/simulador/painel_microterminais.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

struct Tecla {
    const char* rotulo;
    const char* teclas;
};
constexpr Tecla Teclado[] = {{"1", "1"}, {"2", "2"}, {"3", "3"},        {"4", "4"},     {"5", "5"},         {"6", "6"},
                             {"7", "7"}, {"8", "8"}, {"9", "9"},        {"ESC", "<ESC>"}, {"0", "0"},       {"ENTER", "<ENTER>"},
                             {".", "."}, {",", ","}, {"<-", "<BS>"}};

}  // namespace

PainelMicroterminais::PainelMicroterminais(std::shared_ptr<MicroterminaisSimulados> barramento, QWidget* pai)
    : QWidget(pai), barramento_(std::move(barramento)) {
    setWindowTitle(QStringLiteral("Microterminais simulados"));
    auto* grade = new QGridLayout;
    const int colunas = barramento_->quantidade() > 2 ? 4 : 2;
    for (int t = 0; t < barramento_->quantidade(); ++t) grade->addWidget(crieTerminal(t), t / colunas, t % colunas);
    auto* conteudo = new QWidget;
    conteudo->setLayout(grade);
    auto* rolagem = new QScrollArea;
    rolagem->setWidget(conteudo);
    rolagem->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rolagem);
    setMinimumSize(640, 480);
    setFocusPolicy(Qt::StrongFocus);
    connect(&timer_, &QTimer::timeout, this, [this] { atualize(); });
    timer_.start(50);
    selecione(0);
}

QWidget* PainelMicroterminais::crieTerminal(int terminal) {
    auto* quadro = new QWidget;
    auto* v = new QVBoxLayout(quadro);
    auto* titulo = new QPushButton(QStringLiteral("Terminal %1").arg(terminal, 2, 10, QLatin1Char('0')));
    titulo->setFlat(true);
    connect(titulo, &QPushButton::clicked, this, [this, terminal] { selecione(terminal); });
    v->addWidget(titulo);
    auto* visor = new QLabel;
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(16);
    visor->setFont(f);
    visor->setStyleSheet(QStringLiteral("background:#1c3a1c; color:#b8ff8a; padding:6px;"));
    visor->setTextFormat(Qt::PlainText);
    v->addWidget(visor);
    visores_ << visor;
    auto* teclado = new QGridLayout;
    int i = 0;
    for (const Tecla& k : Teclado) {
        auto* b = new QPushButton(QString::fromLatin1(k.rotulo));
        b->setFocusPolicy(Qt::NoFocus);
        const QString teclas = QString::fromLatin1(k.teclas);
        connect(b, &QPushButton::clicked, this, [this, terminal, teclas] {
            selecione(terminal);
            barramento_->digiteTeclas(terminal, teclas);
        });
        teclado->addWidget(b, i / 3, i % 3);
        ++i;
    }
    v->addLayout(teclado);
    auto* ligado = new QCheckBox(QStringLiteral("Ligado"));
    ligado->setChecked(true);
    ligado->setFocusPolicy(Qt::NoFocus);
    connect(ligado, &QCheckBox::toggled, this, [this, terminal](bool on) {
        if (on) barramento_->religue(terminal);
        else barramento_->derrube(terminal);
    });
    v->addWidget(ligado);
    quadros_ << quadro;
    return quadro;
}

void PainelMicroterminais::selecione(int terminal) {
    selecionado_ = terminal;
    for (int t = 0; t < quadros_.size(); ++t)
        quadros_[t]->setStyleSheet(t == terminal ? QStringLiteral("QWidget#q{}") : QString());
    for (int t = 0; t < visores_.size(); ++t)
        visores_[t]->setStyleSheet(QStringLiteral("background:#1c3a1c; color:#b8ff8a; padding:6px; border:3px solid %1;")
                                       .arg(t == terminal ? QStringLiteral("#f0c000") : QStringLiteral("#1c3a1c")));
    setFocus();
}

void PainelMicroterminais::atualize() {
    for (int t = 0; t < visores_.size(); ++t) {
        const QString texto = barramento_->caido(t) ? QStringLiteral("                \n                ")
                                                    : barramento_->tela(t).join(u'\n');
        if (visores_[t]->text() != texto) visores_[t]->setText(texto);
    }
}

void PainelMicroterminais::keyPressEvent(QKeyEvent* evento) {
    QString teclas;
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: teclas = QStringLiteral("<ENTER>"); break;
    case Qt::Key_Escape: teclas = QStringLiteral("<ESC>"); break;
    case Qt::Key_Delete: teclas = QStringLiteral("<DEL>"); break;
    case Qt::Key_Backspace: teclas = QStringLiteral("<BS>"); break;
    default: teclas = evento->text().toUpper(); break;
    }
    if (teclas.isEmpty() || teclas == u"<") {
        QWidget::keyPressEvent(evento);
        return;
    }
    barramento_->digiteTeclas(selecionado_, teclas);
}
