#include "cash/forms/frmexportacao.h"

#include "cash/exportacao/copia_caixas.h"
#include "common/calendario.h"
#include "common/dialogs/calendario_dlg.h"
#include "common/dialogs/frmcalendariodlg.h"
#include "common/operador.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int ModoPastaExportacao = 7;  // the folder chooser's mode of this screen

// The copy's pictures (their look is free): files going from the computer to the disk.
QPixmap figuraCopia(int quadro) {
    static const QStyle::StandardPixmap figuras[] = {QStyle::SP_ComputerIcon, QStyle::SP_FileIcon,
                                                    QStyle::SP_DriveFDIcon};
    return QApplication::style()->standardIcon(figuras[quadro]).pixmap(32, 32);
}
}  // namespace

void TfrmExportacao::ExibaExportacao(QWidget* pai) {
    TfrmExportacao form(pai);
    operador().exibaModal(form, QLatin1String(NomeForma));
}

TfrmExportacao::TfrmExportacao(QWidget* pai) : QDialog(pai), logica_(std::make_unique<CopiaCaixas>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QString::fromUtf8("Exportação"));
    logica_->Inicie();
    auto* titulo = new QLabel(QString::fromUtf8("Exportação de caixas para o PEMU Norvale"), this);
    data_ = new QLineEdit(this);
    data_->setInputMask(QStringLiteral("99/99/9999"));
    data_->setText(logica_->Data);
    data_->installEventFilter(this);
    procurar_ = new QPushButton(QStringLiteral("[ENTER] Procurar"), this);
    connect(procurar_, &QPushButton::clicked, this, &TfrmExportacao::Procurar);
    cabecalho_ = new QWidget(this);
    auto* linhaData = new QHBoxLayout(cabecalho_);
    linhaData->setContentsMargins(0, 0, 0, 0);
    auto* campoData = new QFormLayout;
    campoData->addRow(QString::fromUtf8("Data do movimento"), data_);
    linhaData->addLayout(campoData);
    linhaData->addWidget(procurar_);
    linhaData->addStretch(1);

    painel_ = new QWidget(this);
    lista_ = new QTreeWidget(painel_);
    lista_->setRootIsDecorated(false);
    lista_->setHeaderLabels({QStringLiteral("Caixa"), QString::fromUtf8("Responsável"), QStringLiteral("Tamanho")});
    lista_->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lista_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lista_->installEventFilter(this);
    connect(lista_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        const int i = lista_->indexOfTopLevelItem(item);
        if (i >= 0 && i < logica_->arquivos.size()) logica_->arquivos[i].marcado = item->checkState(0) == Qt::Checked;
        mostreEspaco();
    });
    destino_ = new QLineEdit(logica_->Destino, painel_);
    destino_->installEventFilter(this);
    auto* escolha = new QPushButton(QStringLiteral("&?"), painel_);
    const auto escolhaPasta = [this] {
        const QString atual = QDir::currentPath();
        instaleDestinoDiretorio(ModoPastaExportacao, [this](const QString& pasta) { destino_->setText(pasta); });
        TfrmSelectDir::SelecioneDiretorio(ModoPastaExportacao);
        QDir::setCurrent(atual);
        destino_->setFocus();
    };
    connect(escolha, &QPushButton::clicked, this, escolhaPasta);
    compactar_ = new QCheckBox(QStringLiteral("&Compactar caixas exportados (PkZIP)?"), painel_);
    compactar_->installEventFilter(this);
    espaco_ = new QLabel(painel_);
    exportar_ = new QPushButton(QStringLiteral("[F4] Exportar"), painel_);
    connect(exportar_, &QPushButton::clicked, this, &TfrmExportacao::Exportar);
    auto* linhaDestino = new QHBoxLayout;
    linhaDestino->addWidget(new QLabel(QStringLiteral("Destino"), painel_));
    linhaDestino->addWidget(destino_, 1);
    linhaDestino->addWidget(escolha);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(compactar_);
    rodape->addStretch(1);
    rodape->addWidget(espaco_);
    rodape->addWidget(exportar_);
    auto* painel = new QVBoxLayout(painel_);
    painel->setContentsMargins(0, 0, 0, 0);
    painel->addWidget(lista_, 1);
    painel->addLayout(linhaDestino);
    painel->addLayout(rodape);
    painel_->hide();

    // The copy page: what is being copied while the pictures run.
    copia_ = new QWidget(this);
    auto* tituloCopia = new QLabel(QString::fromUtf8("Copiando arquivos de exportação"), copia_);
    figura_ = new QLabel(copia_);
    figura_->setFixedSize(36, 36);
    auto* grupo = new QGroupBox(QStringLiteral("Arquivo atual"), copia_);
    caixaAtual_ = new QLabel(grupo);
    responsavelAtual_ = new QLabel(grupo);
    auto* campos = new QFormLayout(grupo);
    campos->addRow(QStringLiteral("Caixa"), caixaAtual_);
    campos->addRow(QString::fromUtf8("Responsável"), responsavelAtual_);
    progresso_ = new QProgressBar(copia_);
    auto* linhaCopia = new QHBoxLayout;
    linhaCopia->addWidget(figura_, 0, Qt::AlignTop);
    linhaCopia->addWidget(grupo, 1);
    auto* paginaCopia = new QVBoxLayout(copia_);
    paginaCopia->setContentsMargins(0, 0, 0, 0);
    paginaCopia->addWidget(tituloCopia);
    paginaCopia->addLayout(linhaCopia);
    paginaCopia->addWidget(progresso_);
    paginaCopia->addStretch(1);
    copia_->hide();
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] {
        animacao_.avance();
        figura_->setPixmap(figuraCopia(animacao_.quadro()));
    });
    logica_->aoAvancar = [this](const EtapaCopia& etapa) { mostreEtapa(etapa); };

    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(titulo);
    tudo->addWidget(cabecalho_);
    tudo->addWidget(painel_, 1);
    tudo->addWidget(copia_, 1);
    resize(560, 110);
    data_->setFocus();
}

