// The server's answer to each command text, the SAT commands through the simulated device, and
// the texts of the tills' grid and of the link window's gauge.
#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "server/links/link_servidor.h"
#include "pdvserver/comandos_servidor.h"
#include "server/estado_servidor.h"
#include "pdvserver/sat_de_teste.h"
#include "dfe/sat/sat_servidor.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

class ComandosServidorTest : public ::testing::Test {
protected:
    void SetUp() override {
        estadoServidor() = EstadoServidor();
        estadoServidor().NomeMaquinaRotulo = [] { return QStringLiteral("POSTO CENTRAL"); };
        instaleRelogio(&relogio);
        instaleDispositivoSAT(&sat);
        CodigoAtivacaoSAT() = QStringLiteral("Ativa123");
    }
    void TearDown() override {
        instaleDispositivoSAT(nullptr);
        instaleRelogio(nullptr);
        CodigoAtivacaoSAT().clear();
        estadoServidor() = EstadoServidor();
    }
    static QString campos(std::initializer_list<QString> lista) {
        QString r;
        for (const QString& c : lista) r += DelimitadorCampos + c + DelimitadorCampos;
        return r;
    }
    RelogioFixo relogio{QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0))};
    SATDeTeste sat;
};

TEST_F(ComandosServidorTest, ComandosSimplesEmMaiusculasSemBrancoInicial) {
    struct Caso {
        const char* comando;
        const char* resposta;
    };
    const Caso casos[] = {
        {"RUTHERE", "POSTO CENTRAL"},
        {"ruthere", "POSTO CENTRAL"},
        {"RuThErE", "POSTO CENTRAL"},
        {" RUTHERE", "ERRO: COMANDO \" RUTHERE\" NÃO RECONHECIDO!"},
        {"RUTHERE ", "ERRO: COMANDO \"RUTHERE \" NÃO RECONHECIDO!"},
        {"server_refresh_sat_status", "OK"},
        {"SERVER_FLUSH_STAND_ALONE", "OK"},
        {"SERVER_REFRESH_INTERNET_STATUS", "OK"},
        {"ação", "ERRO: COMANDO \"AÇÃO\" NÃO RECONHECIDO!"},
        {"", "ERRO: COMANDO \"\" NÃO RECONHECIDO!"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ExecuteComandoServidor(QString::fromUtf8(c.comando)), QString::fromUtf8(c.resposta)) << c.comando;
    EXPECT_TRUE(sat.chamadas.isEmpty());
}

TEST_F(ComandosServidorTest, PedidosDeAtualizacaoAdiantamOServicoParaUmSegundoAtras) {
    EstadoServidor& s = estadoServidor();
    const Valor umSegundoAtras = ReturnSegundosMonotonicos() - Valor::deInteiro(1);
    const Valor depois = ReturnSegundosMonotonicos() + Valor::deInteiro(500);
    s.ProximaConsultaStatusSAT = s.ProximoFlushStandAlone = s.ProximaChecagemInternet = depois;

    ExecuteComandoServidor(QStringLiteral("SERVER_REFRESH_SAT_STATUS"));
    EXPECT_EQ(s.ProximaConsultaStatusSAT, umSegundoAtras);
    ExecuteComandoServidor(QStringLiteral("SERVER_FLUSH_STAND_ALONE"));
    EXPECT_EQ(s.ProximoFlushStandAlone, umSegundoAtras);
    // Without a working internet connection the check is not brought forward.
    ExecuteComandoServidor(QStringLiteral("SERVER_REFRESH_INTERNET_STATUS"));
    EXPECT_EQ(s.ProximaChecagemInternet, depois);
    s.ConexaoInternetOK = true;
    ExecuteComandoServidor(QStringLiteral("SERVER_REFRESH_INTERNET_STATUS"));
    EXPECT_EQ(s.ProximaChecagemInternet, umSegundoAtras);
}

TEST_F(ComandosServidorTest, SemRotuloRUTHERERespondeONomeDaMaquina) {
    estadoServidor().NomeMaquinaRotulo = nullptr;
    frmMain().NomeMaquina = QStringLiteral("SERVIDOR1");
    EXPECT_EQ(ExecuteComandoServidor(QStringLiteral("RUTHERE")), QStringLiteral("SERVIDOR1"));
}

TEST_F(ComandosServidorTest, TrocaDoCodigoDeAtivacaoComCodigoAtualErradoNaoChamaOSAT) {
    const QString r = ExecuteComandoServidor(QStringLiteral("SAT_TROCARCODIGODEATIVACAO=") +
                                             campos({"1", "Errado99", "Novo4567"}));
    EXPECT_EQ(r, QStringLiteral("O código de ativação informado não confere com o código configurado no sistema."));
    EXPECT_TRUE(sat.chamadas.isEmpty());
    EXPECT_EQ(CodigoAtivacaoSAT(), QStringLiteral("Ativa123"));
}

TEST_F(ComandosServidorTest, TrocaDoCodigoDeAtivacaoGuardaOsCodigosComoEnviados) {
    // Key in any case; the codes keep their letters as typed.
    const QString r = ExecuteComandoServidor(QStringLiteral("sat_TrocarCodigoDeAtivacao=") +
                                             campos({"1", "Ativa123", "Novo4567"}));
    EXPECT_TRUE(r.contains(QStringLiteral("|18000|"))) << r.toStdString();
    EXPECT_EQ(sat.chamadas, QStringList{QStringLiteral("TrocarCodigoAtivacao")});
    EXPECT_EQ(CodigoAtivacaoSAT(), QStringLiteral("Novo4567"));
}

TEST_F(ComandosServidorTest, TrocaRecusadaPeloSATMantemOCodigo) {
    const QString r = ExecuteComandoServidor(QStringLiteral("SAT_TROCARCODIGODEATIVACAO=") +
                                             campos({"1", "Ativa123", ""}));
    EXPECT_TRUE(r.contains(QStringLiteral("|18002|"))) << r.toStdString();
    EXPECT_EQ(CodigoAtivacaoSAT(), QStringLiteral("Ativa123"));
}

TEST_F(ComandosServidorTest, TesteFimAFimRecebeODocumentoComoEnviado) {
    class SATQueGuarda final : public DispositivoSAT {
    public:
        RespostaSAT TrocarCodigoAtivacao(const QString&, int, const QString&, const QString&) override { return {}; }
        RespostaSAT ExecuteTesteFimAFim(const QString& codigo, const QString& documento) override {
            codigoRecebido = codigo;
            documentoRecebido = documento;
            return {9000, QStringLiteral("000001|09000|Emitido com sucesso em modo de teste.||")};
        }
        QString codigoRecebido, documentoRecebido;
    } guarda;
    instaleDispositivoSAT(&guarda);
    const QString xml = QStringLiteral("<CFe><infCFe versaoDadosEnt=\"0.08\"><xNome>Posto</xNome></infCFe></CFe>");
    EXPECT_EQ(ExecuteComandoServidor(QStringLiteral("SAT_TESTEFIMAFIM=") + xml),
              QStringLiteral("000001|09000|Emitido com sucesso em modo de teste.||"));
    EXPECT_EQ(guarda.documentoRecebido, xml);
    EXPECT_EQ(guarda.codigoRecebido, QStringLiteral("Ativa123"));
}

TEST_F(ComandosServidorTest, ComandoSemSegredosEscondeOsCodigos) {
    const QString troca = QStringLiteral("Sat_TrocarCodigoDeAtivacao=") + campos({"1", "Ativa123", "Novo4567"});
    const QString limpo = ComandoSemSegredos(troca);
    EXPECT_FALSE(limpo.contains(QStringLiteral("Ativa123")));
    EXPECT_FALSE(limpo.contains(QStringLiteral("Novo4567")));
    EXPECT_TRUE(limpo.startsWith(QStringLiteral("Sat_TrocarCodigoDeAtivacao=")));
    EXPECT_EQ(ComandoSemSegredos(QStringLiteral("RUTHERE")), QStringLiteral("RUTHERE"));
}

TEST(StatusPDVTest, DescricaoDeCadaCodigo) {
    const std::pair<int, const char*> casos[] = {
        {0, "OFF-LINE"}, {1, "ON-LINE"}, {2, "STAND ALONE"}, {100, "DESATIVADO"}, {3, "(N/D)"}, {-1, "(N/D)"}};
    for (const auto& [codigo, texto] : casos) EXPECT_EQ(ReturnDescricaoStatusPDV(codigo), QString::fromLatin1(texto));
}

TEST(ProgressoLinkTest, CorDaBarraPorFaixa) {
    const QColor verde(Qt::green), oliva(0x80, 0x80, 0x00), vermelho(Qt::red);
    const std::pair<int, QColor> casos[] = {{0, verde}, {49, verde}, {50, oliva}, {74, oliva}, {75, vermelho}, {100, vermelho}};
    for (const auto& [valor, cor] : casos) EXPECT_EQ(LinkServidor::CorProgresso(valor), cor) << valor;
}

}  // namespace
