#pragma once
// A PDF drawn as the shared PDF form draws it: pages of labels and one-point rules placed in
// points on a layout panel inside the form's margins. The rules of a page go behind its texts.
#include <QColor>
#include <QList>
#include <QString>
#include <Qt>

#include <memory>

class QPainter;
class QPdfWriter;

class FolhaPDF {
public:
    FolhaPDF();
    ~FolhaPDF();

    // Begins the document in the file, portrait, the page of that size in points.
    bool Inicie(const QString& arquivo, double largura, double altura);
    // Starts a page: a new panel, y back to 1.
    void NovaPagina();
    // Adds "(PÁG.n)" at the panel's foot, n the pages emitted before plus 1, and prints the page.
    void EmitaPagina();
    // Adds "(PÁG. n)" at the panel's foot, n the caller's page number, and prints the page.
    void EmitaPagina(int numero);
    // Ends the document; false when the file could not be written.
    bool Termine();

    double LarguraPainel() const { return larguraPainel_; }
    double AlturaPainel() const { return alturaPainel_; }
    // The page's width less the left and right margins.
    double LarguraUtil() const { return larguraPagina_ - margemEsquerda_ - margemDireita_; }
    int PaginasEmitidas() const { return paginas_; }
    bool PaginaCheia() const { return AlturaPainel() - y < 40; }

    void Texto(double topo, double esquerda, double largura, int tamanho, bool negrito, Qt::Alignment alinhamento,
               const QString& texto, const QColor& cor = Qt::black);
    void Regua(double esquerda, double topo, double largura, const QColor& cor = Qt::black);
    // A box framed in black.
    void Caixa(double esquerda, double topo, double largura, double altura);

    // The line position on the panel.
    double y = 1;

private:
    struct Rotulo {
        double topo, esquerda, largura;
        int tamanho;
        bool negrito;
        Qt::Alignment alinhamento;
        QString texto;
        QColor cor;
    };
    struct Linha {
        double esquerda, topo, largura;
        QColor cor;
        double altura = 1;
        bool moldura = false;
    };
    std::unique_ptr<QPdfWriter> escritor_;
    std::unique_ptr<QPainter> pintor_;
    QList<Rotulo> rotulos_;
    QList<Linha> linhas_;
    double larguraPagina_ = 0, margemEsquerda_ = 0, margemDireita_ = 0, margemTopo_ = 0;
    double larguraPainel_ = 0, alturaPainel_ = 0;
    int paginas_ = 0;
    void imprima();
};
