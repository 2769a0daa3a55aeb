// The document of a sale end to end on the station's side: the request, the wait while a
// stand-in spooler moves the row, the coupon numbered, the mark cleared and the receipt printed;
// the operator told of a rejection, of a server that never answered and of a lost link; what the
// sale does after a document not issued (asked again, in contingency, or given up); and the
// cancellation of the coupon's document.
#include "common/dialogs/frmmytimerdialog.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/espera_dfe.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "dfe/fila/venda_dfe.h"
#include "data/regs_flags.h"
#include "fila_teste.h"
#include "server/estado_servidor.h"
#include "support/operador_roteirizado.h"

#include <QTextEdit>

#include <vector>

namespace {

class GeradorVendaTeste final : public GeradorXMLDFe {
public:
    bool GereXML(const PedidoXMLDFe& p, QString& xml, QString& chave, QString&) override {
        pedidos.push_back(p);
        justificativas << p.justificativa;
        chave = QStringLiteral("35261212345678000190650019999999991123456781");
        xml = QStringLiteral("<NFe><nNF>999999999</nNF><chave>%1</chave></NFe>").arg(chave);
        return true;
    }
    std::vector<PedidoXMLDFe> pedidos;
    QStringList justificativas;
};

class TextosVendaTeste final : public TextosComprovanteDFe {
public:
    QStringList DANFENFCe(const QString&, bool cancelamento, int, bool) override {
        impressos << (cancelamento ? "CANCELAMENTO" : "DANFE");
        return {cancelamento ? "CANCELAMENTO" : "DANFE"};
    }
    QStringList DANFENFeSimplificado(const QString&, bool, bool) override { return {}; }
    QStringList ExtratoSAT(const QString&, bool) override { return {}; }
    QStringList ExtratoCancelamentoSAT(const QString&, const QString&) override { return {}; }
    bool DANFENFePDF(const QString&, const QString&) override { return false; }
    QImage CodigoBarras(const QString&) override { return {}; }
    QImage QRCode(const QString&) override { return {}; }
    bool VendaAPrazoComCliente(int32_t) override { return false; }
    QStringList impressos;
};

class VendaDFeTest : public FilaDFeTeste {
protected:
    void SetUp() override {
        FilaDFeTeste::SetUp();
        frmMain().ImpressaoPDF = true;  // the receipt becomes a PDF, without a device
        instaleAberturaPDFDFe([this](const QString& a) { pdfs << a; });
        instaleGeradorXMLDFe(&gerador);
        instaleTextosComprovanteDFe(&textos);
        configDFe().NFCeAmbiente = 0;  // production: no test-environment notice
        servidorSalvo = estadoServidor();
        estadoServidor().OpcoesNFCeCarregadas = false;
        estadoServidor().LimiteFalhasEmissaoNFCe = 0;
        ufSalva = frmMain().UF;
        frmMain().UF = QStringLiteral("MG");
        // The spooler's part: on the first pause of the wait for each request, the row just
        // queued takes the next of `respostas` (an empty one: the row is left unanswered).
        instaleEsperaVendaDFe([this](int tipo) {
            return EsperaDocumentoDFe(tipo, DFe_LeiaRetornoEstacao, [this](int ms) {
                const int novo = linha("select max(INDEXFIELD) from DFE_MAIN where STATUS = 0").toInt();
                if (novo > 0 && novo != respondido && !respostas.isEmpty()) {
                    respondido = novo;
                    const QString r = respostas.takeFirst();
                    if (!r.isEmpty()) rode("update DFE_MAIN set " + r + QStringLiteral(" where INDEXFIELD = %1").arg(novo));
                }
                relogio.avance(ms);
            });
        });
        insiraCupom(300);
    }
    void TearDown() override {
        frmMain().UF = ufSalva;
        estadoServidor() = servidorSalvo;
        instaleEsperaVendaDFe(nullptr);
        instaleTextosComprovanteDFe(nullptr);
        instaleGeradorXMLDFe(nullptr);
        instaleAberturaPDFDFe(nullptr);
        frmMain().ImpressaoPDF = false;
        FilaDFeTeste::TearDown();
    }
    void espereDialogo() {
        operador.conduza(TfrmMyTimerDialog::NomeForma, [this](QDialog& d) {
            auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
            dialogos << dialogo.logica().titulo() + ": " + dialogo.logica().mensagem();
            return dialogo.logica().titulo() == "ERRO - TIMEOUT EXCEDIDO" ? int(mrNo) : int(mrOk);
        });
    }

