#pragma once
// The register of the paper série D invoices of one cash register ("Nota fiscal de venda ao
// consumidor"): the list page of this terminal's invoices of that register, 15 to a page by
// number, the view of a stored invoice, and the editor that copies a new paper invoice (seller
// with his password, consumer, number, date, sub-series, CFOP, CST and the items) into the
// local database (coupon/notas_serie_d.h). A stored invoice is never changed here.
#include "common/valor.h"
#include "coupon/notas_serie_d.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <optional>

class RegistroNotasSerieD;

// With the pump automation, a fuel typed on the register offers the nozzle's finished fuelings
// (the pump area's list, handed in by the register's opener); the choice comes back through
// PreenchaAbastecimento.
using AbastecimentosNotaSerieD = std::function<void(RegistroNotasSerieD& registro, int32_t bico)>;

class RegistroNotasSerieD {
public:
    static constexpr int LinhasPagina = 15;
    enum class Pagina { Lista, Editor };

    // The item under entry, as the editor's entry line and each row of its list hold it.
    struct ItemEditado {
        ItemNotaSerieD item;
        QString codigoExibido, descricao;
    };

    explicit RegistroNotasSerieD(int32_t caixa, AbastecimentosNotaSerieD abastecimentos = {})
        : caixa_(caixa), abastecimentos_(std::move(abastecimentos)) {}

    // --- List page ---------------------------------------------------------------------------
    void UltimaPagina();
    void PrimeiraPagina();
    void ProximaPagina();
    void PaginaAnterior();
    void ProximaLinha();
    void LinhaAnterior();
    void selecione(int linha) { linhaAtual_ = linha; }
    const QVector<LinhaNotaSerieD>& lista() const { return lista_; }
    int linhaAtual() const { return linhaAtual_; }
    // Enter on the current row: the invoice shown read-only in the editor.
    bool ExibaNota();

    // --- Editor ------------------------------------------------------------------------------
    void NovaNota();
    // Esc on the editor page: true when it went back to the list.
    bool Retorne();
    struct Cabecalho {
        QString vendedor, senha, cliente, cpfCnpj, numero, data, subserie, cfop, cst;
    } campos;
    // The fields' texts typed (each marks the invoice edited).
    void digiteVendedor(const QString& t);
    void digiteCliente(const QString& t);
    void digite(QString Cabecalho::*campo, const QString& t);
    void VendedorExit();
    void ClienteExit();
    void CPFCNPJExit();
    void DataExit();
    void CFOPExit();
    void CSTExit();

    // The item entry: the code looked up on leaving it; quantity or total typed; Enter twice in
    // either adds the item.
    QString codigo, quantidade, total;
    bool CodigoExit();
    void QuantidadeChange(const QString& t);
    void TotalChange(const QString& t);
    bool AdicioneItem();
    // Enter in the quantity or the total: the first formats the field, the next adds the item;
    // true when it was added.
    bool EnterItem();
    // The fueling chosen on the nozzle's finished fuelings: its code, litres, day number, minutes,
    // final totalizer and total fill the entry line, and the item is added as two Enter keys on
    // the total would. True when it was added.
    bool PreenchaAbastecimento(int32_t abastecimento, Valor litros, int32_t dia, int32_t minutos, Valor encerrante,
                               Valor totalAbastecimento);
    void RemovaItem(int linha);
    const ItemEditado& entrada() const { return entrada_; }
    bool quantidadeEditavel() const { return quantidadeEditavel_; }
    bool totalEditavel() const { return totalEditavel_; }
    const QVector<ItemEditado>& itens() const { return itens_; }
    // A viewed invoice shows its stored total; a new one the sum of its items.
    Valor totalNota() const;

    bool ValideNota();
    // "F4 - Salvar": asked, stored, the list back on its last page; true when stored.
    bool Salve();

    Pagina pagina() const { return pagina_; }
    bool visualizando() const { return visualizando_; }
    bool editada() const { return editada_; }
    QString situacao() const { return situacao_; }
    QString rotuloDocumento() const { return rotuloDocumento_; }
    QString nomeVendedor() const { return nomeVendedor_; }
    QString motivo() const { return motivo_; }
    int32_t caixa() const { return caixa_; }

    std::function<void()> aoMudar;

private:
    QVector<ItemNotaSerieD> itensNota() const;
    void limpeNota();
    void limpeItem();
    void mudou() {
        if (aoMudar) aoMudar();
    }
    void recarregue(QVector<LinhaNotaSerieD> linhas);

    int32_t caixa_;
    AbastecimentosNotaSerieD abastecimentos_;
    QVector<LinhaNotaSerieD> lista_;
    int linhaAtual_ = -1;
    Pagina pagina_ = Pagina::Lista;
    bool visualizando_ = false, editada_ = false;
    QString situacao_, rotuloDocumento_ = QStringLiteral("CPF/CNPJ"), nomeVendedor_, motivo_, senhaArmazenada_;
    int32_t vendedorCodigoPemu_ = 0, vendedorIndice_ = -1, clienteCodigoPemu_ = 0;
    ItemEditado entrada_;
    bool produtoAchado_ = false, quantidadeEditavel_ = true, totalEditavel_ = false, confirmacao_ = false;
    QVector<ItemEditado> itens_;
    std::optional<Valor> totalExibido_;
};

// After the invoice is stored: its fuelings leave the pending ones and their litres go onto the
// nozzles' totalizers. False when one could not be settled (logged and told).
bool BaixeAbastecimentosNotaSerieD(const NotaSerieD& nota);
