#include "payment/troca/frmtroca_valores.h"

#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/formularios.h"
#include "common/operador.h"
#include "common/valores.h"
#include "payment/config_pagamento.h"
#include "payment/vales/frmemissaocontravale_main.h"
#include "registry/escolhas.h"
#include "registry/formas/formas_pagamento.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

bool g_trocaAberta = false;

QString pergunteTextoTroca(const QString& titulo, const QString& texto, const QString& inicial, bool& ok) {
    PedidoOperador p;
    p.tipo = TipoPedido::Texto;
    p.titulo = titulo;
    p.texto = texto;
    p.valorInicial = inicial;
    const RespostaOperador r = operador().responda(p);
    ok = r.codigo == mrOk;
    return r.texto.trimmed();
}

}  // namespace

bool TfrmTroca_Valores::Execute(int32_t caixa, int32_t cliente) {
    if (g_trocaAberta) return false;
    g_trocaAberta = true;
    TrocaValores logica(caixa, cliente, LeiaOpcoesTrocaValores());
    const QString descricao = DescricaoCaixaDoTurno(caixa);
    logica.descrevaVales = [descricao](int32_t turno) { return TfrmEmissaoContraVale_Main::ExecuteTrocaValores(turno, descricao); };
    TfrmTroca_Valores tela(logica);
    operador().exibaModal(tela, QLatin1String(NomeForma));
    g_trocaAberta = false;
    return logica.gravada();
}

TfrmTroca_Valores::TfrmTroca_Valores(TrocaValores& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setFont(FonteArial(13));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barraTitulo(QStringLiteral("  Troca de Valores")));
    auto* responsavel = new QHBoxLayout;
    layout->addLayout(responsavel);
    responsavel->addWidget(new QLabel(QStringLiteral("F9 - Responsável"), this));
    codigo_ = new QLineEdit(this);
    codigo_->setMaxLength(3);
    codigo_->setFixedWidth(60);
    responsavel->addWidget(codigo_);
    nome_ = new QLabel(this);
    responsavel->addWidget(nome_, 1);
    responsavel->addWidget(new QLabel(QStringLiteral("Senha"), this));
    senha_ = new QLineEdit(this);
    senha_->setMaxLength(8);
    senha_->setEchoMode(QLineEdit::Password);
    senha_->setFixedWidth(110);
    responsavel->addWidget(senha_);
    connect(codigo_, &QLineEdit::editingFinished, this, [this] {
        if (sincronizando_ || !codigo_->isModified()) return;
        codigo_->setModified(false);
        logica_.ResponsavelExit(codigo_->text());
        senha_->clear();
        sincronize();
    });
    connect(senha_, &QLineEdit::textChanged, this, [this](const QString& t) { logica_.Senha(t); });

    auto* lados = new QHBoxLayout;
    layout->addLayout(lados, 1);
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    lados->addLayout(esquerda, 1);
    lados->addLayout(direita, 1);
    recebidos_.troco = false;
    trocos_.troco = true;
    auto* colunaRecebidos = new QWidget(this);
    colunaRecebidos->setLayout(new QVBoxLayout);
    esquerda->addWidget(colunaRecebidos);
    auto* colunaTrocos = new QWidget(this);
    colunaTrocos->setLayout(new QVBoxLayout);
    direita->addWidget(colunaTrocos);
    monteLado(recebidos_, QStringLiteral("Modalidade(s) recebida(s) para o troco"), logica_.formasRecebimento());
    colunaRecebidos->layout()->addWidget(recebidos_.grade->parentWidget());
    monteLado(trocos_, QString::fromUtf8("Modalidade(s) utilizada(s) no troco"), logica_.formasTroco());
    colunaTrocos->layout()->addWidget(trocos_.grade->parentWidget());

    auto* botoes = new QGridLayout;
    layout->addLayout(botoes);
    int posicao = 0;
    const auto botao = [&](const QString& texto, const std::function<void()>& acao) {
        auto* b = new QPushButton(texto, this);
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b, posicao / 3, posicao % 3);
        ++posicao;
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    botao(QStringLiteral("INSERT - Adicionar recebimento"), [this] { limpe(recebidos_); });
    botao(QStringLiteral("DELETE - Apagar recebimento"), [this] { exclua(recebidos_); });
    botao(QStringLiteral("INSERT - Adicionar troco"), [this] { limpe(trocos_); });
    botao(QStringLiteral("DELETE - Apagar troco"), [this] { exclua(trocos_); });
    registrar_ = botao(QStringLiteral("F4 - Registrar relacionamento do troco"), [this] { registre(); });
    CentralizeForm(this);
    sincronize();
    recebidos_.forma->setFocus();
}

void TfrmTroca_Valores::showEvent(QShowEvent* evento) {
    FormularioModal::showEvent(evento);
    // The size it opened with stays: a window the layout resized as lines came in was moved to
    // the corner of the screen by some window managers, the form being borderless.
    setFixedSize(size());
}

