#include "reports/forms/frmmediaconsumo.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

QPointer<TfrmMediaDeConsumoKmPorL> TfrmMediaDeConsumoKmPorL::atual_;

namespace {

QLabel* Rotulo(const QString& texto, int altura, bool negrito, const QString& cor, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; %3")
                         .arg(cor)
                         .arg(altura)
                         .arg(negrito ? QStringLiteral("font-weight: bold;") : QString()));
    return l;
}

QString Cor(TextosConsumo::Cor c) { return c == TextosConsumo::Cor::Amarelo ? QStringLiteral("yellow") : QStringLiteral("lime"); }

}  // namespace

TfrmMediaDeConsumoKmPorL* TfrmMediaDeConsumoKmPorL::instancia() { return atual_.data(); }

TfrmMediaDeConsumoKmPorL::TfrmMediaDeConsumoKmPorL(const QString& placa, const TextosConsumo& t, QWidget& tela)
    : QFrame(&tela), textos_(t) {
    setObjectName(QLatin1String(NomeForma));
    setWindowTitle(QStringLiteral("Média de consumo (Km/L/m3)"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("#TfrmMediaDeConsumoKmPorL { background: rgb(72,0,0); }"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 6, 4);
    v->setSpacing(2);
    auto* titulo = Rotulo(QStringLiteral("  Informe ao cliente o consumo médio de seu veículo"), 13, true,
                          QStringLiteral("white"), this);
    titulo->setAttribute(Qt::WA_StyledBackground);
    titulo->setStyleSheet(titulo->styleSheet() + QStringLiteral(" background: maroon;"));
    v->addWidget(titulo);
    auto* g = new QGridLayout;
    g->setContentsMargins(6, 0, 0, 0);
    g->addWidget(Rotulo(QStringLiteral("Placa :"), 21, false, QStringLiteral("white"), this), 0, 0);
    g->addWidget(Rotulo(placa.trimmed(), 21, true, QStringLiteral("aqua"), this), 0, 1);
    g->addWidget(Rotulo(QStringLiteral("Consumo atual:                            Km/L/m3"), 21, false,
                        QStringLiteral("white"), this),
                 1, 0);
    auto* atual = Rotulo(t.atual, 27, true, Cor(t.corAtual), this);
    atual->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(atual, 1, 1);
    if (t.comAnterior) {
        g->addWidget(Rotulo(t.linhaAnterior, 21, false, QStringLiteral("white"), this), 2, 0);
        auto* anterior = Rotulo(t.anterior, 27, true, QStringLiteral("white"), this);
        anterior->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(anterior, 2, 1);
    }
    v->addLayout(g);
    if (t.comAnterior && !t.variacao.isEmpty()) v->addWidget(Rotulo(t.variacao, 21, false, Cor(t.corVariacao), this));
    v->addStretch();
    setFixedSize(426, t.comAnterior ? 157 : 94);
    tempo_ = new QTimer(this);
    tempo_->setSingleShot(true);
    tempo_->setInterval(30000);
    connect(tempo_, &QTimer::timeout, this, &TfrmMediaDeConsumoKmPorL::TempoDeExibicaoTimer);
}

void TfrmMediaDeConsumoKmPorL::ShowMediaConsumo(const QString& Placa, QWidget& tela, const QWidget* lista,
                                                const Historico& historico) {
    if (atual_) return;
    if (Placa.trimmed() == QLatin1String("-") || !historico) return;
    QStringList linhas;
    if (!historico(Placa, 10, linhas)) return;
    ConsumoPlaca consumo;
    if (!CalculeConsumo(linhas, consumo)) return;
    const TextosConsumo t = MonteTextosConsumo(consumo);
    if (!t.exibir) return;
    auto* caixa = new TfrmMediaDeConsumoKmPorL(Placa, t, tela);
    atual_ = caixa;
    // Left of the item list, its lower edge 150 below the list's top.
    const QRect r = lista ? QRect(lista->mapTo(&tela, QPoint(0, 0)), lista->size()) : tela.rect();
    caixa->move(qMax(0, r.left() - 10 - caixa->width()), qMax(0, r.top() - caixa->height() + 150));
    caixa->show();
    caixa->raise();
    caixa->tempo_->start();
}

void TfrmMediaDeConsumoKmPorL::TempoDeExibicaoTimer() {
    tempo_->stop();
    close();
}
