// A fuel's price changed by the back office over its link: scheduled at every nozzle of the fuel
// in the automation database, confirmed there by the automation, then written to the fuel's
// product; refused without nozzles; the product left as it was when the automation never confirms.
#include "pumps/abastecimentos_teste.h"
#include "common/arquivo_texto.h"
#include "data/regs_flags.h"
#include "registry/arquivos_cadastros.h"
#include "registry/produtos/produtos.h"
#include "registry/nozzles/listas_bicos.h"
#include "registry/nozzles/tanques.h"
#include "server/links/tcpgas/link_retaguarda.h"
#include "support/retaguarda_teste.h"

#include <QDir>
#include <QFileInfo>

namespace {

class PrecoPelaRetaguarda : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        anteriores_ = temposLinkRetaguarda();
        temposLinkRetaguarda().passoMs = 20;
        temposLinkRetaguarda().confirmacaoPrecoMs = 50;
    }
    void TearDown() override {
        temposLinkRetaguarda() = anteriores_;
        AbastecimentosTeste::TearDown();
    }

    // The back office asks for the change and keeps the answer; the automation, played here,
    // carries out what is scheduled while confirmar holds.
    QString altere(const QString& parametros, bool confirmar) {
        QString resposta;
        std::atomic<bool> fim{false};
        RetaguardaTeste retaguarda([&](QTcpServer& servidor) {
            auto s = aceiteRet(servidor);
            ASSERT_TRUE(s);
            envieRet(*s, QStringLiteral("AlterarPrecoDoBico"));
            EXPECT_EQ(recebaRet(*s), u"START");
            envieRet(*s, QStringLiteral("PROCESSANDO"));
            envieRet(*s, parametros);
            resposta = recebaRet(*s);
            fim = true;
        });
        TTCPGasServer_Main link;
        link.Host = QStringLiteral("127.0.0.1");
        link.Porta = retaguarda.porta();
        link.start();
        EXPECT_TRUE(EspereAte([&] {
            if (confirmar) execute({"UPDATE AGENDA_PPL SET EXECUTADA = 1 WHERE EXECUTADA = 0"});
            return fim.load();
        }, 20000));
        return resposta;
    }
    static Valor precoProduto(int32_t combustivel) {
        RegCombustivel c;
        RegProduto p;
        if (!ReturnCombustivel_ByIndex(combustivel, c) || !ReturnProdutoMain_ByCodigoPemu(c.leia<"INDEXFIELD">(), 1, p))
            return Valor();
        return p.leia<"VENDAFINAL">();
    }

    TemposLinkRetaguarda anteriores_;
};

TEST_F(PrecoPelaRetaguarda, ANewPriceReachesEveryNozzleOfTheFuelAndItsProduct) {
    QStringList bicos;
    ASSERT_TRUE(ListeBicosDoCombustivel(1, bicos));
    ASSERT_FALSE(bicos.isEmpty());
    ASSERT_GT(precoProduto(1), Valor());
    EXPECT_EQ(altere(QStringLiteral("COMBUSTIVEL_ID=1\r\nNOVO_VALOR=6,199\r\n"), true),
              u"ALTERACAO REALIZADA COM SUCESSO\r\n");
    EXPECT_EQ(valor("select count(*) from AGENDA_PPL where PPL_NOVO = 6.199 and EXECUTADA = 1"),
              QString::number(bicos.size()));
    EXPECT_EQ(precoProduto(1), TextoToValor3Dec(QStringLiteral("6,199")));
}

TEST_F(PrecoPelaRetaguarda, TheChangeNamesEachNozzleByItsAutomationAddress) {
    // Every nozzle given an address that is neither its sale code nor its back-office code.
    QList<RegBico> todos;
    ASSERT_TRUE(ListeRegistrosBicos(todos));
    QStringList esperados;
    for (RegBico b : todos) {
        const int32_t n = b.leia<"INDEXFIELD">();
        const QString hexa = QStringLiteral("B") + QChar(u'A' + n);
        RegTanque tanque;
        if (ReturnTanque_ByTanqueLMC(b.leia<"TanqueLMC">(), tanque) && tanque.leia<"IndexCombustivel">() == 1) esperados << hexa;
        b.grave<"Hexa">(hexa);
        b.grave<"CodigoPemu">(40 + n);
        ASSERT_EQ(AltereBico(b), ResultadoAlteracaoBico::Gravado);
    }
    ASSERT_FALSE(esperados.isEmpty());
    EXPECT_EQ(altere(QStringLiteral("COMBUSTIVEL_ID=1\r\nNOVO_VALOR=6,199\r\n"), true),
              u"ALTERACAO REALIZADA COM SUCESSO\r\n");
    QStringList agendados =
        valor("select list(trim(BICO_HEXA), ',') from AGENDA_PPL where PPL_NOVO = 6.199").split(',', Qt::SkipEmptyParts);
    agendados.sort();
    esperados.sort();
    EXPECT_EQ(agendados, esperados);
}

