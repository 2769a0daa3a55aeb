#pragma once
// A demonstration station for the payment tests: the demo payment forms (plus a few the tests
// name), the simulated fiscal printer of model 11 in-process with a coupon open and the sale's
// items registered on it, the same items in the open document, a fixed clock and a scripted
// operator. The payment screen is driven through its logic as the operator would.
#include "common/dialogs/frmmytimerdialog.h"
#include "common/relogio.h"
#include "common/valor.h"
#include "coupon/buffer_documento.h"
#include "coupon/tela_vendas_cupom.h"
#include "payment/caminho_cartao.h"
#include "payment/frmvendas_pgto.h"
#include "payment/pagamento.h"
#include "payment/tela_pagamento.h"
#include "printers/simulador/ecf_simulado.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

class TelaVendasTeste : public TelaVendasCupom {
public:
    int32_t caixa() const override { return 7; }
    QString CupomNumero() const override { return numero; }
    Valor SubTotal() const override { return subTotal; }
    void StComunicando(uint16_t modo) override { comunicando << modo; }
    QString numero;
    Valor subTotal;
    QList<uint16_t> comunicando;
};

struct ItemVendaTeste {
    QString descricao;
    QString quantidade;  // "2"
    QString preco;       // "7,50"
};

// Forms the tests add beside the demo ones (record index = identification code).
namespace FormaTeste {
inline constexpr int Dinheiro = 1, Cheque = 2, CartaoDebito = 3, CartaoCredito = 4, ValeCliente = 5;
inline constexpr int CartaoTEF = 6;     // card of communication 1 (dedicated TEF)
inline constexpr int Outros = 7;        // kind 7, accepts change, not programmed in the printer
inline constexpr int ValeFrete = 8;     // back-office code 1001
}  // namespace FormaTeste

// A card road that approves or refuses as told and notes what it was asked.
class CaminhoCartaoTeste final : public CaminhoCartao {
public:
    ViaCartao via(int32_t forma) override;
    bool discadaAtiva() override { return false; }
    void inicieConfirmacao() override { ++confirmacoes; }
    TransacaoCartao realize(const PedidoCartao& pedido) override;
    bool finalize(int32_t documento) override {
        finalizados << documento;
        return true;
    }
    void desfaca(const TransacaoCartao& t) override { desfeitas << t.nsu; }
    void recuperePendentes() override { ++recuperacoes; }

    bool aprovar = true;
    QString dadosCartao;
    std::function<void()> aoRealizar;  // runs when a transaction is asked
    QList<PedidoCartao> pedidos;
    QStringList desfeitas;
    QList<int32_t> finalizados;
    int confirmacoes = 0, recuperacoes = 0;
};

class PagamentoTeste : public ::testing::Test {
protected:
    PagamentoTeste();
    ~PagamentoTeste() override;

    // Opens the coupon on the printer, registers the items there and in the open document, and
    // fills the context from the screen.
    void abraVenda(const QList<ItemVendaTeste>& itens);
    // The payment screen, driven by acao when it shows; returns what the closing gets. roteiro
    // queues the screen's part alone (the questions it asks are queued after it), exiba shows it.
    ResultadoPagamento pague(const std::function<void(TelaPagamento&)>& acao);
    void roteiro(const std::function<void(TelaPagamento&)>& acao);
    ResultadoPagamento exiba() { return ExibaTelaPagamento(contexto_); }
    // One line typed as the operator does: the form's code and Enter, the value and Enter.
    static void linha(TelaPagamento& t, int n, const QString& forma, const QString& valor);
    // Expects the program's message dialog with this title and text (answered Ok).
    void espereDialogo(const QString& titulo, const QString& texto, int resposta = mrOk);
    // Expects a plain box with this text.
    void espereMensagem(const QString& texto, int resposta = mrOk);

    EstadoECFSimulado impressora() const;
    // The printer's journal lines since the last call.
    QStringList jornalNovo();
    QStringList impresso() const;
    QStringList comandos() const;

    RelogioFixo relogio_;
    EstacaoTemporaria estacao_;
    OperadorRoteirizado operador_;
    DocumentoEmMemoria buffer_;
    TelaVendasTeste tela_;
    ContextoPagamento contexto_;
    QList<RegCupom> cabecalhosGravados_;
    int jornalLido_ = 0;
};
