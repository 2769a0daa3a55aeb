#include "common/opcoes_retaguarda.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"

QStringList LinhasOpcoesRetaguarda(const QString& arquivo) {
    const EstadoMain& e = frmMain();
    QStringList linhas;
    for (const QString& pasta : {e.PastaShare, e.PastaDados}) {
        if (pasta.isEmpty()) continue;
        if (CarregueArquivoTexto(encontreArquivo(pasta, arquivo), linhas)) return linhas;
        linhas.clear();
    }
    return linhas;
}
