// The stock and balance update: the back office's figures at a date, less what the till sold
// since (the sales of the date at a register the back office already counted left out), into the
// products, tanks and customers.
#include "common/config_ini.h"
#include "coupon/opn.h"
#include "common/system_ini.h"
#include "cash/turnos.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "data/estacao_bd.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_clientes.h"
#include "data/records/layouts_cupom.h"
#include "data/schema/bdversion.h"
#include "cash/fechamento/exclusividade_fechamento.h"
#include "data/regs_flags.h"
#include "exchange/atualizacao_dados.h"
#include "exchange/atualizacao_estoque.h"
#include "exchange/frmatualizacao_estoque.h"
#include "exchange/retaguarda_simulada.h"
#include "exchange/escritor_exportacao.h"
#include "exchange/linha_exportacao.h"
#include "registry/arquivos_cadastros.h"
#include "registry/caches_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"
#include "customers/demo_clientes.h"
#include "cash/demo_caixas.h"
#include "support/operador_roteirizado.h"

#include <QFile>

#include <csignal>

#include <sys/resource.h>

namespace {

class AtualizacaoEstoque : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        cadastros() = CachesCadastros();
        ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
        ASSERT_TRUE(CrieClientesDemo(estacao.pasta()));
        ASSERT_TRUE(CrieCaixasDemo(estacao.pasta()));
        CarregueTanquesLMCDemo();
        ASSERT_TRUE(BD().FB_IniciarBancoLocal() && BD().FB_IniciarBancoSERVER() && TBDVersion::AtualizarEstruturaBD());
        pasta = estacao.pasta() + "EXPORTACAO/";
        QDir().mkpath(pasta);
        QDir().mkpath(frmMain().PastaPDV);
    }
    void TearDown() override {
        cadastros() = CachesCadastros();
        EstacaoBD::TearDown();
    }
    static void CarregueTanquesLMCDemo() {}
    void turno(int32_t codigo, int32_t caixa, const QString& abertura) {
        RegCaixaTotal t;
        t.grave<"INDEXFIELD">(codigo);
        t.grave<"CAIXA">(caixa);
        t.grave<"RESPONSAVEL">(1);
        t.grave<"DATA_ABERTURA">(abertura);
        t.grave<"HORA_ABERTURA">("08:00");
        ASSERT_TRUE(InsiraCaixaTotal(t));
    }
    // A coupon of one item of the product, in the shift.
    void cupom(int32_t chave, int32_t turno, int32_t produto, const char* quantidade, int32_t cliente = 0,
               int32_t forma = 1, const char* total = "0") {
        RegCupom c;
        c.grave<"INDEXFIELD">(chave);
        c.grave<"COD_CAIXA">(turno);
        c.grave<"CLIENTE_CODPEMU">(cliente);
        c.grave<"TOTAL">(TextoToValor(total));
        c.grave<"FORMAPG_COD">(forma);
        RegCupomProduto i;
        i.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
        i.grave<"PRODUTO_CODPEMU">(produto);
        i.grave<"QUANTIDADE">(TextoToValor3Dec(quantidade));
        QFile a(caminho(frmMain().PastaPDV, "CUPOM.DAT")), b(caminho(frmMain().PastaPDV, "CUPOM_PRODUTOS.DAT"));
        ASSERT_TRUE(a.open(QIODevice::Append));
        ASSERT_TRUE(b.open(QIODevice::Append));
        a.write(c.bytes());
        b.write(i.bytes());
    }
    void posicao(const QList<QStringList>& linhas) {
        ASSERT_TRUE(EscritorExportacao(pasta).graveTabela({"POSICAO.PEMU", linhas}));
    }
    static Valor estoque(int32_t codigo) {
        RegProduto p;
        EXPECT_TRUE(ReturnProdutoMain_ByCodigoPemu(codigo, 0, p));
        return p.leia<"ESTOQUEATUAL">();
    }
    QString pasta;
    OperadorRoteirizado operador;
};

