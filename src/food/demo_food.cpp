#include "food/demo_food.h"

#include "common/arquivo_texto.h"
#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codigos_barras.h"
#include "common/lista_controle.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "common/pastas_estacao.h"
#include "common/valores.h"
#include "data/conexao.h"
#include "data/banco_novo.h"
#include "data/consulta.h"
#include "data/schema/bdversion.h"
#include "data/schema/esquema.h"
#include "data/transacao.h"
#include "food/food_cfg.h"
#include "food/paginas_touch.h"
#include "food/producao/ordens_producao.h"
#include "printers/dispositivos_nf.h"
#include "printers/impressora_nf_demo.h"
#include "registry/precos/precos_especiais.h"
#include "registry/produtos/produtos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace {

// Positions among the 200 demo shop products and their buttons.
struct BotaoDemo {
    int produto;
    const char* descricao;
};
// The home page's products, in the cells a 1024-pixel screen shows whole. The labels are cut to
// what an 80-pixel button holds in the grid's bold Arial of 12 points, a line each.
constexpr BotaoDemo BotoesDemo[] = {{0, "COLA|350ML"},    {12, "AGUA|MINERAL"}, {20, "SUCO|DE UVA"},
                                    {60, "PILSEN|LATA"}, {80, "BATATA|FRITA"}, {120, "BISC.|CHOC."}};
constexpr BotaoDemo BebidasDemo[] = {{1, "COLA|600ML"},   {4, "GUARA|350ML"},  {8, "LARANJ.|350ML"},
                                     {16, "AGUA|C/ GAS"}, {24, "SUCO|LARANJ."}, {64, "PURO|MALTE|LATA"}};
constexpr BotaoDemo LanchesDemo[] = {{84, "SALG.|MILHO"},   {88, "AMEND.|TORR."},    {92, "PIPOCA"},
                                     {100, "CHOC.|AO|LEITE"}, {116, "BARRA|DE|CEREAL"}, {136, "BISC.|WAFER"}};
// The demo registry's kit of a soft drink and fries, and its barcode as a position.
constexpr int32_t KitComboDemo = 1;
constexpr int BarrasKitComboDemo = 800001;

QString barrasDemo(int produto) {
    const QString doze = QStringLiteral("789") + IntToStrZeros(9, 100000 + produto);
    return doze + ReturnDigitoEAN(doze);
}

QString linhaBotao(const BotaoTouch& t) {
    return QStringLiteral("[%1,%2]\r\nDEFINICOES=").arg(t.X).arg(t.Y) + RegistroCelulaTouch(t) + QStringLiteral("\r\n");
}

// One page file: its products three a row, then the page's other buttons on the row below.
bool criePagina(const QString& pasta, const QString& pagina, const BotaoDemo* produtos, int quantos,
                const QList<BotaoTouch>& outros) {
    const QString arquivo = caminho(pasta, pagina + QStringLiteral(".ini"));
    if (QFile::exists(arquivo)) return true;
    QString texto;
    for (int k = 0; k < quantos; ++k) {
        BotaoTouch t;
        t.X = (k % 3) * 2;
        t.Y = (k / 3) * 2;
        t.Tipo = BotaoProduto;
        t.Funcao = barrasDemo(produtos[k].produto);
        t.Quantidade = Valor::deInteiro(1);
        t.Cor = QStringLiteral("clNavy");
        t.Descricao = QString::fromLatin1(produtos[k].descricao);
        texto += linhaBotao(t);
    }
    for (const BotaoTouch& t : outros) texto += linhaBotao(t);
    return GraveArquivoTexto(arquivo, texto);
}

BotaoTouch botaoPagina(int32_t x, const QString& pagina, const QString& texto) {
    return BotaoTouch{x, 4, BotaoPagina, pagina, Valor(), QStringLiteral("clGreen"), texto};
}

// The touch pages of the demo, as page files the first pre-sale terminal moves into the button
// table: the home page's products, the drinks and snacks pages it opens and the combo kit.
bool criePaginasTouch(const QString& dados) {
    const QString pasta = caminho(dados, QStringLiteral("LAYER"));
    if (!QDir().mkpath(pasta)) return false;
    const QString principal = QStringLiteral("PRINCIPAL");
    const BotaoTouch combo{4, 4, BotaoKit, QString::number(KitComboDemo), Valor::deInteiro(1), QStringLiteral("clPurple"),
                           QStringLiteral("COMBO|LANCHE")};
    return criePagina(pasta, principal, BotoesDemo, 6,
                      {botaoPagina(0, QStringLiteral("BEBIDAS"), QStringLiteral("MAIS|BEBIDAS")),
                       botaoPagina(2, QStringLiteral("LANCHES"), QStringLiteral("MAIS|LANCHE")), combo}) &&
           criePagina(pasta, QStringLiteral("BEBIDAS"), BebidasDemo, 6, {botaoPagina(0, principal, QStringLiteral("VOLTAR"))}) &&
           criePagina(pasta, QStringLiteral("LANCHES"), LanchesDemo, 6, {botaoPagina(0, principal, QStringLiteral("VOLTAR"))});
}

