#include "fiscal/forms/frmecf_paginas.h"

#include "common/calendario.h"
#include "common/operador.h"
#include "common/texto.h"
#include "fiscal/comandos/programacao_comandos.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace paginasecf {

QTableWidget* grade(QWidget* pai, const QStringList& colunas) {
    auto* g = new QTableWidget(pai);
    g->setColumnCount(int(colunas.size()));
    g->setHorizontalHeaderLabels(colunas);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->horizontalHeader()->setSectionResizeMode(int(colunas.size()) - 1, QHeaderView::Stretch);
    return g;
}

QLineEdit* campoData(QWidget* pai) {
    auto* e = new QLineEdit(pai);
    QObject::connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(AjusteData(e->text())); });
    return e;
}

// The field with focus painted orange, as every form of the menu does.
void pinteFoco(QDialog* d) {
    d->setStyleSheet(QStringLiteral("QLineEdit:focus { background-color: #FF8040; }"));
}

bool enter(QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace paginasecf

using namespace paginasecf;

// --- Tax rates ----------------------------------------------------------------------------------

TfrmAddAliquotas_Main::TfrmAddAliquotas_Main(GravacaoAliquotas& logica, QWidget* pai) : QDialog(pai), logica_(logica) {
    setWindowTitle(QStringLiteral("   Adição de alíquotas"));
    pinteFoco(this);
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    tipo_ = new QComboBox(this);
    tipo_->addItems({QStringLiteral("ICMS"), QStringLiteral("ISS")});
    valor_ = new QLineEdit(this);
    valor_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,6}")), valor_));
    campos->addRow(QStringLiteral("Tipo"), tipo_);
    campos->addRow(QStringLiteral("Valor %"), valor_);
    layout->addLayout(campos);
    grade_ = grade(this, {QStringLiteral("#"), QStringLiteral("Tipo"), QStringLiteral("Alíquota %")});
    layout->addWidget(grade_);
    layout->addWidget(new QLabel(QStringLiteral("ATENÇÃO\nEste processo fará a gravação de uma nova alíquota \ntributária na "
                                                "impressora fiscal. \nSomente alguns modelos de ECF aceitam este comando.\n"
                                                "Se o comando não for executado, tente novamente logo \napós a emissão da "
                                                "Redução Z."),
                                 this));
    auto* gravar = new QPushButton(QStringLiteral("F4 - Gravar"), this);
    auto* retornar = new QPushButton(QStringLiteral("ESC - Retornar"), this);
    gravar->setFocusPolicy(Qt::NoFocus);
    retornar->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(gravar);
    layout->addWidget(retornar);
    connect(gravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(valor_, &QLineEdit::editingFinished, this, [this] {
        logica_.valor = valor_->text();
        logica_.SaiaValor();
        valor_->setText(logica_.valor);
    });
    MostreAliquotas();
    setMinimumSize(480, 480);
}

void TfrmAddAliquotas_Main::MostreAliquotas() {
    const auto& linhas = logica_.linhas();
    grade_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        grade_->setItem(i, 0, new QTableWidgetItem(linhas[i].indice));
        grade_->setItem(i, 1, new QTableWidgetItem(linhas[i].tipo));
        grade_->setItem(i, 2, new QTableWidgetItem(linhas[i].aliquota));
    }
}

void TfrmAddAliquotas_Main::btnGravarClick() {
    logica_.tipo = tipo_->currentIndex();
    logica_.valor = valor_->text();
    const bool gravada = logica_.Grave();
    MostreAliquotas();
    if (gravada) {
        accept();
        return;
    }
    valor_->setText(logica_.valor);
    if (logica_.foco() == GravacaoAliquotas::CampoTipo) tipo_->setFocus();
    else {
        valor_->setFocus();
        valor_->selectAll();
    }
}

