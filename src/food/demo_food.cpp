#include "food/demo_food.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codigos_barras.h"
#include "common/valores.h"
#include "food/food_cfg.h"
#include "food/paginas_touch.h"

#include <QDir>
#include <QFile>

namespace {

// The touch home page of the demo: six shop products in the cells a 1024-pixel screen shows whole,
// as a page file the first pre-sale terminal moves into the button table.
bool criePaginaPrincipal(const QString& dados) {
    const QString pastaPaginas = caminho(dados, QStringLiteral("LAYER"));
    const QString arquivo = caminho(pastaPaginas, QStringLiteral("PRINCIPAL.ini"));
    if (QFile::exists(arquivo)) return true;
    struct Botao {
        int produto;  // position among the 200 demo shop products
        const char* descricao;
    };
    const Botao botoes[] = {{0, "COLA|350ML"},      {12, "AGUA|MINERAL"}, {20, "SUCO|DE UVA"},
                            {60, "CERVEJA|PILSEN"}, {80, "BATATA|FRITA"}, {120, "BISCOITO|RECHEADO"}};
    QString texto;
    int k = 0;
    for (const Botao& b : botoes) {
        BotaoTouch t;
        t.X = (k % 3) * 2;
        t.Y = (k / 3) * 2;
        t.Tipo = BotaoProduto;
        const QString doze = QStringLiteral("789") + IntToStrZeros(9, 100000 + b.produto);
        t.Funcao = doze + ReturnDigitoEAN(doze);
        t.Quantidade = Valor::deInteiro(1);
        t.Cor = QStringLiteral("clNavy");
        t.Descricao = QString::fromLatin1(b.descricao);
        texto += QStringLiteral("[%1,%2]\r\nDEFINICOES=").arg(t.X).arg(t.Y) + RegistroCelulaTouch(t) + QStringLiteral("\r\n");
        ++k;
    }
    return QDir().mkpath(pastaPaginas) && GraveArquivoTexto(arquivo, texto);
}

}  // namespace

bool CrieFoodDemo(const QString& pasta) {
    const QString dados = caminho(pasta, QStringLiteral("DATA"));
    if (!criePaginaPrincipal(dados)) return false;
    const QString arquivo = caminho(dados, QLatin1String(TFoodCFG::ArquivoConfiguracoes));
    if (QFile::exists(arquivo)) return true;
    // Tables 01 to 20 in hall 1, typed with or without the leading zero.
    return GraveArquivoTexto(arquivo, QStringLiteral("TECLADO.DIGITOS_COMANDA=2\r\nPDV=TODOS\r\nMESA 1-20.SESSAO=1"));
}
