#include "cheques/frmcheques_pesquisa.h"

#include "cheques/cheques_devolvidos.h"
#include "cheques/pesquisa_cheques.h"
#include "common/operador.h"
#include "common/valores.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmCheques_Pesquisa::TfrmCheques_Pesquisa(const QString& documento, QWidget* parent)
    : QDialog(parent), logica_(std::make_unique<PesquisaCheques>()) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Consulta de cheques"));
    auto* raiz = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    raiz->addLayout(form);
    auto* cgc = new QLineEdit(this);
    cgc->setObjectName(QStringLiteral("CGC"));
    cgc->setMaxLength(18);
    cgc->setText(documento.toUpper());
    form->addRow(QStringLiteral("CPF / CNPJ:"), cgc);
    auto* placa = new QLineEdit(this);
    placa->setObjectName(QStringLiteral("Placa"));
    placa->setInputMask(QStringLiteral(">AAA-9999;_"));
    form->addRow(QStringLiteral("Placa:"), placa);
    auto* dica = new QLabel(QStringLiteral("Informe o número de CPF/CNPJ ou a PLACA do cliente e tecle ENTER para consultar."), this);
    dica->setWordWrap(true);
    raiz->addWidget(dica);
    raiz->addWidget(new QLabel(QStringLiteral("ENTER - Consultar    ESC - Cancelar"), this));
    for (QLineEdit* e : {cgc, placa}) e->installEventFilter(this);
    logica_->exibaOcorrencias = [this](const ResultadoDevolvidos& r, const QString& cabecalho) {
        TfrmCheques_Lista lista(r, cabecalho, this);
        operador().exibaModal(lista, QString::fromLatin1(TfrmCheques_Lista::NomeForma));
    };
    cgc->setFocus();
}

TfrmCheques_Pesquisa::~TfrmCheques_Pesquisa() = default;

QLineEdit* TfrmCheques_Pesquisa::campo(const char* nome) const { return findChild<QLineEdit*>(QLatin1String(nome)); }

void TfrmCheques_Pesquisa::Consultar() {
    logica_->cgc = campo("CGC")->text();
    QString placa = campo("Placa")->text();
    logica_->placa = placa.replace(u'_', u' ');
    setEnabled(false);
    const bool fecha = logica_->Consulte();
    setEnabled(true);
    campo("CGC")->setText(logica_->cgc);
    if (logica_->placa.isEmpty()) campo("Placa")->clear();
    if (fecha) done(1);
}

bool TfrmCheques_Pesquisa::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            logica_->cgc = campo("CGC")->text();
            logica_->placa = campo("Placa")->text().replace(u'_', u' ');
            const bool consulta = o == campo("CGC") ? logica_->EnterCGC() : logica_->EnterPlaca();
            if (consulta) Consultar();
            else (o == campo("CGC") ? campo("Placa") : campo("CGC"))->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmCheques_Pesquisa::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return done(-1);
    if (e->key() == Qt::Key_F4) return;  // Alt+F4 and Ctrl+F4 do not close the form
    QDialog::keyPressEvent(e);
}

