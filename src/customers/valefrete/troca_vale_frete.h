#pragma once
// The exchange of a trucker's freight vouchers ("Recebimento de vale-frete"): the coupon whose
// consumption they paid, the responsible employee, the vouchers, the change in cash and change
// cheques, and the registration of the whole exchange. The screen's rules without the screen.
#include "common/valor.h"
#include "data/records/layouts_cheques_troco.h"
#include "data/records/layouts_cupom.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TrocaValeFrete {
public:
    enum TipoTroco : int16_t { Dinheiro = 1, ChequeTroco = 2, ContraVale = 3 };
    struct Vale {
        int32_t numero = 0;
        QString empresaNome;
        QString tipo = QStringLiteral("FRETE");  // "FRETE" or "ADIANTAMENTO"
        Valor valor;
        QString consumo;  // the part of the value that pays consumption, with its percentage
        int32_t empresa = 0;
        QString controle;
        int32_t emissao = 0;  // day number
        int32_t calculo = 0;
    };
    struct LinhaTroco {
        int16_t tipo = Dinheiro;
        QString informacao;
        Valor valor;
        int32_t cheque = 0;
        int32_t deposito = 0;  // day number
        QString modalidade() const { return tipo == Dinheiro ? QStringLiteral("DINHEIRO") : QStringLiteral("CHEQUE-TROCO"); }
    };

    explicit TrocaValeFrete(int32_t codCaixa);

    // --- The coupon and the employee -------------------------------------------------------
    // The coupon of this terminal by its number, today's or yesterday's; a refusal shows its
    // message.
    enum class Cupom { Aceito, NaoEncontrado, Recusado };
    Cupom CarregueCupom(int32_t numero);
    // The checks and the acceptance of a coupon found.
    bool aceiteCupom(const RegCupom& cupom);
    void LimpeProcesso();
    // The responsible employee by identification code; false (field cleared) when unknown.
    bool definaFuncionario(int32_t codigo);
    int32_t CODCupom() const { return codCupom_; }
    int32_t CODVendedor() const { return codVendedor_; }
    const QString& VendedorNome() const { return vendedorNome_; }
    const QString& cliente() const { return cliente_; }
    const QString& placa() const { return placa_; }

    // --- The vouchers ------------------------------------------------------------------------
    // Insert: false with the message when another voucher may not be related.
    bool podeInserir() const;
    // The voucher checked and put in the list (linhaEdicao -1: a new one); false after the
    // message of the first check that failed.
    bool RegistreValeFrete(const Vale& vale, int linhaEdicao = -1);
    void ExcluaValeFrete(int linha);
    const QList<Vale>& vales() const { return vales_; }
    void RecalculeTotais();
    Valor tConsumo() const { return consumo_; }
    Valor tValeFreteCupom() const { return valeFreteCupom_; }
    Valor tValeFrete() const { return totalVales_; }
    Valor tTroco() const { return troco_; }

    // --- The change --------------------------------------------------------------------------
    const QList<LinhaTroco>& trocos() const { return trocos_; }
    void ReinicieTroco();
    Valor TotalOutrosTrocos() const;
    bool ChequeTrocoJaRelacionado(int32_t cheque) const;
    // Insert on the change grid: false with the message when no change is left.
    bool NovoTroco() const;
    // A change cheque line of that cheque, value and deposit date ("DD/MM/YYYY") after the
    // checks; false after the message of the first that failed.
    bool RegistreChequeTroco(int32_t cheque, const QString& numeroDigitado, Valor valor, const QString& deposito);
    void ExcluaTroco(int linha);
    // The deposit date proposed for a cheque: the next working day.
    static QString DepositoProposto();

    // --- The registration --------------------------------------------------------------------
    bool ValideProcesso() const;
    // F4: checks, the confirmation, then SalveProcesso; the process code or 0.
    int32_t Registre();
    // Writes the exchange; the process code, or 0 after its message.
    int32_t SalveProcesso();
    int32_t COD() const { return cod_; }
    // One entry per blank cheque given: six fields, each between two 0xFE bytes.
    const QStringList& chequesAPreencher() const { return chequesAPreencher_; }

private:
    int32_t codCaixa_;
    int32_t codCupom_ = 0, codVendedor_ = 0, cod_ = 0;
    QString vendedorNome_, cliente_, placa_;
    Valor consumo_, valeFreteCupom_, totalVales_, troco_;
    QList<Vale> vales_;
    QList<LinhaTroco> trocos_;
    QStringList chequesAPreencher_;
    int32_t formaValeFrete_ = -1;
    QString descricaoFormaValeFrete_;
};

// The exchanges of the last month a registration finds half-written (a till that died during
// one) are settled before it writes: one whose cash entry is on its shift is finished, any other has its vouchers,
// change lines and cheque uses marked deleted and is given up. Runs under the exchange's locks.
void RecupereTrocasValeFrete();

// For the tests that end a till at a step of the registration: called before each write with its
// number from 1, and once more after the last; nullptr removes it.
void instalePassoTrocaValeFrete(std::function<void(int)> passo);
