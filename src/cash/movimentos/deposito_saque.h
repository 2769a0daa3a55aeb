#pragma once
// Deposits to and withdrawals from a customer's prepaid card at the till. The accounts live in
// the back office, reached through the RetaguardaDepSaq the screen's caller hands in; the till
// consults the card, sends the transaction and, once the back office gave a transaction number,
// enters the cash it took in or paid out on the shift. The seller is identified with his
// password before any transaction. The entry is noted (DATA/PDV/DEPSAQ_<terminal>.PND) before it
// is written, and one transaction number is never entered twice: a retry or a till killed
// half-way leaves one entry.
#include "cash/movimentos/etapa_data_deposito.h"
#include "cash/servicos_caixa.h"
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class RetaguardaDepSaq {
public:
    virtual ~RetaguardaDepSaq() = default;
    // The answer lines of the card consultation; false when the request failed (told).
    virtual bool consulte(const QString& cartao, QStringList& resposta) = 0;
    // The transaction number; 0 when the back office gave none, -1 when the request failed.
    virtual int64_t saque(int64_t conta, int32_t vendedor, Valor valor, const QString& descricao, int32_t turno,
                          QStringList& comprovante) = 0;
    virtual int64_t deposito(int64_t conta, int32_t vendedor, Valor bruto, Valor taxas, Valor liquido,
                             int32_t diaCredito, const QString& descricao, int32_t turno, int32_t formaPagamento,
                             const QString& dadosCheque, QStringList& comprovante) = 0;
};

struct OpcoesDepSaq {
    bool ativo = false;
    bool saquesHabilitados = false;
};
// From the lines of the back office's general option file.
OpcoesDepSaq LeiaOpcoesDepSaq(const QStringList& linhas);
// From WC6169779.PEMU of the share folder, else of the data folder.
OpcoesDepSaq LeiaOpcoesDepSaq();

struct TarifaDepSaq {
    QString tipo;          // "1" to "5"
    int tipoTaxa = 0;      // 1 fixed amount, 2 percentage
    Valor taxa;
    int32_t dias = 0;
};
// The TARIFA.FORMAPG lines of the consultation's answer.
QList<TarifaDepSaq> CarregueTarifas(const QStringList& resposta);

struct CalculoDeposito {
    Valor taxas, liquido;
    QString dataCredito;  // "DD/MM/YYYY"
    QString diaSemana;    // "SEG"
};
// False when the package has no tariff for the form's kind (TIPO, OPERACAO, PRAZO of the form).
bool CalculeTarifas(const QList<TarifaDepSaq>& tarifas, int tipoForma, int operacaoForma, int32_t prazoForma,
                    Valor deposito, CalculoDeposito& calculo);

// The shift's cash entry of a confirmed transaction: a withdrawal pays cash out, a deposit takes
// it in under its payment form. 0 stored, also when that transaction was already entered; any
// other code is the entry writer's failure.
int GraveLancamentoDepSaq(int32_t turno, bool saque, int64_t transacao, Valor valor, int32_t operadorPemu,
                          int32_t formaPagamento = -1);
QString ArquivoDepSaqPendente();
// Enters the transaction a killed till left noted; false when there was none.
bool RecupereDepSaqPendente();
// Crash tests: called with "nota" and "lancamento" just before each write.
void instalePassoDepSaq(std::function<void(const char* passo)> passo);

class TelaDepSaq {
public:
    enum class Painel { Nenhum, Saque, Deposito };

    // False (after the message) when the feature is off.
    bool Prepare(const OpcoesDepSaq& opcoes, int32_t turno);

    // Seller identification.
    void definaCodigo(const QString& t);
    void CodVendedorExit();
    void definaSenha(const QString& t) { Senha_ = t.toUpper(); }
    void SenhaExit();

    // Card consultation (Enter in the card number).
    void definaCartao(const QString& t);
    void CartaoEnter();

    // Withdrawal panel.
    void btnSaqueClick();
    void definaValorSaque(const QString& t) { ValorSaque_ = t.toUpper(); }
    void definaSenhaCartao(const QString& t) { SenhaCartao_ = t.toUpper(); }
    // Deposit panel.
    void btnDepositoClick();
    // The payment form chosen by its back-office code, with its kind, operation and term.
    void definaForma(int32_t codigoPemu, int32_t indice, int tipo, int operacao, int32_t prazo, const QString& descricao);
    void definaValorDeposito(const QString& t);
    // The cheque's deposit-date step; without it cheque forms are refused.
    void definaEtapaDeposito(EtapaDataDeposito* etapa) { etapaDeposito_ = etapa; }
    // The back office the card's requests go to (the caller keeps it); without it no card is read.
    void definaRetaguarda(RetaguardaDepSaq* retaguarda) { retaguarda_ = retaguarda; }

    // The receipt shown and printed at once; by default the report preview.
    std::function<void(const QStringList& linhas, const QString& nome, const QString& titulo)> ImprimaComprovante;

    // F4: registers in the open panel, else confirms the screen.
    void btnRegistrarClick();
    // Esc: closes the open panel, else cancels the screen.
    void btnCancelClick();

    Painel painel() const { return painel_; }
    bool restrito() const { return !Restricoes_.isEmpty(); }
    bool teclasTransacao() const { return conta_ > 0 && !restrito(); }
    const QString& Restricoes() const { return Restricoes_; }
    const QString& Nome() const { return Nome_; }
    // The identification code of the registered customer the card is linked to; 0 none.
    int64_t CodigoClienteVinculado() const { return codigoClienteVinculado_; }
    // The holder's CPF/CNPJ with its mask; empty when not a positive number.
    QString Documento() const;
    const QString& VendedorNome() const { return VendedorNome_; }
    QString Saldo() const;
    const CalculoDeposito& calculo() const { return calculo_; }
    const QString& Pacote() const { return Pacote_; }
    int64_t transacao() const { return transacao_; }
    const QStringList& comprovante() const { return comprovante_; }
    // 0 open; the account number when confirmed; -1 cancelled.
    int64_t resultado() const { return resultado_; }

    std::function<void()> aoMudar;

private:
    QString chave(const QString& nome) const;
    Valor valorChave(const QString& nome) const;
    bool vendedorValido(bool mensagem);
    bool senhaCartaoValida();
    void registreSaque();
    void registreDeposito();
    void recalcule();
    void confirme();
    void limpeCartao();
    void carregueClienteVinculado();
    void mude() {
        if (aoMudar) aoMudar();
    }

    OpcoesDepSaq opcoes_;
    int32_t turno_ = 0;
    QString Cartao_, CodVendedor_, VendedorNome_, Senha_, ValorSaque_, SenhaCartao_, ValorDeposito_;
    QString Nome_, Restricoes_, Pacote_, DescricaoCaixa_;
    QStringList resposta_;
    QList<TarifaDepSaq> tarifas_;
    int64_t conta_ = 0;
    ClienteCaixa clienteVinculado_;
    int64_t codigoClienteVinculado_ = 0;
    int32_t indiceVendedor_ = 0, codigoPemuVendedor_ = 0;
    int32_t formaCodigoPemu_ = 0, formaIndice_ = 0, formaPrazo_ = 0;
    int formaTipo_ = 0, formaOperacao_ = 0;
    bool calculado_ = false;
    CalculoDeposito calculo_;
    uint16_t tentativas_ = 0;
    Painel painel_ = Painel::Nenhum;
    int64_t transacao_ = 0;
    EtapaDataDeposito* etapaDeposito_ = nullptr;
    RetaguardaDepSaq* retaguarda_ = nullptr;
    QStringList comprovante_;
    int64_t resultado_ = 0;
};