void TfrmTroca_Valores::monteLado(Lado& lado, const QString& titulo, const QList<FormaTrocaValores>& permitidas) {
    auto* caixa = new QWidget(this);
    auto* v = new QVBoxLayout(caixa);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(titulo, caixa));
    lado.grade = new QTableWidget(0, 3, caixa);
    lado.grade->setHorizontalHeaderLabels({QStringLiteral("Modalidade"), QStringLiteral("Detalhes"), QStringLiteral("Valor R$")});
    lado.grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    lado.grade->verticalHeader()->hide();
    lado.grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    lado.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lado.grade->setMaximumHeight(150);
    v->addWidget(lado.grade, 1);
    auto* linha = new QGridLayout;
    v->addLayout(linha);
    lado.forma = new QLineEdit(caixa);
    lado.forma->setMaxLength(3);
    lado.forma->setFixedWidth(60);
    lado.descricao = new QLabel(caixa);
    lado.detalhes = new QLineEdit(caixa);
    lado.detalhes->setMaxLength(16);
    lado.valor = new QLineEdit(caixa);
    lado.valor->setMaxLength(12);
    lado.valor->setFixedWidth(120);
    linha->addWidget(new QLabel(QStringLiteral("Forma"), caixa), 0, 0);
    linha->addWidget(lado.forma, 0, 1);
    linha->addWidget(lado.descricao, 0, 2);
    linha->addWidget(new QLabel(QStringLiteral("Detalhes"), caixa), 1, 0);
    linha->addWidget(lado.detalhes, 1, 1, 1, 2);
    linha->addWidget(new QLabel(QStringLiteral("Valor R$"), caixa), 2, 0);
    linha->addWidget(lado.valor, 2, 1);
    lado.total = new QLabel(caixa);
    lado.total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    linha->addWidget(lado.total, 2, 2);
    lado.permitidas = new QListWidget(caixa);
    lado.permitidas->setFocusPolicy(Qt::NoFocus);
    lado.permitidas->setMaximumHeight(60);
    for (const FormaTrocaValores& f : permitidas)
        lado.permitidas->addItem(IntToStrZeros(3, f.codigo) + QStringLiteral("  ") + f.descricao);
    v->addWidget(lado.permitidas);
    Lado* l = &lado;
    connect(lado.forma, &QLineEdit::textEdited, this, [l] {
        // A form typed again has to be confirmed again.
        l->escolhida = FormaTrocaValores();
        l->descricao->clear();
        l->detalhes->clear();
        l->valor->clear();
    });
    connect(lado.forma, &QLineEdit::returnPressed, this, [this, l] { formaDigitada(*l); });
    connect(lado.detalhes, &QLineEdit::returnPressed, this, [l] { l->valor->setFocus(); });
    connect(lado.valor, &QLineEdit::returnPressed, this, [this, l] { confirmeValor(*l); });
    connect(lado.grade, &QTableWidget::cellDoubleClicked, this, [this, l](int r, int) { edite(*l, r); });
}

void TfrmTroca_Valores::formaDigitada(Lado& lado) {
    FormaTrocaValores f;
    const bool ok = lado.troco ? logica_.FormaTroco(lado.forma->text(), f) : logica_.FormaRecebida(lado.forma->text(), f);
    if (!ok) {
        lado.forma->selectAll();
        return;
    }
    lado.escolhida = f;
    lado.descricao->setText(f.descricao);
    lado.detalhes->clear();
    lado.valor->clear();
    if (lado.troco && f.codigoPemu == CodigoFormaPemu::NuncaOferecida) {
        relacioneChequeTroco(lado);
        return;
    }
    if (lado.troco && f.codigoPemu == CodigoFormaPemu::ValeCompra) {
        confirmeValor(lado);
        return;
    }
    lado.detalhes->setFocus();
}

void TfrmTroca_Valores::confirmeValor(Lado& lado) {
    lado.valor->setText(FormateTextoMilhar(lado.valor->text(), 2));
    const bool ok = lado.troco ? logica_.ConfirmeTroco(lado.escolhida, lado.detalhes->text(), lado.valor->text(), lado.editando)
                               : logica_.ConfirmeRecebido(lado.escolhida, lado.detalhes->text(), lado.valor->text(), lado.editando);
    if (!ok) {
        if (lado.escolhida.codigo <= 0) lado.forma->setFocus();
        return;
    }
    limpe(lado);
    sincronize();
}

