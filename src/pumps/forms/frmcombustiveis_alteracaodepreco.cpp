#include "pumps/forms/frmcombustiveis_alteracaodepreco.h"

#include "common/calendario.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "pumps/agenda_precos.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

bool telaAlteracaoAberta = false;
QPointer<TfrmPopUp_Main> avisoPreco;

}  // namespace

TfrmCombustiveis_AlteracaoDePreco::TfrmCombustiveis_AlteracaoDePreco(AlteracaoPrecos& logica, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowStaysOnTopHint), logica_(logica) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("Alteração de preço de combustíveis"));
    setMinimumSize(640, 420);
    auto* layout = new QVBoxLayout(this);
    rotulo_ = new QLabel(this);
    rotulo_->setWordWrap(true);
    layout->addWidget(rotulo_);
    grade_ = new QTableWidget(0, 5, this);
    grade_->setHorizontalHeaderLabels(
        {QString(), Utf8("Bico"), Utf8("Combustível"), Utf8("Valor Atual R$"), Utf8("Valor Alterado R$")});
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->verticalHeader()->hide();
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->setColumnWidth(0, 24);
    grade_->setColumnWidth(2, 240);
    layout->addWidget(grade_);
    auto* botoes = new QHBoxLayout;
    auto* registrar = new QPushButton(Utf8("F4 - Registrar Atualização"), this);
    auto* cancelar = new QPushButton(Utf8("F2 - Cancelar Atualização"), this);
    esc_ = new QPushButton(Utf8("ESC - Retornar"), this);
    botoes->addWidget(registrar);
    botoes->addWidget(cancelar);
    botoes->addWidget(esc_);
    layout->addLayout(botoes);
    connect(registrar, &QPushButton::clicked, this, [this] {
        if (logica_.registre()) feche(1);
        else atualize();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        if (logica_.cancele()) feche(1);
        else atualize();
    });
    connect(esc_, &QPushButton::clicked, this, [this] { feche(2); });
    connect(grade_, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna != 0) return;
        logica_.alterne(linha);
        atualize();
    });
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] {
        timer_->stop();
        if (logica_.tique(ReturnSegundosAgora())) {
            feche(1);
            return;
        }
        atualize();
        if (logica_.automatico() && logica_.escPermitido()) timer_->start();
    });
    if (logica_.automatico()) timer_->start();
    atualize();
    telaAlteracaoAberta = true;
}

TfrmCombustiveis_AlteracaoDePreco::~TfrmCombustiveis_AlteracaoDePreco() { telaAlteracaoAberta = false; }

bool TfrmCombustiveis_AlteracaoDePreco::aberta() { return telaAlteracaoAberta; }

void TfrmCombustiveis_AlteracaoDePreco::feche(int resultado) {
    telaAlteracaoAberta = false;
    done(resultado);
}

void TfrmCombustiveis_AlteracaoDePreco::reject() {
    if (esc_->isVisible()) feche(2);
}

void TfrmCombustiveis_AlteracaoDePreco::atualize() {
    rotulo_->setText(logica_.rotulo());
    esc_->setVisible(logica_.escPermitido());
    const auto& linhas = logica_.linhas();
    grade_->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
        const LinhaMudancaPreco& l = linhas[size_t(i)];
        const QStringList colunas{l.marcado ? Utf8("✔") : QString(), IntToStrZeros(3, l.bico), l.combustivel,
                                  ValorToTexto3Dec(l.precoAtual), ValorToTextoMilhar(3, l.precoNovo)};
        for (int c = 0; c < colunas.size(); ++c) {
            auto* item = new QTableWidgetItem(colunas[c]);
            if (l.status == 1) item->setBackground(QColor(0xC8, 0xF0, 0xC8));
            if (l.status == 2) item->setBackground(QColor(0xF5, 0xC8, 0xC8));
            grade_->setItem(i, c, item);
        }
    }
}