TfrmExportacao::~TfrmExportacao() = default;

void TfrmExportacao::Procurar() {
    data_->setText(AjusteData(data_->text()));
    logica_->Data = data_->text();
    if (!logica_->Procurar()) {
        data_->setFocus();
        return;
    }
    data_->setEnabled(false);
    procurar_->setEnabled(false);
    lista_->blockSignals(true);
    lista_->clear();
    for (const ArquivoCaixaCopia& a : logica_->arquivos) {
        auto* item = new QTreeWidgetItem(lista_, {a.caixa, a.responsavel, a.tamanho});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, a.marcado ? Qt::Checked : Qt::Unchecked);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    lista_->blockSignals(false);
    painel_->show();
    resize(width(), 395);
    lista_->setCurrentItem(lista_->topLevelItem(0));
    lista_->setFocus();
    mostreEspaco();
}

void TfrmExportacao::mostreEspaco() { espaco_->setText(logica_->EspacoNecessario()); }

void TfrmExportacao::mostreCopia(bool copiando) {
    cabecalho_->setVisible(!copiando);
    painel_->setVisible(!copiando);
    copia_->setVisible(copiando);
    if (!copiando) timer_->stop();
}

void TfrmExportacao::mostreEtapa(const EtapaCopia& etapa) {
    if (!copia_->isVisible()) {
        mostreCopia(true);
        resize(width(), 220);
        animacao_.inicie();
        figura_->setPixmap(figuraCopia(animacao_.quadro()));
        timer_->start(AnimacaoExportacao::Intervalo);
    }
    switch (etapa.tipo) {
        case EtapaCopia::Tipo::Arquivo:
            caixaAtual_->setText(etapa.caixa);
            responsavelAtual_->setText(etapa.responsavel);
            progresso_->setRange(0, etapa.total);
            progresso_->setValue(etapa.posicao - 1);
            break;
        case EtapaCopia::Tipo::Compactacao:
            progresso_->setRange(0, 1);
            progresso_->setValue(1);
            caixaAtual_->setText(logica_->NomeArquivoZip());
            responsavelAtual_->clear();
            break;
        case EtapaCopia::Tipo::Volume:
            progresso_->setRange(0, etapa.total);
            progresso_->setValue(etapa.posicao);
            caixaAtual_->setText(logica_->NomeArquivoZip() + QStringLiteral(" (disco ") + QString::number(etapa.posicao) +
                                 QStringLiteral(" de ") + QString::number(etapa.total) + QStringLiteral(")"));
            break;
    }
    // The copy runs on this thread: the window is painted between two steps.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmExportacao::Exportar() {
    if (!painel_->isVisible() || !exportar_->isEnabled()) return;
    logica_->Destino = destino_->text().trimmed();
    logica_->Compactar = compactar_->isChecked();
    exportar_->setEnabled(false);
    const bool feito = logica_->Exportar();
    destino_->setText(logica_->Destino);
    exportar_->setEnabled(true);
    if (!feito) {
        // Back on the list, a little shorter than before the copy.
        if (copia_->isVisible()) {
            mostreCopia(false);
            resize(width(), 328);
        }
        destino_->setFocus();
        return;
    }
    timer_->stop();
    podeFechar_ = true;
    accept();
}

bool TfrmExportacao::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut && objeto == data_) data_->setText(AjusteData(data_->text()));
    if (evento->type() == QEvent::FocusOut && objeto == destino_ && !destino_->text().trimmed().isEmpty() &&
        !destino_->text().endsWith(QDir::separator()))
        destino_->setText(destino_->text().trimmed() + QDir::separator());
    if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (objeto == data_ && enter) {
        Procurar();
        return true;
    }
    if (objeto == destino_ && tecla->text() == QStringLiteral("?")) {
        const QString atual = QDir::currentPath();
        instaleDestinoDiretorio(ModoPastaExportacao, [this](const QString& pasta) { destino_->setText(pasta); });
        TfrmSelectDir::SelecioneDiretorio(ModoPastaExportacao);
        QDir::setCurrent(atual);
        return true;
    }
    if (enter && (objeto == lista_ || objeto == destino_ || objeto == compactar_)) {
        (objeto == lista_ ? static_cast<QWidget*>(destino_) : objeto == destino_ ? static_cast<QWidget*>(compactar_)
                                                                                 : static_cast<QWidget*>(lista_))
            ->setFocus();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmExportacao::keyPressEvent(QKeyEvent* evento) {
    const bool alt = evento->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    if (evento->key() == Qt::Key_F4 && alt) return;
    if (evento->key() == Qt::Key_F4) {
        Exportar();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        if (exportar_->isEnabled()) {
            podeFechar_ = true;
            reject();
        }
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmExportacao::closeEvent(QCloseEvent* evento) {
    if (!podeFechar_) evento->ignore();
}
