#include "payment/frmvendas_pgto.h"

#include "common/formularios.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

using Campo = TelaPagamento::Campo;

int indice(Campo c) { return int(c) - int(Campo::Forma1); }

}  // namespace

TfrmVendas_Pgto::TfrmVendas_Pgto(TelaPagamento& logica)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint), logica_(logica) {
    setWindowTitle(QStringLiteral("Fechando cupom fiscal"));
    setFixedSize(712, 430);
    setFont(FonteArial(14));
    titulo_ = novoRotulo(QStringLiteral("   Registrando pagamento"), QRect(0, 0, 712, 28));
    titulo_->setStyleSheet(QStringLiteral("background:#000080;color:white;font-weight:bold"));
    arrastePor(titulo_);
    for (int n = 1; n <= 4; ++n) {
        const int topo = 40 + (n - 1) * 34;
        novoCampo(TelaPagamento::forma(n), QRect(10, topo, 220, 28), TelaPagamento::MaximoForma);
        novoCampo(TelaPagamento::valor(n), QRect(240, topo, 130, 28), TelaPagamento::MaximoValor)
            ->setAlignment(Qt::AlignRight);
        datas_[size_t(n - 1)] = novoRotulo({}, QRect(380, topo, 100, 28));
        datas_[size_t(n - 1)]->setToolTip(QStringLiteral("Data de depósito"));
    }
    novoRotulo(QStringLiteral("Total a receber R$"), QRect(487, 40, 130, 24));
    total_ = novoRotulo({}, QRect(617, 40, 85, 24), true);
    novoRotulo(QStringLiteral("Total Geral R$"), QRect(487, 68, 130, 24));
    totalGeral_ = novoRotulo({}, QRect(617, 68, 85, 24), true);
    lDescAcres_ = novoRotulo({}, QRect(487, 96, 130, 24));
    descAcres_ = novoRotulo({}, QRect(617, 96, 85, 24), true);
    novoRotulo(QStringLiteral("Valor recebido R$"), QRect(487, 124, 130, 24));
    pago_ = novoRotulo({}, QRect(617, 124, 85, 24), true);
    cTroco_ = novoRotulo({}, QRect(487, 152, 130, 24));
    troco_ = novoRotulo({}, QRect(617, 152, 85, 24), true);
    novoRotulo(QStringLiteral("Operador(a)"), QRect(10, 192, 100, 24));
    novoCampo(Campo::CodVendedor, QRect(110, 192, 50, 28), TelaPagamento::MaximoVendedor);
    vendedorNome_ = novoRotulo({}, QRect(170, 192, 300, 28));
    novoRotulo(QStringLiteral("Informação complementar (tecle F11 para acessar)"), QRect(10, 226, 460, 24));
    novoCampo(Campo::InformacaoComplementar, QRect(10, 252, 690, 28), TelaPagamento::MaximoInformacao);
    serieD_ = novoRotulo(QStringLiteral("Série D (F3)"), QRect(10, 290, 100, 24));
    novoCampo(Campo::NumeroSerieD, QRect(110, 290, 80, 28), TelaPagamento::MaximoSerieD);
    modelo_ = novoRotulo(QStringLiteral("Modelo comprovante (F12)"), QRect(250, 290, 190, 24));
    novoCampo(Campo::ModeloComprovante, QRect(440, 290, 100, 28), 6)->setReadOnly(true);
    status_ = novoRotulo({}, QRect(10, 330, 690, 24));
    btnOk2_ = novoRotulo(QStringLiteral("ENTER - Registrar pagamento e finalizar"), QRect(10, 390, 340, 28));
    btnCancel2_ = novoRotulo(QStringLiteral("ESC - Cancelar"), QRect(560, 390, 140, 28));
    btnOk2_->installEventFilter(this);
    btnCancel2_->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
}

QLineEdit* TfrmVendas_Pgto::novoCampo(Campo campo, const QRect& geometria, int maximo) {
    auto* e = new QLineEdit(this);
    e->setGeometry(geometria);
    e->setMaxLength(maximo);
    e->installEventFilter(this);
    campos_[size_t(indice(campo))] = e;
    connect(e, &QLineEdit::textEdited, this, [this, campo](const QString& texto) {
        if (sincronizando_) return;
        logica_.digite(campo, texto);
        sincronize();
    });
    return e;
}