void TfrmCombustiveis_AlteracaoDePreco::keyPressEvent(QKeyEvent* evento) {
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    const int linha = grade_->currentRow();
    if (evento->key() == Qt::Key_F4 && mods) return;
    if (evento->key() == Qt::Key_F4) {
        if (logica_.registre()) return feche(1);
    } else if (evento->key() == Qt::Key_F2) {
        if (logica_.cancele()) return feche(1);
    } else if (evento->key() == Qt::Key_Escape) {
        if (esc_->isVisible()) feche(2);
        return;
    } else if (evento->key() == Qt::Key_Space) {
        logica_.alterne(linha);
        grade_->setCurrentCell(linha + 1 < grade_->rowCount() ? linha + 1 : 0, 0);
    } else if (mods == Qt::ControlModifier && evento->key() == Qt::Key_T) {
        logica_.marqueTodos(true);
    } else if (mods == Qt::ControlModifier && evento->key() == Qt::Key_D) {
        logica_.marqueTodos(false);
    } else {
        QDialog::keyPressEvent(evento);
        return;
    }
    atualize();
}

TfrmPopUp_Main::TfrmPopUp_Main(const QString& titulo, const QString& texto)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
    setObjectName(QStringLiteral("TfrmPopUp_Main"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(320, 110);
    auto* layout = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    auto* tituloRotulo = new QLabel(QStringLiteral("   ") + titulo.trimmed(), this);
    tituloRotulo->setStyleSheet(QStringLiteral("background: #800000; color: white; font-weight: bold"));
    auto* fechar = new QPushButton(QStringLiteral("×"), this);
    fechar->setFixedWidth(24);
    barra->addWidget(tituloRotulo, 1);
    barra->addWidget(fechar);
    layout->addLayout(barra);
    auto* mensagem = new QLabel(texto.trimmed(), this);
    mensagem->setAlignment(Qt::AlignCenter);
    mensagem->setWordWrap(true);
    layout->addWidget(mensagem, 1);
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmPopUp_Main::posicione() {
    const QWidget* principal = QApplication::activeWindow();
    const QRect area = principal ? principal->frameGeometry() : screen()->availableGeometry();
    move(area.right() - width(), area.bottom() - height() - 20);
    raise();
}

void TfrmPopUp_Main::ExibaAvisoPreco(const QString& titulo, const QString& texto, const QStringList& linhas, int modo) {
    if (!avisoPreco) {
        avisoPreco = new TfrmPopUp_Main(titulo, texto);
        avisoPreco->linhas_ = linhas;
        avisoPreco->modo_ = modo;
        operador().exibaNaoModal(*avisoPreco, QStringLiteral("TfrmPopUp_Main"));
    }
    avisoPreco->posicione();
}

void TfrmPopUp_Main::mousePressEvent(QMouseEvent*) {
    hide();
    const QStringList linhas = linhas_;
    const int modo = modo_;
    close();
    if (!TfrmCombustiveis_AlteracaoDePreco::aberta()) ExecuteAlteracaoPrecos(modo, linhas);
}

void InstaleTelasAgendaPrecos(QObject* dono) {
    TelasAgendaPrecos& t = telasAgendaPrecos();
    t.exibaTela = [](AlteracaoPrecos& logica) {
        TfrmCombustiveis_AlteracaoDePreco tela(logica);
        return operador().exibaModal(tela, QLatin1String(TfrmCombustiveis_AlteracaoDePreco::NomeForma));
    };
    t.exibaAviso = &TfrmPopUp_Main::ExibaAvisoPreco;
    t.telaAberta = &TfrmCombustiveis_AlteracaoDePreco::aberta;
    verificacaoAgendaPrecos().reinicie();
    auto* relogio = new QTimer(dono);
    relogio->setInterval(1000);
    QObject::connect(relogio, &QTimer::timeout, relogio, [relogio] {
        // Stopped while it works: the check never runs twice at once.
        relogio->stop();
        verificacaoAgendaPrecos().verifique(ReturnSegundosAgora());
        relogio->start();
    });
    relogio->start();
}
