// The back office's returned-cheque base announced by ATUALIZA.CHQ: the open registers list takes
// it once its manifest vouches for CHEQUES.PEMU, and the data updates before it leave the marker
// where it is. A run stopped midway is finished at the next look, once.
#include "cheques/cheques_devolvidos.h"
#include "common/arquivo_texto.h"
#include "common/atualizacao_dados.h"
#include "common/campos.h"
#include "common/codec.h"
#include "exchange/atualizacao_cheques.h"
#include "exchange/atualizacao_dados.h"
#include "exchange/execucao_pendente.h"
#include "exchange/implantacao_inicial.h"
#include "exchange/manifesto_exportacao.h"
#include "exchange/sincronia_exportacao.h"
#include "exportacao_teste.h"
#include "support/processo_filho.h"

#include <unistd.h>

namespace {

class ChequesMarcador : public EstacaoExportacao {
protected:
    void SetUp() override {
        EstacaoExportacao::SetUp();
        share = frmMain().PastaShare;
    }
    // The back office's export of one returned cheque of the document, then its manifest.
    void exporteCheques(const QString& documento) {
        const QStringList campos = {documento, "MARIA DEVEDORA", "3133334444", "01/12/2026", "11", "0", "237", "1234",
                                    "7654321", "000789", "250,00", "POSTO CENTRAL LTDA", "11222333000181",
                                    "AV BRASIL 10", "CENTRO", "BELO HORIZONTE", "MG", "3132221111", "", "", "DEV-1234"};
        estacao.escreva("DATA/SHARE/CHEQUES.PEMU",
                        Codec::paraWin1252(JunteCamposDelimitados(DelimitadorCampos, campos)) + "\r\n");
        ASSERT_TRUE(GraveManifestoExportacao(share, "ATUALIZA.CHQ", {"CHEQUES.PEMU"}));
    }
    static ConsultaDevolvidos consulte(const QString& documento) { return PesquisePorCPF(documento).situacao; }
    QString share;
};

}  // namespace

TEST_F(ChequesMarcador, TheRegisterListTakesItAfterEveryDataUpdateLeftItInPlace) {
    exporteCheques("52998224725");
    ASSERT_TRUE(GereExportacaoDemo(exportacao, QString()));
    // The initial load, the operator's update and the unattended one, each from its own export.
    {
        ImplantacaoInicial implantacao;
        implantacao.definaPasta(exportacao);
        ASSERT_TRUE(implantacao.inicie());
    }
    {
        AtualizacaoDados atualizacao;
        atualizacao.definaPasta(exportacao.chopped(1));
        ASSERT_TRUE(atualizacao.inicie());
    }
    ASSERT_TRUE(GereExportacaoCadastrosDemo(share, QString()));
    ASSERT_TRUE(AtualizeCadastrosPorMarcador());
    EXPECT_TRUE(QFile::exists(share + "ATUALIZA.CHQ")) << "no data update takes the cheques' marker";
    EXPECT_NE(consulte("529.982.247-25"), ConsultaDevolvidos::Encontrados);

    QList<bool> atividade;
    ASSERT_TRUE(AtualizeChequesPorMarcador([&](bool emAndamento) { atividade << emAndamento; }));
    EXPECT_EQ(atividade, (QList<bool>{true, false}));
    EXPECT_EQ(consulte("529.982.247-25"), ConsultaDevolvidos::Encontrados);
    EXPECT_FALSE(QFile::exists(share + "ATUALIZA.CHQ"));
    EXPECT_FALSE(QFile::exists(ArquivoNotaExecucao("ATUALIZA.CHQ")));
    EXPECT_FALSE(AtualizeChequesPorMarcador()) << "taken once";
}

// A manifest that does not vouch for the file it announces, or a lock another till holds, leaves
// the marker for the next look.
TEST_F(ChequesMarcador, AnExportItsManifestDoesNotVouchForWaits) {
    exporteCheques("52998224725");
    const QByteArray inteiro = estacao.leia("DATA/SHARE/CHEQUES.PEMU");
    struct Caso {
        const char* nome;
        std::function<void()> prepare;
    };
    const Caso casos[] = {
        {"half copied", [&] { estacao.escreva("DATA/SHARE/CHEQUES.PEMU", inteiro.left(inteiro.size() / 2)); }},
        {"manifest without FIM",
         [&] { estacao.escreva("DATA/SHARE/ATUALIZA.CHQ", "CHEQUES.PEMU\xfe" + DigestoArquivo(share + "CHEQUES.PEMU").toLatin1()); }},
        {"manifest of no file", [&] { estacao.escreva("DATA/SHARE/ATUALIZA.CHQ", "FIM\r\n"); }},
        {"manifest of other files",
         [&] { ASSERT_TRUE(GraveManifestoExportacao(share, "ATUALIZA.CHQ", {"EMPRESA.PEMU"})); }},
    };
    estacao.escreva("DATA/SHARE/EMPRESA.PEMU", "empresa\r\n");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        exporteCheques("52998224725");
        caso.prepare();
        EXPECT_FALSE(AtualizeChequesPorMarcador());
        EXPECT_TRUE(QFile::exists(share + "ATUALIZA.CHQ"));
        EXPECT_NE(consulte("52998224725"), ConsultaDevolvidos::Encontrados);
    }
    // Another till runs an update: the export waits for it.
    exporteCheques("52998224725");
    ComAtualizacaoEmOutroTerminal([] { EXPECT_FALSE(AtualizeChequesPorMarcador()); });
    EXPECT_TRUE(QFile::exists(share + "ATUALIZA.CHQ"));
    ASSERT_TRUE(AtualizeChequesPorMarcador());
    EXPECT_EQ(consulte("52998224725"), ConsultaDevolvidos::Encontrados);
}

