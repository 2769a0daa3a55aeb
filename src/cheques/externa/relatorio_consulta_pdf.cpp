// The consultation report drawn on PDF pages: a header on every page, bands in the grade's
// colours, tables whose title and columns come again on the page where they go on.
#include "cheques/externa/respostas_consulta.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr double Largura = 595, Altura = 842, Margem = 28;
constexpr double AlturaLinha = 14, AlturaFaixa = 16, Rodape = 20, MinimoRestante = 50;

class Pagina {
public:
    Pagina(QPdfWriter& escritor, QPainter& p, const RelatorioConsulta& r) : escritor_(escritor), p_(p), r_(r) {
        cores_ = CoresDoGrau(r.grau);
    }
    int paginas() const { return paginas_; }

    void inicie() {
        if (paginas_ > 0) {
            rodape();
            escritor_.newPage();
        }
        ++paginas_;
        y_ = 0;
        texto(0, util(), 7, false, Qt::AlignLeft, QStringLiteral("CÓDIGO DA CONSULTA: ") + QString::number(r_.codigo).rightJustified(8, u'0'));
        y_ += 10;
        texto(0, util(), 12, true, Qt::AlignHCenter, r_.titulo);
        y_ += 16;
        texto(0, util(), 7, false, Qt::AlignLeft, r_.geradoEm);
        y_ += 10;
        p_.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        p_.drawLine(QPointF(0, y_), QPointF(util(), y_));
        y_ += 6;
    }
    void termine() { rodape(); }
    void quebreSePreciso() {
        if (altura() - Rodape - y_ < MinimoRestante) inicie();
    }
    void faixa(const QString& titulo) {
        p_.fillRect(QRectF(0, y_, util(), AlturaFaixa), cores_.faixa);
        texto(4, util() - 8, 9, true, Qt::AlignLeft, titulo, cores_.tituloFaixa, AlturaFaixa);
        y_ += AlturaFaixa + 2;
    }
    void par(const QString& rotulo, const QString& valor) {
        const double larguraRotulo = 150;
        p_.fillRect(QRectF(0, y_, larguraRotulo, AlturaLinha - 1), cores_.rotulo);
        texto(3, larguraRotulo - 6, 8, true, Qt::AlignLeft, rotulo);
        texto(larguraRotulo + 4, util() - larguraRotulo - 4, 8, false, Qt::AlignLeft, valor);
        y_ += AlturaLinha;
    }
    void linha(const QString& t) {
        texto(3, util() - 6, 8, false, Qt::AlignLeft, t);
        y_ += AlturaLinha;
    }
    void colunas(const QStringList& c) {
        const double w = util() / qMax<qsizetype>(1, c.size());
        for (int i = 0; i < c.size(); ++i) {
            p_.fillRect(QRectF(i * w, y_, w - 1, AlturaLinha - 1), cores_.rotulo);
            texto(i * w + 2, w - 4, 7, true, Qt::AlignLeft, c[i]);
        }
        y_ += AlturaLinha;
    }
    void linhaTabela(const QStringList& c, bool prata) {
        const double w = util() / qMax<qsizetype>(1, c.size());
        if (prata) p_.fillRect(QRectF(0, y_, util(), AlturaLinha - 1), QColor(0xC0, 0xC0, 0xC0));
        for (int i = 0; i < c.size(); ++i) texto(i * w + 2, w - 4, 7, false, Qt::AlignLeft, c[i]);
        y_ += AlturaLinha;
    }

private:
    double util() const { return Largura - 2 * Margem; }
    double altura() const { return Altura - 2 * Margem; }
    void texto(double x, double w, int tamanho, bool negrito, Qt::Alignment a, const QString& t,
               const QColor& cor = Qt::black, double h = AlturaLinha) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(tamanho);
        f.setBold(negrito);
        p_.setFont(f);
        p_.setPen(cor);
        p_.drawText(QRectF(x, y_, w, h), int(a | Qt::AlignVCenter) | Qt::TextSingleLine, t);
    }
    void rodape() {
        const double y = y_;
        y_ = altura() - AlturaLinha;
        texto(0, util(), 7, false, Qt::AlignRight, QStringLiteral("(PÁG. ") + QString::number(paginas_) + u')');
        y_ = y;
    }

    QPdfWriter& escritor_;
    QPainter& p_;
    const RelatorioConsulta& r_;
    CoresGrau cores_;
    double y_ = 0;
    int paginas_ = 0;
};

}  // namespace

bool GraveRelatorioConsultaPDF(const RelatorioConsulta& r, const QString& arquivo, int* paginas) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QPdfWriter escritor(arquivo);
    escritor.setResolution(72);
    escritor.setCreator(QStringLiteral("PDV"));
    escritor.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(Margem, Margem, Margem, Margem), QPageLayout::Point));
    QPainter p;
    if (!p.begin(&escritor)) return false;
    Pagina pg(escritor, p, r);
    pg.inicie();
    for (const SecaoRelatorioConsulta& s : r.secoes) {
        pg.quebreSePreciso();
        pg.faixa(s.titulo);
        for (const auto& par : s.pares) {
            if (par.first.isEmpty()) pg.linha(par.second);
            else pg.par(par.first, par.second);
        }
        if (s.colunas.isEmpty()) continue;
        pg.colunas(s.colunas);
        for (int i = 0; i < s.tabela.size(); ++i) {
            const int antes = pg.paginas();
            pg.quebreSePreciso();
            if (pg.paginas() != antes) {
                pg.faixa(s.titulo);
                pg.colunas(s.colunas);
            }
            pg.linhaTabela(s.tabela[i], s.prata.value(i));
        }
    }
    pg.termine();
    if (paginas) *paginas = pg.paginas();
    return p.end();
}
