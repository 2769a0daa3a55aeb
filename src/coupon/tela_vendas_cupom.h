#pragma once
// What the coupon routines read from and show on the sales screen. The sales screen implements
// it; the routines take it as a pointer that is null when the screen does not exist (automatic
// emission, the PDV server), and then use their defaults. Texts are the boxes' texts as typed.
#include "coupon/cupom_sql.h"
#include "common/valor.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

// The register the screen works on, as the cash area reads it.
struct SituacaoCaixaVenda {
    bool encontrado = false;
    bool leituraFalhou = false;              // the shift could not be read: nothing is known of it
    QString dataFechamento, horaFechamento;  // empty while open
    bool livreDeFechamento = true;           // no other station is closing it
    QString dataAbertura;                    // "DD/MM/YYYY"
};

// A register found and open: what the routines take without a sales screen, which reads its shift
// (the sales area's SituacaoCaixaDeVenda).
SituacaoCaixaVenda SituacaoCaixaSemTela();
// The operator told that the register's shift could not be read, so nothing is sold on it.
void AviseLeituraCaixaFalhou();

class TelaVendasCupom {
public:
    virtual ~TelaVendasCupom() = default;

    // --- Boxes of the screen ---
    virtual QString Cliente() const { return {}; }
    virtual QString CNPJ() const { return {}; }
    virtual QString Placa() const { return {}; }
    virtual QString Odometro() const { return {}; }
    virtual QString IE() const { return {}; }
    virtual QString Info() const { return {}; }
    virtual void limpeInfo() {}
    virtual QString CodVendedor() const { return {}; }
    virtual QString FuncResp() const { return {}; }
    // CupomNumero: the number shown while selling; PDV_CupomNumero copies it.
    virtual QString CupomNumero() const { return {}; }
    virtual void mostreCupomNumero(const QString& texto) { (void)texto; }
    virtual int32_t PDV_CupomNumero() const;
    // The NumDoc box of a terminal without printer (absent: false).
    virtual bool temNumDoc() const { return false; }
    virtual QString NumDoc() const { return {}; }

    // --- The sale ---
    virtual int32_t caixa() const = 0;
    virtual int32_t operadorCodigo() const { return 0; }
    virtual bool clienteIdentificado() const { return false; }
    virtual int32_t clienteCodigo() const { return -1; }
    virtual int32_t clienteCodigoPemu() const { return -1; }
    // The customer codes of a document without a customer.
    virtual int32_t clienteSemIdentificacao() const { return -1; }
    virtual int32_t clienteAssociado() const { return 0; }
    virtual QString clienteNome() const { return {}; }
    virtual QString clienteIdentificacao() const { return {}; }
    virtual bool modoContaCliente() const { return false; }
    virtual bool modoSerieD() const { return false; }
    virtual bool modoNFe() const { return false; }
    virtual bool transposicaoEstoqueVisivel() const { return false; }
    virtual Valor SubTotal() const { return {}; }
    // The approximate taxes of the items not cancelled (the consumer-transparency table) with
    // their parts and the table's source text; the total.
    virtual Valor tributosAproximados(Valor& federal, Valor& estadual, Valor& municipal, QString& fonte) const {
        federal = estadual = municipal = Valor();
        fonte.clear();
        return {};
    }
    virtual Valor DescAcres() const { return {}; }
    // The sale is an electronic document (NFC-e, SAT, NF-e); default: the terminal's mode.
    virtual bool vendaDFe() const;
    // Its kind (printers/dfe_tipos.h); default: the terminal's.
    virtual int tipoDFeVenda() const;
    // The screen emits coupons by itself for the shift closing.
    virtual bool emissaoAutomaticaFechamento() const { return false; }
    // The sale came paid from a handheld terminal.
    virtual bool vendaPagaNoPOS() const { return false; }
    // The sale needs no identification for the cashback partner.
    virtual bool vendaSemIdentificacaoParceiro() const { return false; }
    // The consumer identified for the cashback partner at the opening (the sales screen shows its
    // identification); nothing without a screen.
    virtual void identifiqueParceiroCashback() {}
    virtual int64_t codigoTransacaoFrota() const { return 0; }
    virtual int64_t numeroSerieD() const { return 0; }
    virtual int32_t diaMovimentoSerieD() const { return 0; }
    // Payment data left by the payment screens, the order-call number and the other values of
    // the header rows.
    virtual ContextoCupomSQL contextoSQL() const { return {}; }
    virtual QVector<CaracteristicaItem> caracteristicasItens() const { return {}; }
    // Column 13 of the item grid, one text per row.
    virtual QStringList textosInfoAbastecimentos() const { return {}; }

    // --- The register (the sales screen answers) ---
    // The register's shift as the screen reads it; without one, found and open.
    virtual SituacaoCaixaVenda situacaoCaixa(int32_t) const { return SituacaoCaixaSemTela(); }
    // Back to the register list, the sales screen closed.
    virtual void volteListaCaixas() {}

    // --- What the routines show ---
    virtual void StComunicando(uint16_t modo) { (void)modo; }
    virtual void StCupomAberto(uint16_t modo) { (void)modo; }
    virtual void habiliteBtnOpen() {}
    // The "command not executed" indicator: 2 light red.
    virtual void StComandoNaoExecutado(uint16_t modo) { (void)modo; }
    // The subtotal captions (two decimals, thousands dots) and the tax and total displays.
    virtual void mostreSubTotal(Valor subTotal) { (void)subTotal; }
    // Selling state: yellow subtotal, "VENDENDO (CF" + COO + ")".
    virtual void telaVendendo(int32_t coo) { (void)coo; }
    virtual void limpeTextosParceiro() {}

    // The counters were read once in this screen.
    bool contadoresLidos = false;
};
