#include "cash/forms/frmvendas_operador.h"
#include "common/texto.h"

#include "cash/operador_turno.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/operador.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {


}  // namespace

int32_t TfrmVendas_Operador::Execute(int32_t turno, int32_t& indice, QString& nome) {
    indice = 0;
    nome.clear();
    TfrmVendas_Operador form;
    if (!form.logica().Prepare(turno)) return 0;
    form.atualize();
    operador().exibaModal(form, QLatin1String(NomeForma));
    if (form.logica().resultado() != 1) return 0;
    QString texto = frmMain().UsuarioIdentificado;
    const int32_t codigoPemu = ExtraiaProximoCampo('|', texto).toInt();
    indice = ExtraiaProximoCampo('|', texto).toInt();
    nome = ExtraiaProximoCampo('|', texto);
    return codigoPemu;
}

TfrmVendas_Operador::TfrmVendas_Operador(QWidget* pai) : QDialog(pai), logica_(std::make_unique<OperadorTurno>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("   Entrada de operador - Identifique-se :"));
    auto* layout = new QFormLayout(this);
    caixa_ = new QLabel(this);
    func_ = new QLabel(this);
    codigo_ = new QLineEdit(this);
    codigo_->setObjectName("CodVendedor");
    codigo_->setMaxLength(12);
    nome_ = new QLineEdit(this);
    nome_->setReadOnly(true);
    senha_ = new QLineEdit(this);
    senha_->setObjectName("Senha");
    senha_->setEchoMode(QLineEdit::Password);
    layout->addRow(Utf8("Caixa:"), caixa_);
    layout->addRow(Utf8("Responsável:"), func_);
    layout->addRow(Utf8("Código"), codigo_);
    layout->addRow(Utf8("Nome"), nome_);
    layout->addRow(Utf8("Senha"), senha_);
    auto* ok = new QPushButton(Utf8("F4 - Registrar"), this);
    auto* cancelar = new QPushButton(Utf8("ESC - Cancelar"), this);
    layout->addRow(ok, cancelar);
    codigo_->installEventFilter(this);
    connect(codigo_, &QLineEdit::textEdited, this, [this](const QString& t) {
        codigoAlterado_ = true;
        logica_->definaCodigo(t);
        nome_->clear();
    });
    connect(senha_, &QLineEdit::textEdited, this, [this](const QString& t) { logica_->definaSenha(t); });
    connect(ok, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        logica_->btnCancelClick();
        done(2);
    });
    logica_->aoMudar = [this] { atualize(); };
    logica_->aoFocar = [this](OperadorTurno::Campo c) {
        QLineEdit* campo = c == OperadorTurno::Campo::Senha ? senha_ : codigo_;
        campo->setFocus();
        campo->selectAll();
    };
}

TfrmVendas_Operador::~TfrmVendas_Operador() = default;

void TfrmVendas_Operador::atualize() {
    caixa_->setText(logica_->Caixa());
    func_->setText(logica_->Func());
    if (!codigo_->hasFocus()) codigo_->setText(logica_->CodVendedor());
    nome_->setText(logica_->VendedorNome());
}

void TfrmVendas_Operador::btnOkClick() {
    logica_->btnOkClick();
    if (logica_->resultado() != 0) done(logica_->resultado());
}

bool TfrmVendas_Operador::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == codigo_ && evento->type() == QEvent::FocusOut && codigoAlterado_) {
        codigoAlterado_ = false;
        logica_->CodVendedorExit();
        codigo_->setText(logica_->CodVendedor());
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmVendas_Operador::keyPressEvent(QKeyEvent* evento) {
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
    case Qt::Key_Enter:
        if (codigo_->hasFocus()) senha_->setFocus();
        else if (senha_->hasFocus() && !senha_->text().isEmpty() && !logica_->VendedorNome().isEmpty()) btnOkClick();
        else codigo_->setFocus();
        return;
    default: QDialog::keyPressEvent(evento);
    }
}
