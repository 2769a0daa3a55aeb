#include "reports/forms/selecao_multipla.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_produtos.h"
#include "registry/employees/funcionarios.h"
#include "reports/formatos.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

void SelecaoMultipla::Espaco() {
    if (atual < 0 || atual >= linhas.size()) return;
    linhas[atual].marcado = !linhas[atual].marcado;
    if (atual + 1 < linhas.size()) ++atual;
}

void SelecaoMultipla::Enter() {
    retorno.clear();
    for (const Linha& l : linhas)
        if (l.marcado) retorno += CampoFE(QString::number(l.chave));
    resultado = 1;
}

void SelecaoMultipla::SelecionarTodos1Click() {
    frmMain().MostrarStatus(Utf8("Marcando todos os ítems, aguarde..."));
    for (Linha& l : linhas) l.marcado = true;
    frmMain().MostrarStatus(QString());
}

void SelecaoMultipla::Desmarcartodos1Click() {
    frmMain().MostrarStatus(Utf8("Desmarcando todos os ítems, aguarde..."));
    for (Linha& l : linhas) l.marcado = false;
    frmMain().MostrarStatus(QString());
}

QString SelecaoMultipla::Qde() const { return QString::number(linhas.size()) + QStringLiteral(" registro(s)"); }

bool SelecaoMultipla::carregueFuncionarios(const QString& selecao, const QString& busca) {
    auto arquivo = abraArquivoRegistros(caminho(frmMain().PastaDados, QStringLiteral("FUNCIONARIOS.DAT")), RegFuncionario::Tamanho,
                                        ModoAbertura::Leitura);
    if (!arquivo) {
        MostreMensagem(Utf8("Nenhum funcionário foi cadastrado até o momento!"));
        return false;
    }
    frmMain().MostrarStatus(QStringLiteral("Processando, aguarde..."));
    titulo = Utf8("Selecão de funcionários(as)");
    colunas = {Utf8("Nome do(a) Funcionário(a)"), Utf8("Cód")};
    largurasColunas = {255, 40};
    linhas.clear();
    atual = -1;
    const int64_t n = arquivo->quantidade();
    RegFuncionario f;
    for (int64_t p = 0; p < n; ++p) {
        if (!arquivo->posicione(p) || !arquivo->leia(f.dados())) {
            MostreMensagem(Utf8("Erro de leitura em disco no arquivo de FUNCIONÁRIOS!"));
            continue;
        }
        if (f.leia<"DELETED">()) continue;
        const int32_t chave = f.leia<"INDEXFIELD">();
        Linha l{chave, f.leia<"NOME">(), QLatin1Char('(') + IntToStrZeros(3, f.leia<"CODIGO">()) + QLatin1Char(')'),
                selecao.contains(CampoFE(QString::number(chave)))};
        if (atual < 0 && l.legenda.contains(busca)) atual = int(linhas.size());
        linhas << l;
    }
    frmMain().MostrarStatus(QString());
    if (linhas.isEmpty()) {
        MostreMensagem(Utf8("Nenhum funcionário foi encontrado!"));
        return false;
    }
    if (atual < 0) atual = 0;
    return true;
}

bool SelecaoMultipla::carregueProdutos(const QString& selecao, const QString& busca, int tipo) {
    auto arquivo = abraArquivoRegistros(caminho(frmMain().PastaDados, QStringLiteral("PRODUTOS.IDX")),
                                        RegIndiceDescricaoProduto::Tamanho, ModoAbertura::Leitura);
    if (!arquivo) {
        MostreMensagem(Utf8("Nenhum produto foi cadastrado até o momento!"));
        return false;
    }
    frmMain().MostrarStatus(QStringLiteral("Processando, aguarde..."));
    titulo = Utf8("Selecão de produto(s)");
    colunas = {Utf8("Descrição do Produto"), QStringLiteral("Código Barras")};
    largurasColunas = {480, 90};
    linhas.clear();
    atual = -1;
    const int64_t n = arquivo->quantidade();
    RegIndiceDescricaoProduto r;
    for (int64_t p = 0; p < n; ++p) {
        if (!arquivo->posicione(p) || !arquivo->leia(r.dados())) {
            MostreMensagem(QStringLiteral("Erro de leitura em disco no arquivo de Produtos!"));
            continue;
        }
        if (tipo != 0 && r.leia<"TIPO">() != tipo) continue;
        const int32_t chave = r.leia<"INDEXFIELD">();
        Linha l{chave, r.leia<"DESCRICAO">(), ValorToTextoLargura(13, r.leia<"CODIGOBARRA">()),
                selecao.contains(CampoFE(QString::number(chave)))};
        if (atual < 0 && l.legenda.contains(busca)) atual = int(linhas.size());
        linhas << l;
    }
    frmMain().MostrarStatus(QString());
    if (linhas.isEmpty()) {
        MostreMensagem(QStringLiteral("Nenhum produto foi encontrado!"));
        return false;
    }
    if (atual < 0) atual = 0;
    return true;
}

