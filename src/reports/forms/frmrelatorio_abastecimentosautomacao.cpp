#include "reports/forms/frmrelatorio_abastecimentosautomacao.h"

#include "reports/forms/abastecimentos_automacao_tela.h"

#include "common/operador.h"
#include "common/texto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* campo(QWidget* pai, const QString& mascara = {}) {
    auto* e = new QLineEdit(pai);
    if (!mascara.isEmpty()) e->setInputMask(mascara);
    return e;
}

void filtreTeclas(QLineEdit* e, const char* padrao) {
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(padrao)), e));
}

}  // namespace

TfrmRelatorio_AbastecimentosAutomacao::TfrmRelatorio_AbastecimentosAutomacao()
    : logica_(std::make_unique<TelaAbastecimentosAutomacao>()) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("   Pesquisa de abastecimentos realizados"));
    setMinimumSize(760, 560);
    // Wide enough for every column when the screen allows it.
    resize(1010, 640);
    auto* raiz = new QVBoxLayout(this);

    pnPeriodo_ = new QWidget(this);
    auto* g = new QGridLayout(pnPeriodo_);
    dataInicial_ = campo(pnPeriodo_, QStringLiteral("99/99/9999"));
    horaInicial_ = campo(pnPeriodo_, QStringLiteral("99:99"));
    dataFinal_ = campo(pnPeriodo_, QStringLiteral("99/99/9999"));
    horaFinal_ = campo(pnPeriodo_, QStringLiteral("99:99"));
    g->addWidget(new QLabel(QStringLiteral("Data inicial"), pnPeriodo_), 0, 0);
    g->addWidget(dataInicial_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Hora inicial"), pnPeriodo_), 0, 2);
    g->addWidget(horaInicial_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Data final"), pnPeriodo_), 1, 0);
    g->addWidget(dataFinal_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Hora final"), pnPeriodo_), 1, 2);
    g->addWidget(horaFinal_, 1, 3);
    btnProcessar_ = new QPushButton(QStringLiteral("F4 - Processar"), pnPeriodo_);
    g->addWidget(btnProcessar_, 0, 4, 2, 1);
    raiz->addWidget(pnPeriodo_);

    pnFiltro_ = new QWidget(this);
    auto* f = new QGridLayout(pnFiltro_);
    volumeDe_ = campo(pnFiltro_);
    volumeAte_ = campo(pnFiltro_);
    precoDe_ = campo(pnFiltro_);
    precoAte_ = campo(pnFiltro_);
    bico_ = campo(pnFiltro_);
    numeroNF_ = campo(pnFiltro_);
    for (QLineEdit* e : {volumeDe_, volumeAte_, precoDe_, precoAte_}) filtreTeclas(e, "[0-9.,]*");
    for (QLineEdit* e : {bico_, numeroNF_}) filtreTeclas(e, "[0-9]*");
    vendedor_ = new QComboBox(pnFiltro_);
    f->addWidget(new QLabel(QStringLiteral("Volume de"), pnFiltro_), 0, 0);
    f->addWidget(volumeDe_, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("até"), pnFiltro_), 0, 2);
    f->addWidget(volumeAte_, 0, 3);
    f->addWidget(new QLabel(QStringLiteral("Valor de"), pnFiltro_), 1, 0);
    f->addWidget(precoDe_, 1, 1);
    f->addWidget(new QLabel(QStringLiteral("até"), pnFiltro_), 1, 2);
    f->addWidget(precoAte_, 1, 3);
    f->addWidget(new QLabel(QStringLiteral("Bico"), pnFiltro_), 0, 4);
    f->addWidget(bico_, 0, 5);
    f->addWidget(new QLabel(Utf8("Número NF"), pnFiltro_), 1, 4);
    f->addWidget(numeroNF_, 1, 5);
    f->addWidget(new QLabel(QStringLiteral("Vendedor"), pnFiltro_), 2, 0);
    f->addWidget(vendedor_, 2, 1, 1, 5);
    btnFiltro_ = new QPushButton(QStringLiteral("F5 - Filtro"), pnFiltro_);
    f->addWidget(btnFiltro_, 0, 6, 3, 1);
    raiz->addWidget(pnFiltro_);

    const QStringList titulos = TitulosAbastecimentosAutomacao();
    bLista_ = new QTableWidget(0, int(titulos.size()), this);
    bLista_->setObjectName(QStringLiteral("bLista"));
    bLista_->setHorizontalHeaderLabels(titulos);
    bLista_->verticalHeader()->hide();
    bLista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    bLista_->setSelectionMode(QAbstractItemView::SingleSelection);
    bLista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bLista_->setWordWrap(false);
    const int larguras[] = {146, 206, 42, 59, 88, 71, 60, 118, 82, 82};
    for (int c = 0; c < 10; ++c) bLista_->setColumnWidth(c, larguras[c]);
    bLista_->setColumnHidden(10, true);
    bLista_->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #10324C; color: white; }"));
    raiz->addWidget(bLista_, 1);

    btnCancel_ = new QPushButton(QStringLiteral("ESC - Retornar"), this);
    raiz->addWidget(btnCancel_, 0, Qt::AlignRight);

    for (QLineEdit* e : {dataInicial_, horaInicial_, dataFinal_, horaFinal_, volumeDe_, volumeAte_, precoDe_, precoAte_, bico_,
                         numeroNF_})
        e->installEventFilter(this);
    vendedor_->installEventFilter(this);
    bLista_->installEventFilter(this);
    for (QLineEdit* e : {dataInicial_, horaInicial_, dataFinal_, horaFinal_})
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (atualizando_) return;
            leiaCampos();
            logica_->PeriodoAlterado();
            atualize();
        });
    connect(btnProcessar_, &QPushButton::clicked, this, [this] { btnProcessarClick(); });
    connect(btnFiltro_, &QPushButton::clicked, this, [this] { btnFiltroClick(); });
    connect(btnCancel_, &QPushButton::clicked, this, [this] { accept(); });

    logica_->FormShow();
    atualize();
}

