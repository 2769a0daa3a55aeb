#include "common/nao_cancelaveis.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"

namespace {
QString arquivo() { return encontreArquivo(frmMain().PastaDados, QStringLiteral("NCANCCF.DAT")); }
}  // namespace

bool GravarNCANCCF(int32_t chave, const QString& texto) {
    if (TextoToInteiro(LeiaLinhaArquivo(arquivo(), 1).trimmed()) > chave) return true;
    return SaveFileFromStringList(arquivo(), {QString::number(chave), texto});
}

bool LerNCANCCF(int32_t chave) {
    const QString primeira = LeiaLinhaArquivo(arquivo(), 1).trimmed();
    if (primeira.isEmpty() || TextoToInteiro(primeira) < chave) return true;
    MostreInformacao(LeiaLinhaArquivo(arquivo(), 2));
    return false;
}