constexpr int32_t CodigoTaxaServicoDemo = 9901;
constexpr int32_t GrupoAlmocoDemo = 90;

// The tables' service charge is sold as a product of 1,00 a unit, the charge its quantity.
bool crieTaxaServico() {
    RegProduto p;
    if (ReturnProdutoMain_ByCodigoPemu(CodigoTaxaServicoDemo, 0, p)) return true;
    if (!ReturnProdutoMain_ByCodBarra(TextoToValor(barrasDemo(0)), p)) return false;
    p.grave<"INDEXFIELD">(CodigoTaxaServicoDemo);
    p.grave<"CODIGOPEMU">(CodigoTaxaServicoDemo);
    p.grave<"CODIGOBARRA">(Valor::deInteiro(CodigoTaxaServicoDemo));
    p.grave<"DESCRICAO">(QStringLiteral("TAXA DE SERVICO"));
    p.grave<"FIGURACAO">(QStringLiteral("TAXA DE SERVICO"));
    p.grave<"VENDA">(Valor::deInteiro(1));
    p.grave<"VENDAFINAL">(Valor::deInteiro(1));
    p.grave<"ESTOQUEATUAL">(Valor());
    p.grave<"UNIDADE">(4);
    return SaveProdutoComIndices(p) == ResultadoProduto::Ok;
}

// The lunch table: the fries at 9,90 on the tables, all day.
bool crieAlmoco() {
    RegProduto batata;
    if (!ReturnProdutoMain_ByCodBarra(TextoToValor(barrasDemo(80)), batata)) return false;
    RegGrupoPreco g;
    g.grave<"INDEXFIELD">(GrupoAlmocoDemo);
    g.grave<"NOME">(QStringLiteral("ALMOCO"));
    RegGrupoPrecoProduto r;
    r.grave<"GRUPO">(GrupoAlmocoDemo);
    r.grave<"TIPO">(batata.leia<"TIPO">());
    r.grave<"CODIGO">(batata.leia<"CODIGOPEMU">());
    r.grave<"REGRA">(QStringLiteral("VF"));
    r.grave<"VALOR">(TextoToValor(QStringLiteral("9,90")));
    return GraveGrupoPreco(g) == 0 && GraveGrupoPrecoProduto(r) == 0;
}

// The kitchen notes the back office allows for some products, by position and description.
struct CaracteristicaDemo {
    int produto;
    const char* descricao;
};
constexpr CaracteristicaDemo CaracteristicasDemo[] = {
    {0, "SEM GELO"},   {0, "COM GELO E LIMAO"}, {20, "SEM ACUCAR"},    {20, "SEM GELO"},
    {80, "SEM SAL"},   {80, "BEM CROCANTE"},    {80, "MOLHO A PARTE"}, {60, "BEM GELADA"},
};

// The two tables as the schema upgrade creates them, with their indexes, so that the program's
// first start finds them as it left them.
bool crieTabelasCaracteristicas(Transacao& t, Consulta& q) {
    for (const Passo& p : TBDVersion::Passos()) {
        if (p.banco != BancoEsquema::Servidor ||
            (p.rotina != QLatin1String("AtualizeTabelaCaracteristicas") &&
             p.rotina != QLatin1String("AtualizeTabelaFoodProdutosCaracteristicas")))
            continue;
        for (const ItemPasso& item : p.itens) {
            if (!item.tabela || !item.tabela->def) continue;
            QStringList comandos{DDLCriarTabela(*item.tabela->def)};
            for (const Acao& a : item.tabela->seCriada)
                if (a.tipo == Acao::Tipo::Indice)
                    comandos << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                    .arg(a.unico ? QStringLiteral("UNIQUE ") : QString(), a.nome,
                                         a.tabela.isEmpty() ? item.tabela->def->nome : a.tabela,
                                         a.colunas.join(QStringLiteral(", ")));
            for (const QString& sql : comandos) {
                q.definaSQL(sql);
                if (!q.execute() || !t.confirme()) return false;
            }
        }
    }
    return true;
}

