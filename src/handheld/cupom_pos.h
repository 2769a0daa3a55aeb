#pragma once
// A fiscal coupon whose payment the till left, in whole or in part, to the handheld terminals: its
// lines in the two placeholder forms (debit, credit) wait in CUPOM_PGTO until a terminal pays
// them by card. The server database's side: the coupon looked up, its payment lines read, the
// coupon held by one terminal while its card form is out, and the card payment applied to the
// coupon's first placeholder line, with its transaction row and its cash-register entry, in one
// transaction.
#include "handheld/registros_pos.h"

#include "common/valor.h"

#include <QString>

#include <cstdint>

class Conexao;
class Transacao;

struct FormasCupomPOS {
    int32_t debito = 0, credito = 0;  // back-office codes of the placeholder forms
};

struct CupomPOS {
    int32_t indexfield = 0;
    Valor total;
    int32_t data = 0, hora = 0;  // day number, minutes
    QString cliente, cpfcnpj, placa;
};
enum class BuscaCupomPOS { Achado, NaoAchado, Erro };
// The coupon of that number (and series, when above 0), not cancelled, sold from day `desde` on.
BuscaCupomPOS LocalizeCupomPOS(Conexao* servidor, int32_t numero, int32_t serie, int32_t desde, CupomPOS& cupom);

struct PagamentosCupomPOS {
    QString tipo;   // "DEB", "CRE", "DEB/CRE" when both forms are one
    Valor valorPOS;  // the first placeholder line
    Valor outros;    // the lines in other forms
    int linhas = 0;
    // The slots of the cash-register entry the lines take (one per form and deposit day), and
    // whether the first placeholder line is alone in its slot.
    int vagas = 0;
    bool primeiraSozinha = false;
    // A payment adds at most one slot (the card's form); it is taken while it fits: a partial
    // one only below the four slots, a whole one also when the line paid frees its own slot.
    bool aceitaParcial() const;
    bool aceitaTotal() const;
};
enum class LeituraPagamentosPOS { Pendente, SemPendente, SemLinhas, Erro };
LeituraPagamentosPOS LeiaPagamentosCupomPOS(Conexao* servidor, int32_t cupom, const FormasCupomPOS& formas,
                                            PagamentosCupomPOS& pagamentos);

// A coupon's payment goes through at most four lines of its cash-register entry: a partial
// payment, which adds a line, is offered only while the coupon has fewer.
inline constexpr int LinhasLancamentoCaixa = 4;

// What a terminal holds: a coupon (its key) or a preset's nozzle (its number).
enum class TipoReservaPOS { Cupom = 1, BicoPreset = 3 };
// A hold older than this is taken to be a terminal that went away.
inline constexpr int MinutosReservaPOS = 10;
enum class ReservaPOS { Reservado, DeOutroTerminal, Erro };
ReservaPOS ReserveParaTerminalPOS(Conexao* servidor, TipoReservaPOS tipo, int32_t chave, const QString& terminal,
                                  Valor agora);
// Every hold of the terminal (of one kind, when given) let go.
void LibereReservasTerminalPOS(Conexao* servidor, const QString& terminal, int tipo = 0);

// The coupon's sale entry in CAIXAS_LANCAMENTOS rewritten from its payment lines, in the caller's
// transaction: lines of the same form and deposit day share a slot, so every line is carried. false
// when the lines need more than the four slots or a statement fails (`erro`); `semLancamento` tells
// that there was no entry to rewrite (a shift kept outside the table).
bool AtualizeLancamentoCaixaCupom(Conexao* servidor, Transacao& t, int32_t cupom, QString& erro, bool& semLancamento);

struct ResultadoCupomPOS {
    enum Falha { Nenhuma, RespostaJaRegistrada, SemLinha, Atualizacao };
    Falha falha = Nenhuma;
    QString erro;
    Valor saldo;  // what the placeholder lines still hold
};
// The card payment applied: the coupon's first placeholder line becomes the card's form (split
// when the card paid less, the rest staying as a new placeholder line right after it), the
// transaction row written, the card answer removed from the session, the cash-register entry
// rewritten and the coupon marked as not to be cancelled, all or nothing. `pagamento` carries the
// coupon in codTransacao, the card form's back-office code in formaPgto.
ResultadoCupomPOS RegistrePagamentoCupomPOS(Conexao* servidor, const PagamentoPOS& pagamento, int32_t indiceForma,
                                            const FormasCupomPOS& formas);
