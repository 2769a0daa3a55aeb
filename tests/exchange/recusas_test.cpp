// What stops the operator's update before it writes anything, and what it leaves behind: the
// stand-alone warning, a sale open at another till, the pause on a missing file and the
// nozzle lists the sales screen reads again.
#include "common/dialogs/frmmytimerdialog.h"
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
