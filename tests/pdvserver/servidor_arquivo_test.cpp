// The file-based PDV server and its tills: requests served and answered whole, garbage dropped while
// good requests are served, a till's time-out, the shutdown only from a till the server knows, and
// a server killed mid-request and started again: the till's request is answered once and its cash
// entry stored once.
#include "cash/canal_servidor.h"
#include "cash/lancamentos.h"
#include "common/relogio.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "coupon/cupom_registros.h"
#include "coupon/estado_cupom.h"
#include "data/records/arquivo_registros.h"
#include "data/servidor_arquivo/cliente_arquivo.h"
#include "data/servidor_arquivo/requisicao_arquivo.h"
#include "pdvserver/arquivo/servidor_arquivo.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ServidorArquivoTest : public ::testing::Test {
protected:
    void SetUp() override {
        EstadoMain& e = frmMain();
        e.NomeMaquina = QStringLiteral("CAIXA1");
        e.IdentificacaoPDV = QStringLiteral("CAIXA1");
        e.NumeroPDV = 1;
        e.NomeFantasia = QStringLiteral("POSTO TESTE");
        e.NumeroSerieECF = QStringLiteral("BE0001");
        ASSERT_TRUE(CriePastasServidorArquivo());
        estadoServidorArquivo() = EstadoServidorArquivo();
        estadoCupom().CupomDATExistia = false;
        instaleCanalServidorPDV(nullptr);  // the file-based server's own channel
    }
    void TearDown() override {
        instaleCanalServidorPDV(nullptr);
        instalePassoServidorArquivo(nullptr);
        estadoServidorArquivo() = EstadoServidorArquivo();
    }

    // A request as a till of that identification and number drops it.
    void pedido(const QString& nome, const QString& ident, int pdv, const QString& id = {},
                const QStringList& linhas = {}) {
        CabecalhoRequisicao c;
        c.nome = nome;
        c.nomeFantasia = QStringLiteral("POSTO TESTE");
        c.serieECF = QStringLiteral("BE0001");
        c.pdv = pdv;
        c.maquina = ident;
        c.data = QStringLiteral("14/12/2026");
        c.hora = QStringLiteral("10:00:00");
        c.id = id;
        QString texto = MonteCabecalhoRequisicao(c) + QStringLiteral("\r\n");
        for (const QString& l : linhas) texto += l + QStringLiteral("\r\n");
        bruto(nome + u'_' + ident + QStringLiteral(".ASK"), Codec::paraWin1252(texto));
    }
    void bruto(const QString& arquivo, const QByteArray& bytes) {
        QFile f(caminho(PastaRequisicoesServidor(), arquivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QStringList resposta(const QString& base) {
        QStringList l;
        LeiaArquivoTexto(caminho(PastaRespostasServidor(), base + QStringLiteral(".RET")), l);
        return l;
    }
    bool pendente(const QString& arquivo) { return QFileInfo::exists(caminho(PastaRequisicoesServidor(), arquivo)); }

    static RegLancamentoCaixa suprimento(int32_t turno) {
        RegLancamentoCaixa r;
        r.grave<"CODIGO_CAIXA">(turno);
        r.grave<"TIPO">(2);
        r.grave<"CODIGO_TIPO">(-1);
        r.grave<"VALOR">(Valor::deInteiro(50));
        for (int i = 0; i < 5; ++i) r.grave<"FORMAPG">(-1, i);
        return r;
    }
    void registroLancamento(const QString& ident, const RegLancamentoCaixa& r) {
        bruto(QStringLiteral("CAIXAS_LANCAMENTOS") + ident + QStringLiteral(".REG"), r.bytes());
    }
    int lancamentos(int32_t turno) {
        QList<RegLancamentoCaixa> l;
        return LeiaLancamentosTurno(turno, l) ? int(l.size()) : -1;
    }

    EstacaoTemporaria estacao_;
    OperadorRoteirizado operador_;
};

TEST_F(ServidorArquivoTest, GarbageIsDroppedWithALogLineWhileGoodRequestsAreServed) {
    ServidorArquivoPDV s;
    ASSERT_TRUE(s.InicieServidor());
    // Garbage first in name order, good requests after it.
    bruto(QStringLiteral("ASK_SAVE_CUPOM_MAIN_A B.ASK"), "x");                       // a name of other characters
    bruto(QStringLiteral("ASK_SAVE_CAIXAS_LANCAMENTOS_BIG.ASK"), QByteArray(TamanhoMaximoRequisicao + 1, 'A'));
    bruto(QStringLiteral("ASK_SAVE_CAIXAS_LANCAMENTOS_CURTO.ASK"), "\xFE" "ASK_SAVE_CAI");  // header cut
    bruto(QStringLiteral("CAIXAS_LANCAMENTOSCURTO.REG"), QByteArray(70, '\0'));        // record cut
    bruto(QStringLiteral("ASK_SERVER_ATIVO_LIXO.ASK"), QByteArray("\x01\x02\xFF\x00garbage", 12));
    bruto(QStringLiteral("ASK_DESCONHECIDA_CAIXA1.ASK"), "x");                         // no such request
    pedido(QStringLiteral("ASK_SERVER_ATIVO"), QStringLiteral("CAIXA1"), 1);
    registroLancamento(QStringLiteral("CAIXA2"), suprimento(17));
    pedido(QStringLiteral("ASK_SAVE_CAIXAS_LANCAMENTOS"), QStringLiteral("CAIXA2"), 2, QStringLiteral("id-1"));

    s.AtendaRequisicoes();

    EXPECT_FALSE(pendente(QStringLiteral("ASK_SAVE_CUPOM_MAIN_A B.ASK")));
    EXPECT_FALSE(pendente(QStringLiteral("ASK_SAVE_CAIXAS_LANCAMENTOS_BIG.ASK")));
    EXPECT_EQ(resposta(QStringLiteral("ASK_SAVE_CAIXAS_LANCAMENTOS_BIG")).value(0), u"ERRO (SERVER)");
    EXPECT_EQ(resposta(QStringLiteral("ASK_SAVE_CAIXAS_LANCAMENTOS_CURTO")).value(0), u"ERRO (SERVER)");
    EXPECT_FALSE(pendente(QStringLiteral("CAIXAS_LANCAMENTOSCURTO.REG")));
    EXPECT_EQ(resposta(QStringLiteral("ASK_SERVER_ATIVO_LIXO")), QStringList{"OK"});
    EXPECT_TRUE(pendente(QStringLiteral("ASK_DESCONHECIDA_CAIXA1.ASK")));  // left as it is
    EXPECT_EQ(resposta(QStringLiteral("ASK_SERVER_ATIVO_CAIXA1")), QStringList{"OK"});
    EXPECT_EQ(resposta(QStringLiteral("ASK_SAVE_CAIXAS_LANCAMENTOS_CAIXA2")), QStringList{"17"});
    EXPECT_EQ(lancamentos(17), 1);

    QStringList log;
    LeiaArquivoTexto(caminho(frmMain().PastaLog, QStringLiteral("SERVER_PDV ") +
                                                     QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) +
                                                     QStringLiteral(".LOG")),
                     log);
    EXPECT_EQ(log.filter(QStringLiteral("descartada")).size(), 2) << log.join('\n').toStdString();

    // Rows: the identified ones count; the cut header and the garbage are "NÃO IDENTIFICADA".
    EXPECT_EQ(s.RequisicoesAtendidas(), 2);
    ASSERT_EQ(s.Atendimentos().size(), 4);
    int naoIdentificadas = 0;
    for (const LinhaAtendimento& l : s.Atendimentos()) {
        if (l.requisicao == u"NÃO IDENTIFICADA") ++naoIdentificadas;
        if (l.requisicao != u"ASK_SAVE_CAIXAS_LANCAMENTOS") continue;
        EXPECT_EQ(l.resultado, u"SUCESSO");
        EXPECT_EQ(l.pdv, u"2");
        EXPECT_TRUE(l.tempo.endsWith(u" ms"));
    }
    EXPECT_EQ(naoIdentificadas, 2);
}

TEST_F(ServidorArquivoTest, TheSameRequestSentAgainIsAnsweredFromTheKeptAnswerAndStoredOnce) {
    ServidorArquivoPDV s;
    ASSERT_TRUE(s.InicieServidor());
    struct Caso {
        const char* id;
        int lancamentosDepois;
    } casos[] = {{"id-7", 1}, {"id-7", 1}, {"id-8", 2}};
    for (const Caso& c : casos) {
        registroLancamento(QStringLiteral("CAIXA1"), suprimento(20));
        pedido(QStringLiteral("ASK_SAVE_CAIXAS_LANCAMENTOS"), QStringLiteral("CAIXA1"), 1, QString::fromLatin1(c.id));
        s.AtendaRequisicoes();
        EXPECT_EQ(resposta(QStringLiteral("ASK_SAVE_CAIXAS_LANCAMENTOS_CAIXA1")), QStringList{"20"}) << c.id;
        EXPECT_EQ(lancamentos(20), c.lancamentosDepois) << c.id;
        EXPECT_FALSE(pendente(QStringLiteral("ASK_SAVE_CAIXAS_LANCAMENTOS_CAIXA1.ASK")));
        EXPECT_FALSE(pendente(QStringLiteral("CAIXAS_LANCAMENTOSCAIXA1.REG")));
    }
}

TEST_F(ServidorArquivoTest, ACouponStoredTwiceIsInTheFilesOnce) {
    ServidorArquivoPDV s;
    ASSERT_TRUE(s.InicieServidor());
    RegCupom c;
    c.grave<"INDEXFIELD">(5);
    c.grave<"NUMERO_COO">(77);
    c.grave<"DATA">(QStringLiteral("14/12/2026"));
    RegCupomProduto i1, i2;
    for (RegCupomProduto* i : {&i1, &i2}) {
        i->grave<"INDEXFIELD_CUPOM_MAIN">(5);
        i->grave<"TIPOITEM">(1);  // a service: no stock to move
    }
    i1.grave<"NUMERO_ITEM">(1);
    i2.grave<"NUMERO_ITEM">(2);
    for (const char* id : {"a", "b"}) {
        bruto(QStringLiteral("CAIXA1.REG"), c.bytes());
        pedido(QStringLiteral("ASK_SAVE_CUPOM_MAIN"), QStringLiteral("CAIXA1"), 1, QString::fromLatin1(id));
        bruto(QStringLiteral("CUPOM_PRODUTOSCAIXA1.REG"), i1.bytes() + i2.bytes());
        pedido(QStringLiteral("ASK_SAVE_CUPOM_PRODUTOS"), QStringLiteral("CAIXA1"), 1, QString::fromLatin1(id));
        s.AtendaRequisicoes();
        EXPECT_EQ(resposta(QStringLiteral("ASK_SAVE_CUPOM_MAIN_CAIXA1")), QStringList{"5"});
        EXPECT_EQ(resposta(QStringLiteral("ASK_SAVE_CUPOM_PRODUTOS_CAIXA1")), QStringList{"5"});
    }
    EXPECT_EQ(QFileInfo(ArquivoCupomDAT()).size(), RegCupom::Tamanho);
    EXPECT_EQ(QFileInfo(ArquivoCupomProdutosDAT()).size(), 2 * RegCupomProduto::Tamanho);
    EXPECT_EQ(s.RequisicoesAtendidas(), 4);

    // An items request with nothing readable stores nothing and says so.
    bruto(QStringLiteral("CUPOM_PRODUTOSCAIXA1.REG"), QByteArray());
    pedido(QStringLiteral("ASK_SAVE_CUPOM_PRODUTOS"), QStringLiteral("CAIXA1"), 1, QStringLiteral("c"));
    s.AtendaRequisicoes();
    EXPECT_EQ(resposta(QStringLiteral("ASK_SAVE_CUPOM_PRODUTOS_CAIXA1")).value(0), u"ERRO (SERVER)");

    // The stored coupons copied out by key, items too.
    pedido(QStringLiteral("ASK_RETURN_CUPOMFISCAL_BYINDEXFIELD"), QStringLiteral("RETAGUARDA"), 0, {},
           {"INDEXFIELD_INI=1", "INDEXFIELD_FIM=9", "EXPORTAR_PRODUTOS=T", "VERSAO_ARQUIVO_CUPOM=344",
            "VERSAO_ARQUIVO_CUPOM_PRODUTOS=308"});
    pedido(QStringLiteral("ASK_RETURN_CUPOMFISCAL_BYDATA"), QStringLiteral("RETAGUARDA"), 0, {},
           {"DATA_INI=1", "DATA_FIM=9", "VERSAO_ARQUIVO_CUPOM=340", "VERSAO_ARQUIVO_CUPOM_PRODUTOS=308"});
    s.AtendaRequisicoes();
    EXPECT_EQ(resposta(QStringLiteral("ASK_RETURN_CUPOMFISCAL_BYINDEXFIELD_RETAGUARDA")),
              QStringList({"OK", "PROCESSO FINALIZADO"}));
    EXPECT_EQ(QFileInfo(caminho(PastaRespostasServidor(), "ASK_RETURN_CUPOMFISCAL_BYINDEXFIELD_RETAGUARDA_CUPOM.DAT")).size(),
              RegCupom::Tamanho);
    EXPECT_EQ(QFileInfo(caminho(PastaRespostasServidor(),
                                "ASK_RETURN_CUPOMFISCAL_BYINDEXFIELD_RETAGUARDA_CUPOM_PRODUTOS.DAT"))
                  .size(),
              2 * RegCupomProduto::Tamanho);
    EXPECT_EQ(resposta(QStringLiteral("ASK_RETURN_CUPOMFISCAL_BYDATA_RETAGUARDA")).value(1),
              u"Versão incompatível dos tipos de dados de CUPOM. Entre em contato com a PEMU para atualização das "
              u"versões dos softwares.");
}

TEST_F(ServidorArquivoTest, OnlyATillTheServerKnowsStopsIt) {
    ServidorArquivoPDV s;
    ASSERT_TRUE(s.InicieServidor());
    // Unknown: refused, the server goes on.
    pedido(QStringLiteral("ASK_SHUTDOWN_SERVER_"), QStringLiteral("CAIXA3"), 3);
    s.AtendaRequisicoes();
    EXPECT_EQ(resposta(QStringLiteral("ASK_SHUTDOWN_SERVER__CAIXA3")).value(0), u"ERRO (SERVER)");
    EXPECT_FALSE(s.DesligamentoSolicitado());
    // Another machine claiming the known till's name is refused too.
    pedido(QStringLiteral("ASK_SERVER_ATIVO"), QStringLiteral("CAIXA3"), 3);
    s.AtendaRequisicoes();
    {
        CabecalhoRequisicao c;
        c.nome = QStringLiteral("ASK_SHUTDOWN_SERVER_");
        c.pdv = 3;
        c.maquina = QStringLiteral("INTRUSO");
        c.data = QStringLiteral("14/12/2026");
        c.hora = QStringLiteral("10:00:00");
        bruto(QStringLiteral("ASK_SHUTDOWN_SERVER__CAIXA3.ASK"), Codec::paraWin1252(MonteCabecalhoRequisicao(c)));
    }
    s.AtendaRequisicoes();
    EXPECT_FALSE(s.DesligamentoSolicitado());
    // The known till: the rest of the scan is served first, then the server ends.
    bool pedido_ = false;
    QObject::connect(&s, &ServidorArquivoPDV::desligamentoPedido, [&] { pedido_ = true; });
    pedido(QStringLiteral("ASK_SHUTDOWN_SERVER_"), QStringLiteral("CAIXA3"), 3);
    pedido(QStringLiteral("ASK_SERVER_ATIVO"), QStringLiteral("CAIXA9"), 9);
    s.AtendaRequisicoes();
    EXPECT_EQ(resposta(QStringLiteral("ASK_SHUTDOWN_SERVER__CAIXA3")), QStringList{"OK"});
    EXPECT_EQ(resposta(QStringLiteral("ASK_SERVER_ATIVO_CAIXA9")), QStringList{"OK"});
    EXPECT_TRUE(s.DesligamentoSolicitado());
    EXPECT_TRUE(pedido_);
}

TEST_F(ServidorArquivoTest, TheGridKeepsTheNewestHundredRows) {
    ServidorArquivoPDV s;
    ASSERT_TRUE(s.InicieServidor());
    for (int i = 0; i < 101; ++i) {
        pedido(QStringLiteral("ASK_SERVER_ATIVO"), QStringLiteral("T") + QString::number(i), i + 1);
        s.AtendaRequisicoes();
    }
    ASSERT_EQ(s.Atendimentos().size(), 100);
    EXPECT_EQ(s.Atendimentos().first().pdv, u"101");
    EXPECT_EQ(s.Atendimentos().last().pdv, u"2");
    EXPECT_EQ(s.RequisicoesAtendidas(), 101);
}

TEST_F(ServidorArquivoTest, ASecondServerOfTheStationIsRefused) {
    ServidorArquivoPDV primeiro;
    ASSERT_TRUE(primeiro.InicieServidor());
    EXPECT_EQ(RetorneMaquinaServidor(), u"CAIXA1");
    QProcess outro;
    outro.start(QStringLiteral(PDV_SERVIDOR_ARQUIVO_FILHO), {estacao_.pasta()});
    ASSERT_TRUE(outro.waitForFinished(20000));
    EXPECT_EQ(outro.exitCode(), 3);
}

// A request left half-written (.TTT) when the server starts is deleted only once it has stayed
// unchanged for five minutes on the server's monotonic clock: its date, written by the share's
// machine or before a clock step, says nothing of its age. One still being written lives on.
TEST_F(ServidorArquivoTest, AHalfWrittenRequestGoesOnlyAfterFiveMinutesUnchangedOnTheServersOwnClock) {
    RelogioFixo relogio(QDateTime::currentDateTime());
    instaleRelogio(&relogio);
    bruto(QStringLiteral("ASK_SERVER_ATIVO_CAIXA2.TTT"), "em curso");
    bruto(QStringLiteral("ASK_SERVER_ATIVO_CAIXA3.TTT"), "largado");
    {
        QFile f(caminho(PastaRequisicoesServidor(), QStringLiteral("ASK_SERVER_ATIVO_CAIXA3.TTT")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    ServidorArquivoPDV s;
    ASSERT_TRUE(s.InicieServidor());
    EXPECT_TRUE(pendente(QStringLiteral("ASK_SERVER_ATIVO_CAIXA2.TTT")));
    EXPECT_TRUE(pendente(QStringLiteral("ASK_SERVER_ATIVO_CAIXA3.TTT"))) << "an hour-old date is no age";
    relogio.avance(299 * 1000);
    s.AtendaRequisicoes();
    EXPECT_TRUE(pendente(QStringLiteral("ASK_SERVER_ATIVO_CAIXA3.TTT")));
    bruto(QStringLiteral("ASK_SERVER_ATIVO_CAIXA2.TTT"), "em curso, mais");
    relogio.avance(2 * 1000);
    s.AtendaRequisicoes();
    EXPECT_FALSE(pendente(QStringLiteral("ASK_SERVER_ATIVO_CAIXA3.TTT")));
    EXPECT_TRUE(pendente(QStringLiteral("ASK_SERVER_ATIVO_CAIXA2.TTT"))) << "changed meanwhile: still being written";
    relogio.avance(301 * 1000);
    s.AtendaRequisicoes();
    EXPECT_FALSE(pendente(QStringLiteral("ASK_SERVER_ATIVO_CAIXA2.TTT")));
    s.PareServidor();
    instaleRelogio(nullptr);
}

TEST_F(ServidorArquivoTest, ATillFindsTheServerOfItsStationAndStoresItsCashEntriesThere) {
    EXPECT_FALSE(ConecteServidorArquivo());  // no server holds the lock
    EXPECT_FALSE(estadoServidorArquivo().ServidorArquivoDisponivel);
    ServidorArquivoPDV s;
    ASSERT_TRUE(s.InicieServidor());
    ASSERT_TRUE(s.InicieMonitoramento());
    estadoServidorArquivo().EsteServidorArquivo = false;  // this process plays the till now
    estadoServidorArquivo().ServidorArquivoDisponivel = false;
    EXPECT_TRUE(ConecteServidorArquivo());
    EXPECT_TRUE(estadoServidorArquivo().ServidorArquivoDisponivel);
    EXPECT_TRUE(estadoServidorArquivo().ExigirServidor);
    EXPECT_EQ(GraveLancamentoCaixa(suprimento(40)), ResultadoLancamento::Gravado);
    EXPECT_EQ(lancamentos(40), 1);
    EXPECT_EQ(s.Atendimentos().first().requisicao, u"ASK_SAVE_CAIXAS_LANCAMENTOS");
}

TEST_F(ServidorArquivoTest, WithoutAServerTheTillGivesUpAfterItsLimit) {
    QStringList r{"velha"};
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(EnvieRequisicaoArquivo(QStringLiteral("ASK_SERVER_ATIVO"), 1, r, false));
    EXPECT_GE(t.elapsed(), 1000);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(r.isEmpty());
    EXPECT_FALSE(pendente(QStringLiteral("ASK_SERVER_ATIVO_CAIXA1.ASK")));
    EXPECT_FALSE(pendente(QStringLiteral("ASK_SERVER_ATIVO_CAIXA1.TTT")));
    EXPECT_FALSE(estadoServidorArquivo().ExigirServidor);
    QStringList log;
    LeiaArquivoTexto(caminho(frmMain().PastaLog, QStringLiteral("SERVER_PDV ") +
                                                     QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) +
                                                     QStringLiteral(".LOG")),
                     log);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("(CHAMADA: ASK_SERVER_ATIVO) Tempo de espera por resposta do SERVIDOR "
                                               "esgotado (TIMEOUT)!")));
}

TEST_F(ServidorArquivoTest, AfterAPresenceCheckTheTillWarnsAndWithConfigGivesUpWithTheTimeOutLines) {
    estadoServidorArquivo().ExigirServidor = true;
    frmMain().ParametroConfig = true;
    QString aviso;
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& d) {
        auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
        EXPECT_EQ(dialogo.logica().titulo(), u"ATENÇÃO - SEM COMUNICAÇÃO COM O SERVIDOR.");
        aviso = dialogo.logica().mensagem();
        return int(mrOk);
    });
    QStringList r;
    EXPECT_FALSE(EnvieRequisicaoArquivo(QStringLiteral("ASK_SAVE_CUPOM_MAIN"), 1, r, false));
    frmMain().ParametroConfig = false;
    EXPECT_TRUE(aviso.endsWith(u"Parâmetro \"/CONFIG\" ativado, acessando configurações...")) << aviso.toStdString();
    EXPECT_EQ(r.value(0), u"ERRO");
    EXPECT_TRUE(r.value(1).startsWith(u"TIME-OUT:"));
    EXPECT_FALSE(pendente(QStringLiteral("ASK_SAVE_CUPOM_MAIN_CAIXA1.ASK")));
}