TEST_F(AtualizacaoEstoque, ThePositionLessTheSalesSinceItsDate) {
    // Two shop products of the demo and its customer-voucher payment form.
    RegFormaPagamento vale;
    ASSERT_TRUE(ReturnFormaValeCliente(vale));
    RegCaixa loja;
    VarraArquivo<LayoutCaixa>(CaminhoDados("CAIXAS.DAT"), [&](const RegCaixa& c, int64_t) {
        loja = c;
        return true;
    });
    ASSERT_GT(loja.leia<"CODIGOPEMU">(), 0);
    // A customer of kind 0 of the demo.
    int32_t cliente = 0;
    VarraArquivo<LayoutCliente>(ArquivoClientes(), [&](const RegCliente& c, int64_t) {
        if (c.leia<"TIPO">() != 0 || c.leia<"DELETED">() || c.leia<"CODIGOPEMU">() <= 0) return false;
        cliente = c.leia<"CODIGOPEMU">();
        return true;
    });
    ASSERT_GT(cliente, 0);
    turno(10, loja.leia<"INDEXFIELD">(), "10/03/2024");  // two days before: ends the scan
    turno(11, loja.leia<"INDEXFIELD">(), "14/03/2024");  // the day before: skipped
    turno(12, loja.leia<"INDEXFIELD">(), "15/03/2024");  // the date, at a register the back office counted
    turno(13, loja.leia<"INDEXFIELD">() + 100, "15/03/2024");  // the date, at a register it did not
    turno(14, loja.leia<"INDEXFIELD">(), "16/03/2024");  // after the date
    cupom(1, 10, 1001, "50");
    cupom(2, 11, 1001, "40");
    cupom(3, 12, 1001, "30");
    cupom(4, 13, 1001, "2");
    cupom(5, 14, 1001, "1");
    cupom(6, 14, 1002, "3", cliente, vale.leia<"INDEXFIELD">(), "20,00");
    posicao({{"DT", "15/03/2024"},
             {"CX", QString::number(loja.leia<"CODIGOPEMU">())},
             {"PR", "1001", "10,00", "12,00"},
             {"CL", QString::number(cliente), "100,00", "", ""}});
    const Valor antes1002 = estoque(1002);
    operador.responda(mrOk);
    const ResultadoEstoque r = AtualizeEstoqueESaldo(pasta);
    EXPECT_TRUE(r.executado);
    EXPECT_EQ(estoque(1001), Valor::deInteiro(7)) << "10 less the 3 sold since: the counted register's sale left out";
    EXPECT_EQ(estoque(1002), antes1002) << "no figure at the back office: the till's own stock stays";
    RegCliente c;
    ASSERT_TRUE(ReturnCliente_ByCodigoPemu(c, cliente));
    EXPECT_EQ(c.leia<"SALDO">(), Valor::deInteiro(-120));
    EXPECT_EQ(operador.pedidos().last().texto,
              "Processo realizado com sucesso!\r1 produto(s) atualizado(s).\r1 cliente(s) atualizado(s).");
}

