#pragma once
// The stored coupon list "Cupons emitidos": a window of at most one page of CUPOM.DAT's records
// moved through the file by record number (never the whole file), the search panel that moves
// it to the next coupon matching the filters, the status flip, the check values of a coupon and
// the panel that renumbers the ECF of a range of coupons. The rules, driven without a screen.
#include "common/valor.h"
#include "data/records/layouts_cupom.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>

// The register of a coupon's shift: the description in CAIXAS.DAT of the CAIXAS_TOTAL row's
// register; empty when the shift row is not found.
QString DescricaoTurnoCupom(int32_t codCaixa);

struct LinhaListaCupom {
    QStringList celulas;          // the 13 visible cells
    int32_t chave = 0;            // INDEXFIELD; 0 for the empty row
    int64_t registro = 0;         // record number in CUPOM.DAT
    bool divergencia = false;     // the grand totals diverge: the row is red
    bool ecfSemDigito = false;    // an electronic or série D document: the ECF cell is yellow
    bool clienteAvulso = false;   // the customer typed on the coupon: maroon
};

struct FiltrosListaCupom {
    QString de, ate;              // DD/MM/YYYY or empty
    QString cupom, ecf, cliente;
    QString comparacao = QStringLiteral(">");  // ">", ">=", "=", "<", "<="
    QString valor;
};

// The marks "Filtro em utilização" of the search panel: the filters in use.
struct MarcasFiltrosCupom {
    bool periodo = false, cupom = false, ecf = false, cliente = false, valor = false;
    bool algum() const { return periodo || cupom || ecf || cliente || valor; }
};

struct PainelTrocaECF {
    QString de, ate, cupomDe, cupomAte, ecfDe, ecfPara;
};

class ListaCupons {
public:
    static constexpr int Colunas = 13;
    static const QStringList& Cabecalhos();

    explicit ListaCupons(int linhasPorPagina = 24);
    // The page size for a screen of that height in pixels.
    static int LinhasPorPaginaTela(int alturaTela) { return alturaTela > 600 ? 33 : 24; }

    // Opening the list: on a station whose reports are restricted ("Acesso aos relatórios."),
    // an employee allowed option 34 first; false when refused.
    static bool AcessoRelatoriosRestrito();
    static bool LibereAbertura(bool restrito);

    QVector<LinhaListaCupom> linhas;  // one empty row when the grid is empty
    int selecionada = 0;              // index into linhas
    int linhasPorPagina;
    // True at creation; an accepted authorisation clears it for the life of the screen.
    bool travado = true;
    bool modoContingencia = false;

    // The window over the file (the operations of the list's keys).
    bool CarregueListaAPartirDe(int64_t registro, int quantas);
    bool CarreguePaginaAnterior(int64_t registro, int quantas);
    bool CarregueCupomSeguinte(int64_t registro);
    bool CarregueCupomAnterior(int64_t registro, int quantas);
    bool MostreUltimaPagina(int quantas);
    bool MostrePrimeiraPagina(int quantas);
    void AtualizeLista();
    void PosicioneLista(int32_t chave);
    void LimpeGrade();
    bool vazia() const { return linhas.size() == 1 && linhas.first().chave == 0; }
    int32_t chaveSelecionada() const;

    // What a key of the list asks of the screen around it.
    enum class Pedido { Nenhum, AbrirLeitura, AbrirEdicao, PainelECF, PainelBusca };
    Pedido Tecla(int tecla, bool ctrl, bool alt);

    // Ctrl+S: the login of an employee with option 34 every time, the question, the flip, and
    // the log line of who flipped which coupon.
    bool AltereStatusSelecionado();
    // K: the stored and the computed check value of the selected coupon.
    void MostreVerificacaoSelecionado();
    // Ctrl+Enter, Ctrl+E: the authorisation that clears travado (true when it is clear).
    bool Autorize();

    // The search panel.
    FiltrosListaCupom filtros;
    MarcasFiltrosCupom Marcas() const;
    QString DescrevaFiltros() const;
    void LimpeFiltros();
    // "Aplicar": shows the next match (the first again after the last); false when no filter
    // is in use (the panel closes) or the period is invalid.
    bool Aplicar();
    QStringList posicoesEncontradas;

    // The boxes of the search panel as they are left: dates completed, the value with two
    // decimals and thousands dots.
    void SaiaCaixaBusca(QString FiltrosListaCupom::*caixa);

    // The ECF-number panel.
    PainelTrocaECF painelECF;
    // Its boxes as they are left: dates completed, coupon numbers with ten digits and ECF numbers
    // with two, "1" for 0 or no number.
    void SaiaCaixaECF(QString PainelTrocaECF::*caixa);
    QString focoPainelECF;            // the box the last message sent the focus to
    bool AplicarTrocaECF();

    // The register of a shift (the database's CAIXAS_TOTAL row, then CAIXAS.DAT); replaceable
    // for tests without a database.
    std::function<QString(int32_t codCaixa)> descricaoTurno;

private:
    bool carregando_ = false;
    QString assinaturaFiltros_;
    bool filtroPeriodo() const;
    bool confere(const RegCupom& r, const QString& nomeCliente) const;
    bool localize(bool noPeriodo);
    void mostreAPartirDe(int64_t registro);
};