    GeradorVendaTeste gerador;
    TextosVendaTeste textos;
    OperadorRoteirizado operador;
    QStringList respostas;
    int respondido = 0;
    QStringList dialogos;
    QStringList pdfs;  // receipts opened as PDF
    EstadoServidor servidorSalvo;
    QString ufSalva;
};

TEST_F(VendaDFeTest, AnIssuedDocumentNumbersTheCouponClearsTheMarkAndPrints) {
    respostas = {"STATUS = 1000, NUMERONF = 42, CHAVE_ACESSO = '35261212345678000190650010000000421123456789'"};
    const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300);
    EXPECT_TRUE(r.emitido);
    EXPECT_FALSE(r.denegado);
    EXPECT_EQ(r.numero, 42);
    EXPECT_EQ(r.status, 1000);
    // Until the sale confirms it, the document stays this station's unconfirmed issue.
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), r.id);
    ASSERT_TRUE(DFe_ConfirmeDocumentoDaVenda(300, r));
    EXPECT_EQ(linha("select NUMERO_COO, SERVER_FLUSH from CUPOM_MAIN where INDEXFIELD = 300"), "42|0");
    EXPECT_EQ(linha(QStringLiteral("select INDEXFIELD_CUPOM_MAIN from DFE_MAIN where INDEXFIELD = %1").arg(r.id)), "300");
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
    DFe_ImprimaDocumentoDaVenda(r);
    EXPECT_EQ(textos.impressos, QStringList{"DANFE"});
    EXPECT_EQ(pdfs.size(), 1) << "no receipt printer: the DANFE opens as a PDF";
    EXPECT_FALSE(DFe_ConfirmeDocumentoDaVenda(301, r));  // no such coupon row
}

TEST_F(VendaDFeTest, TheNFeOfTheSaleOnTheScreenIsQueuedAsAnNFeWithItsRecipientOnAnNFCeStation) {
    configDFe().NFeAmbiente = 1;
    configDFe().DFeSerie = 1;
    PedidoXMLDFe nfe;
    nfe.serie = 2;
    nfe.cfop = 5656;
    nfe.naturezaOperacao = QStringLiteral("VENDA DE COMBUSTIVEL");
    nfe.destinatario = QStringLiteral("ANA\r12345678909\r0\rRUA A\r10\r\rCENTRO\r3509502\rCAMPINAS\rSP\r13010000");
    respostas = {"STATUS = 1000, NUMERONF = 58, XML_RETORNO = '<nfeProc/>', "
                 "CHAVE_ACESSO = '35261212345678000190550020000000581123456781'"};
    const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300, false, &nfe);
    ASSERT_TRUE(r.emitido);
    EXPECT_EQ(r.numero, 58);
    EXPECT_EQ(r.xml, QStringLiteral("<nfeProc/>"));
    EXPECT_EQ(linha(QStringLiteral("select MODELO, SERIE, TP_AMB from DFE_MAIN where INDEXFIELD = %1").arg(r.id)), "55|2|2");
    ASSERT_EQ(gerador.pedidos.size(), 1u);
    const PedidoXMLDFe& p = gerador.pedidos.front();
    EXPECT_EQ(p.tipo, TipoDFe::NFe);
    EXPECT_EQ(p.serie, 2);
    EXPECT_EQ(p.cupom, 300);
    EXPECT_EQ(p.cfop, 5656);
    EXPECT_EQ(p.naturezaOperacao, nfe.naturezaOperacao);
    EXPECT_EQ(p.destinatario, nfe.destinatario);
    // The station's own kind is untouched: its next sale is an NFC-e again.
    respostas = {"STATUS = 1000, NUMERONF = 43"};
    const DocumentoDaVendaDFe nfce = DFe_EmitaDocumentoDaVenda(300);
    EXPECT_EQ(linha(QStringLiteral("select MODELO, SERIE from DFE_MAIN where INDEXFIELD = %1").arg(nfce.id)), "65|1");
    EXPECT_EQ(gerador.pedidos.back().tipo, TipoDFe::NFCe);
}

