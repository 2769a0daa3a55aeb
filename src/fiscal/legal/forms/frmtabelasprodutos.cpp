#include "fiscal/legal/forms/frmtabelasprodutos.h"

#include "common/dialogs/calendario_dlg.h"
#include "common/dialogs/frmcalendariodlg.h"
#include "common/operador.h"
#include "fiscal/legal/tela_tabelas_produtos.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmArquivoEletronicoIncisoXII_Main::TfrmArquivoEletronicoIncisoXII_Main(QWidget* pai)
    : QDialog(pai), logica_(std::make_unique<TelaIncisoXII>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Arquivo Eletrônico Inciso XII"));
    setMinimumSize(600, 300);
    logica_->Exiba();
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(
        QStringLiteral("Arquivo eletrônico que se refere ao inciso XII do artigo 115 - portaria 3492 SRE/MG."), this));
    auto* form = new QFormLayout;
    raiz->addLayout(form);
    auto campo = [&](const char* rotulo, const QString& texto, bool editavel) {
        auto* e = new QLineEdit(texto, this);
        e->setReadOnly(!editavel);
        form->addRow(QString::fromUtf8(rotulo), e);
        return e;
    };
    CNPJ_ = campo("CNPJ", logica_->CNPJ, false);
    IE_ = campo("Inscrição Estadual", logica_->IE, false);
    Nome_ = campo("Nome do contribuinte", logica_->Nome, false);
    IM_ = campo("Inscrição Municipal", logica_->IM, true);
    IM_->setObjectName(QStringLiteral("IM"));
    IM_->installEventFilter(this);
    auto* info = new QLabel(logica_->FileInfo(), this);
    info->setObjectName(QStringLiteral("FileInfo"));
    info->setWordWrap(true);
    raiz->addWidget(info);
    auto* botoes = new QHBoxLayout;
    auto* processar = new QPushButton(QStringLiteral("(F4) Processar"), this);
    processar->setObjectName(QStringLiteral("btnProcessar"));
    connect(processar, &QPushButton::clicked, this, &TfrmArquivoEletronicoIncisoXII_Main::btnProcessarClick);
    botoes->addStretch();
    botoes->addWidget(processar);
    raiz->addLayout(botoes);
    raiz->addStretch();
}

TfrmArquivoEletronicoIncisoXII_Main::~TfrmArquivoEletronicoIncisoXII_Main() = default;

void TfrmArquivoEletronicoIncisoXII_Main::Execute(bool assinar) {
    TfrmArquivoEletronicoIncisoXII_Main forma;
    forma.logica_->assinar = assinar;
    operador().exibaModal(forma, QLatin1String(NomeForma));
    forma.logica_->IM = forma.IM_->text();
    forma.logica_->Feche();
}

void TfrmArquivoEletronicoIncisoXII_Main::btnProcessarClick() {
    logica_->IM = IM_->text();
    setEnabled(false);
    const bool ok = logica_->Processe();
    setEnabled(true);
    if (ok) {
        accept();
        return;
    }
    IM_->setFocus();
    IM_->selectAll();
}

bool TfrmArquivoEletronicoIncisoXII_Main::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == IM_ && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) return true;
        if (!k->text().isEmpty() && !TelaIncisoXII::TeclaAceitaIM(k->text().at(0))) return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmArquivoEletronicoIncisoXII_Main::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4) {
        if (evento->modifiers() == Qt::NoModifier) btnProcessarClick();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

TfrmArquivoMagnetico_Cotepe2504::TfrmArquivoMagnetico_Cotepe2504(QWidget* pai)
    : QDialog(pai), logica_(std::make_unique<TelaCotepe2504>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("   Arquivo magnétivo ATO COTEPE ICMS 25/04"));
    setMinimumSize(520, 200);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Informe o caminho para gravação do arquivo magnético ATO COTEPE ICMS 25/04"), this));
    auto* linhaPath = new QHBoxLayout;
    Path_ = new QLineEdit(logica_->Path, this);
    Path_->setObjectName(QStringLiteral("Path"));
    Path_->installEventFilter(this);
    auto* selecione = new QPushButton(QStringLiteral("?"), this);
    selecione->setObjectName(QStringLiteral("btnSelectDir"));
    connect(selecione, &QPushButton::clicked, this, [this] {
        const QString atual = QDir::currentPath();
        instaleDestinoDiretorio(12, [this](const QString& pasta) { Path_->setText(pasta); });
        TfrmSelectDir::SelecioneDiretorio(12);
        QDir::setCurrent(atual);
        Path_->setFocus();
    });
    linhaPath->addWidget(Path_);
    linhaPath->addWidget(selecione);
    raiz->addLayout(linhaPath);
    auto* form = new QFormLayout;
    FileName_ = new QLineEdit(logica_->FileName, this);
    FileName_->setObjectName(QStringLiteral("FileName"));
    FileName_->installEventFilter(this);
    form->addRow(QStringLiteral("Nome do arquivo"), FileName_);
    raiz->addLayout(form);
    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("F4 - Registrar"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    connect(ok, &QPushButton::clicked, this, &TfrmArquivoMagnetico_Cotepe2504::btnOkClick);
    auto* sair = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    sair->setObjectName(QStringLiteral("btnExit"));
    connect(sair, &QPushButton::clicked, this, [this] { done(-1); });
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(sair);
    raiz->addLayout(botoes);
    raiz->addStretch();
}

TfrmArquivoMagnetico_Cotepe2504::~TfrmArquivoMagnetico_Cotepe2504() = default;

void TfrmArquivoMagnetico_Cotepe2504::Execute(bool assinar) {
    TfrmArquivoMagnetico_Cotepe2504 forma;
    forma.logica_->assinar = assinar;
    operador().exibaModal(forma, QLatin1String(NomeForma));
}

void TfrmArquivoMagnetico_Cotepe2504::btnOkClick() {
    logica_->Path = Path_->text();
    logica_->FileName = FileName_->text();
    if (!logica_->btnOkClick()) {
        QLineEdit* e = logica_->campoComFoco == QLatin1String("Path") ? Path_ : FileName_;
        e->setFocus();
    }
}

bool TfrmArquivoMagnetico_Cotepe2504::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (objeto == Path_ && k->text() == QLatin1String("?")) {
            findChild<QPushButton*>(QStringLiteral("btnSelectDir"))->click();
            return true;
        }
        if (objeto == FileName_ && k->key() != Qt::Key_F4 && k->key() != Qt::Key_Escape && k->key() != Qt::Key_Tab &&
            k->key() != Qt::Key_Backtab && (k->text().isEmpty() || !TelaCotepe2504::TeclaAceitaNome(k->text().at(0))))
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmArquivoMagnetico_Cotepe2504::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4) {
        btnOkClick();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        done(-1);
        return;
    }
    QDialog::keyPressEvent(evento);
}
