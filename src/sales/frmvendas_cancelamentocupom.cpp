#include "sales/frmvendas_cancelamentocupom.h"

#include "common/formularios.h"
#include "sales/cancelamento_cupom_dialogo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmVendas_CancelamentoCupom::TfrmVendas_CancelamentoCupom(CancelamentoCupom& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(logica) {
    setWindowTitle(QStringLiteral("Cancelamento do documento fiscal"));
    setFont(FonteArial(14));
    setMinimumWidth(560);
    auto* layout = new QVBoxLayout(this);
    if (logica_.comanda()) setWindowTitle(QStringLiteral("Cancelamento da comanda"));
    if (logica_.carteira()) setWindowTitle(QStringLiteral("Estorno carteira digital"));
    layout->addWidget(barraTitulo(logica_.titulo()));
    campos_ = new QWidget(this);
    auto* form = new QFormLayout(campos_);
    form->setContentsMargins(0, 0, 0, 0);
    edtCodVendedor_ = new QLineEdit(campos_);
    edtCodVendedor_->setMaxLength(3);
    edtNomeFuncionario_ = new QLineEdit(campos_);
    edtNomeFuncionario_->setReadOnly(true);
    edtNomeFuncionario_->setFocusPolicy(Qt::NoFocus);
    edtSenha_ = new QLineEdit(campos_);
    edtSenha_->setMaxLength(15);
    edtSenha_->setEchoMode(QLineEdit::Password);
    cbxMotivo_ = new QComboBox(campos_);
    cbxMotivo_->addItems(logica_.motivos());
    edtOBS_ = new QLineEdit(campos_);
    edtOBS_->setMaxLength(160);
    edtNomeCliente_ = new QLineEdit(campos_);
    edtNomeCliente_->setMaxLength(100);
    edtCpfCnpj_ = new QLineEdit(campos_);
    edtCpfCnpj_->setMaxLength(18);
    lblCpfCnpj_ = new QLabel(campos_);
    form->addRow(QStringLiteral("Código do(a) operador(a) :"), edtCodVendedor_);
    form->addRow(QString(), edtNomeFuncionario_);
    form->addRow(QStringLiteral("Senha :"), edtSenha_);
    form->addRow(QStringLiteral("Motivo do cancelamento :"), cbxMotivo_);
    form->addRow(QStringLiteral("Observações :"), edtOBS_);
    form->addRow(QStringLiteral("Nome do cliente :"), edtNomeCliente_);
    form->addRow(lblCpfCnpj_, edtCpfCnpj_);
    layout->addWidget(campos_);

    auto* aviso = new QWidget(this);
    auto* avisoLayout = new QVBoxLayout(aviso);
    auto* tituloAviso = new QLabel(QStringLiteral("AVISO IMPORTANTE"), aviso);
    tituloAviso->setFont(FonteArial(14, true));
    avisoLayout->addWidget(tituloAviso);
    for (const QString& t : logica_.avisos()) {
        auto* l = new QLabel(t, aviso);
        l->setWordWrap(true);
        avisoLayout->addWidget(l);
    }
    aviso->setStyleSheet(QStringLiteral("color:#8B0000;"));
    layout->addWidget(aviso);
    // A comanda has no fiscal document to retain nor a consumer to name.
    if (logica_.comanda()) {
        aviso->hide();
        form->setRowVisible(edtNomeCliente_, false);
        form->setRowVisible(edtCpfCnpj_, false);
    }

    pnConfirmaSenha_ = new QWidget(this);
    auto* painel = new QVBoxLayout(pnConfirmaSenha_);
    auto* tituloPainel = new QLabel(QStringLiteral("  Confirmação da senha de cancelamento"), pnConfirmaSenha_);
    tituloPainel->setFont(FonteArial(14, true));
    painel->addWidget(tituloPainel);
    auto* textoPainel = new QLabel(QStringLiteral("Informe a senha especial para cancelamento. Esta senha foi definida "
                                                  "pelo gerente administrativo no módulo gerencial."),
                                   pnConfirmaSenha_);
    textoPainel->setWordWrap(true);
    painel->addWidget(textoPainel);
    auto* linhaSenha = new QHBoxLayout;
    senhaEspecial_ = new QLineEdit(pnConfirmaSenha_);
    senhaEspecial_->setMaxLength(20);
    senhaEspecial_->setEchoMode(QLineEdit::Password);
    auto* okSenha = new QPushButton(QStringLiteral("Ok"), pnConfirmaSenha_);
    okSenha->setFocusPolicy(Qt::NoFocus);
    linhaSenha->addWidget(senhaEspecial_);
    linhaSenha->addWidget(okSenha);
    painel->addLayout(linhaSenha);
    pnConfirmaSenha_->hide();
    layout->addWidget(pnConfirmaSenha_);

    auto* botoes = new QHBoxLayout;
    btnOk_ = new QPushButton(logica_.textoBtnOk(), this);
    btnSair_ = new QPushButton(QStringLiteral("Tecle ESC para retornar"), this);
    for (QPushButton* b : {btnOk_, btnSair_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);

    for (QWidget* w : std::initializer_list<QWidget*>{edtCodVendedor_, edtSenha_, cbxMotivo_, edtOBS_, edtNomeCliente_,
                                                      edtCpfCnpj_, senhaEspecial_})
        w->installEventFilter(this);
    connect(edtCodVendedor_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.digiteCodVendedor(t);
        sincronize();
    });
    connect(edtSenha_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.digiteSenha(t); });
    connect(cbxMotivo_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!sincronizando_) logica_.escolhaMotivo(i);
    });
    connect(edtOBS_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.digiteObs(t);
        sincronize();
    });
    connect(edtNomeCliente_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_.digiteNomeCliente(t);
        sincronize();
    });
    connect(edtCpfCnpj_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.digiteCpfCnpj(t); });
    connect(senhaEspecial_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_.digiteSenhaEspecial(t); });
    connect(btnOk_, &QPushButton::clicked, this, [this] {
        logica_.Ok();
        sincronize();
    });
    connect(btnSair_, &QPushButton::clicked, this, [this] {
        logica_.Sair();
        sincronize();
    });
    connect(okSenha, &QPushButton::clicked, this, [this] {
        logica_.SenhaEspecialOk();
        sincronize();
    });
    CentralizeForm(this);
    sincronize();
}

