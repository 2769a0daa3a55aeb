// What stops the operator's update before it writes anything, and what it leaves behind: the
// stand-alone warning, a sale open at another till, the pause on a missing file and the
// nozzle lists the sales screen reads again.
#include "common/dialogs/frmmytimerdialog.h"
#include "cash/exportacao/historico_caixas.h"
#include "common/arquivo_texto.h"
#include "coupon/opn.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_cupom.h"
#include "exchange/atualizacao_dados.h"
#include "exportacao_teste.h"
#include "pumps/cache_bicos.h"

namespace {

class Recusas : public EstacaoExportacao {
protected:
    void SetUp() override {
        EstacaoExportacao::SetUp();
        ASSERT_TRUE(GereExportacaoDemo(exportacao, QString()));
        antes = RetratoDados(frmMain().PastaDados);
    }
    void TearDown() override { frmMain().ModoStandAlone = false; }
    QMap<QString, QByteArray> antes;
};

TEST_F(Recusas, AStandAloneTillIsWarnedAndNothingIsCopied) {
    frmMain().ModoStandAlone = true;
    QString aviso;
    operador.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& d) {
        aviso = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
        return int(mrOk);
    });
    AtualizacaoDados a;
    a.definaPasta(exportacao);
    EXPECT_FALSE(a.inicie());
    EXPECT_EQ(aviso.toStdString(), "ATENÇÃO - MODO STAND ALONE");
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaTemp, "CLIENTES.PEMU")));
    EXPECT_EQ(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList());
}

TEST_F(Recusas, ASaleOpenAtAnotherTillRefusesTheUpdate) {
    QDir().mkpath(PastaOPN());
    QFile outro(PastaOPN() + "CUPOMCAIXA9.OPN");
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.write(QByteArray(RegCupom::Tamanho, '\0'));
    outro.close();
    AtualizacaoDados a;
    a.definaPasta(exportacao);
    operador.responda(mrOk);
    EXPECT_FALSE(a.inicie());
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_EQ(operador.pedidos().last().texto,
              "Existe(m) venda(s) sendo realizada(s) neste momento impossibilitando a execução deste procedimento!");
    EXPECT_EQ(a.fim(), AtualizacaoDados::Fim::Ok);
    EXPECT_FALSE(a.executando());
    EXPECT_EQ(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList());
}

TEST_F(Recusas, AMissingFileAsksForThePauseAndTheNozzleListsFollowTheImport) {
    QFile::remove(exportacao + "PPBICO.PEMU");
    // A nozzle the back office adds is in the sales screen's lists once the update ends.
    CadastrosRetaguarda c = LeiaCadastrosEstacao();
    ASSERT_FALSE(c.bicos.linhas.isEmpty());
    QStringList novo = c.bicos.linhas.first();
    novo[0] = "9901";
    novo[1] = "77";
    c.bicos.linhas << novo;
    ASSERT_TRUE(EscritorExportacao(exportacao).graveTabela(c.bicos));
    cacheBicos().BICOS_CarregueListas();
    ASSERT_FALSE(cacheBicos().BicosNumero.contains("77"));

    AtualizacaoDados a;
    QList<int> pausas;
    QStringList textos;
    a.aoPausar = [&](int ms) {
        pausas << ms;
        textos << a.atual();
    };
    a.definaPasta(exportacao);
    ASSERT_TRUE(a.inicie());
    EXPECT_TRUE(textos.contains("Arquivo de preços diferenciados por bico não encontrado!") ||
                !textos.filter("não encontrado").isEmpty())
        << textos.join('\n').toStdString();
    EXPECT_FALSE(pausas.isEmpty());
    for (int p : pausas) EXPECT_EQ(p, 2000);
    EXPECT_TRUE(cacheBicos().BicosNumero.contains("77"));
}

}  // namespace

// Through the cloud folder the share folder is the station's one inside it, fixed, and only the
// unattended update takes its packages: the operator's run is refused. A cloud folder that is
// missing closes the window.
TEST_F(Recusas, TheCloudExchangeFixesTheFolderAndLeavesThePackagesToTheUnattendedUpdate) {
    ConfigExportacaoCaixa& nuvem = configExportacaoCaixa();
    const ConfigExportacaoCaixa anterior = nuvem;
    const QString share = frmMain().PastaShare, cnpj = frmMain().CNPJ;
    nuvem.SincronizarPastaNuvem = true;
    nuvem.PastaNuvem = estacao.pasta() + "DROPBOX/";
    frmMain().CNPJ = "12.345.678/0001-95";
    ASSERT_TRUE(GraveArquivoTexto(dados("PEMUGAS.ID"), "7"));

    operador.responda(mrOk);
    AtualizacaoDados sem;
    EXPECT_FALSE(sem.prepare());
    EXPECT_EQ(sem.fim(), AtualizacaoDados::Fim::Cancelado);
    EXPECT_TRUE(operador.pedidos().value(0).texto.startsWith(
        "ATENÇÃO\r\rO sistema está configurado para utilizar o DropBox como recurso de transferência de dados"));

    ASSERT_TRUE(QDir().mkpath(nuvem.PastaNuvem));
    AtualizacaoDados a;
    ASSERT_TRUE(a.prepare());
    const QString esperada = nuvem.PastaNuvem + "PEMUSYNC/0007_12345678000195/SHARE/";
    EXPECT_EQ(a.pasta(), esperada);
    EXPECT_TRUE(a.pastaFixa());
    EXPECT_EQ(frmMain().PastaShare, esperada);
    EXPECT_TRUE(QDir(esperada).exists());
    QString titulo;
    operador.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& d) {
        titulo = static_cast<TfrmMyTimerDialog&>(d).logica().titulo();
        return int(mrOk);
    });
    EXPECT_FALSE(a.inicie());
    EXPECT_EQ(titulo, QStringLiteral("ATUALIZAÇÃO DE DADOS MANUAL"));
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaTemp, "CLIENTES.PEMU")));
    EXPECT_EQ(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList{"PEMUGAS.ID"});
    nuvem = anterior;
    frmMain().PastaShare = share;
    frmMain().CNPJ = cnpj;
}

// A path on a drive letter needs its drive; the removable drives A and B have their own words.
TEST_F(Recusas, ADriveThatIsNotThereRefusesTheRunAndANetworkPathIsTakenAsItIs) {
    const struct {
        const char* pasta;
        const char* mensagem;
    } casos[] = {
        {"A:\\EXPORTA\\", "Nenhum Disco Foi Encontrado no Drive A:!"},
        {"b:\\", "Nenhum Disco Foi Encontrado no Drive B:!"},
        {"E:\\PEMU\\", "Erro de Leitura no Drive e/ou Drive Inexistente!"},
        {"\\\\SERVIDOR\\PEMU\\", "Os arquivos de atualização do PEMU Norvale não foram encontrados em \\\\SERVIDOR\\PEMU\\"},
    };
    for (const auto& c : casos) {
        operador.responda(mrOk);
        AtualizacaoDados a;
        a.definaPasta(QString::fromLatin1(c.pasta));
        EXPECT_FALSE(a.inicie()) << c.pasta;
        EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8(c.mensagem)) << c.pasta;
        EXPECT_EQ(a.fim(), AtualizacaoDados::Fim::Nenhum) << c.pasta;
    }
    EXPECT_EQ(Diferencas(antes, RetratoDados(frmMain().PastaDados)), QStringList());
}
