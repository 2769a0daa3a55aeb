#include "app/estacao_demo.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"

#include <QDir>

bool CrieEstacaoDemo(const QString& pasta) {
    for (const char* sub : {"DATA", "DATA/PDV", "DATA/BD", "LOG/PDV"})
        if (!QDir().mkpath(caminho(pasta, sub))) return false;
    return anexeLinhas(caminho(pasta, "CONFIG.INI"),
                       {"[Impressora Fiscal - Configuracoes]", "Porta=0", "Numero do ECF=1"});
}
