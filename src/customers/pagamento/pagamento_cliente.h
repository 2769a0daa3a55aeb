#pragma once
// A customer's payment on account at the cash desk ("Registro de Pagamento - Clientes"): the
// customer, the payment form, the amount paid and a discount; the payment recorded in
// PGTO_CLIENTE.DAT, as the shift's cash entry of kind 3 for the amount received and as a credit
// of the amount paid to the customer's balance, and the amount received registered on the fiscal
// printer as a supply (its receipt). Each of these is told on its own when it fails and does not
// stop the others. A note in the PDV folder (PGTO_CLIENTE_<terminal>.PND) is written before the
// first of them and kept up to date after each: a till killed anywhere finishes the payment at
// the next opening of the screen or the shift's closing, each write made once.
#include "common/valor.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_recebimentos.h"

#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>

// What one payment records.
struct PagamentoCliente {
    RegPagamentoCliente registro;   // PGTO_CLIENTE.DAT
    RegLancamentoCaixa lancamento;  // the shift's entry, kind 3
    int32_t cliente = 0;            // the customer's record index
    Valor valorPago;                // credited to the balance, the discount included
    Valor valor;                    // received: the entry and the printer's supply
};

// What each step answered.
struct ResultadoPgtoCliente {
    int registro = 0;    // the sorted writer's result
    int lancamento = 0;  // the cash entry writer's result
    bool saldo = true;
    bool suprimento = true;
    bool anotado = true;  // false: the note could not be written and nothing was
};

QString ArquivoPgtoClientes();         // PGTO_CLIENTE.DAT of the PDV folder
QString ArquivoPgtoClientePendente();  // the note
// The record written in its place by shift (the file made when missing); the sorted writer's
// result.
uint8_t GravePgtoCliente(const RegPagamentoCliente& registro);
// The payment built from the screen's fields (date and time now).
PagamentoCliente MontePgtoCliente(int32_t turno, int32_t cliente, int32_t clientePemu, const QString& nome,
                                  int32_t forma, int32_t formaPemu, Valor pago, Valor desconto);
// Records the payment once, its note first, and registers the supply; each failure is told.
ResultadoPgtoCliente RegistrePgtoCliente(const PagamentoCliente& pagamento);
// Finishes the payment a killed till left noted; false when none was (or its note is unreadable:
// kept aside as .BAD, nothing written twice).
bool RecuperePgtoClientePendente();
// Crash tests: called with the name of each step just before it ("nota", "registro",
// "lancamento", "saldo", "suprimento", "fim") and just after the two whose note follows them
// ("saldo gravado", "suprimento enviado").
void instalePassoPgtoCliente(std::function<void(const char* passo)> passo);

// The screen without a window.
class TelaPgtoClientes {
public:
    enum class Campo { Cliente, FormaPgto, ValorPago, Desconto };

    // The shift open, its register and its responsible employee (information and false when one
    // is missing); a payment a killed till left noted is finished first.
    bool Prepare(int32_t turno);

    void definaCliente(const QString& t);
    void ClienteExit();
    void definaFormaPgto(const QString& t);
    void FormaPgtoExit();
    void definaValorPago(const QString& t);
    void ValorPagoExit();
    void definaDesconto(const QString& t);
    void DescontoExit();
    // F4 / "Registrar Pagamento (F4)".
    void btnRegistrarClick();
    void btnCancelarClick() { resultado_ = -1; }
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);

    // Fields as the screen shows them.
    QString Cliente, Cod = QStringLiteral("00000000"), CodPemu = QStringLiteral("00000000");
    QString CNPJCPF = QStringLiteral("CNPJ"), CNPJ, TEL, CONTATO, Saldo;
    bool saldoNegativo = false, saldoVisivel = true;
    QString FormaPgto, ValorPago, Desconto, Valor_;
    int32_t FormaPG_Cod = 0, FormaPG_CODPEMU = 0;
    QString Caixa, Func;
    Campo foco = Campo::Cliente;

    int32_t turno() const { return turno_; }
    // 0 open, 1 registered, -1 cancelled.
    int resultado() const { return resultado_; }
    const ResultadoPgtoCliente& gravacao() const { return gravacao_; }

private:
    void limpeCodigos();
    void limpeValores();
    void calculeValor();

    int32_t turno_ = 0;
    int32_t indice_ = 0, codigoPemu_ = 0;
    bool clienteModificado_ = true, formaModificada_ = true;
    int resultado_ = 0;
    ResultadoPgtoCliente gravacao_;
};
