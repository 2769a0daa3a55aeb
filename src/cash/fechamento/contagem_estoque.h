#pragma once
// The stock count a back office may require before a shift closes (page "Produtos" of the
// closing): every shop product with its stock before the shift's sales, the quantity sold and the
// count the operator types; the difference may not pass a margin, the first rows must be counted,
// and the shortages are sold in one coupon when the closing is confirmed. The count is never
// stored: it leaves the page only as that coupon.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct ConfigContagemEstoque {
    int Modo = 0;                // FECHINV.PEMU: 0 off; 5 also colours the expected values
    int ItensObrigatorios = 30;  // first rows that must be counted (0 or less: none)
    Valor Margem = Valor::deInteiro(10);  // largest difference in units (0 or less: no check)
    bool ComECF = false;
    QString GruposOcultos;       // group keys wrapped in 0xFE that this terminal leaves out
    int ModeloFechamentoCaixa = 1;  // 2 hides the expected values from the operator
};

class ContagemEstoque {
public:
    struct Linha {
        int32_t Produto = 0, CodigoPemu = 0, Grupo = 0;
        QString Descricao, CodigoBarras;
        Valor Preco, EstoqueAntes, Vendido, Atual;
        bool Vendeu = false;
        QString Contado;     // column 5, with thousands dots
        bool Digitado = false;
        QString Diferenca;   // column 6: "+d", "-d" or empty
    };

    // The sales lines of the shift (0xFE fields 0 to 9) of the products of its coupons.
    static void ListeVendasProdutosCaixa(int32_t turno, QStringList& lista);

    explicit ContagemEstoque(const ConfigContagemEstoque& config) : config_(config) {}
    // The rows: sold products first (most sold first), then the others by description, the
    // products FECHINV.PEMU lists heading them.
    void CarregueContagemEstoque(int32_t turno);
    const QList<Linha>& linhas() const { return linhas_; }
    // "ATENÇÃO: Informe o estoque atual dos N primeiros ítens."; empty without required rows.
    QString FechamentoInventarioInfo() const;
    int itensObrigatorios() const { return config_.ItensObrigatorios; }
    bool esconderEsperados() const { return config_.ModeloFechamentoCaixa == 2; }

    // Enter in the count box of a row: false (with the message) when the box is empty.
    bool DigiteContagem(int linha, const QString& texto);
    int linhaAtual() const { return atual_; }
    // "(F4) Prosseguir": false, the offending row selected, when the count cannot go on.
    bool btnNextClick();
    // The shortages as "þproductþþquantityþ" lines.
    QStringList LinhasFalta() const;

private:
    ConfigContagemEstoque config_;
    QList<Linha> linhas_;
    int atual_ = 0;
};

// FECHINV.PEMU and this terminal's hidden groups.
ConfigContagemEstoque LeiaConfigContagemEstoque();