TfrmCheques_Lista::TfrmCheques_Lista(const ResultadoDevolvidos& r, const QString& cabecalho, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Ocorrências"));
    auto* raiz = new QVBoxLayout(this);
    const RegChequeDevolvido* ultimo = r.cheques.isEmpty() ? nullptr : &r.cheques.last();
    auto* topo = new QFormLayout;
    raiz->addLayout(topo);
    topo->addRow(QStringLiteral("Nome/Razão Social:"), new QLabel(ultimo ? ultimo->leia<"NOME">().trimmed() : QString(), this));
    topo->addRow(QStringLiteral("Telefone:"), new QLabel(ultimo ? ultimo->leia<"TELEFONE">().trimmed() : QString(), this));
    raiz->addWidget(new QLabel(cabecalho, this));
    const QStringList colunas = {QStringLiteral("Data Devolução"), QStringLiteral("Alínea"), QStringLiteral("Banco"),
                                 QStringLiteral("Agência"),        QStringLiteral("Conta"),  QStringLiteral("Num.Cheque"),
                                 QStringLiteral("Valor R$")};
    lista_ = new QTableWidget(int(r.cheques.size()), int(colunas.size()), this);
    lista_->setObjectName(QStringLiteral("bLista"));
    lista_->setHorizontalHeaderLabels(colunas);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->verticalHeader()->hide();
    lista_->setMinimumWidth(600);
    for (int i = 0; i < r.cheques.size(); ++i) {
        const RegChequeDevolvido& c = r.cheques[i];
        const QStringList linha = {c.leia<"DATA_DEVOLUCAO">().trimmed(), QString::number(c.leia<"ALINEA">()),
                                   c.leia<"BANCO">().trimmed(),          c.leia<"AGENCIA">().trimmed(),
                                   c.leia<"CONTA">().trimmed(),          c.leia<"NUMERO_CHEQUE">().trimmed(),
                                   ValorToTexto(c.leia<"VALOR">())};
        for (int k = 0; k < linha.size(); ++k) lista_->setItem(i, k, new QTableWidgetItem(linha[k]));
        origens_ << QStringList{c.leia<"EMPRESA_RAZAO">().trimmed(),   c.leia<"EMPRESA_CNPJ">().trimmed(),
                                c.leia<"EMPRESA_ENDERECO">().trimmed(), c.leia<"EMPRESA_BAIRRO">().trimmed(),
                                c.leia<"EMPRESA_CIDADE">().trimmed(),   c.leia<"EMPRESA_UF">().trimmed(),
                                c.leia<"EMPRESA_TELEFONE">().trimmed()};
    }
    raiz->addWidget(lista_);
    QString rodape = QString::number(r.cheques.size()) + QStringLiteral(" cheque(s) encontrado(s)");
    if (cabecalho.startsWith(QStringLiteral("Placa")))
        rodape += QStringLiteral(" totalizando R$") + ValorToTextoMilhar(2, r.total) + u'.';
    raiz->addWidget(new QLabel(rodape, this));
    raiz->addWidget(new QLabel(QStringLiteral("Origem das informações"), this));
    origem_ = new QLabel(this);
    origem_->setWordWrap(true);
    raiz->addWidget(origem_);
    connect(lista_, &QTableWidget::currentCellChanged, this, [this] { mostreOrigem(); });
    if (!r.cheques.isEmpty()) lista_->setCurrentCell(0, 0);
    mostreOrigem();
}

QString TfrmCheques_Lista::origem() const { return origem_->text(); }

void TfrmCheques_Lista::mostreOrigem() {
    const int i = lista_->currentRow();
    if (i < 0 || i >= origens_.size()) return origem_->clear();
    const QStringList& o = origens_[i];
    const char* const rotulos[] = {"Razão Social", "CNPJ", "Endereço", "Bairro", "Cidade", "UF", "Tel."};
    QStringList linhas;
    for (int k = 0; k < o.size(); ++k) linhas << QString::fromUtf8(rotulos[k]) + QStringLiteral(": ") + o[k];
    origem_->setText(linhas.join(u'\n'));
}

TfrmValorDialog_Main::TfrmValorDialog_Main(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Consulta TELEDATA via TEF Dedicada"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("   Consulta TELEDATA via TEF Dedicada"), this));
    auto* form = new QFormLayout;
    raiz->addLayout(form);
    valor_ = new QLineEdit(this);
    valor_->setObjectName(QStringLiteral("Valor"));
    valor_->setMaxLength(12);
    valor_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), valor_));
    form->addRow(QStringLiteral("Informe o valor do cheque a ser consultado R$:"), valor_);
    raiz->addWidget(new QLabel(QStringLiteral("ENTER - Consultar    ESC - Cancelar"), this));
    valor_->setFocus();
}

void TfrmValorDialog_Main::Confirme() {
    QString texto = valor_->text();
    const bool ok = ConfirmeValorConsultaCheque(texto);
    valor_->setText(texto);
    if (!ok) return valor_->setFocus();
    confirmado_ = texto;
    done(1);
}

void TfrmValorDialog_Main::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return done(-1);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return Confirme();
    QDialog::keyPressEvent(e);
}
