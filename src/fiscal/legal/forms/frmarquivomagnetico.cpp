#include "fiscal/legal/forms/frmarquivomagnetico.h"

#include "common/operador.h"
#include "fiscal/legal/tela_sintegra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace frm_arquivo_magnetico {

struct Campo {
    const char* nome;
    const char* legenda;
    QString TelaSintegra::*membro;
};
const Campo Campos[] = {
    {"De", "Período de:", &TelaSintegra::De},
    {"Ate", "até:", &TelaSintegra::Ate},
    {"CNPJ", "CNPJ:", &TelaSintegra::CNPJ},
    {"IE", "Inscrição estadual:", &TelaSintegra::IE},
    {"Nome", "Nome:", &TelaSintegra::Nome},
    {"Logradouro", "Logradouro:", &TelaSintegra::Logradouro},
    {"Numero", "Número:", &TelaSintegra::Numero},
    {"Complemento", "Complemento:", &TelaSintegra::Complemento},
    {"Bairro", "Bairro:", &TelaSintegra::Bairro},
    {"Municipio", "Município:", &TelaSintegra::Municipio},
    {"UF", "UF:", &TelaSintegra::UF},
    {"CEP", "CEP:", &TelaSintegra::CEP},
    {"Responsavel", "Responsável:", &TelaSintegra::Responsavel},
    {"Tel", "Telefone:", &TelaSintegra::Tel},
    {"Fax", "Fax:", &TelaSintegra::Fax},
    {"Destino", "Drive ou pasta destino", &TelaSintegra::Destino},
};

}  // namespace frm_arquivo_magnetico

TfrmArquivoMagneticoConv6902_Main::TfrmArquivoMagneticoConv6902_Main(bool modoMenuFiscal, QWidget* pai) : QDialog(pai), logica_(std::make_unique<TelaSintegra>()) {
    using namespace frm_arquivo_magnetico;
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Arquivo Magnético"));
    setMinimumSize(760, 420);
    logica_->ModoMenuFiscal = modoMenuFiscal;
    auto* raiz = new QVBoxLayout(this);
    auto* colunas = new QHBoxLayout;
    raiz->addLayout(colunas);
    auto* esquerda = new QFormLayout;
    auto* direita = new QFormLayout;
    colunas->addLayout(esquerda);
    colunas->addLayout(direita);
    int n = 0;
    for (const Campo& c : Campos) {
        QFormLayout* form = n++ < 8 ? esquerda : direita;
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(c.nome));
        e->installEventFilter(this);
        campos_.insert(QLatin1String(c.nome), e);
        if (QLatin1String(c.nome) == QLatin1String("Destino")) {
            lDestino_ = new QLabel(QString::fromUtf8(c.legenda), this);
            form->addRow(lDestino_, e);
        } else {
            form->addRow(QString::fromUtf8(c.legenda), e);
        }
    }
    campos_["De"]->setInputMask(QStringLiteral("99/99/9999;_"));
    campos_["Ate"]->setInputMask(QStringLiteral("99/99/9999;_"));
    FinalidadeArquivo_ = new QComboBox(this);
    for (const QString& item : TelaSintegra::ItensFinalidade()) FinalidadeArquivo_->addItem(item.left(200).trimmed());
    direita->addRow(QStringLiteral("Finalidade:"), FinalidadeArquivo_);
    auto* opcoes = new QGridLayout;
    cReg60M_ = new QCheckBox(QStringLiteral("&0 - Registro tipo 60M e 60A (obrigatório)"), this);
    cReg60M_->setChecked(true);
    cReg60M_->setEnabled(false);
    cReg60D_ = new QCheckBox(QStringLiteral("&1 - Registro tipo 60D - Resumo diário"), this);
    cReg60R_ = new QCheckBox(QStringLiteral("&2 - Registro tipo 60R - Resumo mensal"), this);
    cReg60I_ = new QCheckBox(QStringLiteral("&3 - Registro tipo 60I - Ítem"), this);
    cReg75_ = new QCheckBox(QStringLiteral("&4 - Registro tipo 75 - Código do produto ou serviço"), this);
    opcoes->addWidget(cReg60M_, 0, 0);
    opcoes->addWidget(cReg60D_, 1, 0);
    opcoes->addWidget(cReg60R_, 2, 0);
    opcoes->addWidget(cReg60I_, 0, 1);
    opcoes->addWidget(cReg75_, 1, 1);
    raiz->addLayout(opcoes);
    for (QCheckBox* c : {cReg60D_, cReg60R_, cReg60I_})
        connect(c, &QCheckBox::toggled, this, [this] {
            paraLogica();
            logica_->MarqueOpcional60();
            daLogica();
        });
    auto* botoes = new QHBoxLayout;
    auto* processar = new QPushButton(QStringLiteral("(F4) Processar"), this);
    processar->setObjectName(QStringLiteral("btnProcessar"));
    connect(processar, &QPushButton::clicked, this, &TfrmArquivoMagneticoConv6902_Main::btnProcessarClick);
    botoes->addStretch();
    botoes->addWidget(processar);
    if (modoMenuFiscal) {
        auto* sair = new QPushButton(QStringLiteral("(ESC) Sair"), this);
        sair->setObjectName(QStringLiteral("btnSair"));
        connect(sair, &QPushButton::clicked, this, [this] { done(1); });
        botoes->addWidget(sair);
    }
    raiz->addLayout(botoes);
    logica_->Exiba();
    logica_->DefinaValorUnitarioNo60I();
    daLogica();
}