bool escrevaCaracteristicasDemo(const QString& pasta, Conexao& c) {
    const QString banco =
        comBarra(QDir(caminho(pasta, QStringLiteral("DATA/BD"))).absolutePath()) + QStringLiteral("PEMUPDV_SERVER.FDB");
    c.BancoDados = banco;
    if (QFile::exists(banco) ? !c.conecte() : (!QDir().mkpath(QFileInfo(banco).path()) || !c.crieBanco())) return false;
    Transacao t(&c);
    Consulta q(&c, &t);
    q.definaSQL(QStringLiteral("select count(*) as N from RDB$RELATIONS where RDB$RELATION_NAME = 'FOOD_PRODUTOS_CARACTERISTICAS'"));
    if (!q.abra()) return false;
    const bool existe = q.campo(QStringLiteral("N")).inteiro() > 0;
    q.fecheCursor();
    if (!existe && !crieTabelasCaracteristicas(t, q)) return false;
    q.definaSQL(QStringLiteral("select count(*) as N from FOOD_PRODUTOS_CARACTERISTICAS"));
    if (!q.abra()) return false;
    if (q.campo(QStringLiteral("N")).inteiro() > 0) return true;
    q.fecheCursor();
    QStringList descricoes;
    for (const CaracteristicaDemo& d : CaracteristicasDemo) {
        const QString descricao = QString::fromLatin1(d.descricao);
        if (!descricoes.contains(descricao)) descricoes << descricao;
        q.definaSQL(QStringLiteral("update or insert into CARACTERISTICAS_MAIN (INDEXFIELD, DESCRICAO) values (:INDEXFIELD, "
                                   ":DESCRICAO) matching (INDEXFIELD)"));
        q.parametro(QStringLiteral("INDEXFIELD"), int32_t(descricoes.indexOf(descricao) + 1));
        q.parametro(QStringLiteral("DESCRICAO"), descricao);
        if (!q.execute()) return false;
        q.definaSQL(QStringLiteral("insert into FOOD_PRODUTOS_CARACTERISTICAS (DESCRICAO, CODIGO_BARRAS, CARACTERISTICAS_MAIN_ID) "
                                   "values (:DESCRICAO, :CODIGO_BARRAS, :ID)"));
        q.parametro(QStringLiteral("DESCRICAO"), descricao);
        q.parametro(QStringLiteral("CODIGO_BARRAS"), TextoToValor(barrasDemo(d.produto)));
        q.parametro(QStringLiteral("ID"), int32_t(descricoes.indexOf(descricao) + 1));
        if (!q.execute()) return false;
    }
    return t.confirme();
}

// The production characteristics the pick list offers on "+": the back office's records of
// characteristics and the products' rows, written where its import and its own export leave them.
// A database the station has just made is marked as being made, and the first start would make a
// marked one again from nothing: once these rows are in, it is a sound database the start upgrades.
bool crieCaracteristicasDemo(const QString& pasta) {
    Conexao c;
    return escrevaCaracteristicasDemo(pasta, c) && c.desconecte() && ConcluaBancoNovo(c);
}

}  // namespace

bool CrieFoodDemo(const QString& pasta) {
    const QString dados = caminho(pasta, QStringLiteral("DATA"));
    if (!criePaginasTouch(dados)) return false;
    const QString arquivo = caminho(dados, QLatin1String(TFoodCFG::ArquivoConfiguracoes));
    if (QFile::exists(arquivo)) return true;
    // Tables 01 to 20 in hall 1, typed with or without the leading zero.
    return GraveArquivoTexto(arquivo, QStringLiteral("TECLADO.DIGITOS_COMANDA=2\r\nPDV=TODOS\r\nMESA 1-20.SESSAO=1"));
}

bool CrieMicroterminaisDemo(const QString& pasta) {
    // Two order pads of family 0 on our simulator, which the PDV server starts with its panel.
    const QString arquivo = caminho(pasta, QStringLiteral("TVT100.ini"));
    if (QFile::exists(arquivo)) return true;
    return GraveArquivoTexto(arquivo, QStringLiteral("[ListaTerminal]\r\nNTerminais=2\r\n[Simulador]\r\nPorta=%1\r\nPainel=SIM")
                                          .arg(PortaMicroterminaisDemo));
}