void TfrmVendas_CancelamentoCupom::sincronize() {
    sincronizando_ = true;
    const auto texto = [](QLineEdit* e, const QString& t) {
        if (e->text() != t) e->setText(t);
    };
    texto(edtCodVendedor_, logica_.CodVendedor());
    texto(edtNomeFuncionario_, logica_.NomeFuncionario());
    texto(edtSenha_, logica_.Senha());
    texto(edtOBS_, logica_.Obs());
    texto(edtNomeCliente_, logica_.NomeCliente());
    texto(edtCpfCnpj_, logica_.CpfCnpj());
    texto(senhaEspecial_, logica_.SenhaEspecial());
    edtNomeCliente_->setReadOnly(logica_.clienteSomenteLeitura());
    edtCpfCnpj_->setReadOnly(logica_.cpfCnpjSomenteLeitura());
    lblCpfCnpj_->setText(logica_.lblCpfCnpj());
    if (cbxMotivo_->currentIndex() != logica_.motivo()) cbxMotivo_->setCurrentIndex(logica_.motivo());
    btnSair_->setVisible(logica_.sairVisivel());
    pnConfirmaSenha_->setVisible(logica_.painelSenhaVisivel());
    campos_->setEnabled(!logica_.painelSenhaVisivel());
    QWidget* foco = edtCodVendedor_;
    switch (logica_.foco()) {
    case CancelamentoCupom::Campo::Senha: foco = edtSenha_; break;
    case CancelamentoCupom::Campo::Motivo: foco = cbxMotivo_; break;
    case CancelamentoCupom::Campo::Obs: foco = edtOBS_; break;
    case CancelamentoCupom::Campo::NomeCliente: foco = edtNomeCliente_; break;
    case CancelamentoCupom::Campo::CpfCnpj: foco = edtCpfCnpj_; break;
    case CancelamentoCupom::Campo::SenhaEspecial: foco = senhaEspecial_; break;
    default: break;
    }
    if (logica_.focoPedido() && foco->isEnabled()) {
        logica_.focoAtendido();
        if (!foco->hasFocus()) foco->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(foco)) e->selectAll();
    }
    sincronizando_ = false;
    if (logica_.fechado() && isVisible()) done(logica_.confirmado() ? Accepted : Rejected);
}

