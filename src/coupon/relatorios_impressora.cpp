#include "coupon/relatorios_impressora.h"

#include "common/impressoras_relatorio.h"
#include "coupon/abertura_cupom.h"
#include "printers/impfiscal.h"

namespace {

class RelatoriosImpressoraFiscal final : public ImpressoraFiscalRelatorios {
public:
    int ImprimaRelatorioGerencial(const QStringList& linhas, int porta) override {
        resposta_.clear();
        return ::ImprimaRelatorioGerencial(uint16_t(porta), linhas, 1, resposta_);
    }
    void MostraErro(int resultado) override { ImpFiscal_MostraErro(uint16_t(resultado)); }
    // The printer's reply to the report just printed.
    bool TrateRetorno() override { return ECF_TrateRetorno(resposta_, nullptr); }

private:
    QString resposta_;
};

}  // namespace

void InstaleRelatoriosNaImpressoraFiscal() {
    static RelatoriosImpressoraFiscal impressora;
    instaleImpressoraFiscalRelatorios(&impressora);
}
