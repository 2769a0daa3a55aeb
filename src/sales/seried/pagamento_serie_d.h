#pragma once
// The payment of a sale in série D mode ("Fechando Série D"): the till only registers what the
// operator wrote by hand on the paper invoice. One window takes the invoice header (number and
// date), the consumer named on it, up to four payment lines and the operator who registers it
// with his password; the confirmation checks them, writes the payment lines into the open
// document's header and hands the invoice number, its day and the consumer back to the sales
// screen, whose closing stores the sale as a série D document.
//
// The amounts are taken to the cent as typed; the invoice is registered only when what was
// received reaches the sale's total, and the header's lines are what the closing stores.
#include "common/valor.h"
#include "data/records/layouts_clientes.h"
#include "payment/pagamento.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// The série D options of the back office (restricted users and their list, editable number and
// date, the special password guarding the header).
struct OpcoesSerieD {
    bool UsuariosRestritos = false;
    bool NumeroEditavel = true;
    bool DataEditavel = false;
    bool PedirSenhaEspecial = false;
    QString SenhaEspecial;
    QList<int32_t> UsuariosPermitidos;  // back-office codes
};

class PagamentoSerieD {
public:
    enum class Campo {
        Numero, Data, Cliente, CNPJ, Placa, Odometro,
        Forma1, Forma2, Forma3, Forma4, Valor1, Valor2, Valor3, Valor4,
        CodVendedor, Senha, Ok,
    };
    static Campo forma(int linha) { return Campo(int(Campo::Forma1) + linha - 1); }
    static Campo valor(int linha) { return Campo(int(Campo::Valor1) + linha - 1); }

    struct Linha {
        QString forma, valor;  // as typed
        int32_t indice = -1;   // record index in FORMASPG.DAT
        QString descricao, descricaoFiscal, dataDeposito, cheque;
        bool visivel = true;
        bool formaSomenteLeitura = false, valorSomenteLeitura = false;
    };
    // The consumer the window hands to the sales screen.
    struct Consumidor {
        bool registrado = false;
        RegCliente cliente;
        QString nome, documento, placa, odometro;
    };

    PagamentoSerieD(ContextoPagamento& contexto, OpcoesSerieD opcoes);

    // Set-up when the window shows: the sheet, the operator of the register, today's date and
    // the number after the last registered one.
    void FormShow();

    // --- Automatic modes -----------------------------------------------------------------------
    // Which of the three fill the sheet by themselves once the window shows (FormShow decides):
    // the sale closed automatically in cash, a form chosen before the document opened, the
    // customer voucher forced for an identified account holder.
    bool timerFechamentoDinheiro() const { return timerDinheiro_; }
    bool timerFormaPreDefinida() const { return timerPreDefinida_; }
    bool timerPagamentoVale() const { return timerVale_; }
    void Timer_FechamentoAutomaticoDinheiro();
    void Timer_FormaPGPreDefinida();
    void Timer_PagamentoViaVALE();

    // --- Header --------------------------------------------------------------------------------
    QString numero, data;
    int32_t numeroSugerido() const { return numeroSugerido_; }
    bool numeroEditavel() const { return opcoes_.NumeroEditavel || numeroSugerido_ <= 0; }
    bool dataEditavel() const { return opcoes_.DataEditavel; }
    // Entering the header: the special password asked once when the options want it; false
    // when refused (the focus goes to the first payment line).
    bool EntreCabecalho();
    void DataExit();
    bool VerifiqueNumeroNota();

    // --- Consumer ------------------------------------------------------------------------------
    QString cliente, cnpj, placa, odometro;
    QString rotuloCNPJ = QStringLiteral("CNPJ / CPF :");
    void digiteCliente(const QString& texto);
    void ClienteEnter();
    void CNPJExit();
    bool VerifiqueCPFCNPJ();
    bool clienteRegistrado() const { return consumidor_.registrado; }

    // --- Payment sheet -------------------------------------------------------------------------
    std::array<Linha, 4> linhas;
    // Enter in a line's form field: the typed code looked up and checked.
    bool FormaEnter(int linha);
    // Entering a line's form field (a line after an empty one clears the sheet).
    void FormaEntra(int linha);
    void ValorEntra(int linha);
    // Leaving a line's amount: formatted, its deposit date worked out, the received amount and
    // the change updated, the focus moved on.
    void ValorExit(int linha);
    void ReinicieFormasPagamento();
    Valor Total() const { return total_; }
    Valor TotalRecebido() const;
    Valor Troco() const { return troco_; }

    // --- Operator ------------------------------------------------------------------------------
    QString codVendedor, senha;
    QString vendedorNome() const { return vendedorNome_; }
    void digiteCodVendedor(const QString& texto);
    void CodVendedorExit();
    bool VerifiqueVendedor();

    // --- Confirmation and registration ---------------------------------------------------------
    // The confirmation button focused: false when the amounts do not reach the total or a seller
    // is missing (the focus moved).
    bool btnOkEnter();
    void btnOkClick();
    bool VerifiqueRegrasPagamento();
    bool Registre_Formas_PG_EmDisco();
    // "ESC - Cancelar".
    void Cancele();
    // Esc as the window's keys take it.
    void Esc();

    int resultado() const { return resultado_; }
    bool encerrado() const { return resultado_ != 0; }
    Campo foco() const { return foco_; }
    void focalize(Campo c) { foco_ = c; }
    // What the registration handed over: the lines, the invoice's number and day, the consumer.
    const ResultadoPagamento& resultadoPagamento() const { return r_; }
    int32_t numeroNota() const { return numeroNota_; }
    int32_t diaNota() const { return diaNota_; }
    const Consumidor& consumidor() const { return consumidor_; }

    std::function<void()> aoMudar;

private:
    void mudou() {
        if (aoMudar) aoMudar();
    }
    bool DetermineDataDeposito(int linha, Valor valor);
    void AtualizeTroco();
    bool leiaVendedor(int32_t codigo);
    void preenchaDoCliente(const RegCliente& c, bool porCodigo);

    ContextoPagamento& c_;
    OpcoesSerieD opcoes_;
    int32_t numeroSugerido_ = 0;
    bool senhaEspecialDada_ = false;
    Valor total_, troco_;
    bool naoAceitaTroco_ = false;
    QString vendedorNome_;
    int32_t vendedorIndice_ = -1, vendedorPemu_ = 0;
    Consumidor consumidor_;
    Campo foco_ = Campo::Forma1;
    bool timerDinheiro_ = false, timerPreDefinida_ = false, timerVale_ = false;
    int resultado_ = 0;
    int32_t numeroNota_ = 0, diaNota_ = 0;
    ResultadoPagamento r_;
};

// Shows the série D payment window for the sale (form "TfrmVendas_PgtoSerieD") and returns when
// it ends; on 1 `numeroNota`, `diaNota` and `consumidor` carry what the sales screen takes.
struct ResultadoSerieD {
    ResultadoPagamento pagamento;
    int32_t numeroNota = 0, diaNota = 0;
    PagamentoSerieD::Consumidor consumidor;
};
ResultadoSerieD ExibaPagamentoSerieD(ContextoPagamento& contexto, const OpcoesSerieD& opcoes = {});
