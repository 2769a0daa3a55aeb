#include "reports/demo_relatorios.h"

#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Written in the back office's form, as the till reads every option file.
bool crieSeFaltar(const QString& arquivo, const QStringList& linhas) {
    return QFile::exists(arquivo) || GraveArquivoOpcoes(QFileInfo(arquivo).fileName(), arquivo, linhas);
}

}  // namespace

bool CrieRelatoriosDemo(const QString& pasta) {
    // The demo fuels' back-office codes: 1 common gasoline, 2 additive, 3 ethanol, 4 diesel.
    const QString dados = caminho(pasta, "DATA");
    return crieSeFaltar(caminho(dados, "WC616988_BASE.PEMU"),
                        {QStringLiteral("OP88_INDICES_COMBUSTIVEIS_BASE=\u00FE1\u00FE\u00FE3\u00FE\u00FE4\u00FE"),
                         QStringLiteral("OP88_DESCRICAO_COMBUSTIVEL_BASE=Comuns")}) &&
           crieSeFaltar(caminho(dados, "WC616988_DESTACADO.PEMU"),
                        {QStringLiteral("OP88_INDICES_COMBUSTIVEIS_DESTACADO=\u00FE2\u00FE"),
                         QStringLiteral("OP88_DESCRICAO_COMBUSTIVEL_DESTACADO=Gasolina aditivada")}) &&
           crieSeFaltar(caminho(dados, "WC616988_GERAL.PEMU"),
                        {QStringLiteral("OP88_APRESENTAR_VALORES_EM_REAIS_NA_TELA_MIX=T")});
}
