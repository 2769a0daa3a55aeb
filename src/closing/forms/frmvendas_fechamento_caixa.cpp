#include "closing/forms/frmvendas_fechamento_caixa.h"

#include "cash/fechamento/contagem_estoque.h"
#include "cash/fechamento/planilhas_estoque.h"
#include "closing/fechamento_caixa.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPointer<TfrmVendas_Fechamento_Caixa> g_formaFechamento;

QLabel* rotuloValor(QWidget* pai, const char* nome) {
    auto* l = new QLabel(QStringLiteral("0,00"), pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

void mostreValor(QLabel* rotulo, Valor valor) {
    rotulo->setText(ValorToTextoMilhar(2, valor));
    rotulo->setStyleSheet(valor.bruto() < 0 ? QStringLiteral("color: red") : QString());
}

}  // namespace

TfrmVendas_Fechamento_Caixa* TfrmVendas_Fechamento_Caixa::instancia() { return g_formaFechamento; }

TfrmVendas_Fechamento_Caixa* TfrmVendas_Fechamento_Caixa::Exiba(std::unique_ptr<FechamentoCaixa> logica, QWidget* pai) {
    auto* forma = new TfrmVendas_Fechamento_Caixa(std::move(logica), pai);
    if (pai && pai->layout()) pai->layout()->addWidget(forma);
    forma->show();
    forma->raise();
    forma->bicos_->setFocus();
    return forma;
}

TfrmVendas_Fechamento_Caixa::TfrmVendas_Fechamento_Caixa(std::unique_ptr<FechamentoCaixa> logica, QWidget* pai)
    : QWidget(pai), logica_(std::move(logica)) {
    g_formaFechamento = this;
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(Utf8("Fechamento de Caixa"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(760, 520);
    auto* layout = new QVBoxLayout(this);

    auto* cabecalho = new QHBoxLayout;
    caixa_ = new QLabel(this);
    caixa_->setObjectName("Caixa");
    func_ = new QLabel(this);
    func_->setObjectName("Func");
    multiplos_ = new QLabel(Utf8("MÚLTIPLOS CAIXAS ATIVADO"), this);
    multiplos_->setObjectName("pnMultiplosCaixas");
    multiplos_->setToolTip(Utf8("Recurso de múltiplos caixas ativado"));
    cabecalho->addWidget(caixa_);
    cabecalho->addWidget(func_, 1);
    cabecalho->addWidget(multiplos_);
    layout->addLayout(cabecalho);

    auto* valores = new QGridLayout;
    abertura_ = rotuloValor(this, "Abertura");
    sangrias_ = rotuloValor(this, "Sangrias");
    reforcos_ = rotuloValor(this, "Reforcos");
    vendas_ = rotuloValor(this, "Vendas");
    total_ = rotuloValor(this, "Total");
    maos_ = rotuloValor(this, "Maos");
    rotuloMaos_ = new QLabel(Utf8("Valor em caixa"), this);
    rotuloMaos_->setObjectName("Label_Maos");
    const std::pair<const char*, QLabel*> campos[] = {{"Abertura", abertura_}, {"Sangrias", sangrias_},
                                                      {"Reforços", reforcos_}, {"Vendas", vendas_},
                                                      {"Total", total_}};
    int coluna = 0;
    for (const auto& [titulo, rotulo] : campos) {
        valores->addWidget(new QLabel(Utf8(titulo), this), 0, coluna);
        valores->addWidget(rotulo, 1, coluna++);
    }
    valores->addWidget(rotuloMaos_, 0, coluna);
    valores->addWidget(maos_, 1, coluna++);
    // In the total, not in the drawer.
    outrasFormas_ = rotuloValor(this, "OutrasFormas");
    rotuloOutrasFormas_ = new QLabel(Utf8("Cartões e outras formas"), this);
    valores->addWidget(rotuloOutrasFormas_, 0, coluna);
    valores->addWidget(outrasFormas_, 1, coluna);
    layout->addLayout(valores);

    paginas_ = new QStackedWidget(this);
    paginas_->setObjectName("Pages");
    layout->addWidget(paginas_, 1);
    auto* encerrantes = new QWidget(paginas_);
    paginas_->addWidget(encerrantes);
    paginas_->addWidget(monteProdutos());
    auto* layoutParent = layout;
    layout = new QVBoxLayout(encerrantes);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* titulo = new QLabel(Utf8("  Encerrantes finais"), this);
    titulo->setObjectName("TopBar");
    layout->addWidget(titulo);
    bicos_ = new QTreeWidget(this);
    bicos_->setObjectName("Bicos");
    // The long titles on two lines: every column, the difference too, within a 1024-pixel screen.
    bicos_->setHeaderLabels({Utf8("Bico"), Utf8("Descrição"), Utf8("Encerrante\ninicial"), Utf8("Volume\nvendido"),
                             Utf8("Encerrante final\ndo sistema"), Utf8("Encerrante final\nlido"), Utf8("Diferença")});
    bicos_->setRootIsDecorated(false);
    // Every title whole: the two final totalizers must never read alike.
    bicos_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    bicos_->header()->setStretchLastSection(true);
    bicos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    bicos_->installEventFilter(this);
    layout->addWidget(bicos_, 1);

    digitacao_ = new QWidget(this);
    digitacao_->setObjectName("pnDigitacao");
    auto* entrada = new QFormLayout(digitacao_);
    bicoID_ = new QLabel(digitacao_);
    bicoID_->setObjectName("BicoID");
    encInicial_ = new QLabel(digitacao_);
    encInicial_->setObjectName("EncInicial");
    encFinal_ = new QLabel(digitacao_);
    encFinal_->setObjectName("encFinal");
    atualReal_ = new QLineEdit(digitacao_);
    atualReal_->setObjectName("AtualReal");
    atualReal_->installEventFilter(this);
    entrada->addRow(bicoID_);
    entrada->addRow(Utf8("Encerrante inicial"), encInicial_);
    entrada->addRow(Utf8("Encerrante final do sistema"), encFinal_);
    entrada->addRow(Utf8("Encerrante lido"), atualReal_);
    entrada->addRow(new QLabel(Utf8("Digite o encerrante lido e tecle ENTER para registrá-lo."), digitacao_));
    layout->addWidget(digitacao_);

    auto* botoes = new QHBoxLayout;
    btnLeitura_ = new QPushButton(Utf8("(F5) Releitura dos encerrantes"), this);
    btnLeitura_->setObjectName("btnLeituraEncerrantes");
    btnESC_ = new QPushButton(Utf8("(ESC) Cancelar"), this);
    btnESC_->setObjectName("btnESC");
    btnOk_ = new QPushButton(Utf8("(F4) Fechar Caixa"), this);
    btnOk_->setObjectName("btnOk");
    botoes->addWidget(btnLeitura_);
    botoes->addStretch();
    botoes->addWidget(btnESC_);
    botoes->addWidget(btnOk_);
    layout->addLayout(botoes);
    layout = layoutParent;
    for (QPushButton* b : {btnLeitura_, btnESC_, btnOk_}) b->setFocusPolicy(Qt::NoFocus);
    caixa_->installEventFilter(this);

    connect(bicos_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!atualizando_ && item) logica_->selecione(bicos_->indexOfTopLevelItem(item));
    });
    connect(bicos_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (logica_->BicosDblClick()) atualReal_->setFocus();
    });
    connect(btnOk_, &QPushButton::clicked, this, [this] { logica_->btnOkClick(); });
    connect(btnESC_, &QPushButton::clicked, this, [this] { logica_->btnESCClick(); });
    connect(btnLeitura_, &QPushButton::clicked, this, [this] { logica_->btnLeituraEncerrantesClick(); });
    logica_->aoMudar = [this] { atualize(); };
    logica_->aoFechar = [this] { close(); };
    atualize();
}

