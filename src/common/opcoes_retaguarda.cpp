#include "common/opcoes_retaguarda.h"

#include "common/arquivo_texto.h"
#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/estado.h"

QStringList LinhasOpcoesRetaguarda(const QString& arquivo) {
    const EstadoMain& e = frmMain();
    // A file of the option table is read in the form the back office writes it.
    if (const ArquivoOpcoes* a = ArquivoOpcoesPorNome(arquivo)) return ConsulteArquivoOpcoes(*a, e.PastaShare, e.PastaDados).linhas;
    QStringList linhas;
    for (const QString& pasta : {e.PastaShare, e.PastaDados}) {
        if (pasta.isEmpty()) continue;
        if (LeiaArquivoExternoRelatando(encontreArquivo(pasta, arquivo), linhas)) return linhas;
        linhas.clear();
    }
    return linhas;
}
