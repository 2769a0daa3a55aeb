#include "closing/relatorio/forms/frmreport_resumocaixa.h"

#include "closing/relatorio/resumo_caixa_periodo.h"
#include "common/calendario.h"
#include "common/formularios.h"
#include "common/operador.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

void TfrmReport_ResumoCaixa::Execute() {
    ResumoCaixaPeriodo logica;
    TfrmReport_ResumoCaixa form(logica);
    CentralizeForm(&form);
    operador().exibaModal(form, QLatin1String(NomeForma));
}

TfrmReport_ResumoCaixa::TfrmReport_ResumoCaixa(ResumoCaixaPeriodo& logica, QWidget* pai) : QDialog(pai), logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Resumo de Caixa"));
    setMinimumSize(760, 520);
    auto* principal = new QVBoxLayout(this);
    auto* busca = new QHBoxLayout;
    tipo_ = new QComboBox(this);
    tipo_->setObjectName(QStringLiteral("Tipo"));
    tipo_->addItems({QStringLiteral("abertos"), QStringLiteral("fechados")});
    de_ = new QLineEdit(ReturnDataAtual(), this);
    de_->setObjectName(QStringLiteral("De"));
    ate_ = new QLineEdit(ReturnDataAtual(), this);
    ate_->setObjectName(QStringLiteral("Ate"));
    auto* pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    pesquisar->setAutoDefault(false);
    busca->addWidget(new QLabel(QStringLiteral("Caixas"), this));
    busca->addWidget(tipo_);
    busca->addWidget(new QLabel(QStringLiteral("de"), this));
    busca->addWidget(de_);
    busca->addWidget(new QLabel(QString::fromUtf8("até"), this));
    busca->addWidget(ate_);
    busca->addWidget(pesquisar);
    principal->addLayout(busca);
    lista_ = new QTreeWidget(this);
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->setRootIsDecorated(false);
    lista_->setHeaderLabels({QStringLiteral("Abertura"), QStringLiteral("Fechamento"), QStringLiteral("Caixa"), QString::fromUtf8("Responsável")});
    principal->addWidget(lista_, 2);
    total_ = new QLabel(this);
    principal->addWidget(total_);
    auto* detalhes = new QGridLayout;
    abertura_ = new QLabel(this);
    fechamento_ = new QLabel(this);
    diferenca_ = new QLabel(this);
    codigo_ = new QLabel(this);
    detalhes->addWidget(new QLabel(QStringLiteral("Abertura R$"), this), 0, 0);
    detalhes->addWidget(abertura_, 0, 1);
    detalhes->addWidget(new QLabel(QStringLiteral("Fechamento R$"), this), 0, 2);
    detalhes->addWidget(fechamento_, 0, 3);
    detalhes->addWidget(new QLabel(QString::fromUtf8("Diferença R$"), this), 0, 4);
    detalhes->addWidget(diferenca_, 0, 5);
    detalhes->addWidget(codigo_, 0, 6);
    principal->addLayout(detalhes);
    bicos_ = new QTreeWidget(this);
    bicos_->setObjectName(QStringLiteral("Bicos"));
    bicos_->setRootIsDecorated(false);
    bicos_->setHeaderLabels({QStringLiteral("Bico"), QStringLiteral("Inicial"), QStringLiteral("Sistema"), QStringLiteral("Final"),
                             QString::fromUtf8("Diferença")});
    principal->addWidget(bicos_, 1);
    auto* rodape = new QHBoxLayout;
    relatorio_ = new QComboBox(this);
    relatorio_->setObjectName(QStringLiteral("TipoRelatorio"));
    relatorio_->addItems({QStringLiteral("Resumo geral do caixa"), QString::fromUtf8("Venda de produtos/serviços"),
                          QStringLiteral("Vendas a prazo (correntista)"), QString::fromUtf8("Aferições realizadas")});
    auto* emitir = new QPushButton(QStringLiteral("(F4) Emitir"), this);
    emitir->setAutoDefault(false);
    emitir->setFocusPolicy(Qt::NoFocus);
    rodape->addWidget(relatorio_, 1);
    rodape->addWidget(emitir);
    principal->addLayout(rodape);
    connect(pesquisar, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(emitir, &QPushButton::clicked, this, [this] { btnGoClick(); });
    connect(lista_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        logica_.Selecione(lista_->indexOfTopLevelItem(item));
        atualizeDetalhes();
    });
    for (QLineEdit* data : {de_, ate_})
        connect(data, &QLineEdit::editingFinished, this, [data] { data->setText(AjusteData(data->text())); });
    ate_->installEventFilter(this);
    tipo_->setFocus();
}

