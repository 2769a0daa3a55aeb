#include "food/demo_food.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "food/food_cfg.h"

#include <QFile>

bool CrieFoodDemo(const QString& pasta) {
    const QString arquivo = caminho(caminho(pasta, QStringLiteral("DATA")), QLatin1String(TFoodCFG::ArquivoConfiguracoes));
    if (QFile::exists(arquivo)) return true;
    // Tables 01 to 20 in hall 1, typed with or without the leading zero.
    return GraveArquivoTexto(arquivo, QStringLiteral("TECLADO.DIGITOS_COMANDA=2\r\nPDV=TODOS\r\nMESA 1-20.SESSAO=1"));
}