TfrmRelatorio_AbastecimentosAutomacao::~TfrmRelatorio_AbastecimentosAutomacao() = default;

void TfrmRelatorio_AbastecimentosAutomacao::leiaCampos() {
    TelaAbastecimentosAutomacao& l = *logica_;
    l.DataInicial = dataInicial_->text();
    l.HoraInicial = horaInicial_->text();
    l.DataFinal = dataFinal_->text();
    l.HoraFinal = horaFinal_->text();
    l.VolumeDe = volumeDe_->text();
    l.VolumeAte = volumeAte_->text();
    l.PrecoDe = precoDe_->text();
    l.PrecoAte = precoAte_->text();
    l.Bico = bico_->text();
    l.NumeroNF = numeroNF_->text();
    l.vendedorSelecionado = vendedor_->currentIndex();
}

void TfrmRelatorio_AbastecimentosAutomacao::atualize() {
    atualizando_ = true;
    const TelaAbastecimentosAutomacao& l = *logica_;
    dataInicial_->setText(l.DataInicial);
    horaInicial_->setText(l.HoraInicial);
    dataFinal_->setText(l.DataFinal);
    horaFinal_->setText(l.HoraFinal);
    volumeDe_->setText(l.VolumeDe);
    volumeAte_->setText(l.VolumeAte);
    precoDe_->setText(l.PrecoDe);
    precoAte_->setText(l.PrecoAte);
    bico_->setText(l.Bico);
    numeroNF_->setText(l.NumeroNF);
    vendedor_->clear();
    for (const auto& v : l.vendedores) vendedor_->addItem(v.nome, v.codigo);
    vendedor_->setCurrentIndex(l.vendedorSelecionado);
    pnPeriodo_->setEnabled(l.painelPeriodoHabilitado);
    pnFiltro_->setEnabled(l.painelFiltroHabilitado);
    // Filters that match nothing leave one blank row under the titles.
    bLista_->setRowCount(l.grade.isEmpty() ? 1 : int(l.grade.size()));
    bLista_->clearContents();
    const Qt::Alignment alinhamentos[] = {Qt::AlignCenter, Qt::AlignLeft,  Qt::AlignCenter, Qt::AlignCenter,
                                          Qt::AlignLeft,   Qt::AlignRight, Qt::AlignRight,  Qt::AlignRight,
                                          Qt::AlignRight,  Qt::AlignRight, Qt::AlignLeft};
    for (int r = 0; r < l.grade.size(); ++r) {
        // Windows colours 2169361 and 4995618, as BGR.
        const QColor fundo(r % 2 == 0 ? QColor(0x11, 0x1A, 0x21) : QColor(0x22, 0x39, 0x4C));
        for (int c = 0; c < l.grade.at(r).size() && c < bLista_->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(l.grade.at(r).at(c));
            item->setTextAlignment(alinhamentos[c] | Qt::AlignVCenter);
            item->setBackground(fundo);
            item->setForeground(Qt::white);
            bLista_->setItem(r, c, item);
        }
    }
    if (!l.grade.isEmpty()) bLista_->setCurrentCell(0, 0);
    atualizando_ = false;
    focalize();
}

