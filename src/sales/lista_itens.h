#pragma once
// The item grid of the sales screen (`Lista`) as data: the title row, one row per item from row
// 1, 28 text columns that other parts read by number, and the font colour that marks a
// cancelled item. A document without items keeps one empty data row. The screen shows it; the
// totals and the queries of the open document are computed from it.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

// The columns, by number.
namespace ColunaLista {
inline constexpr int Numero = 0;         // "001", "***" once cancelled; seller code on a second line
inline constexpr int Descricao = 1;      // display text, several lines
inline constexpr int Codigo = 2;         // barcode, 14 digits
inline constexpr int Preco = 3;
inline constexpr int Quantidade = 4;
inline constexpr int Total = 5;
inline constexpr int Produto = 6;        // product record index; above 0: the row is in use
inline constexpr int Tipo = 7;           // 0 product, 1 fuel, 2 service
inline constexpr int DescricaoProduto = 8;
inline constexpr int Unidade = 9;
inline constexpr int ChaveAutomacao = 10;
inline constexpr int DescontoAcrescimo = 11;
inline constexpr int Kit = 12;           // kit correspondence number
inline constexpr int DadosAutomacao = 13;
inline constexpr int Ficha = 14;
inline constexpr int NomeFicha = 15;
inline constexpr int EncerranteAutomacao = 16;
inline constexpr int PreVenda = 17;
inline constexpr int Tributos = 18;
inline constexpr int Caracteristicas = 19;
inline constexpr int TributosFederal = 20;
inline constexpr int TributosEstadual = 21;
inline constexpr int TributosMunicipal = 22;
inline constexpr int ImpressaoCozinha = 23;
inline constexpr int MesaOrigem = 24;
inline constexpr int FonteTributos = 25;
inline constexpr int ItemPreVenda = 26;  // "I"
inline constexpr int Pedido = 27;
inline constexpr int Colunas = 28;
// LimpeGrid clears this many; the grid keeps room for them.
inline constexpr int ColunasLimpeza = 30;
}  // namespace ColunaLista

enum class CorLinha { Branca, Vermelha };

class ListaItens {
public:
    static constexpr int AlturaPadrao = 70;
    static constexpr int AlturaTitulo = 20;

    ListaItens();

    int linhas() const { return int(linhas_.size()); }
    QString celula(int coluna, int linha) const;
    void defina(int coluna, int linha, const QString& texto);
    CorLinha cor(int linha) const;
    void definaCor(int linha, CorLinha cor);
    bool vermelha(int linha) const { return cor(linha) == CorLinha::Vermelha; }
    int altura(int linha) const;
    void definaAltura(int linha, int altura);
    int alturaPadrao() const { return alturaPadrao_; }
    void definaAlturaPadrao(int altura) {
        alturaPadrao_ = altura;
        mude();
    }

    int linhaAtual() const { return atual_; }
    void definaLinhaAtual(int linha);

    // The title row and one empty data row (the grid's "LimpeGrid").
    void esvazie();
    // Removes a data row; the grid always keeps its two rows.
    void removaLinha(int linha);
    // The row for the next item: row 1 while it is empty, else a new last row.
    int NewRowPosition();
    // The last row when it holds an item, else 0.
    int ReturnLinhaUltimoItem() const;
    // A row holds an item: its product index (column 6) is above 0.
    bool emUso(int linha) const;
    // The item number of a row (characters 1 to 3 of column 0); 0 for a cancelled or empty row.
    int numeroItem(int linha) const;
    // The first data row whose item number is n; 0 when none.
    int linhaDoItem(int numero) const;
    // Column 0 holds "***".
    bool ItemCancelado(int linha) const;

    // The sum of column 5 over the rows up to the last in use that are not red.
    Valor somaTotais() const;
    // The sum of column 5 over every data row that is not red.
    Valor somaTotaisNaoVermelhas() const;
    // The sum of column 18 (the item's approximate taxes) over the rows in use that are not red.
    Valor somaTributos() const;
    // The item count: one a line in use that is not cancelled, whatever its quantity.
    int64_t quantidadeItens() const;
    // Fuel rows with an item number, plus (unless the PAF layout says otherwise) cancelled ones.
    int QdeAbastecimentosNoCupom(bool contarCancelados) const;

    // Queries of the open document.
    void ReturnTiposItensCupom(bool& combustivel, bool& produto, bool& servico) const;
    bool ExisteCombustivelNoCupom() const;
    // "V:" and the fuel items' item=seller pairs (or the one seller when all are the same).
    QString ReturnTextoVendedoresAbastecimentos() const;
    QStringList ReturnPedidosDosItens() const;

    // Changes at every write to the list and names its contents: two lists, or one list at two
    // moments, with the same revision hold the same rows (the screen redraws the grid only when it
    // moved).
    uint64_t revisao() const { return revisao_; }

private:
    // The numbers the sums and counts read, parsed once when their cell is written: every item
    // registered sums the whole list, which would otherwise parse every row's texts again.
    struct Numeros {
        int32_t produto = 0;  // column 6
        Valor total;          // column 5
        Valor tributos;       // column 18
        int32_t tipo = 0;     // column 7
        bool cancelado = false;  // column 0 marked "***"
    };
    struct Linha {
        QStringList celulas;
        CorLinha cor = CorLinha::Branca;
        int altura = 0;  // 0: the default height
        Numeros numeros;
    };
    static void leiaNumero(Linha& linha, int coluna);
    Linha novaLinha() const;
    bool valida(int linha) const { return linha >= 0 && linha < linhas(); }

    void mude();

    QList<Linha> linhas_;
    uint64_t revisao_ = 0;
    int atual_ = 1;
    int alturaPadrao_ = AlturaPadrao;
    QStringList titulos_;
};
