#include "pumps/forms/frmqevo_acertoautomaticoencerrante.h"

#include "common/estado.h"
#include "common/operador.h"
#include "common/relogio.h"
#include "sales/tela_vendas.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

QLabel* rotuloProtecao(QWidget* pai, int pontos, bool negrito = true) {
    auto* r = new QLabel(pai);
    QFont f = r->font();
    f.setPointSize(pontos);
    f.setBold(negrito);
    r->setFont(f);
    r->setAlignment(Qt::AlignCenter);
    r->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    r->hide();
    return r;
}

}  // namespace

void TfrmQEVO_AcertoAutomaticoEncerrante::Execute() {
    const TelaVendas* tela = telaVendas();
    if (!ProtecaoTela::PodeExibir(tela && (tela->CupomAbertoNaTela() || tela->SubTotal() > Valor()), false)) return;
    TfrmQEVO_AcertoAutomaticoEncerrante painel;
    operador().exibaModal(painel, QLatin1String(NomeForma));
}

TfrmQEVO_AcertoAutomaticoEncerrante::TfrmQEVO_AcertoAutomaticoEncerrante()
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QString::fromLatin1(NomeForma));
    setWindowTitle(QStringLiteral("Acerto automático de encerrantes"));
    setStyleSheet(QStringLiteral("TfrmQEVO_AcertoAutomaticoEncerrante { background: black; }"));
    const QRect tela = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(tela);
    logica_.NomePosto = frmMain().NomeFantasia;
    logica_.ModoComanda = frmMain().ModoComanda;
    logica_.alturaTela = tela.height();
    comprador_ = rotuloProtecao(this, 24);
    comprador_->show();
    nomePosto_ = rotuloProtecao(this, 20);
    nomePosto_->setText(logica_.NomePosto);
    nomePosto_->setGeometry(0, 10, tela.width(), 40);
    diaSemana_ = rotuloProtecao(this, 28);
    consumo_ = rotuloProtecao(this, 36);
    consumo_->setWordWrap(true);
    rodape_ = rotuloProtecao(this, 10, false);
    rodape_->setText(QStringLiteral("PDV - Frente de caixa para postos de combustíveis"));
    rodape_->setGeometry(0, tela.height() - 40, tela.width(), 30);
    logica_.alturaComprador = comprador_->sizeHint().height();
    logica_.FormCreate();
    logica_.FormShow();
    timerComprador_ = new QTimer(this);
    connect(timerComprador_, &QTimer::timeout, this, [this] { tique(); });
    timerComprador_->start(logica_.intervalo());
    timerAtivacao_ = new QTimer(this);
    timerAtivacao_->setSingleShot(true);
    connect(timerAtivacao_, &QTimer::timeout, this, [this] {
        logica_.TimerAtivacaoProcesso();
        if (logica_.fechar()) saia(true);
    });
    timerAtivacao_->start(500);
    desenhe();
}

void TfrmQEVO_AcertoAutomaticoEncerrante::tique() {
    logica_.TimerCompradorTimer(relogio().agora());
    if (timerComprador_->interval() != logica_.intervalo()) timerComprador_->setInterval(logica_.intervalo());
    desenhe();
}

void TfrmQEVO_AcertoAutomaticoEncerrante::desenhe() {
    QFont f = comprador_->font();
    f.setPointSize(logica_.compradorFonte);
    comprador_->setFont(f);
    comprador_->setText(logica_.comprador);
    const int largura = width();
    const QSize s = comprador_->sizeHint();
    if (logica_.cena == ProtecaoTela::Cena::Hora)
        comprador_->setGeometry(0, (height() - s.height()) / 2, largura, s.height());
    else
        comprador_->setGeometry(0, logica_.compradorTopo, largura, s.height());
    diaSemana_->setText(logica_.diaSemana);
    diaSemana_->setGeometry(0, comprador_->y() - 60, largura, 50);
    diaSemana_->setVisible(logica_.diaSemanaVisivel);
    nomePosto_->setVisible(logica_.nomePostoVisivel);
    rodape_->setVisible(logica_.rodapeVisivel && logica_.linhaProdutoVisivel);
    consumo_->setText(QString(logica_.consumo).replace('\r', '\n'));
    consumo_->setGeometry(0, 80, largura, height() - 80);
    consumo_->setVisible(logica_.consumoVisivel);
}

void TfrmQEVO_AcertoAutomaticoEncerrante::saia(bool pedido) {
    if (!pedido) return;
    if (logica_.FormClose({})) {
        done(1);
        return;
    }
    timerAtivacao_->start(500);
}

void TfrmQEVO_AcertoAutomaticoEncerrante::keyPressEvent(QKeyEvent* evento) {
    if (FecharPeloSistema(evento)) return;
    const bool modificadores = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    logica_.FormKeyDown(modificadores);
    if (!evento->text().isEmpty() && evento->text().at(0).isPrint()) logica_.FormKeyPress();
    if (logica_.fechar()) saia(true);
}

void TfrmQEVO_AcertoAutomaticoEncerrante::mousePressEvent(QMouseEvent*) {
    logica_.FormClick();
    saia(true);
}
