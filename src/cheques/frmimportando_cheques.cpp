#include "cheques/frmimportando_cheques.h"

#include "cheques/cheques_devolvidos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/system_ini.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString systemIniCheques() { return caminho(frmMain().PastaPrograma, QStringLiteral("SYSTEM.INI")); }

}  // namespace

TfrmImportando_Cheques::TfrmImportando_Cheques(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(NomeForma));
    const QString ultima = LeiaConfigArquivo(systemIniCheques(), QStringLiteral("DATAULTIMAIMPORTACAOCHEQUES"));
    setWindowTitle(ultima.isEmpty() ? QStringLiteral("Importando Cheques")
                                    : QStringLiteral("Importação de Cheques (última importação realizada em ") + ultima +
                                          u')');
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Pasta ou unidade da exportação de cheques devolvidos:"), this));
    pasta_ = new QLineEdit(this);
    const QString guardada = LeiaConfigArquivo(systemIniCheques(), QStringLiteral("ATUALIZACAOCHEQUESPATH"));
    pasta_->setText(guardada.isEmpty() ? frmMain().PastaShare : guardada);
    raiz->addWidget(pasta_);
    aviso_ = new QLabel(
        QStringLiteral("Aguarde enquanto as informações do Pemu Norvale são lidas e arquivadas para utilização na pista"), this);
    aviso_->setWordWrap(true);
    aviso_->hide();
    raiz->addWidget(aviso_);
    barra_ = new QProgressBar(this);
    barra_->setRange(0, 100);
    raiz->addWidget(barra_);
    auto* botoes = new QHBoxLayout;
    iniciar_ = new QPushButton(QStringLiteral("Iniciar Importação"), this);
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    botoes->addWidget(iniciar_);
    botoes->addWidget(sair);
    raiz->addLayout(botoes);
    connect(pasta_, &QLineEdit::textChanged, this, [this](const QString& t) { iniciar_->setEnabled(t.trimmed().size() >= 3); });
    iniciar_->setEnabled(pasta_->text().trimmed().size() >= 3);
    connect(iniciar_, &QPushButton::clicked, this, [this] {
        if (IniciarImportacao()) accept();
    });
    connect(pasta_, &QLineEdit::returnPressed, this, [this] {
        if (iniciar_->isEnabled() && IniciarImportacao()) accept();
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmImportando_Cheques::IniciarImportacao() {
    const QString pasta = comBarra(pasta_->text().trimmed());
    if (!QFileInfo::exists(encontreArquivo(pasta, QStringLiteral("CHEQUES.PEMU")))) {
        MostreMensagem(QStringLiteral("O arquivo de exportação do Pemu Norvale não foi encontrado em ") + pasta);
        return false;
    }
    GraveConfigArquivo(systemIniCheques(), QStringLiteral("Path de Exportacao de Cheques Devolvidos do Pemu Norvale"),
                       QStringLiteral("ATUALIZACAOCHEQUESPATH"), pasta);
    aviso_->show();
    iniciar_->setEnabled(false);
    const ResumoImportacaoCheques r = ImporteBaseCheques(pasta, [this](int p) { barra_->setValue(p); });
    barra_->setValue(100);
    setWindowTitle(QStringLiteral("FIM DO PROCESSO DE IMPORTAÇÃO DOS DADOS!"));
    QString texto = r.mensagens.join(u'\r');
    if (!r.importado) texto += QStringLiteral("\rA base de cheques devolvidos anterior foi mantida.");
    MostreInformacao(texto);
    if (r.importado)
        GraveConfigArquivo(systemIniCheques(),
                           QStringLiteral("Data da Última Importação de Cheques Devolvidos do Pemu Norvale"),
                           QStringLiteral("DATAULTIMAIMPORTACAOCHEQUES"), ReturnDataAtual());
    return r.importado;
}

void TfrmImportando_Cheques::ExibaImportacao() {
    TfrmImportando_Cheques forma;
    operador().exibaModal(forma, QString::fromLatin1(NomeForma));
}
