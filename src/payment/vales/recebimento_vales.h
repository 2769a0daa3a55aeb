#pragma once
// Purchase vouchers taken as the payment of a sale ("Recebimento de vales"), without a screen:
// the responsible employee and his password, the vouchers typed by their control numbers and
// asked about at the back office (GETINFOCV), and F4, which registers the receipt there
// (RECEBCV), stores it here (W6169154 files, a cash entry of kind 7 each) and prepares the
// receipt printed after the coupon. TfrmRecebimentoContraVale_Main shows it.
//
// The receipt belongs to the open sale: it is noted in RECEBIMENTO_VALES_<terminal>.PND of the
// PDV folder (before RECEBCV goes out, and again once it is answered and once stored), so the
// payment screen opened again for the same sale, or after a stop, takes the noted receipt
// instead of asking the back office a second time. A note of another document is not this
// sale's.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct ValeListado {
    int32_t id = 0;
    Valor numero, valor, documento;
    int32_t emissao = 0, validadeDe = 0, validadeAte = 0;
    QString controle;        // nnnn.nnnn.nnnn.nncc
    QStringList resposta;    // the GETINFOCV answer after "*OK*"
};

// What the sale keeps of its receipt.
struct RecebimentoValesVenda {
    enum class Etapa { Nenhuma, Pedido, Recebido, Armazenado };
    Etapa etapa = Etapa::Nenhuma;
    int32_t documento = 0;       // the open document's key
    int32_t caixa = 0;
    QString turno;
    int32_t funcionarioIndice = 0, funcionarioPemu = 0;
    QString funcionarioNome;
    Valor total;
    int trocoDinheiro = 0;       // 1: the change of the vouchers is paid in cash
    QList<ValeListado> vales;
    QStringList comprovante;     // printed after the coupon
};

QString ArquivoRecebimentoValesVenda();
bool LeiaRecebimentoValesVenda(RecebimentoValesVenda& r);
bool GraveRecebimentoValesVenda(const RecebimentoValesVenda& r);
void ApagueRecebimentoValesVenda();

// The RECEBCV request data for the listed vouchers.
QString RequisicaoRECEBCV(const RecebimentoValesVenda& r);
// RECEBCV sent for the noted receipt (etapa Pedido); on "*OK*" the receipt is noted as received,
// stored here and noted as stored. False after its message when the back office did not take it
// (the note is then dropped: nothing was received).
bool RegistreRecebimentoVales(RecebimentoValesVenda& r);
// The local records of a received receipt (each voucher once: one already in W6169154.DAT is not
// written again), then the note's etapa Armazenado.
void ArmazeneRecebimentoVales(RecebimentoValesVenda& r);
// The receipt lines of one voucher for a printer of w columns.
QStringList ComprovanteValeRecebido(const ValeListado& v, const QString& turno, const QString& responsavel, int w);

class TelaRecebimentoValeCompra {
public:
    TelaRecebimentoValeCompra(int32_t caixa, QString turno, Valor receber, int32_t documento);

    void CodigoFuncionarioExit(const QString& codigo);
    void SenhaExit(const QString& senha);
    // Enter in the number field: the voucher looked up and listed, or refused with its message.
    void NumeroEnter(const QString& numero);
    void Exclua(int linha);
    // F4 "(F4) Receber".
    void Receber();
    // F10 "(F10) Sair".
    void Sair();

    QString codigoFuncionario() const { return codigo_; }
    QString nomeFuncionario() const { return r_.funcionarioNome; }
    bool valesHabilitados() const { return senhaAceita_; }
    const QList<ValeListado>& vales() const { return r_.vales; }
    Valor totalVales() const;
    Valor receber() const { return receber_; }
    QString rotuloTroco() const;
    Valor diferenca() const;
    bool receberHabilitado() const { return !ocupada_ && totalVales().bruto() > 0; }
    bool ocupada() const { return ocupada_; }
    bool fechada() const { return fechada_; }
    bool recebido() const { return recebido_; }
    const RecebimentoValesVenda& recebimento() const { return r_; }

private:
    bool confiraRecebimento();

    Valor receber_;
    QString codigo_;
    bool senhaAceita_ = false, ocupada_ = false, fechada_ = false, recebido_ = false;
    RecebimentoValesVenda r_;
};

// The payment screen's purchase-voucher line: the noted receipt of the open sale when there is
// one (sent again when its answer never came), else the screen. The receipt's total (0 when
// nothing was received), with its cash-change mark, responsible employee and receipt lines.
RecebimentoValesVenda RecebaValesCompra(int32_t caixa, const QString& turno, Valor receber, int32_t documento);
// How the screen is shown; tests install their own (nullptr: the form).
void instaleTelaRecebimentoVales(void (*exiba)(TelaRecebimentoValeCompra& tela));
