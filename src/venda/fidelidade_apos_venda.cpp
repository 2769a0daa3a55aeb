#include "venda/fidelidade_apos_venda.h"

#include "common/nao_cancelaveis.h"
#include "coupon/apos_venda.h"
#include "coupon/cupom_registros.h"
#include "coupon/fidelidade_cupom.h"
#include "partners/fidelidade/fidelidade_venda.h"
#include "partners/fidelidade/tela_fidelidade.h"

void RegistreFidelidadeAposVenda(int32_t chave, bool emissaoAutomatica, bool pagaNoPOS, const QString& texto) {
    RegistreFidelidadeAposVenda(chave, emissaoAutomatica, pagaNoPOS, texto, &ExecuteFidelidadeVenda);
}

void RegistreFidelidadeAposVenda(int32_t chave, bool emissaoAutomatica, bool pagaNoPOS, const QString& texto,
                                 const PassoFidelidadeVenda& passo) {
    if (!redeFidelidade().configurada() || !passo || (emissaoAutomatica && !pagaNoPOS)) return;
    if (PassoAposVendaFeito(PassoAposVenda::Fidelidade)) return;
    RegCupom c;
    if (!ReturnCupom_ByIndexField(c, chave) || !(Cupom_IsCupomFiscal(c) || Cupom_IsDFe(c))) return;
    QStringList linhas;
    // Made before a stop that kept the step from being noted: finished, the customer not asked
    // again (the receipt's text went with the stop).
    const bool feita = ConcluaTransacaoFidelidadeDoCupom(chave);
    const bool registrou = feita || passo(chave, linhas, pagaNoPOS ? 11 : 0, texto);
    // A transaction registered with the partner is never asked for twice, whatever follows (a
    // power cut included).
    MarquePassoAposVendaNoDisco(PassoAposVenda::Fidelidade);
    if (!registrou) return;
    GravarNCANCCF(chave, QStringLiteral("Cancelamento do cupom fiscal NÃO permitido devido à vinculação da transação de "
                                        "fidelidade!"));
    if (!feita) ImprimaComprovanteFidelidade(linhas);
}