bool TfrmVendas_CancelamentoCupom::teclaConfirma(const QKeyEvent* evento) {
    const int k = evento->key();
    if (k < Qt::Key_F2 || k > Qt::Key_F11) return false;
    // Alt+F4 never closes the dialog, whatever the confirm key.
    if (k == Qt::Key_F4 && evento->modifiers() != Qt::NoModifier) return true;
    if (k - Qt::Key_F1 + 1 != logica_.teclaConfirmacao()) return false;
    // The field being left takes what was typed before the confirmation.
    if (edtCodVendedor_->hasFocus() && edtCodVendedor_->isModified()) {
        edtCodVendedor_->setModified(false);
        logica_.CodVendedorExit();
    } else if (edtCpfCnpj_->hasFocus()) {
        logica_.CpfCnpjExit();
    }
    if (logica_.painelSenhaVisivel()) logica_.SenhaEspecialOk();
    else logica_.Ok();
    sincronize();
    return true;
}

void TfrmVendas_CancelamentoCupom::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    // An automatic cancellation fills and confirms the dialog once it is up.
    if (logica_.timerCancelamentoAutomatico())
        QTimer::singleShot(50, this, [this] {
            if (!logica_.timerCancelamentoAutomatico()) return;
            raise();
            activateWindow();
            logica_.Timer_CancelamentoAutomaticoTimer();
            sincronize();
        });
}

void TfrmVendas_CancelamentoCupom::keyPressEvent(QKeyEvent* evento) {
    if (teclaConfirma(evento)) return;
    if (FecharPeloSistema(evento)) return;
    FormularioModal::keyPressEvent(evento);
}

bool TfrmVendas_CancelamentoCupom::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (teclaConfirma(k)) return true;
        if (k->key() == Qt::Key_F4) return true;  // the reason box never opens on F4
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (objeto == senhaEspecial_) {
                logica_.SenhaEspecialOk();
                sincronize();
            } else {
                focusNextChild();
            }
            return true;
        }
    } else if (evento->type() == QEvent::FocusIn && !sincronizando_) {
        using C = CancelamentoCupom::Campo;
        logica_.focalize(objeto == edtSenha_         ? C::Senha
                         : objeto == cbxMotivo_      ? C::Motivo
                         : objeto == edtOBS_         ? C::Obs
                         : objeto == edtNomeCliente_ ? C::NomeCliente
                         : objeto == edtCpfCnpj_     ? C::CpfCnpj
                         : objeto == senhaEspecial_  ? C::SenhaEspecial
                                                     : C::CodVendedor);
    } else if (evento->type() == QEvent::FocusOut && !sincronizando_) {
        if (objeto == edtCodVendedor_ && edtCodVendedor_->isModified()) {
            edtCodVendedor_->setModified(false);
            logica_.CodVendedorExit();
            sincronize();
        } else if (objeto == edtCpfCnpj_ && !edtCpfCnpj_->isReadOnly()) {
            logica_.CpfCnpjExit();
            sincronize();
        }
    }
    return FormularioModal::eventFilter(objeto, evento);
}

bool TfrmVendas_CancelamentoCupom::encerrado() const { return logica_.fechado(); }

void TfrmVendas_CancelamentoCupom::escape() {
    logica_.Esc();
    sincronize();
}
