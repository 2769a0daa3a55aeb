#include "data/records/frmbdversion_main.h"
#include "common/texto.h"

#include "common/operador.h"
#include "data/records/indice_data_cupons.h"
#include "data/records/versoes_arquivos.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {


QLabel* rotulo(const QString& texto, QWidget* pai, bool negrito = false) {
    auto* r = new QLabel(texto, pai);
    r->setWordWrap(true);
    if (negrito) r->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return r;
}

// White on navy while the mouse is over a button, black on the form's colour when it leaves.
void pinteBotao(QPushButton* b, bool sobre) {
    b->setStyleSheet(sobre ? QStringLiteral("QPushButton { color: white; background: navy; }")
                           : QStringLiteral("QPushButton { color: black; }"));
}

}  // namespace

TfrmBDVersion_Main::TfrmBDVersion_Main(QWidget* pai) : QDialog(pai) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("Verificador/conversor de versão do banco de dados"));
    auto* layout = new QVBoxLayout(this);
    paginas_ = new QStackedWidget(this);
    layout->addWidget(paginas_);

    // Page 0, "Default": the notice.
    auto* aviso = new QWidget(paginas_);
    auto* la = new QVBoxLayout(aviso);
    la->addWidget(rotulo(Utf8("Atualização de versão do banco de dados"), aviso, true));
    la->addWidget(rotulo(Utf8("A T E N Ç Ã O"), aviso, true));
    la->addWidget(rotulo(Utf8("Será necessário realizar a atualização do banco de dados \n"
                           "para torná-lo  compatível com a versão em execução \n"
                           "do Pemu Norvale - Módulo Pista Fiscal.\n\n"
                           "Durante esta atualização, é importante que nenhum usuário esteja \n"
                           "utilizando o sistema e que não haja interrupção.\n\n"
                           "ESTE PROCESSO PODE DEMORAR ALGUNS MINUTOS."),
                         aviso));
    la->addWidget(rotulo(Utf8("FAÇA A ATUALIZAÇÃO A PARTIR DO MICRO SERVIDOR."), aviso, true));
    btnGo_ = new QPushButton(Utf8("(F4) Iniciar atualização"), aviso);
    btnGo_->setToolTip(Utf8("Iniciar atualização"));
    btnQuit_ = new QPushButton(Utf8("(ESC) Terminar"), aviso);
    btnQuit_->setToolTip(Utf8("Terminar"));
    for (QPushButton* b : {btnGo_, btnQuit_}) {
        b->setFocusPolicy(Qt::NoFocus);  // every key goes to the form
        b->installEventFilter(this);
        la->addWidget(b);
    }
    connect(btnGo_, &QPushButton::clicked, this, [this] {
        logica_.btnGoClick();
        atualize();
    });
    connect(btnQuit_, &QPushButton::clicked, this, [this] {
        logica_.btnQuitClick();
        atualize();
    });
    paginas_->addWidget(aviso);
    paginas_->addWidget(new QWidget(paginas_));  // page 1 is not used

    // Page 2, "Atualizando": the progress.
    auto* atualizando = new QWidget(paginas_);
    auto* lp = new QVBoxLayout(atualizando);
    lp->addWidget(rotulo(Utf8("Atualizando versão do banco de dados..."), atualizando, true));
    lp->addWidget(rotulo(Utf8("Aguarde enquanto a versão do banco de dados é atualizada."), atualizando));
    lp->addWidget(rotulo(Utf8("ESTE PROCESSO PODE DEMORAR ALGUNS MINUTOS E NÃO DEVE SER INTERROMPIDO!"), atualizando, true));
    lp->addWidget(rotulo(Utf8("Total"), atualizando));
    barraTotal_ = new QProgressBar(atualizando);
    lp->addWidget(barraTotal_);
    lp->addWidget(rotulo(Utf8("Processo atual"), atualizando));
    barra_ = new QProgressBar(atualizando);
    lp->addWidget(barra_);
    lp->addWidget(rotulo(Utf8("Processo atual:"), atualizando));
    atual_ = rotulo(QString(), atualizando);
    lp->addWidget(atual_);
    paginas_->addWidget(atualizando);

    // Page 3, "FIM": the end.
    auto* fim = new QWidget(paginas_);
    auto* lf = new QVBoxLayout(fim);
    lf->addWidget(rotulo(Utf8("Fim de processo!!!"), fim, true));
    lf->addWidget(rotulo(Utf8("FIM do processo de atualização de versão do banco de dados."), fim));
    contador_ = rotulo(QString(), fim);
    lf->addWidget(contador_);
    lf->addWidget(rotulo(Utf8("Tecle <b>ENTER</b> para finalizar imediatamente."), fim));
    paginas_->addWidget(fim);

    versaoAtual_ = rotulo(QString(), this);
    layout->addWidget(versaoAtual_);

    logica_.aoMudar = [this] { atualize(); };
}

void TfrmBDVersion_Main::atualize() {
    paginas_->setCurrentIndex(logica_.pagina());
    versaoAtual_->setText(logica_.versaoAtual());
    atual_->setText(logica_.atual());
    contador_->setText(logica_.contador());
    barra_->setValue(logica_.barra());
    barraTotal_->setValue(logica_.barraTotal());
    repaint();
    if (logica_.encerrada() && !fechado_) {
        fechado_ = true;
        done(QDialog::Accepted);
    }
}

void TfrmBDVersion_Main::keyPressEvent(QKeyEvent* evento) {
    if (logica_.FormKeyDown(evento->key(), evento->modifiers())) evento->accept();
    else evento->ignore();
    atualize();
}

void TfrmBDVersion_Main::closeEvent(QCloseEvent* evento) {
    // Only the screen's own end closes it.
    if (logica_.encerrada()) evento->accept();
    else evento->ignore();
}

void TfrmBDVersion_Main::reject() {
    if (logica_.encerrada()) QDialog::reject();
}

bool TfrmBDVersion_Main::eventFilter(QObject* objeto, QEvent* evento) {
    if (auto* b = qobject_cast<QPushButton*>(objeto)) {
        if (evento->type() == QEvent::Enter) pinteBotao(b, true);
        if (evento->type() == QEvent::Leave) pinteBotao(b, false);
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmBDVersion_Main::AbrirConversao(int pagina) {
    TfrmBDVersion_Main tela;
    tela.logica().abra(pagina);
    operador().exibaModal(tela, QLatin1String(NomeForma));
}

bool TfrmBDVersion_Main::VerificarVersoesArquivos() {
    TravaVersoesArquivos trava;
    if (!trava.tomada()) return false;
    switch (VerifiqueTabelaVersoes()) {
    case ResultadoVerificacao::Erro: return false;
    case ResultadoVerificacao::Converter:
        AbrirConversao(TelaConversao::Aviso);
        return false;
    case ResultadoVerificacao::Atual: break;
    }
    PreenchaVerificacoes();
    return true;
}

bool TfrmBDVersion_Main::RecriarIndiceDataCupons(const std::function<void(int)>& barra) {
    return ::RecriarIndiceDataCupons(barra);
}