TEST_F(VendaDFeTest, ADeniedDocumentIsShownAndItsCouponMarkedDenied) {
    respostas = {"STATUS = 1004, NUMERONF = 43, XML_RETORNO = '<infProt><cStat>301</cStat><xMotivo>Uso Denegado: "
               "Irregularidade fiscal do emitente</xMotivo></infProt>'"};
    espereDialogo();
    const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300);
    EXPECT_FALSE(r.emitido);
    EXPECT_TRUE(r.denegado);
    EXPECT_EQ(r.numero, 43);
    EXPECT_EQ(DFe_DesfechoDaVenda(TipoDFe::NFCe, r), QStringLiteral("NFC-e 43 com USO DENEGADO pela SEFAZ: sem valor fiscal."));
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos[0].toStdString(), "ATENÇÃO: USO DENEGADO\r\rMotivo retornado pela SEFAZ: \rUso Denegado: "
                                         "Irregularidade fiscal do emitente\r\rNFe SEM valor fiscal.");
    ASSERT_TRUE(DFe_ConfirmeDocumentoDaVenda(300, r));
    EXPECT_EQ(linha("select NUMERO_COO, SERVER_FLUSH, OUTROS_DADOS_ADICIONAIS from CUPOM_MAIN where INDEXFIELD = 300"),
              "43|0|1004");
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
    EXPECT_TRUE(textos.impressos.isEmpty());
}

TEST_F(VendaDFeTest, ARejectionIsShownAndTheMarkAwaitsTheRecovery) {
    respostas = {"STATUS = 902, MENSAGEM_ERRO = 'Rejeição 778: NCM inexistente [997]'"};
    espereDialogo();
    espereDialogo();  // ask again? no
    const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300);
    EXPECT_FALSE(r.emitido);
    EXPECT_EQ(r.codigoErro, 778);
    EXPECT_TRUE(r.semNovaTentativa);
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_EQ(dialogos[0].toStdString(), "ATENÇÃO: (902) NFCe NÃO foi emitida (XML):\r\rRejeição 778: NCM inexistente ");
    EXPECT_TRUE(dialogos[1].startsWith("ERRO - TIMEOUT EXCEDIDO: Houve uma falha na comunicação com o servidor"));
    EXPECT_EQ(statusDe(r.id), 902);
    EXPECT_TRUE(textos.impressos.isEmpty());
}

TEST_F(VendaDFeTest, AServerThatNeverAnswersLeavesATimeOutForTheSpooler) {
    espereDialogo();
    espereDialogo();  // ask again? no
    const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300);
    EXPECT_FALSE(r.emitido);
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_TRUE(dialogos[0].contains("TimeOut de atendimento do servidor!"));
    EXPECT_EQ(DFe_DesfechoDaVenda(TipoDFe::NFCe, r),
              QStringLiteral("NFC-e NÃO EMITIDA: o servidor não respondeu no tempo limite. A venda continua aberta."));
    // Never taken by the spooler: the settling ends it as unanswered.
    EXPECT_EQ(statusDe(r.id), 904);
    EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
}

TEST_F(VendaDFeTest, WithoutTheLinkTheOperatorMayGiveUp) {
    GatilhoFilaTeste gatilho;
    gatilho.feche();
    // Another program on the machine that listens meanwhile never takes the till's connection.
    QTcpServer outro;
    outro.listen(QHostAddress::LocalHost, quint16(gatilho.porta()));
    espereDialogo();  // the link's own warning
    espereDialogo();  // repeat? no
    const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300);
    EXPECT_FALSE(r.emitido);
    EXPECT_EQ(r.id, 0);
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_TRUE(dialogos[1].startsWith("ERRO - TIMEOUT EXCEDIDO: Houve uma falha na comunicação com o servidor"));
    EXPECT_EQ(linha("select count(*) from DFE_MAIN"), "0");
}

// What the sale does after each document not issued, by the spooler's answers to its requests
// and the operator's answers to the questions.
struct CasoLacoVendaDFe {
    const char* nome;
    const char* uf;
    int limiteFalhas;     // failures before automatic contingency; 0: the NFC-e options not loaded
    int rejeicoesNaHora;  // earlier rejections 778 of the last hour
    QStringList respostas;
    // Each dialog shown, in order: a text it holds and the operator's answer.
    QList<QPair<QString, int>> dialogos;
    bool emitido;
    QStringList tpEmis;  // of each request, in order
    const char* motivo;  // the last request's contingency reason
    const char* falhas;  // the failure count afterwards ("" never written)
    const char* desfecho;  // what the sales screen is told afterwards
};

