#include "payment/faturas/frmvendas_pgtofatura.h"

#include "cash/servicos_caixa.h"
#include "common/calendario.h"
#include "common/controles.h"
#include "common/formularios.h"
#include "common/operador.h"
#include "common/valores.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString dataCurtaFatura(int32_t dia) { return dia > 0 ? DataToDDMMAA(DiaSerialToData(dia)) : QString(); }

QTableWidget* novaGradeFatura(const QStringList& titulos, QWidget* pai) {
    auto* g = new QTableWidget(0, int(titulos.size()), pai);
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return g;
}

}  // namespace

int32_t TfrmVendas_PgtoFatura::Execute(int32_t caixa) {
    TelaPgtoFatura logica(caixa);
    TfrmVendas_PgtoFatura tela(logica);
    operador().exibaModal(tela, QLatin1String(NomeForma));
    return logica.recibo();
}

TfrmVendas_PgtoFatura::TfrmVendas_PgtoFatura(TelaPgtoFatura& logica)
    : FormularioModal(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Pagamento de fatura"));
    setFont(FonteArial(14));
    auto* layout = new QVBoxLayout(this);

    identificacao_ = new QWidget(this);
    auto* topo = new QGridLayout(identificacao_);
    layout->addWidget(identificacao_);
    cliente_ = novoCampo(45);
    codigo_ = novoCampo(13);
    funcionario_ = novoCampo(3);
    nomeFuncionario_ = new QLabel(identificacao_);
    topo->addWidget(new QLabel(QStringLiteral("Cliente"), identificacao_), 0, 0);
    topo->addWidget(cliente_, 0, 1);
    topo->addWidget(new QLabel(QStringLiteral("CODIGO"), identificacao_), 0, 2);
    topo->addWidget(codigo_, 0, 3);
    topo->addWidget(new QLabel(QStringLiteral("Funcionário"), identificacao_), 1, 0);
    topo->addWidget(funcionario_, 1, 1);
    topo->addWidget(nomeFuncionario_, 1, 2, 1, 2);
    processar_ = new QPushButton(QStringLiteral("(F4) Processar"), identificacao_);
    auto* cancelar = new QPushButton(QStringLiteral("(ESC) Cancelar"), identificacao_);
    topo->addWidget(processar_, 2, 2);
    topo->addWidget(cancelar, 2, 3);
    connect(cliente_, &QLineEdit::textEdited, this, [this] { logica_.ClienteEditado(); sincronize(); });
    connect(codigo_, &QLineEdit::textEdited, this, [this] { logica_.ClienteEditado(); sincronize(); });
    connect(funcionario_, &QLineEdit::textEdited, this, [this] { logica_.FuncionarioEditado(); sincronize(); });
    connect(cliente_, &QLineEdit::editingFinished, this, [this] {
        if (sincronizando_) return;
        logica_.ClienteExit(cliente_->text());
        sincronize();
    });
    connect(codigo_, &QLineEdit::editingFinished, this, [this] {
        if (sincronizando_) return;
        logica_.CodigoExit(codigo_->text());
        sincronize();
    });
    connect(funcionario_, &QLineEdit::editingFinished, this, [this] {
        if (sincronizando_) return;
        logica_.FuncionarioExit(funcionario_->text());
        sincronize();
    });
    connect(processar_, &QPushButton::clicked, this, [this] {
        const bool ok = logica_.Processar();
        sincronize();
        if (ok) lista_->setCurrentCell(0, 1);
        (ok ? static_cast<QWidget*>(lista_) : cliente_)->setFocus();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        logica_.Cancele();
        sincronize();
    });

    painel_ = new QWidget(this);
    auto* painel = new QVBoxLayout(painel_);
    layout->addWidget(painel_, 1);
    paginas_ = new QStackedWidget(painel_);
    painel->addWidget(paginas_);

    auto* pagLista = new QWidget(paginas_);
    auto* l1 = new QVBoxLayout(pagLista);
    lista_ = novaGradeFatura({QString(), QString::fromUtf8("Número da fatura"), QStringLiteral("Vencimento"),
                              QString::fromUtf8("Emissão"), QStringLiteral("De"), QString::fromUtf8("Até"),
                              QStringLiteral("Pagamento"), QStringLiteral("Documento"), QString::fromUtf8("Nº do boleto"),
                              QStringLiteral("Valor R$")},
                             pagLista);
    l1->addWidget(lista_, 1);
    pendentes_ = new QLabel(pagLista);
    pagas_ = new QLabel(pagLista);
    selecionadas_ = new QLabel(pagLista);
    l1->addWidget(pendentes_);
    l1->addWidget(pagas_);
    l1->addWidget(selecionadas_);
    registrarLista_ = new QPushButton(QStringLiteral("(F4) Registrar pagamento"), pagLista);
    l1->addWidget(registrarLista_);
    connect(registrarLista_, &QPushButton::clicked, this, [this] {
        logica_.IrParaPagamento();
        sincronize();
        if (logica_.pagina() == 1) forma_->setFocus();
    });
    paginas_->addWidget(pagLista);

    auto* pagPgto = new QWidget(paginas_);
    auto* l2 = new QVBoxLayout(pagPgto);
    auto* totais = new QFormLayout;
    l2->addLayout(totais);
    aReceber_ = new QLabel(pagPgto);
    recebido_ = new QLabel(pagPgto);
    falta_ = new QLabel(pagPgto);
    rotuloFalta_ = new QLabel(pagPgto);
    multa_ = new QLabel(pagPgto);
    juro_ = new QLabel(pagPgto);
    original_ = new QLabel(pagPgto);
    totais->addRow(QString::fromUtf8("Valor original R$ :"), original_);
    totais->addRow(QStringLiteral("Multa R$ :"), multa_);
    totais->addRow(QStringLiteral("Juro R$ :"), juro_);
    totais->addRow(QStringLiteral("Valor total R$:"), aReceber_);
    totais->addRow(QStringLiteral("Recebido R$:"), recebido_);
    totais->addRow(rotuloFalta_, falta_);
    formas_ = novaGradeFatura({QStringLiteral("Forma de pagamento"), QString::fromUtf8("Liberação"), QStringLiteral("Dia"),
                               QStringLiteral("Valor R$")},
                              pagPgto);
    l2->addWidget(formas_, 1);
    auto* editor = new QHBoxLayout;
    l2->addLayout(editor);
    forma_ = novoCampo(20);
    formaNome_ = new QLabel(pagPgto);
    data_ = novoCampo(10);
    valor_ = novoCampo(14);
    editor->addWidget(forma_);
    editor->addWidget(formaNome_, 1);
    editor->addWidget(data_);
    editor->addWidget(valor_);
    connect(forma_, &QLineEdit::editingFinished, this, [this] {
        if (sincronizando_ || !forma_->isModified()) return;
        forma_->setModified(false);
        logica_.FormaExit(forma_->text());
        sincronize();
        valor_->setText(logica_.valorProposto());
        (logica_.dataEditavel() ? data_ : valor_)->setFocus();
    });
    connect(valor_, &QLineEdit::returnPressed, this, [this] { adicioneLinha(); });
    connect(data_, &QLineEdit::returnPressed, this, [this] { valor_->setFocus(); });
    receber_ = new QPushButton(QStringLiteral("(F4) Registrar pagamento"), pagPgto);
    l2->addWidget(receber_);
    connect(receber_, &QPushButton::clicked, this, [this] {
        logica_.Receber();
        sincronize();
    });
    paginas_->addWidget(pagPgto);

    // Enter moves between fields; only F4 or a click presses a button.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    lista_->installEventFilter(this);
    formas_->installEventFilter(this);
    resize(960, 640);
    CentralizeForm(this);
    sincronize();
}

