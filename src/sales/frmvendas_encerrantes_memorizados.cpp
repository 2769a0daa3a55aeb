#include "sales/frmvendas_encerrantes_memorizados.h"

#include "common/operador.h"
#include "sales/tela_vendas.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmVendas_Encerrantes_Memorizados::TfrmVendas_Encerrantes_Memorizados(QWidget* pai) : QDialog(pai) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Encerrantes memorizados"));
    auto* l = new QVBoxLayout(this);
    lista_ = new QTreeWidget(this);
    lista_->setRootIsDecorated(false);
    lista_->setHeaderLabels({QStringLiteral("Cód"), QStringLiteral("Bico"), QStringLiteral("Encerrante sistema"),
                             QStringLiteral("Encerrante digitado"), QStringLiteral("Dif. Litros"),
                             QStringLiteral("Dif. R$")});
    lista_->setColumnWidth(1, 180);
    connect(lista_, &QTreeWidget::currentItemChanged, this, [this] {
        logica_.linhaAtual = lista_->indexOfTopLevelItem(lista_->currentItem());
    });
    l->addWidget(lista_, 1);
    info_ = new QLabel(this);
    l->addWidget(info_);
    l->addWidget(new QLabel(QStringLiteral("Tecle ENTER para selecionar ou ESC para retornar..."), this));
    resize(700, 300);
}

void TfrmVendas_Encerrantes_Memorizados::atualize() {
    lista_->clear();
    for (const LinhaEncerranteMemorizado& x : logica_.linhas) {
        auto* item = new QTreeWidgetItem(lista_, x.colunas);
        for (int c = 2; c < 6; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (QTreeWidgetItem* atual = lista_->topLevelItem(logica_.linhaAtual)) lista_->setCurrentItem(atual);
    info_->setText(logica_.Informacao);
}

void TfrmVendas_Encerrantes_Memorizados::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (logica_.Enter()) done(1);
        return;
    case Qt::Key_Escape:
        done(-1);
        return;
    case Qt::Key_F4:
        if (evento->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return;
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(evento);
}

void ExibaEncerrantesMemorizados(int32_t caixa) {
    TfrmVendas_Encerrantes_Memorizados form;
    const TelaVendas* tela = telaVendas();
    if (!form.logica().Carregue(caixa, tela ? tela->documento().itens() : QVector<RegCupomProduto>())) return;
    form.atualize();
    operador().exibaModal(form, QLatin1String(TfrmVendas_Encerrantes_Memorizados::NomeForma));
}
