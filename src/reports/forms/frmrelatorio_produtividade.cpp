#include "reports/forms/frmrelatorio_produtividade.h"

#include "cash/caixas.h"
#include "cash/turnos.h"
#include "common/caminhos.h"
#include "common/arquivo_texto.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "registry/employees/funcionarios.h"
#include "reports/forms/frmmix_main.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

const QColor CorLinhaPar(17, 26, 33), CorLinhaImpar(34, 58, 76);

QPushButton* Botao(const QString& texto, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("QPushButton { color: silver; background: rgb(16,34,48); } "
                                    "QPushButton:hover { color: yellow; background: rgb(34,58,76); }"));
    return b;
}

QChartView* Vista(QWidget* pai) {
    auto* v = new QChartView(new QChart, pai);
    v->chart()->legend()->hide();
    v->chart()->setBackgroundBrush(QColor(34, 58, 76));
    return v;
}

}  // namespace

TfrmRelatorio_ProdutividadeFuncionario::TfrmRelatorio_ProdutividadeFuncionario(int32_t caixa, const QString& nomeCaixa,
                                                                               const QString& responsavel, QWidget* parent)
    : QDialog(parent) {
    logica_.Caixa = caixa;
    setObjectName(QLatin1String(NomeForma));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setMinimumSize(800, 600);
    resize(1020, 711);
    setStyleSheet(QStringLiteral("QDialog { background: rgb(16,34,48); } QLabel { color: white; }"));
    auto* v = new QVBoxLayout(this);
    auto* titulo = new QLabel(logica_.Titulo(), this);
    titulo->setObjectName(QStringLiteral("Titulo"));
    titulo->setStyleSheet(QStringLiteral("background: rgb(10,14,17); font-weight: bold; font-size: 15px;"));
    v->addWidget(titulo);
    auto* info = new QHBoxLayout;
    auto* caixaRotulo = new QLabel(nomeCaixa, this);
    caixaRotulo->setStyleSheet(QStringLiteral("color: yellow;"));
    info->addWidget(caixaRotulo);
    info->addWidget(new QLabel(QStringLiteral("Responsável: ") + responsavel, this));
    info->addStretch();
    total_ = new QLabel(this);
    info->addWidget(total_);
    v->addLayout(info);

    auto* corpo = new QHBoxLayout;
    paginas_ = new QStackedWidget(this);
    barra_ = Vista(paginas_);
    torta_ = Vista(paginas_);
    paginas_->addWidget(barra_);
    paginas_->addWidget(torta_);
    corpo->addWidget(paginas_, 1);

    painelLegenda_ = new QWidget(this);
    painelLegenda_->setFixedWidth(414);
    auto* vl = new QVBoxLayout(painelLegenda_);
    auto* cabecalho = new QHBoxLayout;
    cabecalho->addWidget(new QLabel(QStringLiteral("   Legenda"), painelLegenda_));
    auto* glifo = Botao(QStringLiteral("🖶"), painelLegenda_);
    glifo->setToolTip(QStringLiteral("Imprimir na impressora fiscal. (ALT+I)"));
    connect(glifo, &QPushButton::clicked, this, &TfrmRelatorio_ProdutividadeFuncionario::ImprimaLegenda);
    cabecalho->addWidget(glifo);
    vl->addLayout(cabecalho);
    grade_ = new QTableWidget(0, 5, painelLegenda_);
    grade_->setHorizontalHeaderLabels({QString(), QStringLiteral("CÓD"), QStringLiteral("Funcionário"), QStringLiteral("Total"), QString()});
    grade_->verticalHeader()->hide();
    grade_->setColumnWidth(0, 20);
    grade_->setColumnWidth(1, 39);
    grade_->setColumnWidth(2, 195);
    grade_->setColumnWidth(3, 135);
    grade_->setColumnHidden(4, true);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vl->addWidget(grade_, 1);
    auto* bl = new QHBoxLayout;
    auto* f4 = Botao(QStringLiteral("F4 - Imprimir"), painelLegenda_);
    connect(f4, &QPushButton::clicked, this, &TfrmRelatorio_ProdutividadeFuncionario::ImprimaLegenda);
    auto* sair = Botao(QStringLiteral("ESC - Sair"), painelLegenda_);
    connect(sair, &QPushButton::clicked, painelLegenda_, &QWidget::hide);
    bl->addWidget(f4);
    bl->addWidget(sair);
    vl->addLayout(bl);
    painelLegenda_->hide();
    corpo->addWidget(painelLegenda_);
    v->addLayout(corpo, 1);

    auto* botoes = new QHBoxLayout;
    struct {
        const char* texto;
        int tecla;
    } teclas[] = {{"F2 - Legenda", Qt::Key_F2},           {"F3 - Volume total", Qt::Key_F3},
                  {"F5 - Atualizar informações", Qt::Key_F5}, {"F6 - Gráfico em pizza", Qt::Key_F6},
                  {"F7 - Ranking de vendas", Qt::Key_F7},  {"ESC - Sair", Qt::Key_Escape}};
    for (const auto& t : teclas) {
        QPushButton* b = Botao(QString::fromUtf8(t.texto), this);
        const int tecla = t.tecla;
        connect(b, &QPushButton::clicked, this, [this, tecla] { TecleF(tecla); });
        if (tecla == Qt::Key_F3) botaoF3_ = b;
        if (tecla == Qt::Key_F6) botaoF6_ = b;
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
}

void TfrmRelatorio_ProdutividadeFuncionario::Execute(int32_t Caixa) {
    RegCaixaTotal turno;
    if (!CaixaTotalAberto(Caixa, turno)) {
        MostreMensagem(QStringLiteral("Não foi possível abrir as informações do caixa aberto solicitado!"));
        return;
    }
    RegCaixa caixa;
    if (!LeiaRegCaixa(turno.leia<"CAIXA">(), caixa)) {
        MostreMensagem(QStringLiteral("Não foi possível abrir as informações do caixa solicitado!"));
        return;
    }
    frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Preparando gráfico, aguarde..."));
    QString responsavel;
    ReturnNomeFuncionario_ByIndex(turno.leia<"RESPONSAVEL">(), responsavel);
    TfrmRelatorio_ProdutividadeFuncionario tela(Caixa, caixa.leia<"DESCRICAO">().trimmed(), responsavel.trimmed());
    const bool pronto = tela.Atualize();
    frmMain().ProcessandoFechar();
    if (pronto) operador().exibaModal(tela, QLatin1String(NomeForma));
}

bool TfrmRelatorio_ProdutividadeFuncionario::pizza() const { return paginas_->currentWidget() == torta_; }

QChart* TfrmRelatorio_ProdutividadeFuncionario::grafico() const { return (pizza() ? torta_ : barra_)->chart(); }

bool TfrmRelatorio_ProdutividadeFuncionario::legendaVisivel() const { return !painelLegenda_->isHidden(); }

bool TfrmRelatorio_ProdutividadeFuncionario::Atualize(bool mostrarMensagem) {
    ProdutividadeFuncionarios nova = logica_;
    QString mensagem;
    if (!nova.Monte(pizza(), mensagem)) {
        if (mostrarMensagem)
            for (const QString& m : mensagem.split(u'\r')) MostreMensagem(m);
        return false;
    }
    logica_ = nova;
    findChild<QLabel*>(QStringLiteral("Titulo"))->setText(logica_.Titulo());
    total_->setText(logica_.TextoTotal);
    if (pizza()) montePizza();
    else monteBarras();
    preenchaLegenda();
    return true;
}

void TfrmRelatorio_ProdutividadeFuncionario::monteBarras() {
    QChart* c = barra_->chart();
    c->removeAllSeries();
    for (QAbstractAxis* a : c->axes()) c->removeAxis(a);
    auto* serie = new QBarSeries;
    QStringList categorias;
    for (int i = 0; i < logica_.Barras.size(); ++i) {
        const BarraProdutividade& b = logica_.Barras[i];
        // One set per attendant, each in its own colour and at its own category only.
        auto* conjunto = new QBarSet(b.rotulo);
        for (int k = 0; k < logica_.Barras.size(); ++k) *conjunto << (k == i ? double(b.valor.bruto()) / Valor::Escala : 0.0);
        conjunto->setColor(CorPaleta(b.cor));
        serie->append(conjunto);
        categorias << b.rotulo;
    }
    serie->setLabelsVisible(true);
    serie->setLabelsFormat(QStringLiteral("@value"));
    c->addSeries(serie);
    auto* eixoX = new QBarCategoryAxis;
    eixoX->append(categorias);
    QFont f = eixoX->labelsFont();
    f.setPointSize(10);
    eixoX->setLabelsFont(f);
    eixoX->setLabelsColor(Qt::white);
    c->addAxis(eixoX, Qt::AlignBottom);
    serie->attachAxis(eixoX);
    auto* eixoY = new QValueAxis;
    eixoY->setLabelsColor(Qt::white);
    c->addAxis(eixoY, Qt::AlignLeft);
    serie->attachAxis(eixoY);
}

void TfrmRelatorio_ProdutividadeFuncionario::montePizza() {
    QChart* c = torta_->chart();
    c->removeAllSeries();
    auto* serie = new QPieSeries;
    for (const BarraProdutividade& b : logica_.Barras) {
        QPieSlice* fatia = serie->append(b.rotulo, double(b.valor.bruto()) / Valor::Escala);
        fatia->setColor(CorPaleta(b.cor));
    }
    for (QPieSlice* fatia : serie->slices()) {
        fatia->setLabel(fatia->label() + QString::number(fatia->percentage() * 100, 'f', 1) + u'%');
        fatia->setLabelVisible(true);
        fatia->setLabelColor(Qt::white);
    }
    c->addSeries(serie);
}

void TfrmRelatorio_ProdutividadeFuncionario::preenchaLegenda() {
    grade_->clearContents();
    grade_->setRowCount(int(logica_.Legenda.size()));
    for (int r = 0; r < logica_.Legenda.size(); ++r) {
        const LinhaLegendaProdutividade& l = logica_.Legenda[r];
        auto* cor = new QTableWidgetItem;
        cor->setBackground(CorPaleta(l.cor));
        cor->setFlags(Qt::ItemIsEnabled);
        grade_->setItem(r, 0, cor);
        auto* codigo = new QTableWidgetItem(QStringLiteral("%1").arg(l.codigo, 3, 10, QLatin1Char('0')));
        codigo->setTextAlignment(Qt::AlignCenter);
        codigo->setFlags(Qt::ItemIsEnabled);
        grade_->setItem(r, 1, codigo);
        grade_->setItem(r, 2, new QTableWidgetItem(l.nome));
        auto* total = new QTableWidgetItem(l.total);
        total->setFlags(Qt::ItemIsEnabled);
        grade_->setItem(r, 3, total);
        grade_->setItem(r, 4, new QTableWidgetItem(QString::number(l.medida.bruto())));
        const QColor fundo = r % 2 == 0 ? CorLinhaPar : CorLinhaImpar;
        for (int c = 1; c < 4; ++c) {
            grade_->item(r, c)->setBackground(fundo);
            grade_->item(r, c)->setForeground(c == 3 ? QColor(Qt::white) : QColor(Qt::lightGray));
        }
    }
    if (grade_->rowCount() > 0) grade_->setCurrentCell(0, 2);
}

void TfrmRelatorio_ProdutividadeFuncionario::ImprimaLegenda() {
    if (!legendaVisivel()) return;
    const QStringList linhas = logica_.LinhasImpressao(frmMain().ColunasECF);
    SaveFileFromStringList(caminho(frmMain().PastaTemp, QStringLiteral("PRODUTIVIDADE FUNCIONARIOS.TXT")), linhas);
    TfrmShowMemo_ECF::MostreRelatorioLista(linhas, QStringLiteral("PRODUTIVIDADE FUNCIONARIOS.TXT"),
                                           QStringLiteral("PRODUTIVIDADE DOS FUNCIONÁRIOS"), false);
}

void TfrmRelatorio_ProdutividadeFuncionario::TecleF(int tecla) {
    switch (tecla) {
    case Qt::Key_F2:
        if (legendaVisivel()) return;
        painelLegenda_->show();
        grade_->setFocus();
        if (grade_->rowCount() > 0) grade_->setCurrentCell(0, 2);
        return;
    case Qt::Key_F3:
        painelLegenda_->hide();
        logica_.TroqueModo();
        botaoF3_->setText(logica_.Modo == ProdutividadeModo::Volume ? QStringLiteral("F3 - Nº de abastecimentos")
                                                                    : QStringLiteral("F3 - Volume total"));
        Atualize();
        return;
    case Qt::Key_F4: ImprimaLegenda(); return;
    case Qt::Key_F5: Atualize(); return;
    case Qt::Key_F6: {
        painelLegenda_->hide();
        const bool paraPizza = botaoF6_->text().toUpper().contains(QStringLiteral("PIZZA"));
        botaoF6_->setText(paraPizza ? QStringLiteral("F6 - Gráfico em barra") : QStringLiteral("F6 - Gráfico em pizza"));
        paginas_->setCurrentWidget(paraPizza ? torta_ : barra_);
        Atualize();
        return;
    }
    case Qt::Key_F7: TfrmMix_Main::Execute(false); return;
    case Qt::Key_Escape:
        if (legendaVisivel()) painelLegenda_->hide();
        else reject();
        return;
    default: return;
    }
}

void TfrmRelatorio_ProdutividadeFuncionario::keyPressEvent(QKeyEvent* e) {
    const int t = e->key();
    if (t == Qt::Key_F2 || t == Qt::Key_F3 || t == Qt::Key_F4 || t == Qt::Key_F5 || t == Qt::Key_F6 || t == Qt::Key_F7 ||
        t == Qt::Key_Escape) {
        TecleF(t);
        return;
    }
    if (t == Qt::Key_I && e->modifiers() & Qt::AltModifier) {
        ImprimaLegenda();
        return;
    }
    QDialog::keyPressEvent(e);
}
