#include "fiscal/forms/frmmenufiscal.h"

#include "common/calendario.h"
#include "fiscal/menufiscal/menu_fiscal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmMenuFiscal::TfrmMenuFiscal(MenuFiscal& logica, QWidget* pai) : QDialog(pai), logica_(logica) {
    setWindowTitle(QStringLiteral("   Menu fiscal"));
    auto* layout = new QVBoxLayout(this);
    paginas_ = new QStackedWidget(this);
    localMD5_ = new QLabel(MenuFiscal::TextoLocalMD5(), this);
    localMD5_->setWordWrap(true);
    layout->addWidget(localMD5_);
    layout->addWidget(paginas_);

    auto* principal = new QWidget(paginas_);
    auto* lp = new QVBoxLayout(principal);
    lp->addWidget(new QLabel(QStringLiteral("Selecione o Comando a Executar"), principal));
    lista_ = new QTableWidget(principal);
    lista_->setColumnCount(2);
    lista_->horizontalHeader()->hide();
    lista_->verticalHeader()->hide();
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    const auto& opcoes = logica_.opcoes();
    lista_->setRowCount(opcoes.size());
    for (int i = 0; i < opcoes.size(); ++i) {
        lista_->setItem(i, 0, new QTableWidgetItem(opcoes[i].texto));
        lista_->setItem(i, 1, new QTableWidgetItem(QString::number(opcoes[i].codigo)));
    }
    if (!opcoes.isEmpty()) lista_->selectRow(0);
    lista_->installEventFilter(this);
    lp->addWidget(lista_);
    lp->addWidget(new QLabel(QStringLiteral("ESC - Sair          ENTER - Executar"), principal));
    connect(lista_, &QTableWidget::cellDoubleClicked, this, [this] { ExecuteOpcao(); });
    paginas_->addWidget(principal);

    auto* periodo = new QWidget(paginas_);
    auto* lf = new QFormLayout(periodo);
    tipo_ = new QComboBox(periodo);
    tipo_->addItems({QStringLiteral("COMPLETA"), QStringLiteral("SIMPLIFICADA")});
    destino_ = new QComboBox(periodo);
    destino_->addItems({QStringLiteral("Impressora"), QStringLiteral("Arquivo eletrônico")});
    cotepe_ = new QCheckBox(QStringLiteral("Gerar informações no layout do ato Cotepe 17/04 (por data)."), periodo);
    de_ = new QLineEdit(periodo);
    ate_ = new QLineEdit(periodo);
    inicial_ = new QLineEdit(periodo);
    final_ = new QLineEdit(periodo);
    lf->addRow(QStringLiteral("Tipo"), tipo_);
    lf->addRow(QStringLiteral("Destino"), destino_);
    lf->addRow(cotepe_);
    lf->addRow(QStringLiteral("Data Inicial"), de_);
    lf->addRow(QStringLiteral("Data Final"), ate_);
    lf->addRow(QStringLiteral("Inicial (redução ou COO)"), inicial_);
    lf->addRow(QStringLiteral("Final (redução ou COO)"), final_);
    lf->addRow(new QLabel(QStringLiteral("F4 - Executar por data     F5 - Executar por redução/COO     ESC - Retornar"), periodo));
    const auto cotepeVisivel = [this] {
        cotepe_->setVisible(tipo_->currentIndex() == 0 && destino_->currentIndex() == 1 && opcao_ == 1);
    };
    connect(tipo_, &QComboBox::currentIndexChanged, this, cotepeVisivel);
    connect(destino_, &QComboBox::currentIndexChanged, this, cotepeVisivel);
    connect(ate_, &QLineEdit::returnPressed, this, [this] { if (ate_->text().isEmpty()) ate_->setText(ReturnDataAtual()); });
    paginas_->addWidget(periodo);

    auto* registros = new QWidget(paginas_);
    auto* lr = new QFormLayout(registros);
    lr->addRow(new QLabel(QStringLiteral("Registros do PAF-ECF"), registros));
    deRegistros_ = new QLineEdit(registros);
    ateRegistros_ = new QLineEdit(registros);
    estoque_ = new QComboBox(registros);
    estoque_->addItems({QStringLiteral("ESTOQUE TOTAL"), QStringLiteral("ESTOQUE PARCIAL")});
    lr->addRow(QStringLiteral("Data Inicial"), deRegistros_);
    lr->addRow(QStringLiteral("Data Final"), ateRegistros_);
    lr->addRow(QStringLiteral("  Informações de estoque  "), estoque_);
    lr->addRow(new QLabel(QStringLiteral("F4 - Executar     ESC - Retornar"), registros));
    paginas_->addWidget(registros);
    setMinimumSize(480, 520);
}

