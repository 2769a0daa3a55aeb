#pragma once
// The document a crash left in the open-document rows, found at the sales-menu entry. Compared
// with the last stored coupon and with the printer's counters, it ends one of four ways, and
// never stored twice nor lost:
// - already stored (the till died after the store): the store is completed, the after-sale
//   records the closing's note does not list yet are left (coupon/apos_venda.h), the rows deleted;
// - an electronic document issued and confirmed for it: its store is completed; one whose issue
//   was never confirmed (the unconfirmed-issue recovery took it) goes on as an open sale;
// - closed on the printer with its payment lines but not stored: stored now with its after-sale
//   records, the rows deleted;
// - marked as being cancelled, or open on the printer and the station does not let the operator
//   finish it: cancelled on the printer when still open there and stored as cancelled (an
//   electronic-document sale so marked, under its cancelled document's number);
// - open on the printer and the station lets the operator finish it: put back on the sales
//   screen (through the hook below).
#include "coupon/buffer_documento.h"
#include "coupon/etapas_gravacao_cupom.h"
#include "coupon/tela_vendas_cupom.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

enum class DesfechoRecuperacao {
    Nenhum,        // no open document (or it never reached the printer: discarded)
    Armazenado,    // the coupon is stored (completed or stored now), the rows deleted
    Cancelado,     // cancelled and stored as cancelled
    NaTela,        // put back on the sales screen
    Mantido,       // the rows could not be read or the shift is gone: kept for a later attempt
};

struct ServicosRecuperacao {
    // The pending card transactions settled before the sale is shown again.
    std::function<void()> recupereTEF;
    // The sale put back on the sales screen on its shift; false when the screen could not take
    // it (the shift, its register or its responsible employee unread: the warning was given and
    // the rows stay for a later attempt).
    std::function<bool(const RegCupom& cabecalho, const QVector<RegCupomProduto>& itens)> ponhaNaTela;
    // The station's unconfirmed electronic document is still unsettled: a sale naming an issued
    // document is kept until it is.
    std::function<bool()> documentoEletronicoPendente;
    // The state of the sale's shift; empty, the sales area reads the shift's row (a test of a
    // station without shifts hands its own).
    std::function<SituacaoCaixaVenda(int32_t turno)> situacaoCaixa;
    // The register's entry and the tabs of the stores and cancellings; none, the station's
    // (customers/gravacao_cupom_estacao.h).
    EtapasGravacaoCupom* gravacao = nullptr;
};

// What stops a document from going back to its shift's sales screen.
enum class FalhaRecuperacao { Turno, Caixa, Responsavel };
// The status line cleared and the warning of the failure, timed, into the system log too.
void AviseFalhaRecuperacao(FalhaRecuperacao falha);

// The fueling keys of the open document as the older OPN file kept them, each framed by 0xFE;
// empty when the file is missing or holds none.
QString LeiaCodigosAutomacaoAbertos();

// The recovery log's block: "CUPOM FISCAL RECUPERADO MM-YYYY.LOG" in the log folder.
bool RegistreLogCupomRecuperado(int32_t numeroCupom, int32_t terminal);

// "Permitir finalizar cupom fiscal recuperado" of the sales settings; off: a document found open
// on the printer is cancelled.
bool& FinalizarCupomRecuperado();
void carregueConfigRecuperacao(const QStringList& configIni);

// The recovery; buffer is the in-memory open document (the sales screen's, or a scratch one).
// guardado, when given, gets the coupon as the recovery stored it, sold or cancelled (its key 0
// when it stored none).
DesfechoRecuperacao RecupereCupomAberto(BufferDocumento& buffer, const ServicosRecuperacao& servicos = {},
                                        RegCupom* guardado = nullptr);
