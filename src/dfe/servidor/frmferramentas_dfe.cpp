#include "dfe/servidor/frmferramentas_dfe.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/operador.h"
#include "dfe/servidor/proximo_numero_dfe.h"
#include "dfe/servidor/reparo_xml_dfe.h"
#include "server/estado_servidor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* campoFerramenta(QGridLayout* g, int linha, const QString& rotulo, const char* nome, QLabel** r = nullptr) {
    auto* l = new QLabel(rotulo);
    g->addWidget(l, linha, 0);
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(nome));
    g->addWidget(e, linha, 1);
    if (r) *r = l;
    return e;
}

QHBoxLayout* botoesFerramenta(QPushButton*& registrar, QPushButton*& cancelar, const char* prefixo) {
    auto* b = new QHBoxLayout;
    registrar = new QPushButton(QStringLiteral("Registrar alteração"));
    registrar->setObjectName(QString::fromLatin1(prefixo) + QStringLiteral("_btnRegistrar"));
    cancelar = new QPushButton(QStringLiteral("Cancelar"));
    cancelar->setObjectName(QString::fromLatin1(prefixo) + QStringLiteral("_btnCancelar"));
    b->addStretch(1);
    b->addWidget(registrar);
    b->addWidget(cancelar);
    return b;
}

}  // namespace

TfrmAlteracaoProximoNumero::TfrmAlteracaoProximoNumero(AlteracaoProximoNumero& painel)
    : FormularioModal(Qt::Dialog), painel_(painel) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("  Definição do número sequencial da NFe/NFCe"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Tipo de documento :")), 0, 0);
    tipo_ = new QComboBox;
    tipo_->setObjectName(QStringLiteral("pnNFCe_AlteracaoProximoNumero_TipoDocumento"));
    tipo_->addItems({QString(), QStringLiteral("NFE"), QStringLiteral("NFCE")});
    tipo_->setCurrentIndex(-1);
    g->addWidget(tipo_, 0, 1);
    serie_ = campoFerramenta(g, 1, QStringLiteral("Informe o número da Série :"), "pnNFCe_AlteracaoProximoNumero_edtNumSerieNFCe");
    numero_ = campoFerramenta(g, 2, QStringLiteral("Informe o número da última NFCe emitida :"),
                              "pnNFCe_AlteracaoProximoNumero_edtNumUltNFCe");
    funcionario_ = campoFerramenta(g, 3, QStringLiteral("Código do funcionário :"), "pnNFCe_AlteracaoProximoNumero_edtFuncionario");
    senha_ = campoFerramenta(g, 4, QStringLiteral("Senha para redefinição :"), "pnNFCe_AlteracaoProximoNumero_edtSenhaRedefinicao");
    serie_->setValidator(new QIntValidator(0, 999, serie_));
    numero_->setValidator(new QIntValidator(0, 999999999, numero_));
    funcionario_->setValidator(new QIntValidator(0, 999999, funcionario_));
    senha_->setEchoMode(QLineEdit::Password);
    v->addLayout(g);
    QPushButton *registrar = nullptr, *cancelar = nullptr;
    v->addLayout(botoesFerramenta(registrar, cancelar, "pnNFCe_AlteracaoProximoNumero"));
    setMinimumWidth(480);

    connect(numero_, &QLineEdit::returnPressed, funcionario_, [this] { funcionario_->setFocus(); });
    connect(funcionario_, &QLineEdit::returnPressed, senha_, [this] { senha_->setFocus(); });
    connect(senha_, &QLineEdit::returnPressed, serie_, [this] { serie_->setFocus(); });
    connect(serie_, &QLineEdit::returnPressed, numero_, [this] { numero_->setFocus(); });
    connect(serie_, &QLineEdit::editingFinished, this, [this] {
        painel_.Serie = serie_->text();
        painel_.edtNumSerieExit();
        serie_->setText(painel_.Serie);
    });
    connect(numero_, &QLineEdit::editingFinished, this, [this] {
        painel_.UltimoNumero = numero_->text();
        painel_.edtNumUltExit();
        numero_->setText(painel_.UltimoNumero);
    });
    connect(registrar, &QPushButton::clicked, this, &TfrmAlteracaoProximoNumero::registre);
    connect(cancelar, &QPushButton::clicked, this, [this] {
        painel_.btnCancelarClick();
        done(mrCancel);
    });
}

