#include "cheques/frmimpressaocheque_main.h"

#include "cheques/impressao_cheque.h"
#include "common/documentos.h"
#include "common/valores.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmImpressaoCheque_Main::TfrmImpressaoCheque_Main(PortaImpressoraCheques* porta, int numeroPorta, const QString& codigo,
                                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      logica_(std::make_unique<ImpressaoCheque>(porta, numeroPorta)) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Informe os dados abaixo para a impressão do cheque."));
    auto* raiz = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    raiz->addLayout(form);
    codigo_ = new QLineEdit(codigo, this);
    codigo_->setObjectName(QStringLiteral("CODConsulta"));
    codigo_->setMaxLength(10);
    codigo_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), codigo_));
    codigo_->installEventFilter(this);
    form->addRow(QStringLiteral("Código"), codigo_);
    dados_ = new QLabel(this);
    dados_->setObjectName(QStringLiteral("Consulta"));
    form->addRow(QStringLiteral(" Consulta"), dados_);
    cupom_ = new QLabel(this);
    form->addRow(QStringLiteral("Cupom"), cupom_);
    valor_ = new QLineEdit(this);
    valor_->setObjectName(QStringLiteral("Valor"));
    valor_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), valor_));
    valor_->installEventFilter(this);
    form->addRow(QStringLiteral("Valor do cheque R$"), valor_);
    auto* botoes = new QHBoxLayout;
    imprimir_ = new QPushButton(logica_->legendaBotao(), this);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar (ESC)"), this);
    for (QPushButton* b : {imprimir_, cancelar_}) {
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(imprimir_, &QPushButton::clicked, this, &TfrmImpressaoCheque_Main::btnPrintClick);
    connect(cancelar_, &QPushButton::clicked, this, [this] { done(-1); });
    codigo_->setFocus();
    mostre();
}

TfrmImpressaoCheque_Main::~TfrmImpressaoCheque_Main() = default;

void TfrmImpressaoCheque_Main::mostre() {
    const ImpressaoCheque& l = *logica_;
    if (codigo_->text() != l.codigo && !l.codigo.isEmpty()) codigo_->setText(l.codigo);
    if (valor_->text() != l.valor) valor_->setText(l.valor);
    QString texto;
    if (l.consultaValida()) {
        const RegConsultaCheckCheck& c = l.consulta();
        texto = l.tipoConsulta() + QStringLiteral(" - ") + c.leia<"FUNCIONARIO">().trimmed() + u'\n' +
                c.leia<"NOME">().trimmed() + QStringLiteral(" - ") + FormateCPFCNPJInt64(c.leia<"CPFCNPJ">()) + u'\n' +
                QStringLiteral("Bco %1  Ag %2  Conta %3  Cheque %4")
                    .arg(IntToStrZeros(3, c.leia<"BANCO">()), IntToStrZeros(4, c.leia<"AGENCIA">()),
                         c.leia<"CONTA">().trimmed(), c.leia<"CHEQUE">().section(u'-', 0, 0).trimmed());
    }
    dados_->setText(texto);
    cupom_->setText(l.cupom());
    imprimir_->setText(l.legendaBotao());
    imprimir_->setEnabled(l.consultaValida());
}

void TfrmImpressaoCheque_Main::CODConsultaExit() {
    logica_->codigo = codigo_->text();
    if (!logica_->saiaCodigo()) {
        codigo_->setFocus();
        codigo_->selectAll();
    }
    mostre();
}

void TfrmImpressaoCheque_Main::btnPrintClick() {
    if (!imprimir_->isEnabled()) return;
    imprimir_->setEnabled(false);
    cancelar_->setEnabled(false);
    logica_->valor = valor_->text();
    if (!logica_->imprima()) valor_->setFocus();
    cancelar_->setEnabled(true);
    mostre();
}

bool TfrmImpressaoCheque_Main::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        if (o == codigo_) CODConsultaExit();
        else if (o == valor_) {
            logica_->valor = valor_->text();
            logica_->saiaValor();
            mostre();
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmImpressaoCheque_Main::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (cancelar_->isEnabled()) done(-1);
        return;
    }
    if (e->key() == Qt::Key_F4) {
        if (e->modifiers() == Qt::NoModifier) btnPrintClick();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