TfrmArquivoMagneticoConv6902_Main::~TfrmArquivoMagneticoConv6902_Main() = default;

void TfrmArquivoMagneticoConv6902_Main::Execute(bool modoMenuFiscal, const QString& numeroLaudo) {
    TfrmArquivoMagneticoConv6902_Main forma(modoMenuFiscal);
    forma.logica_->NumeroLaudo = numeroLaudo;
    operador().exibaModal(forma, QLatin1String(NomeForma));
    forma.paraLogica();
    forma.logica_->GraveDefinicoes();
}

void TfrmArquivoMagneticoConv6902_Main::paraLogica() {
    for (const frm_arquivo_magnetico::Campo& c : frm_arquivo_magnetico::Campos)
        (*logica_).*c.membro = campos_[QLatin1String(c.nome)]->text();
    logica_->Finalidade = FinalidadeArquivo_->currentIndex();
    logica_->cReg60D = cReg60D_->isChecked();
    logica_->cReg60I = cReg60I_->isChecked();
    logica_->cReg60R = cReg60R_->isChecked();
    logica_->cReg75 = cReg75_->isChecked();
}

void TfrmArquivoMagneticoConv6902_Main::daLogica() {
    for (const frm_arquivo_magnetico::Campo& c : frm_arquivo_magnetico::Campos) {
        QLineEdit* e = campos_[QLatin1String(c.nome)];
        if (e->text() != (*logica_).*c.membro) e->setText((*logica_).*c.membro);
    }
    FinalidadeArquivo_->setCurrentIndex(logica_->Finalidade);
    const QSignalBlocker b1(cReg60D_), b2(cReg60I_), b3(cReg60R_);
    cReg60D_->setChecked(logica_->cReg60D);
    cReg60I_->setChecked(logica_->cReg60I);
    cReg60R_->setChecked(logica_->cReg60R);
    cReg75_->setChecked(logica_->cReg75);
    lDestino_->setText(logica_->RotuloDestino());
}

void TfrmArquivoMagneticoConv6902_Main::btnProcessarClick() {
    paraLogica();
    setEnabled(false);
    logica_->Processe();
    setEnabled(true);
    daLogica();
    if (QLineEdit* e = campos_.value(logica_->campoComFoco)) {
        e->setFocus();
        e->selectAll();
    }
}

bool TfrmArquivoMagneticoConv6902_Main::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        const QString nome = objeto->objectName();
        if (nome == QLatin1String("De") || nome == QLatin1String("Ate") || nome == QLatin1String("Destino")) {
            paraLogica();
            if (nome == QLatin1String("De")) logica_->SaiaDe();
            else if (nome == QLatin1String("Ate")) logica_->SaiaAte();
            else logica_->SaiaDestino();
            daLogica();
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmArquivoMagneticoConv6902_Main::keyPressEvent(QKeyEvent* evento) { FormKeyDown(evento); }

void TfrmArquivoMagneticoConv6902_Main::FormKeyDown(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_F4:
        btnProcessarClick();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}
