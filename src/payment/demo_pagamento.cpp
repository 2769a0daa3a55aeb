#include "payment/demo_pagamento.h"

#include "common/estado.h"
#include "common/pastas_estacao.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"

bool CriePagamentoDemo(const QString& pasta) {
    PastasDaEstacao pastas(pasta);
    ECFSimulado ecf(PastaECFSimulado());
    bool ok = true;
    const FimVarredura fim = VarraArquivo<LayoutFormaPagamento>(
        ArquivoDados(ArquivoFormasPagamento), [&](const RegFormaPagamento& forma, int64_t) {
            const QString descricao = forma.leia<"DESCRICAOFISCAL">().trimmed();
            if (!descricao.isEmpty()) ok = ecf.programaFormaPagamento(descricao).executado() && ok;
            return false;
        });
    return ok && fim == FimVarredura::FimDoArquivo;
}
