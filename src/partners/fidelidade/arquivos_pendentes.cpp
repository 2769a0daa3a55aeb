#include "partners/fidelidade/arquivos_pendentes.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"

#include <QDir>
#include <QFile>

namespace {

bool mesmoConteudo(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) && fa.readAll() == fb.readAll();
}

}  // namespace

bool EntregueArquivosPendentes(const QString& pendente, const QString& troca, const QString& filtro) {
    QDir pasta(pendente);
    if (!pasta.exists()) return true;
    bool ok = CriePastaSincronizada(troca);
    for (const QString& nome : pasta.entryList({filtro}, QDir::Files)) {
        const QString origem = pasta.filePath(nome), destino = caminho(troca, nome);
        if (QFile::exists(destino)) ok = ok && mesmoConteudo(destino, origem) && QFile::remove(origem);
        else ok = ok && MovaArquivoSincronizado(origem, destino);
        ok = ok && SincronizePastaDoArquivo(origem);
    }
    if (ok) pasta.removeRecursively();
    return ok;
}
