// The stand-alone copy of the record files: a group is copied again only when its test file
// changed, a deleted copy folder is made again whole, and a till outside food mode or with its
// own database never makes one.
#include "cash/config_caixa.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "cash/movimentos/deposito_saque.h"
#include "common/arquivos_opcoes.h"
#include "common/config_ini.h"
#include "coupon/fidelidade_cupom.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "exchange/opcoes_parceiros.h"
#include "exchange/copia_standalone.h"
#include "exportacao_teste.h"

#include <QFile>

namespace {

class CopiaStandAlone : public EstacaoExportacao {
protected:
    void SetUp() override {
        EstacaoExportacao::SetUp();
        frmMain().ModoFood = true;
        configCaixa().UtilizarBaseDeDadosEmRede = true;
    }
    void TearDown() override {
        frmMain().ModoFood = false;
        configCaixa().UtilizarBaseDeDadosEmRede = false;
    }
    QByteArray copia(const QString& nome) const {
        QFile f(PastaStandAlone() + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("ausente");
    }
    void grave(const QString& nome, const QByteArray& bytes) {
        QFile f(dados(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

}  // namespace

TEST_F(CopiaStandAlone, AGroupIsCopiedAgainOnlyWhenItsTestFileChanged) {
    grave("CLIENTES.CPF", "cpf 1");
    EXPECT_EQ(SincronizeArquivosLocaisComServidor(), 1);
    const QStringList iguais{"PRODUTOS.DAT", "CLIENTES.DAT", "CLIENTES.CPF", "CAIXAS.DAT", "FORMASPG.DAT"};
    for (const QString& n : iguais) {
        QFile f(dados(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n.toStdString();
        EXPECT_EQ(copia(n), f.readAll()) << n.toStdString();
    }
    const struct {
        const char* caso;
        const char* arquivo;
        QByteArray bytes;
        const char* olhado;
        bool copiado;
    } casos[] = {
        {"only the CPF index changed", "CLIENTES.CPF", "cpf 2", "CLIENTES.CPF", false},
        {"the customer file changed", "CLIENTES.DAT", "clientes novos", "CLIENTES.CPF", true},
        {"a file new at the station", "PEMUGAS.ID", "id", "PEMUGAS.ID", true},
    };
    for (const auto& c : casos) {
        grave(c.arquivo, c.bytes);
        SincronizeArquivosLocaisComServidor();
        QFile f(dados(c.olhado));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(copia(c.olhado) == f.readAll(), c.copiado) << c.caso;
    }
    QFile::remove(dados("PEMUGAS.ID"));
    SincronizeArquivosLocaisComServidor();
    EXPECT_EQ(copia("PEMUGAS.ID"), "ausente") << "a file gone at the station goes from the copy";
}

TEST_F(CopiaStandAlone, ADeletedCopyFolderIsMadeAgainWhole) {
    SincronizeArquivosLocaisComServidor();
    ASSERT_TRUE(QDir(PastaStandAlone()).removeRecursively());
    SincronizeArquivosLocaisComServidor();
    for (const QString& n : {"PRODUTOS.DAT", "CLIENTES.DAT", "CAIXAS.DAT"}) EXPECT_NE(copia(n), "ausente") << n.toStdString();
}

TEST_F(CopiaStandAlone, OnlyAFoodTillOnAnotherMachinesDatabaseKeepsACopy) {
    const struct {
        const char* caso;
        bool food, rede, standAlone;
    } casos[] = {
        {"outside food mode", false, true, false},
        {"its own database", true, false, false},
        {"a stand-alone run", true, true, true},
    };
    for (const auto& c : casos) {
        frmMain().ModoFood = c.food;
        configCaixa().UtilizarBaseDeDadosEmRede = c.rede;
        frmMain().ModoStandAlone = c.standAlone;
        EXPECT_EQ(SincronizeArquivosLocaisComServidor(), 1);
        frmMain().ModoStandAlone = false;
        DefinaValoresEmMemoriaConfigINI({});
        DefinaValoresEmMemoriaOpcoes({});
        EXPECT_FALSE(QDir(PastaStandAlone()).exists()) << c.caso;
    }
}

// A stand-alone food run reads its own settings through every reader of CONFIG.INI and of the
// option files, writes none of them, and a settings save keeps the operator's lines; the next
// normal run reads the operator's settings again.
TEST_F(CopiaStandAlone, AStandAloneRunReadsItsOwnSettingsAndWritesNone) {
    const QByteArray ini = "[Sistema - Configuracoes Gerais]\r\nNumero_Maximo_Caixas_Abertos=3\r\n"
                           "[Modulo Leitura das Bombas - Configuracoes]\r\nQEVO_Ativa=S\r\n"
                           "[Estoque e Saldo]\r\nPossibilitarVendaDeProdutosSemEstoque=N\r\n";
    estacao.escreva("CONFIG.INI", ini);
    estacao.escrevaOpcoes("DATA/WC6169041.PEMU", "T\r\nF\r\nF\r\nF\r\nCATRACA.ATIVAR INTEGRACAO=T\r\n");
    estacao.escrevaOpcoes("DATA/WC6169779.PEMU", "OP76_ATIVARDEPSAQ=T\r\nOP76_OPERACOESDESAQUE_HABILITADAS=T\r\n");
    estacao.escrevaOpcoes("DATA/WC6169078.PEMU", "OP78_SemParar_Ativo=T\r\n");
    const QByteArray opcoes041 = estacao.leia("DATA/WC6169041.PEMU");
    redeFidelidade().RedeID = redeFidelidade().PDVID = 5;
    const struct {
        bool standAlone;
        const char *maximo, *automacao, *semEstoque;
        bool contaCliente, catraca, fechaComContas, depositoSaque, semParar;
    } casos[] = {
        {true, "999", "N", "S", false, false, true, false, false},
        {false, "3", "S", "N", true, true, false, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.standAlone);
        frmMain().ModoStandAlone = c.standAlone;
        if (!c.standAlone) {
            // The next normal start.
            DefinaValoresEmMemoriaConfigINI({});
            DefinaValoresEmMemoriaOpcoes({});
        }
        EXPECT_EQ(SincronizeArquivosLocaisComServidor(), 1);
        QStringList config;
        ASSERT_TRUE(CarregueConfigINI(config));
        EXPECT_EQ(LeiaINI("Sistema - Configuracoes Gerais", "Numero_Maximo_Caixas_Abertos", config), c.maximo);
        EXPECT_EQ(LeiaConfigFechamento(config).NumeroMaximoCaixasAbertos, QString::fromLatin1(c.maximo).toInt());
        EXPECT_EQ(LeiaINI("Modulo Leitura das Bombas - Configuracoes", "QEVO_Ativa", config), c.automacao);
        EXPECT_EQ(LeiaINI("Estoque e Saldo", "PossibilitarVendaDeProdutosSemEstoque", config), c.semEstoque);
        CarregueOpcoesPreVenda();
        EXPECT_EQ(opcoesPreVenda().Habilitada, c.contaCliente);
        EXPECT_EQ(opcoesPreVenda().CatracaAtiva, c.catraca);
        EXPECT_EQ(LeiaConfigFechamento(config).FechamentoComContasAbertas, c.fechaComContas);
        EXPECT_EQ(LeiaOpcoesDepSaq().ativo, c.depositoSaque);
        CarregueOpcoesSemParar();
        EXPECT_EQ(opcoesSemParar().Ativo, c.semParar);
        if (c.standAlone) {
            EXPECT_FALSE(redeFidelidade().configurada());
            // A settings save in the run keeps the operator's lines, and adds none of the run's.
            ASSERT_TRUE(GraveINI("Sistema - Configuracoes Gerais", "ImprimirRelatorioCXaoFechar", "S", config));
            ASSERT_TRUE(SalveConfigINI(config));
        }
        // Nothing of the run reached the files.
        EXPECT_EQ(estacao.leia("DATA/WC6169041.PEMU"), opcoes041);
        const QByteArray gravado = estacao.leia("CONFIG.INI");
        EXPECT_TRUE(gravado.contains("Numero_Maximo_Caixas_Abertos=3"));
        EXPECT_TRUE(gravado.contains("QEVO_Ativa=S"));
        EXPECT_TRUE(gravado.contains("ImprimirRelatorioCXaoFechar=S"));
        EXPECT_FALSE(gravado.contains("Tef_Ativo"));
    }
    frmMain().ModoStandAlone = false;
}
