#include "common/senha_master.h"

#include "common/config_ini.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/verificacao.h"

QString SenhaMaster() {
    QStringList config;
    CarregueConfigINI(config);
    const QString guardada =
        LeiaINIOriginal(QStringLiteral("Sistema - Configuracoes Gerais"), QStringLiteral("SenhaMaster"), config);
    QString senha;
    if (guardada.isEmpty() || !DesembaralheTextoComControle(guardada, 0, senha)) return {};
    return senha;
}

bool ConfirmeSenhaMaster(const QString& titulo) {
    const QString master = SenhaMaster();
    return master.isEmpty() || TfrmSenha_Ask::PecaSenha(titulo, master);
}
