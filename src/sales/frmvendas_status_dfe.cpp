// The sales screen's panels of the links: the electronic-document status (what the link worked
// out from the spooler's row, copied onto labels; the screen asks for a refresh every few
// seconds), the back office's data update notice and the wait on the file-based PDV server.
#include "sales/frmvendas_main.h"

#include "common/controles.h"
#include "common/estado.h"
#include "dfe/fila/dfe_estacao.h"
#include "server/links/painel_dfe.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// How often the spooler's row is read while the screen is up.
constexpr int IntervaloStatusDFe = 10000;

QString corCss(const QColor& cor) { return cor.name(QColor::HexRgb); }

}  // namespace

void TfrmVendas_Main::monteStatusDFe() {
    pnDFe_Status_ = new QFrame(this);
    pnDFe_Status_->setObjectName(QStringLiteral("pnDFe_Status"));
    pnDFe_Status_->setFocusPolicy(Qt::NoFocus);
    pnDFe_Status_->setStyleSheet(QStringLiteral("QFrame#pnDFe_Status { background: #202020; }"));
    pnDFe_Status_->setFixedHeight(67);
    auto* linha = new QHBoxLayout(pnDFe_Status_);
    linha->setContentsMargins(6, 2, 6, 2);
    linha->setSpacing(8);

    // The documents still to send: only shown when there are any.
    pnNFCe_Contingencia_ = new QFrame(pnDFe_Status_);
    pnNFCe_Contingencia_->setObjectName(QStringLiteral("pnNFCe_Contingencia"));
    auto* lc = new QVBoxLayout(pnNFCe_Contingencia_);
    lc->setContentsMargins(4, 0, 4, 0);
    QLabel* qde = crieRotulo(QStringLiteral("0"), pnNFCe_Contingencia_, 16, true);
    qde->setObjectName(QStringLiteral("pnNFCe_Contingencia_QdeNotas"));
    qde->setAlignment(Qt::AlignCenter);
    lc->addWidget(qde);
    pnNFCe_Contingencia_->hide();
    linha->addWidget(pnNFCe_Contingencia_);

    pnDFe_Status_Pages_ = new QStackedWidget(pnDFe_Status_);
    pnDFe_Status_Pages_->setObjectName(QStringLiteral("pnDFe_Status_Pages"));
    const auto pagina = [this](std::initializer_list<std::pair<const char*, const char*>> campos) {
        auto* p = new QWidget(pnDFe_Status_Pages_);
        auto* g = new QGridLayout(p);
        g->setContentsMargins(0, 0, 0, 0);
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(0);
        int i = 0;
        for (const auto& [titulo, nome] : campos) {
            g->addWidget(crieRotulo(QString::fromUtf8(titulo), p, 8), i / 2, (i % 2) * 2);
            QLabel* valor = crieRotulo(QString(), p, 8, true);
            valor->setObjectName(QLatin1String(nome));
            g->addWidget(valor, i / 2, (i % 2) * 2 + 1);
            ++i;
        }
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        return p;
    };
    QWidget* nfce = pagina({{"Spooler:", "pnNFCe_Status_Spooler"},
                            {"Série:", "pnNFCe_Status_Serie"},
                            {"Impressora:", "pnNFCe_Status_Impressora"},
                            {"Ambiente:", "pnNFCe_Status_Ambiente"},
                            {"Modo:", "pnNFCe_Modo"},
                            {"Motivo:", "pnNFCe_Motivo_Contingencia"}});
    rotuloDFe(QStringLiteral("pnNFCe_Motivo_Contingencia"))->setWordWrap(true);
    QWidget* sat = pagina({{"Spooler:", "pnDFe_Status_SATSpooler"},
                           {"Nº série:", "pnDFe_Status_SATNumeroSerie"},
                           {"Fabricante:", "pnDFe_Status_SATFabricante"},
                           {"Impressora:", "pnDFe_Status_SATImpressora"},
                           {"Status:", "pnDFe_Status_SATStatus"}});
    pnDFe_Status_Pages_->addWidget(nfce);
    pnDFe_Status_Pages_->addWidget(sat);
    linha->addWidget(pnDFe_Status_Pages_, 1);

    const EstadoMain& e = frmMain();
    const bool dfe = e.ModoNFCe() || e.ModoSAT();
    pnDFe_Status_->setVisible(dfe);
    if (!dfe) return;
    pnDFe_Status_Pages_->setCurrentIndex(e.ModoSAT() ? 1 : 0);
    timerStatusDFe_ = new QTimer(this);
    timerStatusDFe_->setInterval(IntervaloStatusDFe);
    connect(timerStatusDFe_, &QTimer::timeout, this, [] { DFe_AtualizePainelEstacao(); });
    timerStatusDFe_->start();
    // The first reading as soon as the screen is up.
    QTimer::singleShot(0, this, [] { DFe_AtualizePainelEstacao(); });
}

