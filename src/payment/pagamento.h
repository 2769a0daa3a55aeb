#pragma once
// The payment of a sale, as the closing sequence uses it. The closing fills a ContextoPagamento
// from the sales screen and its open document and calls ExibaTelaPagamento, which shows the
// payment screen and returns when the payment was recorded (1) or cancelled (-1):
//
//   ContextoPagamento c = ContextoDaTela(tela, buffer);   // then the sale's marks and customer
//   c.servicos.graveCabecalhoAberto = ...;                // the durable copy of the header
//   const ResultadoPagamento r = ExibaTelaPagamento(c);
//   if (r.resultado != 1) ...                             // the sale stays open
//
// On 1 the payment lines are in the open document's header (buffer and, through the service,
// its durable copy) and, with a fiscal printer, the coupon is closed on it: the closing then
// stores the coupon, prints the card receipts and confirms their transactions with
// caminhoCartao()->finalize(r.documentoCartao) (or undoes r.transacoes when it cannot store), and
// opens the change allocation (AbraRelacionamentoTroco, payment/troco/relacionamento_troco.h).
// A payment cancelled after the discount at closing was spread (descontoRateado) sends the sale
// back to the sales screen with its new subtotal.
#include "common/valor.h"
#include "coupon/buffer_documento.h"
#include "coupon/tela_vendas_cupom.h"
#include "payment/caminho_cartao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

struct TabelaPrecoEspecial;

// The customer identified in the sale, as the payment rules read him.
struct ClientePagamento {
    bool identificado = false;
    int32_t indice = -1;        // record index in the customer registry
    int32_t codigoPemu = 0;     // back-office code; 0 without customer
    int tipo = 0;               // 0 account holder (correntista), 1 freight-voucher customer
    bool bloqueado = false;
    bool comPrecosEspeciais = false;  // an account holder whose items took special prices
    Valor limiteCredito, saldo;
    int32_t convenio = 0;       // agreement number; 0 none
    QString documento, nome;
};

// One payment line: the form (record index in FORMASPG.DAT, -1 none), its value and its data.
struct LinhaPagamento {
    int32_t formaPg = -1;
    Valor valor;
    QString dataDeposito;       // DD/MM/YYYY, empty when none
    QString dadosCheque;        // fields wrapped in 0xFE: 1 bank, 2 agency, 3 account, 4 number, 5 total
    QString dadosParceiro, dadosCartao, dadosTEF;
    QString descricaoFiscal;    // the name the fiscal printer knows the form by
};

