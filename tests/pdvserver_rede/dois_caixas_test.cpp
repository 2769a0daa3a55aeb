// A PDV server and two tills of one station as separate processes on a real Firebird server:
// each till's alive row and commands reach the server's run and its answers come back; a
// machine that never wrote its alive row is refused.
#include "common/desktop.h"
#include "common/estado.h"
#include "common/operador.h"
#include "data/bd.h"
#include "data/schema/bdversion.h"
#include "data_server/servidor_teste.h"
#include "server/links/link_servidor.h"
#include "pdvserver/comandos_servidor.h"
#include "server/estado_servidor.h"
#include "support/estacao_temporaria.h"
#include "support/processo_filho.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A child process has nobody to answer: every box is Ok, and noted in the child's result.
class OperadorDoFilho final : public Operador {
public:
    OperadorDoFilho() { instaleOperador(this); }
    ~OperadorDoFilho() override { instaleOperador(nullptr); }
    RespostaOperador responda(const PedidoOperador&) override {
        ++caixas;
        return {mrOk, {}};
    }
    int exibaModal(QDialog&, const QString&) override {
        ++caixas;
        return mrOk;
    }
    int caixas = 0;
};

// The command and alive tables, and the claims under which the server's pass runs.
bool prepareTabelasLink() {
    int rodados = 0;
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina == QLatin1String("AtualizeTabelasClientServer") || p.rotina == QLatin1String("AtualizeTabelaPossesEstacao")) {
            if (!TBDVersion::RodePasso(p)) return false;
            ++rodados;
        }
    return rodados == 2;
}

// The PDV server: a command run every 200 ms, its log lines in a file, until the test says stop.
int rodeServidorPDV(ProcessoFilho& f, const QString& arquivoLog) {
    OperadorDoFilho operador;
    frmMain().NomeMaquina = QStringLiteral("SERVIDOR");
    if (!BD().FB_IniciarBancoSERVER()) return 91;
    if (!prepareTabelasLink()) return 92;
    estadoServidor().NomeMaquinaRotulo = [] { return QStringLiteral("POSTO DEMO"); };
    estadoServidor().GraveLog = [arquivoLog](const QString& linha) {
        QFile log(arquivoLog);
        if (log.open(QIODevice::Append)) log.write(linha.toUtf8() + '\n');
    };
    f.avisePai();
    while (!f.aguardePai(0)) {
        AtendaComandos();
        AguardeMilissegundos(200);
    }
    TBD::libere();
    return operador.caixas > 0 ? 99 : 0;
}

// A till: its alive row, RUTHERE and a refresh request with their answers. Without the alive
// row it expects the refusal.
int rodeCaixaPDV(ProcessoFilho& f, const QString& nome, bool conhecido) {
    OperadorDoFilho operador;
    frmMain().NomeMaquina = nome;
    if (!f.aguardePai(60000)) return 90;
    if (!BD().FB_IniciarBancoSERVER()) return 91;
    int resultado = 0;
    {
        LinkServidor link;
        QString resposta;
        if (conhecido) {
            if (!link.GraveAlive()) resultado = 93;
            else if (!link.ServidorOnLine()) resultado = 94;
            else if (!link.EnvieComando(QStringLiteral("SERVER_REFRESH_SAT_STATUS"), 10, resposta, false) ||
                     resposta != QLatin1String("OK"))
                resultado = 95;
        } else if (!link.EnvieComando(QStringLiteral("RUTHERE"), 10, resposta, true) ||
                   resposta != RespostaEstacaoDesconhecida(nome)) {
            resultado = 96;
        }
    }
    TBD::libere();
    return resultado != 0 ? resultado : (operador.caixas > 0 ? 99 : 0);
}

class DoisCaixasTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ServidorDeTeste::disponivel())
            GTEST_SKIP() << "PDV_FBSERVER not set: run through ctest, which starts the server";
        ASSERT_NO_FATAL_FAILURE(servidor.prepare());
        servidor.criadora.desconecte();
        frmMain().ModoStandAlone = false;
    }
    void TearDown() override { TBD::libere(); }

    EstacaoTemporaria estacao;
    ServidorDeTeste servidor;
};

TEST_F(DoisCaixasTest, CadaCaixaTemSuaRespostaEOEstranhoERecusado) {
    const QString arquivoLog = estacao.pasta() + "servidor.log";
    ProcessoFilho servidorPDV([&](ProcessoFilho& f) { return rodeServidorPDV(f, arquivoLog); });
    ASSERT_TRUE(servidorPDV.aguardeFilho(60000)) << "the server process never got ready";

    const std::pair<const char*, bool> caixas[] = {{"PDV01", true}, {"PDV02", true}, {"INTRUSO", false}};
    std::vector<std::unique_ptr<ProcessoFilho>> filhos;
    for (const auto& [nome, conhecido] : caixas) {
        const QString n = QString::fromLatin1(nome);
        const bool c = conhecido;
        filhos.push_back(std::make_unique<ProcessoFilho>([n, c](ProcessoFilho& f) { return rodeCaixaPDV(f, n, c); }));
    }
    // All at once.
    for (auto& f : filhos) f->aviseFilho();
    for (size_t i = 0; i < filhos.size(); ++i) EXPECT_EQ(filhos[i]->espere(60000), 0) << caixas[i].first;
    servidorPDV.aviseFilho();
    EXPECT_EQ(servidorPDV.espere(30000), 0);

    QFile log(arquivoLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linhas = QString::fromUtf8(log.readAll());
    for (const char* nome : {"PDV01", "PDV02"}) {
        const QString n = QString::fromLatin1(nome);
        EXPECT_TRUE(linhas.contains("CMD (" + n + ") PEDIDO   : \"RUTHERE\"")) << linhas.toStdString();
        EXPECT_TRUE(linhas.contains("CMD (" + n + ") RESPOSTA : \"POSTO DEMO\"")) << linhas.toStdString();
        EXPECT_TRUE(linhas.contains("CMD (" + n + ") PEDIDO   : \"SERVER_REFRESH_SAT_STATUS\""));
    }
    EXPECT_TRUE(linhas.contains("CMD (INTRUSO) PEDIDO RECUSADO")) << linhas.toStdString();
    EXPECT_FALSE(linhas.contains("CMD (INTRUSO) PEDIDO   :"));

    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select count(*) as N from CLIENT_SERVER_ACT"));
    ASSERT_TRUE(q->abra());
    EXPECT_EQ(q->campo("N").inteiro(), 2);
}

}  // namespace