QLineEdit* TfrmVendas_PgtoFatura::novoCampo(int maximo) {
    auto* campo = new QLineEdit(this);
    campo->setMaxLength(maximo);
    return campo;
}

void TfrmVendas_PgtoFatura::adicioneLinha() {
    if (!logica_.AdicioneLinha(data_->text(), valor_->text())) {
        sincronize();
        return;
    }
    forma_->clear();
    data_->clear();
    valor_->clear();
    sincronize();
    formas_->setFocus();
}

void TfrmVendas_PgtoFatura::sincronize() {
    sincronizando_ = true;
    const auto defina = [](QLineEdit* e, const QString& t) {
        if (e->text() != t) e->setText(t);
    };
    if (logica_.listaVisivel() || !logica_.clienteNome().isEmpty()) {
        if (!cliente_->hasFocus() || !logica_.clienteNome().isEmpty()) defina(cliente_, logica_.clienteNome());
        defina(codigo_, logica_.clienteCodigo());
    }
    if (!logica_.funcionarioCodigo().isEmpty() || !funcionario_->hasFocus()) defina(funcionario_, logica_.funcionarioCodigo());
    nomeFuncionario_->setText(logica_.funcionarioNome());
    painel_->setVisible(logica_.listaVisivel());
    paginas_->setCurrentIndex(logica_.pagina());

    const QList<FaturaListada>& faturas = logica_.faturas();
    lista_->setRowCount(int(faturas.size()));
    const int32_t hoje = ReturnDiaSerialHoje();
    for (int i = 0; i < faturas.size(); ++i) {
        const FaturaListada& f = faturas[i];
        const RegFatura& r = f.fatura;
        const int32_t documento = r.leia<"DOCUMENTO">();
        const QStringList celulas{logica_.marcada(i) ? QStringLiteral("X") : QString(), FormateNumeroComDV(r.leia<"NUMERO">()),
                                  dataCurtaFatura(r.leia<"VENCIMENTO">()), dataCurtaFatura(r.leia<"EMISSAO">()),
                                  dataCurtaFatura(r.leia<"PERIODO_DE">()), dataCurtaFatura(r.leia<"PERIODO_ATE">()),
                                  dataCurtaFatura(r.leia<"PAGAMENTO">()), documento < 1 ? QStringLiteral("--") : QString::number(documento),
                                  ValorToTextoLargura(10, r.leia<"BOLETO">()), ValorToTextoMilhar(2, f.total())};
        // Paid blue; open black until due, red from the due day on.
        const QColor cor = r.leia<"PAGAMENTO">() != 0 ? Qt::blue : r.leia<"VENCIMENTO">() <= hoje ? Qt::red : Qt::black;
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            item->setForeground(cor);
            if (c == 9 && f.multa + f.juros > Valor()) {
                QFont negrito = item->font();
                negrito.setBold(true);
                item->setFont(negrito);
            }
            if (c == 9) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lista_->setItem(i, c, item);
        }
    }
    pendentes_->setText(logica_.rotuloPendentes() + QStringLiteral(" ") +
                        (logica_.pendente() > Valor() ? ValorToTextoMilhar(2, logica_.pendente()) : QString()));
    pagas_->setText(logica_.rotuloPagas() + QStringLiteral(" ") +
                    (logica_.pago() > Valor() ? ValorToTextoMilhar(2, logica_.pago()) : QString()));
    selecionadas_->setText(logica_.rotuloSelecionadas() + QStringLiteral(" ") +
                           (logica_.selecionado() > Valor() ? ValorToTextoMilhar(2, logica_.selecionado()) : QString()));
    original_->setText(ValorToTextoMilhar(2, logica_.selecionado() - logica_.multa() - logica_.juros()));
    multa_->setText(ValorToTextoMilhar(2, logica_.multa()));
    juro_->setText(ValorToTextoMilhar(2, logica_.juros()));
    aReceber_->setText(ValorToTextoMilhar(2, logica_.selecionado()));
    recebido_->setText(ValorToTextoMilhar(2, logica_.recebido()));
    rotuloFalta_->setText(logica_.rotuloFalta());
    const Valor falta = logica_.falta();
    falta_->setText(ValorToTextoMilhar(2, falta < Valor() ? Valor() - falta : falta));
    DefinaEstilo(falta_, falta > Valor() ? QStringLiteral("color: red") : QStringLiteral("color: green"));

    const auto& linhas = logica_.linhas();
    formas_->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const TelaPgtoFatura::LinhaPagamento& l = linhas[i];
        // A cheque line's weekday in capitals, its first cell telling what the line carries.
        const QString dia = ReturnDiaSemanaAbreviado(l.registro.liberacao);
        const QStringList celulas{l.descricao, l.registro.liberacao, l.registro.cheque.isEmpty() ? dia : dia.toUpper(),
                                  ValorToTextoMilhar(2, l.registro.valor)};
        for (int c = 0; c < celulas.size(); ++c) formas_->setItem(i, c, new QTableWidgetItem(celulas[c]));
        formas_->item(i, 0)->setToolTip(l.dica);
    }
    formaNome_->setText(logica_.formaEditor());
    if (!logica_.formaEditor().isEmpty()) defina(data_, logica_.dataEditor());
    data_->setReadOnly(!logica_.dataEditavel());
    receber_->setEnabled(!logica_.recebendo());
    sincronizando_ = false;
    if (logica_.fechada() && isVisible()) done(logica_.recibo() > 0 ? Accepted : Rejected);
}