const QString RejeicaoNCM = "STATUS = 902, MENSAGEM_ERRO = 'Rejeição 778: NCM inexistente'";
const QString RejeicaoAtrasada = "STATUS = 902, MENSAGEM_ERRO = 'Rejeição 704: NFC-e com Data-Hora de emissão atrasada'";
const QString RejeicaoAdiantada =
    "STATUS = 902, MENSAGEM_ERRO = 'Rejeição 703: Data-Hora de Emissão posterior ao horário de recebimento'";
const QString SemServidor = "STATUS = 904";
const QString SefazMuda = "STATUS = 901, MENSAGEM_ERRO = 'Sem resposta da SEFAZ no tempo limite.'";
const QString SefazMudaSemRepetir = "STATUS = 901, MENSAGEM_ERRO = 'Sem resposta da SEFAZ no tempo limite. [997]'";
const QString SemInternet = "STATUS = 901, MENSAGEM_ERRO = 'SEM conexão com a INTERNET para emissão do documento fiscal!'";
const QString Autorizada = "STATUS = 1000, NUMERONF = 42";
const QString EmContingencia = "STATUS = 1001, NUMERONF = 43";
const QString Falhou = "NÃO foi emitida";
const QString Repetir = "Deseja repetir o processo de comunicação com o servidor?";
const QString AtivarContingencia = "Deseja ativar a contingência?";
const char* const MotivoSefaz = "EMISSÃO EM CONTINGÊNCIA DEVIDO A FALHA NA COMUNICAÇÃO COM A SEFAZ";

