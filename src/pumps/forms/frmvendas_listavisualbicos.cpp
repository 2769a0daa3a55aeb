#include "pumps/forms/frmvendas_listavisualbicos.h"

#include "common/valores.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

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
    setMinimumWidth(230);
    setStyleSheet(QStringLiteral("TfrmVendas_ListaVisualBicos { background: #1E2A38; }"));
    for (int i = 0; i < MaximoTiles; ++i) {
        Tile& t = tiles_[size_t(i)];
        t.numero = rotulo(this, 16, true, Qt::AlignRight);
        t.numero->setText(QStringLiteral("%1").arg(i + 1, 2, 10, QChar('0')));
        t.imagem = rotulo(this, 10, false, Qt::AlignCenter);
        t.imagem->setFixedSize(32, 38);
        t.imagem->setCursor(Qt::PointingHandCursor);
        t.imagem->installEventFilter(this);
        t.imagem->setProperty("bico", i + 1);
        t.qtde = rotulo(this, 11, false, Qt::AlignRight);
        t.ultimoValor = rotulo(this, 10, true, Qt::AlignCenter);
    }
    ocupado_ = rotulo(this, 10, false, Qt::AlignCenter);
    ocupado_->setFixedSize(10, 10);
    ocupado_->setToolTip(QStringLiteral("Processando"));
    ocupado_->setStyleSheet(QStringLiteral("background: lime;"));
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
    timer_ = new QTimer(this);
    timer_->setInterval(5000);
    connect(timer_, &QTimer::timeout, this, [this] { logica_.TimerAtualizacaoTimer(); });
    logica_.aoMudar = [this] { atualize(); };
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
    int colunas = width() / 44;
    if (colunas == 0) colunas = 5;
    const int margem = width() / 2 - (colunas * 44) / 2 - 2;
    for (int i = 0; i < MaximoTiles; ++i) {
        const Tile& t = tiles_[size_t(i)];
        if (!t.numero->isVisible()) continue;
        const int x = margem + (i % colunas) * 44, y = (i / colunas) * 60;
        t.numero->setGeometry(x + 19 - 10, y, 30, 16);
        t.imagem->move(x + 5, y + 8);
        t.qtde->setGeometry(x - 2, y + 26, 20, 14);
        t.ultimoValor->setGeometry(x, y + 41, 44, 14);
    }
    semConexao_->setGeometry(5, 1, qMax(200, width() - 10), 160);
}

bool TfrmVendas_ListaVisualBicos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonRelease) {
        const QVariant bico = objeto->property("bico");
        if (bico.isValid()) logica_.FiltreBico(bico.toInt());
    }
    return QWidget::eventFilter(objeto, evento);
}

void TfrmVendas_ListaVisualBicos::atualize() {
    for (Tile& t : tiles_) {
        t.numero->hide();
        t.imagem->hide();
        t.qtde->hide();
        t.ultimoValor->hide();
    }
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
        for (QLabel* l : {t.numero, t.imagem, t.qtde, t.ultimoValor}) l->show();
    }
    ocupado_->setVisible(logica_.Ocupado);
    semConexao_->setVisible(logica_.SemConexaoBDAut);
    PosicioneBicos();
}
