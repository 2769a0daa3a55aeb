#include "pumps/forms/frmvendas_cartoesrfid_pemuaut.h"

#include "common/estado.h"
#include "common/operador.h"
#include "common/texto.h"
#include "pumps/cartoes_rfid.h"
#include "pumps/comandos_automacao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

void TfrmVendas_CartoesRFID_PEMUAut::Execute() {
    TfrmVendas_CartoesRFID_PEMUAut tela;
    tela.logica().cartoesFuncionarios = CarregueCartoesRFIDFuncionarios();
    // Read once shown, as the module is asked first.
    QTimer::singleShot(300, &tela, [&tela] {
        EstadoMain& e = frmMain();
        e.ProcessandoAbrirSemBarra(
            QStringLiteral("Acessando módulo de automação das bombas para leitura dos cartões, aguarde..."));
        QString versao;
        Qevo_AddDir(versao);
        tela.logica().carregue();
        e.ProcessandoFechar();
        tela.mostre();
    });
    operador().exibaModal(tela, QLatin1String(NomeForma));
}

TfrmVendas_CartoesRFID_PEMUAut::TfrmVendas_CartoesRFID_PEMUAut(QWidget* pai)
    : QDialog(pai), logica_(std::make_unique<CartoesRFID>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(Utf8("   Gerenciamento da memória de cartões RFID do sistema e da placa concentradora das bombas"));
    setMinimumSize(640, 420);
    auto* layout = new QVBoxLayout(this);
    grade_ = new QTableWidget(0, 5, this);
    grade_->setHorizontalHeaderLabels(
        {Utf8("w"), Utf8("Nome do(a) funcionário(a)"), Utf8("Cód"), Utf8("Cartão RFID"), Utf8("Status")});
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->verticalHeader()->hide();
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->setColumnWidth(0, 24);
    grade_->setColumnWidth(1, 240);
    layout->addWidget(grade_);
    auto* botoes = new QHBoxLayout;
    acao_ = new QPushButton(Utf8("ESPAÇO - Selecionar"), this);
    retornar_ = new QPushButton(Utf8("ESC - Retornar"), this);
    botoes->addWidget(acao_);
    botoes->addWidget(retornar_);
    layout->addLayout(botoes);
    connect(acao_, &QPushButton::clicked, this, [this] { execute(); });
    connect(retornar_, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmVendas_CartoesRFID_PEMUAut::~TfrmVendas_CartoesRFID_PEMUAut() = default;

void TfrmVendas_CartoesRFID_PEMUAut::mostre() {
    const auto& linhas = logica_->linhas;
    const int atual = grade_->currentRow();
    grade_->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
        const LinhaCartaoRFID& l = linhas[size_t(i)];
        const QStringList colunas{l.marcado ? Utf8("✔") : QString(), l.nome, l.codigo, l.cartao, l.status};
        for (int c = 0; c < colunas.size(); ++c) {
            auto* item = new QTableWidgetItem(colunas[c]);
            if ((c == 1 || c == 2) && !l.funcionarioEncontrado) item->setForeground(Qt::red);
            if (c == 4) item->setBackground(l.status.contains('+') ? QColor(0xC8, 0xF0, 0xC8) : QColor(0xF5, 0xC8, 0xC8));
            grade_->setItem(i, c, item);
        }
    }
    if (atual >= 0 && atual < grade_->rowCount() - 1) grade_->setCurrentCell(atual, 0);
    acao_->setText(logica_->legendaAcao());
}

void TfrmVendas_CartoesRFID_PEMUAut::execute() {
    if (!acao_->isEnabled()) return;
    acao_->setEnabled(false);
    retornar_->setEnabled(false);
    logica_->execute();
    acao_->setEnabled(true);
    retornar_->setEnabled(true);
    mostre();
}

void TfrmVendas_CartoesRFID_PEMUAut::keyPressEvent(QKeyEvent* evento) {
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!acao_->isEnabled()) return;
    const int linha = grade_->currentRow();
    if (evento->key() == Qt::Key_F4) {
        if (!mods) execute();
        return;
    }
    if (evento->key() == Qt::Key_Space) {
        if (logica_->alterne(linha) && linha + 1 < grade_->rowCount()) grade_->setCurrentCell(linha + 1, 0);
    } else if (mods == Qt::ControlModifier && evento->key() == Qt::Key_T) {
        logica_->marqueIguais(linha);
    } else if (mods == Qt::ControlModifier && evento->key() == Qt::Key_D) {
        logica_->desmarqueTodos();
    } else if (mods == Qt::ControlModifier) {
        return;
    } else {
        QDialog::keyPressEvent(evento);
        return;
    }
    mostre();
}
