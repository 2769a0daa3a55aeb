// Two tills opening the same register at the same moment on a real Firebird server: in every
// round exactly one of them opens it, and the shift is stored once with its totalizers. Each
// till is a thread with its own connection, as a worker thread of the program has, and its own
// machine name, following the steps of the opening form's save.
#include "cash/abertura.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/operador.h"
#include "data/bd.h"
#include "data/schema/bdversion.h"
#include "data_server/servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"

#include <QMutex>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <thread>

namespace {

// Answers every box with Ok from any thread, keeping what was asked.
class OperadorSilencioso final : public Operador {
public:
    OperadorSilencioso() { instaleOperador(this); }
    ~OperadorSilencioso() override { instaleOperador(nullptr); }
    RespostaOperador responda(const PedidoOperador& pedido) override {
        QMutexLocker trava(&mutex_);
        textos << pedido.texto;
        return {mrOk, {}};
    }
    int exibaModal(QDialog&, const QString& nome) override {
        QMutexLocker trava(&mutex_);
        textos << nome;
        return mrOk;
    }
    QStringList textos;

private:
    QMutex mutex_;
};

class AberturaCorridaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ServidorDeTeste::disponivel())
            GTEST_SKIP() << "PDV_FBSERVER not set: run through ctest, which starts the server";
        ASSERT_NO_FATAL_FAILURE(servidor.prepare());
        servidor.criadora.desconecte();
        // A thousand rounds of commits: the test database need not wait for the disk at each.
        QProcess gfix;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("ISC_USER", "SYSDBA");
        ambiente.insert("ISC_PASSWORD", servidor.senha);
        gfix.setProcessEnvironment(ambiente);
        gfix.start("gfix", {"-write", "async", servidor.stringConexao()});
        ASSERT_TRUE(gfix.waitForFinished(30000));
        ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAllStandardError().toStdString();
        frmMain().ModoStandAlone = false;
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina.isEmpty() ? p.numero == 5 : (p.rotina == "AtualizeTabelasCaixasTotal" || p.rotina == "AtualizeTabelaFlags")) {
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
            }
    }
    void TearDown() override {
        EstadoMain& e = frmMain();
        e.IdThreadEmail = e.IdThreadDFe = 0;
        TBD::libere();
    }
    int executeNoServidor(const QString& sql) {
        TransacaoPtr t;
        ConsultaPtr q;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(sql);
        EXPECT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t)) << sql.toStdString();
        return q->linhasAfetadas();
    }
    QString valor(const QString& sql) {
        TransacaoPtr t;
        ConsultaPtr q;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(sql);
        EXPECT_TRUE(q->abra());
        return q->eof() ? QString() : q->campo(q->campos().first()).texto();
    }

    EstacaoTemporaria estacao;
    ServidorDeTeste servidor;
    OperadorSilencioso operador;
};

TEST_F(AberturaCorridaTest, SoUmDosDoisCaixasAbreOMesmoCaixa) {
    constexpr int Rodadas = 1000;
    TBD& bd = BD();
    bd.ConexaoServerThreadEmail = bd.FB_ObterNovaConexaoSERVER();
    bd.ConexaoServerThreadDFe = bd.FB_ObterNovaConexaoSERVER();
    const QString hoje = ReturnDataAtual();
    const int32_t dia = DataToDiaSerial(hoje);

    std::barrier<> largada(3), chegada(3);
    std::vector<char> abriu[2] = {std::vector<char>(Rodadas), std::vector<char>(Rodadas)};
    // A till that lost the race is told who opened, never a database error.
    std::vector<char> erroBanco[2] = {std::vector<char>(Rodadas), std::vector<char>(Rodadas)};
    auto caixa = [&](int i, quintptr EstadoMain::*id) {
        frmMain().*id = reinterpret_cast<quintptr>(QThread::currentThreadId());
        const QString maquina = QStringLiteral("PDV0%1").arg(i + 1);
        for (int r = 0; r < Rodadas; ++r) {
            largada.arrive_and_wait();
            // A start offset that changes from round to round, so that the tills meet at every
            // point of each other's steps.
            std::this_thread::sleep_for(std::chrono::microseconds((r * 7 + i * 13) % 11 * 200));
            bool erroSQL = false;
            QString dono;
            int64_t expiracao = 0;
            const ResultadoExclusividade tomada = CaixaLivreNoDia(1, dia, erroSQL)
                                                      ? TomeExclusividadeAbertura(1, maquina, dono, expiracao)
                                                      : ResultadoExclusividade::EmAndamento;
            erroBanco[i][r] = tomada == ResultadoExclusividade::ErroBanco;
            if (tomada == ResultadoExclusividade::Obtida) {
                const int32_t codigo = NovoCodigoCaixaTotal();
                RegCaixaTotal t;
                t.grave<"INDEXFIELD">(codigo);
                t.grave<"DATA_ABERTURA">(hoje);
                t.grave<"HORA_ABERTURA">(QStringLiteral("06:00"));
                t.grave<"CAIXA">(1);
                t.grave<"RESPONSAVEL">(i + 1);
                t.grave<"IDCOPIA">(i + 1);
                abriu[i][r] = codigo > 0 &&
                              GraveTurnoComEncerrantes(t, {{31, Valor::deInteiro(100)}, {32, Valor::deInteiro(200)}},
                                                       maquina) == ResultadoGravacaoTurno::Gravado;
                LibereExclusividadeAbertura(1, maquina);
            }
            chegada.arrive_and_wait();
        }
    };
    std::thread a(caixa, 0, &EstadoMain::IdThreadEmail), b(caixa, 1, &EstadoMain::IdThreadDFe);

    int aberturas[2] = {};
    for (int r = 0; r < Rodadas; ++r) {
        executeNoServidor("DELETE FROM CAIXAS_ENCERRANTE");
        executeNoServidor("DELETE FROM CAIXAS_TOTAL");
        executeNoServidor("DELETE FROM FLAGS");
        largada.arrive_and_wait();
        chegada.arrive_and_wait();
        EXPECT_NE(bool(abriu[0][r]), bool(abriu[1][r])) << "round " << r;
        EXPECT_FALSE(erroBanco[0][r] || erroBanco[1][r]) << "round " << r;
        ASSERT_EQ(valor("SELECT COUNT(*) FROM CAIXAS_TOTAL"), "1") << "round " << r;
        const QString idcopia = abriu[0][r] ? "1" : "2";
        EXPECT_EQ(valor("SELECT IDCOPIA FROM CAIXAS_TOTAL"), idcopia) << "round " << r;
        EXPECT_EQ(valor("SELECT COUNT(*) FROM CAIXAS_ENCERRANTE E JOIN CAIXAS_TOTAL T ON T.INDEXFIELD = E.CAIXAS_TOTAL_ID"),
                  "2")
            << "round " << r;
        EXPECT_EQ(valor("SELECT COUNT(*) FROM FLAGS"), "0") << "round " << r;
        aberturas[abriu[0][r] ? 0 : 1] += abriu[0][r] || abriu[1][r];
    }
    a.join();
    b.join();
    // Both tills won some rounds: the race was real.
    EXPECT_GT(aberturas[0], 0);
    EXPECT_GT(aberturas[1], 0);
    std::printf("aberturas: PDV01 %d, PDV02 %d\n", aberturas[0], aberturas[1]);
}

}  // namespace