void TfrmReport_ResumoCaixa::btnSearchClick() {
    logica_.tipo = tipo_->currentIndex() == 1 ? ResumoCaixaPeriodo::Tipo::Fechados : ResumoCaixaPeriodo::Tipo::Abertos;
    logica_.De = de_->text();
    logica_.Ate = ate_->text();
    const bool achou = logica_.PesquiseCaixas();
    de_->setText(logica_.De);
    ate_->setText(logica_.Ate);
    const QSignalBlocker bloqueio(lista_);
    lista_->clear();
    for (const LinhaCaixaPeriodo& l : std::as_const(logica_.Caixas))
        new QTreeWidgetItem(lista_, {l.Abertura, l.Fechamento, l.Caixa, l.Responsavel});
    total_->setText(logica_.Total);
    if (achou) {
        lista_->setCurrentItem(lista_->topLevelItem(0));
        lista_->setFocus();
    } else {
        tipo_->setFocus();
    }
    atualizeDetalhes();
}

void TfrmReport_ResumoCaixa::atualizeDetalhes() {
    abertura_->setText(logica_.ValorAbertura);
    fechamento_->setText(logica_.ValorFechamento);
    diferenca_->setText(logica_.Diferenca);
    codigo_->setText(logica_.IndexFieldCaixa);
    bicos_->clear();
    for (const LinhaBicoCaixaPeriodo& b : std::as_const(logica_.Bicos))
        new QTreeWidgetItem(bicos_, {b.Codigo, b.Inicial, b.Sistema, b.Final, b.Diferenca});
}

void TfrmReport_ResumoCaixa::btnGoClick() {
    if (logica_.selecionada() < 0) return;
    logica_.btnGoClick(ResumoCaixaPeriodo::Relatorio(relatorio_->currentIndex() + 1));
    lista_->setFocus();
}

bool TfrmReport_ResumoCaixa::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == ate_ && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            ate_->setText(AjusteData(ate_->text()));
            btnSearchClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmReport_ResumoCaixa::keyPressEvent(QKeyEvent* evento) {
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (evento->key() == Qt::Key_F4) {
        if (!mods) btnGoClick();
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        if (bicos_->hasFocus()) lista_->setFocus();
        else if (lista_->hasFocus()) tipo_->setFocus();
        else done(0);
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmResumoCaixa_CFG::Execute(ResumoCaixaCFG& logica) {
    TfrmResumoCaixa_CFG form(logica);
    CentralizeForm(&form);
    operador().exibaModal(form, QLatin1String(NomeForma));
}

TfrmResumoCaixa_CFG::TfrmResumoCaixa_CFG(ResumoCaixaCFG& logica, QWidget* pai) : QDialog(pai), logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Resumo do Caixa"));
    setMinimumSize(480, 560);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(new QLabel(QString::fromUtf8("Selecione as informações que serão impressas no relatório do caixa."), this));
    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->setToolTip(QStringLiteral("(CTRL + T = Marcar todos  / CTRL + D = Desmarcar todos)"));
    lista_->installEventFilter(this);
    principal->addWidget(lista_, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("(F4) Processar"), this);
    auto* sair = new QPushButton(QStringLiteral("(ESC) Retornar"), this);
    for (QPushButton* b : {ok, sair}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
    }
    principal->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, [this] { confirme(); });
    connect(sair, &QPushButton::clicked, this, [this] { done(0); });
    connect(lista_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        logica_.Secoes[lista_->row(item)].Marcada = item->checkState() == Qt::Checked;
    });
    connect(lista_, &QListWidget::currentRowChanged, this, [this](int linha) { logica_.selecionada = linha; });
    atualize();
    lista_->setFocus();
}

void TfrmResumoCaixa_CFG::atualize() {
    const QSignalBlocker bloqueio(lista_);
    lista_->clear();
    for (const ResumoCaixaCFG::Secao& s : std::as_const(logica_.Secoes)) {
        auto* item = new QListWidgetItem(s.Legenda, lista_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(s.Marcada ? Qt::Checked : Qt::Unchecked);
    }
    lista_->setCurrentRow(logica_.selecionada);
}

void TfrmResumoCaixa_CFG::confirme() {
    if (logica_.btnOKClick()) done(1);
}

bool TfrmResumoCaixa_CFG::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lista_ && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        const int linha = lista_->currentRow();
        if ((k->key() == Qt::Key_Space || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !mods && linha >= 0) {
            logica_.Secoes[linha].Marcada = !logica_.Secoes[linha].Marcada;
            if (k->key() == Qt::Key_Space && linha + 1 < logica_.Secoes.size()) logica_.selecionada = linha + 1;
            atualize();
            return true;
        }
        if ((k->key() == Qt::Key_T || k->key() == Qt::Key_D) && mods == Qt::ControlModifier) {
            logica_.MarqueTodos(k->key() == Qt::Key_T);
            atualize();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmResumoCaixa_CFG::keyPressEvent(QKeyEvent* evento) {
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (evento->key() == Qt::Key_F4) {
        if (!mods) confirme();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        done(0);
        return;
    }
    QDialog::keyPressEvent(evento);
}
