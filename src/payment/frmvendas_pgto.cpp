#include "payment/frmvendas_pgto.h"

#include "common/controles.h"
#include "common/formularios.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Campo = TelaPagamento::Campo;

int indice(Campo c) { return int(c) - int(Campo::Forma1); }

int g_construidas = 0;

}  // namespace

TfrmVendas_Pgto::TfrmVendas_Pgto(TelaPagamento& logica)
    // On top from the start: flags changed on a shown dialog would hide it and end its exec().
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(&logica) {
    ++g_construidas;
    vez_ = new QObject(this);
    setWindowTitle(QStringLiteral("Fechando cupom fiscal"));
    setFont(FonteArial(14));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    raiz->setSpacing(6);
    titulo_ = novoRotulo(QStringLiteral("   Registrando pagamento"));
    titulo_->setFixedHeight(28);
    titulo_->setStyleSheet(QStringLiteral("background:#000080;color:white;font-weight:bold"));
    arrastePor(titulo_);
    raiz->addWidget(titulo_);

    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(10, 0, 10, 0);
    corpo->setSpacing(10);
    raiz->addLayout(corpo, 1);

    // The forms the operator may type, with their codes.
    lista_ = new QTableWidget(this);
    lista_->setObjectName(QStringLiteral("bLista"));
    lista_->setColumnCount(3);
    lista_->setHorizontalHeaderLabels({QStringLiteral("Forma"), QStringLiteral("Código"), QStringLiteral("#")});
    lista_->verticalHeader()->hide();
    lista_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    lista_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lista_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    lista_->setFocusPolicy(Qt::NoFocus);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setSelectionMode(QAbstractItemView::NoSelection);
    lista_->setShowGrid(false);
    lista_->setWordWrap(false);
    lista_->setFont(FonteArial(12));
    lista_->setMinimumWidth(230);
    lista_->setStyleSheet(QStringLiteral("QTableWidget { background: #1E2A38; color: silver; }"));
    corpo->addWidget(lista_, 2);

    auto* direita = new QVBoxLayout;
    direita->setSpacing(6);
    corpo->addLayout(direita, 5);

    auto* linhasETotais = new QHBoxLayout;
    linhasETotais->setSpacing(10);
    direita->addLayout(linhasETotais);
    auto* linhas = new QGridLayout;
    linhas->setHorizontalSpacing(6);
    for (int n = 1; n <= 4; ++n) {
        novoCampo(TelaPagamento::forma(n), TelaPagamento::MaximoForma)->setMinimumWidth(130);
        QLineEdit* valor = novoCampo(TelaPagamento::valor(n), TelaPagamento::MaximoValor);
        valor->setAlignment(Qt::AlignRight);
        valor->setMinimumWidth(90);
        datas_[size_t(n - 1)] = novoRotulo({});
        datas_[size_t(n - 1)]->setToolTip(QStringLiteral("Data de depósito"));
        linhas->addWidget(campo(TelaPagamento::forma(n)), n - 1, 0);
        linhas->addWidget(valor, n - 1, 1);
        linhas->addWidget(datas_[size_t(n - 1)], n - 1, 2);
    }
    linhas->setColumnStretch(0, 3);
    linhas->setColumnStretch(1, 2);
    linhasETotais->addLayout(linhas, 1);

    auto* totais = new QGridLayout;
    totais->setHorizontalSpacing(6);
    const auto total = [&](QLabel* rotulo, QLabel*& valor, int linha) {
        valor = novoRotulo({}, true);
        totais->addWidget(rotulo, linha, 0);
        totais->addWidget(valor, linha, 1);
    };
    total(novoRotulo(QStringLiteral("Total a receber R$")), total_, 0);
    total(novoRotulo(QStringLiteral("Total Geral R$")), totalGeral_, 1);
    lDescAcres_ = novoRotulo({});
    total(lDescAcres_, descAcres_, 2);
    total(novoRotulo(QStringLiteral("Valor recebido R$")), pago_, 3);
    cTroco_ = novoRotulo({});
    total(cTroco_, troco_, 4);
    totais->setRowStretch(5, 1);
    linhasETotais->addLayout(totais);

    auto* vendedor = new QHBoxLayout;
    vendedor->addWidget(novoRotulo(QStringLiteral("Operador(a)")));
    QLineEdit* codVendedor = novoCampo(Campo::CodVendedor, TelaPagamento::MaximoVendedor);
    codVendedor->setFixedWidth(50);
    vendedor->addWidget(codVendedor);
    vendedorNome_ = novoRotulo({});
    vendedor->addWidget(vendedorNome_, 1);
    direita->addLayout(vendedor);

    direita->addWidget(novoRotulo(QStringLiteral("Informação complementar (tecle F11 para acessar)")));
    direita->addWidget(novoCampo(Campo::InformacaoComplementar, TelaPagamento::MaximoInformacao));

    auto* documento = new QHBoxLayout;
    serieD_ = novoRotulo(QStringLiteral("Série D (F3)"));
    documento->addWidget(serieD_);
    QLineEdit* serieD = novoCampo(Campo::NumeroSerieD, TelaPagamento::MaximoSerieD);
    serieD->setFixedWidth(80);
    documento->addWidget(serieD);
    documento->addSpacing(20);
    modelo_ = novoRotulo(QStringLiteral("Modelo comprovante (F12)"));
    documento->addWidget(modelo_);
    QLineEdit* modelo = novoCampo(Campo::ModeloComprovante, 8);
    modelo->setReadOnly(true);
    modelo->setFixedWidth(110);
    documento->addWidget(modelo);
    documento->addStretch(1);
    direita->addLayout(documento);
    consumidor_ = novoRotulo(QStringLiteral("F10 - Identificação do consumidor"));
    direita->addWidget(consumidor_);

    status_ = novoRotulo({});
    status_->setWordWrap(true);
    direita->addWidget(status_);
    direita->addStretch(1);

    auto* comandos = new QHBoxLayout;
    comandos->setContentsMargins(10, 0, 10, 0);
    btnOk2_ = novoRotulo(QStringLiteral("ENTER - Registrar pagamento e finalizar"));
    btnCancel2_ = novoRotulo(QStringLiteral("ESC - Cancelar"));
    comandos->addWidget(btnOk2_);
    comandos->addStretch(1);
    comandos->addWidget(btnCancel2_);
    raiz->addLayout(comandos);
    btnOk2_->installEventFilter(this);
    btnCancel2_->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
}