void TfrmAddAliquotas_Main::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4 && !(evento->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        btnGravarClick();
        return;
    }
    if (enter(evento)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void ExibaGravacaoAliquotas() {
    GravacaoAliquotas logica;
    TfrmAddAliquotas_Main forma(logica);
    operador().exibaModal(forma, QStringLiteral("TfrmAddAliquotas_Main"));
}

// --- Legends ------------------------------------------------------------------------------------

TfrmECF_Legendas::TfrmECF_Legendas(LegendasRelatorios& logica, QWidget* pai) : QDialog(pai), logica_(logica) {
    setWindowTitle(QStringLiteral("   Opções adicionais"));
    pinteFoco(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Relatórios gerenciais cadastrados"), this));
    grade_ = grade(this, {QStringLiteral("#"), QStringLiteral("Relatório gerencial")});
    layout->addWidget(grade_);
    auto* caixa = new QGroupBox(QStringLiteral(" Gravar nova legenda - Relatório Gerencial "), this);
    auto* campos = new QFormLayout(caixa);
    legenda_ = new QLineEdit(caixa);
    legenda_->setMaxLength(15);
    campos->addRow(QStringLiteral("Legenda"), legenda_);
    auto* gravar = new QPushButton(QStringLiteral("Gravar"), caixa);
    campos->addRow(gravar);
    layout->addWidget(caixa);
    layout->addWidget(new QLabel(QStringLiteral("ESC - Retornar"), this));
    connect(gravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(legenda_, &QLineEdit::returnPressed, this, [this] { btnGravarClick(); });
    MostreLegendasRelatoriosGerenciais();
    setMinimumSize(480, 420);
}

void TfrmECF_Legendas::MostreLegendasRelatoriosGerenciais() {
    const auto& linhas = logica_.linhas();
    grade_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        grade_->setItem(i, 0, new QTableWidgetItem(linhas[i].indice));
        grade_->setItem(i, 1, new QTableWidgetItem(linhas[i].nome));
    }
}

void TfrmECF_Legendas::btnGravarClick() {
    QString legenda = legenda_->text();
    logica_.Grave(legenda);
    legenda_->setText(legenda);
    MostreLegendasRelatoriosGerenciais();
    legenda_->setFocus();
}

void TfrmECF_Legendas::keyPressEvent(QKeyEvent* evento) {
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && grade_->hasFocus()) {
        legenda_->setFocus();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void ExibaLegendasRelatorios() {
    LegendasRelatorios logica;
    logica.Leia();
    TfrmECF_Legendas forma(logica);
    operador().exibaModal(forma, QStringLiteral("TfrmECF_Legendas"));
}

// --- Espelho MFD --------------------------------------------------------------------------------

TfrmECF_EspelhoMFD::TfrmECF_EspelhoMFD(PaginaEspelhoMFD& logica, QWidget* pai) : QDialog(pai), logica_(logica) {
    setWindowTitle(QStringLiteral("   Espelho MFD"));
    pinteFoco(this);
    auto* layout = new QVBoxLayout(this);
    auto* datas = new QGroupBox(QStringLiteral(" Intervado de Datas "), this);
    auto* fd = new QFormLayout(datas);
    de_ = campoData(datas);
    ate_ = campoData(datas);
    fd->addRow(QStringLiteral("Data Inicial"), de_);
    fd->addRow(QStringLiteral("Data Final"), ate_);
    fd->addRow(new QLabel(QStringLiteral("F4 - Executar"), datas));
    auto* coos = new QGroupBox(QStringLiteral(" Intervalo de COO "), this);
    auto* fc = new QFormLayout(coos);
    cooDe_ = new QLineEdit(coos);
    cooAte_ = new QLineEdit(coos);
    for (QLineEdit* c : {cooDe_, cooAte_}) {
        c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), c));
        connect(c, &QLineEdit::editingFinished, c, [c] { c->setText(PaginaEspelhoMFD::AjusteCOO(c->text())); });
    }
    fc->addRow(QStringLiteral("COO Inicial"), cooDe_);
    fc->addRow(QStringLiteral("COO  Final"), cooAte_);
    fc->addRow(new QLabel(QStringLiteral("F5 - Executar"), coos));
    layout->addWidget(datas);
    layout->addWidget(coos);
    layout->addWidget(new QLabel(QStringLiteral("ESC - Retornar"), this));
    // An empty last date is today's once the field is reached.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        if (agora == ate_ && ReturnSoDigitos(ate_->text()).isEmpty()) ate_->setText(ReturnDataAtual());
    });
    de_->setFocus();
    setMinimumWidth(420);
}

void TfrmECF_EspelhoMFD::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4) {
        de_->setText(AjusteData(de_->text()));
        ate_->setText(AjusteData(ate_->text()));
        if (!logica_.PorDatas(de_->text(), ate_->text())) {
            de_->setFocus();
            de_->selectAll();
        }
        return;
    }
    if (evento->key() == Qt::Key_F5) {
        if (!logica_.PorCOO(cooDe_->text(), cooAte_->text())) {
            cooDe_->setFocus();
            cooDe_->selectAll();
        }
        return;
    }
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && cooAte_->hasFocus()) {
        de_->setFocus();
        return;
    }
    if (enter(evento)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void ExibaPaginaEspelhoMFD() {
    PaginaEspelhoMFD logica;
    TfrmECF_EspelhoMFD forma(logica);
    operador().exibaModal(forma, QStringLiteral("TfrmECF_EspelhoMFD"));
}

// --- CAT 52 -------------------------------------------------------------------------------------

TfrmECF_CAT52::TfrmECF_CAT52(PaginaCAT52& logica, QWidget* pai) : QDialog(pai), logica_(logica) {
    setWindowTitle(QStringLiteral("Arquivo magnético CAT/52 (Nota Fiscal Paulista)"));
    pinteFoco(this);
    auto* layout = new QFormLayout(this);
    de_ = campoData(this);
    ate_ = campoData(this);
    pasta_ = new QLineEdit(PaginaCAT52::LeiaPastaCAT52(), this);
    layout->addRow(QStringLiteral("Data Inicial"), de_);
    layout->addRow(QStringLiteral("Data Final"), ate_);
    layout->addRow(QStringLiteral(" Drive ou pasta destino "), pasta_);
    layout->addRow(new QLabel(QStringLiteral("F4 - Executar          ESC - Retornar"), this));
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        if (agora == ate_ && ReturnSoDigitos(ate_->text()).isEmpty()) ate_->setText(ReturnDataAtual());
    });
    de_->setFocus();
    setMinimumWidth(460);
}

void TfrmECF_CAT52::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4) {
        de_->setText(AjusteData(de_->text()));
        ate_->setText(AjusteData(ate_->text()));
        if (!logica_.Execute(de_->text(), ate_->text(), pasta_->text())) de_->setFocus();
        return;
    }
    if (enter(evento)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void ExibaPaginaCAT52() {
    PaginaCAT52 logica;
    TfrmECF_CAT52 forma(logica);
    operador().exibaModal(forma, QStringLiteral("TfrmECF_CAT52"));
}
