#pragma once
// The cash-register entries: every movement of money of a shift is one entry, written by
// GraveLancamentoCaixa alone. A shift's code decides where they live: below 2 000 000 in
// CAIXAS_LANCAMENTOS.DAT of a PDV folder (this terminal's, or the PDV server's for a terminal
// connected to it), from 2 000 000 on in the table CAIXAS_LANCAMENTOS of the server database.
#include "common/valor.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_cupom.h"

#include <QList>
#include <QString>

#include <cstdint>

class Consulta;
class Transacao;

// The kinds of entry.
namespace TipoLancamento {
inline constexpr int32_t Venda = 0;
inline constexpr int32_t Saida = 1;          // withdrawal, expense, cash voucher
inline constexpr int32_t Suprimento = 2;
inline constexpr int32_t PagamentoConta = 3;
inline constexpr int32_t VendaCancelada = 4;
inline constexpr int32_t ValeFrete = 5;
inline constexpr int32_t ContraValeEmitido = 6;
inline constexpr int32_t ContraValeRecebido = 7;
inline constexpr int32_t Receita = 8;
}  // namespace TipoLancamento

// Result codes of GraveLancamentoCaixa besides the sorted writer's (1, 2, 4, 5, 11, 12).
namespace ResultadoLancamento {
inline constexpr int Gravado = 0;
inline constexpr int ErroTabela = 1;         // the insert into the table failed
inline constexpr int SemResposta = 9;        // the PDV server did not answer in time
inline constexpr int RecusadoServidor = 13;  // the PDV server answered that it did not store it
}  // namespace ResultadoLancamento

QString ArquivoLancamentos();

// 0 only when the entry is stored; any other code is a failure the caller shows.
int GraveLancamentoCaixa(const RegLancamentoCaixa& lancamento);
// The sale entry of a closed coupon (kind 0): its total, its four payment forms with their
// amounts and deposit dates, its operator, on the coupon's shift. True only when stored.
bool GraveLancamentoVenda(const RegCupom& cupom);
// That entry as the record it writes.
RegLancamentoCaixa LancamentoVendaDoCupom(const RegCupom& cupom);
// The coupon's sale entry (or the cancelled sale it became) is on its shift: 1 yes, 0 no, -1 the
// entries could not be read.
int LancamentoVendaExiste(const RegCupom& cupom);
// The sale entry of a cancelled coupon made a cancelled sale (kind 4) with no value and no
// forms, in place; true when it is so (also when it already was).
bool CanceleLancamentoVenda(const RegCupom& cupom);
// The table road: true when inserted; false, with the message shown.
bool InsiraLancamentoCaixaBD(const RegLancamentoCaixa& lancamento);
// What the operator is told of an insert the table refused, with the engine's words.
QString MensagemFalhaLancamentoBD(const QString& erro);
// The same insert in the caller's transaction, no commit (a station filled in lots); false, with the
// engine's words, when the row was not inserted.
bool InsiraLancamentoCaixaNaTransacao(Transacao& transacao, const RegLancamentoCaixa& lancamento, QString& falha);
// The PDV server's side of a terminal's request file (the name as found in the request folder);
// 0 when the entry was stored. The answer file appears whole, as .RET, in the response folder.
int ProcesseAskSaveCaixasLancamentos(const QString& nomeRequisicao);

// Fills the record from the query's current row of CAIXAS_LANCAMENTOS.
void LeiaLinhaLancamento(const Consulta& consulta, RegLancamentoCaixa& lancamento);
// The shift's entries in the order written, from the road its code decides; false when they
// could not be read.
bool LeiaLancamentosTurno(int32_t turno, QList<RegLancamentoCaixa>& lancamentos);
// The entry as the table keeps it: the fifth slot and the deposit dates of the file stay out, so an
// entry read back from either road compares equal to the one written.
bool MesmoLancamentoCaixa(const RegLancamentoCaixa& a, const RegLancamentoCaixa& b);
// Record number of the shift's first entry in the file; -1 none or no file, -2/-3 seek/read.
int32_t PosicaoLancamentosCaixa(int32_t turno);

// The cash in hand: the opening change plus the entries in, minus those out. 0 when computed
// (a shift without entries too), 1 the shift is missing, 2 its entries could not be read, 3 a
// read failed half-way.
int SaldoTurno(int32_t turno, Valor& saldo, int& quantidade);
// The part of an entry paid in forms that are not money (cards, cheques, accounts...), which
// never lies in the drawer; 0 for an entry all in money or without forms. The change of a sale
// comes out of its money.
Valor ParteForaDinheiroLancamento(const RegLancamentoCaixa& lancamento);
// The shift's balance (SaldoTurno's) split into the money the drawer should hold and the rest, in
// the other forms; the same codes.
int DinheiroTurno(int32_t turno, Valor& dinheiro, Valor& outrasFormas);
// The cash in hand reached the withdrawal warning limit of the settings.
bool CaixaNecessitaSangria(int32_t turno);
// The first day whose coupons all belong to shifts of the table road; 0 when unknown.
int32_t DataInicioCaixasBD();