QLineEdit* TfrmVendas_Pgto::novoCampo(Campo campo, int maximo) {
    auto* e = new QLineEdit(this);
    e->setMaxLength(maximo);
    e->setFixedHeight(28);
    e->installEventFilter(this);
    campos_[size_t(indice(campo))] = e;
    connect(e, &QLineEdit::textEdited, this, [this, campo](const QString& texto) {
        if (sincronizando_ || !logica_) return;
        logica_->digite(campo, texto);
        sincronize();
    });
    return e;
}

QLabel* TfrmVendas_Pgto::novoRotulo(const QString& texto, bool valor) {
    auto* l = new QLabel(texto, this);
    if (valor) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(85);
    }
    return l;
}

int TfrmVendas_Pgto::Construidas() { return g_construidas; }

void TfrmVendas_Pgto::atenda(TelaPagamento& logica) {
    libere();
    logica_ = &logica;
    vez_ = new QObject(this);
    sincronizando_ = true;
    // setText also empties a field's undo history: no Ctrl+Z brings the last sale's text back.
    for (QLineEdit* e : campos_) {
        if (!e) continue;
        e->setText(QString());
        e->setModified(false);
    }
    sincronizando_ = false;
    if (QWidget* foco = focusWidget()) foco->clearFocus();
    lista_->setRowCount(0);
    lista_->scrollToTop();
    setResult(0);
    // Placed and sized again when shown, as a new window is, wherever the last sale dragged it.
    setAttribute(Qt::WA_Moved, false);
    setAttribute(Qt::WA_Resized, false);
}

void TfrmVendas_Pgto::libere() {
    delete vez_;
    vez_ = nullptr;
    logica_ = nullptr;
}

void TfrmVendas_Pgto::atualizeListaFormas() {
    if (!logica_) return;
    const QList<TelaPagamento::FormaListada>& formas = logica_->formasListadas();
    lista_->setRowCount(int(formas.size()));
    QFont negrito = lista_->font();
    negrito.setBold(true);
    for (int i = 0; i < int(formas.size()); ++i) {
        const auto& f = formas[i];
        auto* descricao = new QTableWidgetItem(f.descricao);
        descricao->setFont(negrito);
        descricao->setForeground(QColor(Qt::lightGray));
        auto* codigo = new QTableWidgetItem(f.codigo);
        codigo->setForeground(QColor(Qt::yellow));
        codigo->setTextAlignment(Qt::AlignCenter);
        auto* indice = new QTableWidgetItem(QString::number(f.indice));
        indice->setForeground(QColor(Qt::gray));
        lista_->setItem(i, 0, descricao);
        lista_->setItem(i, 1, codigo);
        lista_->setItem(i, 2, indice);
    }
    lista_->resizeRowsToContents();
}

QLineEdit* TfrmVendas_Pgto::campo(Campo c) const {
    const int i = indice(c);
    return i >= 0 && i < int(campos_.size()) ? campos_[size_t(i)] : nullptr;
}

void TfrmVendas_Pgto::showEvent(QShowEvent* evento) {
    atualizeListaFormas();
    FormularioModal::showEvent(evento);
}