// The disk refuses the product file's rewrite (a file-size limit, as a full disk): the run says
// so, naming the file, is not done, and the products keep their stock.
TEST_F(AtualizacaoEstoque, ARewriteTheDiskRefusesIsAFailureNamingTheFile) {
    posicao({{"DT", "15/03/2024"}, {"PR", "1001", "10,00", "12,00"}});
    const Valor antes = estoque(1001);
    const QString produtos = CaminhoDados("PRODUTOS.DAT");
    const QByteArray bytes = [&] {
        QFile f(produtos);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_GT(bytes.size(), 1000);
    operador.responda(mrOk);
    ResultadoEstoque r;
    {
        // No sale to replay: nothing but the record files is written while the limit holds.
        const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit anterior{};
        getrlimit(RLIMIT_FSIZE, &anterior);
        rlimit limite = anterior;
        limite.rlim_cur = rlim_t(bytes.size() - 1);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
        r = AtualizeEstoqueESaldo(pasta);
        setrlimit(RLIMIT_FSIZE, &anterior);
        std::signal(SIGXFSZ, sinal);
    }
    EXPECT_FALSE(r.executado);
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_EQ(operador.pedidos().last().texto,
              QStringLiteral("Erro de gravação em disco no arquivo %1\rAtualização de estoque abortada!").arg(produtos));
    QFile f(produtos);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_EQ(estoque(1001), antes);
}

TEST_F(AtualizacaoEstoque, APositionThatIsNotAuthenticChangesNothing) {
    const QByteArray antes = [] {
        QFile f(CaminhoDados("PRODUTOS.DAT"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const QList<QStringList>& linhas :
         {QList<QStringList>{{"dt", "15/03/2024"}, {"PR", "1001", "5", "5"}},
          QList<QStringList>{{"DT", "31/02/2024"}, {"PR", "1001", "5", "5"}}}) {
        posicao(linhas);
        operador.responda(mrOk);
        EXPECT_FALSE(AtualizeEstoqueESaldo(pasta).executado);
    }
    EXPECT_EQ(operador.pedidos()[0].texto, "Arquivo de atualização de estoque não reconhecido como sendo autêntico!");
    EXPECT_EQ(operador.pedidos()[1].texto, "Data informada no arquivo de atualização de estoque inválida! (31/02/2024)!");
    QFile f(CaminhoDados("PRODUTOS.DAT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    // Unattended, nothing is shown.
    QFile::remove(pasta + "POSICAO.PEMU");
    EXPECT_FALSE(AtualizeEstoqueESaldo(pasta, {false, false}).executado);
}

TEST_F(AtualizacaoEstoque, AClosingAtAnotherStationRefusesBothUpdates) {
    ASSERT_TRUE(GereExportacaoDemo(pasta, QString()));
    posicao({{"DT", "15/03/2024"}, {"PR", "1001", "10,00", "12,00"}});
    frmMain().NomeMaquina = "ESTA";
    ASSERT_TRUE(FLAGS_Adquirir(ChaveExclusividadeFechamento(5), "OUTRA", 20));
    ASSERT_EQ(TurnoEmFechamento(), 5);
    const QByteArray antes = [] {
        QFile f(CaminhoDados("PRODUTOS.DAT"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    operador.responda(mrOk).responda(mrOk);
    AtualizacaoDados dados;
    dados.definaPasta(pasta);
    EXPECT_FALSE(dados.inicie());
    AtualizacaoEstoqueTela estoque;
    estoque.definaPasta(pasta);
    EXPECT_FALSE(estoque.inicie());
    ASSERT_EQ(operador.pedidos().size(), 2);
    for (const PedidoOperador& p : operador.pedidos())
        EXPECT_EQ(p.texto, "Atualização não será realizada pois existe um caixa em fechamento neste momento!");
    QFile f(CaminhoDados("PRODUTOS.DAT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

TEST_F(AtualizacaoEstoque, TheOlderFormAsksItsCompanyFileFirst) {
    ASSERT_TRUE(GraveChaveINI(ArquivoConfigINI(), "Sistema - Configuracoes Gerais", "UtilizarImportacaoFormato_FIP", "S"));
    posicao({{"DT", "15/03/2024"}, {"PR", "1001", "10,00", "12,00"}});
    const QByteArray antes = [] {
        QFile f(CaminhoDados("PRODUTOS.DAT"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Without EMPRESA.FIP nothing is updated, though EMPRESA.PEMU would pass.
    ASSERT_TRUE(EscritorExportacao(pasta).graveEmpresa({}));
    AtualizacaoEstoqueTela sem;
    sem.definaPasta(pasta);
    EXPECT_FALSE(sem.inicie());
    QFile f(CaminhoDados("PRODUTOS.DAT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    f.close();
    ASSERT_TRUE(EscritorExportacao(pasta).graveEmpresa({}, true));
    AtualizacaoEstoqueTela com;
    com.definaPasta(pasta);
    operador.responda(mrOk);
    EXPECT_TRUE(com.inicie());
    EXPECT_EQ(LeiaConfigArquivo(ArquivoSystemIni(), "CODIGO_EMPRESA_PEMU"), "1");
}

}  // namespace

// ATUALIZA.POS in the share folder: once its manifest vouches for the export the marker goes and
// the position is applied without a word; a position changed after its manifest, or a sale open at
// another till, leaves everything, the marker included, for the next look.
TEST_F(AtualizacaoEstoque, TheBackOfficesMarkerRunsTheUpdateOnceItsManifestVouchesForTheExport) {
    const QString share = frmMain().PastaShare;
    QDir().mkpath(share);
    PosicaoRetaguarda p;
    p.data = "15/03/2024";
    p.produtos << QStringList{"1001", "10,00", "12,00"};
    ASSERT_TRUE(GraveExportacaoPosicao(share, p, {}));
    const Valor antes = estoque(1001);
    ASSERT_NE(antes, Valor::deInteiro(10));
    {
        QFile f(share + "POSICAO.PEMU");
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(exportacao::BytesLinhas({exportacao::MonteLinha({"PR", "1002", "1,00", "1,00"})}));
    }
    EXPECT_FALSE(AtualizeEstoquePorMarcador());
    EXPECT_TRUE(QFile::exists(share + "ATUALIZA.POS"));
    EXPECT_EQ(estoque(1001), antes);

    ASSERT_TRUE(GraveExportacaoPosicao(share, p, {}));
    QDir().mkpath(PastaOPN());
    QFile outro(PastaOPN() + "CUPOMCAIXA9.OPN");
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.write(QByteArray(RegCupom::Tamanho, '\0'));
    outro.close();
    EXPECT_FALSE(AtualizeEstoquePorMarcador());
    EXPECT_TRUE(QFile::exists(share + "ATUALIZA.POS"));
    ASSERT_TRUE(QFile::remove(outro.fileName()));

    QStringList atividade;
    EXPECT_TRUE(AtualizeEstoquePorMarcador([&](bool emAndamento) { atividade << (emAndamento ? "em andamento" : "fim"); }));
    EXPECT_EQ(atividade, (QStringList{"em andamento", "fim"}));
    EXPECT_FALSE(QFile::exists(share + "ATUALIZA.POS"));
    EXPECT_EQ(estoque(1001), Valor::deInteiro(10));
    EXPECT_TRUE(operador.pedidos().isEmpty()) << "nothing of its own is shown";
    EXPECT_TRUE(frmMain().StatusPDV.isEmpty());
    EXPECT_FALSE(AtualizeEstoquePorMarcador()) << "each position is applied once";
}

// The marker goes before the run; a run stopped after a rewrite (a till killed) is finished at the
// next look without rewriting again what it had written, and one stopped again is given up with
// a message.
TEST_F(AtualizacaoEstoque, AnUnattendedRunStoppedMidwayIsFinishedAtTheNextLookOrGivenUp) {
    int32_t cliente = 0;
    VarraArquivo<LayoutCliente>(ArquivoClientes(), [&](const RegCliente& c, int64_t) {
        if (c.leia<"TIPO">() != 0 || c.leia<"DELETED">() || c.leia<"CODIGOPEMU">() <= 0) return false;
        cliente = c.leia<"CODIGOPEMU">();
        return true;
    });
    ASSERT_GT(cliente, 0);
    const QString share = frmMain().PastaShare;
    QDir().mkpath(share);
    const auto saldo = [&] {
        RegCliente c;
        EXPECT_TRUE(ReturnCliente_ByCodigoPemu(c, cliente));
        return c.leia<"SALDO">();
    };
    struct Parada {};
    // Stops the run at its first rewrite, as a kill right after it would.
    const auto pareNaPrimeira = [](const QString& origem, const OpcoesAtualizacaoEstoque& opcoes) {
        OpcoesAtualizacaoEstoque o = opcoes;
        o.gravado = [g = opcoes.gravado](const QString& arquivo) {
            g(arquivo);
            throw Parada{};
        };
        AtualizeEstoqueESaldo(origem, o);
    };
    for (const bool desiste : {false, true}) {
        SCOPED_TRACE(desiste ? "stopped twice" : "stopped once");
        PosicaoRetaguarda p;
        p.data = "15/03/2024";
        p.produtos << QStringList{"1001", desiste ? "20,00" : "10,00", "12,00"};
        p.clientes << QStringList{QString::number(cliente), desiste ? "66,00" : "55,00"};
        ASSERT_TRUE(GraveExportacaoPosicao(share, p, {}));
        const Valor saldoAntes = saldo();
        EXPECT_THROW(AtualizeEstoquePorMarcador({}, pareNaPrimeira), Parada);
        EXPECT_FALSE(QFile::exists(share + "ATUALIZA.POS"));
        EXPECT_EQ(estoque(1001), Valor::deInteiro(desiste ? 20 : 10));
        EXPECT_EQ(saldo(), saldoAntes) << "stopped before the customers";
        if (desiste) {
            EXPECT_THROW(AtualizeEstoquePorMarcador({}, [](const QString&, const OpcoesAtualizacaoEstoque&) { throw Parada{}; }),
                         Parada);
            operador.responda(mrOk);
            EXPECT_FALSE(AtualizeEstoquePorMarcador());
            ASSERT_FALSE(operador.pedidos().isEmpty());
            EXPECT_TRUE(operador.pedidos().last().texto.contains("abandonada")) << operador.pedidos().last().texto.toStdString();
            EXPECT_EQ(saldo(), saldoAntes);
        } else {
            // A sale meanwhile: the products file the stopped run wrote is not written again.
            RegProduto produto;
            ASSERT_TRUE(ReturnProdutoMain_ByCodigoPemu(1001, 0, produto));
            ASSERT_TRUE(RegraveRegistro<LayoutProduto>(CaminhoDados("PRODUTOS.DAT"), produto.leia<"INDEXFIELD">(),
                                                       [](RegProduto& x) {
                                                           x.grave<"ESTOQUEATUAL">(Valor::deInteiro(9));
                                                           return true;
                                                       }) >= 0);
            EXPECT_TRUE(AtualizeEstoquePorMarcador());
            EXPECT_EQ(saldo(), TextoToValor("-55,00"));
            EXPECT_EQ(estoque(1001), Valor::deInteiro(9));
        }
        EXPECT_FALSE(AtualizeEstoquePorMarcador()) << "nothing left to take";
    }
}

// The tanks take the sales since the date off their stock: a run stopped right after rewriting
// them and finished at the next look takes them off once.
TEST_F(AtualizacaoEstoque, ATankRewrittenBeforeTheStopIsNotTakenOffTwice) {
    CarregueTanquesLMC();
    RegBico bico;
    VarraArquivo<LayoutBico>(CaminhoDados("BICOS.DAT"), [&](const RegBico& b, int64_t) {
        if (b.leia<"DELETED">() || b.leia<"TanqueLMC">() <= 0 || ReturnIndexTanque_ByTanqueLMC(b.leia<"TanqueLMC">()) <= 0)
            return false;
        bico = b;
        return true;
    });
    ASSERT_GT(bico.leia<"INDEXFIELD">(), 0);
    const int32_t chaveTanque = ReturnIndexTanque_ByTanqueLMC(bico.leia<"TanqueLMC">());
    const auto estoqueTanque = [&] {
        RegTanque t;
        EXPECT_GE(LeiaPorChave<LayoutTanque>(CaminhoDados("W6169002.DAT"), chaveTanque, t), 0);
        return t.leia<"Estoque">();
    };
    const Valor antes = estoqueTanque();
    RegCaixa loja;
    VarraArquivo<LayoutCaixa>(CaminhoDados("CAIXAS.DAT"), [&](const RegCaixa& c, int64_t) {
        loja = c;
        return true;
    });
    turno(20, loja.leia<"INDEXFIELD">(), "15/03/2024");
    {
        RegCupom c;
        c.grave<"INDEXFIELD">(1);
        c.grave<"COD_CAIXA">(20);
        RegCupomProduto i;
        i.grave<"INDEXFIELD_CUPOM_MAIN">(1);
        i.grave<"BICO_COD">(bico.leia<"INDEXFIELD">());
        i.grave<"TIPOITEM">(1);
        i.grave<"QUANTIDADE">(Valor::deInteiro(30));
        QFile a(caminho(frmMain().PastaPDV, "CUPOM.DAT")), b(caminho(frmMain().PastaPDV, "CUPOM_PRODUTOS.DAT"));
        ASSERT_TRUE(a.open(QIODevice::Append));
        ASSERT_TRUE(b.open(QIODevice::Append));
        a.write(c.bytes());
        b.write(i.bytes());
    }
    const QString share = frmMain().PastaShare;
    QDir().mkpath(share);
    PosicaoRetaguarda p;
    p.data = "15/03/2024";
    ASSERT_TRUE(GraveExportacaoPosicao(share, p, {}));
    struct Parada {};
    EXPECT_THROW(AtualizeEstoquePorMarcador({}, [](const QString& origem, const OpcoesAtualizacaoEstoque& opcoes) {
                     OpcoesAtualizacaoEstoque o = opcoes;
                     o.gravado = [g = opcoes.gravado](const QString& arquivo) {
                         g(arquivo);
                         throw Parada{};
                     };
                     AtualizeEstoqueESaldo(origem, o);
                 }),
                 Parada);
    EXPECT_EQ(estoqueTanque(), antes - Valor::deInteiro(30));
    EXPECT_TRUE(AtualizeEstoquePorMarcador());
    EXPECT_EQ(estoqueTanque(), antes - Valor::deInteiro(30));
}