void TfrmVendas_PgtoFatura::f4() {
    // The field being typed is left first.
    if (QWidget* w = focusWidget()) w->clearFocus();
    if (!logica_.listaVisivel())
        processar_->click();
    else if (logica_.pagina() == 0)
        registrarLista_->click();
    else
        receber_->click();
}

bool TfrmVendas_PgtoFatura::teclaGrade(QKeyEvent* evento) {
    switch (evento->key()) {
        case Qt::Key_Space:
            if (lista_->hasFocus() && lista_->currentRow() >= 0) {
                const int proxima = logica_.AlterneMarca(lista_->currentRow());
                sincronize();
                lista_->setCurrentCell(proxima, 1);
                return true;
            }
            return false;
        case Qt::Key_Delete:
            if (formas_->hasFocus() && formas_->currentRow() >= 0) {
                logica_.RemovaLinha(formas_->currentRow());
                sincronize();
                return true;
            }
            return false;
        case Qt::Key_Insert:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (formas_->hasFocus()) {
                forma_->setFocus();
                return true;
            }
            return false;
        default: return false;
    }
}

bool TfrmVendas_PgtoFatura::eventFilter(QObject* objeto, QEvent* evento) {
    if ((objeto == lista_ || objeto == formas_) && evento->type() == QEvent::KeyPress &&
        teclaGrade(static_cast<QKeyEvent*>(evento)))
        return true;
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmVendas_PgtoFatura::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    const bool modificado = evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (evento->key() == Qt::Key_F4) {
        if (!modificado) f4();
        return;
    }
    if (teclaGrade(evento)) return;
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // The payment line's fields move the focus themselves.
        if (!forma_->hasFocus() && !data_->hasFocus() && !valor_->hasFocus()) focusNextChild();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

void TfrmVendas_PgtoFatura::escape() {
    if (logica_.recebendo()) return;
    if (forma_->hasFocus() || data_->hasFocus() || valor_->hasFocus()) {
        formas_->setFocus();
        return;
    }
    if (cliente_->hasFocus()) {
        logica_.Cancele();
        sincronize();
        return;
    }
    logica_.VolteIdentificacao();
    sincronize();
    cliente_->setFocus();
}
