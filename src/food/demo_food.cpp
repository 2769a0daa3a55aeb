#include "food/demo_food.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codigos_barras.h"
#include "common/lista_controle.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "common/valores.h"
#include "food/food_cfg.h"
#include "food/paginas_touch.h"
#include "food/producao/ordens_producao.h"
#include "printers/dispositivos_nf.h"
#include "printers/impressora_nf_demo.h"

#include <QDir>
#include <QFile>

namespace {

// Positions among the 200 demo shop products and their buttons.
struct BotaoDemo {
    int produto;
    const char* descricao;
};
constexpr BotaoDemo BotoesDemo[] = {{0, "COLA|350ML"},      {12, "AGUA|MINERAL"}, {20, "SUCO|DE UVA"},
                                    {60, "CERVEJA|PILSEN"}, {80, "BATATA|FRITA"}, {120, "BISCOITO|RECHEADO"}};

QString barrasDemo(int produto) {
    const QString doze = QStringLiteral("789") + IntToStrZeros(9, 100000 + produto);
    return doze + ReturnDigitoEAN(doze);
}

// The touch home page of the demo: six shop products in the cells a 1024-pixel screen shows whole,
// as a page file the first pre-sale terminal moves into the button table.
bool criePaginaPrincipal(const QString& dados) {
    const QString pastaPaginas = caminho(dados, QStringLiteral("LAYER"));
    const QString arquivo = caminho(pastaPaginas, QStringLiteral("PRINCIPAL.ini"));
    if (QFile::exists(arquivo)) return true;
    QString texto;
    int k = 0;
    for (const BotaoDemo& b : BotoesDemo) {
        BotaoTouch t;
        t.X = (k % 3) * 2;
        t.Y = (k / 3) * 2;
        t.Tipo = BotaoProduto;
        t.Funcao = barrasDemo(b.produto);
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

bool CrieCozinhaDemo(const QString& pasta) {
    const QString rotas = caminho(pasta, QStringLiteral("DATA/WC6169004LI.PEMU"));
    if (!QFile::exists(rotas)) {
        const QString maquina = MaquinaProducao();
        QStringList linhas;
        for (const BotaoDemo& b : BotoesDemo) {
            const QString codigo = barrasDemo(b.produto);
            linhas << QStringLiteral("þ") + codigo + QStringLiteral("þþMP4200:") + QLatin1String(EnderecoCozinhaDemo) +
                          QStringLiteral("þ")
                   << QStringLiteral("þ") + codigo + QStringLiteral("þþ") + maquina + QStringLiteral("þ");
        }
        // As the back office sends it: check-lined, every line scrambled.
        QStringList embaralhadas;
        if (!CriptografeLinhas(linhas, embaralhadas, 0) ||
            !SalveListaComControle(embaralhadas, rotas, ConstantesVerificacao::ListaListasP1,
                                   ConstantesVerificacao::ListaListasP2))
            return false;
    }
    // The kitchen's network address is the simulated receipt printer of the station.
    if (!GraveImpressoraNFDemo(pasta)) return false;
    const QString impressoras = encontreArquivo(pasta, QStringLiteral("IMPRESSORAS.INI"));
    QStringList linhas;
    if (!CarregueArquivoTexto(impressoras, linhas)) return false;
    const QString cozinha = QStringLiteral("NET,") + QLatin1String(EnderecoCozinhaDemo) + u'=' +
                            QLatin1String(DispositivoImpressoraNFSimulada);
    if (linhas.contains(cozinha)) return true;
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty()) linhas.removeLast();
    linhas << cozinha;
    return GraveArquivoTexto(impressoras, linhas.join(QStringLiteral("\r\n")));
}

QStringList GuiaCozinhaDemo() {
    return {QStringLiteral("Food (estação criada com --food): o servidor de impressão  pdv <estação> /SERVERIMP  imprime os"),
            QStringLiteral("  pedidos das mesas na impressora da cozinha (127.0.0.1: a impressora de cupom simulada, jornal em"),
            QStringLiteral("  DATA/IMPRESSORA_NF_SIMULADA/JORNAL.TXT); o monitor da cozinha  pdv <estação> /PROD ; o terminal"),
            QStringLiteral("  pdv <estação> /PV : F2, Enter, \"Contas abertas\", vendedor 1 senha 1234, a mesa 12, os produtos da"),
            QStringLiteral("  página e \"Finalizar lançamento\"; no caixa (pdv <estação>) Ctrl+F lista as contas.")};
}