void TfrmVendas_Pgto::armeTimers() {
    if (!logica_) return;
    TelaPagamento& logica = *logica_;
    QTimer::singleShot(100, vez_, [this] {
        DefinaFormSempreVisivel(this, true);
        activateWindow();
    });
    if (logica.timerFechamentoAutomaticoDinheiro())
        QTimer::singleShot(50, vez_, [this, &logica] {
            logica.Timer_FechamentoAutomaticoDinheiroTimer();
            sincronize();
        });
    if (logica.timerFormaPGPreDefinida())
        QTimer::singleShot(50, vez_, [this, &logica] {
            logica.Timer_FormaPGPreDefinidaTimer();
            sincronize();
        });
    if (logica.timerPagamentoViaVALE())
        QTimer::singleShot(50, vez_, [this, &logica] {
            logica.Timer_PagamentoViaVALETimer();
            sincronize();
        });
}

void TfrmVendas_Pgto::sincronize() {
    if (!logica_) return;
    const TelaPagamento& logica = *logica_;
    sincronizando_ = true;
    setWindowTitle(logica.Caption());
    for (int i = 0; i < int(campos_.size()); ++i) {
        QLineEdit* e = campos_[size_t(i)];
        if (!e) continue;
        const Campo c = Campo(i + int(Campo::Forma1));
        if (e->text() != logica.texto(c)) e->setText(logica.texto(c));
        e->setReadOnly(logica.somenteLeitura(c));
        if (logica.textoSelecionado(c)) e->selectAll();
        DefinaEstilo(e, logica.foco() == c ? QStringLiteral("background:#FF8040") : QString());
    }
    for (int n = 1; n <= 4; ++n) {
        const bool visivel = logica.linhaVisivel(n);
        campo(TelaPagamento::forma(n))->setVisible(visivel);
        campo(TelaPagamento::valor(n))->setVisible(visivel);
        campo(TelaPagamento::forma(n))->setToolTip(logica.dica(n));
        datas_[size_t(n - 1)]->setText(logica.rotuloData(n));
        datas_[size_t(n - 1)]->setVisible(visivel && logica.dataVisivel(n));
    }
    total_->setText(logica.Total());
    totalGeral_->setText(logica.TotalGeral_Cupom());
    lDescAcres_->setText(logica.L_DescAcres());
    descAcres_->setText(logica.DescAcres());
    pago_->setText(logica.Pago());
    cTroco_->setText(logica.cTroco());
    troco_->setText(logica.Troco());
    vendedorNome_->setText(logica.VendedorNome());
    status_->setText(logica.status());
    serieD_->setVisible(logica.serieDVisivel());
    campo(Campo::NumeroSerieD)->setVisible(logica.serieDVisivel());
    modelo_->setVisible(logica.modeloComprovanteVisivel());
    consumidor_->setVisible(logica.identificacaoConsumidorVisivel());
    campo(Campo::ModeloComprovante)->setVisible(logica.modeloComprovanteVisivel());
    btnOk2_->setEnabled(logica.btnOkHabilitado());
    btnCancel2_->setEnabled(logica.btnCancelHabilitado());
    if (QLineEdit* e = campo(logica.foco())) {
        if (!e->hasFocus()) e->setFocus();
    } else if (logica.foco() == Campo::btnOk && focusWidget() != this) {
        setFocus();
    }
    sincronizando_ = false;
    if (logica.fechada() && isVisible()) done(logica.resultado().resultado == 1 ? Accepted : Rejected);
}

bool TfrmVendas_Pgto::tecla(QKeyEvent* evento) {
    if (FecharPeloSistema(evento) || !logica_) return true;
    const bool usada = logica_->FormKeyDown(evento->key(), evento->modifiers());
    sincronize();
    return usada;
}

void TfrmVendas_Pgto::keyPressEvent(QKeyEvent* evento) {
    if (!tecla(evento)) FormularioModal::keyPressEvent(evento);
}

bool TfrmVendas_Pgto::eventFilter(QObject* objeto, QEvent* evento) {
    if (!logica_) return FormularioModal::eventFilter(objeto, evento);
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (objeto == btnOk2_ && logica_->btnOkHabilitado()) {
            logica_->focalize(Campo::btnOk);
            logica_->btnOkClick();
            sincronize();
            return true;
        }
        if (objeto == btnCancel2_ && logica_->btnCancelHabilitado()) {
            logica_->btnCancelClick();
            sincronize();
            return true;
        }
    }
    for (int i = 0; i < int(campos_.size()); ++i) {
        if (objeto != campos_[size_t(i)]) continue;
        const Campo c = Campo(i + int(Campo::Forma1));
        if (evento->type() == QEvent::FocusIn && !sincronizando_) {
            logica_->focalize(c);
            sincronize();
        } else if (evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            const bool especial = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape ||
                                  (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12) ||
                                  (k->key() == Qt::Key_Minus && c == Campo::Forma1);
            if (especial && tecla(k)) return true;
        }
        break;
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmVendas_Pgto::escape() {
    if (!logica_) return;
    logica_->FormKeyDown(Qt::Key_Escape);
    sincronize();
}
