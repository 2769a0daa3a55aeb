#pragma once
// The pending-fuelings list without a screen: the grid the nozzle panel fills (one row per
// fueling, 17 columns), the operator's keys on it, the selection, each fueling reserved in the
// automation database for this terminal while it is selected, the sale of the selection into
// the sales screen's open document, and the identification linked to a fueling.
// TfrmVendas_ListaVisualAbastecimentos draws it.
#include "common/valor.h"
#include "partners/orcamentos/venda_itens_externos.h"
#include "pumps/divisao_abastecimento.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <cstdint>
#include <functional>
#include <vector>

class PainelBicos;
class TelaVendas;

// Columns of the grid that the sale, the totaliser and the keys read.
namespace ColunaAbast {
enum : int {
    Bico = 0, Sigla = 1, HoraOuVendedor = 2, Volume = 3, Ppl = 4, Valor = 5, Indexfield = 6, Centavos = 7,
    Owner = 8, Status = 9, HoraDia = 10, Cliente = 11, Encerrante = 12, Vendedor = 13, Chave = 14, Data = 15,
    Modalidade = 16, Quantidade = 17
};
}

enum class CorValor { Amarelo, Vermelho, Fucsia, Aqua, Roxo, Lima };

struct LinhaAbastecimento {
    QStringList colunas = QStringList(ColunaAbast::Quantidade);
    CorValor cor = CorValor::Amarelo;
    bool selecionada = false;
    int32_t indexfield() const { return colunas[ColunaAbast::Indexfield].toInt(); }
};

class ListaAbastecimentos {
public:
    ListaAbastecimentos();
    ~ListaAbastecimentos();
    ListaAbastecimentos(const ListaAbastecimentos&) = delete;
    ListaAbastecimentos& operator=(const ListaAbastecimentos&) = delete;

    // --- The grid -----------------------------------------------------------------------------
    std::vector<LinhaAbastecimento> linhas{LinhaAbastecimento{}};
    int linhaAtual = 0;
    QString Total;            // the count under the list
    QString SelInfo;          // the selection summary
    QString lHoraDia = QStringLiteral("Hora/dia");
    QString lFiltro;          // the panel's filter caption, empty when hidden
    QString buscaValor;       // the value being typed in the look-up panel
    bool vazia() const { return linhas.empty() || linhas[0].indexfield() <= 0; }

    // --- State ----------------------------------------------------------------------------------
    int32_t FiltroBico = 0;
    int32_t FiltroVendedor = 0;       // the seller's back-office code; 0 all
    int32_t UltimoFiltroVendedor = 0;
    bool EmProcessamento = false;
    bool ManterReservas = false;
    bool SemLiberarSelecao = false;
    int QtdeSelecionados = 0;
    Valor TotalSelecionado;
    // The operator is in the grid, the value search or the seller code (timer fillings wait).
    bool gradeFocada = false, buscaFocada = false, vendedorFocado = false;
    bool operadorNaLista() const { return gradeFocada || buscaFocada || vendedorFocado; }

    // --- Operations ---------------------------------------------------------------------------
    void Atualize(int32_t bico);
    void AtualizePorVendedor(int32_t codigoPemu);
    void LimpeLista();
    void LibereSelecao();
    bool ReserveAbastecimento(int32_t id);
    // The space bar on the current row: selects it (reserving the fueling) or unselects it.
    void SelecioneLinha();
    void SelecioneTodos();
    // Ctrl+A: the selected fuelings registered as calibrations of the sales screen's shift.
    void RegistreAfericoes();
    // The automatic emission's selection of a row: reserved for this till under the selection
    // lock, silently; false when another holds it or it is gone.
    bool SelecioneLinhaAutomatica(int linha);
    bool VerifiqueVendedorRFID(int linha, bool avisar);
    // Enter or a double click: sells the selection (or the current row).
    void bListaDblClick();
    bool VendaAbastecimentosSelecionados();
    // One key on the grid; false when unused.
    bool pressione(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier, const QString& texto = {});
    void focalizeGrade();

    // The row whose value is nearest to the one typed (the first of equally near ones).
    void LocalizePorValor(Valor valor);
    // Key "R": the fueling's payment marked received, or not received any more.
    void AlterneRecebimento();
    // The column 2 mode (time, seller code, seller name), kept per terminal in PCVLA-<id>.SET.
    void AltereModoColuna2();
    void LeiaModoColuna2();
    // The stations' exclusive flags of the multi-register mode; true at once outside it.
    static bool ObtenhaTravaRede(const QString& chave);
    static bool LibereTravaRede(const QString& chave);

    // Ctrl+F11: the closing of the sales screen's shift started at a chosen fueling (later ones
    // go to the next shift), or a started one cancelled.
    void InicieOuCanceleFechamentoTurno();
    // The shift's closing mark written with that fueling; the fueling, or 0 when none was started
    // (a mark already existed, which the operator may cancel, or the write failed).
    int32_t InicieFechamentoTurno(int32_t caixa, int32_t abastecimento);
    // The last fueling the automation recorded; 0 when none.
    static int32_t UltimoAbastecimentoGerado();
    // With the automatic-emission filter, selling the selection confirms that the payment receipts
    // of its fuelings arrived at this register instead.
    void ConfirmeRecebimentosSelecionados();

    // Keys "Z" (a Zumpy exchange coupon) and "L" (a discount coupon) on the current row: the
    // partner's coupon gives the fueling an owner with its price; the list is read again.
    void CupomParceiro(bool zumpy);
    // The owner of a fueling (keys "+" and the sale).
    bool ExibaProprietario(int32_t owner);
    bool IdentifiqueProprietario(int32_t owner, int32_t produto);
    static bool DesvinculeCliente(int32_t id);
    QString painelProprietario;   // the owner panel's text, empty when hidden
    // "/": the split of the current row's fueling.
    PainelDivisao divisao;

    // --- Options -------------------------------------------------------------------------------
    bool BloquearVendaSemRFID = false;   // OP19_BLOQUEARVENDACOMBUSTIVEISSEMRFIDASSOCIADO
    int MaximoPorCupom = 0;              // "Numero maximo de abastecimentos por cupom fiscal"; 0 none

    // The Habilis quote whose fuelings are being sold: its items carry it.
    int64_t OrcamentoHabilis = 0;

    std::function<void()> aoMudar;
    std::function<void()> aoFocarGrade;

private:
    void mudou() { if (aoMudar) aoMudar(); }
    void escrevaSelInfo();
    Valor valorDaLinha(int linha) const;
    void pinte(int linha, bool selecionada);
    void vendaDoCursor();
    // A fueling paid on a handheld terminal makes the document its own, with the terminal's payments.
    bool quitacaoPOS(TelaVendas& tela, int32_t id, Valor preco);
    // Refilled from the automation database, restricted to a nozzle and a seller (0: all).
    void recarregue(int32_t bico, int32_t vendedor);
    friend class PainelBicos;
};

// The register's closing clears its automatic coupons' pending payments, and those of registers
// more than ten codes older.
void LimpePagamentosPendentesCaixa(int32_t caixa);

// A Habilis quote's fuelings, by nozzle then key: each nozzle typed in the sales screen's code
// field, its fueling found on the list, selected and sold with the quote in its item. False when
// one of them was not sold (not pending any more, held by another till, refused by the sale).
bool VendaAbastecimentosOrcamento(QList<AbastecimentoOrcado> abastecimentos, int64_t orcamento);

// The list while it exists (the one global instance); nullptr otherwise.
ListaAbastecimentos* listaAbastecimentos();
