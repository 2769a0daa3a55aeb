#include "sales/cliente/frmconsumidor_cupom.h"

#include "common/formularios.h"
#include "sales/cliente/consumidor_cupom.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using CampoFormConsumidor = ConsumidorCupom::Campo;

TfrmConsumidor_Cupom::TfrmConsumidor_Cupom(ConsumidorCupom& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QString::fromLatin1(Nome));
    setFont(FonteArial(13));
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QHBoxLayout;
    titulo->addWidget(barraTitulo(QStringLiteral("   Identificação do consumidor")), 1);
    cod_ = new QLabel(this);
    titulo->addWidget(cod_);
    raiz->addLayout(titulo);
    auto* grade = new QGridLayout;
    raiz->addLayout(grade);
    const struct {
        CampoFormConsumidor campo;
        const char* rotulo;
    } linhas[] = {{CampoFormConsumidor::Estrangeiro, "Estrangeiro?"},
                  {CampoFormConsumidor::TipoDocumento, "Tipo de documento:"},
                  {CampoFormConsumidor::Identificacao, "CNPJ / CPF:"},
                  {CampoFormConsumidor::IE, "Inscrição estadual"},
                  {CampoFormConsumidor::Cliente, "Consumidor(a):"},
                  {CampoFormConsumidor::Placa, "Placa:"},
                  {CampoFormConsumidor::Email, "E-mail:"},
                  {CampoFormConsumidor::TipoEndereco, "Tipo:"},
                  {CampoFormConsumidor::Logradouro, "Logradouro:"},
                  {CampoFormConsumidor::Numero, "Número:"},
                  {CampoFormConsumidor::Complemento, "Complemento:"},
                  {CampoFormConsumidor::Bairro, "Bairro:"},
                  {CampoFormConsumidor::Cidade, "Cidade:"},
                  {CampoFormConsumidor::UF, "UF:"},
                  {CampoFormConsumidor::CEP, "CEP:"}};
    int linha = 0;
    for (const auto& l : linhas) {
        auto* rotulo = new QLabel(QString::fromUtf8(l.rotulo), this);
        if (l.campo == CampoFormConsumidor::Identificacao) rotuloIdentificacao_ = rotulo;
        if (l.campo == CampoFormConsumidor::IE) rotuloIE_ = rotulo;
        QWidget* w = nullptr;
        if (l.campo == CampoFormConsumidor::Estrangeiro || l.campo == CampoFormConsumidor::TipoEndereco) {
            auto* c = new QComboBox(this);
            if (l.campo == CampoFormConsumidor::Estrangeiro) {
                c->addItems({QStringLiteral("NÃO"), QStringLiteral("SIM")});
                estrangeiro_ = c;
            } else {
                c->addItems(ConsumidorCupom::TiposEndereco());
                tipoEndereco_ = c;
            }
            connect(c, &QComboBox::activated, this, [this, campo = l.campo](int indice) {
                if (sincronizando_) return;
                if (campo == CampoFormConsumidor::Estrangeiro) logica_.EstrangeiroChange(indice);
                else logica_.TipoEnderecoChange(indice);
                sincronize();
            });
            w = c;
        } else {
            auto* e = new QLineEdit(this);
            connect(e, &QLineEdit::textEdited, this, [this, campo = l.campo](const QString& t) {
                if (sincronizando_) return;
                logica_.digite(campo, t);
                sincronize();
            });
            w = e;
        }
        w->installEventFilter(this);
        campos_[size_t(l.campo)] = w;
        grade->addWidget(rotulo, linha, 0);
        if (l.campo == CampoFormConsumidor::CEP) {
            auto* cep = new QHBoxLayout;
            cep->addWidget(w, 1);
            auto* consulta = new QToolButton(this);
            consulta->setObjectName(QStringLiteral("btnConsultaCNPJ"));
            consulta->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
            consulta->setToolTip(QStringLiteral("Clique aqui para localizar o endereço pelo CEP na base dos Correios"));
            consulta->setFocusPolicy(Qt::NoFocus);
            connect(consulta, &QToolButton::clicked, this, [this] {
                logica_.btnConsultaCNPJClick();
                sincronize();
            });
            cep->addWidget(consulta);
            grade->addLayout(cep, linha, 1);
        } else {
            grade->addWidget(w, linha, 1);
        }
        if (l.campo == CampoFormConsumidor::Email) {
            auto* botoes = new QHBoxLayout;
            for (const QString& dominio : ConsumidorCupom::DominiosEmail()) {
                auto* b = new QPushButton(u'@' + dominio.toLower(), this);
                b->setFocusPolicy(Qt::NoFocus);
                connect(b, &QPushButton::clicked, this, [this, dominio] {
                    logica_.CompleteEmail(dominio);
                    sincronize();
                });
                botoes->addWidget(b);
            }
            grade->addLayout(botoes, ++linha, 1);
        }
        ++linha;
    }
    raiz->addWidget(new QLabel(QStringLiteral("F4 - Registrar          F2 - Sem Identificação"), this));
    buscaCEP_ = new QFrame(this);
    buscaCEP_->setFrameShape(QFrame::Box);
    auto* busca = new QVBoxLayout(buscaCEP_);
    for (const char* texto : {"Buscando CEP na base dos Correios, aguarde...", "(conexão com internet necessária para este processo)"}) {
        auto* rotulo = new QLabel(QString::fromUtf8(texto), buscaCEP_);
        rotulo->setAlignment(Qt::AlignCenter);
        busca->addWidget(rotulo);
    }
    buscaCEP_->hide();
    raiz->addWidget(buscaCEP_, 0, Qt::AlignHCenter);
    logica_.MostreBuscaCEP = [this](bool mostrar) {
        buscaCEP_->setVisible(mostrar);
        if (mostrar) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    CentralizeForm(this);
    sincronize();
}