// A server of its own process: started, told to die at a step, started again.
class ServidorFilho {
public:
    explicit ServidorFilho(const QString& pasta, const QString& passoFatal = {}) {
        QStringList args{pasta};
        if (!passoFatal.isEmpty()) args << passoFatal;
        processo_.start(QStringLiteral(PDV_SERVIDOR_ARQUIVO_FILHO), args);
    }
    ~ServidorFilho() {
        if (processo_.state() != QProcess::NotRunning) {
            processo_.kill();
            processo_.waitForFinished(5000);
        }
    }
    // The server has started (and settled what a stop left) once it says so.
    bool pronto() {
        QElapsedTimer t;
        t.start();
        while (!saida_.contains("pronto") && t.elapsed() < 20000) {
            processo_.waitForReadyRead(100);
            saida_ += processo_.readAll();
        }
        return saida_.contains("pronto");
    }
    QProcess& processo() { return processo_; }

private:
    QProcess processo_;
    QByteArray saida_;
};

TEST_F(ServidorArquivoTest, AServerKilledMidRequestAnswersTheTillOnceAndStoresOnce) {
    for (const char* passo : {"antes_lancamento", "depois_lancamento", "atendida", "respondida"}) {
        SCOPED_TRACE(passo);
        const int32_t turno = 30 + int(std::strlen(passo));
        estadoServidorArquivo().ServidorArquivoDisponivel = true;
        auto primeiro = std::make_unique<ServidorFilho>(estacao_.pasta(), QString::fromLatin1(passo));
        ASSERT_TRUE(primeiro->pronto());
        // The till waits with its event loop running; the server dies at the step and is
        // started again meanwhile, as a watchdog or the operator would.
        std::unique_ptr<ServidorFilho> segundo;
        bool morreuPorSinal = false;
        QObject::connect(&primeiro->processo(), &QProcess::finished, [&](int, QProcess::ExitStatus status) {
            morreuPorSinal = status == QProcess::CrashExit;
            segundo = std::make_unique<ServidorFilho>(estacao_.pasta());
        });
        EXPECT_EQ(GraveLancamentoCaixa(suprimento(turno)), ResultadoLancamento::Gravado);
        if (primeiro->processo().state() != QProcess::NotRunning) primeiro->processo().waitForFinished(10000);
        EXPECT_TRUE(morreuPorSinal);
        ASSERT_TRUE(segundo);
        // Whatever the restarted server does with what it found, the entry is there once.
        ASSERT_TRUE(segundo->pronto());
        EXPECT_EQ(lancamentos(turno), 1);
        EXPECT_TRUE(QDir(PastaControleServidor()).entryList({QStringLiteral("*.JRN")}, QDir::Files).isEmpty());
        segundo.reset();
        primeiro.reset();
    }
}

