#include "cash/movimentos/forms/frmvendas_movimento.h"

#include "cash/movimentos/tela_movimento.h"
#include "common/operador.h"
#include "common/texto.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

int TfrmVendas_Movimento::Execute(TipoMovimento tipo, int32_t turno) {
    TfrmVendas_Movimento form(tipo);
    if (!form.logica().Prepare(turno)) return 0;
    form.atualize();
    const int modal = operador().exibaModal(form, QLatin1String(NomeForma));
    if (form.logica().resultado() != 0) return form.logica().resultado();
    return modal == 1 ? 1 : 2;
}

TfrmVendas_Movimento::TfrmVendas_Movimento(TipoMovimento tipo, QWidget* pai)
    : QDialog(pai), logica_(std::make_unique<TelaMovimentoCaixa>(tipo)) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(logica_->Titulo().trimmed());
    const bool despesa = tipo == TipoMovimento::Despesa;
    auto* principal = new QVBoxLayout(this);
    auto* titulo = new QLabel(logica_->Titulo(), this);
    principal->addWidget(titulo);
    auto* layout = new QFormLayout;
    principal->addLayout(layout);
    caixa_ = new QLabel(this);
    func_ = new QLabel(this);
    maos_ = new QLabel(this);
    codigo_ = new QLineEdit(this);
    codigo_->setObjectName("CodVendedor");
    codigo_->setMaxLength(12);
    nome_ = new QLineEdit(this);
    nome_->setObjectName("VendedorNome");
    nome_->setReadOnly(true);
    senha_ = new QLineEdit(this);
    senha_->setObjectName("Senha");
    senha_->setEchoMode(QLineEdit::Password);
    obs_ = new QLineEdit(this);
    obs_->setObjectName("edtObs");
    obs_->setMaxLength(logica_->tamanhoObservacao());
    escolha_ = new QLineEdit(this);
    escolha_->setObjectName(despesa ? "Tipo" : "FormaPG");
    valor_ = new QLineEdit(this);
    valor_->setObjectName("Valor");
    valor_->setMaxLength(12);
    valor_->setAlignment(Qt::AlignRight);
    layout->addRow(Utf8("Caixa:"), caixa_);
    layout->addRow(Utf8("Responsável:"), func_);
    rotuloMaos_ = new QLabel(despesa ? Utf8("Total em caixa R$") : Utf8("Valor Total em caixa R$"), this);
    layout->addRow(rotuloMaos_, maos_);
    layout->addRow(Utf8("Código"), codigo_);
    layout->addRow(Utf8("Operador"), nome_);
    layout->addRow(Utf8("Senha de acesso"), senha_);
    if (despesa) {
        layout->addRow(Utf8("Tipo da despesa"), escolha_);
        layout->addRow(Utf8("Observação"), obs_);
    } else {
        layout->addRow(Utf8("Observações"), obs_);
        layout->addRow(Utf8("Forma de Pagamento"), escolha_);
    }
    layout->addRow(logica_->RotuloValor(), valor_);
    auto* botoes = new QHBoxLayout;
    principal->addLayout(botoes);
    auto* ok = new QPushButton(Utf8("F4 - Registrar"), this);
    auto* cancelar = new QPushButton(Utf8("ESC - Cancelar"), this);
    ok->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    for (QLineEdit* e : {codigo_, senha_, escolha_, valor_, obs_}) e->installEventFilter(this);
    connect(codigo_, &QLineEdit::textEdited, this, [this](const QString& t) {
        codigoAlterado_ = true;
        logica_->definaCodigo(t);
        nome_->clear();
    });
    connect(senha_, &QLineEdit::textEdited, this, [this](const QString& t) {
        senhaAlterada_ = true;
        logica_->definaSenha(t);
    });
    connect(obs_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaObservacao(t); });
    connect(escolha_, &QLineEdit::textEdited, this, [this, despesa](const QString& t) {
        escolhaAlterada_ = true;
        if (despesa)
            logica_->definaTipo(t);
        else
            logica_->definaFormaPG(t);
    });
    connect(valor_, &QLineEdit::textEdited, this, [this](const QString& t) {
        logica_->definaValor(t);
        if (valor_->text() != logica_->Valor_()) valor_->setText(logica_->Valor_());
    });
    connect(ok, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        logica_->btnCancelClick();
        done(2);
    });
    logica_->aoMudar = [this] { atualize(); };
    logica_->aoFocar = [this](TelaMovimentoCaixa::Campo c) {
        QLineEdit* e = campo(int(c));
        e->setFocus();
        e->selectAll();
    };
    setMinimumSize(520, 360);
}