QWidget* TfrmVendas_Fechamento_Caixa::monteProdutos() {
    auto* pagina = new QWidget(this);
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    auto* titulo = new QLabel(Utf8("  Venda de produtos e serviços registrada."), pagina);
    titulo->setObjectName("TopBarProdutos");
    l->addWidget(titulo);
    listaP_ = new QTableWidget(0, 9, pagina);
    listaP_->setObjectName("ListaP");
    listaP_->setHorizontalHeaderLabels({Utf8("Descrição do produto"), Utf8("Código"), Utf8("Preço R$"),
                                        Utf8("Est.Inicial "), Utf8("Venda "), Utf8("Est.Final "), Utf8("Diferença"),
                                        QString(), QString()});
    listaP_->setColumnHidden(7, true);
    listaP_->setColumnHidden(8, true);
    listaP_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listaP_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listaP_->setSelectionMode(QAbstractItemView::SingleSelection);
    listaP_->verticalHeader()->hide();
    listaP_->installEventFilter(this);
    l->addWidget(listaP_, 1);
    auto* entrada = new QHBoxLayout;
    info_ = new QLabel(pagina);
    info_->setObjectName("FechamentoInventarioInfo");
    valor_ = new QLineEdit(pagina);
    valor_->setObjectName("Valor");
    valor_->setAlignment(Qt::AlignRight);
    valor_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), valor_));
    valor_->installEventFilter(this);
    entrada->addWidget(info_, 1);
    entrada->addWidget(new QLabel(Utf8("Estoque contado"), pagina));
    entrada->addWidget(valor_);
    l->addLayout(entrada);
    auto* botoes = new QHBoxLayout;
    auto* cancelar = new QPushButton(Utf8("(ESC) Cancelar"), pagina);
    cancelar->setObjectName("btnCancelar");
    auto* proximo = new QPushButton(Utf8("(F4) Prosseguir"), pagina);
    proximo->setObjectName("btnNext");
    auto* imprimir = new QPushButton(Utf8("(F9) Imprimir"), pagina);
    imprimir->setObjectName("btnPrint");
    botoes->addWidget(imprimir);
    botoes->addStretch();
    botoes->addWidget(cancelar);
    botoes->addWidget(proximo);
    for (QPushButton* b : {imprimir, cancelar, proximo}) b->setFocusPolicy(Qt::NoFocus);
    connect(imprimir, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    l->addLayout(botoes);
    connect(cancelar, &QPushButton::clicked, this, [this] { logica_->btnESCClick(); });
    connect(proximo, &QPushButton::clicked, this, [this] { logica_->btnNextClick(); });
    return pagina;
}