TEST_F(ServidorArquivoTest, ACouponHeaderSentToAServerKilledMidRequestIsStoredOnce) {
    for (const char* passo : {"atendida", "respondida"}) {
        SCOPED_TRACE(passo);
        RegCupom c;
        c.grave<"INDEXFIELD">(int32_t(std::strlen(passo)));
        c.grave<"DATA">(QStringLiteral("14/12/2026"));
        bruto(QStringLiteral("CAIXA1.REG"), c.bytes());
        auto primeiro = std::make_unique<ServidorFilho>(estacao_.pasta(), QString::fromLatin1(passo));
        ASSERT_TRUE(primeiro->pronto());
        std::unique_ptr<ServidorFilho> segundo;
        QObject::connect(&primeiro->processo(), &QProcess::finished,
                         [&] { segundo = std::make_unique<ServidorFilho>(estacao_.pasta()); });
        QStringList r;
        EXPECT_TRUE(EnvieRequisicaoArquivo(QStringLiteral("ASK_SAVE_CUPOM_MAIN"), 20, r, false));
        EXPECT_EQ(r, QStringList{QString::number(c.chave())});
        if (primeiro->processo().state() != QProcess::NotRunning) primeiro->processo().waitForFinished(10000);
        ASSERT_TRUE(segundo);
        ASSERT_TRUE(segundo->pronto());
        RegCupom lido;
        EXPECT_TRUE(ReturnCupom_ByIndexField(lido, c.chave()));
        segundo.reset();
        primeiro.reset();
    }
    EXPECT_EQ(QFileInfo(ArquivoCupomDAT()).size(), 2 * RegCupom::Tamanho);
}

}  // namespace
