#include "common/atualizacao_dados.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString marca() { return caminho(frmMain().PastaDados, QString::fromLatin1(ArquivoMarcaAtualizacaoDados)); }

}  // namespace

bool TravarAtualizacaoDados(const OpcoesTravaRede& opcoes) {
    EstadoMain& e = frmMain();
    if (!e.TravarArquivoControle(QString::fromLatin1(NomeTravaAtualizacaoDados), opcoes)) return false;
    // Another till that reads the marker while it is written sees the lock held all the same.
    if (!SaveFileFromStringList(marca(), {e.NomeMaquina})) {
        e.LiberarArquivoControle(QString::fromLatin1(NomeTravaAtualizacaoDados));
        if (opcoes.motivo) *opcoes.motivo = QStringLiteral("falha ao gravar ") + marca();
        return false;
    }
    return true;
}

void LiberarAtualizacaoDados() {
    QFile::remove(marca());
    frmMain().LiberarArquivoControle(QString::fromLatin1(NomeTravaAtualizacaoDados));
}

bool AtualizacaoDadosEmAndamento(QString* terminal) {
    if (TravaRedeLivre(QString::fromLatin1(NomeTravaAtualizacaoDados))) return false;
    if (terminal) {
        const QString arquivo = encontreArquivo(frmMain().PastaDados, QString::fromLatin1(ArquivoMarcaAtualizacaoDados));
        *terminal = QFileInfo::exists(arquivo) ? LeiaLinhaArquivo(arquivo, 1).trimmed() : QString();
    }
    return true;
}
