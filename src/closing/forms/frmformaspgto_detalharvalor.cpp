#include "closing/forms/frmformaspgto_detalharvalor.h"

#include "closing/valores_detalhados.h"
#include "common/formularios.h"
#include "common/mensagens.h"
#include "common/operador.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmFormasPgto_DetalharValor::TfrmFormasPgto_DetalharValor(DetalharValoresFormaPG& logica)
    : FormularioModal(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), logica_(logica) {
    setWindowTitle(QStringLiteral("Formas de Pagamento"));
    setFont(FonteArial(13));
    auto* grade = new QGridLayout(this);
    auto* titulo = new QLabel(QString::fromUtf8("   Lançamentos detalhados"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold"));
    grade->addWidget(titulo, 0, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Forma de pagamento"), this), 1, 0);
    grade->addWidget(new QLabel(QStringLiteral("Valor R$"), this), 1, 1);
    for (int i = 0; i < DetalharValoresFormaPG::Linhas; ++i) {
        formas_[i] = new QLineEdit(this);
        formas_[i]->setObjectName(QStringLiteral("edtForma%1").arg(i + 1));
        formas_[i]->setMinimumWidth(260);
        valores_[i] = new QLineEdit(this);
        valores_[i]->setObjectName(QStringLiteral("edtValor%1").arg(i + 1));
        valores_[i]->setAlignment(Qt::AlignRight);
        valores_[i]->setMinimumWidth(120);
        formas_[i]->installEventFilter(this);
        valores_[i]->installEventFilter(this);
        grade->addWidget(formas_[i], i + 2, 0);
        grade->addWidget(valores_[i], i + 2, 1);
        connect(formas_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            if (!sincronizando_) logica_.linhas[i].TextoForma = t;
        });
        connect(valores_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            if (!sincronizando_) logica_.linhas[i].TextoValor = t;
        });
    }
    const int base = DetalharValoresFormaPG::Linhas + 2;
    grade->addWidget(new QLabel(QStringLiteral("Total geral R$ : "), this), base, 0, Qt::AlignRight);
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("lblValorTotal"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grade->addWidget(total_, base, 1);
    auto* cancelar = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    auto* prosseguir = new QPushButton(QStringLiteral("F4 - Prosseguir"), this);
    cancelar->setAutoDefault(false);
    prosseguir->setAutoDefault(false);
    grade->addWidget(cancelar, base + 1, 0);
    grade->addWidget(prosseguir, base + 1, 1);
    connect(cancelar, &QPushButton::clicked, this, [this] { escape(); });
    connect(prosseguir, &QPushButton::clicked, this, [this] {
        logica_.btnProsseguirClick();
        sincronize();
    });
    sincronize();
    CentralizeForm(this);
}

bool TfrmFormasPgto_DetalharValor::encerrado() const { return logica_.fechado(); }

void TfrmFormasPgto_DetalharValor::sincronize() {
    sincronizando_ = true;
    for (int i = 0; i < DetalharValoresFormaPG::Linhas; ++i) {
        const DetalharValoresFormaPG::Linha& l = logica_.linhas[i];
        if (formas_[i]->text() != l.TextoForma) formas_[i]->setText(l.TextoForma);
        formas_[i]->setToolTip(l.Dica);
        if (valores_[i]->text() != l.TextoValor) valores_[i]->setText(l.TextoValor);
    }
    total_->setText(logica_.ValorTotal);
    QLineEdit* foco = logica_.campoFoco() == DetalharValoresFormaPG::Campo::Forma ? formas_[logica_.linhaFoco()]
                                                                                  : valores_[logica_.linhaFoco()];
    if (isVisible() && !foco->hasFocus()) {
        foco->setFocus();
        foco->selectAll();
    }
    sincronizando_ = false;
    if (logica_.fechado() && isVisible()) done(logica_.resultado() == 1 ? Accepted : Rejected);
}

void TfrmFormasPgto_DetalharValor::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    if (evento->key() == Qt::Key_F4) {
        logica_.btnProsseguirClick();
        sincronize();
        return;
    }
    FormularioModal::keyPressEvent(evento);
}

bool TfrmFormasPgto_DetalharValor::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 0; i < DetalharValoresFormaPG::Linhas && !sincronizando_; ++i) {
        const bool forma = objeto == formas_[i], valor = objeto == valores_[i];
        if (!forma && !valor) continue;
        if (evento->type() == QEvent::FocusIn) {
            // An amount box of a line without a form sends the focus back to the form box.
            if (valor && logica_.linhas[i].TextoForma.isEmpty())
                logica_.foque(i, DetalharValoresFormaPG::Campo::Forma);
            else
                logica_.foque(i, forma ? DetalharValoresFormaPG::Campo::Forma : DetalharValoresFormaPG::Campo::Valor);
            sincronize();
        } else if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                if (forma)
                    logica_.SelecioneForma(i);
                else
                    logica_.ConfirmeValor(i);
                sincronize();
                return true;
            }
        }
        break;
    }
    return FormularioModal::eventFilter(objeto, evento);
}

void TfrmFormasPgto_DetalharValor::escape() {
    logica_.Cancelar();
    sincronize();
}

bool ExecuteDetalharValores(int32_t turno) {
    if (turno <= 0) {
        MostreInformacao(QString::fromUtf8("ATENÇÃO\r\rCaixa não selecionado!"));
        return false;
    }
    DetalharValoresFormaPG logica(turno);
    TfrmFormasPgto_DetalharValor tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmFormasPgto_DetalharValor::NomeForma));
    if (!logica.fechado()) logica.Cancelar();
    return logica.resultado() == 1;
}
