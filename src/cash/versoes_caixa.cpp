#include "cash/versoes_caixa.h"

#include "cash/turnos.h"
#include "data/records/versoes_arquivos.h"

void RegistreVersoesCaixa() {
    RegistreOperacoesEstampa(QStringLiteral("CAIXAS_TOTAL.BD"),
                             {.tamanhoAtual = [] { return int32_t(TamanhoRegCaixasTotal()); },
                              .grave = GraveVersaoCaixasTotal,
                              .leia = [] { return int32_t(LeiaVersaoCaixasTotal()); }});
}
