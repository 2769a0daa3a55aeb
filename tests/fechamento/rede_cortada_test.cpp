// The link to the station's database server pulled at the closing, as a cable is, or the server's
// port taken by a peer that accepts and then says nothing: the till tells the operator within
// seconds that the server does not answer and that the sale is kept, waits in sight, and closes the
// sale once when the link is back.
#include "fechamento_teste.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/operador.h"
#include "data/frmsemconexaobd.h"
#include "data/vigia_conexoes.h"
#include "data_server/servidor_teste.h"
#include "payment/frmvendas_pgto.h"
#include "support/rede_cortavel.h"

#include <QElapsedTimer>
#include <QLabel>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// What the operator met, each with the milliseconds since the cut (-1 before it).
struct Encontro {
    qint64 ms;
    QString texto;
};

// Where the closing meets the pulled cable: as the payment lines are recorded in the open
// document (before the printer closes the coupon), or as the sale is stored (after it).
enum class Corte { NoPagamento, NaGravacao };
// How the link is lost: a pulled cable (nothing answers, not even a new connection), or a silent
// peer (a new connection is taken, and nothing answers on any).
enum class Perda { Cabo, Silencio };

struct CasoCorte {
    Corte corte;
    Perda perda;
};
void PrintTo(const CasoCorte& c, std::ostream* saida) {
    *saida << (c.corte == Corte::NoPagamento ? "at the payments record" : "at the store") << ", "
           << (c.perda == Perda::Cabo ? "cable pulled" : "peer silent");
}

// Answers every box and timed dialog with OK, pays the sale in cash and pulls the cable at its
// point of the closing.
class OperadorDoCorte final : public Operador {
public:
    OperadorDoCorte(RedeCortavel& rede, CasoCorte caso) : rede_(rede), corte_(caso.corte), perda_(caso.perda) {
        instaleOperador(this);
    }
    ~OperadorDoCorte() override { instaleOperador(nullptr); }

    RespostaOperador responda(const PedidoOperador& p) override {
        anote(p.titulo + QStringLiteral(" | ") + p.texto);
        return {p.tipo == TipoPedido::Pergunta ? int(mrYes) : int(mrOk), {}};
    }
    int exibaModal(QDialog& d, const QString& nome) override {
        if (nome == QLatin1String(TfrmVendas_Pgto::NomeForma)) {
            TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
            if (corte_ == Corte::NoPagamento) corteAgora();
            DigitePagamento(t, linhas);
            if (corte_ == Corte::NaGravacao) corteAgora();
            return t.fechada() ? t.resultado().resultado : 0;
        }
        if (nome == QLatin1String(TfrmMyTimerDialog::NomeForma)) {
            anote(QStringLiteral("[dialogo] ") + static_cast<TfrmMyTimerDialog&>(d).logica().mensagem());
            return mrOk;
        }
        anote(QStringLiteral("[forma] ") + nome);
        return mrOk;
    }
    void exibaNaoModal(QWidget&, const QString& nome) override { anote(QStringLiteral("[tela] ") + nome); }

    QList<LinhaDigitada> linhas;
    QElapsedTimer relogio;
    QList<Encontro> encontros;

private:
    void corteAgora() {
        if (perda_ == Perda::Cabo) rede_.corte();
        else rede_.emudeca();
        relogio.start();
    }
    void anote(const QString& texto) { encontros << Encontro{relogio.isValid() ? relogio.elapsed() : -1, texto}; }
    RedeCortavel& rede_;
    Corte corte_;
    Perda perda_;
};

class RedeCortada : public FechamentoTeste, public ::testing::WithParamInterface<CasoCorte> {
protected:
    void SetUp() override {
        if (!ServidorDeTeste::disponivel()) GTEST_SKIP() << "PDV_FBSERVER not set: run through ctest, which starts the server";
        VendaTeste::SetUp();
        // The server database on a real server, reached through a link the test can pull.
        TBD::libere();
        ASSERT_NO_FATAL_FAILURE(servidor_.prepare());
        servidor_.criadora.desconecte();
        rede_ = std::make_unique<RedeCortavel>(servidor_.porta);
        ASSERT_TRUE(rede_->ativa());
        frmMain().BancoServer.Porta = rede_->porta();
        BD().InstaleTratadoresErro();
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        ASSERT_TRUE(CrieTabelasCupomServidor());
        PrepareCaixaFechamento();
        servicosVendas().FecheCupom = [this] { return FecheCupom(&tela(), tela().documento(), EtapasFechamentoDaTela(tela())); };
        turno_ = abraTurno();
        ASSERT_GT(turno_, 0);
        TurnoVenda turno;
        turno.Chave = turno_;
        turno.Caixa = 1;
        turno.DescricaoCaixa = QStringLiteral("CAIXA 1");
        turno.Bicos = QStringLiteral("[1]");
        abraTela(turno);
        BD().AtiveChecagemConexao();
    }
    void TearDown() override {
        if (!rede_) return;
        rede_->religue();
        if (TfrmSemConexaoBD* t = TfrmSemConexaoBD::instancia()) delete t;
        BD().Checagem_Conexao_BD.stop();
        VendaTeste::TearDown();
        rede_.reset();
    }

    ServidorDeTeste servidor_;
    std::unique_ptr<RedeCortavel> rede_;
};

