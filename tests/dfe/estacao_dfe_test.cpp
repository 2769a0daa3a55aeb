// The station's requests on a real server database: the insert with its two triggers of the PDV
// server and its unconfirmed-issue mark, nothing queued without the link, the document XML with
// its number placeholders, the emission type from the spooler's row, the cancellation rules and
// the small readers.
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "data/regs_flags.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "fila_teste.h"
#include "server/links/painel_dfe.h"
#include "support/operador_roteirizado.h"

#include <QDirIterator>

namespace {

// Provisional key: UF 35, 12/26, the issuer, model 65, series 001, number 999999999, emission 1,
// code 12345678 and a check digit.
const QString ChaveProvisoria = QStringLiteral("35261212345678000190650019999999991123456781");

QString xmlDeTeste(const QString& chave) {
    return QStringLiteral("<NFe><infNFe Id=\"NFe%1\"><ide><cUF>35</cUF><nNF>999999999</nNF><cDV>%2</cDV></ide>"
                          "<infNFeSupl><qrCode>p=%1|2|2</qrCode></infNFeSupl></infNFe></NFe>")
        .arg(chave, chave.right(1));
}

class GeradorXMLTeste final : public GeradorXMLDFe {
public:
    bool GereXML(const PedidoXMLDFe& p, QString& xml, QString& chave, QString& erro) override {
        pedidos << p;
        if (!falha.isEmpty()) {
            erro = falha;
            return false;
        }
        xml = xmlDeTeste(ChaveProvisoria);
        chave = ChaveProvisoria + QStringLiteral("   ");  // the buffer may carry more than the key
        return true;
    }
    QList<PedidoXMLDFe> pedidos;
    QString falha;
};

class EstacaoDFeTest : public FilaDFeTeste {
protected:
    void SetUp() override {
        FilaDFeTeste::SetUp();
        instaleGeradorXMLDFe(&gerador);
    }
    void TearDown() override {
        instaleGeradorXMLDFe(nullptr);
        instaleGeradorXMLSAT(nullptr);
        FilaDFeTeste::TearDown();
    }
    // The next "ATENÇÃO" dialog answered Ok, its text kept.
    void espereAtencao() {
        operador.conduza(TfrmMyTimerDialog::NomeForma, [this](QDialog& d) {
            atencoes << static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
    }
    QString logDFe() const {
        QStringList linhas;
        QDirIterator it(DFe_PastaLog(), {QStringLiteral("* - DFe.log")}, QDir::Files);
        while (it.hasNext()) {
            QStringList l;
            CarregueArquivoTexto(it.next(), l);
            linhas << l;
        }
        return linhas.join('\n');
    }
    static void espereGatilhos(GatilhoFilaTeste& g, int n) {
        for (int i = 0; i < 400 && (g.recebidos.size() < n || !g.recebidos.last().contains("*EOF=")); ++i)
            AguardeMilissegundos(5);
    }
    static void insiraSpooler(int tpEmis, int serie = 3) {
        rode(QStringLiteral("insert into DFE_SPOOLERS_ALIVE (NOME_SPOOLER, DATAHORA_PING, TP_EMIS, SERIE_NFCE, "
                            "CONTINGENCIA_JUSTIFICATIVA, CONTINGENCIA_DATAHORA_ENTRADA, STATUS_QDE_TIMEOUT, "
                            "STATUS_QDE_CONTINGENCIA, SAT_NUMERO_SERIE) values ('SERVIDOR01', '14.12.2026 09:59:00', "
                            "%1, %2, 'SEFAZ FORA DO AR', '14.12.2026 09:00:00', 2, 5, '--')")
                 .arg(tpEmis)
                 .arg(serie));
    }

    GeradorXMLTeste gerador;
    OperadorRoteirizado operador;
    QStringList atencoes;
};

TEST_F(EstacaoDFeTest, WithoutTheServerLinkNothingIsQueuedThoughTheDatabaseAnswers) {
    GatilhoFilaTeste gatilho;
    gatilho.feche();
    espereAtencao();
    EXPECT_EQ(DFe_Insert(0, 2, 1, QStringLiteral("<NFe/>"), 1, 1, relogio.agora(), QStringLiteral("PDV01"),
                         QStringLiteral("SERVIDOR01"), 0),
              0);
    EXPECT_EQ(linha("select count(*) from DFE_MAIN"), "0");
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
    EXPECT_TRUE(logDFe().contains("(DFe_Insert) Falha TCP ao disparar fila online no SERVER.")) << logDFe().toStdString();
}

TEST_F(EstacaoDFeTest, InsertWritesTheRowMarksItAndTriggersTheServerTwice) {
    GatilhoFilaTeste gatilho;
    const int32_t id = DFe_Insert(0, 2, 4, QStringLiteral("<NFe/>"), 9, 1, QDateTime(QDate(2026, 12, 14), QTime(9, 58, 7)),
                                  QStringLiteral("PDV01"), QStringLiteral("SERVIDOR01"), 0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(linha(QStringLiteral("select MODELO, SERIE, STATUS, NOME_SPOOLER, SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, "
                                   "TP_AMB, TP_EMIS, XML_PEDIDO, NUMERONF from DFE_MAIN where INDEXFIELD = %1").arg(id)).toStdString(),
              "65|4|0|SERVIDOR01|PDV01|14/12/2026 09:58:07|2|9|<NFe/>|0");
    EXPECT_FALSE(linha(QStringLiteral("select SYNC_NOTA_SEGURA from DFE_MAIN where INDEXFIELD = %1").arg(id)).isEmpty());
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), id);
    espereGatilhos(gatilho, 2);
    ASSERT_EQ(gatilho.recebidos.size(), 2);
    EXPECT_TRUE(gatilho.recebidos[0].contains("CICLOS=0\r\n"));
    EXPECT_TRUE(gatilho.recebidos[1].contains("CICLOS=10\r\n"));
}

TEST_F(EstacaoDFeTest, WithTheSecureInvoiceServiceOnTheRowWaitsForIt) {
    configDFe().NotaSeguraAtivada = true;
    const int32_t id = DFe_Insert(0, 2, 1, QStringLiteral("<NFe/>"), 1, 0, relogio.agora(), QStringLiteral("PDV01"),
                                  QStringLiteral("SERVIDOR01"), 0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(linha(QStringLiteral("select coalesce(SYNC_NOTA_SEGURA, 'NULO'), TP_AMB from DFE_MAIN where INDEXFIELD = %1").arg(id)),
              "NULO|1");
}

TEST_F(EstacaoDFeTest, ASATStationHasNoMark) {
    frmMain().TipoDFe = 1;
    const int32_t id = DFe_Insert(0, 1, 1, QString(), 1, 0, relogio.agora(), QStringLiteral("PDV01"),
                                  QStringLiteral("SERVIDOR01"), 0);
    ASSERT_GT(id, 0);
    QString valor;
    REGS_LerValor("DFE", "3a Perna NFe/NFCe", "PDV01", valor);
    EXPECT_TRUE(valor.isEmpty());
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
}

TEST_F(EstacaoDFeTest, PlaceholdersReplaceTheNumberTheCheckDigitAndEveryKey) {
    const QString s = DFe_MarqueNumeracaoPendente(xmlDeTeste(ChaveProvisoria), ChaveProvisoria);
    EXPECT_FALSE(s.contains(ChaveProvisoria));
    EXPECT_TRUE(s.contains("<nNF>#$[NUMERONF]$#</nNF>"));
    EXPECT_TRUE(s.contains("#$[cDV]$#"));
    EXPECT_FALSE(s.contains("<cDV>"));
    const QString marcada = QStringLiteral("[CH]3526121234567800019065001#$[NUMERONF]$#112345678[/CH]");
    EXPECT_EQ(s.count(marcada), 2);
    const qsizetype a = s.indexOf("[CH]") + 4;
    EXPECT_EQ(s.indexOf("[/CH]", a) - a, 25 + 14 + 9);
}

TEST_F(EstacaoDFeTest, AnNFCeRequestQueuesTheMarkedXMLWithTheSpoolersEmission) {
    GatilhoFilaTeste gatilho;
    insiraSpooler(9);
    configDFe().DFeSerie = 3;
    const int32_t id = DFe_Estacao_Requisicao(QStringLiteral("SERVIDOR01"), 0, false, QString());
    ASSERT_GT(id, 0);
    ASSERT_EQ(gerador.pedidos.size(), 1);
    const PedidoXMLDFe& p = gerador.pedidos[0];
    EXPECT_EQ(p.tipo, 2);
    EXPECT_EQ(p.tpEmis, 9);
    EXPECT_EQ(p.serie, 3);
    EXPECT_EQ(p.indicadorPresenca, 1);
    EXPECT_EQ(p.justificativa, "SEFAZ FORA DO AR");
    EXPECT_EQ(p.entradaContingencia, QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    const QString pedido = linha(QStringLiteral("select XML_PEDIDO from DFE_MAIN where INDEXFIELD = %1").arg(id));
    EXPECT_EQ(pedido, DFe_MarqueNumeracaoPendente(xmlDeTeste(ChaveProvisoria), ChaveProvisoria));
    EXPECT_EQ(linha(QStringLiteral("select TP_EMIS, SERIE, MODELO, SOLICITACAO_ESTACAO from DFE_MAIN where INDEXFIELD = %1").arg(id)),
              "9|3|65|" + DFe_NomeEstacao());
    // The spooler's state reached the station: the NFC-e series is its equipment number.
    EXPECT_EQ(frmMain().NumeroSerieECF, "3");
}

TEST_F(EstacaoDFeTest, EmissionTypeByKindAndContingency) {
    const struct { int tipoEstacao, tpSpooler; bool contingencia; int tpEsperado; } casos[] = {
        {2, 1, false, 1}, {2, 9, false, 9}, {2, 1, true, 9}, {0, 9, false, 1}, {0, 1, true, 1},
    };
    for (const auto& c : casos) {
        rode("delete from DFE_SPOOLERS_ALIVE");
        insiraSpooler(c.tpSpooler);
        frmMain().TipoDFe = c.tipoEstacao;
        const int32_t id = DFe_Estacao_Requisicao(QStringLiteral("SERVIDOR01"), 0, c.contingencia, QStringLiteral("QUEDA"));
        ASSERT_GT(id, 0);
        EXPECT_EQ(linha(QStringLiteral("select TP_EMIS from DFE_MAIN where INDEXFIELD = %1").arg(id)).toInt(), c.tpEsperado)
            << c.tipoEstacao << ' ' << c.tpSpooler << ' ' << c.contingencia;
        EXPECT_EQ(gerador.pedidos.last().tpEmis, c.tpEsperado);
        if (c.contingencia) EXPECT_EQ(gerador.pedidos.last().justificativa, "QUEDA");
    }
}

TEST_F(EstacaoDFeTest, WithoutTheSpoolersRowTheRequestIsNormal) {
    const int32_t id = DFe_Estacao_Requisicao(QStringLiteral("SERVIDOR01"), 0, false, QString());
    ASSERT_GT(id, 0);
    EXPECT_EQ(gerador.pedidos.last().tpEmis, 1);
    EXPECT_FALSE(gerador.pedidos.last().entradaContingencia.isValid());
}

TEST_F(EstacaoDFeTest, AnotherKindOfStationQueuesAnEmptyRequest) {
    for (int tipo : {1, 6}) {
        frmMain().TipoDFe = tipo;
        const int32_t id = DFe_Estacao_Requisicao(QStringLiteral("SERVIDOR01"), 0, false, QString());
        ASSERT_GT(id, 0);
        EXPECT_EQ(linha(QStringLiteral("select XML_PEDIDO from DFE_MAIN where INDEXFIELD = %1").arg(id)), "") << tipo;
    }
    EXPECT_TRUE(gerador.pedidos.isEmpty());
}

TEST_F(EstacaoDFeTest, ABuilderErrorIsLoggedShownAndQueuesNothing) {
    gerador.falha = QStringLiteral("Produto sem NCM.");
    espereAtencao();
    EXPECT_EQ(DFe_Estacao_Requisicao(QStringLiteral("SERVIDOR01"), 0, false, QString()), 0);
    EXPECT_EQ(atencoes, QStringList{"Produto sem NCM."});
    EXPECT_TRUE(logDFe().contains("(DFe_Estacao_Requisicao)Produto sem NCM."));
    EXPECT_EQ(linha("select count(*) from DFE_MAIN"), "0");
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
}

TEST_F(EstacaoDFeTest, WithoutABuilderTheStandInRefusesClearly) {
    instaleGeradorXMLDFe(nullptr);
    espereAtencao();
    EXPECT_EQ(DFe_Estacao_Requisicao(QStringLiteral("SERVIDOR01"), 0, false, QString()), 0);
    ASSERT_EQ(atencoes.size(), 1);
    EXPECT_TRUE(atencoes[0].contains("não está disponível")) << atencoes[0].toStdString();
    EXPECT_EQ(linha("select count(*) from DFE_MAIN"), "0");
}

TEST_F(EstacaoDFeTest, CancellationRequestsByTheDocumentsState) {
    const struct { int status, tpEmis, cancelamento; int inicial; const char* mensagem; } casos[] = {
        {1000, 1, 0, 0, nullptr},
        {1002, 9, 0, 0, nullptr},
        {1001, 9, 0, 91001, nullptr},
        {1003, 9, 0, -1, "Não é possível realizar o cancelamento do documento solicitado devido ao seu status atual"},
        {901, 1, 0, -1, "Não é possível realizar o cancelamento do documento solicitado devido ao seu status atual"},
        {1000, 1, 77, -1, "A NFCe já está cancelada!"},
    };
    int id = 100;
    for (const auto& c : casos) {
        ++id;
        insiraDFe(id, 65, 2, 500 + id, c.status, "14.12.2026 09:00:00", QStringLiteral("SERVIDOR01"), c.tpEmis);
        rode(QStringLiteral("update DFE_MAIN set CHAVE_ACESSO = 'K%1', PROTOCOLO_AUTORIZACAO = 'P%1', "
                            "INDEXFIELD_DFE_CANCELAMENTO = %2, TP_AMB = 2 where INDEXFIELD = %1").arg(id).arg(c.cancelamento));
        if (c.mensagem) operador.responda(mrOk);
        const int32_t novo = DFe_Estacao_RequisicaoCancelamento(id, QStringLiteral("CLIENTE DESISTIU DA COMPRA"));
        if (c.mensagem) {
            EXPECT_EQ(novo, 0) << c.status;
            ASSERT_FALSE(operador.pedidos().isEmpty());
            EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8(c.mensagem));
            continue;
        }
        ASSERT_GT(novo, 0) << c.status;
        EXPECT_EQ(linha(QStringLiteral("select MODELO, SERIE, STATUS, TP_EMIS, TP_AMB, XML_PEDIDO, CHAVE_ACESSO, "
                                       "INDEXFIELD_DFE_CANCELAMENTO, NUMERONF, PROTOCOLO_AUTORIZACAO, SOLICITACAO_ESTACAO, "
                                       "NOME_SPOOLER from DFE_MAIN where INDEXFIELD = %1").arg(novo)),
                  QStringLiteral("659|2|%1|%2|2|CLIENTE DESISTIU DA COMPRA|K%3|%3|%4|P%3|PDV01|SERVIDOR01")
                      .arg(c.inicial).arg(c.tpEmis).arg(id).arg(500 + id));
    }
    operador.responda(mrOk);
    EXPECT_EQ(DFe_Estacao_RequisicaoCancelamento(9999, QStringLiteral("X")), 0);
    EXPECT_EQ(operador.pedidos().last().texto, "Não foi possível retornar os dados do DFe ID 9999");
}

TEST_F(EstacaoDFeTest, ContingencyAndAuthorisedReaders) {
    insiraDFe(1, 65, 1, 10, 1001, "14.12.2026 09:00:00", QStringLiteral("SERVIDOR01"), 9);
    insiraDFe(2, 65, 1, 11, 1000, "14.12.2026 09:00:00");
    EXPECT_TRUE(DFe_EmitidoEmContingencia(1));
    EXPECT_FALSE(DFe_EmitidoEmContingencia(2));
    frmMain().TipoDFe = 1;
    EXPECT_FALSE(DFe_EmitidoEmContingencia(1));  // a SAT station reads nothing
    frmMain().TipoDFe = 2;
    operador.responda(mrOk);
    EXPECT_FALSE(DFe_EmitidoEmContingencia(77));
    EXPECT_EQ(operador.pedidos().last().texto, "Não foi possível retornar os dados do DFe ID 77");

    insiraCupom(500);
    const struct { int id, status; const char* spooler; } linhas[] = {
        {10, 1000, "SERVIDOR01"}, {11, 1002, "SERVIDOR01"}, {12, 1003, "SERVIDOR01"}, {13, 1000, "OUTRO"}, {9, 1001, "SERVIDOR01"},
    };
    EXPECT_EQ(DFe_RetorneIDAutorizadoDoCupom(500), 0);
    for (const auto& l : linhas) {
        insiraDFe(l.id, 65, 1, l.id, l.status, "14.12.2026 09:00:00", QString::fromLatin1(l.spooler));
        rode(QStringLiteral("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = 500 where INDEXFIELD = %1").arg(l.id));
    }
    EXPECT_EQ(DFe_RetorneIDAutorizadoDoCupom(500), 11);
}

TEST_F(EstacaoDFeTest, SpoolerStateDefaultsAndValues) {
    EstadoSpoolerDFe e;
    e.tipoEmissao = 7;
    EXPECT_FALSE(DFe_Estacao_StatusSpooler(QStringLiteral("SERVIDOR01"), e));
    EXPECT_EQ(e.tipoEmissao, 1);
    EXPECT_FALSE(e.entradaContingencia.isValid());
    insiraSpooler(9, 12);
    rode("update DFE_SPOOLERS_ALIVE set SAT_NUMERO_SERIE = '900004019', SAT_VERSAO_LAYOUT = '00.08'");
    frmMain().TipoDFe = 1;
    ASSERT_TRUE(DFe_Estacao_StatusSpooler(QStringLiteral("SERVIDOR01"), e));
    EXPECT_EQ(e.tipoEmissao, 9);
    EXPECT_EQ(e.serieNFCe, 12);
    EXPECT_EQ(e.qdeTimeOut, 2);
    EXPECT_EQ(e.qdeContingencia, 5);
    EXPECT_EQ(e.justificativaContingencia, "SEFAZ FORA DO AR");
    EXPECT_EQ(e.satVersaoLayout, "00.08");
    EXPECT_EQ(frmMain().NumeroSerieECF, "900004019");
    // In NFC-e mode the series wins.
    frmMain().TipoDFe = 2;
    ASSERT_TRUE(DFe_Estacao_StatusSpooler(QStringLiteral("SERVIDOR01"), e));
    EXPECT_EQ(frmMain().NumeroSerieECF, "12");
    // What the sale screen's panel gets.
    const StatusSpoolerDFe s = DFe_StatusDoPainel(QStringLiteral("SERVIDOR01"), e);
    EXPECT_EQ(s.tipoEmissao, 9);
    EXPECT_EQ(s.serieNFCe, "12");
    EXPECT_EQ(s.notasTimeOut, 2);
    EXPECT_EQ(s.notasContingencia, 5);
    EXPECT_EQ(s.justificativa, "SEFAZ FORA DO AR");
    EXPECT_EQ(s.entradaContingencia, DataHoraToSegundos("14/12/2026", "09:00:00"));
}

}  // namespace

namespace {

TEST_F(EstacaoDFeTest, EveryChangeOfARowIsLoggedWithItsRoutine) {
    insiraDFe(30, 65, 1, 0, 10, "14.12.2026 09:00:00");
    estacao.escreva("DEBUG_DFE.ON", "");
    ASSERT_TRUE(DFe_AtualizeCampo(30, QStringLiteral("STATUS"), 1000, QStringLiteral("DFe_Spooler_Enviar")));
    ASSERT_TRUE(DFe_AtualizeCampo(30, QStringLiteral("XML_RETORNO"), QStringLiteral("<nfeProc/>"), QStringLiteral("Transmissor")));
    EXPECT_EQ(statusDe(30), 1000);
    QStringList debug, status;
    CarregueArquivoTexto(DFe_PastaLog() + "2026-12/30.DEBUG", debug);
    CarregueArquivoTexto(DFe_PastaLog() + "2026-12/STATUS.DEBUG", status);
    EXPECT_EQ(debug, QStringList({"14/12/2026 10:00:00: (DFe_Spooler_Enviar) STATUS = 1000",
                                  "14/12/2026 10:00:00: (Transmissor) XML_RETORNO"}));
    EXPECT_EQ(status, QStringList{"14/12/2026 10:00:00: DFe: 30 (DFe_Spooler_Enviar) STATUS = 1000"});
}

}  // namespace
