#include "server/links/retaguarda_depsaq.h"

#include "server/links/comm.h"
#include "server/links/frm_server.h"

namespace {

class RetaguardaDepSaqComm final : public RetaguardaDepSaq {
public:
    bool consulte(const QString& cartao, QStringList& resposta) override {
        TfrmServer srv(TCOMM::instancia());
        CartaoDepSaq c;
        if (!srv.ConsulteCartaoDepSaq(cartao, c)) return false;
        resposta = c.linhas;
        return true;
    }
    int64_t saque(int64_t conta, int32_t vendedor, Valor valor, const QString& descricao, int32_t turno,
                  QStringList& comprovante) override {
        TfrmServer srv(TCOMM::instancia());
        return srv.EfetueSaqueDepSaq(conta, vendedor, valor, descricao, turno, comprovante);
    }
    int64_t deposito(int64_t conta, int32_t vendedor, Valor bruto, Valor taxas, Valor liquido, int32_t diaCredito,
                     const QString& descricao, int32_t turno, int32_t formaPagamento, const QString& dadosCheque,
                     QStringList& comprovante) override {
        TfrmServer srv(TCOMM::instancia());
        return srv.EfetueDepositoDepSaq(conta, vendedor, bruto, taxas, liquido, diaCredito, descricao, turno,
                                        formaPagamento, dadosCheque, comprovante);
    }
};

}  // namespace

RetaguardaDepSaq& RetaguardaDepSaqDaEstacao() {
    static RetaguardaDepSaqComm retaguarda;
    return retaguarda;
}