TEST_P(RedeCortada, TheTillSaysTheServerDoesNotAnswerKeepsTheSaleAndClosesItOnceWhenTheLinkIsBack) {
    vendaItens();
    const Valor subTotal = tela().SubTotal();
    const int32_t coo = cooAtual();
    OperadorDoCorte op(*rede_, GetParam());
    op.linhas = {{"1", ValorToTexto(subTotal)}};
    // Seen from inside the closing's wait (its events run): when the sale's note is on the
    // lost-connection screen, and what the status line says. The link comes back once the till
    // has said so and tried to reconnect at least once in vain.
    qint64 notaEm = -1, religadaEm = -1;
    QStringList status;
    QTimer olhar;
    QObject::connect(&olhar, &QTimer::timeout, [&] {
        if (!op.relogio.isValid() || religadaEm >= 0) return;
        TfrmSemConexaoBD* t = TfrmSemConexaoBD::instancia();
        const QLabel* nota = t ? t->findChild<QLabel*>("AvisoOperacao") : nullptr;
        if (notaEm < 0 && nota && nota->text().contains("guardada")) notaEm = op.relogio.elapsed();
        const QString agora = frmMain().StatusPDV;
        if (status.isEmpty() || status.last() != agora) status << agora;
        if (notaEm >= 0 && (BD().GuardaServer.tentativas >= 1 || (t && t->logica().tentativas() >= 1))) {
            religadaEm = op.relogio.elapsed();
            rede_->religue();
        }
    });
    olhar.start(50);
    // Should the till never let its events run, the link comes back all the same, late.
    std::mutex m;
    std::condition_variable cv;
    bool fim = false;
    std::thread religador([&] {
        std::unique_lock<std::mutex> trava(m);
        if (!cv.wait_for(trava, std::chrono::seconds(40), [&] { return fim; })) rede_->religue();
    });
    tecla(Qt::Key_F11);
    const qint64 fimEm = op.relogio.isValid() ? op.relogio.elapsed() : -1;
    olhar.stop();
    {
        std::lock_guard<std::mutex> trava(m);
        fim = true;
    }
    cv.notify_all();
    religador.join();

    QStringList vistos;
    QList<Encontro> aposCorte;
    for (const Encontro& e : op.encontros) {
        vistos << QStringLiteral("%1 ms: %2").arg(e.ms).arg(e.texto.simplified());
        if (e.ms >= 0) aposCorte << e;
    }
    const std::string relato = vistos.join('\n').toStdString();
    ASSERT_TRUE(op.relogio.isValid()) << "the payment screen never came";
    // Told within 5 s that the station's server does not answer...
    ASSERT_FALSE(aposCorte.isEmpty()) << "the till said nothing";
    EXPECT_LE(aposCorte.first().ms, 5000) << relato;
    EXPECT_TRUE(aposCorte.first().texto.contains("SEM CONEXÃO COM O BANCO DE DADOS SERVER")) << relato;
    // ... and that the sale is kept, on the lost-connection screen, with the wait on the status line.
    EXPECT_GE(notaEm, 0) << relato;
    EXPECT_LE(notaEm, 5000) << relato;
    EXPECT_TRUE(status.join('|').contains("SERVIDOR DA ESTAÇÃO SEM RESPOSTA: venda guardada, aguardando há"))
        << status.join('|').toStdString();
    // One box for the loss, and nothing else the operator must answer: no failure of a statement
    // the loss cut, none that blames the disk.
    EXPECT_EQ(vistos.filter("SEM CONEXÃO COM O BANCO DE DADOS SERVER").size(), 1) << relato;
    for (const Encontro& e : aposCorte)
        EXPECT_TRUE(e.texto.contains("SEM CONEXÃO COM O BANCO DE DADOS SERVER") ||
                    e.texto == QStringLiteral("[tela] ") + TfrmSemConexaoBD::NomeForma)
            << relato;
    // The link back, the sale is closed once, and the screen is free.
    ASSERT_GE(religadaEm, 0) << relato;
    EXPECT_LE(fimEm - religadaEm, 15000) << relato;
    confiraVendaGravada(coo, subTotal);
    EXPECT_EQ(tela().PDV_StatusMSG(), "CAIXA LIVRE");
    EXPECT_FALSE(tela().documento().BUFFER_CupomFiscalAberto());
    if (TfrmSemConexaoBD* t = TfrmSemConexaoBD::instancia()) {
        const QLabel* nota = t->findChild<QLabel*>("AvisoOperacao");
        EXPECT_TRUE(!nota || nota->text().isEmpty()) << "the sale's note outlived its wait";
    }
}

INSTANTIATE_TEST_SUITE_P(PontosDoFechamento, RedeCortada,
                         ::testing::Values(CasoCorte{Corte::NoPagamento, Perda::Cabo},
                                           CasoCorte{Corte::NaGravacao, Perda::Cabo},
                                           CasoCorte{Corte::NoPagamento, Perda::Silencio},
                                           CasoCorte{Corte::NaGravacao, Perda::Silencio}),
                         [](const ::testing::TestParamInfo<CasoCorte>& i) {
                             return std::string(i.param.corte == Corte::NoPagamento ? "AtThePaymentsRecord" : "AtTheStore") +
                                    (i.param.perda == Perda::Cabo ? "" : "WithThePeerSilent");
                         });

}  // namespace
