#include "cheques/frmvendas_pgto_chequesdevolvidos.h"

#include "cheques/recebimento_devolvidos.h"

#include <QFormLayout>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char* const ColunasDevolvidosReceber[] = {"Banco", "Agência", "Conta", "Nº Cheque", "Dta Devolução",
                                                "Alínea", "Placa", "Valor R$", ""};

QLineEdit* novoCampoDevolvidos(QWidget* pai, const char* nome, int tamanho, QObject* filtro) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    e->installEventFilter(filtro);
    return e;
}

}  // namespace

TfrmVendas_Pgto_ChequesDevolvidos::TfrmVendas_Pgto_ChequesDevolvidos(int32_t turno, QWidget* parent)
    : QDialog(parent), logica_(std::make_unique<RecebimentoChequesDevolvidos>(turno)) {
    monte();
}

TfrmVendas_Pgto_ChequesDevolvidos::TfrmVendas_Pgto_ChequesDevolvidos(int32_t turno,
                                                                     const ServicosRecebimentoDevolvidos& servicos,
                                                                     QWidget* parent)
    : QDialog(parent), logica_(std::make_unique<RecebimentoChequesDevolvidos>(turno, servicos)) {
    monte();
}

TfrmVendas_Pgto_ChequesDevolvidos::~TfrmVendas_Pgto_ChequesDevolvidos() = default;

void TfrmVendas_Pgto_ChequesDevolvidos::monte() {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Pagamento de cheques devolvidos"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("   Pagamento de cheques devolvidos"), this));
    auto* cabecalho = new QFormLayout;
    raiz->addLayout(cabecalho);
    rotulo_ = new QLabel(QStringLiteral("CPF/CNPJ"), this);
    cabecalho->addRow(rotulo_, novoCampoDevolvidos(this, "CpfCnpj", 18, this));
    nome_ = new QLabel(this);
    nome_->setObjectName(QStringLiteral("NomeCliente"));
    cabecalho->addRow(QStringLiteral("Nome"), nome_);
    bLista_ = new QTableWidget(0, 9, this);
    bLista_->setObjectName(QStringLiteral("bLista"));
    QStringList cabecalhos;
    for (const char* c : ColunasDevolvidosReceber) cabecalhos << QString::fromUtf8(c);
    bLista_->setHorizontalHeaderLabels(cabecalhos);
    bLista_->setColumnHidden(8, true);
    bLista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    bLista_->setSelectionMode(QAbstractItemView::SingleSelection);
    bLista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bLista_->verticalHeader()->hide();
    bLista_->setMinimumWidth(640);
    raiz->addWidget(bLista_);
    rodape_ = new QLabel(this);
    raiz->addWidget(rodape_);

    pnReceber_ = new QFrame(this);
    pnReceber_->setObjectName(QStringLiteral("pnReceber"));
    pnReceber_->setFrameShape(QFrame::StyledPanel);
    auto* painel = new QVBoxLayout(pnReceber_);
    titulo_ = new QLabel(pnReceber_);
    painel->addWidget(titulo_);
    auto* campos = new QFormLayout;
    painel->addLayout(campos);
    valor_ = new QLabel(pnReceber_);
    campos->addRow(QStringLiteral("Valor R$"), valor_);
    campos->addRow(QStringLiteral("Operador"), novoCampoDevolvidos(pnReceber_, "CodVendedor", 3, this));
    operadorNome_ = new QLabel(pnReceber_);
    campos->addRow(QString(), operadorNome_);
    auto* senha = novoCampoDevolvidos(pnReceber_, "Senha", 20, this);
    senha->setEchoMode(QLineEdit::Password);
    campos->addRow(QStringLiteral("Senha"), senha);
    campos->addRow(QStringLiteral("Forma de pagamento"), novoCampoDevolvidos(pnReceber_, "FormaPG", 3, this));
    formaDescricao_ = new QLabel(pnReceber_);
    campos->addRow(QString(), formaDescricao_);
    painel->addWidget(new QLabel(QStringLiteral("F4 - Confirmar    ESC - Retornar"), pnReceber_));
    raiz->addWidget(pnReceber_);
    raiz->addWidget(new QLabel(QStringLiteral("F4 - Receber    ESC - Retornar"), this));
    bLista_->installEventFilter(this);
    // Typing another document empties what the last one listed.
    connect(campo("CpfCnpj"), &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (logica_->cheques().isEmpty() && logica_->nomeCliente().isEmpty()) return;
        logica_->digiteCpfCnpj(texto);
        mostre();
    });
    mostre();
    campo("CpfCnpj")->setFocus();
}