// What the sales screen and its neighbours do for the payment screen. Each has a default that
// works without them (noted beside it).
struct ServicosVendaPagamento {
    // The payment-form discounts of the items (back-office codes of the chosen forms, the
    // customer's back-office code); removed again; registered on the printer (false after its
    // message). Defaults: nothing to apply; registered.
    std::function<void(const QList<int32_t>& codigosPemu, int32_t clientePemu)> aplicarDescontoFormas;
    std::function<void()> removerDescontoFormas;
    std::function<bool()> registreDescontoFormasECF;
    // The sales screen's subtotal now (the payment-form discounts change it). Default: the
    // screen's SubTotal(), else the context's.
    std::function<Valor()> subTotal;
    // The footer of the coupon (voucher sale, série D number). Default: none.
    // convenios: the sale's agreement-card texts, the first of which prints its debt acknowledgement.
    std::function<QString(bool vendaVale, Valor numeroSerieD, const QStringList& convenios)> rodapeCupom;
    // The durable copy of the open document's header with its payment lines; false when it could
    // not be written (the payment is then not registered on the printer). Default: the header in
    // the buffer only.
    std::function<bool(const RegCupom& cabecalho)> graveCabecalhoAberto;
    // An item whose discount changed at closing, shown again on the screen. Default: nothing.
    std::function<void(const RegCupomProduto& item)> exibaItem;
    // The screen's subtotal worked out again after the discount at closing. Default: the sum of
    // the live items.
    std::function<Valor()> calculeSubTotal;
    // The limited discount dialog (maximum percentage, total of the items without discount):
    // the amount, 0 or less when none. Default: a prompt with the dialog's checks.
    std::function<Valor(Valor margem, Valor totalSemDesconto)> descontoLimitado;
    // The cheques of a cheque line (form, value, out cheque record); false when cancelled, with
    // out text "99" when the whole value exit must be given up. Default: the cheque entry form
    // (cheques/relacionamento_cheques.h).
    std::function<bool(int32_t forma, Valor valor, QString& cheques, QString& resultado)> informeCheques;
    // The deposit date of a line whose date the operator may change (form description, in/out
    // date, value); false when cancelled. Default: a prompt for the date.
    std::function<bool(const QString& descricao, QString& data, Valor valor)> informeDataDeposito;
    // The printer's status text after a command that answered 0 (the coupon area's reading);
    // false after its message. Default: the result code alone decides.
    std::function<bool(const QString& status)> trateRetornoECF;
    // An item of the open document rewritten (the discount at closing). Default: the open-document
    // buffer's own writer (memory and rows).
    std::function<bool(const RegCupomProduto& item)> graveItemAberto;
    // The agreement card of a customer voucher (agreement, value, out text); false when refused.
    // Default: not available at this till.
    std::function<bool(int32_t convenio, Valor valor, QString& texto)> informeConvenio;
    // The fleet voucher of a new-current-account customer (amount): approved, with the reply
    // lines. Default: no answer.
    std::function<bool(Valor total, QStringList& resposta)> registreValeFrota;
    // The customer the distributor's card named (record index), with the plate and odometer the
    // card took, identified on the sales screen; false when his record cannot be read. Default:
    // not identified.
    std::function<bool(int32_t indiceCliente, const QString& placa, const QString& odometro)> identifiqueClienteCorrentista;
    // The fleet associate's consumption authorised online, and his available limit.
    std::function<bool()> consumoAutorizado;
    std::function<Valor()> limiteConsumoDisponivel;
    // F10: the consumer of the fiscal document, identified on the sales screen. Default: none.
    std::function<void()> identifiqueConsumidor;
    // The item's special unit price in a payment form's price table; false when the table does
    // not price it. Default: no item is priced.
    std::function<bool(const TabelaPrecoEspecial& tabela, const RegCupomProduto& item, Valor& precoEspecial)>
        precoEspecialItem;
    // A fueling of the sale whose payment was already received elsewhere (a handheld terminal or
    // another till's receipt), so no payment form's special price applies to it. Default: none.
    std::function<bool(int32_t abastecimento)> abastecimentoRecebidoFora;
    // The consumer data a handheld terminal recorded with the sale's fueling brought into the
    // sale; true when they came. Default: none came.
    std::function<bool()> dadosConsumidorAbastecimento;
};

