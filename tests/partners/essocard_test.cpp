// The EssoCARD fueling sale: the request line, and the exchange with the simulated terminal
// software of our own (pdv-essocard-simulado) on a station's exchange folder.
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/processos.h"
#include "common/valores.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "partners/essocard/venda_essocard.h"
#include "registry/arquivos_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

TEST(RequisicaoEssoCard, TheLineCarriesEachNumberZeroPaddedInItsField) {
    QString erro;
    const QString linha = MonteRequisicaoEssoCard(4, 789, QStringLiteral("20,000"), QStringLiteral("5,899"), QStringLiteral("117,98"),
                                                  TextoToValor3Dec(QStringLiteral("123456,789")), 3, &erro);
    EXPECT_EQ(linha, QStringLiteral("041000789000200000058990001179801234767890000003") + QString(78, u' '));
    EXPECT_EQ(linha.size(), 126);
    EXPECT_EQ(MonteRequisicaoEssoCard(12, 0, QStringLiteral("1,500"), QStringLiteral("6,000"), QStringLiteral("9,00"), Valor(), 1)
                  .left(48),
              QStringLiteral("121000000000015000060000000090000000015000000001"));
    EXPECT_EQ(SufixoArquivoEssoCard(4), QStringLiteral("004"));
    // A longer barcode gives its first six digits, the terminal's product code.
    EXPECT_EQ(MonteRequisicaoEssoCard(4, 10000000, QStringLiteral("1,000"), QStringLiteral("6,000"), QStringLiteral("6,00"), Valor(), 1)
                  .mid(3, 6),
              QStringLiteral("100000"));
}

// A number wider than its field is refused with its name: cut to its first digits it would be
// another nozzle's, another amount or another totalizer.
TEST(RequisicaoEssoCard, ANumberWiderThanItsFieldRefusesTheRequest) {
    struct Caso {
        int32_t bico, produto;
        const char* volume;
        const char* encerrante;
        int32_t sequencia;
        const char* campo;
    };
    const Caso casos[] = {
        {100, 1, "1,000", "0,000", 1, "bico"},
        {4, -1, "1,000", "0,000", 1, "produto"},
        {4, 1, "1,000", "9999999,999", 1, "encerrante"},
        {4, 1, "100000,000", "0,000", 1, "volume"},
        {4, 1, "1,000", "0,000", 1000000, "sequência"},
    };
    for (const Caso& c : casos) {
        QString erro;
        EXPECT_TRUE(MonteRequisicaoEssoCard(c.bico, c.produto, QString::fromLatin1(c.volume), QStringLiteral("5,000"),
                                            QStringLiteral("5,00"), TextoToValor3Dec(QString::fromLatin1(c.encerrante)),
                                            c.sequencia, &erro)
                        .isEmpty())
            << c.campo;
        EXPECT_TRUE(erro.contains(QStringLiteral("\"") + QString::fromUtf8(c.campo) + u'"')) << erro.toStdString();
    }
    EXPECT_TRUE(SufixoArquivoEssoCard(1000).isEmpty());
}

namespace {

class EssoCard : public ::testing::Test {
protected:
    void SetUp() override {
        pasta_ = estacao_.pasta() + QStringLiteral("ESSOCARD/");
        QDir().mkpath(pasta_ + QStringLiteral("SIMULADOR"));
        RegProduto p;
        p.grave<"INDEXFIELD">(11);
        p.grave<"CODIGOBARRA">(Valor::deInteiro(789));
        p.grave<"DESCRICAO">(QStringLiteral("GASOLINA COMUM"));
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoDados(ArquivoProdutos), p, true), 0);
        RegBico b;
        b.grave<"INDEXFIELD">(40);
        b.grave<"CodigoVenda">(4);
        b.grave<"CodigoPemu">(4);
        b.grave<"CodProduto">(11);
        b.grave<"Identificacao">(QStringLiteral("BICO 04 - GASOLINA"));
        b.grave<"EncerranteAtual">(TextoToValor3Dec(QStringLiteral("123456,789")));
        ASSERT_EQ(GraveBico(b), 0);
        abastecimento_ = {QStringLiteral("4"), QStringLiteral("BICO 04 - GASOLINA"), QStringLiteral("20,000"),
                          QStringLiteral("5,899"), QStringLiteral("117,98")};
    }
    void TearDown() override {
        if (terminal_.state() != QProcess::NotRunning) EncerreProcesso(terminal_);
    }
    void inicieTerminal(const QByteArray& ini = {}) {
        QFile f(pasta_ + QStringLiteral("SIMULADOR/ESSOCARD.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ini);
        f.close();
        PrepareProcessoFilho(terminal_);
        terminal_.start(QStringLiteral(PDV_ESSOCARD_SIMULADO), {QStringLiteral("--pasta"), pasta_});
        ASSERT_TRUE(terminal_.waitForStarted());
    }
    // Waits as the dialog's 100 ms timer does, at most a generous time for the other program.
    bool espere(TelaEssoCard& t, const std::function<bool()>& condicao = {}) {
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < 20000) {
            if (condicao ? condicao() : t.verifiqueResposta()) return true;
            QThread::msleep(20);
        }
        return false;
    }

    EstacaoTemporaria estacao_;
    QString pasta_;
    AbastecimentoEssoCard abastecimento_;
    QProcess terminal_;
};

}  // namespace

