#include "reports/folha_pdf.h"

#include "common/dialogs/formularios_status.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

FolhaPDF::FolhaPDF() = default;

FolhaPDF::~FolhaPDF() {
    if (pintor_ && pintor_->isActive()) pintor_->end();
}

bool FolhaPDF::Inicie(const QString& arquivo, double largura, double altura) {
    escritor_ = TfrmPDF::Escritor(arquivo);
    // Points as the painter's unit.
    escritor_->setResolution(72);
    const QMarginsF margens = TfrmPDF::Margens();
    escritor_->setPageLayout(QPageLayout(QPageSize(QSizeF(largura, altura), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, margens, QPageLayout::Point));
    larguraPagina_ = largura;
    margemEsquerda_ = margens.left();
    margemDireita_ = margens.right();
    margemTopo_ = margens.top();
    larguraPainel_ = largura - margens.left() - margens.right() - 2;
    alturaPainel_ = altura - margens.top() - margens.bottom() - 2;
    pintor_ = std::make_unique<QPainter>();
    return pintor_->begin(escritor_.get());
}

void FolhaPDF::NovaPagina() {
    y = 1;
    rotulos_.clear();
    linhas_.clear();
}

void FolhaPDF::Texto(double topo, double esquerda, double largura, int tamanho, bool negrito, Qt::Alignment alinhamento,
                     const QString& texto, const QColor& cor) {
    rotulos_ << Rotulo{topo, esquerda, largura, tamanho, negrito, alinhamento, texto, cor};
}

void FolhaPDF::Regua(double esquerda, double topo, double largura, const QColor& cor) {
    linhas_ << Linha{esquerda, topo, largura, cor};
}

void FolhaPDF::Caixa(double esquerda, double topo, double largura, double altura) {
    linhas_ << Linha{esquerda, topo, largura, Qt::black, altura, true};
}

void FolhaPDF::EmitaPagina() {
    Texto(AlturaPainel(), 1, LarguraPainel(), 6, false, Qt::AlignRight,
          QString::fromUtf8("(PÁG.") + QString::number(paginas_ + 1) + QLatin1Char(')'));
    imprima();
}

void FolhaPDF::EmitaPagina(int numero) {
    Texto(AlturaPainel(), 1, LarguraPainel(), 6, false, Qt::AlignRight,
          QString::fromUtf8("(PÁG. ") + QString::number(numero) + QLatin1Char(')'));
    imprima();
}

void FolhaPDF::imprima() {
    if (!pintor_ || !pintor_->isActive()) return;
    if (paginas_ > 0) escritor_->newPage();
    QPainter& p = *pintor_;
    p.save();
    // The panel sits one point inside the margins, where the painter's origin is.
    p.translate(1, 1);
    for (const Linha& l : linhas_) {
        p.setPen(l.cor);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(l.esquerda, l.topo, l.largura, l.moldura ? l.altura : 1));
    }
    for (const Rotulo& r : rotulos_) {
        QFont fonte(QStringLiteral("Arial"));
        fonte.setPointSizeF(r.tamanho);
        fonte.setBold(r.negrito);
        p.setFont(fonte);
        p.setPen(r.cor);
        // A label wider than its place grows away from its anchor, as a sized label does; it is never cut.
        p.drawText(QRectF(r.esquerda, r.topo, r.largura, r.tamanho * 1.5), int(r.alinhamento | Qt::AlignTop | Qt::TextDontClip),
                   r.texto);
    }
    p.restore();
    ++paginas_;
}

bool FolhaPDF::Termine() {
    if (!pintor_) return false;
    const bool ok = pintor_->isActive() && pintor_->end();
    pintor_.reset();
    escritor_.reset();
    return ok;
}
