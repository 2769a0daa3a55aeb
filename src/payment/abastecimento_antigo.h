#pragma once
// Restrictions the back office puts on fuelings that ended long ago, checked when a sale is
// closed: a sale on customer voucher (vale-cliente) holding an old fueling needs a responsible
// employee's password and the release password; a sale holding an old fueling paid with any form
// but cash is refused. Each notice shown, and each release, is written to the sale's
// cash-register log.
#include "common/valor.h"
#include "data/records/layouts_cupom.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>

// The back office's options (WC616964.PEMU and WC6169033.PEMU).
struct ConfigAbastecimentoAntigo {
    int TempoBloqueioValeCliente = 20;       // TEMPO_BLOQUEIO_EMISSAO_VALECLIENTE=
    QString SenhaDesbloqueioValeCliente;     // SENHA_DESBLOQUEIO_EMISSAO_VALECLIENTE=, unscrambled; never logged
    bool ObrigarPgtoDinheiro = false;        // OP33_ObrigarPgtoDinheiro_AbastecimentosPendentes=T
    int TempoObrigarPgtoDinheiro = 0;        // ..._Tempo=; 0 or less switches the rule off
    bool valeClienteAtivo() const {
        return TempoBloqueioValeCliente > 0 && !SenhaDesbloqueioValeCliente.isEmpty();
    }
    bool dinheiroAtivo() const { return ObrigarPgtoDinheiro && TempoObrigarPgtoDinheiro > 0; }
};
ConfigAbastecimentoAntigo& configAbastecimentoAntigo();

// The sale as the restrictions read it.
struct VendaAbastecimentoAntigo {
    QVector<RegCupomProduto> itens;
    QDateTime agora;              // the automation database server's date and time
    int32_t caixa = 0;
    QString numeroCupom;
    Valor total;
    QString cliente;              // empty when no customer is identified
    std::array<int32_t, 4> formas{-1, -1, -1, -1};  // the payment lines' forms (record index)
};

struct ContextoPagamento;
// The sale of the payment screen with its lines' forms and the amount to receive.
VendaAbastecimentoAntigo VendaAbastecimentoAntigoDe(const ContextoPagamento& c, Valor total,
                                                    const std::array<int32_t, 4>& formas);

// Some fueling of the items ended more than limite minutes before agora.
bool TemAbastecimentoAntigo(const QVector<RegCupomProduto>& itens, const QDateTime& agora, int limite);

QString MensagemValeClienteAbastecimentoAntigo(int limite);
QString MensagemDinheiroAbastecimentoAntigo(int limite, const QString& formaDinheiro);

// The release of the customer-voucher notice: the responsible employee, his access password and
// the release password.
class LiberacaoValeCliente {
public:
    explicit LiberacaoValeCliente(const VendaAbastecimentoAntigo& venda) : venda_(venda) {}
    // The employee code typed and left: looked up among the live employees.
    bool CodigoExit(const QString& codigo);
    QString nomeOperador() const { return nome_; }
    // "F4 - Avançar": the checks in order; true when released (logged).
    bool Avancar(const QString& senhaAcesso, const QString& senhaLiberacao);
    // The employee a login identified, and the release written to the log.
    void definaFuncionario(int32_t indice);
    void registre();

private:
    const VendaAbastecimentoAntigo& venda_;
    int32_t indice_ = -1;
    QString nome_;
};

// The customer-voucher notice: true when the sale may go on (no old fueling, or released);
// false when the operator cancelled. liberar plays the dialog (form name
// "TfrmVendas_ValeClienteAbastecimentoAntigo"), shown with the message; default: the form.
bool ValeClienteAbastecimentoAntigo(const VendaAbastecimentoAntigo& venda,
                                    const std::function<bool(LiberacaoValeCliente&, const QString&)>& liberar = {});
// The cash-only notice: true when the sale may go on, false after the notice was shown.
bool ObrigarPagamentoComDinheiroAbastecimentoAntigo(const VendaAbastecimentoAntigo& venda);