bool CrieCozinhaDemo(const QString& pasta) {
    // This machine's own section makes its cashier a food till: the tables with 10 % of service
    // and the lunch table.
    const PastasDaEstacao pastas(pasta);
    const QString dados = caminho(pasta, QStringLiteral("DATA"));
    const QString maquina = MaquinaProducao();
    QStringList food;
    CarregueArquivoTexto(caminho(dados, QLatin1String(TFoodCFG::ArquivoConfiguracoes)), food);
    if (!food.contains("PDV=" + maquina)) {
        if (!crieTaxaServico() || !crieAlmoco()) return false;
        const QString texto =
            QStringLiteral("GERAL TAXA_SERVICO.INDEXFIELD_PRODUTO=%1\r\nTECLADO.DIGITOS_COMANDA=2\r\nPDV=").arg(CodigoTaxaServicoDemo) +
            maquina +
            QStringLiteral("\r\nMESA 1-20.SESSAO=1\r\nMESA 1-20.COBRAR_SERVICO=10\r\nMESA 1-20.PRECO_ESPECIAL=DIA_SEMANA=TODOS|"
                           "DATA_DE=01/01/2000|DATA_ATE=31/12/2099|HORA_DE=00:00|HORA_ATE=23:59|TABELA=ALMOCO\r\nPDV=TODOS\r\n"
                           "MESA 1-20.SESSAO=1");
        if (!GraveArquivoTexto(caminho(dados, QLatin1String(TFoodCFG::ArquivoConfiguracoes)), texto)) return false;
    }
    if (!CrieMicroterminaisDemo(pasta) || !crieCaracteristicasDemo(pasta)) return false;
    // The pre-sale terminal asks a table's settings (people, delivery place) before its first item.
    const QString opcoes = caminho(dados, QStringLiteral("WC6169779.PEMU"));
    const ArquivoOpcoes& formato = *ArquivoOpcoesPorNome(QStringLiteral("WC6169779.PEMU"));
    QStringList gerais = LeiaArquivoOpcoes(formato, opcoes).linhas;
    if (ReturnRestoItemPrefixo(gerais, QStringLiteral("OP41_SolicitarDefinicoesContaNaAberturaMesa=")).isEmpty() &&
        !GraveArquivoOpcoes(formato, opcoes, gerais << QStringLiteral("OP41_SolicitarDefinicoesContaNaAberturaMesa=T")))
        return false;
    const QString rotas = caminho(pasta, QStringLiteral("DATA/WC6169004LI.PEMU"));
    if (!QFile::exists(rotas)) {
        QStringList linhas;
        // Every product of the touch pages, and the combo kit, sold on an account by its barcode.
        QStringList codigos{barrasDemo(BarrasKitComboDemo)};
        for (const auto* pagina : {&BotoesDemo, &BebidasDemo, &LanchesDemo})
            for (const BotaoDemo& b : *pagina) codigos << barrasDemo(b.produto);
        for (const QString& codigo : codigos) {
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
    // The kitchen screen prints what it shows on its own printer: the command line names it.
    return {QStringLiteral("Food (estação criada com --food): o monitor da cozinha  pdv <estação> /PROD /MP4200:%1  mostra os")
                .arg(QLatin1String(EnderecoCozinhaDemo)),
            QStringLiteral("  pedidos e os imprime na impressora da cozinha (%1: a impressora de cupom simulada, jornal em")
                .arg(QLatin1String(EnderecoCozinhaDemo)),
            QStringLiteral("  DATA/IMPRESSORA_NF_SIMULADA/JORNAL.TXT); sem monitor, o servidor de impressão  pdv <estação> /SERVERIMP"),
            QStringLiteral("  os imprime nela. O terminal"),
            QStringLiteral("  pdv <estação> /PV : F2, Enter, \"Contas abertas\", vendedor 1 senha 1234, a mesa 12 (o primeiro item de"),
            QStringLiteral("  uma mesa vazia abre antes as definições da conta: pessoas e local de entrega), os produtos das"),
            QStringLiteral("  páginas (\"MAIS BEBIDAS\", \"MAIS LANCHES\" e \"VOLTAR\" trocam de página; \"COMBO LANCHE\" é um kit) e"),
            QStringLiteral("  \"Finalizar lançamento\" (a batata frita sai pelo preço da tabela ALMOCO); no caixa"),
            QStringLiteral("  (pdv <estação>, em modo food) Ctrl+F lista as contas: F3 imprime a conferência com os 10 % de"),
            QStringLiteral("  serviço, Enter leva a mesa ao cupom com a taxa de serviço, F11 fecha a conta; um produto vendido"),
            QStringLiteral("  no caixa sem conta leva uma senha e chega ao monitor."),
            QStringLiteral("  Características para produção: na grade de itens (terminal ou caixa em modo food) \"+\" abre a"),
            QStringLiteral("  lista do item: a cola 350ML, o suco de uva, a cerveja pilsen e a batata frita têm as suas;"),
            QStringLiteral("  Espaço marca, \"MANUAL\" pede um texto (F4 registra), Enter confirma."),
            QStringLiteral("  Microterminais: o servidor PDV  pdv <estação> /SQLSERVER  abre o painel de dois microterminais"),
            QStringLiteral("  simulados (TVT100.ini; jornal em DATA/MICROTERMINAIS_SIMULADOS/JORNAL.TXT). No painel: usuário 1,"),
            QStringLiteral("  Enter, senha 1234, Enter, 1 (VENDA), a mesa 12, Enter, o dígito que o visor pede, e o produto"),
            QStringLiteral("  pelo código, a batata frita %1, Enter, e Enter confirma (quantidade: 2, Esc, o código). Os")
                .arg(barrasDemo(80)),
            QStringLiteral("  itens chegam à conta da mesa, à cozinha e ao caixa (Ctrl+F).")};
}