const CasoLacoVendaDFe CasosLacoVendaDFe[] = {
    {"rejected, asked again and authorised", "MG", 0, 0, {RejeicaoNCM, Autorizada},
     {{Falhou, mrOk}, {Repetir, mrYes}}, true, {"1", "1"}, "", "",
     "NFC-e 42 AUTORIZADA pela SEFAZ."},
    {"rejected and given up", "MG", 0, 0, {RejeicaoNCM}, {{Falhou, mrOk}, {Repetir, mrNo}}, false, {"1"}, "", "",
     "NFC-e REJEITADA (902): Rejeição 778: NCM inexistente. A venda continua aberta."},
    {"rejected as issued late: the box says this computer's clock is behind", "MG", 0, 0, {RejeicaoAtrasada},
     {{"NÃO foi emitida (XML):\r\rRejeição 704: NFC-e com Data-Hora de emissão atrasada O relógio deste computador "
       "está atrasado em relação ao da SEFAZ: acerte a data e a hora do computador antes de emitir o documento novamente.",
       mrOk},
      {Repetir, mrNo}},
     false, {"1"}, "", "",
     "NFC-e REJEITADA (902): Rejeição 704: NFC-e com Data-Hora de emissão atrasada. A venda continua aberta."},
    {"rejected as issued ahead: the box says this computer's clock is ahead", "MG", 0, 0, {RejeicaoAdiantada},
     {{"NÃO foi emitida (XML):\r\rRejeição 703: Data-Hora de Emissão posterior ao horário de recebimento O relógio "
       "deste computador está adiantado em relação ao da SEFAZ: acerte a data e a hora do computador antes de emitir o "
       "documento novamente.",
       mrOk},
      {Repetir, mrNo}},
     false, {"1"}, "", "",
     "NFC-e REJEITADA (902): Rejeição 703: Data-Hora de Emissão posterior ao horário de recebimento. A venda continua "
     "aberta."},
    {"ended by the server without a text: the box names the status", "MG", 0, 0, {SemServidor},
     {{"(904) NFCe NÃO foi emitida (XML):\r\rSEM RESPOSTA DO SERVIDOR DOS PDVs", mrOk}, {Repetir, mrNo}}, false, {"1"},
     "", "", "NFC-e NÃO EMITIDA (904): SEM RESPOSTA DO SERVIDOR DOS PDVs. A venda continua aberta."},
    {"the rejection's limit reached: no new try offered", "MG", 0, 3, {RejeicaoNCM},
     {{Falhou, mrOk}, {"LIMITE DE TENTATIVAS", mrOk}}, false, {"1"}, "", "",
     "NFC-e REJEITADA (902): Rejeição 778: NCM inexistente. A venda continua aberta."},
    {"a silent authority: contingency after the second failure", "MG", 2, 0, {SefazMuda, SefazMuda, EmContingencia},
     {{Falhou, mrOk}, {Repetir, mrYes}, {Falhou, mrOk}}, true, {"1", "1", "9"}, MotivoSefaz, "0",
     "NFC-e 43 EMITIDA EM CONTINGÊNCIA: o servidor a transmitirá à SEFAZ."},
    {"a silent authority: contingency after the first failure", "MG", 1, 0, {SefazMuda, EmContingencia},
     {{Falhou, mrOk}}, true, {"1", "9"}, MotivoSefaz, "0",
     "NFC-e 43 EMITIDA EM CONTINGÊNCIA: o servidor a transmitirá à SEFAZ."},
    {"a failure that forbids new tries is not counted", "MG", 1, 0, {SefazMudaSemRepetir}, {{Falhou, mrOk}}, false,
     {"1"}, "", "",
     "NFC-e SEM RESPOSTA DA SEFAZ, será consultada (901): Sem resposta da SEFAZ no tempo limite. A venda continua aberta."},
    {"a contingency request that fails goes to the operator", "MG", 1, 0, {SefazMuda, SefazMuda},
     {{Falhou, mrOk}, {Falhou, mrOk}, {Repetir, mrNo}}, false, {"1", "9"}, MotivoSefaz, "2",
     "NFC-e SEM RESPOSTA DA SEFAZ, será consultada (901): Sem resposta da SEFAZ no tempo limite. A venda continua aberta."},
    {"contingency asked once the operator asked again", "MG", 0, 0, {SefazMuda, SefazMuda, EmContingencia},
     {{Falhou, mrOk}, {Repetir, mrYes}, {Falhou, mrOk}, {AtivarContingencia, mrYes}}, true, {"1", "1", "9"},
     MotivoSefaz, "", "NFC-e 43 EMITIDA EM CONTINGÊNCIA: o servidor a transmitirá à SEFAZ."},
    {"contingency refused", "MG", 0, 0, {SefazMuda, SefazMuda},
     {{Falhou, mrOk}, {Repetir, mrYes}, {Falhou, mrOk}, {AtivarContingencia, mrNo}, {Repetir, mrNo}}, false,
     {"1", "1"}, "", "",
     "NFC-e SEM RESPOSTA DA SEFAZ, será consultada (901): Sem resposta da SEFAZ no tempo limite. A venda continua aberta."},
    {"without internet: contingency at once", "MG", 0, 0, {SemInternet, EmContingencia},
     {{"O DOCUMENTO SERÁ EMITIDO EM CONTINGÊNCIA", mrOk}}, true, {"1", "9"},
     "EMISSÃO EM CONTINGÊNCIA DEVIDO A PROBLEMAS TÉCNICOS", "",
     "NFC-e 43 EMITIDA EM CONTINGÊNCIA: o servidor a transmitirá à SEFAZ."},
    {"without internet in SP: never contingency", "SP", 1, 0, {SemInternet},
     {{"deverá ser iniciado em modo SAT", mrOk}, {Repetir, mrNo}}, false, {"1"}, "", "",
     "NFC-e SEM RESPOSTA DA SEFAZ, será consultada (901): SEM conexão com a INTERNET para emissão do documento fiscal! A venda continua aberta."},
};

