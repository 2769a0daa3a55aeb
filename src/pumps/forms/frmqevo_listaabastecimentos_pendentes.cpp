#include "pumps/forms/frmqevo_listaabastecimentos_pendentes.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "sales/tela_vendas.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmQEVO_ListaAbastecimentos_Pendentes::TfrmQEVO_ListaAbastecimentos_Pendentes(QWidget* pai) : QDialog(pai) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Abastecimentos finalizados"));
    auto* l = new QVBoxLayout(this);
    titulo_ = new QLabel(this);
    titulo_->setWordWrap(true);
    l->addWidget(titulo_);
    lista_ = new QTreeWidget(this);
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->setRootIsDecorated(false);
    lista_->setColumnCount(6);
    lista_->setHeaderLabels({QStringLiteral("Cód"), QStringLiteral("Bico"), QStringLiteral("Hora  (Dia)"),
                             QStringLiteral("Litros (m3)"), QStringLiteral("R$/Litro (m3)"), QStringLiteral("Total R$")});
    const int larguras[] = {40, 215, 65, 65, 75, 70};
    for (int i = 0; i < 6; ++i) lista_->setColumnWidth(i, larguras[i]);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->installEventFilter(this);
    lista_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* litragem = new QAction(QStringLiteral("Litragem total selecionada"), lista_);
    auto* reais = new QAction(QStringLiteral("Total em Reais selecionado"), lista_);
    lista_->addAction(litragem);
    lista_->addAction(reais);
    connect(litragem, &QAction::triggered, this, [this] {
        if (!logica_.linhas.empty()) MostreInformacao(logica_.LitragemTotalSelecionada());
    });
    connect(reais, &QAction::triggered, this, [this] {
        if (!logica_.linhas.empty()) MostreInformacao(logica_.TotalEmReaisSelecionado());
    });
    connect(lista_, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!atualizando_) leiaSelecao();
    });
    connect(lista_, &QTreeWidget::itemDoubleClicked, this, [this] { ListaDblClick(); });
    l->addWidget(lista_, 1);
    venda_ = new QLineEdit(this);
    venda_->setPlaceholderText(QStringLiteral("Valor R$"));
    venda_->hide();
    connect(venda_, &QLineEdit::returnPressed, this, [this] {
        const QString t = FormateTextoMilhar(venda_->text(), 2);
        venda_->hide();
        logica_.LocalizeAbastecimentoPorValor(TextoToValor(t));
        atualize();
        lista_->setFocus();
    });
    l->addWidget(venda_);
    selecionado_ = new QLabel(this);
    total_ = new QLabel(this);
    l->addWidget(selecionado_);
    l->addWidget(total_);
    resize(600, 420);
}

void TfrmQEVO_ListaAbastecimentos_Pendentes::leiaSelecao() {
    for (int i = 0; i < lista_->topLevelItemCount() && i < int(logica_.linhas.size()); ++i)
        logica_.linhas[size_t(i)].selecionada = lista_->topLevelItem(i)->isSelected();
    logica_.linhaAtual = lista_->indexOfTopLevelItem(lista_->currentItem());
    logica_.AtualizeResumoSelecao();
    selecionado_->setText(logica_.Selecionado);
}

void TfrmQEVO_ListaAbastecimentos_Pendentes::atualize() {
    atualizando_ = true;
    lista_->setSelectionMode(logica_.MultiSelecao ? QAbstractItemView::ExtendedSelection
                                                  : QAbstractItemView::SingleSelection);
    titulo_->setText(logica_.Titulo);
    lista_->clear();
    for (const LinhaFinalizado& l : logica_.linhas) {
        auto* item = new QTreeWidgetItem(lista_, QStringList(l.colunas.mid(0, 6)));
        item->setTextAlignment(2, Qt::AlignCenter);
        for (int c = 3; c < 6; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        item->setSelected(l.selecionada);
    }
    if (logica_.linhaAtual >= 0 && logica_.linhaAtual < lista_->topLevelItemCount()) {
        QTreeWidgetItem* atual = lista_->topLevelItem(logica_.linhaAtual);
        lista_->setCurrentItem(atual, 0, QItemSelectionModel::NoUpdate);
        lista_->scrollToItem(atual);
    }
    lista_->setEnabled(logica_.Habilitada);
    total_->setText(logica_.Total);
    selecionado_->setText(logica_.Selecionado);
    atualizando_ = false;
}

void TfrmQEVO_ListaAbastecimentos_Pendentes::ListaDblClick() {
    leiaSelecao();
    const bool fechar = logica_.ListaDblClick();
    if (fechar) {
        done(1);
        return;
    }
    atualize();
    lista_->setFocus();
}

void TfrmQEVO_ListaAbastecimentos_Pendentes::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        if (venda_->isVisible()) {
            venda_->hide();
            lista_->setFocus();
        } else if (logica_.Habilitada) {
            done(-1);
        }
        return;
    }
    if (evento->key() == Qt::Key_F4 && (evento->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) return;
    QDialog::keyPressEvent(evento);
}

bool TfrmQEVO_ListaAbastecimentos_Pendentes::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lista_ && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (frmMain().TecladoBloqueado) return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ListaDblClick();
            return true;
        }
        const QString t = k->text();
        if (logica_.Modo == ListaFinalizados::ModoCupomAutomatico && t.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0) {
            leiaSelecao();
            if (logica_.TransacaoEssoCard()) done(1);
            else atualize();
            return true;
        }
        if (t.size() == 1 && (t[0].isDigit() || t == QLatin1String(",") || t == QLatin1String("."))) {
            venda_->setText(t[0].isDigit() ? t : QStringLiteral("0") + t);
            venda_->show();
            venda_->setFocus();
            venda_->end(false);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void ExibaAbastecimentosPendentes(int32_t bico, int16_t modo, bool ordenar, bool multiSelecao, bool limpar) {
    const EstadoMain& e = frmMain();
    if (modo == ListaFinalizados::ModoVenda && !telaVendas()) return;
    TfrmQEVO_ListaAbastecimentos_Pendentes form;
    if (!form.logica().Carregue(bico, modo, ordenar, multiSelecao, e.BDAutConectado)) return;
    form.logica().LimparValores = limpar;
    form.atualize();
    operador().exibaModal(form, QLatin1String(TfrmQEVO_ListaAbastecimentos_Pendentes::NomeForma));
}
