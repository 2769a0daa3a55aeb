#pragma once
// A demonstration till (see VendaTeste) whose F11 runs the program's closing: the payment screen
// driven as the operator would, the closing sequence, the cash area's entry writer. The shift is
// 15 (its entries in CAIXAS_LANCAMENTOS.DAT); the printer knows the forms the sales pay with.
#include "app/vendas_programa.h"
#include "cash/lancamentos.h"
#include "coupon/cancelamento_cupom.h"
#include "coupon/cupom_registros.h"
#include "venda/cancelamento_venda.h"
#include "venda/etapas_tela_vendas.h"
#include "venda/fechamento_venda.h"
#include "coupon/grava_cupom.h"
#include "venda/recuperacao_venda.h"
#include "payment/frmvendas_pgto.h"
#include "payment/tela_pagamento.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "sales/venda_teste.h"

#include <functional>


// The payment screen's operator: the lines typed (form code, value) and the confirmation.
struct LinhaDigitada {
    QString forma;
    QString valor;
};
void DigitePagamento(TelaPagamento& t, const QList<LinhaDigitada>& linhas);

// The station's stores as the checks read them.
struct RetratoCupons {
    int abertos = 0;             // open-document header rows
    int gravados = 0;            // stored headers of the coupon number
    bool cancelado = false;
    Valor total;
    int32_t chave = 0;
    int registrosDAT = 0;        // CUPOM.DAT records of the key
    int lancamentos = 0;         // cash entries of the key
    Valor valorLancamento;
    int32_t tipoLancamento = -1;
};
RetratoCupons RetrateCupons(int32_t turno, int32_t coo);
// The coupon closed on the printer with that total and stored once, not cancelled, with its cash
// entry on the shift, the printer and the rows free; its stored key.
int32_t ConfiraVendaGravada(int32_t turno, int32_t coo, Valor total);

// Prepares the ECF (rates and forms) and the coupon writers of the program.
void PrepareCaixaFechamento();

// A till the test program starts again for a kill test: its operator and fixed clock installed,
// the printer's and the store's pauses made nothing, terminal 1 with the simulated printer on the
// station's folder and its server database (not connected yet).
class Operador;
class RelogioFixo;
void PrepareCaixaFilho(Operador& operador, RelogioFixo& relogio, const QString& pasta);
// Runs this test program again as such a till, only the test named by filtro, with the extra
// environment; its exit code, -1 when it was killed, -2 (a failure added) when it did not end.
// What it wrote to its error output goes into saida.
int RodeCaixaFilho(const QString& filtro, const QList<QPair<QString, QString>>& ambiente, QByteArray& saida);

// Fuel from nozzle 1 for 10,00 and the first demo product, typed on the screen.
void RegistreVendaItens(TelaVendas& tela);

// A child till's shift: the open one whose code the variable names, made the station's current
// one, on register 1 with nozzle 1. False when it is not open.
bool TurnoDoCaixaFilho(const char* variavel, TurnoVenda& turno);

class FechamentoTeste : public VendaTeste {
protected:
    void SetUp() override;
    void TearDown() override;

    // Fuel from nozzle 1 for 10,00 and one shop product.
    void vendaItens();
    // F11 with the payment screen answered by the lines.
    // depois queues what the closing shows after the payment screen.
    void F11(const QList<LinhaDigitada>& linhas, const std::function<void()>& depois = {});
    int32_t cooAtual() const { return estadoECF().COO; }
    // The payment screens of the next `documentos` documents a run closes by itself in cash,
    // each counted in pagamentosAutomaticos_.
    void pagamentosAutomaticos(int documentos);
    int pagamentosAutomaticos_ = 0;
    // The key of the last coupon row of the server database; 0 with none.
    static int32_t UltimaChaveCupom();
    RetratoCupons retrate(int32_t coo) const { return RetrateCupons(turno_, coo); }
    int32_t confiraVendaGravada(int32_t coo, Valor total) const { return ConfiraVendaGravada(turno_, coo, total); }
    int32_t turno_ = 0;
};