void TfrmRelatorio_AbastecimentosAutomacao::focalize() {
    const QString& f = logica_->foco;
    QWidget* w = f == QLatin1String("HoraInicial") ? static_cast<QWidget*>(horaInicial_)
                 : f == QLatin1String("DataFinal") ? dataFinal_
                 : f == QLatin1String("HoraFinal") ? horaFinal_
                 : f == QLatin1String("Lista")     ? static_cast<QWidget*>(bLista_)
                                                   : dataInicial_;
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

void TfrmRelatorio_AbastecimentosAutomacao::btnProcessarClick() {
    leiaCampos();
    logica_->btnProcessarClick();
    atualize();
}

void TfrmRelatorio_AbastecimentosAutomacao::btnFiltroClick() {
    leiaCampos();
    logica_->btnFiltroClick();
    atualize();
}

bool TfrmRelatorio_AbastecimentosAutomacao::eventFilter(QObject* objeto, QEvent* evento) {
    TelaAbastecimentosAutomacao& l = *logica_;
    if (evento->type() == QEvent::FocusOut && objeto != bLista_ && objeto != vendedor_ && !atualizando_) {
        auto* e = qobject_cast<QLineEdit*>(objeto);
        leiaCampos();
        if (objeto == dataInicial_) l.DataInicialExit();
        else if (objeto == dataFinal_) l.DataFinalExit();
        else if (objeto == horaInicial_) l.HoraInicialExit();
        else if (objeto == horaFinal_) l.HoraFinalExit();
        else if (objeto == volumeDe_) l.VolumeExit(l.VolumeDe);
        else if (objeto == volumeAte_) l.VolumeExit(l.VolumeAte);
        else if (objeto == precoDe_) l.PrecoExit(l.PrecoDe);
        else if (objeto == precoAte_) l.PrecoExit(l.PrecoAte);
        const QString novo = objeto == dataInicial_ ? l.DataInicial : objeto == dataFinal_ ? l.DataFinal
                             : objeto == horaInicial_ ? l.HoraInicial : objeto == horaFinal_ ? l.HoraFinal
                             : objeto == volumeDe_ ? l.VolumeDe : objeto == volumeAte_ ? l.VolumeAte
                             : objeto == precoDe_ ? l.PrecoDe : objeto == precoAte_ ? l.PrecoAte : e->text();
        atualizando_ = true;
        if (objeto == dataInicial_) horaInicial_->setText(l.HoraInicial);
        if (objeto == dataFinal_) horaFinal_->setText(l.HoraFinal);
        if (e->text() != novo) e->setText(novo);
        atualizando_ = false;
    } else if (evento->type() == QEvent::FocusIn && objeto == dataFinal_) {
        leiaCampos();
        l.DataFinalEnter();
        atualizando_ = true;
        dataFinal_->setText(l.DataFinal);
        atualizando_ = false;
    } else if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (objeto == bLista_ && (k->modifiers() & Qt::ControlModifier) && k->key() == Qt::Key_D) return true;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && objeto != bLista_) {
            if (objeto == horaFinal_) dataInicial_->setFocus();
            else focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_F5 || k->key() == Qt::Key_Escape) {
            FormKeyDown(k);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmRelatorio_AbastecimentosAutomacao::FormKeyDown(QKeyEvent* k) {
    if (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return;
    if (k->key() == Qt::Key_F4) {
        if (btnProcessar_->isEnabled() && pnPeriodo_->isEnabled()) btnProcessarClick();
    } else if (k->key() == Qt::Key_F5) {
        if (btnFiltro_->isEnabled() && pnFiltro_->isEnabled()) btnFiltroClick();
    } else if (k->key() == Qt::Key_Escape) {
        accept();
    }
}

void TfrmRelatorio_AbastecimentosAutomacao::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F4 || evento->key() == Qt::Key_F5 || evento->key() == Qt::Key_Escape) {
        FormKeyDown(evento);
        return;
    }
    QDialog::keyPressEvent(evento);
}

int TfrmRelatorio_AbastecimentosAutomacao::Execute() {
    static TfrmRelatorio_AbastecimentosAutomacao* instancia = nullptr;
    if (instancia) return 0;
    TfrmRelatorio_AbastecimentosAutomacao form;
    instancia = &form;
    const int r = operador().exibaModal(form, QLatin1String(NomeForma));
    instancia = nullptr;
    return r;
}
