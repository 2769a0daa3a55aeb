#include "partners/exports/forms/formulario_exportacao.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormularioExportacao::FormularioExportacao(const QString& titulo, const QVector<Campo>& campos,
                                           std::function<bool()> processe, const QString& textoProcessar,
                                           const QString& textoRetornar)
    : FormularioModal(Qt::Dialog), campos_(campos), processe_(std::move(processe)) {
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    auto* formulario = new QFormLayout;
    for (const Campo& c : campos_) {
        auto* e = new QLineEdit(this);
        e->setObjectName(c.nomeObjeto);
        if (!c.mascara.isEmpty()) e->setInputMask(c.mascara);
        formulario->addRow(c.rotulo, e);
        edicoes_ << e;
    }
    raiz->addLayout(formulario);
    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(textoProcessar, this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancelar = new QPushButton(textoRetornar, this);
    cancelar->setObjectName(QStringLiteral("btnCancel"));
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    raiz->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &FormularioExportacao::processar);
    connect(cancelar, &QPushButton::clicked, this, &FormularioExportacao::escape);
    mostreCampos();
    setMinimumWidth(480);
}

void FormularioExportacao::leiaCampos() {
    for (int i = 0; i < campos_.size(); ++i) *campos_[i].texto = edicoes_[i]->text();
}

void FormularioExportacao::mostreCampos() {
    for (int i = 0; i < campos_.size(); ++i) edicoes_[i]->setText(*campos_[i].texto);
}

void FormularioExportacao::processar() {
    if (emExecucao_) return;
    leiaCampos();
    emExecucao_ = true;
    const bool fechar = processe_();
    emExecucao_ = false;
    mostreCampos();
    if (fechar) {
        fechado_ = true;
        accept();
    }
}

void FormularioExportacao::escape() {
    if (emExecucao_) return;
    fechado_ = true;
    accept();
}

void FormularioExportacao::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4 && evento->modifiers() == Qt::NoModifier) {
        processar();
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}
