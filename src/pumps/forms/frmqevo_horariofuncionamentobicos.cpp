#include "pumps/forms/frmqevo_horariofuncionamentobicos.h"

#include "common/calendario.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "pumps/config_modulo.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QStringList DiasBloqueio{Utf8("Domingo"),      Utf8("Segunda-feira"), Utf8("Terça-feira"), Utf8("Quarta-feira"),
                               Utf8("Quinta-feira"), Utf8("Sexta-feira"),   Utf8("Sábado")};

}  // namespace

void TfrmQEVO_HorarioFuncionamentoBicos::Execute() {
    TfrmQEVO_HorarioFuncionamentoBicos tela;
    tela.logica().carregue();
    tela.mostre();
    operador().exibaModal(tela, QLatin1String(NomeForma));
}

TfrmQEVO_HorarioFuncionamentoBicos::TfrmQEVO_HorarioFuncionamentoBicos(QWidget* pai)
    : QDialog(pai), logica_(std::make_unique<TelaBloqueioBicos>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("Horário de bloqueio automático dos bicos"));
    setMinimumSize(760, 420);
    auto* layout = new QVBoxLayout(this);
    grade_ = new QTableWidget(0, 8, this);
    grade_->setHorizontalHeaderLabels(QStringList{Utf8("Bico")} + DiasBloqueio);
    grade_->verticalHeader()->hide();
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(grade_, 1);
    painel_ = new QGroupBox(this);
    auto* linha = new QHBoxLayout(painel_);
    bico_ = new QLabel(painel_);
    inicio_ = new QLineEdit(painel_);
    inicio_->setInputMask(QStringLiteral("99:99"));
    fim_ = new QLineEdit(painel_);
    fim_->setInputMask(QStringLiteral("99:99"));
    linha->addWidget(bico_);
    linha->addWidget(inicio_);
    linha->addWidget(new QLabel(Utf8("às"), painel_));
    linha->addWidget(fim_);
    linha->addStretch(1);
    painel_->hide();
    layout->addWidget(painel_);
    auto* botoes = new QHBoxLayout;
    registrar_ = new QPushButton(Utf8("Registrar (F4)"), this);
    cancelar_ = new QPushButton(Utf8("Cancelar (ESC)"), this);
    botoes->addStretch(1);
    botoes->addWidget(registrar_);
    botoes->addWidget(cancelar_);
    layout->addLayout(botoes);
    connect(registrar_, &QPushButton::clicked, this, [this] { salve(); });
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this] { editeCelula(); });
    connect(inicio_, &QLineEdit::returnPressed, this, [this] { fim_->setFocus(); });
    connect(fim_, &QLineEdit::returnPressed, this, [this] { confirmeEdicao(); });
    for (QLineEdit* e : {inicio_, fim_})
        connect(e, &QLineEdit::editingFinished, this, [e] {
            if (!HoraValida(e->text())) e->setText(QStringLiteral("00:00"));
        });
}

TfrmQEVO_HorarioFuncionamentoBicos::~TfrmQEVO_HorarioFuncionamentoBicos() = default;

void TfrmQEVO_HorarioFuncionamentoBicos::mostre() {
    const auto& bicos = logica_->bicos;
    grade_->setRowCount(int(bicos.size()));
    for (int i = 0; i < int(bicos.size()); ++i) {
        grade_->setItem(i, 0, new QTableWidgetItem(IntToStrZeros(3, bicos[size_t(i)].codigoVenda)));
        for (int d = 0; d < 7; ++d) {
            const HorarioBloqueio& h = bicos[size_t(i)].dias[size_t(d)];
            auto* c = new QTableWidgetItem(h.texto());
            // An interval across midnight frees the nozzle only on the next day.
            c->setForeground(h.atravessaMeiaNoite() ? QColor(Qt::red) : QColor(Qt::black));
            grade_->setItem(i, d + 1, c);
        }
    }
    if (grade_->currentRow() < 0 && grade_->rowCount() > 0) grade_->setCurrentCell(0, 1);
}

void TfrmQEVO_HorarioFuncionamentoBicos::editeCelula() {
    const int linha = grade_->currentRow(), dia = grade_->currentColumn() - 1;
    if (linha < 0 || dia < 0) return;
    const HorarioBloqueio& h = logica_->bicos[size_t(linha)].dias[size_t(dia)];
    painel_->setTitle(Utf8(" Definindo horário (") + DiasBloqueio[dia] + ')');
    bico_->setText(Utf8("Bloquear bico ") + IntToStrZeros(3, logica_->bicos[size_t(linha)].codigoVenda) + Utf8(" das"));
    inicio_->setText(h.vazio() ? QStringLiteral("00:00") : h.inicio);
    fim_->setText(h.vazio() ? QStringLiteral("00:00") : h.fim);
    painel_->show();
    inicio_->setFocus();
    inicio_->selectAll();
}

void TfrmQEVO_HorarioFuncionamentoBicos::confirmeEdicao() {
    logica_->defina(grade_->currentRow(), grade_->currentColumn() - 1, inicio_->text(), fim_->text());
    painel_->hide();
    mostre();
    grade_->setFocus();
}

void TfrmQEVO_HorarioFuncionamentoBicos::salve() {
    for (QWidget* w : {static_cast<QWidget*>(grade_), static_cast<QWidget*>(registrar_), static_cast<QWidget*>(cancelar_)})
        w->setEnabled(false);
    const bool ok = logica_->salve();
    for (QWidget* w : {static_cast<QWidget*>(grade_), static_cast<QWidget*>(registrar_), static_cast<QWidget*>(cancelar_)})
        w->setEnabled(true);
    if (ok) accept();
}

void TfrmQEVO_HorarioFuncionamentoBicos::keyPressEvent(QKeyEvent* evento) {
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int linha = grade_->currentRow(), dia = grade_->currentColumn() - 1;
    if (painel_->isVisible()) {
        if (evento->key() == Qt::Key_Escape) {
            painel_->hide();
            grade_->setFocus();
            return;
        }
        QDialog::keyPressEvent(evento);
        return;
    }
    if (evento->key() == Qt::Key_F4) {
        if (!mods) salve();
        return;
    }
    if (dia >= 0 && linha >= 0 && grade_->hasFocus()) {
        bool usada = true;
        if (!mods && (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)) editeCelula();
        else if (!mods && evento->key() == Qt::Key_F2) logica_->copieParaTodosBicos(linha, dia);
        else if (!mods && evento->key() == Qt::Key_F3) logica_->copieParaTodosDias(linha, dia);
        else if (!mods && evento->key() == Qt::Key_Delete) logica_->defina(linha, dia, {}, {});
        else if (mods == Qt::ControlModifier && evento->key() == Qt::Key_C)
            QApplication::clipboard()->setText(logica_->bicos[size_t(linha)].dias[size_t(dia)].texto());
        else if (mods == Qt::ControlModifier && evento->key() == Qt::Key_V) {
            const HorarioBloqueio h = HorarioBloqueio::deTexto(QApplication::clipboard()->text());
            if (!h.vazio()) logica_->defina(linha, dia, h.inicio, h.fim);
        } else usada = false;
        if (usada) {
            mostre();
            return;
        }
    }
    QDialog::keyPressEvent(evento);
}