TfrmConsumidor_Cupom::~TfrmConsumidor_Cupom() { logica_.MostreBuscaCEP = nullptr; }

void TfrmConsumidor_Cupom::sincronize() {
    sincronizando_ = true;
    cod_->setText(logica_.COD());
    rotuloIdentificacao_->setText(logica_.rotuloIdentificacao());
    rotuloIE_->setText(logica_.rotuloIE());
    estrangeiro_->setCurrentIndex(logica_.estrangeiro());
    tipoEndereco_->setCurrentIndex(logica_.tipoEndereco());
    for (int i = 0; i < int(CampoFormConsumidor::Total); ++i) {
        const auto campo = CampoFormConsumidor(i);
        const bool leitura = logica_.somenteLeitura(campo);
        if (auto* e = qobject_cast<QLineEdit*>(campos_[size_t(i)])) {
            if (e->text() != logica_.texto(campo)) e->setText(logica_.texto(campo));
            e->setMaxLength(logica_.limite(campo));
            e->setReadOnly(leitura);
        } else {
            campos_[size_t(i)]->setEnabled(!leitura);
        }
        campos_[size_t(i)]->setFocusPolicy(leitura ? Qt::ClickFocus : Qt::StrongFocus);
    }
    QWidget* foco = campos_[size_t(logica_.foco())];
    if (!foco->hasFocus()) foco->setFocus();
    if (logica_.selecionado())
        if (auto* e = qobject_cast<QLineEdit*>(foco)) e->selectAll();
    sincronizando_ = false;
    if (logica_.fechado() && isVisible()) done(logica_.consumidorID() > 0 ? Accepted : Rejected);
}

bool TfrmConsumidor_Cupom::tecla(int tecla) {
    if (tecla == Qt::Key_F4) logica_.Registrar();
    else if (tecla == Qt::Key_F2) logica_.SemIdentificacao();
    else if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) logica_.Enter();
    else return false;
    sincronize();
    return true;
}

void TfrmConsumidor_Cupom::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (!tecla(evento->key())) FormularioModal::keyPressEvent(evento);
}

bool TfrmConsumidor_Cupom::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn && !sincronizando_) {
        for (int i = 0; i < int(CampoFormConsumidor::Total); ++i)
            if (objeto == campos_[size_t(i)]) {
                if (CampoFormConsumidor(i) == CampoFormConsumidor::Identificacao) logica_.IdentificacaoEnter();
                logica_.focalize(CampoFormConsumidor(i));
            }
        sincronize();
    }
    if (evento->type() == QEvent::FocusOut && !sincronizando_ && objeto == campos_[size_t(CampoFormConsumidor::Identificacao)]) {
        logica_.IdentificacaoExit();
        sincronize();
    }
    if (evento->type() == QEvent::KeyPress && tecla(static_cast<QKeyEvent*>(evento)->key())) return true;
    return FormularioModal::eventFilter(objeto, evento);
}

bool TfrmConsumidor_Cupom::encerrado() const { return logica_.fechado(); }

void TfrmConsumidor_Cupom::escape() {
    // Esc is no key of this dialog: the operator chooses F4 or F2.
}
