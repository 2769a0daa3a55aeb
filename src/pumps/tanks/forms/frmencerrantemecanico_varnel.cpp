#include "pumps/tanks/forms/frmencerrantemecanico_varnel.h"

#include "common/valores.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString leitura(Valor v) { return v.bruto() == 0 ? QString() : ValorToTextoMilhar(1, TrunqueValor(9, 1, v)); }
}  // namespace

TfrmEncerranteMecanico_VarnelForm::TfrmEncerranteMecanico_VarnelForm(QWidget* pai) : QDialog(pai) {
    setObjectName(QLatin1String(TfrmEncerranteMecanico_Varnel::NomeForma));
    setWindowTitle(QString::fromUtf8("   Lançamento do encerrante mecânico para conferência do funcionamento da automação "
                                     "das bombas"));
    auto* l = new QVBoxLayout(this);
    turno_ = new QLabel(this);
    responsavel_ = new QLabel(this);
    l->addWidget(turno_);
    l->addWidget(responsavel_);
    lista_ = new QTableWidget(0, 5, this);
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->setHorizontalHeaderLabels({QStringLiteral("Bico"), QString::fromUtf8("Combustível"), QString::fromUtf8("Encerrante eletrônico"),
                                       QString::fromUtf8("Encerrante mecânico"), QString::fromUtf8("Responsável")});
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->verticalHeader()->hide();
    // The readings' headings are the widest: their columns take what their headings need.
    for (int c = 0; c < 4; ++c) lista_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    lista_->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(lista_, 1);
    painel_ = new QWidget(this);
    auto* p = new QFormLayout(painel_);
    tituloPainel_ = new QLabel(painel_);
    p->addRow(tituloPainel_);
    eletronico_ = new QLineEdit(painel_);
    eletronico_->setObjectName(QStringLiteral("edtEletronico"));
    mecanico_ = new QLineEdit(painel_);
    mecanico_->setObjectName(QStringLiteral("edtMecanico"));
    aprovacao_ = new QLineEdit(painel_);
    aprovacao_->setObjectName(QStringLiteral("edtAprovacao"));
    nota_ = new QLabel(painel_);
    aviso_ = new QLabel(QString::fromUtf8("ATENÇÃO : Verifique se os encerrantes foram corretamente digitados.  Em  caso  de  "
                                          "dúvidas, refaça  a leitura na bomba.\nConfirmados os valores, entre em contato com a "
                                          "CENTRAL solicitando a  senha de  autorização para  o registro  destes encerrantes."),
                        painel_);
    aviso_->setWordWrap(true);
    p->addRow(QString::fromUtf8("Encerrante eletrônico"), eletronico_);
    p->addRow(nota_);
    p->addRow(QString::fromUtf8("Encerrante mecânico"), mecanico_);
    p->addRow(aviso_);
    p->addRow(QString::fromUtf8("Senha de autorização"), aprovacao_);
    painel_->hide();
    l->addWidget(painel_);
    l->addWidget(new QLabel(QStringLiteral("F4 - Registrar    ESC - Finalizar"), this));
    connect(eletronico_, &QLineEdit::textEdited, this, [this] {
        mecanico_->clear();
        mecanico_->setReadOnly(true);
        aprovacao_->clear();
        nota_->clear();
        logica_.PedeAutorizacao = false;
        mostrePainel();
    });
    connect(lista_, &QTableWidget::cellDoubleClicked, this, [this] { abraPainel({}); });
    setMinimumSize(720, 480);
}

void TfrmEncerranteMecanico_VarnelForm::definaTurno(const QString& caixa) { turno_->setText(QStringLiteral("TURNO : ") + caixa); }