namespace {

bool exibaSelecao(SelecaoMultipla& logica, QString& selecao) {
    TfrmDropList_Selection forma(logica);
    const int r = operador().exibaModal(forma, QLatin1String(TfrmDropList_Selection::NomeForma));
    const int resultado = logica.resultado ? logica.resultado : (r == QDialog::Rejected ? 0 : r);
    if (resultado < 0) return false;
    // Closed by its button: confirmed with nothing marked.
    selecao = logica.resultado == 1 ? logica.retorno : QString();
    return true;
}

}  // namespace

bool SelecaoMultipla::SelecioneFuncionarios(QString& selecao, const QString& busca) {
    SelecaoMultipla logica;
    return logica.carregueFuncionarios(selecao, busca) && exibaSelecao(logica, selecao);
}

bool SelecaoMultipla::SelecioneProdutos(QString& selecao, const QString& busca, int tipo) {
    SelecaoMultipla logica;
    return logica.carregueProdutos(selecao, busca, tipo) && exibaSelecao(logica, selecao);
}

TfrmDropList_Selection::TfrmDropList_Selection(SelecaoMultipla& logica) : logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(logica.titulo);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Utf8("Tecle ESPAÇO para selecionar, ENTER para finalizar ou ESC para cancelar."), this));
    lista_ = new QTreeWidget(this);
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->setRootIsDecorated(false);
    lista_->setHeaderLabels(logica.colunas);
    for (int i = 0; i < logica.largurasColunas.size(); ++i) lista_->setColumnWidth(i, logica.largurasColunas[i]);
    lista_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* todos = new QAction(QStringLiteral("Marcar todos"), lista_);
    auto* nenhum = new QAction(QStringLiteral("Desmarcar todos"), lista_);
    lista_->addAction(todos);
    lista_->addAction(nenhum);
    connect(todos, &QAction::triggered, this, [this] {
        logica_.SelecionarTodos1Click();
        atualize();
    });
    connect(nenhum, &QAction::triggered, this, [this] {
        logica_.Desmarcartodos1Click();
        atualize();
    });
    for (const SelecaoMultipla::Linha& l : logica.linhas) {
        auto* item = new QTreeWidgetItem(lista_, {l.legenda, l.subitem});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setTextAlignment(1, Qt::AlignRight);
    }
    connect(lista_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        const int i = lista_->indexOfTopLevelItem(item);
        if (i >= 0 && i < logica_.linhas.size()) logica_.linhas[i].marcado = item->checkState(0) == Qt::Checked;
    });
    lista_->installEventFilter(this);
    layout->addWidget(lista_);
    qde_ = new QLabel(logica.Qde(), this);
    qde_->setObjectName(QStringLiteral("Qde"));
    layout->addWidget(qde_);
    resize(520, 420);
    atualize();
}

void TfrmDropList_Selection::atualize() {
    const QSignalBlocker bloqueio(lista_);
    for (int i = 0; i < logica_.linhas.size(); ++i)
        lista_->topLevelItem(i)->setCheckState(0, logica_.linhas[i].marcado ? Qt::Checked : Qt::Unchecked);
    if (QTreeWidgetItem* item = lista_->topLevelItem(logica_.atual)) {
        lista_->setCurrentItem(item);
        lista_->scrollToItem(item);
    }
}

void TfrmDropList_Selection::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        logica_.Esc();
        done(-1);
    } else if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        logica_.Enter();
        done(1);
    } else if (evento->key() == Qt::Key_F4 && (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        return;
    } else {
        QDialog::keyPressEvent(evento);
    }
}

bool TfrmDropList_Selection::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lista_ && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Space) {
            logica_.atual = lista_->indexOfTopLevelItem(lista_->currentItem());
            logica_.Espaco();
            atualize();
            return true;
        }
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_Escape) {
            keyPressEvent(tecla);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