TfrmVendas_Movimento::~TfrmVendas_Movimento() = default;

QLineEdit* TfrmVendas_Movimento::campo(int c) const {
    switch (TelaMovimentoCaixa::Campo(c)) {
        case TelaMovimentoCaixa::Campo::CodVendedor: return codigo_;
        case TelaMovimentoCaixa::Campo::Senha: return senha_;
        case TelaMovimentoCaixa::Campo::Observacao: return obs_;
        case TelaMovimentoCaixa::Campo::FormaPG:
        case TelaMovimentoCaixa::Campo::Tipo: return escolha_;
        case TelaMovimentoCaixa::Campo::Valor: return valor_;
    }
    return codigo_;
}

void TfrmVendas_Movimento::atualize() {
    const TelaMovimentoCaixa& l = *logica_;
    caixa_->setText(l.Caixa());
    func_->setText(l.Func());
    maos_->setText(l.ValorEmMaos());
    maos_->setVisible(!l.ValorEmMaos().isEmpty());
    rotuloMaos_->setVisible(!l.ValorEmMaos().isEmpty());
    if (!codigo_->hasFocus()) codigo_->setText(l.CodVendedor());
    nome_->setText(l.VendedorNome());
    if (!escolha_->hasFocus())
        escolha_->setText(l.tipo() == TipoMovimento::Despesa ? l.Tipo() : l.FormaPG());
    if (!valor_->hasFocus()) valor_->setText(l.Valor_());
    if (l.Valor_().isEmpty()) valor_->clear();
    // The safe's deposits fix the value and the cash form.
    valor_->setReadOnly(l.valorFixo());
    if (l.tipo() == TipoMovimento::Sangria) escolha_->setReadOnly(l.valorFixo());
    setEnabled(!l.ocupado());
    if (l.resultado() != 0 && isVisible()) done(l.resultado());
}

void TfrmVendas_Movimento::btnOkClick() {
    logica_->btnOkClick();
    if (logica_->resultado() != 0) done(logica_->resultado());
}

bool TfrmVendas_Movimento::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == codigo_ && codigoAlterado_) {
            codigoAlterado_ = false;
            logica_->CodVendedorExit();
            codigo_->setText(logica_->CodVendedor());
        } else if (objeto == senha_ && senhaAlterada_) {
            senhaAlterada_ = false;
            logica_->SenhaExit();
            if (logica_->resultado() != 0) done(logica_->resultado());
        } else if (objeto == escolha_ && escolhaAlterada_) {
            escolhaAlterada_ = false;
            if (logica_->tipo() == TipoMovimento::Despesa)
                logica_->TipoExit();
            else
                logica_->FormaPGExit();
            atualize();
            escolha_->setText(logica_->tipo() == TipoMovimento::Despesa ? logica_->Tipo() : logica_->FormaPG());
        } else if (objeto == valor_) {
            logica_->ValorExit();
            valor_->setText(logica_->Valor_());
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmVendas_Movimento::keyPressEvent(QKeyEvent* evento) {
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    switch (evento->key()) {
        case Qt::Key_F4:
            if (!mods) btnOkClick();
            return;  // Ctrl+F4 and Alt+F4 are swallowed
        case Qt::Key_Escape:
            if (codigo_->hasFocus()) {
                logica_->btnCancelClick();
                done(2);
            } else {
                codigo_->setFocus();
                codigo_->selectAll();
            }
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const bool despesa = logica_->tipo() == TipoMovimento::Despesa;
            // code -> password -> observation -> form -> value -> code (expense: type before the
            // observation).
            QList<QLineEdit*> ordem = despesa ? QList<QLineEdit*>{codigo_, senha_, escolha_, obs_, valor_}
                                              : QList<QLineEdit*>{codigo_, senha_, obs_, escolha_, valor_};
            QWidget* atual = focusWidget();
            if (atual == senha_ && (senha_->text().isEmpty() || logica_->VendedorNome().isEmpty())) {
                codigo_->setFocus();
                return;
            }
            const int i = ordem.indexOf(static_cast<QLineEdit*>(atual));
            QLineEdit* proximo = i < 0 ? codigo_ : ordem[(i + 1) % ordem.size()];
            proximo->setFocus();
            proximo->selectAll();
            return;
        }
        default: QDialog::keyPressEvent(evento);
    }
}
