#include "pumps/forms/frmautomacao_cfg_canaisalistar.h"

#include "common/operador.h"
#include "common/texto.h"
#include "pumps/config_modulo.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

bool TfrmAutomacao_CFG_CanaisaListar::Execute(int canais, QString& mascara) {
    TfrmAutomacao_CFG_CanaisaListar tela(canais, mascara);
    tela.mostre();
    if (operador().exibaModal(tela, QLatin1String(NomeForma)) != QDialog::Accepted) return false;
    mascara = tela.logica().mascara();
    return true;
}

TfrmAutomacao_CFG_CanaisaListar::TfrmAutomacao_CFG_CanaisaListar(int canais, const QString& mascara, QWidget* pai)
    : QDialog(pai), logica_(std::make_unique<TelaCanaisExibir>(canais, mascara)) {
    setObjectName(QLatin1String(NomeForma));
    setMinimumSize(360, 420);
    auto* layout = new QVBoxLayout(this);
    grade_ = new QTableWidget(logica_->linhas(), 2, this);
    grade_->horizontalHeader()->hide();
    grade_->verticalHeader()->hide();
    grade_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grade_, 1);
    layout->addWidget(new QLabel(Utf8("ENTER/ESPAÇO: exibir ou ocultar    F4: gravar    ESC: cancelar"), this));
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this] { alterneAtual(); });
}

TfrmAutomacao_CFG_CanaisaListar::~TfrmAutomacao_CFG_CanaisaListar() = default;

void TfrmAutomacao_CFG_CanaisaListar::mostre() {
    for (int l = 0; l < grade_->rowCount(); ++l)
        for (int c = 0; c < 2; ++c) {
            const int canal = logica_->canal(l, c);
            auto* item = new QTableWidgetItem(canal > 0 ? Utf8("Canal No ") + QString::number(canal) : QString());
            if (canal > 0 && !logica_->exibido(canal)) {
                QFont f = item->font();
                f.setStrikeOut(true);
                item->setFont(f);
                item->setForeground(QColor(Qt::red));
            }
            grade_->setItem(l, c, item);
        }
    setWindowTitle(logica_->legenda());
}

void TfrmAutomacao_CFG_CanaisaListar::alterneAtual() {
    logica_->alterne(logica_->canal(grade_->currentRow(), grade_->currentColumn()));
    mostre();
}

void TfrmAutomacao_CFG_CanaisaListar::keyPressEvent(QKeyEvent* evento) {
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    switch (evento->key()) {
    case Qt::Key_F4:
        if (!mods) accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: alterneAtual(); return;
    default: QDialog::keyPressEvent(evento);
    }
}
