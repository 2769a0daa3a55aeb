#pragma once
// The distributor card screen ("   Operação correntista Varnel") without a screen: a card value
// transaction read on the pinpad, a numbered requisition, the card's balance and a requisition's
// balance; the required plate and odometer, the authorisation at the ERP and the result lines
// handed back to the caller. TfrmVendas_CartaoCorrentista_Varnel shows it and forwards its keys
// and its one-shot timer here.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TelaCorrentista {
public:
    enum Modo : int { ModoValor = 1, ModoRequisicao = 2, ModoSaldo = 100, ModoConsultaRequisicao = 200 };
    static constexpr int IntervaloTimerMs = 3000;

    TelaCorrentista(int modo, Valor valor);

    // Showing: false (after telling the operator) when the library cannot be loaded; the form then
    // closes with Cancel.
    bool FormShow();
    bool timerArmado() const { return timer_; }
    // The one-shot timer: the value mode reads the card and loads the required fields; the
    // balance mode reads the card and shows its balance.
    void TimerInicializeTransacaoTimer();
    // F4 "F4 - Finalizar", F3 the requisition query, Esc Cancel; false when the key is not the screen's.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
    void btnFinalizarClick();
    void ConsulteRequisicao();
    // Enter in the customer field: a CPF/CNPJ or a record index.
    bool IdentifiqueCorrentista(const QString& texto);

    // The fields the operator types.
    QString Placa, Odometro, Requisicao;
    // What the screen shows.
    int modo() const { return modo_; }
    QString titulo() const;
    QString rotuloNumero() const;
    QString NumeroCartao() const { return numeroCartao_; }
    QString CodigoAutorizacao() const { return codigoAutorizacao_; }
    QString Cliente() const { return cliente_; }
    QString RotuloDocumento() const { return rotuloDocumento_; }
    QString Documento() const { return documento_; }
    QString Endereco() const { return endereco_; }
    int32_t ClienteIndice() const { return clienteIndice_; }
    QString valorOperacao() const;
    QString status() const { return status_; }
    bool statusErro() const { return statusErro_; }
    bool f4Habilitado() const { return f4_; }
    bool f4Visivel() const { return modo_ == ModoValor || modo_ == ModoRequisicao; }
    bool placaObrigatoria() const { return placaObrigatoria_; }
    bool odometroObrigatorio() const { return odometroObrigatorio_; }
    // Where the cursor goes after a check (empty: leave it).
    QString focoPedido() const { return foco_; }
    // 0 while open, 1 OK, 2 Cancel.
    int resultado() const { return resultado_; }
    const QStringList& ListaRetorno() const { return lista_; }
    // The view shows the status at once (the waits that follow would otherwise hide it).
    std::function<void()> aoMudar;

private:
    bool LeiaCartaoPinpad();
    void CarregueCamposAutorizacao();
    bool ValideCamposObrigatorios();
    bool GereAutorizacao();
    void ConsulteSaldoDisponivel();
    bool identifiquePorCodigoPemu(const QString& codigo, bool avisar);
    void mostreStatus(const QString& texto, bool erro = false);

    int modo_;
    Valor valor_;
    bool timer_ = false, f4_ = false;
    bool placaObrigatoria_ = false, odometroObrigatorio_ = false;
    QString numeroCartao_, codigoAutorizacao_, cliente_, rotuloDocumento_ = QStringLiteral("CNPJ"), documento_, endereco_;
    int32_t clienteIndice_ = 0;
    QString status_ = QStringLiteral("Verificando status do pinpad, aguarde...");
    bool statusErro_ = false;
    QString foco_;
    int resultado_ = 0;
    QStringList lista_;
    // The card as the pinpad gave it.
    QString cartao_, cartaoCriptografado_, cartaoMascarado_, senhaCriptografada_;
    QString enderecoIP_, cnpj_;
};

// The waits between pinpad and ERP attempts (5 s); tests install their own.
void instalePausaCorrentista(std::function<void(int ms)> pausa);

// The screen's message about a customer the ERP names and the customer file lacks.
QString MensagemClienteNaoCadastradoERP(const QString& codigo);
// An authorisation code in groups of four from the left ("ABCDEFGHIJ" shows as "ABCD EFGH IJ").
QString FormateCodigoAutorizacao(const QString& codigo);

// The entries: the value or requisition authorisation (type 1 or 2) of a payment; true with the
// card, its masked form, the authorisation, the plate, the odometer and the customer's record
// index when authorised. The customer, plate and odometer the sale already knows come in.
bool AutorizeTransacaoCorrentista(int tipo, int32_t& cliente, Valor valor, QString& cartao, QString& cartaoMascarado,
                                  QString& autorizacao, QString& placa, QString& odometro);
// The balance (100) or requisition (200) query; the modal result.
int ConsulteSaldoRequisicao(int modo);