void TfrmVendas_Fechamento_Caixa::atualizeProdutos() {
    const ContagemEstoque* c = logica_->contagem();
    if (!c) return;
    const QList<ContagemEstoque::Linha>& linhas = c->linhas();
    listaP_->setRowCount(int(linhas.size()));
    const bool esconder = c->esconderEsperados();
    listaP_->setColumnHidden(3, esconder);
    listaP_->setColumnHidden(4, esconder);
    listaP_->setColumnHidden(6, esconder);
    for (int r = 0; r < linhas.size(); ++r) {
        const ContagemEstoque::Linha& l = linhas[r];
        const QStringList textos{l.Descricao, l.CodigoBarras, ValorToTextoMilhar(2, l.Preco),
                                 ValorToTextoMilhar(2, l.EstoqueAntes), ValorToTextoMilhar(2, l.Vendido), l.Contado,
                                 l.Diferenca, QString::number(l.Produto), QString::number(l.CodigoPemu)};
        for (int col = 0; col < textos.size(); ++col) {
            auto* item = new QTableWidgetItem(textos[col]);
            if ((col == 5 || col == 6) && l.Digitado && !(col == 6 && l.Diferenca.isEmpty()))
                item->setBackground(Qt::yellow);
            listaP_->setItem(r, col, item);
        }
    }
    info_->setText(c->FechamentoInventarioInfo());
    if (c->linhaAtual() < listaP_->rowCount()) listaP_->selectRow(c->linhaAtual());
}

TfrmVendas_Fechamento_Caixa::~TfrmVendas_Fechamento_Caixa() {
    if (logica_) {
        logica_->aoMudar = nullptr;
        logica_->aoFechar = nullptr;
    }
}

void TfrmVendas_Fechamento_Caixa::atualize() {
    atualizando_ = true;
    const FechamentoCaixa& f = *logica_;
    caixa_->setText(f.Caixa);
    func_->setText(f.Func);
    multiplos_->setVisible(frmMain().ModoMultiplosCaixas);
    mostreValor(abertura_, f.Abertura);
    mostreValor(sangrias_, f.Sangrias);
    mostreValor(reforcos_, f.Reforcos);
    mostreValor(vendas_, f.Vendas);
    mostreValor(total_, f.Total);
    mostreValor(maos_, f.Maos);
    maos_->setVisible(f.MaosVisivel);
    rotuloMaos_->setVisible(f.MaosVisivel);
    mostreValor(outrasFormas_, f.OutrasFormas);
    outrasFormas_->setVisible(f.MaosVisivel && !f.OutrasFormas.zero());
    rotuloOutrasFormas_->setVisible(f.MaosVisivel && !f.OutrasFormas.zero());
    bicos_->clear();
    for (const LinhaBicoFechamento& l : f.Bicos) {
        auto* item = new QTreeWidgetItem(bicos_, {IntToStrZeros(3, l.Numero), l.Descricao, l.textoInicial(),
                                                  l.textoVolume(), l.textoSistema(), l.Lido, l.Diferenca});
        item->setData(0, Qt::UserRole, l.Index);
    }
    if (f.selecionada() >= 0) bicos_->setCurrentItem(bicos_->topLevelItem(f.selecionada()));
    digitacao_->setVisible(f.digitacaoVisivel());
    if (f.digitacaoVisivel() && f.selecionada() >= 0) {
        const LinhaBicoFechamento& l = f.Bicos[f.selecionada()];
        bicoID_->setText(QStringLiteral("[") + QString::number(l.Numero) + QStringLiteral("] ") + l.Descricao);
        encInicial_->setText(l.textoInicial());
        encFinal_->setText(l.textoSistema());
        atualReal_->setText(f.AtualReal());
        atualReal_->selectAll();
    }
    paginas_->setCurrentIndex(f.pagina == FechamentoCaixa::Pagina::Produtos ? 1 : 0);
    atualizeProdutos();
    btnOk_->setEnabled(f.btnOkHabilitado);
    btnESC_->setEnabled(f.btnCancelarHabilitado);
    btnLeitura_->setEnabled(f.btnLeituraHabilitado);
    btnLeitura_->setVisible(f.btnLeituraVisivel);
    atualizando_ = false;
}