QLabel* TfrmVendas_Pgto::novoRotulo(const QString& texto, const QRect& geometria, bool valor) {
    auto* l = new QLabel(texto, this);
    l->setGeometry(geometria);
    if (valor) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit* TfrmVendas_Pgto::campo(Campo c) const {
    const int i = indice(c);
    return i >= 0 && i < int(campos_.size()) ? campos_[size_t(i)] : nullptr;
}

void TfrmVendas_Pgto::armeTimers() {
    QTimer::singleShot(100, this, [this] {
        DefinaFormSempreVisivel(this, true);
        raise();
        activateWindow();
    });
    if (logica_.timerFechamentoAutomaticoDinheiro())
        QTimer::singleShot(50, this, [this] {
            logica_.Timer_FechamentoAutomaticoDinheiroTimer();
            sincronize();
        });
    if (logica_.timerFormaPGPreDefinida())
        QTimer::singleShot(50, this, [this] {
            logica_.Timer_FormaPGPreDefinidaTimer();
            sincronize();
        });
    if (logica_.timerPagamentoViaVALE())
        QTimer::singleShot(50, this, [this] {
            logica_.Timer_PagamentoViaVALETimer();
            sincronize();
        });
}

void TfrmVendas_Pgto::sincronize() {
    sincronizando_ = true;
    setWindowTitle(logica_.Caption());
    for (int i = 0; i < int(campos_.size()); ++i) {
        QLineEdit* e = campos_[size_t(i)];
        if (!e) continue;
        const Campo c = Campo(i + int(Campo::Forma1));
        if (e->text() != logica_.texto(c)) e->setText(logica_.texto(c));
        e->setReadOnly(logica_.somenteLeitura(c));
        if (logica_.textoSelecionado(c)) e->selectAll();
        e->setStyleSheet(logica_.foco() == c ? QStringLiteral("background:#FF8040") : QString());
    }
    for (int n = 1; n <= 4; ++n) {
        const bool visivel = logica_.linhaVisivel(n);
        campo(TelaPagamento::forma(n))->setVisible(visivel);
        campo(TelaPagamento::valor(n))->setVisible(visivel);
        campo(TelaPagamento::forma(n))->setToolTip(logica_.dica(n));
        datas_[size_t(n - 1)]->setText(logica_.rotuloData(n));
        datas_[size_t(n - 1)]->setVisible(visivel && logica_.dataVisivel(n));
    }
    total_->setText(logica_.Total());
    totalGeral_->setText(logica_.TotalGeral_Cupom());
    lDescAcres_->setText(logica_.L_DescAcres());
    descAcres_->setText(logica_.DescAcres());
    pago_->setText(logica_.Pago());
    cTroco_->setText(logica_.cTroco());
    troco_->setText(logica_.Troco());
    vendedorNome_->setText(logica_.VendedorNome());
    status_->setText(logica_.status());
    serieD_->setVisible(logica_.serieDVisivel());
    campo(Campo::NumeroSerieD)->setVisible(logica_.serieDVisivel());
    modelo_->setVisible(logica_.modeloComprovanteVisivel());
    campo(Campo::ModeloComprovante)->setVisible(logica_.modeloComprovanteVisivel());
    btnOk2_->setEnabled(logica_.btnOkHabilitado());
    btnCancel2_->setEnabled(logica_.btnCancelHabilitado());
    if (QLineEdit* e = campo(logica_.foco())) {
        if (!e->hasFocus()) e->setFocus();
    } else if (logica_.foco() == Campo::btnOk && focusWidget() != this) {
        setFocus();
    }
    sincronizando_ = false;
    if (logica_.fechada() && isVisible()) done(logica_.resultado().resultado == 1 ? Accepted : Rejected);
}

bool TfrmVendas_Pgto::tecla(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return true;
    const bool usada = logica_.FormKeyDown(evento->key(), evento->modifiers());
    sincronize();
    return usada;
}

void TfrmVendas_Pgto::keyPressEvent(QKeyEvent* evento) {
    if (!tecla(evento)) FormularioModal::keyPressEvent(evento);
}

bool TfrmVendas_Pgto::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (objeto == btnOk2_ && logica_.btnOkHabilitado()) {
            logica_.focalize(Campo::btnOk);
            logica_.btnOkClick();
            sincronize();
            return true;
        }
        if (objeto == btnCancel2_ && logica_.btnCancelHabilitado()) {
            logica_.btnCancelClick();
            sincronize();
            return true;
        }
    }
    for (int i = 0; i < int(campos_.size()); ++i) {
        if (objeto != campos_[size_t(i)]) continue;
        const Campo c = Campo(i + int(Campo::Forma1));
        if (evento->type() == QEvent::FocusIn && !sincronizando_) {
            logica_.focalize(c);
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
    logica_.FormKeyDown(Qt::Key_Escape);
    sincronize();
}