TEST_F(VendaDFeTest, ADocumentNotIssuedIsAskedForAgainInContingencyOrGivenUp) {
    for (const CasoLacoVendaDFe& caso : CasosLacoVendaDFe) {
        SCOPED_TRACE(caso.nome);
        rode("delete from DFE_HISTORICO_REJEICAO");
        rode("delete from DFE_MAIN");
        rode("delete from REGS");
        rode("delete from CLIENT_SERVER_CMD");
        for (int i = 1; i <= caso.rejeicoesNaHora; ++i)
            rode(QStringLiteral("insert into DFE_HISTORICO_REJEICAO (INDEXFIELD, ORIGEM, DATAHORA_REJEICAO, "
                                "REJEICAO) values (%1, 0, dateadd(%2 minute to current_timestamp), 778)")
                     .arg(i).arg(i - 50));
        frmMain().UF = QString::fromUtf8(caso.uf);
        estadoServidor().OpcoesNFCeCarregadas = caso.limiteFalhas > 0;
        estadoServidor().LimiteFalhasEmissaoNFCe = caso.limiteFalhas;
        gerador.justificativas.clear();
        respostas = caso.respostas;
        QStringList vistos;
        {
            OperadorRoteirizado roteiro;
            for (const auto& [texto, resposta] : caso.dialogos)
                roteiro.conduza(TfrmMyTimerDialog::NomeForma, [&vistos, texto, resposta](QDialog& d) {
                    auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
                    QString visto = dialogo.logica().titulo() + ": " + dialogo.logica().mensagem();
                    if (!dialogo.segundoTexto()->isHidden()) visto += ' ' + dialogo.segundoTexto()->toPlainText();
                    vistos << visto;
                    EXPECT_TRUE(visto.contains(texto)) << visto.toStdString() << " / " << texto.toStdString();
                    // The notice and the contingency question keep their countdowns, with their defaults.
                    if (texto == Falhou) {
                        EXPECT_EQ(dialogo.logica().segundosEspera(), 3);
                        EXPECT_EQ(dialogo.logica().segundosContagem() - dialogo.logica().segundosEspera(), 5);
                    }
                    if (texto == AtivarContingencia) EXPECT_EQ(dialogo.logica().segundosContagem(), 5);
                    return resposta;
                });
            const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300);
            EXPECT_EQ(r.emitido, caso.emitido);
            if (caso.emitido) EXPECT_EQ(statusDe(r.id) >= 1000, true);
            EXPECT_EQ(DFe_DesfechoDaVenda(TipoDFe::NFCe, r).toStdString(), caso.desfecho);
        }
        EXPECT_EQ(vistos.size(), caso.dialogos.size());
        EXPECT_EQ(linha("select list(TP_EMIS, ',') from (select TP_EMIS from DFE_MAIN order by INDEXFIELD)"),
                  caso.tpEmis.join(','));
        EXPECT_EQ(gerador.justificativas.value(gerador.justificativas.size() - 1).toStdString(), caso.motivo);
        QString falhas;
        REGS_LerValor("FECHE_CUPOM", "TENTATIVAS EMISSAO NFCE COM ERRO", "PDV01", falhas);
        EXPECT_EQ(falhas.toStdString(), caso.falhas);
        // Every failure of communication with the authority has the server look at its internet again.
        EXPECT_EQ(linha("select count(*) from CLIENT_SERVER_CMD where CMD = 'SERVER_REFRESH_INTERNET_STATUS'").toInt(),
                  caso.respostas.filter("STATUS = 901").size());
    }
}

// Nobody at the till: the repeat question answers Sim by itself the first time only; the next
// one waits for the operator, so a failure that comes back every time does not go round forever.
TEST_F(VendaDFeTest, TheRepeatQuestionAnswersByItselfOnlyOnce) {
    const struct {
        const char* nome;
        bool semLink;
        QStringList respostas;
        const char* antes;  // the dialog before each repeat question
    } casos[] = {
        {"the server cannot be reached", true, {}, "ATENÇÃO"},
        {"the document is rejected each time", false, {RejeicaoNCM, RejeicaoNCM}, "NÃO foi emitida"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        rode("delete from DFE_HISTORICO_REJEICAO");
        rode("delete from DFE_MAIN");
        GatilhoFilaTeste gatilho;
        if (caso.semLink) gatilho.feche();
        respostas = caso.respostas;
        QList<int> contagens;
        {
            OperadorRoteirizado roteiro;
            for (int vez = 0; vez < 2; ++vez) {
                roteiro.conduza(TfrmMyTimerDialog::NomeForma, [&caso](QDialog& d) {
                    const QString visto = static_cast<TfrmMyTimerDialog&>(d).logica().titulo() + ": " +
                                          static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
                    EXPECT_TRUE(visto.contains(QString::fromUtf8(caso.antes))) << visto.toStdString();
                    return int(mrOk);
                });
                // A question with a countdown is left to it; one without gets the operator's Não.
                roteiro.conduza(TfrmMyTimerDialog::NomeForma, [&contagens](QDialog& d) {
                    const auto& l = static_cast<TfrmMyTimerDialog&>(d).logica();
                    EXPECT_TRUE(l.mensagem().contains(Repetir)) << l.mensagem().toStdString();
                    contagens << l.segundosContagem();
                    return l.segundosContagem() > 0 ? int(mrYes) : int(mrNo);
                });
            }
            EXPECT_FALSE(DFe_EmitaDocumentoDaVenda(300).emitido);
        }
        EXPECT_EQ(contagens, QList<int>({3, 0}));
    }
}

TEST_F(VendaDFeTest, TheTestEnvironmentIsToldBeforeTheRequest) {
    configDFe().NFCeAmbiente = 1;
    respostas = {Autorizada};
    espereDialogo();
    EXPECT_TRUE(DFe_EmitaDocumentoDaVenda(300).emitido);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith("NFCe em modo TESTE/HOMOLOGAÇÃO: ATENÇÃO\r\rO sistema está configurado para "
                                       "operar em modo TESTE/HOMOLOGAÇÃO."));
}

