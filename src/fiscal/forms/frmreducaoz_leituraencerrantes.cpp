#include "fiscal/forms/frmreducaoz_leituraencerrantes.h"

#include "common/valores.h"
#include "fiscal/comandos/leitura_encerrantes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmReducaoZ_LeituraEncerrantes::TfrmReducaoZ_LeituraEncerrantes(LeituraEncerrantes& leitura, QWidget* pai)
    : QDialog(pai), leitura_(leitura) {
    setWindowTitle(QStringLiteral("   Redução Z - Leitura de encerrantes atuais (PAF-ECF procedimento C2)"));
    auto* layout = new QVBoxLayout(this);
    grade_ = new QTableWidget(this);
    grade_->setColumnCount(7);
    grade_->setHorizontalHeaderLabels({QStringLiteral("Bico"), QStringLiteral("Combustível"), QStringLiteral("Encerrante inicial"),
                                       QStringLiteral("Vendas (L/M3)"), QStringLiteral("Aferições (L/M3)"),
                                       QStringLiteral("Encerrante final"), QStringLiteral("Diferença (L/M3)")});
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(grade_);
    auto* totais = new QHBoxLayout;
    totalVendas_ = new QLabel(this);
    totalAfericao_ = new QLabel(this);
    remanescente_ = new QLabel(this);
    totais->addWidget(totalVendas_);
    totais->addWidget(totalAfericao_);
    totais->addWidget(remanescente_);
    layout->addLayout(totais);
    auto* botoes = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("F4 - Prosseguir com a emissão da Redução Z"), this);
    cancelar_ = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    ok_->setVisible(!leitura_.somenteVisualizacao());
    botoes->addWidget(ok_);
    botoes->addWidget(cancelar_);
    layout->addLayout(botoes);
    connect(ok_, &QPushButton::clicked, this, &TfrmReducaoZ_LeituraEncerrantes::btnOkClick);
    connect(cancelar_, &QPushButton::clicked, this, &TfrmReducaoZ_LeituraEncerrantes::btnCancelClick);
    setMinimumSize(780, 420);
    mostre();
}

void TfrmReducaoZ_LeituraEncerrantes::mostre() {
    const auto& linhas = leitura_.linhas();
    grade_->setRowCount(linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaLeituraEncerrante& l = linhas[i];
        const QStringList t{QString::number(l.codigoVenda).rightJustified(2, '0'), l.combustivel,
                            ValorToTextoMilhar(2, l.inicial.corte(2)), ValorToTextoMilhar(3, l.vendas),
                            ValorToTextoMilhar(3, l.afericoes), ValorToTextoMilhar(2, l.final_.corte(2)), ValorToTexto(l.diferenca)};
        for (int c = 0; c < t.size(); ++c) {
            auto* item = new QTableWidgetItem(t[c]);
            if (c == 6) item->setForeground(l.diferenca <= Valor() ? Qt::red : l.diferenca >= Valor::deInteiro(200) ? Qt::darkYellow : Qt::black);
            grade_->setItem(i, c, item);
        }
    }
    totalVendas_->setText(QStringLiteral("Vendas: ") + ValorToTexto3Dec(leitura_.totalVendas()));
    totalAfericao_->setText(QStringLiteral("Aferições: ") + ValorToTexto3Dec(leitura_.totalAfericoes()));
    remanescente_->setText(QStringLiteral("Volume remanescente : ") + ValorToTexto(leitura_.remanescente()));
    remanescente_->setStyleSheet(leitura_.dentroTolerancia() ? QString() : QStringLiteral("color: red;"));
}

void TfrmReducaoZ_LeituraEncerrantes::btnOkClick() {
    if (ok_->isHidden() || !ok_->isEnabled()) return;
    ok_->setEnabled(false);
    cancelar_->setEnabled(false);
    const bool prossegue = leitura_.confirme();
    ok_->setEnabled(true);
    cancelar_->setEnabled(true);
    if (prossegue) accept();
    else mostre();
}

void TfrmReducaoZ_LeituraEncerrantes::btnCancelClick() {
    if (cancelar_->isEnabled()) reject();
}

void TfrmReducaoZ_LeituraEncerrantes::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4) {
        if (evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
        btnOkClick();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        btnCancelClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}
