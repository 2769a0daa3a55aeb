#include "fiscal/versoes_fiscal.h"

#include "data/records/versoes_arquivos.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"

void RegistreVersoesFiscal() {
    RegistreOperacoesEstampa(QStringLiteral("REDUCAOZ.BD"), {.tamanhoAtual = [] { return int32_t(ReturnTamanhoRegistroReducaoZ()); },
                                                            .grave = &GraveEstampaReducaoZ,
                                                            .leia = &ReturnEstampaReducaoZ});
    RegistreOperacoesEstampa(QStringLiteral("REDUCAOZ_ALIQUOTAS.BD"),
                             {.tamanhoAtual = [] { return int32_t(ReturnTamanhoRegistroReducaoZAliquota()); },
                              .grave = &GraveEstampaReducaoZAliquotas,
                              .leia = &ReturnEstampaReducaoZAliquotas});
    RegistreCalculoVerificacao(QStringLiteral("REDUCAOZ_ALIQUOTAS.CHK"),
                               CalculoDoRegistro<RegReducaoZAliquota>(ReducaoZAliquota_CalculeCodigoVerificacao));
}
