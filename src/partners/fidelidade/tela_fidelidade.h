#pragma once
// The loyalty sale dialog of the station's own network: the card (reader, keyboard or the card
// that came with the fueling) asked, its balance asked of the network through the outside query
// program, and, when registered, the transaction file for the loyalty exchange, the local record
// and the receipt lines. A view, TfrmFidelidade_Venda, shows it.
#include "common/valor.h"
#include "data/records/layout.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The local record of a registered transaction, W6169FID01.DAT of the data folder, in ascending
// order of the coupon's key.
struct LayoutTransacaoFidelidade {
    static constexpr int Tamanho = 52;
    static constexpr CampoRegistro Campos[] = {
        {"CUPOM", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"PREENCHIMENTO1", 5, campo::Bytes(3)},
        {"CARTAO", 8, campo::Moeda},
        {"PONTOS", 16, campo::Moeda},
        {"IDENTIFICADOR", 24, campo::Moeda},
        {"FLAG", 32, campo::Booleano},
        {"PREENCHIMENTO2", 33, campo::Bytes(3)},
        {"RESERVADO", 36, campo::Bytes(16)},
    };
};
using RegTransacaoFidelidade = Registro<LayoutTransacaoFidelidade>;

// The check pair of the transaction files the loyalty exchange verifies.
inline constexpr int ControleTransacaoFidelidadeP1 = 17, ControleTransacaoFidelidadeP2 = 3;

// The query program's reply read for a card: true when it may take the points; the labels set.
struct ConsultaCartaoFidelidade {
    bool aceito = false;
    QString cartao, cliente, saldoAnterior;
    Valor saldo;
    QStringList linhas;  // kept for the history on the receipt
};

class TelaFidelidadeVenda {
public:
    enum class Pagina { PasseCartao, Finalize };

    void inicie(const QStringList& linhasCupom, Valor pontos, int segundos, const QString& cartaoBomba);

    // What the form shows.
    Pagina pagina = Pagina::PasseCartao;
    QString pontos, nsu, cartaoDigitado, prompt, botaoCancelar, aviso;
    QString cartao, cliente, saldoAnterior, novoSaldo;
    bool cartaoSomenteLeitura = false, cancelarHabilitado = true, impressaoLPT = false;
    int contagem = 0;

    // Enter in the card's field.
    void CartaoEnter();
    // A key of the form (any stops the countdown); C or F10 cancels on the first page, Enter or
    // F4 registers on the second, Esc returns.
    void tecla(int key, const QString& texto);
    // The one-second tick of the countdown.
    void segundo();

    bool fechado() const { return fechado_; }
    bool registrado() const { return registrado_; }
    // The receipt lines file (PastaTemp + NSU digits + ".CMP") written when registered.
    QString identificador() const { return identificador_; }
    const QStringList& linhasConsulta() const { return consulta_.linhas; }

private:
    bool consulteCartao(const QString& numero);
    void cancele();
    void retorne();
    void registre();
    void monteComprovante();
    QStringList linhasCupom_;
    Valor pontos_;
    QString identificador_;
    ConsultaCartaoFidelidade consulta_;
    bool cartaoBomba_ = false, rfid_ = false, fechado_ = false, registrado_ = false;
};

// Runs the query program for the card and reads its reply (LimiteConsultaFidelidadeMs at most):
// the card is taken when it answers active, or when no reply came in time. A reply that comes
// after the till gave up (it holds the card, the customer's name and balance) is removed as it
// comes, watched for up to 10 minutes.
ConsultaCartaoFidelidade ConsulteCartaoFidelidade(const QString& cartao, const QString& digitado, bool rfid);
// The wait for the query's reply, 8000 ms (a test sets its own).
int& LimiteConsultaFidelidadeMs();

// The whole step for a network outside the CRM range (the dialog, the files, the receipt).
bool ExecuteFidelidadeRede(int32_t chaveCupom, QStringList& linhas, int segundos, const QString& cartaoBomba);
// A start's look before the step: true when the coupon's transaction was made already (its
// local record, or its file still beside the till, which is then recorded and handed over).
bool ConcluaTransacaoFidelidadeDoCupom(int32_t chaveCupom);
