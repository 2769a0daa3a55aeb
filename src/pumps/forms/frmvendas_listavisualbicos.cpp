#include "pumps/forms/frmvendas_listavisualbicos.h"

#include "common/valores.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* rotulo(QWidget* pai, int tamanho, bool negrito, Qt::Alignment alinhamento) {
    auto* l = new QLabel(pai);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(tamanho);
    f.setBold(negrito);
    l->setFont(f);
    l->setAlignment(alinhamento);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    l->hide();
    return l;
}

}  // namespace

TfrmVendas_ListaVisualBicos::TfrmVendas_ListaVisualBicos(QWidget* pai) : QWidget(pai) {
    setObjectName(QStringLiteral("TfrmVendas_ListaVisualBicos"));
    setMinimumWidth(LarguraCelula * 4);
    setStyleSheet(QStringLiteral("TfrmVendas_ListaVisualBicos { background: #1E2A38; }"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(2, 2, 2, 2);
    raiz->setSpacing(2);
    ocupado_ = rotulo(this, 10, false, Qt::AlignCenter);
    ocupado_->setFixedSize(10, 10);
    ocupado_->setToolTip(QStringLiteral("Processando"));
    ocupado_->setStyleSheet(QStringLiteral("background: lime;"));
    raiz->addWidget(ocupado_, 0, Qt::AlignRight);
    semConexao_ = new QWidget(this);
    semConexao_->setStyleSheet(QStringLiteral("background: maroon; color: white;"));
    auto* ls = new QVBoxLayout(semConexao_);
    auto* aviso = new QLabel(QStringLiteral("PERDA DE CONEXÃO\rATENÇÃO\rO sistema não consegue comu- nicar com o banco de "
                                            "dados de abastecimentos (automação).\rAVISE AO GERENTE RESPONSÁVEL O "
                                            "OCORRIDO"),
                             semConexao_);
    aviso->setWordWrap(true);
    ls->addWidget(aviso);
    semConexao_->hide();
    raiz->addWidget(semConexao_);
    automatico_ = rotulo(this, 11, true, Qt::AlignCenter);
    automatico_->setObjectName(QStringLiteral("pnAutomatico"));
    automatico_->setWordWrap(true);
    automatico_->setStyleSheet(QStringLiteral("background: navy; color: yellow; padding: 4px;"));
    raiz->addWidget(automatico_);
    grade_ = new QGridLayout;
    grade_->setSpacing(0);
    raiz->addLayout(grade_);
    raiz->addStretch(1);
    for (int i = 0; i < MaximoTiles; ++i) {
        Tile& t = tiles_[size_t(i)];
        // Each tile lays out its own labels, so the number and the value are never cut.
        t.celula = new QWidget(this);
        t.celula->setObjectName(QStringLiteral("Bico%1").arg(i + 1));
        t.celula->setMinimumWidth(LarguraCelula);
        auto* lt = new QVBoxLayout(t.celula);
        lt->setContentsMargins(0, 0, 0, 0);
        lt->setSpacing(0);
        t.numero = rotulo(t.celula, 16, true, Qt::AlignCenter);
        t.numero->setText(QStringLiteral("%1").arg(i + 1, 2, 10, QChar('0')));
        t.numero->show();
        t.imagem = rotulo(t.celula, 10, false, Qt::AlignCenter);
        t.imagem->setFixedSize(32, 38);
        t.imagem->setCursor(Qt::PointingHandCursor);
        t.imagem->installEventFilter(this);
        t.imagem->setProperty("bico", i + 1);
        t.imagem->show();
        // The count of pending fuelings sits in the picture's lower corner.
        auto* li = new QVBoxLayout(t.imagem);
        li->setContentsMargins(1, 1, 1, 1);
        t.qtde = rotulo(t.imagem, 11, false, Qt::AlignLeft | Qt::AlignBottom);
        t.qtde->show();
        li->addWidget(t.qtde, 1);
        t.ultimoValor = rotulo(t.celula, 10, true, Qt::AlignCenter);
        t.ultimoValor->show();
        lt->addWidget(t.numero);
        lt->addWidget(t.imagem, 0, Qt::AlignHCenter);
        lt->addWidget(t.ultimoValor);
        t.celula->hide();
    }
    timer_ = new QTimer(this);
    timer_->setInterval(5000);
    connect(timer_, &QTimer::timeout, this, [this] { logica_.TimerAtualizacaoTimer(); });
    logica_.aoMudar = [this] { atualize(); };
    PosicioneBicos();
}

TfrmVendas_ListaVisualBicos::~TfrmVendas_ListaVisualBicos() { logica_.aoMudar = nullptr; }

void TfrmVendas_ListaVisualBicos::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (mostrado_) return;
    mostrado_ = true;
    logica_.FormShow();
    timer_->start();
    PosicioneBicos();
}

void TfrmVendas_ListaVisualBicos::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    PosicioneBicos();
}

