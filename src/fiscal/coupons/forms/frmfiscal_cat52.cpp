#include "fiscal/coupons/forms/frmfiscal_cat52.h"

#include "common/area_trabalho.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/valores.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFiscal_CAT52::TfrmFiscal_CAT52(TelaCAT52& tela) : tela_(tela) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("   CAT/52"));
    auto* v = new QVBoxLayout(this);
    // Over the work area the form has no title bar: its caption heads it.
    auto* legenda = new QLabel(windowTitle().trimmed(), this);
    legenda->setObjectName(QStringLiteral("Titulo"));
    legenda->setStyleSheet(QStringLiteral("background: #1f4e79; color: white; font-weight: bold; padding: 3px"));
    v->addWidget(legenda);
    v->addWidget(new QLabel(QStringLiteral("CAT-52 06-06-2007 - PC.5207"), this));
    // Two columns, so the form fits an 800 x 600 screen.
    auto* colunas = new QGridLayout;
    v->addLayout(colunas);
    int posicao = 0;
    const auto grupo = [&](const QString& titulo) {
        auto* g = new QGroupBox(titulo, this);
        colunas->addWidget(g, posicao % 2, posicao / 2);
        ++posicao;
        return new QFormLayout(g);
    };
    const auto caixa = [this](QFormLayout* f, const QString& rotulo) {
        auto* e = new QLineEdit(this);
        f->addRow(rotulo, e);
        return e;
    };
    QFormLayout* ecf = grupo(QStringLiteral("Informações referentes ao ECF"));
    numeroECF_ = caixa(ecf, QStringLiteral("Número do ECF"));
    serie_ = caixa(ecf, QStringLiteral("Número de série"));
    serie_->setReadOnly(true);
    serie_->setFocusPolicy(Qt::NoFocus);
    mf_ = caixa(ecf, QStringLiteral("MF adicional"));
    usuario_ = caixa(ecf, QStringLiteral("Número do usuário"));
    marca_ = new QComboBox(this);
    for (const MarcaECF& m : MarcasECF()) marca_->addItem(QLatin1String(m.nome));
    ecf->addRow(QStringLiteral("Marca"), marca_);
    modelo_ = new QComboBox(this);
    ecf->addRow(QStringLiteral("Modelo"), modelo_);
    QObject::connect(marca_, &QComboBox::currentIndexChanged, this, [this] { carregueModelos(); });
    QFormLayout* pe = grupo(QStringLiteral("Período e caminho para geração do arquivo magnético"));
    de_ = caixa(pe, QStringLiteral("De"));
    ate_ = caixa(pe, QStringLiteral("Até"));
    pasta_ = new QLineEdit(this);
    auto* selecione = new QPushButton(QStringLiteral("?"), this);
    selecione->setObjectName(QStringLiteral("btnSelectDir"));
    auto* linhaPasta = new QHBoxLayout;
    linhaPasta->addWidget(pasta_);
    linhaPasta->addWidget(selecione);
    pe->addRow(QStringLiteral("Caminho"), linhaPasta);
    pasta_->installEventFilter(this);
    QObject::connect(selecione, &QPushButton::clicked, this, [this] { selecionePasta(); });
    QFormLayout* sb = grupo(QStringLiteral("Software Básico gravado no ECF"));
    versao_ = caixa(sb, QStringLiteral("Versão"));
    dataSB_ = caixa(sb, QStringLiteral("Data de gravação"));
    horaSB_ = caixa(sb, QStringLiteral("Hora de gravação"));
    QFormLayout* us = grupo(QStringLiteral("Cadastro do usuário do ECF"));
    cro_ = caixa(us, QStringLiteral("CRO"));
    dataUsuario_ = caixa(us, QStringLiteral("Data do cadastro"));
    horaUsuario_ = caixa(us, QStringLiteral("Hora do cadastro"));
    auto* gerar = new QPushButton(QStringLiteral("F4 - Gerar"), this);
    auto* retornar = new QPushButton(QStringLiteral("ESC - Retornar"), this);
    v->addWidget(gerar);
    v->addWidget(retornar);
    QObject::connect(gerar, &QPushButton::clicked, this, [this] {
        leia();
        tela_.Gere();
        mostre();
    });
    QObject::connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(numeroECF_, &QLineEdit::editingFinished, this, [this] {
        const int n = TextoToInteiro(numeroECF_->text());
        if (n <= 0 || n == tela_.id.numeroECF) return;
        tela_.id = IdentificacaoCAT52();
        tela_.id.numeroECF = n;
        tela_.CarregueDadosECF();
        mostre();
    });
    QObject::connect(de_, &QLineEdit::editingFinished, this, [this] {
        if (!DataValida(ate_->text())) ate_->setText(de_->text());
    });
    setMinimumSize(760, 480);
    mostre();
    numeroECF_->setFocus();
}

