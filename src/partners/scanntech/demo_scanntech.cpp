#include "partners/scanntech/demo_scanntech.h"

#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/codec.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

bool crieOpcoesSeFaltar(const QString& arquivo, const QStringList& linhas) {
    if (QFileInfo::exists(arquivo)) return true;
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    // An option file in the form the back office writes it.
    if (ArquivoOpcoesPorNome(QFileInfo(arquivo).fileName())) return GraveArquivoOpcoes(QFileInfo(arquivo).fileName(), arquivo, linhas);
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(Codec::paraWin1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return f.commit();
}

}  // namespace

bool CriePromocoesDemo(const QString& pasta) {
    return crieOpcoesSeFaltar(caminho(pasta, QStringLiteral("SCANNTECH.ON")), {QStringLiteral("SCANNTECH")}) &&
           crieOpcoesSeFaltar(caminho(pasta, QStringLiteral("DATA/WC6169779.PEMU")),
                        {QStringLiteral("OP91_INTEGRACAO_SCANNTECH_ATIVA=T"), QStringLiteral("OP91_IDENTIFICADOR_EMPRESA=1"),
                         QStringLiteral("OP91_LOCAL_EMPRESA=1"), QStringLiteral("OP91_USUARIO_WS=demo"),
                         QStringLiteral("OP91_SENHA_WS=demo")}) &&
           crieOpcoesSeFaltar(caminho(pasta, QStringLiteral("ScannTech/SIMULADOR/PROMOCOES.TXT")),
                        {QStringLiteral("7890001000009|V|0.50|1001")});
}