void TfrmMenuFiscal::abraPagina(int codigo) {
    opcao_ = codigo;
    for (QLineEdit* e : {de_, ate_, inicial_, final_}) e->clear();
    ate_->setText(ReturnDataAtual());
    tipo_->setEnabled(codigo == 1);
    destino_->setEnabled(codigo == 1);
    inicial_->setEnabled(codigo == 1 || codigo == 3);
    final_->setEnabled(codigo == 1 || codigo == 3);
    cotepe_->setVisible(false);
    paginas_->setCurrentIndex(1);
    de_->setFocus();
}

void TfrmMenuFiscal::ExecuteOpcao() {
    const int linha = lista_->currentRow();
    if (linha < 0 || linha >= logica_.opcoes().size()) return;
    const int codigo = logica_.opcoes()[linha].codigo;
    if ((codigo >= 1 && codigo <= 3) || codigo == MenuFiscal::CodigoManutencaoBombas) {
        abraPagina(codigo);
    } else if (codigo == 10) {
        logica_.ExecuteOpcao(codigo);
        opcao_ = codigo;
        deRegistros_->clear();
        ateRegistros_->setText(ReturnDataAtual());
        estoque_->setCurrentIndex(0);
        paginas_->setCurrentIndex(2);
        deRegistros_->setFocus();
    } else {
        logica_.ExecuteOpcao(codigo);
    }
}

void TfrmMenuFiscal::F4() {
    if (paginas_->currentIndex() == 2) {
        setEnabled(false);
        logica_.RegistrosDoPAF(AjusteData(deRegistros_->text()), AjusteData(ateRegistros_->text()),
                               estoque_->currentIndex() == 1);
        setEnabled(true);
        return;
    }
    if (paginas_->currentIndex() != 1) return;
    const QString de = AjusteData(de_->text()), ate = AjusteData(ate_->text());
    const QChar tipo = tipo_->currentIndex() == 0 ? QChar('c') : QChar('s');
    if (opcao_ == 1) logica_.LeituraMemoriaFiscalData(de, ate, tipo, destino_->currentIndex() == 1, cotepe_->isChecked());
    else if (opcao_ == 2) logica_.ArquivoMF(de, ate);
    else if (opcao_ == 3) logica_.ArquivoMFDData(de, ate);
    else if (opcao_ == MenuFiscal::CodigoManutencaoBombas) logica_.ManutencaoBombas(de, ate);
}

void TfrmMenuFiscal::F5() {
    if (paginas_->currentIndex() != 1) return;
    const int a = inicial_->text().toInt(), b = final_->text().toInt();
    const QChar tipo = tipo_->currentIndex() == 0 ? QChar('c') : QChar('s');
    if (opcao_ == 1) logica_.LeituraMemoriaFiscalReducao(a, b, tipo, destino_->currentIndex() == 1);
    else if (opcao_ == 3) logica_.ArquivoMFDCOO(a, b);
}

// Home and End go to the first and the last option (the grid alone would move along the row).
bool TfrmMenuFiscal::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lista_ && evento->type() == QEvent::KeyPress && lista_->rowCount() > 0) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_End || tecla == Qt::Key_Home) {
            const int linha = tecla == Qt::Key_End ? lista_->rowCount() - 1 : 0;
            lista_->setCurrentCell(linha, 0);
            lista_->selectRow(linha);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmMenuFiscal::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_Escape:
        if (paginas_->currentIndex() != 0) {
            paginas_->setCurrentIndex(0);
            lista_->setFocus();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (paginas_->currentIndex() == 0) {
            ExecuteOpcao();
            return;
        }
        focusNextChild();
        return;
    case Qt::Key_F4:
        F4();
        return;
    case Qt::Key_F5:
        F5();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(evento);
}
