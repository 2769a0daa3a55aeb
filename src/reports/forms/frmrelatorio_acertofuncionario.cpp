#include "reports/forms/frmrelatorio_acertofuncionario.h"

#include "reports/forms/acerto_funcionario_tela.h"

#include "common/operador.h"
#include "common/texto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* campoMascarado(const QString& mascara, QWidget* pai) {
    auto* e = new QLineEdit(pai);
    e->setInputMask(mascara);
    return e;
}

}  // namespace

TfrmRelatorio_AcertoFuncionario::TfrmRelatorio_AcertoFuncionario()
    : dona_(std::make_unique<TelaAcertoFuncionario>()), logica_(*dona_) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("   Acerto do funcionário"));
    setMinimumSize(640, 480);
    auto* raiz = new QVBoxLayout(this);

    pnSelecaoData_ = new QWidget(this);
    auto* g = new QGridLayout(pnSelecaoData_);
    dataInicial_ = campoMascarado(QStringLiteral("99/99/9999"), pnSelecaoData_);
    horaInicial_ = campoMascarado(QStringLiteral("99:99"), pnSelecaoData_);
    dataFinal_ = campoMascarado(QStringLiteral("99/99/9999"), pnSelecaoData_);
    horaFinal_ = campoMascarado(QStringLiteral("99:99"), pnSelecaoData_);
    g->addWidget(new QLabel(QStringLiteral("Data inicial"), pnSelecaoData_), 0, 0);
    g->addWidget(dataInicial_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Hora inicial"), pnSelecaoData_), 0, 2);
    g->addWidget(horaInicial_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Data final"), pnSelecaoData_), 1, 0);
    g->addWidget(dataFinal_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Hora final"), pnSelecaoData_), 1, 2);
    g->addWidget(horaFinal_, 1, 3);
    btnProcessar_ = new QPushButton(QStringLiteral("F4 - Processar"), pnSelecaoData_);
    g->addWidget(btnProcessar_, 0, 4, 2, 1);
    raiz->addWidget(pnSelecaoData_);

    pnSelecaoFuncionarios_ = new QWidget(this);
    auto* v = new QVBoxLayout(pnSelecaoFuncionarios_);
    grade_ = new QTableWidget(0, 4, pnSelecaoFuncionarios_);
    grade_->setObjectName(QStringLiteral("pnSelecaoFuncionarios_ListaFuncionarios"));
    grade_->horizontalHeader()->hide();
    grade_->verticalHeader()->hide();
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setColumnWidth(0, 30);
    grade_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade_->setColumnHidden(2, true);
    grade_->setColumnHidden(3, true);
    v->addWidget(grade_);
    auto* botoes = new QHBoxLayout;
    btnAnalitico_ = new QPushButton(Utf8("F4 - Analítico"), pnSelecaoFuncionarios_);
    btnSintetico_ = new QPushButton(Utf8("F2 - Sintético"), pnSelecaoFuncionarios_);
    botoes->addWidget(btnAnalitico_);
    botoes->addWidget(btnSintetico_);
    v->addLayout(botoes);
    raiz->addWidget(pnSelecaoFuncionarios_, 1);

    btnCancel_ = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    raiz->addWidget(btnCancel_, 0, Qt::AlignRight);

    for (QLineEdit* e : {dataInicial_, horaInicial_, dataFinal_, horaFinal_}) e->installEventFilter(this);
    grade_->installEventFilter(this);
    connect(btnProcessar_, &QPushButton::clicked, this, [this] { processar(); });
    connect(btnAnalitico_, &QPushButton::clicked, this, [this] {
        logica_.pnSelecaoFuncionarios_btnAnaliticoClick();
        atualize();
    });
    connect(btnSintetico_, &QPushButton::clicked, this, [this] {
        logica_.pnSelecaoFuncionarios_btnSinteticoClick();
        atualize();
    });
    connect(btnCancel_, &QPushButton::clicked, this, [this] { cancelar(); });
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (linha >= 0) logica_.linhaAtual = linha;
    });

    logica_.FormShow();
    atualize();
}

TfrmRelatorio_AcertoFuncionario::~TfrmRelatorio_AcertoFuncionario() = default;

void TfrmRelatorio_AcertoFuncionario::leiaCampos() {
    logica_.DataInicial = dataInicial_->text();
    logica_.HoraInicial = horaInicial_->text();
    logica_.DataFinal = dataFinal_->text();
    logica_.HoraFinal = horaFinal_->text();
}

