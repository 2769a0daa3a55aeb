#include "exchange/janela_importacao.h"

#include "common/desktop.h"
#include "common/dialogs/calendario_dlg.h"
#include "common/dialogs/formulario_modal.h"
#include "common/dialogs/frmcalendariodlg.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

JanelaImportacao::JanelaImportacao(std::unique_ptr<ProgressoImportacao> logica, const Textos& textos, QWidget* pai)
    : QDialog(pai), logica_(std::move(logica)), painel_(textos.painel) {
    setObjectName(QLatin1String(textos.nomeForma));
    setWindowTitle(logica_->titulo());
    setMinimumWidth(560);
    // A missing file's message stays on the screen long enough to be read.
    logica_->aoPausar = [](int milissegundos) { AguardeMilissegundos(milissegundos); };
    auto* raiz = new QVBoxLayout(this);
    auto* Label1 = new QLabel(textos.titulo, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(FonteArial(16, true));
    raiz->addWidget(Label1);
    auto* Label4 = new QLabel(textos.instrucao, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    raiz->addWidget(Label4);
    auto* linhaPath = new QHBoxLayout;
    Path_ = new QLineEdit(logica_->pasta(), this);
    Path_->setObjectName(QStringLiteral("Path"));
    btnSelectDir_ = new QPushButton(QStringLiteral(":::"), this);
    btnSelectDir_->setObjectName(QStringLiteral("btnSelectDir"));
    btnSelectDir_->setToolTip(QStringLiteral("Selecionar Diretório/Drive"));
    linhaPath->addWidget(Path_);
    linhaPath->addWidget(btnSelectDir_);
    raiz->addLayout(linhaPath);

    Panel_ = new QWidget(this);
    Panel_->setObjectName(QStringLiteral("Panel"));
    auto* painel = new QVBoxLayout(Panel_);
    Titulo_ = new QLabel(Panel_);
    Titulo_->setObjectName(QStringLiteral("Titulo"));
    Titulo_->setWordWrap(true);
    Current_ = new QLabel(Panel_);
    Current_->setObjectName(QStringLiteral("Current"));
    Barra_ = new QProgressBar(Panel_);
    Barra_->setObjectName(QStringLiteral("Barra"));
    auto* Label2 = new QLabel(QStringLiteral("Total Processado"), Panel_);
    Label2->setObjectName(QStringLiteral("Label2"));
    BarraTotal_ = new QProgressBar(Panel_);
    BarraTotal_->setObjectName(QStringLiteral("BarraTotal"));
    painel->addWidget(Titulo_);
    painel->addWidget(Current_);
    painel->addWidget(Barra_);
    painel->addWidget(Label2);
    painel->addWidget(BarraTotal_);
    Panel_->hide();
    raiz->addWidget(Panel_);

    auto* botoes = new QHBoxLayout;
    btnOk_ = new QPushButton(textos.iniciar, this);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnCancel_ = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    botoes->addStretch();
    botoes->addWidget(btnOk_);
    botoes->addWidget(btnCancel_);
    raiz->addLayout(botoes);

    connect(Path_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaPasta(t); });
    connect(Path_, &QLineEdit::returnPressed, this, [this] {
        if (Path_->text().isEmpty()) btnSelectDir_->click();
        else if (btnOk_->isEnabled()) btnOkClick();
    });
    connect(btnSelectDir_, &QPushButton::clicked, this, [this, modo = textos.modoPasta] {
        const QString atual = QDir::currentPath();
        instaleDestinoDiretorio(modo, [this](const QString& pasta) { logica_->definaPasta(pasta); });
        TfrmSelectDir::SelecioneDiretorio(modo);
        instaleDestinoDiretorio(modo, nullptr);
        QDir::setCurrent(atual);
        Path_->setFocus();
        Path_->selectAll();
    });
    connect(btnOk_, &QPushButton::clicked, this, &JanelaImportacao::btnOkClick);
    connect(btnCancel_, &QPushButton::clicked, this, [this] { logica_->cancele(); });
    logica_->aoMudar = [this] { sincronize(); };
    sincronize();
}

void JanelaImportacao::btnOkClick() {
    logica_->definaPasta(Path_->text());
    if (!logica_->inicie() && logica_->fim() == ProgressoImportacao::Fim::Nenhum) {
        Path_->setFocus();
        Path_->selectAll();
        return;
    }
    if (!logica_->resumo().isEmpty()) mostreResumo(logica_->resumo());
}

void JanelaImportacao::sincronize() {
    setWindowTitle(logica_->titulo());
    if (Path_->text() != logica_->pasta()) Path_->setText(logica_->pasta());
    const bool executando = logica_->executando();
    Path_->setEnabled(!executando);
    btnSelectDir_->setEnabled(!executando);
    btnOk_->setEnabled(logica_->podeIniciar());
    btnCancel_->setEnabled(!executando);
    if (executando && painel_) {
        Panel_->show();
        btnOk_->hide();
        btnCancel_->hide();
    }
    Titulo_->setText(logica_->tituloPainel());
    Current_->setText(logica_->atual());
    Barra_->setValue(logica_->barra());
    BarraTotal_->setValue(logica_->barraTotal());
    if (logica_->fim() == ProgressoImportacao::Fim::Ok) accept();
    else if (logica_->fim() == ProgressoImportacao::Fim::Cancelado) QDialog::reject();
    if (executando) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void JanelaImportacao::keyPressEvent(QKeyEvent* evento) {
    if (FormularioModal::FecharPeloSistema(evento)) return;
    QDialog::keyPressEvent(evento);
}

void JanelaImportacao::reject() { logica_->cancele(); }
