#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "data/banco_novo.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "food/demo_food.h"
#include "food/producao/requisicoes_contas.h"
#include "printers/dispositivos_nf.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/produtos/produtos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The demo in food mode: its touch pages' products reach the kitchen printer on the loopback, which
// is the station's simulated receipt printer, and this machine's production screen.
TEST(CozinhaDemo, TheTouchPagesProductsAreRoutedToTheSimulatedKitchenPrinter) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ASSERT_TRUE(QDir().mkpath(caminho(pasta.path(), QStringLiteral("DATA"))));
    const QString programaAntes = frmMain().PastaPrograma;
    frmMain().definaPastas(pasta.path());
    frmMain().PastaPrograma = pasta.path();
    frmMain().NomeMaquina = QStringLiteral("balcao");
    ASSERT_TRUE(CrieCadastrosDemo(pasta.path()));
    ASSERT_TRUE(CrieFoodDemo(pasta.path()));
    // The server database as the new station makes it, marked as being made.
    const QString servidor = caminho(pasta.path(), QStringLiteral("DATA/BD/PEMUPDV_SERVER.FDB"));
    ASSERT_TRUE(QDir().mkpath(caminho(pasta.path(), QStringLiteral("DATA/BD"))));
    {
        Conexao nova;
        nova.BancoDados = servidor;
        ASSERT_TRUE(CrieBancoNovo(nova) && nova.desconecte());
    }
    ASSERT_TRUE(CrieCozinhaDemo(pasta.path()));
    ASSERT_TRUE(CrieCozinhaDemo(pasta.path()));  // a second run adds nothing

    EXPECT_EQ(DispositivoImpressoraNF(QStringLiteral("NET,127.0.0.1")), PortaImpressoraNFSimulada());
    EXPECT_EQ(ImpressorasInstaladas().size(), 2);
    // Written as the back office sends it: check-lined, its lines scrambled.
    QStringList embaralhadas, rotas;
    ASSERT_TRUE(CarregueListaComControle(caminho(pasta.path(), QStringLiteral("DATA/WC6169004LI.PEMU")), embaralhadas,
                                         ConstantesVerificacao::ListaListasP1, ConstantesVerificacao::ListaListasP2));
    ASSERT_TRUE(DescriptografeLinhas(embaralhadas, rotas));
    SpoolerProducao spooler;
    spooler.CarregueProdutosProducao(rotas);
    const Valor cola = Valor::deInteiro(7890001000009);  // the first button of the home page
    QString modelo, endereco;
    ASSERT_TRUE(spooler.ImpressoraDoProduto(cola, modelo, endereco)) << rotas.join(u'\n').toStdString();
    EXPECT_EQ(modelo + u':' + endereco, QStringLiteral("MP4200:127.0.0.1"));
    EXPECT_TRUE(spooler.ProdutoDaTela(cola));
    // The six products of each of the three pages and the combo kit; the drinks page's first
    // product and the kit among them.
    EXPECT_EQ(spooler.ProdutosDaTela.size(), 19);
    EXPECT_TRUE(spooler.ProdutoDaTela(Valor::deInteiro(7890001000016)));
    EXPECT_TRUE(spooler.ProdutoDaTela(Valor::deInteiro(7890009000018)));
    // This machine's cashier is a food till: its section has the service charge and the lunch table.
    QStringList food;
    ASSERT_TRUE(CarregueArquivoTexto(caminho(pasta.path(), QStringLiteral("DATA/WC61693663.DAT")), food));
    EXPECT_TRUE(food.contains(QStringLiteral("PDV=BALCAO")));
    EXPECT_TRUE(food.contains(QStringLiteral("MESA 1-20.COBRAR_SERVICO=10")));
    RegProduto servico;
    ASSERT_TRUE(ReturnProdutoMain_ByCodigoPemu(9901, 0, servico));
    EXPECT_EQ(servico.leia<"VENDAFINAL">(), Valor::deInteiro(1));
    // Two order pads of family 0 on the simulator, which the PDV server starts with its panel.
    QStringList ini;
    ASSERT_TRUE(CarregueArquivoTexto(caminho(pasta.path(), QStringLiteral("TVT100.ini")), ini));
    EXPECT_EQ(ini, (QStringList{"[ListaTerminal]", "NTerminais=2", "[Simulador]",
                                QStringLiteral("Porta=%1").arg(PortaMicroterminaisDemo), "Painel=SIM"}));
    // The pick list's characteristics of the fries, once after two runs, linked to the back
    // office's records of characteristics, in a database the first start upgrades rather than
    // makes again from nothing.
    EXPECT_FALSE(QFile::exists(MarcaBancoIncompleto(servidor)));
    Conexao c;
    c.BancoDados = servidor;
    ASSERT_TRUE(c.conecte());
    {
        Transacao t(&c);
        Consulta q(&c, &t);
        q.definaSQL(QStringLiteral("select F.DESCRICAO, C.DESCRICAO as PRINCIPAL from FOOD_PRODUTOS_CARACTERISTICAS F "
                                   "left join CARACTERISTICAS_MAIN C on C.INDEXFIELD = F.CARACTERISTICAS_MAIN_ID "
                                   "where F.CODIGO_BARRAS = :CODIGO_BARRAS order by F.DESCRICAO"));
        q.parametro(QStringLiteral("CODIGO_BARRAS"), Valor::deInteiro(7890001000801));
        ASSERT_TRUE(q.abra());
        QStringList batata;
        for (; !q.eof(); q.proximo())
            batata << q.campo(QStringLiteral("DESCRICAO")).texto().trimmed() + u'|' +
                          q.campo(QStringLiteral("PRINCIPAL")).texto().trimmed();
        EXPECT_EQ(batata, (QStringList{"BEM CROCANTE|BEM CROCANTE", "MOLHO A PARTE|MOLHO A PARTE", "SEM SAL|SEM SAL"}));
    }
    c.desconecte();
    frmMain().PastaPrograma = programaAntes;
}

}  // namespace
