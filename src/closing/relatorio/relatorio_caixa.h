#pragma once
// The cash report of a shift: plain lines of the printer's width (40 or 48 on the fiscal
// printers, the receipt printer's in an electronic-document mode), a header and the sections
// the options text switches on, in a fixed order, followed by one report per operator when more
// than one operator worked in the shift. It only makes lines; printing, the preview and its PDF
// are in relatorio_impressao.h.
#include "cash/relatorio/leitura_turno.h"
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace relatorio_caixa {
class ArquivosCuponsTurno;
}

// Positions of the options text (from 1): "1" at a position switches its section on.
namespace OpcaoRelatorio {
inline constexpr int ProdutosAnalitico = 1;
inline constexpr int EncerrantesFinais = 2;
inline constexpr int FormasPagamento = 3;
inline constexpr int ChequesRelacionados = 4;
inline constexpr int PagamentosClientes = 5;
inline constexpr int VendasPrazo = 6;
inline constexpr int DespesasAnalitico = 7;
inline constexpr int Afericoes = 8;
inline constexpr int DescontosAnalitico = 9;
inline constexpr int AcrescimosAnalitico = 10;
inline constexpr int ProdutosPorGrupo = 11;
inline constexpr int DescontosSintetico = 12;
inline constexpr int AcrescimosSintetico = 13;
inline constexpr int DespesasSintetico = 14;
inline constexpr int CombustivelPorBico = 16;
inline constexpr int ProdutosSintetico = 17;
inline constexpr int BicoAnalitico = 18;
inline constexpr int ReceitasAnalitico = 19;
inline constexpr int ReceitasSintetico = 20;
inline constexpr int VendasPorFuncionario = 21;
inline constexpr int ChequesTrocoUtilizados = 22;
inline constexpr int ChequesTrocoDisponiveis = 23;
inline constexpr int Cancelamentos = 24;
inline constexpr int RecebimentoFaturas = 25;
inline constexpr int Apuracao = 26;
inline constexpr int MedicaoTanques = 27;
inline constexpr int Saques = 28;
inline constexpr int ValeCompra = 29;
inline constexpr int NFeDenegada = 30;
inline constexpr int Quantidade = 30;
}  // namespace OpcaoRelatorio

// The options text as the report reads it: thirty "1" appended, then the result rule (26 forces
// 3, 25 and 20, and 17 unless 1 is on, and 14 unless 7 is on).
QString OpcoesEfetivasRelatorio(const QString& opcoes);
// The captions of the options list, by position (empty for a position no section reads).
QString LegendaOpcaoRelatorio(int posicao);
// The options saved under RESUMO_CAIXA of SYSTEM.INI in the data folder, and their saving.
QString OpcoesRelatorioSalvas();
bool SalveOpcoesRelatorio(const QString& opcoes);

// A section title: "=" on both sides of "( title )" to the width.
QString CentralizeTitulo(const QString& titulo, int largura);
// The change cheques the freight-voucher exchanges of the list (codes as decimal texts) gave, in
// one 40-column block; the lines are emptied first and stay empty when they gave none.
void ImprimaTrocoValeFrete(const QStringList& codigos, QStringList& linhas);


// A row of the payment forms' balance: what a form received (or gave back) on a date.
struct LinhaSaldoForma {
    QString descricao, data;
    int quantidade = 0;
    Valor valor;
};
// The balance per payment form after the value exchanges: the forms' rows with the exchanges'
// received rows added and their change rows taken off (matched by description and date), each
// line description, date and amount; total gets the sum. With a sum of zero the lines come
// without title and heading; without form rows or without exchange rows, no line.
QStringList SaldoFinalFormasPagamento(const QList<LinhaSaldoForma>& formas, const QList<LinhaSaldoForma>& recebidos,
                                      const QList<LinhaSaldoForma>& trocos, int largura, Valor& total);

// The coupons of a shift kept in the database copied into record files for the report.
bool CopieCuponsTurnoBD(int32_t turno, const QString& cabecalhos, const QString& itens);

class RelatorioCaixa {
public:
    // A shift kept in the database is read through the copy (the PDV's own files without one).
    explicit RelatorioCaixa(int32_t turno, int largura = LarguraRelatorioCaixa(),
                            CopiaCuponsTurno copia = CopieCuponsTurnoBD);
    ~RelatorioCaixa();
    RelatorioCaixa(const RelatorioCaixa&) = delete;
    RelatorioCaixa& operator=(const RelatorioCaixa&) = delete;

    // The withdrawal-and-collection feature (cash counted by collections, not in the forms).
    bool SangriaColetaAtiva = false;
    // The value exchange: its block under the payment forms.
    bool TrocaValoresAtiva = false;

    // The report of the whole shift, then one per operator when several worked in it; false only
    // when the shift's entries could not be read (the message was shown).
    bool Gere(QStringList& linhas, const QString& opcoes);

    // Totals of the last whole-shift run, for the cash result and its tests.
    struct Totais {
        Valor Vendas, Recebido, Sangrias, Despesas, OutrasReceitas, Faturas;
        int Cupons = 0;
    };
    const Totais& totais() const { return totais_; }

    int largura() const { return w_; }

private:
    struct Estado;
    bool gereParte(QStringList& linhas, const QString& opcoes, int32_t operador);

    int32_t turno_;
    int w_;
    Totais totais_;
    CopiaCuponsTurno copia_;
    std::unique_ptr<relatorio_caixa::ArquivosCuponsTurno> arquivos_;
};