void TfrmVendas_ListaVisualBicos::PosicioneBicos() {
    // Tile n in cell n in reading order, also when some tiles are hidden: the gaps of missing
    // nozzles stay visible.
    int colunas = (width() - 4) / LarguraCelula;
    if (colunas <= 0) colunas = 5;
    int ultimo = 0;
    for (int i = 0; i < MaximoTiles; ++i)
        if (!tiles_[size_t(i)].celula->isHidden()) ultimo = i + 1;
    if (colunas == colunas_ && ultimo == ultimo_) return;
    colunas_ = colunas;
    ultimo_ = ultimo;
    for (const Tile& t : tiles_) grade_->removeWidget(t.celula);
    for (int c = 0; c < grade_->columnCount(); ++c) grade_->setColumnMinimumWidth(c, 0);
    for (int i = 0; i < MaximoTiles; ++i) grade_->addWidget(tiles_[size_t(i)].celula, i / colunas, i % colunas, Qt::AlignTop);
    for (int c = 0; c < std::min(colunas, ultimo); ++c) grade_->setColumnMinimumWidth(c, LarguraCelula);
}

bool TfrmVendas_ListaVisualBicos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonRelease) {
        const QVariant bico = objeto->property("bico");
        if (bico.isValid()) logica_.FiltreBico(bico.toInt());
    }
    return QWidget::eventFilter(objeto, evento);
}

void TfrmVendas_ListaVisualBicos::atualize() {
    for (Tile& t : tiles_) t.celula->hide();
    for (const BicoPainel& b : logica_.bicos()) {
        if (b.Numero < 1 || b.Numero > MaximoTiles) continue;  // no tile beyond 50
        Tile& t = tiles_[size_t(b.Numero - 1)];
        t.numero->setStyleSheet(b.Status == u'F' ? QStringLiteral("color: red; background: transparent;")
                                                 : QStringLiteral("color: silver; background: transparent;"));
        t.imagem->setToolTip(b.Identificacao);
        const bool pendentes = b.QtdePendentes > 0;
        t.imagem->setStyleSheet(pendentes ? QStringLiteral("background: #E0A000; border-radius: 4px;")
                                          : QStringLiteral("background: #3A4A5C; border-radius: 4px;"));
        t.qtde->setText(pendentes ? QString::number(b.QtdePendentes) : QString());
        t.ultimoValor->setText(b.UltimoValor > Valor() ? ValorToTexto(b.UltimoValor) : QString());
        // A nozzle whose fuelings are all paid keeps its last value as history, greyed, so it is
        // never read as a fueling still to pay.
        t.ultimoValor->setStyleSheet(pendentes ? QStringLiteral("color: white; background: transparent;")
                                               : QStringLiteral("color: #7F8C99; background: transparent;"));
        t.ultimoValor->setToolTip(pendentes || b.UltimoValor <= Valor() ? QString()
                                                                        : QStringLiteral("Último abastecimento, já pago"));
        t.celula->show();
    }
    ocupado_->setVisible(logica_.Ocupado);
    semConexao_->setVisible(logica_.SemConexaoBDAut);
    automatico_->setText(logica_.MensagemAutomatico + '\n' + logica_.InfoAutomatico);
    automatico_->setVisible(logica_.Automatico);
    if (logica_.Automatico) automatico_->repaint();
    PosicioneBicos();
}
