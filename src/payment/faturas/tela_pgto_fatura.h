#pragma once
// The invoice receipt "Pagamento de fatura" of an open shift, without a screen: the customer and
// the receiving employee, the customer's invoices with their charges, the invoices marked, the
// payment lines and "(F4) Registrar pagamento", which records the receipt for the exact amount
// and prints it. TfrmVendas_PgtoFatura shows it.
#include "common/valor.h"
#include "payment/faturas/recebimento_faturas.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class TelaPgtoFatura {
public:
    explicit TelaPgtoFatura(int32_t caixa);

    // --- Identification ---
    // Editing the customer's fields forgets the customer (and hides the invoices).
    void ClienteEditado();
    // Leaving "Cliente": a code, else the pick list preselected by the text.
    void ClienteExit(const QString& texto);
    // Leaving "CODIGO": the identification code alone.
    void CodigoExit(const QString& texto);
    void FuncionarioEditado();
    // Leaving the employee's field; false when it stays empty and keeps the focus.
    bool FuncionarioExit(const QString& texto);
    // "(F4) Processar": the customer's invoices; true when the list shows.
    bool Processar();

    // --- The invoice list ---
    const QList<FaturaListada>& faturas() const { return faturas_; }
    bool marcada(int linha) const;
    // Space: marks or unmarks the row; the row the cursor goes to.
    int AlterneMarca(int linha);
    // "(F4) Registrar pagamento" of the list: the payment page; false with the message.
    bool IrParaPagamento();
    // Esc outside the identification: back to the list and the customer.
    void VolteIdentificacao() { pagina_ = 0; }

    // --- The payment lines ---
    struct LinhaPagamento {
        LinhaRecebimentoFatura registro;
        QString descricao;
        QString dica;  // "Informações sobre o cheque" on a cheque line
    };
    // A cheque line's deposit date counted from the line's release date and its cheque entry;
    // false when the operator gave it up. DetermineDataDepositoAvulso unless a test puts another.
    std::function<bool(int32_t forma, Valor valor, const QString& base, QString& data, QString& cheques)>
        DetermineDataDeposito;
    // Leaving the line's payment form: its code, else the pick list; true when a form was chosen.
    bool FormaExit(const QString& texto);
    QString formaEditor() const { return formaDescricao_; }
    QString dataEditor() const { return dataEditor_; }
    bool dataEditavel() const { return dataEditavel_; }
    // The amount proposed on entering the amount: what is still missing, when anything is.
    QString valorProposto() const;
    // Enter on the amount: the line checked and added; false (after the message) when refused.
    bool AdicioneLinha(const QString& data, const QString& valor);
    // Delete on a line.
    void RemovaLinha(int linha);
    const QList<LinhaPagamento>& linhas() const { return linhas_; }
    // "(F4) Registrar pagamento" of the payment page: checks, asks, records and prints.
    void Receber();
    void Cancele() { fechada_ = true; }

    // --- What the screen shows ---
    QString clienteNome() const { return clienteNome_; }
    QString clienteCodigo() const { return clienteCodigo_; }
    QString funcionarioCodigo() const { return funcionarioCodigo_; }
    QString funcionarioNome() const { return funcionarioNome_; }
    bool listaVisivel() const { return listaVisivel_; }
    int pagina() const { return pagina_; }
    QString rotuloPendentes() const;
    QString rotuloPagas() const;
    QString rotuloSelecionadas() const;
    Valor selecionado() const { return selecionado_; }
    Valor multa() const { return multa_; }
    Valor juros() const { return juros_; }
    Valor recebido() const;
    Valor pendente() const { return pendente_; }
    Valor pago() const { return pago_; }
    // "Falta receber R$:" while positive, else "Troco R$:".
    QString rotuloFalta() const;
    Valor falta() const;
    bool recebendo() const { return recebendo_; }
    bool fechada() const { return fechada_; }
    int32_t recibo() const { return recibo_; }

private:
    bool leiaCliente(int32_t indice);
    bool aferidor(int32_t codigo) const;

    int32_t caixa_;
    int32_t clienteIndice_ = 0, clientePemu_ = 0;
    QString clienteNome_, clienteCodigo_;
    int32_t funcionarioIndice_ = 0, funcionarioPemu_ = 0, funcionarioId_ = 0;
    QString funcionarioCodigo_, funcionarioNome_;
    bool listaVisivel_ = false;
    int pagina_ = 0;
    QList<FaturaListada> faturas_;
    QList<int32_t> marcadas_;  // invoice keys, in the order marked
    Valor selecionado_, multa_, juros_, pendente_, pago_;
    int qdePendentes_ = 0, qdePagas_ = 0;
    int32_t formaEditor_ = 0;
    int32_t formaPemu_ = 0, formaTipo_ = 0;
    QString formaDescricao_, dataEditor_;
    bool dataEditavel_ = false;
    QList<LinhaPagamento> linhas_;
    bool recebendo_ = false, fechada_ = false;
    int32_t recibo_ = 0;
};