QLineEdit* TfrmVendas_Pgto_ChequesDevolvidos::campo(const char* nome) const {
    return findChild<QLineEdit*>(QLatin1String(nome));
}

void TfrmVendas_Pgto_ChequesDevolvidos::mostre() {
    RecebimentoChequesDevolvidos& l = *logica_;
    rotulo_->setText(l.rotulo());
    if (campo("CpfCnpj")->text() != l.cpfCnpj) campo("CpfCnpj")->setText(l.cpfCnpj);
    nome_->setText(l.nomeCliente());
    rodape_->setText(l.rodape());
    bLista_->setRowCount(int(l.cheques().size()));
    for (int i = 0; i < l.cheques().size(); ++i) {
        const LinhaChequeDevolvido& c = l.cheques()[i];
        const QStringList colunas = c.colunas();
        for (int k = 0; k < colunas.size(); ++k) {
            auto* item = new QTableWidgetItem(colunas[k]);
            if (c.recebido) item->setForeground(Qt::red);
            else item->setBackground(i % 2 ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::white));
            bLista_->setItem(i, k, item);
        }
    }
    if (l.selecionada >= 0) bLista_->selectRow(l.selecionada);
    pnReceber_->setVisible(l.painelAberto());
    titulo_->setText(l.tituloPainel());
    valor_->setText(l.valorPainel());
    operadorNome_->setText(l.operadorNome());
    formaDescricao_->setText(l.formaDescricao());
    if (!l.painelAberto())
        for (const char* nome : {"CodVendedor", "Senha", "FormaPG"}) campo(nome)->clear();
}

bool TfrmVendas_Pgto_ChequesDevolvidos::eventFilter(QObject* o, QEvent* e) {
    RecebimentoChequesDevolvidos& l = *logica_;
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && o == campo("CpfCnpj")) {
            l.cpfCnpj = campo("CpfCnpj")->text();
            const bool listou = l.saiaCpfCnpj();
            mostre();
            if (listou) bLista_->setFocus();
            return true;
        }
        if (enter && o == campo("CodVendedor")) {
            l.codOperador = campo("CodVendedor")->text();
            if (l.saiaOperador()) campo("Senha")->setFocus();
            mostre();
            campo("CodVendedor")->setText(l.codOperador);
            return true;
        }
        if (enter && o == campo("Senha")) {
            campo("FormaPG")->setFocus();
            return true;
        }
        if (enter && o == campo("FormaPG")) {
            l.formaPg = campo("FormaPG")->text();
            l.saiaForma();
            mostre();
            campo("FormaPG")->setText(l.formaPg);
            campo("CodVendedor")->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmVendas_Pgto_ChequesDevolvidos::F4() {
    RecebimentoChequesDevolvidos& l = *logica_;
    if (l.painelAberto()) {
        l.codOperador = campo("CodVendedor")->text();
        l.senha = campo("Senha")->text();
        pnReceber_->setEnabled(false);
        l.Confirme();
        pnReceber_->setEnabled(true);
        mostre();
        if (!l.painelAberto()) bLista_->setFocus();
        return;
    }
    l.selecionada = bLista_->currentRow();
    if (l.Receba()) {
        mostre();
        campo("CodVendedor")->setFocus();
    } else {
        mostre();
    }
}

void TfrmVendas_Pgto_ChequesDevolvidos::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (logica_->painelAberto()) {
            logica_->FechePainel();
            mostre();
            bLista_->setFocus();
            return;
        }
        return done(-1);
    }
    if (e->key() == Qt::Key_F4) {
        if (e->modifiers() == Qt::NoModifier) F4();
        return;
    }
    QDialog::keyPressEvent(e);
}
