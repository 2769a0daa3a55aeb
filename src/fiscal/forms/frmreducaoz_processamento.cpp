#include "fiscal/forms/frmreducaoz_processamento.h"

#include "common/operador.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TfrmReducaoZ_ProcessamentoAutomaticasSINTEGRA::TfrmReducaoZ_ProcessamentoAutomaticasSINTEGRA(QWidget* pai)
    : QDialog(pai) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Processamento automático das reduções Z"));
    setMinimumSize(560, 360);
    auto* raiz = new QVBoxLayout(this);
    Pages_ = new QStackedWidget(this);
    raiz->addWidget(Pages_);

    auto* dados = new QWidget(Pages_);
    auto* d = new QVBoxLayout(dados);
    auto* linhaEcf = new QHBoxLayout;
    linhaEcf->addWidget(new QLabel(QStringLiteral("Número do ECF "), dados));
    ECF_ = new QLineEdit(dados);
    ECF_->setObjectName(QStringLiteral("ECF"));
    linhaEcf->addWidget(ECF_);
    d->addLayout(linhaEcf);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Processar movimento de"), dados));
    lDataINI_ = new QLabel(dados);
    periodo->addWidget(lDataINI_);
    periodo->addWidget(new QLabel(QStringLiteral("até"), dados));
    DataFIM_ = new QLineEdit(dados);
    DataFIM_->setObjectName(QStringLiteral("DataFIM"));
    DataFIM_->setEnabled(false);
    periodo->addWidget(DataFIM_);
    d->addLayout(periodo);
    for (const char* t : {"ATENÇÃO", "O processamento automático do mapa resumo (REDUÇÃO Z) só deve ser",
                          "utilizado em postos que emitem a REDUÇÃO Z até a 00:00 hora."})
        d->addWidget(new QLabel(QString::fromUtf8(t), dados));
    d->addStretch(1);
    auto* botoes = new QHBoxLayout;
    auto* btnGo = new QPushButton(QStringLiteral("F4 - Processar"), dados);
    auto* btnESC = new QPushButton(QStringLiteral("ESC - Retornar"), dados);
    btnGo->setFocusPolicy(Qt::NoFocus);
    btnESC->setFocusPolicy(Qt::NoFocus);
    botoes->addWidget(btnGo);
    botoes->addWidget(btnESC);
    d->addLayout(botoes);
    Pages_->addWidget(dados);

    auto* processando = new QWidget(Pages_);
    auto* p = new QVBoxLayout(processando);
    p->addWidget(new QLabel(QStringLiteral("PROCESSANDO"), processando));
    p->addWidget(new QLabel(QStringLiteral("Processando movimento do dia"), processando));
    lDataAtual_ = new QLabel(processando);
    p->addWidget(lDataAtual_);
    p->addWidget(new QLabel(QStringLiteral("Este processo pode demorar alguns minutos..."), processando));
    Barra_ = new QProgressBar(processando);
    p->addWidget(Barra_);
    p->addStretch(1);
    Pages_->addWidget(processando);

    auto* resumo = new QWidget(Pages_);
    auto* r = new QVBoxLayout(resumo);
    r->addWidget(new QLabel(QStringLiteral("RESUMO DO PROCESSAMENTO AUTOMÁTICO"), resumo));
    Info_ = new QPlainTextEdit(resumo);
    Info_->setReadOnly(true);
    r->addWidget(Info_);
    auto* btnExit = new QPushButton(QStringLiteral("ENTER - Finalizar"), resumo);
    r->addWidget(btnExit);
    Pages_->addWidget(resumo);

    connect(ECF_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.altereECF(t);
        atualize();
    });
    connect(ECF_, &QLineEdit::returnPressed, this, [this] {
        if (logica_.informeECF()) {
            atualize();
            DataFIM_->setFocus();
            DataFIM_->selectAll();
        }
    });
    connect(DataFIM_, &QLineEdit::editingFinished, this, [this] {
        logica_.DataFIM = DataFIM_->text();
        logica_.saiaDataFIM();
        atualize();
    });
    connect(btnGo, &QPushButton::clicked, this, [this] { processe(); });
    connect(btnESC, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
    atualize();
}

void TfrmReducaoZ_ProcessamentoAutomaticasSINTEGRA::Execute() {
    TfrmReducaoZ_ProcessamentoAutomaticasSINTEGRA forma;
    operador().exibaModal(forma, QLatin1String(NomeForma));
}

void TfrmReducaoZ_ProcessamentoAutomaticasSINTEGRA::atualize() {
    lDataINI_->setText(logica_.lDataINI);
    if (DataFIM_->text() != logica_.DataFIM) DataFIM_->setText(logica_.DataFIM);
    DataFIM_->setEnabled(logica_.DataFIMHabilitada);
    lDataAtual_->setText(logica_.lDataAtual);
    Barra_->setValue(logica_.Barra);
    Info_->setPlainText(logica_.Info.join(QLatin1Char('\n')));
    switch (logica_.pagina()) {
    case ProcessamentoAutomaticoZ::Pagina::Dados: Pages_->setCurrentIndex(0); break;
    case ProcessamentoAutomaticoZ::Pagina::Processando: Pages_->setCurrentIndex(1); break;
    case ProcessamentoAutomaticoZ::Pagina::Resumo: Pages_->setCurrentIndex(2); break;
    }
}

void TfrmReducaoZ_ProcessamentoAutomaticasSINTEGRA::processe() {
    logica_.DataFIM = DataFIM_->text();
    logica_.Processe();
    atualize();
    if (logica_.pagina() == ProcessamentoAutomaticoZ::Pagina::Resumo) Info_->setFocus();
}

void TfrmReducaoZ_ProcessamentoAutomaticasSINTEGRA::keyPressEvent(QKeyEvent* evento) {
    const bool dados = logica_.pagina() == ProcessamentoAutomaticoZ::Pagina::Dados;
    if (evento->key() == Qt::Key_F4) {
        if (dados && evento->modifiers() == Qt::NoModifier) processe();
        return;
    }
    if (evento->key() == Qt::Key_Escape && dados) {
        if (ECF_->hasFocus()) reject();
        else {
            ECF_->setFocus();
            ECF_->selectAll();
        }
        return;
    }
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) &&
        logica_.pagina() == ProcessamentoAutomaticoZ::Pagina::Resumo) {
        accept();
        return;
    }
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && DataFIM_->hasFocus()) return;
    QDialog::keyPressEvent(evento);
}