struct ContextoPagamento {
    TelaVendasCupom* tela = nullptr;  // the sales screen; nullptr when it was closed
    BufferDocumento* buffer = nullptr;
    Valor subTotal;                   // "Total Geral": the sales screen's subtotal at opening
    Valor descAcres;                  // the sale's discount (negative) or surcharge
    int quantidadeFormas = 4;         // payment lines shown, 1 to 4
    int32_t numeroCupom = 0;          // the coupon number on the sales screen
    QString dataCaixa;                // opening date of the register (deposit dates count from it)
    QString descricaoCaixa;           // the shift's caption ("TURNO ???" when unknown)
    bool novaContaCorrente = false;   // OP66_CFG_NovaContaCorrenteClientes=
    bool emissaoAutomatica = false;   // the sales screen emits the coupon by itself
    bool marcaAutomacao = false;      // the sales screen's automation mark
    bool modoContaCliente = false;
    int32_t formaPagamentoDefinida = 0;  // pre-defined payment form (record index); 99999999 handheld
    bool documentoQuitadoPOS = false;    // holds a fueling paid on a handheld card terminal
    QStringList pagamentosPOS_Formas, pagamentosPOS_Valores, pagamentosPOS_NSU;
    bool documentoQuitadoSemParar = false;
    QString modalidade;               // "", "PADRAO", "CRE", "DEB" or "DIN"
    // The sale's own copy of the setting that closes special prices as a credit note (a fixed
    // fuel price of a partner's customer lifts it).
    bool notaPrazoObrigatoria = true;
    bool somenteCombustiveis = false; // the sale holds fuels only
    ClientePagamento cliente;
    int32_t associado = 0;            // fleet associate; 0 none
    bool painelConsumidorFrota = false, contingenciaAutorizada = false;
    QString vendedorCodigo, vendedorNome;
    int32_t vendedorIndice = -1;
    QString responsavelCodigo, responsavelNome;  // the register's responsible employee
    int32_t responsavelIndice = -1;
    QString informacaoComplementar;
    int modeloComprovante = 1;        // receipt model of electronic documents: 0, 1 or 2
    int tipoModuloAutomacao = 0;      // the automation module's type code (16: consumption control)
    bool consultaDadosConsumidor = false;  // OP69_SolicitarDadosDoConsumidorNoFechamentoCupom=
    bool precoEspecialFormas = false;      // OP19_MultFormasPGPrecoEspecial=: the forms' price groups apply
    ServicosVendaPagamento servicos;
};

struct ResultadoPagamento {
    int resultado = 0;                // 1 recorded, -1 cancelled
    std::array<LinhaPagamento, 4> linhas;
    Valor total, pago, troco;         // to receive, received, change
    Valor descAcres;                  // the sale's discount/surcharge as the screen left it
    int32_t numeroSerieD = 0;
    bool tefDedicadaUsada = false, tefDiscadaUsada = false;
    // The approved card transactions, and the document they were made for.
    QList<TransacaoCartao> transacoes;
    int32_t documentoCartao = 0;
    int64_t codigoTransacaoFrota = 0;
    QStringList convenios;            // agreement-card texts of a customer voucher
    QStringList comprovanteVales;     // receipt of the purchase vouchers taken, printed after the coupon
    int trocoValeDinheiro = 0;        // 1: the change of the purchase vouchers is paid in cash
    QString vendedorCodigo, vendedorNome;
    int32_t vendedorIndice = -1;
    QString informacaoComplementar;
    int modeloComprovante = -1;       // 0 RESUMIDO, 1 COMPLETO, 2 NENHUM (electronic documents)
    bool cupomFechado = false;        // the coupon was closed on the fiscal printer
    bool descontoRateado = false;     // the discount at closing went to the items
};

// The context's fields that the sales screen and the document answer.
ContextoPagamento ContextoDaTela(TelaVendasCupom& tela, BufferDocumento& buffer);

// Shows the payment screen for the sale (form name "TfrmVendas_Pgto") and returns when it ends.
ResultadoPagamento ExibaTelaPagamento(ContextoPagamento& contexto);

// Resolves the card transactions a stop or a failed closing left pending (the closing calls it
// on its failure paths and before a sale).
void RecupereTEFPendentes();

// The sale's cheques as the coupon prints them (empty unless the setting asks for it).
QString DescricaoChequesPgto(const std::array<LinhaPagamento, 4>& linhas);

// A sale paid first by the customer voucher of a fleet associate is registered with the back office
// before its document closes (status shown, input blocked meanwhile). `codigo` is the transaction
// code; false with `recusa` the server's reply lines (empty when it did not answer) when refused,
// false with `recusa` empty and `codigo` 0 or less when the code it gave is not usable. True at
// once, code 0, when the sale is not such a sale.
bool RegistreVendaValeFrota(const ContextoPagamento& contexto, int32_t formaPrimeiraLinha, Valor total,
                            int64_t& codigo, QStringList& recusa, bool& aprovado);