// Killed after the marker went: the next look imports the file its manifest vouched for, once; a
// run stopped again is given up with a message; a file rewritten since waits for its own marker.
TEST_F(ChequesMarcador, ARunStoppedMidwayIsFinishedAtTheNextLookOnce) {
    struct Parada {};
    const auto pare = [](const QString&) { throw Parada{}; };
    QStringList origens;
    const auto conte = [&](const QString& origem) {
        origens << origem;
        ImporteBaseCheques(origem);
    };
    exporteCheques("52998224725");
    EXPECT_THROW(AtualizeChequesPorMarcador({}, pare), Parada);
    EXPECT_FALSE(QFile::exists(share + "ATUALIZA.CHQ")) << "taken: no other till runs it";
    ASSERT_TRUE(QFile::exists(ArquivoNotaExecucao("ATUALIZA.CHQ")));
    ASSERT_TRUE(AtualizeChequesPorMarcador({}, conte));
    EXPECT_EQ(origens.size(), 1);
    EXPECT_EQ(consulte("52998224725"), ConsultaDevolvidos::Encontrados);
    EXPECT_FALSE(AtualizeChequesPorMarcador({}, conte));
    EXPECT_EQ(origens.size(), 1) << "nothing left to take";

    // Stopped twice: given up, with the message.
    exporteCheques("11144477735");
    EXPECT_THROW(AtualizeChequesPorMarcador({}, pare), Parada);
    EXPECT_THROW(AtualizeChequesPorMarcador({}, pare), Parada);
    operador.responda(mrOk);
    EXPECT_FALSE(AtualizeChequesPorMarcador({}, conte));
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_TRUE(operador.pedidos().last().texto.contains("abandonada"));
    EXPECT_FALSE(QFile::exists(ArquivoNotaExecucao("ATUALIZA.CHQ")));

    // Stopped once, and the back office rewrote the file before the next look: not this run's.
    exporteCheques("11144477735");
    EXPECT_THROW(AtualizeChequesPorMarcador({}, pare), Parada);
    estacao.escreva("DATA/SHARE/CHEQUES.PEMU", "\xfe" "00000000000\xfe\r\n");
    origens.clear();
    EXPECT_TRUE(AtualizeChequesPorMarcador({}, conte));
    EXPECT_TRUE(origens.isEmpty());
    EXPECT_FALSE(QFile::exists(ArquivoNotaExecucao("ATUALIZA.CHQ")));
    EXPECT_EQ(consulte("52998224725"), ConsultaDevolvidos::Encontrados) << "the base taken before stays";
}

// A till killed (SIGKILL) after the marker went, at each step of the base's rebuild: its next
// look finishes the run from the file the manifest vouched for, and the cheques are there once.
TEST_F(ChequesMarcador, ATillKilledAtEachStepOfTheImportFinishesItAtTheNextLook) {
    QStringList passos;
    instalePassoImportacaoCheques([&](const char* passo) { passos << QString::fromLatin1(passo); });
    exporteCheques("52998224725");
    ASSERT_TRUE(AtualizeChequesPorMarcador());
    instalePassoImportacaoCheques({});
    ASSERT_FALSE(passos.isEmpty());
    const QByteArray esperado = estacao.leia("DATA/CHEQUES.DAT");
    ASSERT_FALSE(esperado.isEmpty());
    // -1: killed as soon as the marker went, before the import began.
    for (int parada = -1; parada < passos.size(); ++parada) {
        SCOPED_TRACE(parada < 0 ? std::string("before the import") : passos[parada].toStdString());
        for (const char* ext : {"DAT", "CPF", "PLC", "EST"}) QFile::remove(dados(QStringLiteral("CHEQUES.") + ext));
        exporteCheques("52998224725");
        ProcessoFilho filho([&](ProcessoFilho& f) {
            const auto pare = [&f] {
                f.avisePai();
                for (;;) ::pause();  // parked until the parent kills it
            };
            int n = 0;
            instalePassoImportacaoCheques([&](const char*) {
                if (n++ == parada) pare();
            });
            AtualizeChequesPorMarcador({}, [&](const QString& origem) {
                if (parada < 0) pare();
                ImporteBaseCheques(origem);
            });
            return 0;
        });
        ASSERT_TRUE(filho.aguardeFilho());
        filho.mate();
        EXPECT_FALSE(QFile::exists(share + "ATUALIZA.CHQ"));
        ASSERT_TRUE(QFile::exists(ArquivoNotaExecucao("ATUALIZA.CHQ")));
        EXPECT_TRUE(AtualizeChequesPorMarcador());
        EXPECT_EQ(estacao.leia("DATA/CHEQUES.DAT"), esperado);
        const ResultadoDevolvidos r = PesquisePorCPF("52998224725");
        EXPECT_EQ(r.situacao, ConsultaDevolvidos::Encontrados);
        EXPECT_EQ(r.cheques.size(), 1);
        EXPECT_FALSE(QFile::exists(ArquivoNotaExecucao("ATUALIZA.CHQ")));
    }
}