void TfrmEncerranteMecanico_VarnelForm::mostreLista() {
    responsavel_->setText(QString::fromUtf8("RESPONSÁVEL : ") + logica_.NomeResponsavel);
    lista_->setRowCount(int(logica_.Lista.size()));
    for (int r = 0; r < logica_.Lista.size(); ++r) {
        const LinhaEncerranteMecanico& m = logica_.Lista[r];
        const QStringList c{IntToStrZeros(2, m.numero), m.descricao, leitura(m.eletronico), leitura(m.mecanico), m.nomeResponsavel};
        for (int k = 0; k < c.size(); ++k) {
            auto* item = new QTableWidgetItem(c[k]);
            if (!m.aprovacao.isEmpty() && (k == 2 || k == 3)) item->setForeground(Qt::red);
            lista_->setItem(r, k, item);
        }
    }
    lista_->selectRow(logica_.Selecionada);
    painel_->setVisible(logica_.PainelAberto);
    if (!logica_.PainelAberto) lista_->setFocus();
}

void TfrmEncerranteMecanico_VarnelForm::mostrePainel() {
    aviso_->setVisible(logica_.PedeAutorizacao);
    aprovacao_->setVisible(logica_.PedeAutorizacao);
    nota_->setText(logica_.Nota);
}

void TfrmEncerranteMecanico_VarnelForm::abraPainel(const QString& digito) {
    logica_.Selecionada = lista_->currentRow();
    logica_.AbraPainel(digito);
    if (!logica_.PainelAberto) {
        mostreLista();
        return;
    }
    tituloPainel_->setText(QStringLiteral("  Encerrantes eletrônico e mecânico do bico ") +
                           QString::number(logica_.Lista[logica_.Selecionada].numero));
    eletronico_->setText(logica_.Eletronico);
    mecanico_->setText(logica_.Mecanico);
    mecanico_->setReadOnly(true);
    aprovacao_->setText(logica_.Aprovacao);
    mostrePainel();
    painel_->show();
    eletronico_->setFocus();
    if (digito.isEmpty()) eletronico_->selectAll();
}

void TfrmEncerranteMecanico_VarnelForm::keyPressEvent(QKeyEvent* evento) {
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (!painel_->isVisible()) {
        if (enter) abraPainel({});
        else if (evento->key() == Qt::Key_Escape || (evento->key() == Qt::Key_F4 && evento->modifiers() == Qt::NoModifier)) accept();
        else if (!evento->text().isEmpty() && evento->text()[0].isDigit()) abraPainel(evento->text());
        else QDialog::keyPressEvent(evento);
        return;
    }
    logica_.Eletronico = eletronico_->text();
    logica_.Mecanico = mecanico_->text();
    logica_.Aprovacao = aprovacao_->text();
    if (evento->key() == Qt::Key_F4 && evento->modifiers() == Qt::NoModifier) {
        if (logica_.F4Registrar()) mostreLista();
        else aprovacao_->setFocus();
        return;
    }
    if (eletronico_->hasFocus()) {
        if (evento->key() == Qt::Key_Escape) {
            painel_->hide();
            logica_.PainelAberto = false;
            lista_->setFocus();
        } else if (enter) {
            if (logica_.LocalizeAbastecimentoEncerrante()) {
                eletronico_->setText(logica_.Eletronico);
                mecanico_->setReadOnly(false);
                mecanico_->setFocus();
            } else {
                eletronico_->setFocus();
                eletronico_->selectAll();
            }
            mostrePainel();
        } else {
            QDialog::keyPressEvent(evento);
        }
        return;
    }
    if (mecanico_->hasFocus()) {
        if (evento->key() == Qt::Key_Escape) {
            eletronico_->setFocus();
            eletronico_->selectAll();
        } else if (enter) {
            if (logica_.RegistreLeituras()) {
                mostreLista();
            } else if (logica_.PedeAutorizacao) {
                mostrePainel();
                aprovacao_->setFocus();
            }
        } else {
            QDialog::keyPressEvent(evento);
        }
        return;
    }
    if (aprovacao_->hasFocus() && (enter || evento->key() == Qt::Key_Escape)) {
        eletronico_->setFocus();
        return;
    }
    QDialog::keyPressEvent(evento);
}