void TfrmFiscal_CAT52::carregueModelos() {
    modelo_->clear();
    const int m = marca_->currentIndex();
    if (m < 0 || m >= MarcasECF().size()) return;
    for (const ModeloECF& x : MarcasECF()[m].modelos) modelo_->addItem(QLatin1String(x.nome));
    modelo_->setCurrentIndex(0);
}

void TfrmFiscal_CAT52::mostre() {
    const IdentificacaoCAT52& id = tela_.id;
    numeroECF_->setText(id.numeroECF > 0 ? IntToStrZeros(3, id.numeroECF) : QString());
    serie_->setText(id.numeroSerie);
    mf_->setText(id.mfAdicional);
    usuario_->setText(id.numeroUsuario > 0 ? IntToStrZeros(2, id.numeroUsuario) : QString());
    marca_->setCurrentIndex(id.marca);
    carregueModelos();
    modelo_->setCurrentIndex(id.modelo);
    versao_->setText(id.versaoSB);
    dataSB_->setText(id.dataGravacaoSB);
    horaSB_->setText(id.horaGravacaoSB);
    cro_->setText(id.croCadastroUsuario > 0 ? IntToStrZeros(6, id.croCadastroUsuario) : QString());
    dataUsuario_->setText(id.dataCadastroUsuario);
    horaUsuario_->setText(id.horaCadastroUsuario);
    de_->setText(tela_.de);
    ate_->setText(tela_.ate);
    pasta_->setText(id.pasta);
}

void TfrmFiscal_CAT52::leia() {
    IdentificacaoCAT52& id = tela_.id;
    id.numeroECF = TextoToInteiro(numeroECF_->text());
    id.mfAdicional = mf_->text().toUpper().left(1);
    id.numeroUsuario = TextoToInteiro(usuario_->text());
    id.marca = marca_->currentIndex();
    id.modelo = modelo_->currentIndex();
    id.versaoSB = versao_->text().toUpper().left(10);
    id.dataGravacaoSB = AjusteData(dataSB_->text());
    id.horaGravacaoSB = horaSB_->text().trimmed();
    id.croCadastroUsuario = TextoToInteiro(cro_->text());
    id.dataCadastroUsuario = AjusteData(dataUsuario_->text());
    id.horaCadastroUsuario = horaUsuario_->text().trimmed();
    tela_.de = AjusteData(de_->text());
    tela_.ate = AjusteData(ate_->text());
    id.pasta = pasta_->text().trimmed();
}

void TfrmFiscal_CAT52::selecionePasta() {
    leia();
    tela_.SelecionePasta();
    mostre();
    pasta_->setFocus();
    pasta_->selectAll();
}

bool TfrmFiscal_CAT52::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == pasta_ && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->text() == QLatin1String("?")) {
        selecionePasta();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmFiscal_CAT52::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier) {
        leia();
        tela_.Gere();
        mostre();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // Esc returns from the ECF number; from any other field it goes back to the number first.
    if (e->key() == Qt::Key_Escape) {
        if (numeroECF_->hasFocus()) reject();
        else numeroECF_->setFocus(), numeroECF_->selectAll();
        return;
    }
    QDialog::keyPressEvent(e);
}

int TfrmFiscal_CAT52::ExibaCAT52() {
    TelaCAT52 tela;
    tela.id.numeroECF = frmMain().NumeroPDV > 0 ? frmMain().NumeroPDV : 1;
    tela.CarregueDadosECF();
    TfrmFiscal_CAT52 forma(tela);
    return ExibaModalSobreAreaTrabalho(forma, QLatin1String(NomeForma));
}
