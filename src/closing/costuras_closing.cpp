#include "closing/costuras_closing.h"

#include "closing/relatorio/relatorio_impressao.h"

TabelaCosturas CosturasFechamento() {
    return {
        // The cash report's preview window is the program's.
        Costura{QString::fromUtf8("Relatório de caixa: visualização na tela"), QStringLiteral("InstaleRelatorioCaixa"),
                &PreviewRelatorioCaixaInstalado, {}, true},
    };
}