void TfrmRelatorio_AcertoFuncionario::atualize() {
    dataInicial_->setText(logica_.DataInicial);
    horaInicial_->setText(logica_.HoraInicial);
    dataFinal_->setText(logica_.DataFinal);
    horaFinal_->setText(logica_.HoraFinal);
    const bool periodo = logica_.estado == TelaAcertoFuncionario::Estado::Periodo;
    pnSelecaoData_->setEnabled(periodo);
    pnSelecaoFuncionarios_->setEnabled(logica_.painelFuncionariosHabilitado());
    grade_->setRowCount(int(logica_.linhas.size()));
    for (int r = 0; r < logica_.linhas.size(); ++r) {
        const auto& l = logica_.linhas.at(r);
        auto* marca = new QTableWidgetItem(l.marcado ? QStringLiteral("u") : QString());
        marca->setTextAlignment(Qt::AlignCenter);
        marca->setForeground(Qt::red);
        marca->setFont(QFont(QStringLiteral("Wingdings")));
        grade_->setItem(r, 0, marca);
        grade_->setItem(r, 1, new QTableWidgetItem(l.nome));
        grade_->setItem(r, 2, new QTableWidgetItem(QString::number(l.codigo)));
        const QColor fundo(r % 2 == 0 ? QColor(0x11, 0x1A, 0x21) : QColor(0x22, 0x39, 0x4C));
        for (int c = 0; c < 3; ++c) {
            grade_->item(r, c)->setBackground(fundo);
            if (c > 0) grade_->item(r, c)->setForeground(Qt::white);
        }
    }
    if (!logica_.linhas.isEmpty()) grade_->setCurrentCell(logica_.linhaAtual, 1);
    focalize();
}

void TfrmRelatorio_AcertoFuncionario::focalize() {
    const QString& f = logica_.foco;
    QWidget* w = f == QLatin1String("HoraInicial")         ? static_cast<QWidget*>(horaInicial_)
                 : f == QLatin1String("DataFinal")         ? dataFinal_
                 : f == QLatin1String("HoraFinal")         ? horaFinal_
                 : f == QLatin1String("ListaFuncionarios") ? static_cast<QWidget*>(grade_)
                                                           : dataInicial_;
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

void TfrmRelatorio_AcertoFuncionario::processar() {
    leiaCampos();
    logica_.DataInicialExit();
    logica_.HoraInicialExit();
    logica_.DataFinalExit();
    logica_.HoraFinalExit();
    btnProcessar_->setEnabled(false);
    logica_.pnSelecaoData_btnProcessarClick();
    btnProcessar_->setEnabled(true);
    atualize();
}

void TfrmRelatorio_AcertoFuncionario::cancelar() {
    leiaCampos();
    if (logica_.btnCancelClick()) accept();
    else atualize();
}

bool TfrmRelatorio_AcertoFuncionario::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        leiaCampos();
        if (objeto == dataInicial_) logica_.DataInicialExit();
        else if (objeto == dataFinal_) logica_.DataFinalExit();
        else if (objeto == horaInicial_) logica_.HoraInicialExit();
        else if (objeto == horaFinal_) logica_.HoraFinalExit();
        if (objeto != grade_) qobject_cast<QLineEdit*>(objeto)->setText(
            objeto == dataInicial_ ? logica_.DataInicial : objeto == dataFinal_ ? logica_.DataFinal
            : objeto == horaInicial_ ? logica_.HoraInicial : logica_.HoraFinal);
    } else if (evento->type() == QEvent::FocusIn && objeto == dataFinal_) {
        leiaCampos();
        logica_.DataFinalEnter();
        dataFinal_->setText(logica_.DataFinal);
    } else if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && objeto != grade_) {
            QLineEdit* ordem[] = {dataInicial_, horaInicial_, dataFinal_, horaFinal_};
            for (int i = 0; i < 4; ++i)
                if (objeto == ordem[i]) ordem[(i + 1) % 4]->setFocus();
            return true;
        }
        if (objeto == grade_ && k->key() == Qt::Key_Space) {
            logica_.AlterneMarca();
            atualize();
            return true;
        }
        if (objeto == grade_ && (k->modifiers() & Qt::ControlModifier) && (k->key() == Qt::Key_T || k->key() == Qt::Key_D)) {
            if (k->key() == Qt::Key_T) logica_.MarqueTodos();
            else logica_.DesmarqueTodos();
            atualize();
            return true;
        }
        if (k->key() == Qt::Key_F4 && (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) return true;
        if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_F2 || k->key() == Qt::Key_Escape) {
            FormKeyDown(k);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmRelatorio_AcertoFuncionario::FormKeyDown(QKeyEvent* k) {
    const bool periodo = logica_.estado == TelaAcertoFuncionario::Estado::Periodo;
    if (k->key() == Qt::Key_F4) {
        if (periodo) processar();
        else if (logica_.painelFuncionariosHabilitado()) btnAnalitico_->click();
    } else if (k->key() == Qt::Key_F2) {
        if (logica_.painelFuncionariosHabilitado()) btnSintetico_->click();
    } else if (k->key() == Qt::Key_Escape) {
        if (periodo) accept();
        else cancelar();
    }
}

void TfrmRelatorio_AcertoFuncionario::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4 && (evento->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) return;
    if (evento->key() == Qt::Key_F4 || evento->key() == Qt::Key_F2 || evento->key() == Qt::Key_Escape) {
        FormKeyDown(evento);
        return;
    }
    QDialog::keyPressEvent(evento);
}

int TfrmRelatorio_AcertoFuncionario::Execute() {
    static TfrmRelatorio_AcertoFuncionario* instancia = nullptr;
    if (instancia) return 0;
    TfrmRelatorio_AcertoFuncionario form;
    instancia = &form;
    const int r = operador().exibaModal(form, QLatin1String(NomeForma));
    instancia = nullptr;
    return r;
}
