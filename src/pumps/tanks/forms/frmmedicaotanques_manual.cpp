#include "pumps/tanks/forms/frmmedicaotanques_manual.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmMedicaoTanques_ManualForm::TfrmMedicaoTanques_ManualForm(QWidget* pai) : QDialog(pai) {
    setObjectName(QLatin1String(TfrmMedicaoTanques_Manual::NomeForma));
    setWindowTitle(QString::fromUtf8("   Medição dos tanques"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* fora = new QHBoxLayout(this);
    auto* l = new QVBoxLayout;
    fora->addLayout(l, 1);
    // The PAF stock form's side panel: why the tanks' stock is asked.
    pnPAF_Info_ = new QWidget(this);
    pnPAF_Info_->setObjectName(QStringLiteral("pnPAF_Info"));
    auto* paf = new QVBoxLayout(pnPAF_Info_);
    for (const QString& texto : MedicaoTanquesManual::TextosPAF()) {
        auto* rotulo = new QLabel(texto, pnPAF_Info_);
        rotulo->setWordWrap(true);
        paf->addWidget(rotulo);
    }
    paf->addStretch(1);
    pnPAF_Info_->hide();
    fora->addWidget(pnPAF_Info_, 1);
    turno_ = new QLabel(this);
    responsavel_ = new QLabel(this);
    instrucao_ = new QLabel(this);
    instrucao_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    l->addWidget(turno_);
    l->addWidget(responsavel_);
    l->addWidget(instrucao_);
    lista_ = new QTableWidget(0, 3, this);
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->setHorizontalHeaderLabels({QStringLiteral("Tanque"), QString::fromUtf8("Combustível"), QStringLiteral("Volume medido (L)")});
    lista_->horizontalHeader()->setStretchLastSection(true);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->verticalHeader()->hide();
    l->addWidget(lista_, 1);
    pnMedida_ = new QWidget(this);
    auto* m = new QHBoxLayout(pnMedida_);
    m->addWidget(new QLabel(QStringLiteral("  Informe o volume do tanque"), pnMedida_));
    valor_ = new QLineEdit(pnMedida_);
    valor_->setObjectName(QStringLiteral("pnMedida_Valor"));
    valor_->setMaxLength(6);
    valor_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), valor_));
    m->addWidget(valor_);
    m->addWidget(new QLabel(QStringLiteral("Litros"), pnMedida_));
    pnMedida_->hide();
    l->addWidget(pnMedida_);
    l->addWidget(new QLabel(QString::fromUtf8("Antes de \"Registrar\", cerfifique-se que os valores foram digitados corretamente!"), this));
    auto* go = new QPushButton(QStringLiteral("F4 - Registrar"), this);
    go->setObjectName(QStringLiteral("btnGo"));
    l->addWidget(go, 0, Qt::AlignRight);
    connect(go, &QPushButton::clicked, this, [this] { btnGoClick(); });
    connect(lista_, &QTableWidget::cellDoubleClicked, this, [this] { abraMedida({}); });
    // The table would take typed digits for its own search: they open the volume's entry instead.
    lista_->installEventFilter(this);
    setMinimumSize(512, 360);
}

void TfrmMedicaoTanques_ManualForm::mostreLista() {
    const MedicaoTanquesManual& g = logica_;
    turno_->setVisible(g.Turno > 0);
    responsavel_->setVisible(g.Turno > 0);
    turno_->setText(QStringLiteral("TURNO : ") + g.NomeCaixa);
    responsavel_->setText(QString::fromUtf8("RESPONSÁVEL : ") + g.NomeResponsavel);
    instrucao_->setText(g.Instrucao);
    pnPAF_Info_->setVisible(g.ModoPAF);
    if (g.ModoPAF) setMinimumWidth(1016);
    if (g.ModoPAF) lista_->setHorizontalHeaderItem(1, new QTableWidgetItem(QString::fromUtf8("Estoque atual do combustível")));
    lista_->setRowCount(int(g.Lista.size()));
    for (int i = 0; i < g.Lista.size(); ++i) {
        const MedicaoTanquesManual::Linha& r = g.Lista[i];
        lista_->setItem(i, 0, new QTableWidgetItem(QString::number(r.tanque)));
        lista_->setItem(i, 1, new QTableWidgetItem(r.combustivel));
        auto* v = new QTableWidgetItem(r.volume);
        v->setBackground(Qt::yellow);
        v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lista_->setItem(i, 2, v);
    }
    lista_->selectRow(g.Selecionada);
    lista_->setFocus();
}

void TfrmMedicaoTanques_ManualForm::abraMedida(const QString& inicio) {
    const int linha = lista_->currentRow();
    if (linha < 0) return;
    pnMedida_->show();
    if (inicio.isEmpty()) {
        QString v = logica_.Lista.value(linha).volume;
        valor_->setText(v.remove(QLatin1Char('.')));
        valor_->selectAll();
    } else {
        valor_->setText(inicio);
        valor_->setCursorPosition(int(inicio.size()));
    }
    valor_->setFocus();
}

void TfrmMedicaoTanques_ManualForm::confirmeMedida() {
    if (!logica_.InformeVolume(lista_->currentRow(), valor_->text())) {
        valor_->setFocus();
        return;
    }
    pnMedida_->hide();
    mostreLista();
}

void TfrmMedicaoTanques_ManualForm::btnGoClick() {
    if (logica_.btnGoClick()) {
        accept();
        return;
    }
    mostreLista();
}

bool TfrmMedicaoTanques_ManualForm::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lista_ && evento->type() == QEvent::KeyPress && !pnMedida_->isVisible()) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (!tecla->text().isEmpty() && tecla->text()[0].isDigit() &&
            !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            abraMedida(tecla->text());
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmMedicaoTanques_ManualForm::keyPressEvent(QKeyEvent* evento) {
    const bool medindo = pnMedida_->isVisible();
    switch (evento->key()) {
    case Qt::Key_F4:
        if (!medindo && evento->modifiers() == Qt::NoModifier) btnGoClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (medindo) confirmeMedida();
        else abraMedida({});
        return;
    case Qt::Key_Escape:
        if (medindo) {
            pnMedida_->hide();
            lista_->setFocus();
        }
        return;
    default:
        if (!medindo && !evento->text().isEmpty() && evento->text()[0].isDigit()) {
            abraMedida(evento->text());
            return;
        }
        QDialog::keyPressEvent(evento);
    }
}