// The terminal answers: the request has gone, the answer stays for the list, the sequence goes on.
TEST_F(EssoCard, AnAnsweredTransactionLeavesTheAnswerAndRaisesTheSequence) {
    inicieTerminal("NumeroECF=7\n");
    int32_t sequencia = 1;
    for (int vez = 1; vez <= 2; ++vez) {
        TelaEssoCard t(abastecimento_, pasta_, sequencia);
        ASSERT_TRUE(t.StartUpTimer());
        ASSERT_TRUE(espere(t));
        EXPECT_EQ(t.resultado(), 1);
        EXPECT_TRUE(t.pnOKVisivel());
        EXPECT_FALSE(QFile::exists(pasta_ + QStringLiteral("ENV004.TXT")));
        QFile r(pasta_ + QStringLiteral("RESP004.TXT"));
        ASSERT_TRUE(r.open(QIODevice::ReadOnly));
        const QString resposta = QString::fromLatin1(r.readAll());
        EXPECT_EQ(resposta.left(41), QStringLiteral("04100078900020000005899000117980123476789"));
        EXPECT_EQ(resposta.mid(41, 17), QStringLiteral("007%1%2").arg(vez, 8, 10, QChar(u'0')).arg(vez, 6, 10, QChar(u'0')));
    }
    EXPECT_EQ(sequencia, 3);
    TelaEssoCard t(abastecimento_, pasta_, sequencia);
    EXPECT_EQ(t.Bico(), QStringLiteral("(4) BICO 04 - GASOLINA."));
    EXPECT_EQ(t.Volume(), QStringLiteral("20,000 x R$ 5,899."));
    EXPECT_EQ(t.Valor(), QStringLiteral("R$ 117,98."));
}

// A terminal that never answers: only the cashier's abort letter, confirmed, ends the wait; no
// file is left and the sequence stays.
TEST_F(EssoCard, ASilentTerminalIsLeftOnlyByTheConfirmedAbortLetter) {
    inicieTerminal("Resposta=silencio\n");
    int32_t sequencia = 5;
    TelaEssoCard t(abastecimento_, pasta_, sequencia);
    t.definaTecla(u'K');
    ASSERT_TRUE(t.StartUpTimer());
    ASSERT_TRUE(espere(t, [this] { return !QFile::exists(pasta_ + QStringLiteral("ENV004.TXT")); }));
    EXPECT_FALSE(t.verifiqueResposta());
    OperadorRoteirizado operador;
    operador.responda(mrNo).responda(mrYes);
    t.FormKeyPress(u'x');
    t.FormKeyPress(u'k');
    EXPECT_TRUE(t.aguardando());
    t.FormKeyPress(u'k');
    EXPECT_FALSE(t.aguardando());
    EXPECT_EQ(t.resultado(), -1);
    EXPECT_EQ(operador.pedidos().size(), 2);
    EXPECT_EQ(sequencia, 5);
    EXPECT_TRUE(QDir(pasta_).entryList({QStringLiteral("*.TXT")}, QDir::Files).isEmpty());
}

// An old answer that cannot be removed stops the sale before any request is written.
TEST_F(EssoCard, AStaleAnswerThatCannotBeRemovedStopsTheSale) {
    QDir().mkpath(pasta_ + QStringLiteral("RESP004.TXT/preso"));
    OperadorRoteirizado operador;
    operador.responda(mrOk);
    int32_t sequencia = 1;
    TelaEssoCard t(abastecimento_, pasta_, sequencia);
    EXPECT_FALSE(t.StartUpTimer());
    EXPECT_EQ(t.resultado(), -1);
    EXPECT_TRUE(operador.pedidos().back().texto.startsWith(
        QStringLiteral("Arquivo de resposta da última transação do bico 4 não pode ser excluído pelo sistema! Verifique-o:\r")));
    EXPECT_FALSE(QFile::exists(pasta_ + QStringLiteral("ENV004.TXT")));
    EXPECT_FALSE(QFile::exists(pasta_ + QStringLiteral("ENV004.TMP")));
}

TEST_F(EssoCard, AMissingFolderOrNozzleEndsTheExchangeAtOnce) {
    OperadorRoteirizado operador;
    operador.responda(mrOk).responda(mrOk);
    int32_t sequencia = 1;
    TelaEssoCard semPasta(abastecimento_, estacao_.pasta() + QStringLiteral("NAO_HA/"), sequencia);
    EXPECT_FALSE(semPasta.StartUpTimer());
    EXPECT_TRUE(operador.pedidos().back().texto.startsWith(QStringLiteral("Pasta de comunicação com sistema EssoCARD não encontrada:\r")));
    AbastecimentoEssoCard outro = abastecimento_;
    outro.codigoVenda = QStringLiteral("9");
    TelaEssoCard semBico(outro, pasta_, sequencia);
    EXPECT_FALSE(semBico.StartUpTimer());
    EXPECT_EQ(operador.pedidos().back().texto, QStringLiteral("Erro ao ler informações do bico de abastecimento selecionado!"));
}

// The demonstration station's fuels: their product codes are the first six digits of the barcode.
TEST(CodigoProdutoEssoCard, IsTheBarcodeOfTheNozzlesProduct) {
    EstacaoTemporaria estacao;
    ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
    RegBico b;
    ASSERT_TRUE(ReturnBico_ByCodigoVenda(3, b));
    EXPECT_GT(CodigoProdutoEssoCard(b.leia<"CodProduto">()), 0);
    EXPECT_EQ(CodigoProdutoEssoCard(987654), 0);
}