QLabel* TfrmVendas_Main::rotuloDFe(const QString& nome) const {
    return pnDFe_Status_ ? pnDFe_Status_->findChild<QLabel*>(nome) : nullptr;
}

void TfrmVendas_Main::MostrePainelDFe(const PainelDFe& p) {
    if (!pnDFe_Status_) return;
    const auto texto = [this](const char* nome, const QString& valor) {
        if (QLabel* l = rotuloDFe(QLatin1String(nome))) l->setText(valor);
    };
    pnDFe_Status_Pages_->setCurrentIndex(p.pagina);
    QLabel* qde = rotuloDFe(QStringLiteral("pnNFCe_Contingencia_QdeNotas"));
    qde->setText(p.contador);
    DefinaEstilo(qde, QStringLiteral("color: %1; background: transparent;").arg(corCss(p.corContador)));
    pnNFCe_Contingencia_->setVisible(p.contadorVisivel);
    pnNFCe_Contingencia_->setToolTip(p.dicaContador);
    if (p.pagina == 0) {
        texto("pnNFCe_Status_Spooler", p.spooler);
        texto("pnNFCe_Status_Serie", p.serie);
        texto("pnNFCe_Status_Impressora", p.impressora);
        texto("pnNFCe_Status_Ambiente", p.ambiente);
        QLabel* modo = rotuloDFe(QStringLiteral("pnNFCe_Modo"));
        modo->setText(p.modo);
        modo->setToolTip(p.dicaModo);
        DefinaEstilo(modo, QStringLiteral("color: %1; background: transparent;").arg(corCss(p.corModo)));
        texto("pnNFCe_Motivo_Contingencia", p.motivoContingencia);
    } else {
        texto("pnDFe_Status_SATSpooler", p.spooler);
        texto("pnDFe_Status_SATNumeroSerie", p.numeroSerieSAT);
        texto("pnDFe_Status_SATFabricante", p.fabricanteSAT);
        texto("pnDFe_Status_SATImpressora", p.impressora);
        texto("pnDFe_Status_SATStatus", p.estadoSAT);
    }
    // Homologation: the panel maroon, the mode caption red.
    DefinaEstilo(pnDFe_Status_, QStringLiteral("QFrame#pnDFe_Status { background: %1; }")
                                    .arg(p.homologacao ? QStringLiteral("#800000") : QStringLiteral("#202020")));
    if (p.homologacao) DefinaEstilo(modo_, QStringLiteral("color: white; background: red; padding: 2px 10px;"));
    pnDFe_Status_->setFixedHeight(p.alturaStatus);
}

void TfrmVendas_Main::MostreAvisoAtualizacao(bool ativo) {
    PDV_lPemuInfo_->setVisible(ativo);
    // A long request holds the main thread: the notice is painted before it starts.
    if (ativo) PDV_lPemuInfo_->repaint();
}

void TfrmVendas_Main::MostreEsperaServidor(bool mostrar, const QString& texto) {
    pnEsperaServidor_->setText(texto);
    pnEsperaServidor_->setVisible(mostrar);
    if (mostrar) pnEsperaServidor_->repaint();
}