bool TfrmVendas_Fechamento_Caixa::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == caixa_ && evento->type() == QEvent::MouseButtonPress) {
        logica_->CaixaClick();
        return true;
    }
    if (evento->type() == QEvent::ShortcutOverride) {
        // F4 and F5 are the closing's own here, not the main menu's of the same window.
        auto* k = static_cast<QKeyEvent*>(evento);
        if ((k->key() == Qt::Key_F4 || k->key() == Qt::Key_F5) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            evento->accept();
            return true;
        }
    }
    if (objeto == bicos_ && evento->type() == QEvent::FocusIn)
        // After the focus change: the reading pass shows its own windows.
        QMetaObject::invokeMethod(this, [this] { logica_->BicosEnter(); }, Qt::QueuedConnection);
    if (evento->type() != QEvent::KeyPress) return QWidget::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (objeto == listaP_ && enter && listaP_->currentRow() >= 0) {
        const QTableWidgetItem* item = listaP_->item(listaP_->currentRow(), 5);
        valor_->setText(item ? item->text() : QString());
        valor_->selectAll();
        valor_->setFocus();
        return true;
    }
    if (objeto == valor_ && logica_->contagem()) {
        if (enter) {
            if (logica_->contagem()->DigiteContagem(listaP_->currentRow(), valor_->text())) {
                atualize();
                const QTableWidgetItem* item = listaP_->item(listaP_->currentRow(), 5);
                valor_->setText(item ? item->text() : QString());
                valor_->selectAll();
            }
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            listaP_->setFocus();
            return true;
        }
    }
    if (objeto == atualReal_) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            logica_->digiteEncerrante(atualReal_->text());
            if (logica_->AtualRealConfirme()) bicos_->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            logica_->AtualRealCancele();
            bicos_->setFocus();
            return true;
        }
    } else if (objeto == bicos_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        if (logica_->BicosDblClick()) atualReal_->setFocus();
        return true;
    }
    if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_F5 || k->key() == Qt::Key_Escape) {
        FormKeyDown(k);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TfrmVendas_Fechamento_Caixa::keyPressEvent(QKeyEvent* evento) { FormKeyDown(evento); }

void TfrmVendas_Fechamento_Caixa::FormKeyDown(QKeyEvent* evento) {
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    switch (evento->key()) {
    case Qt::Key_F4:
        if (mods) return;  // Ctrl+F4 and Alt+F4 are swallowed
        if (logica_->pagina == FechamentoCaixa::Pagina::Produtos)
            logica_->btnNextClick();
        else if (logica_->btnOkHabilitado)
            logica_->btnOkClick();
        return;  // Ctrl+F4 and Alt+F4 are swallowed
    case Qt::Key_F5: logica_->btnLeituraEncerrantesClick(); return;
    case Qt::Key_F9:
        if (logica_->pagina == FechamentoCaixa::Pagina::Produtos) btnPrintClick();
        return;
    case Qt::Key_Escape: logica_->btnESCClick(); return;
    default: QWidget::keyPressEvent(evento);
    }
}

void TfrmVendas_Fechamento_Caixa::btnPrintClick() {
    if (const ContagemEstoque* c = logica_->contagem()) ImprimaPlanilhaContagem(*c, logica_->Caixa, logica_->Func);
}

void TfrmVendas_Fechamento_Caixa::closeEvent(QCloseEvent* evento) {
    logica_->FormClose();
    QWidget::closeEvent(evento);
    if (evento->isAccepted() && aoFecharForma) aoFecharForma();
}