void TfrmAlteracaoProximoNumero::registre() {
    painel_.TipoDocumento = std::max(0, tipo_->currentIndex());
    painel_.Serie = serie_->text();
    painel_.UltimoNumero = numero_->text();
    painel_.CodFuncionario = funcionario_->text();
    painel_.Senha = senha_->text();
    senha_->clear();
    painel_.btnRegistrarClick();
    if (painel_.ResultadoVisivel) {
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("  Reinício de numeração"), painel_.MensagemResultado, bdOk, mrOk, 0, 0, 0);
        painel_.btnOkResultadoClick();
    }
    serie_->setText(painel_.Serie);
    numero_->setText(painel_.UltimoNumero);
    if (!painel_.PainelVisivel) {
        done(mrOk);
        return;
    }
    using C = AlteracaoProximoNumero::Campo;
    QWidget* foco = painel_.Foco == C::Serie          ? static_cast<QWidget*>(serie_)
                    : painel_.Foco == C::UltimoNumero ? numero_
                    : painel_.Foco == C::TipoDocumento ? static_cast<QWidget*>(tipo_)
                                                      : senha_;
    foco->setFocus();
}

bool TfrmAlteracaoProximoNumero::encerrado() const { return !painel_.PainelVisivel; }

void TfrmAlteracaoProximoNumero::escape() {
    painel_.btnCancelarClick();
    done(mrCancel);
}

void TfrmAlteracaoProximoNumero::Exiba(AlteracaoProximoNumero& painel) {
    if (!painel.MostreAlteracaoProximoNumero()) return;
    TfrmAlteracaoProximoNumero forma(painel);
    operador().exibaModal(forma, QString::fromLatin1(NomeForma));
    if (painel.PainelVisivel) painel.btnCancelarClick();
    estadoServidor().PainelModalAberto = false;
}

TfrmReparoXMLDFe::TfrmReparoXMLDFe(ReparoXMLDFe& painel) : FormularioModal(Qt::Dialog), painel_(painel) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("  Refazer as TAGs <ICMSTot> e <Pag> da NFCe."));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Tipo de correção:")), 0, 0);
    tipo_ = new QComboBox;
    tipo_->setObjectName(QStringLiteral("pnNFCe_RefazerTagXML_tipo"));
    tipo_->addItems({QStringLiteral("Número do item"), QStringLiteral("NCM/CEST/vPag"), QStringLiteral("cBenef/motDeson")});
    g->addWidget(tipo_, 0, 1);
    index_ = campoFerramenta(g, 1, QStringLiteral("Indexfield DFE:"), "pnNFCe_RefazerTagXML_edtIndexfieldNFCe", &rotuloIndex_);
    index_->setValidator(new QIntValidator(0, 2147483647, index_));
    funcionario_ = campoFerramenta(g, 2, QStringLiteral("Código do funcionário :"), "pnNFCe_RefazerTagXML_edtFuncionario");
    funcionario_->setValidator(new QIntValidator(0, 999999, funcionario_));
    senha_ = campoFerramenta(g, 3, QStringLiteral("Senha para confirmação :"), "pnNFCe_RefazerTagXML_edtSenhaConfirmacao");
    senha_->setEchoMode(QLineEdit::Password);
    v->addLayout(g);
    QPushButton *registrar = nullptr, *cancelar = nullptr;
    v->addLayout(botoesFerramenta(registrar, cancelar, "pnNFCe_RefazerTagXML"));
    setMinimumWidth(480);

    const auto mostreIndex = [this] {
        index_->setText(painel_.IndexField);
        index_->setVisible(painel_.IndexVisivel);
        rotuloIndex_->setVisible(painel_.IndexVisivel);
    };
    mostreIndex();
    connect(tipo_, &QComboBox::currentIndexChanged, this, [this, mostreIndex](int i) {
        painel_.Tipo = i;
        painel_.tipoChange();
        mostreIndex();
    });
    connect(index_, &QLineEdit::returnPressed, funcionario_, [this] { funcionario_->setFocus(); });
    connect(funcionario_, &QLineEdit::returnPressed, senha_, [this] { senha_->setFocus(); });
    connect(senha_, &QLineEdit::returnPressed, index_, [this] { (index_->isVisible() ? index_ : funcionario_)->setFocus(); });
    connect(registrar, &QPushButton::clicked, this, [this] {
        painel_.Tipo = tipo_->currentIndex();
        painel_.IndexField = index_->text();
        painel_.CodFuncionario = funcionario_->text();
        painel_.Senha = senha_->text();
        senha_->clear();
        painel_.btnRegistrarClick();
        if (!painel_.PainelVisivel) done(mrOk);
    });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        painel_.btnCancelarClick();
        done(mrCancel);
    });
}

bool TfrmReparoXMLDFe::encerrado() const { return !painel_.PainelVisivel; }

void TfrmReparoXMLDFe::escape() {
    painel_.btnCancelarClick();
    done(mrCancel);
}

void TfrmReparoXMLDFe::Exiba(ReparoXMLDFe& painel) {
    if (!painel.RefazerXmlNfceDblClick()) return;
    TfrmReparoXMLDFe forma(painel);
    operador().exibaModal(forma, QString::fromLatin1(NomeForma));
    if (painel.PainelVisivel) painel.btnCancelarClick();
    estadoServidor().PainelModalAberto = false;
}