TEST_F(PrecoPelaRetaguarda, WithoutNozzlesOrConfirmationTheProductKeepsItsPrice) {
    const Valor antes = precoProduto(1);
    EXPECT_EQ(altere(QStringLiteral("COMBUSTIVEL_ID=77\r\nNOVO_VALOR=6,199\r\n"), false),
              QString::fromUtf8("Nenhum bico encontrado para o combustível solicitado\r\n"));
    const QString semConfirmacao = altere(QStringLiteral("COMBUSTIVEL_ID=1\r\nNOVO_VALOR=6,299\r\n"), false);
    EXPECT_TRUE(semConfirmacao.startsWith(QString::fromUtf8("Falha ao alterar preço do(s) bico(s) com o(s) hexa(s):  ")))
        << semConfirmacao.toStdString();
    EXPECT_EQ(precoProduto(1), antes);
    // the rows are taken back: the automation cannot carry the change out after the answer
    EXPECT_EQ(valor("select count(*) from AGENDA_PPL where PPL_NOVO = 6.299"), "0");
}

// The pumps took the price but the product could not be written: the fuel is marked, and the
// link's next cycle writes the product and clears the mark.
TEST_F(PrecoPelaRetaguarda, AProductThatMissedThePumpsPriceIsFinishedByTheNextCycle) {
    // the station's registry of named values, where the mark is kept
    sqlServidor({"CREATE TABLE REGS (SESSAO VARCHAR(128), CHAVE VARCHAR(128), USUARIO VARCHAR(128), VALOR VARCHAR(128))"});
    const QString produtos = ArquivoDados(QStringLiteral("PRODUTOS.DAT"));
    ASSERT_TRUE(QFile::rename(produtos, produtos + QStringLiteral(".GUARDADO")));
    EXPECT_EQ(altere(QStringLiteral("COMBUSTIVEL_ID=1\r\nNOVO_VALOR=6,199\r\n"), true),
              QString::fromUtf8("Falha ao ler produto/combustível na base de dados\r\n"));
    QString marca;
    REGS_LerValor(QStringLiteral("TCPGAS"), QStringLiteral("PRECOS_PENDENTES"), QString(), marca);
    EXPECT_EQ(marca, QStringLiteral("1=6,199"));
    ASSERT_TRUE(QFile::rename(produtos + QStringLiteral(".GUARDADO"), produtos));
    // the next cycle: the back office's connection check
    std::atomic<bool> fim{false};
    RetaguardaTeste retaguarda([&](QTcpServer& servidor) {
        auto s = aceiteRet(servidor);
        ASSERT_TRUE(s);
        envieRet(*s, QStringLiteral("CheckConnection"));
        EXPECT_EQ(recebaRet(*s), u"START");
        envieRet(*s, QStringLiteral("PROCESSANDO"));
        EXPECT_EQ(recebaRet(*s), u"OK");
        fim = true;
    });
    TTCPGasServer_Main link;
    link.Host = QStringLiteral("127.0.0.1");
    link.Porta = retaguarda.porta();
    link.start();
    EXPECT_TRUE(EspereAte([&] { return fim.load(); }, 20000));
    EXPECT_EQ(precoProduto(1), TextoToValor3Dec(QStringLiteral("6,199")));
    REGS_LerValor(QStringLiteral("TCPGAS"), QStringLiteral("PRECOS_PENDENTES"), QString(), marca);
    EXPECT_EQ(marca, QString());
}

TEST_F(PrecoPelaRetaguarda, APriceNoPumpShouldTakeIsRefusedBeforeAnyNozzleAndLogged) {
    const Valor antes = precoProduto(1);
    for (const char* novo : {"0", "0,000", "-6,199", "100,001", "999999", "seis", ""}) {
        EXPECT_EQ(altere(QStringLiteral("COMBUSTIVEL_ID=1\r\nNOVO_VALOR=") + novo + QStringLiteral("\r\n"), true),
                  QString::fromUtf8("Preço inválido: ") + novo + QStringLiteral("\r\n"))
            << novo;
    }
    EXPECT_EQ(valor("select count(*) from AGENDA_PPL"), "0");
    EXPECT_EQ(precoProduto(1), antes);
    // the highest price a litre may take still goes through, and the log names the peer
    EXPECT_EQ(altere(QStringLiteral("COMBUSTIVEL_ID=1\r\nNOVO_VALOR=100,000\r\n"), true),
              QStringLiteral("ALTERACAO REALIZADA COM SUCESSO\r\n"));
    QStringList log;
    for (const QFileInfo& f : QDir(frmMain().PastaLog).entryInfoList({QStringLiteral("TCPGAS_PRECOS*.LOG")}))
        log << ArquivoToLista(f.absoluteFilePath());
    EXPECT_TRUE(log.filter(QString::fromUtf8("Preço do combustível 1 alterado para 100,000 (servidor 127.0.0.1:")).size() == 1)
        << log.join('\n').toStdString();
    EXPECT_EQ(log.filter(QString::fromUtf8("não realizada: Preço inválido")).size(), 7);
}

}  // namespace