TEST_F(VendaDFeTest, TheCouponsDocumentIsCancelledAndItsReceiptPrinted) {
    insiraDFe(40, 65, 1, 42, 1000, "14.12.2026 09:00:00");
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = 300 where INDEXFIELD = 40");
    respostas = {"STATUS = 1009"};
    EXPECT_TRUE(DFe_CanceleDocumentoDoCupom(300, QStringLiteral("CLIENTE DESISTIU DA COMPRA")));
    EXPECT_EQ(linha("select MODELO, STATUS, INDEXFIELD_DFE_CANCELAMENTO from DFE_MAIN where INDEXFIELD <> 40"), "659|1009|40");
    EXPECT_EQ(textos.impressos, QStringList{"CANCELAMENTO"});
    // Not registered: the sale's cancellation must not go on.
    rode("delete from DFE_MAIN where INDEXFIELD <> 40");
    respostas = {"STATUS = 909, MENSAGEM_ERRO = 'Rejeição 501: prazo de cancelamento superior'"};
    espereDialogo();
    EXPECT_FALSE(DFe_CanceleDocumentoDoCupom(300, QStringLiteral("CLIENTE DESISTIU DA COMPRA")));
    EXPECT_FALSE(DFe_CanceleDocumentoDoCupom(301, QStringLiteral("CLIENTE DESISTIU DA COMPRA")));  // no document
}

}  // namespace

namespace {

// A sale whose earlier document was issued after the till gave up on it keeps that one: no
// second number is asked for.
TEST_F(VendaDFeTest, AnEarlierDocumentIssuedAfterTheTillGaveUpIsTakenInsteadOfANewOne) {
    insiraDFe(50, 65, 1, 41, 1000, "14.12.2026 09:59:00");
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = 300, TIMEOUT_OWNER = 'PDV01 14/12/2026 09:59:30', "
         "CHAVE_ACESSO = '35261212345678000190650010000000411123456781' where INDEXFIELD = 50");
    const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300);
    EXPECT_TRUE(r.emitido);
    EXPECT_EQ(r.id, 50);
    EXPECT_EQ(r.numero, 41);
    EXPECT_EQ(linha("select count(*) from DFE_MAIN"), "1") << "no second request";
    EXPECT_EQ(linha("select coalesce(TIMEOUT_OWNER, '-') from DFE_MAIN where INDEXFIELD = 50"), "-");
    ASSERT_TRUE(DFe_ConfirmeDocumentoDaVenda(300, r));
    EXPECT_EQ(linha("select NUMERO_COO, SERVER_FLUSH from CUPOM_MAIN where INDEXFIELD = 300"), "41|0");
}

// An earlier document whose outcome is still unknown holds the sale: the till waits for its
// consultation and, when it does not come, tells the operator instead of asking for a number.
TEST_F(VendaDFeTest, AnEarlierDocumentStillUnknownHoldsTheSale) {
    insiraDFe(50, 65, 1, 41, 901, "14.12.2026 09:59:00");
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = 300, TIMEOUT_OWNER = 'PDV01 14/12/2026 09:59:30' where INDEXFIELD = 50");
    espereDialogo();
    const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(300);
    EXPECT_FALSE(r.emitido);
    EXPECT_EQ(r.id, 0);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].contains("O documento anterior desta venda (número 41) ainda não teve sua situação confirmada"))
        << dialogos[0].toStdString();
    EXPECT_EQ(linha("select count(*) from DFE_MAIN"), "1") << "no second request";
    // Off-line, the sale goes on: the earlier one, if authorised, is cancelled by the spooler.
}

}  // namespace
