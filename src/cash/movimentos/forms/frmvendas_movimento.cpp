#include "cash/movimentos/forms/frmvendas_movimento.h"

#include "cash/config_caixa.h"
#include "cash/movimentos/tela_movimento.h"
#include "common/valores.h"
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
    const bool receita = tipo == TipoMovimento::Receita;
    const bool vale = tipo == TipoMovimento::Vale;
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
    if (!vale) {
        obs_ = new QLineEdit(this);
        obs_->setObjectName("edtObs");
        obs_->setMaxLength(logica_->tamanhoObservacao());
    }
    if (!vale) {
        escolha_ = new QLineEdit(this);
        escolha_->setObjectName(logica_->temTipo() ? "Tipo" : "FormaPG");
    }
    valor_ = new QLineEdit(this);
    valor_->setObjectName("Valor");
    valor_->setMaxLength(12);
    valor_->setAlignment(Qt::AlignRight);
    layout->addRow(Utf8("Caixa:"), caixa_);
    layout->addRow(Utf8("Responsável:"), func_);
    rotuloMaos_ = new QLabel(despesa || receita ? Utf8("Total em caixa R$")
                             : vale             ? Utf8("Valor Total em Mãos R$")
                                                : Utf8("Valor Total em caixa R$"),
                             this);
    layout->addRow(rotuloMaos_, maos_);
    layout->addRow(Utf8("Código"), codigo_);
    layout->addRow(Utf8("Operador"), nome_);
    layout->addRow(Utf8("Senha de acesso"), senha_);
    if (despesa || receita) {
        layout->addRow(despesa ? Utf8("Tipo da despesa") : Utf8("Tipo da receita"), escolha_);
        layout->addRow(Utf8("Observação"), obs_);
    }
    if (receita) {
        forma_ = new QLineEdit(this);
        forma_->setObjectName("FormaPG");
        documento_ = new QLineEdit(this);
        documento_->setObjectName("Documento");
        documento_->setMaxLength(10);
        layout->addRow(logica_->RotuloValor(), valor_);
        layout->addRow(Utf8("Forma de pagamento"), forma_);
        layout->addRow(Utf8("Documento"), documento_);
    } else if (vale) {
        cliente_ = new QLineEdit(this);
        cliente_->setObjectName("Cliente");
        documentoCliente_ = new QLineEdit(this);
        documentoCliente_->setObjectName("CNPJ");
        documentoCliente_->setReadOnly(true);
        rotuloDocumentoCliente_ = new QLabel(Utf8("CNPJ / CPF"), this);
        rotuloDocumentoCliente_->setObjectName("CNPJCPF");
        saldo_ = new QLabel(this);
        saldo_->setObjectName("Saldo");
        rotuloSaldo_ = new QLabel(Utf8("Saldo Atual R$"), this);
        contato_ = new QLabel(this);
        contato_->setObjectName("CONTATO");
        telefone_ = new QLabel(this);
        telefone_->setObjectName("TEL");
        layout->addRow(Utf8("Cliente/Funcionário"), cliente_);
        layout->addRow(rotuloDocumentoCliente_, documentoCliente_);
        layout->addRow(rotuloSaldo_, saldo_);
        layout->addRow(Utf8("Contato"), contato_);
        layout->addRow(Utf8("Telefone"), telefone_);
    } else if (!despesa) {
        layout->addRow(Utf8("Observações"), obs_);
        layout->addRow(Utf8("Forma de Pagamento"), escolha_);
    }
    if (!receita) layout->addRow(logica_->RotuloValor(), valor_);
    auto* botoes = new QHBoxLayout;
    principal->addLayout(botoes);
    auto* ok = new QPushButton(Utf8("F4 - Registrar"), this);
    auto* cancelar = new QPushButton(Utf8("ESC - Cancelar"), this);
    ok->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    for (QLineEdit* e : {codigo_, senha_, escolha_, valor_, obs_, forma_, documento_, cliente_})
        if (e) e->installEventFilter(this);
    connect(codigo_, &QLineEdit::textEdited, this, [this](const QString& t) {
        codigoAlterado_ = true;
        logica_->definaCodigo(t);
        nome_->clear();
    });
    connect(senha_, &QLineEdit::textEdited, this, [this](const QString& t) {
        senhaAlterada_ = true;
        logica_->definaSenha(t);
    });
    if (obs_) connect(obs_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaObservacao(t); });
    if (escolha_)
        connect(escolha_, &QLineEdit::textEdited, this, [this](const QString& t) {
            escolhaAlterada_ = true;
            if (logica_->temTipo())
                logica_->definaTipo(t);
            else
                logica_->definaFormaPG(t);
        });
    if (forma_)
        connect(forma_, &QLineEdit::textEdited, this, [this](const QString& t) {
            formaAlterada_ = true;
            logica_->definaFormaPG(t);
        });
    if (documento_)
        connect(documento_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaDocumento(t); });
    if (cliente_)
        connect(cliente_, &QLineEdit::textEdited, this, [this](const QString& t) {
            clienteAlterado_ = true;
            logica_->definaCliente(t);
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
        if (!e) return;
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
        case TelaMovimentoCaixa::Campo::FormaPG: return forma_ ? forma_ : escolha_;
        case TelaMovimentoCaixa::Campo::Tipo: return escolha_;
        case TelaMovimentoCaixa::Campo::Valor: return valor_;
        case TelaMovimentoCaixa::Campo::Documento: return documento_;
        case TelaMovimentoCaixa::Campo::Cliente: return cliente_;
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
    if (escolha_ && !escolha_->hasFocus()) escolha_->setText(l.temTipo() ? l.Tipo() : l.FormaPG());
    if (forma_ && !forma_->hasFocus()) forma_->setText(l.FormaPG());
    if (cliente_) {
        const ClienteCaixa& c = l.DadosCliente();
        if (!cliente_->hasFocus()) cliente_->setText(l.Cliente());
        rotuloDocumentoCliente_->setText(c.Index <= 0 ? Utf8("CNPJ / CPF") : c.Cpf ? Utf8("CPF") : Utf8("CNPJ"));
        documentoCliente_->setText(c.Documento);
        saldo_->setText(c.Index > 0 ? ValorToTextoMilhar(2, c.Saldo) : QString());
        contato_->setText(c.Contato);
        telefone_->setText(c.Telefone);
        saldo_->setVisible(configCaixa().ExibirSaldoVale);
        rotuloSaldo_->setVisible(configCaixa().ExibirSaldoVale);
    }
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
            if (logica_->temTipo())
                logica_->TipoExit();
            else
                logica_->FormaPGExit();
            atualize();
            escolha_->setText(logica_->temTipo() ? logica_->Tipo() : logica_->FormaPG());
        } else if (objeto == forma_ && formaAlterada_) {
            formaAlterada_ = false;
            logica_->FormaPGExit();
            atualize();
            forma_->setText(logica_->FormaPG());
        } else if (objeto == cliente_ && (clienteAlterado_ || logica_->DadosCliente().Index <= 0)) {
            clienteAlterado_ = false;
            logica_->ClienteExit();
            atualize();
            cliente_->setText(logica_->Cliente());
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
            // code -> password -> observation -> form -> value -> code (expense and receipt: type
            // before the observation; receipt: form and document after the value; voucher: person).
            QList<QLineEdit*> ordem;
            switch (logica_->tipo()) {
                case TipoMovimento::Despesa: ordem = {codigo_, senha_, escolha_, obs_, valor_}; break;
                case TipoMovimento::Receita: ordem = {codigo_, senha_, escolha_, obs_, valor_, forma_, documento_}; break;
                case TipoMovimento::Vale: ordem = {codigo_, senha_, cliente_, valor_}; break;
                default: ordem = {codigo_, senha_, obs_, escolha_, valor_};
            }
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
