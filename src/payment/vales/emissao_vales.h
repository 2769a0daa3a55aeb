#pragma once
// Purchase vouchers (vale-compra): credit notes in a customer's name that the back office issues
// and numbers (request GERECV). The till sends what the operator described (customer, total,
// instalments, validity, interval), stores what the server answered (W6169152 files, a cash entry
// of kind 6 each, the coupon's mark), and prints the receipt the customer signs and one ticket
// per voucher. The issue for a coupon's change and the issue of a value exchange (no coupon)
// share it.
//
// A coupon's vouchers are issued once: its mark in CUPOM_DA.DAT is taken under the lock
// "CONTRAVALE" before the request goes out (MarcaValeEmEmissao) and set to the first voucher's
// id when the answer is stored; a request the server refused gives the mark back. A till stopped
// during the request leaves the mark taken, so the coupon is not offered again for an issue the
// server may have made.
#include "common/valor.h"
#include "registry/employees/funcionarios.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The settings of the vouchers (WC6169VC15.PEMU of the back office).
struct ConfigVales {
    int MeioComunicacao = 0;  // MEIO_COMUNICACAO=: 1 HTTP, anything else the COMM table
    // OP15_PERMITE_TROCO_DINHEIRO_VALECOMPRA=: the change of a voucher payment may be cash, when
    // one of OP15_USUARIO_TROCO_DINHEIRO_VALECOMPRA= (back-office codes) authorises it.
    bool PermiteTrocoDinheiro = false;
    QList<int32_t> UsuariosTrocoDinheiro;
};
ConfigVales& configVales();
// The settings read from the data folder (check-lined with the options' pair, at least one line);
// false, with the defaults, when the file is missing or fails its check.
bool CarregueOpcoesValeCompra();

// The coupon's mark while its vouchers are being issued.
inline constexpr int32_t MarcaValeEmEmissao = -1;

// The printed form of a voucher number: nnnn.nnnn.nnnn.nncc, cc its check digits.
QString FormateNumeroValeCompra(Valor numero);
// The employee whose code was typed on a voucher screen: the code field rewritten with three
// digits, or cleared when the employee is unknown, unreadable (told) or the calibration employee
// (told); false then.
bool FuncionarioValeCompra(const QString& digitado, QString& codigo, RegFuncionario& funcionario, int32_t& indice);
// The cash report's lines of the purchase vouchers the shift issued, at the report's width:
// heading, one line per voucher, the total; nothing when W6169152.DAT cannot be opened.
QStringList GereValesCompraEmitidos(int32_t turno, int largura);

struct DadosEmissaoVale {
    int32_t caixa = 0;
    QString descricaoCaixa;
    int32_t funcionarioPemu = 0;    // back-office code of the responsible employee
    int32_t funcionarioIndice = 0;  // stored with each voucher
    QString funcionarioNome;
    QString documento;              // the customer's CPF or CNPJ as shown
    QString nome;
    Valor total;
    int parcelas = 1;
    QString validadeDe, validadeAte;  // DD/MM/YYYY
    int intervalo = 0;
    int32_t cupom = 0;              // INDEXFIELD of the coupon whose change the vouchers pay; 0 none
};

// The customer and voucher checks of both issue screens, in their order; the message of the
// first that fails (empty when all pass), with the field it sets back already set. troco < 0:
// no coupon, no change limit.
QString ConfiraDadosVale(DadosEmissaoVale& d, Valor troco);

// The GERECV request line: twelve fields joined by 0xFE, the last the check of the others.
QString RequisicaoGERECV(const DadosEmissaoVale& d);

// The back office's voucher requests (GERECV, GETINFOCV, RECEBCV).
class CanalVales {
public:
    virtual ~CanalVales() = default;
    // The answer lines (a refusal is an answer whose first line is the server's text); false when
    // no answer came, after the channel told the operator why.
    virtual bool requisite(const QString& funcao, const QString& dados, QStringList& resposta) = 0;
};
CanalVales& canalVales();
void instaleCanalVales(CanalVales* canal);  // nullptr: the channel MEIO_COMUNICACAO chooses
// CONFIG.INI "Vale Compra - Configuracoes" "Servidor=SIMULADOR": the simulated back office's book
// in DATA/RETAGUARDA_SIMULADA/ answers in-process (the demonstration station).
bool ServidorValesSimulado();
QString PastaValesSimulados();

// Sends GERECV and, on "*OK*", stores and prints the vouchers; vales gets the answer's voucher
// lines. False, with its message shown, when nothing was issued.
bool EmitaValesCompra(const DadosEmissaoVale& d, QStringList& vales);

// Stores and prints the vouchers of an answer (its lines after "*OK*").
void RegistreValesEmitidos(const QStringList& vales, const DadosEmissaoVale& d);

// The text of the receipt and tickets of the answer, in batches of at most ten tickets (the first
// batch carries the receipt), for a printer of largura columns.
QList<QStringList> ImpressaoValesEmitidos(const QStringList& vales, const DadosEmissaoVale& d, int largura);

// The pending voucher line of a value exchange's change (eleven fields enclosed in 0xFE), and
// its data back.
QString LinhaValePendente(const DadosEmissaoVale& d);
bool LeiaLinhaValePendente(const QString& linha, DadosEmissaoVale& d);
