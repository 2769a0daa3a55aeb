#include "common/dialogs/frmsavefile_main.h"

#include "common/dialogs/formulario_modal.h"
#include "common/formularios.h"
#include "common/operador.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel* rotulo(QWidget* pai, const QString& texto, const QRect& g, bool negrito, Qt::Alignment a = Qt::AlignLeft) {
    auto* l = new QLabel(texto, pai);
    l->setGeometry(g);
    l->setFont(FonteArial(11, negrito));
    l->setAlignment(a | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("color: white;"));
    return l;
}

}  // namespace

TfrmSaveFile_Main::TfrmSaveFile_Main() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QLatin1String(NomeForma));
    setFixedSize(435, 201);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "TfrmSaveFile_Main { background: rgb(16, 34, 48); }"
        "QPushButton { color: silver; background: rgb(16, 34, 48); border: none; font: bold 13px Arial; }"
        "QPushButton:hover { color: yellow; background: rgb(34, 58, 76); }"));
    titulo_ = new QLabel(this);
    titulo_->setGeometry(0, 0, width(), 27);
    titulo_->setFont(FonteArial(13, true));
    titulo_->setStyleSheet(QStringLiteral("background: rgb(34, 58, 76); color: white;"));
    auto* painel = new QWidget(this);
    painel->setGeometry(6, 33, 423, 128);
    painel->setStyleSheet(QStringLiteral("background: rgb(34, 58, 76);"));
    rotulo(painel, QStringLiteral("Nome do arquivo gerado : "), {8, 8, 150, 18}, false);
    nome_ = rotulo(painel, QString(), {160, 8, 255, 18}, true);
    rotulo(painel, QStringLiteral("Tamanho : "), {8, 26, 150, 18}, false);
    tamanho_ = rotulo(painel, QString(), {160, 26, 255, 18}, true);
    rotuloMd5_ = rotulo(painel, QStringLiteral("MD5 : "), {8, 44, 150, 18}, false);
    md5_ = rotulo(painel, QString(), {160, 44, 255, 18}, true);
    sucesso_ = rotulo(painel, QStringLiteral("Arquivo gerado com sucesso em:"), {0, 65, 423, 18}, false, Qt::AlignHCenter);
    pasta_ = rotulo(painel, QString(), {0, 87, 423, 18}, true, Qt::AlignHCenter);
    auto* ok = new QPushButton(QStringLiteral("Enter - OK"), this);
    ok->setGeometry((width() - 120) / 2, 168, 120, 26);
    ok->setFocusPolicy(Qt::NoFocus);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmSaveFile_Main::mostre() {
    titulo_->setText(logica_.titulo());
    // Frameless, so the title is never drawn; it names the window to the window system.
    setWindowTitle(logica_.titulo().trimmed());
    nome_->setText(logica_.nomeExibido());
    tamanho_->setText(logica_.tamanho());
    rotuloMd5_->setVisible(logica_.mostraMD5());
    md5_->setVisible(logica_.mostraMD5());
    md5_->setText(logica_.md5());
    sucesso_->move(sucesso_->x(), logica_.topoSucesso());
    pasta_->move(pasta_->x(), logica_.topoPasta());
    pasta_->setText(logica_.pasta());
}

void TfrmSaveFile_Main::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: accept(); return;
    case Qt::Key_F4: evento->accept(); return;
    default: QDialog::keyPressEvent(evento);
    }
}

bool TfrmSaveFile_Main::MostreArquivoGerado(const QString& arquivo, const QString& nomeExibido) {
    TfrmSaveFile_Main d;
    if (!d.logica_.processe(arquivo, nomeExibido)) return false;
    d.mostre();
    CentralizeForm(&d);
    operador().exibaModal(d, QLatin1String(NomeForma));
    return true;
}
