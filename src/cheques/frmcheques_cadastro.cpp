#include "cheques/frmcheques_cadastro.h"

#include "cheques/cadastro_cheques.h"
#include "common/operador.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const struct { const char* nome; const char* rotulo; int tamanho; } CamposCadastroCheques[] = {
    {"CNPJ", "CPF/CNPJ", 20},
    {"Banco", "Banco", 5},
    {"AGencia", "Agência", 5},
    {"CC", "Conta corrente", 10},
    {"NumCheque", "Cheque", 10},
    {"Valor", "Valor R$", 16},
    {"Nome", "Nome completo/Nome fantasia", 45},
    {"Tel", "Telefone", 20},
    {"Data", "Data depósito", 10},
};

}  // namespace

TfrmCheques_Cadastro::TfrmCheques_Cadastro(int32_t turno, QWidget* parent)
    : QDialog(parent), logica_(std::make_unique<CadastroCheques>(turno)) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Relacionamento de cheques"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Entre com as informações do cheque recebido..."), this));
    auto* form = new QFormLayout;
    raiz->addLayout(form);
    for (const auto& c : CamposCadastroCheques) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(c.nome));
        e->setMaxLength(c.tamanho);
        e->installEventFilter(this);
        form->addRow(QString::fromUtf8(c.rotulo), e);
    }
    raiz->addWidget(new QLabel(QStringLiteral("F4 - Registrar    ESC - Fechar"), this));
    campo("CNPJ")->setFocus();
}

TfrmCheques_Cadastro::~TfrmCheques_Cadastro() = default;

QLineEdit* TfrmCheques_Cadastro::campo(const char* nome) const { return findChild<QLineEdit*>(QLatin1String(nome)); }

void TfrmCheques_Cadastro::leia() {
    CadastroCheques& l = *logica_;
    l.cnpj = campo("CNPJ")->text(), l.banco = campo("Banco")->text().toUpper(), l.agencia = campo("AGencia")->text();
    l.conta = campo("CC")->text(), l.numero = campo("NumCheque")->text(), l.valor = campo("Valor")->text();
    l.nome = campo("Nome")->text().toUpper(), l.telefone = campo("Tel")->text(), l.data = campo("Data")->text();
}

void TfrmCheques_Cadastro::mostre() {
    const CadastroCheques& l = *logica_;
    const QList<QPair<const char*, QString>> valores = {{"CNPJ", l.cnpj},       {"Banco", l.banco}, {"AGencia", l.agencia},
                                                        {"CC", l.conta},        {"NumCheque", l.numero}, {"Valor", l.valor},
                                                        {"Nome", l.nome},       {"Tel", l.telefone}, {"Data", l.data}};
    for (const auto& [nome, v] : valores)
        if (campo(nome)->text() != v) campo(nome)->setText(v);
}

bool TfrmCheques_Cadastro::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && (o == campo("Valor") || o == campo("Data"))) {
        leia();
        if (o == campo("Valor")) logica_->saiaValor();
        else logica_->saiaData();
        mostre();
    }
    return QDialog::eventFilter(o, e);
}

void TfrmCheques_Cadastro::Registre() {
    leia();
    static const char* const foco[] = {"CNPJ", "CNPJ", "Banco", "AGencia", "CC", "NumCheque", "Valor", "Data"};
    const CadastroCheques::Campo c = logica_->registre();
    mostre();
    campo(foco[int(c)])->setFocus();
}

void TfrmCheques_Cadastro::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return done(-1);
    if (e->key() == Qt::Key_F4) {
        if (e->modifiers() == Qt::NoModifier) Registre();
        return;  // Alt+F4 and Ctrl+F4 do not close the form
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

int ExibaCadastroCheques(int32_t turno) {
    TfrmCheques_Cadastro forma(turno);
    return operador().exibaModal(forma, QString::fromLatin1(TfrmCheques_Cadastro::NomeForma));
}