// The change-cheque relation panel, asked in turn: number, the cheque among the free ones, its
// value when blank, the deposit date.
void TfrmTroca_Valores::relacioneChequeTroco(Lado& lado) {
    const QString titulo = QStringLiteral("  Relacionamento do troco");
    bool ok = false;
    const int32_t numero = TextoToInteiro(pergunteTextoTroca(titulo, QString::fromUtf8("Número do cheque"), QString(), ok));
    const auto desista = [&] {
        lado.forma->clear();
        lado.escolhida = FormaTrocaValores();
        lado.descricao->clear();
        lado.forma->setFocus();
    };
    if (!ok || numero <= 0) return desista();
    const QList<ChequeTrocoLivre> livres = logica_.LocalizeChequesTroco(numero);
    if (livres.isEmpty()) return desista();
    QStringList linhas;
    for (const ChequeTrocoLivre& c : livres)
        linhas << IntToStrZeros(6, c.numero) + QStringLiteral("  ") + c.banco + QStringLiteral("  ") +
                      (c.valor > Valor() ? ValorToTextoMilhar(2, c.valor) : QStringLiteral("EM BRANCO"));
    const int i = EscolhaNaLista(QStringLiteral("Cheques-troco"), linhas, 0);
    if (i < 0 || !logica_.EscolhaChequeTroco(livres[i])) return desista();
    QString valor;
    if (!logica_.valorChequeFixo()) {
        valor = pergunteTextoTroca(titulo, QStringLiteral("Valor R$"), QString(), ok);
        if (!ok) return desista();
    }
    const QString deposito =
        pergunteTextoTroca(titulo, QString::fromUtf8("Data de depósito"), TrocaValores::DepositoProposto(), ok);
    if (!ok || !logica_.SalveChequeTroco(lado.escolhida, valor, deposito, lado.editando)) return desista();
    limpe(lado);
    sincronize();
}

void TfrmTroca_Valores::edite(Lado& lado, int linha) {
    const QList<LinhaTrocaValores>& lista = lado.troco ? logica_.trocos() : logica_.recebidos();
    if (linha < 0 || linha >= lista.size()) return;
    const LinhaTrocaValores& l = lista[linha];
    lado.editando = linha;
    lado.escolhida = l.forma;
    lado.forma->setText(QString::number(l.forma.codigo));
    lado.descricao->setText(l.forma.descricao);
    lado.detalhes->setText(l.detalhes.left(16));
    lado.valor->setText(ValorToTextoMilhar(2, l.valor));
    lado.valor->setFocus();
}

void TfrmTroca_Valores::limpe(Lado& lado) {
    lado.editando = -1;
    lado.escolhida = FormaTrocaValores();
    lado.forma->clear();
    lado.descricao->clear();
    lado.detalhes->clear();
    lado.valor->clear();
    lado.forma->setFocus();
}

void TfrmTroca_Valores::exclua(Lado& lado) {
    const int linha = lado.grade->currentRow();
    if (logica_.ExcluaLinha(lado.troco, linha)) {
        limpe(lado);
        sincronize();
    }
}

void TfrmTroca_Valores::registre() {
    if (logica_.registrando() || recebidos_.editando >= 0 || trocos_.editando >= 0) return;
    registrar_->setEnabled(false);
    logica_.Registre();
    registrar_->setEnabled(true);
    sincronize();
}

void TfrmTroca_Valores::sincronize() {
    sincronizando_ = true;
    if (codigo_->text() != logica_.codigoResponsavel()) codigo_->setText(logica_.codigoResponsavel());
    nome_->setText(logica_.nomeResponsavel());
    for (Lado* lado : {&recebidos_, &trocos_}) {
        const QList<LinhaTrocaValores>& lista = lado->troco ? logica_.trocos() : logica_.recebidos();
        lado->grade->setRowCount(int(lista.size()));
        for (int i = 0; i < lista.size(); ++i) {
            const LinhaTrocaValores& l = lista[i];
            lado->grade->setItem(i, 0, new QTableWidgetItem(l.forma.descricao));
            lado->grade->setItem(i, 1, new QTableWidgetItem(l.detalhes));
            auto* valor = new QTableWidgetItem(ValorToTextoMilhar(2, l.valor));
            valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lado->grade->setItem(i, 2, valor);
        }
        lado->total->setText(QStringLiteral("Total R$ ") +
                             ValorToTextoMilhar(2, lado->troco ? logica_.totalTroco() : logica_.totalRecebidos()));
    }
    sincronizando_ = false;
    if (logica_.fechada() && isVisible()) done(logica_.gravada() ? Accepted : QDialog::Rejected);
}

void TfrmTroca_Valores::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    switch (evento->key()) {
    case Qt::Key_F4:
        if (QWidget* w = focusWidget()) w->clearFocus();
        registre();
        return;
    case Qt::Key_F9:
        codigo_->setFocus();
        codigo_->selectAll();
        return;
    case Qt::Key_Insert:
        limpe(trocos_.grade->hasFocus() ? trocos_ : recebidos_);
        return;
    case Qt::Key_Delete:
        if (recebidos_.grade->hasFocus()) exclua(recebidos_);
        if (trocos_.grade->hasFocus()) exclua(trocos_);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (codigo_->hasFocus()) senha_->setFocus();
        else if (senha_->hasFocus()) recebidos_.forma->setFocus();
        else focusNextChild();
        return;
    default: break;
    }
    FormularioModal::keyPressEvent(evento);
}

void TfrmTroca_Valores::escape() {
    if (logica_.registrando()) return;
    for (Lado* lado : {&recebidos_, &trocos_})
        if (lado->editando >= 0 || !lado->forma->text().isEmpty()) {
            limpe(*lado);
            lado->grade->setFocus();
            return;
        }
    if (logica_.PodeFechar()) done(QDialog::Rejected);
}

void InstaleTrocaValores() { configPagamento().TrocaValoresAtiva = LeiaOpcoesTrocaValores().Ativa; }
