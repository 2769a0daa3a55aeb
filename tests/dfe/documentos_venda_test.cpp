// The documents of one sale: a new number waits for an earlier document whose outcome is unknown,
// a document issued after its station gave up on it is taken back by its sale or cancelled by
// the spooler, a restarted server consults the sends its previous run left, and the XML columns
// keep UTF-8 while older Windows-1252 rows stay readable.
#include "spooler_base.h"

#include "dfe/spooler/interno_spooler.h"

#include "common/codec.h"
#include "dfe/fila/documentos_sem_venda_dfe.h"
#include "dfe/fila/documentos_venda_dfe.h"

namespace {

class DocumentosVendaTest : public SpoolerBase {
protected:
    // The rows below take their IDs by hand: the queue's own IDs come after them.
    void SetUp() override {
        SpoolerBase::SetUp();
        rode(QStringLiteral("set generator DFE_MAIN_G1 to 1000"));
    }
    // A sale's coupon: temporary (NUMERO_COO -1) or kept under `numero`.
    void cupom(int32_t id, int32_t numero = -1) {
        rode(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, CLIENTE_COD, CLIENTE_CODPEMU, TOTAL, NUMERO_COO, SERVER_FLUSH) "
                            "values (%1, 0, 0, 8, %2, %3)")
                 .arg(id)
                 .arg(numero)
                 .arg(numero > 0 ? 0 : -1));
    }
    // A document of the coupon at a status, with its number and key, and a TIMEOUT_OWNER.
    void daVenda(int32_t id, int32_t cupomId, int status, int numero, const QString& dono = {}, int tipoEmissao = 1) {
        documento(id, 65, status, 5, numero, tipoEmissao);
        campo(id, QStringLiteral("INDEXFIELD_CUPOM_MAIN"), cupomId);
        if (numero > 0)
            campo(id, QStringLiteral("CHAVE_ACESSO"),
                  QStringLiteral("3512261234567800019965001%1112345678").arg(numero, 9, 10, QChar('0')) + u'0');
        campo(id, QStringLiteral("PROTOCOLO_AUTORIZACAO"), QStringLiteral("135260000000001"));
        if (!dono.isEmpty()) campo(id, QStringLiteral("TIMEOUT_OWNER"), dono);
        // A send under way is this spooler's, begun by this run.
        if (status == StatusDFe::Emitindo) campo(id, QStringLiteral("SPOOLER_DATAHORA_INICIO"), spooler_dfe::inicieDocumento(id));
    }
    int cancelamentosDe(int32_t id) {
        return valor(QStringLiteral("select count(*) from DFE_MAIN where INDEXFIELD_DFE_CANCELAMENTO = %1").arg(id)).toInt();
    }
};

const QString Dono = QStringLiteral("PDV01") + QChar(0xFE) + QStringLiteral("15/12/2026 09:59:00");

// A first number for a sale waits while an earlier document of the same sale may still be
// authorised: the request ends at once without a number and the earlier one is consulted now.
TEST_F(DocumentosVendaTest, ANewNumberWaitsForTheSalesEarlierDocument) {
    const struct {
        const char* caso;
        int statusAnterior;
        int numeroAnterior;
        QString dono;
        int tipoEmissao;
        int statusNovo;
        bool consultado;
    } casos[] = {
        {"timed out", 901, 7, Dono, 1, 904, true},
        {"still being sent", 11, 7, {}, 1, 904, false},
        {"issued after the station gave up", 1000, 7, Dono, 1, 904, false},
        {"issued, found by the consultation of a time-out", 1000, 7, {}, 1, 904, false},
        {"rejected, number free", 902, 7, {}, 1, 11, false},
        {"ended without a number", 904, 0, Dono, 1, 11, false},
        {"off-line goes on", 901, 7, Dono, 9, 1001, false},
    };
    int32_t id = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int32_t venda = 300 + id;
        cupom(venda);
        const int32_t anterior = id++, novo = id++;
        daVenda(anterior, venda, c.statusAnterior, c.numeroAnterior, c.dono);
        documento(novo, 65, 0, 5, 0, c.tipoEmissao);
        campo(novo, QStringLiteral("INDEXFIELD_CUPOM_MAIN"), venda);
        transmissor.chamadas.clear();
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        const DadosDFe d = linha(novo);
        EXPECT_EQ(d.STATUS, c.statusNovo);
        if (c.statusNovo == 904) {
            EXPECT_EQ(d.NUMERONF, 0);
            EXPECT_TRUE(d.MENSAGEM_ERRO.contains(QStringLiteral("(ID %1, número %2)").arg(anterior).arg(c.numeroAnterior)))
                << d.MENSAGEM_ERRO.toStdString();
        }
        bool consultou = false;
        for (const QStringList& a : transmissor.chamadas)
            consultou = consultou || a.mid(2, 2) == QStringList{QStringLiteral("/CON"), QStringLiteral("/NFCE:%1").arg(anterior)};
        EXPECT_EQ(consultou, c.consultado);
        rode(QStringLiteral("update DFE_MAIN set STATUS = 1009 where INDEXFIELD in (%1, %2)").arg(anterior).arg(novo));
    }
}

// A number given up while the authority did not know its key (902, or 903 once another document
// took it over) is asked about on every time-out pass until the authority's limit to cancel it,
// counted on the database server's clock, is past. Authorised 6 minutes after its send, its sale
// gone on with another document, it is cancelled in that same pass, well inside the limit. A
// final answer of the authority, a key never sent, another spooler's row or a limit past is not
// asked about.
TEST_F(DocumentosVendaTest, AKeyTheAuthorityDidNotKnowIsAskedAboutUntilItsCancellationLimit) {
    const QString desconhecida = QStringLiteral("Rejeição 217: NF-e não consta na base de dados da SEFAZ");
    const struct {
        int id, modelo, status, idade;
        QString mensagem;
        const char* spooler;
    } casos[] = {
        {1, 65, 902, 6 * 60, desconhecida, "SERVIDOR01"},
        {2, 65, 903, 10 * 60, desconhecida, "SERVIDOR01"},
        {3, 65, 902, 5 * 60, QStringLiteral("Rejeição 778: NCM inexistente"), "SERVIDOR01"},
        {4, 65, 902, 31 * 60, desconhecida, "SERVIDOR01"},
        {5, 55, 902, 2 * 3600, desconhecida, "SERVIDOR01"},
        {6, 65, 902, 60, desconhecida, "OUTRO"},
        {7, 65, 911, 60, desconhecida, "SERVIDOR01"},
        {8, 65, 902, 60, QStringLiteral("Documento nunca transmitido à SEFAZ: ") + desconhecida, "SERVIDOR01"},
    };
    cupom(300, 99);  // the sale closed with another document, number 99
    for (const auto& c : casos) {
        documento(c.id, c.modelo, c.status, c.idade, 40 + c.id);
        campo(c.id, QStringLiteral("INDEXFIELD_CUPOM_MAIN"), 300);
        campo(c.id, QStringLiteral("MENSAGEM_ERRO"), c.mensagem);
        campo(c.id, QStringLiteral("NOME_SPOOLER"), QString::fromLatin1(c.spooler));
        campo(c.id, QStringLiteral("CHAVE_ACESSO"),
              QStringLiteral("3512261234567800019965001%1112345678").arg(40 + c.id, 9, 10, QChar('0')) + u'0');
    }
    campo(1, QStringLiteral("TIMEOUT_OWNER"), Dono);
    // The authority got round to the first one's key.
    transmissor.resposta = [](const QStringList& a) {
        if (a.mid(2, 2) != QStringList{QStringLiteral("/CON"), QStringLiteral("/NFCE:1")}) return;
        DFe_AtualizeCampo(1, QStringLiteral("PROTOCOLO_AUTORIZACAO"), QStringLiteral("135260000000001"));
        DFe_AtualizeCampo(1, QStringLiteral("STATUS"), StatusDFe::Emitido);
    };
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
    EXPECT_EQ(transmissor.operacoes(), (QStringList{"/CON /NFCE:1", "/CON /NFCE:2", "/CON /NFE:5"}));
    EXPECT_EQ(linha(1).STATUS, StatusDFe::Emitido);
    EXPECT_EQ(cancelamentosDe(1), 1) << "cancelled in the pass that found it";
    // The others are asked again at the next pass; the authorised one no longer.
    transmissor.chamadas.clear();
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
    EXPECT_EQ(transmissor.operacoes(), (QStringList{"/CON /NFCE:2", "/CON /NFE:5"}));
    EXPECT_EQ(cancelamentosDe(1), 1);
}

// The spooler's time-out pass cancels, once, each issued document its station gave up on whose
// sale did not keep it; one the sale kept, or one never given up, stays.
TEST_F(DocumentosVendaTest, ADocumentWithoutItsSaleIsCancelledOnce) {
    cupom(300);
    daVenda(1, 300, 1000, 7, Dono);  // the sale was reopened: its temporary coupon never took it
    cupom(301, 8);
    daVenda(2, 301, 1000, 8, Dono);  // taken back by its sale
    cupom(302);
    daVenda(3, 302, 1000, 9);  // issued and waited for: its station confirms it
    cupom(303);
    daVenda(4, 303, 1001, 10, Dono, 9);  // off-line, not yet sent
    // Found issued by the consultation of a transmitter's time-out, nobody gave it up: its sale
    // closed with another document, or went with its temporary coupon.
    cupom(304, 12);
    daVenda(5, 304, 1000, 11);
    rode("insert into CUPOM_MAIN_TIMEOUT (INDEXFIELD, CLIENTE_COD, CLIENTE_CODPEMU) values (305, 0, 0)");
    daVenda(6, 304, 1000, 13);
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = null, INDEXFIELD_CUPOM_MAIN_TIMEOUT = 305 where INDEXFIELD = 6");
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
    EXPECT_EQ(cancelamentosDe(1), 1);
    EXPECT_EQ(cancelamentosDe(2), 0);
    EXPECT_EQ(cancelamentosDe(3), 0);
    EXPECT_EQ(cancelamentosDe(4), 1);
    EXPECT_EQ(cancelamentosDe(5), 1);
    EXPECT_EQ(cancelamentosDe(6), 1);
    const QString c1 = valor("select STATUS || '|' || MODELO || '|' || NUMERONF || '|' || CHAVE_ACESSO || '|' || "
                             "PROTOCOLO_AUTORIZACAO from DFE_MAIN where INDEXFIELD_DFE_CANCELAMENTO = 1");
    EXPECT_EQ(c1, QStringLiteral("0|659|7|") + linha(1).CHAVE_ACESSO + QStringLiteral("|135260000000001"));
    EXPECT_EQ(valor("select STATUS from DFE_MAIN where INDEXFIELD_DFE_CANCELAMENTO = 4"), "91001");
    EXPECT_TRUE(DFe_DonoMarcadoParaCancelamento(linha(1).TIMEOUT_OWNER));
    EXPECT_EQ(QString::fromLatin1(valor("select XML_PEDIDO from DFE_MAIN where INDEXFIELD_DFE_CANCELAMENTO = 1").toLatin1()),
              QString::fromLatin1(JustificativaDocumentoSemVenda));
    // Never a second one while the first is under way.
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
    EXPECT_EQ(cancelamentosDe(1), 1);
    // Nor once it failed three times.
    rode("update DFE_MAIN set STATUS = 909 where INDEXFIELD_DFE_CANCELAMENTO = 1");
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
    EXPECT_EQ(cancelamentosDe(1), 2);
    rode("update DFE_MAIN set STATUS = 909 where INDEXFIELD_DFE_CANCELAMENTO = 1");
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
    rode("update DFE_MAIN set STATUS = 909 where INDEXFIELD_DFE_CANCELAMENTO = 1");
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
    EXPECT_EQ(cancelamentosDe(1), 3);
}

// The clock set back an hour and minutes: the on-line pass still looks for documents without a
// sale ten seconds after its last look, instead of waiting out the step.
TEST_F(DocumentosVendaTest, AClockSetBackDoesNotStopTheLookForDocumentsWithoutASale) {
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    relogio.ajuste(relogio.agora().addSecs(-3900));
    cupom(300);
    daVenda(1, 300, 1000, 7, Dono);
    relogio.avance(5000);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(cancelamentosDe(1), 0) << "within ten seconds of the last look";
    relogio.avance(6000);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
    EXPECT_EQ(cancelamentosDe(1), 1);
}

// The clock set back an hour and minutes between two requests of a sale whose earlier document
// timed out: that document is consulted again once the last consultation's time is over, not an
// hour later.
TEST_F(DocumentosVendaTest, AClockSetBackDoesNotHoldBackTheConsultationOfASalesEarlierDocument) {
    cupom(300);
    daVenda(41, 300, 901, 7, Dono);  // an ID no other test consults: the run keeps its last consultation
    const auto peca = [&](int32_t novo) {
        documento(novo, 65, 0, 5, 0);
        campo(novo, QStringLiteral("INDEXFIELD_CUPOM_MAIN"), 300);
        transmissor.chamadas.clear();
        spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::OnLine);
        EXPECT_EQ(linha(novo).STATUS, 904);
        campo(41, QStringLiteral("STATUS"), 901);  // the consultation found no answer
        for (const QStringList& a : transmissor.chamadas)
            if (a.mid(2, 2) == QStringList{QStringLiteral("/CON"), QStringLiteral("/NFCE:41")}) return true;
        return false;
    };
    EXPECT_TRUE(peca(42));
    relogio.ajuste(relogio.agora().addSecs(-3900));
    relogio.avance(30 * 1000);
    EXPECT_FALSE(peca(43)) << "its consultation may still be running";
    relogio.avance(31 * 1000);
    EXPECT_TRUE(peca(44));
}

// What became of a document's cancellations, the one reading both the spooler (documents without a
// sale) and the station's recovery go by: done once it points to a registered one, under way while
// any is neither registered nor refused, refused when all ended 904 or 909, and given up after
// three refusals.
TEST_F(DocumentosVendaTest, TheCancellationsOfADocumentAreDoneUnderWayOrRefused) {
    using S = CancelamentosDFe::Situacao;
    struct Caso {
        const char* nome;
        QList<int> cancelamentos;  // statuses of the rows pointing to the document
        int apontado;              // status of the cancellation it points to (0: none)
        S situacao;
        int recusas;
        bool podePedir;
    } casos[] = {
        {"none", {}, 0, S::Nenhum, 0, true},
        {"queued", {0}, 0, S::EmAndamento, 0, false},
        {"being sent", {10}, 0, S::EmAndamento, 0, false},
        {"sent", {11}, 0, S::EmAndamento, 0, false},
        {"refused by the SAT or the authority", {909}, 0, S::Recusado, 1, true},
        {"never answered", {904}, 0, S::Recusado, 1, true},
        {"refused twice", {909, 904}, 0, S::Recusado, 2, true},
        {"refused, then asked again", {909, 10}, 0, S::EmAndamento, 1, false},
        {"refused three times", {909, 909, 909}, 0, S::Recusado, 3, false},
        {"in contingency", {91001}, 0, S::EmAndamento, 0, false},
        {"done by the SAT", {}, 1009, S::Feito, 0, false},
        {"done by the transmitter", {909}, 91009, S::Feito, 1, false},
        {"done off-line", {}, 91001, S::Feito, 0, false},
        {"pointed to, not registered yet", {}, 11, S::EmAndamento, 0, false},
    };
    int32_t id = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int32_t doc = id++;
        cupom(100 + doc);
        daVenda(doc, 100 + doc, 1000, doc);
        for (int status : c.cancelamentos) {
            documento(id, 659, status, 5, doc);
            campo(id, QStringLiteral("INDEXFIELD_DFE_CANCELAMENTO"), doc);
            ++id;
        }
        if (c.apontado) {
            documento(id, 659, c.apontado, 5, doc);
            campo(doc, QStringLiteral("INDEXFIELD_DFE_CANCELAMENTO"), id);
            ++id;
        }
        const CancelamentosDFe r = DFe_SituacaoCancelamentos(doc);
        EXPECT_EQ(int(r.situacao), int(c.situacao));
        EXPECT_EQ(r.recusas, c.recusas);
        EXPECT_EQ(r.podePedir(), c.podePedir);
        EXPECT_EQ(r.desistiu(), c.recusas >= 3 && c.situacao == S::Recusado);
    }
    EXPECT_EQ(int(DFe_SituacaoCancelamentos(9999).situacao), int(S::Erro)) << "a document not found";
}

// The station takes back an issued document it had given up on, unless the spooler took it for
// its cancellation first; whichever comes first wins, the other finds the row changed.
TEST_F(DocumentosVendaTest, TheSaleTakesBackItsDocumentOrTheSpoolerCancelsItNeverBoth) {
    cupom(300);
    daVenda(1, 300, 1000, 7, Dono);
    DocumentoAnteriorVendaDFe d;
    ASSERT_EQ(DFe_SituacaoAnteriorDaVenda(300, TipoDFe::NFCe, 0, d), SituacaoAnteriorVendaDFe::Autorizado);
    EXPECT_EQ(d.id, 1);
    EXPECT_EQ(d.numero, 7);
    EXPECT_TRUE(DFe_AssumaDocumentoDaVenda(d, 300));
    EXPECT_EQ(linha(1).TIMEOUT_OWNER, QString());
    EXPECT_FALSE(DFe_AssumaDocumentoDaVenda(d, 300)) << "taken once";
    rode("update CUPOM_MAIN set NUMERO_COO = 7, SERVER_FLUSH = 0 where INDEXFIELD = 300");
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
    EXPECT_EQ(cancelamentosDe(1), 0);

    cupom(301);
    daVenda(2, 301, 1000, 8, Dono);
    DocumentoAnteriorVendaDFe lido;
    ASSERT_EQ(DFe_SituacaoAnteriorDaVenda(301, TipoDFe::NFCe, 0, lido), SituacaoAnteriorVendaDFe::Autorizado);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
    EXPECT_EQ(cancelamentosDe(2), 1);
    EXPECT_FALSE(DFe_AssumaDocumentoDaVenda(lido, 301)) << "the spooler took it first";
    EXPECT_EQ(DFe_SituacaoAnteriorDaVenda(301, TipoDFe::NFCe, 0, lido), SituacaoAnteriorVendaDFe::Nenhum);

    // Found issued by the consultation of a transmitter's time-out while its sale still waits:
    // the sale's, never the spooler's to cancel; once the sale kept it, still not.
    cupom(303);
    daVenda(4, 303, 1000, 10);
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
    EXPECT_EQ(cancelamentosDe(4), 0);
    ASSERT_EQ(DFe_SituacaoAnteriorDaVenda(303, TipoDFe::NFCe, 0, lido), SituacaoAnteriorVendaDFe::Autorizado);
    EXPECT_EQ(lido.id, 4);
    EXPECT_TRUE(DFe_AssumaDocumentoDaVenda(lido, 303));
    rode("update CUPOM_MAIN set NUMERO_COO = 10, SERVER_FLUSH = 0 where INDEXFIELD = 303");
    spooler.DFe_Spooler_OrganizaFila(TipoFilaDFe::TimeOut);
    EXPECT_EQ(cancelamentosDe(4), 0);

    // Unknown outcome: numbered and timed out, or numbered and still at the spooler.
    cupom(302);
    daVenda(3, 302, 901, 9, Dono);
    EXPECT_EQ(DFe_SituacaoAnteriorDaVenda(302, TipoDFe::NFCe, 0, lido), SituacaoAnteriorVendaDFe::Desconhecido);
    EXPECT_EQ(DFe_SituacaoAnteriorDaVenda(302, TipoDFe::NFCe, 3, lido), SituacaoAnteriorVendaDFe::Nenhum);
    // Moved to the coupon's time-out copy, still the same sale's.
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN = null where INDEXFIELD = 3");
    rode("insert into CUPOM_MAIN_TIMEOUT (INDEXFIELD, CLIENTE_COD, CLIENTE_CODPEMU) values (302, 0, 0)");
    rode("update DFE_MAIN set INDEXFIELD_CUPOM_MAIN_TIMEOUT = 302 where INDEXFIELD = 3");
    EXPECT_EQ(DFe_SituacaoAnteriorDaVenda(302, TipoDFe::NFCe, 0, lido), SituacaoAnteriorVendaDFe::Desconhecido);
}

// A server started again: its sends left at 11 lost their transmitter with the previous run.
TEST_F(DocumentosVendaTest, ARestartedServerConsultsTheSendsItsPreviousRunLeft) {
    documento(1, 65, 11, 5, 7);
    documento(2, 65, 11, 5, 8, 9);
    documento(3, 65, 11, 5, 9);
    rode("update DFE_MAIN set NOME_SPOOLER = 'OUTRO' where INDEXFIELD = 3");
    EXPECT_EQ(spooler.DFe_Spooler_RetomeEnviosInterrompidos(), 2);
    EXPECT_EQ(linha(1).STATUS, 901);
    EXPECT_FALSE(linha(1).TIMEOUT_OWNER.isEmpty());
    EXPECT_EQ(linha(2).STATUS, 1001);
    EXPECT_EQ(linha(3).STATUS, 11) << "another spooler's";
}

// The XML columns hold the UTF-8 that was signed; rows written before in Windows-1252 read as
// they always did.
TEST_F(DocumentosVendaTest, TheXMLIsKeptAsUTF8AndOlderRowsStayReadable) {
    documento(1, 65, 10);
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xProd>AÇÃO É ÓLEO</xProd>");
    campo(1, QStringLiteral("XML_PEDIDO"), xml);
    campo(1, QStringLiteral("XML_RETORNO"), xml);
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select XML_PEDIDO, XML_RETORNO from DFE_MAIN where INDEXFIELD = 1"));
    ASSERT_TRUE(BD().FB_OpenQuery(*q) && !q->eof());
    EXPECT_EQ(q->campo(QStringLiteral("XML_PEDIDO")).bytes(), xml.toUtf8());
    EXPECT_EQ(q->campo(QStringLiteral("XML_RETORNO")).bytes(), xml.toUtf8());
    q->feche();
    t->confirme();
    EXPECT_EQ(linha(1).XML_PEDIDO, xml);
    EXPECT_EQ(linha(1).XML_RETORNO, xml);

    documento(2, 65, 1000);
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("update DFE_MAIN set XML_RETORNO = :X where INDEXFIELD = 2"));
    q->parametro(QStringLiteral("X"), Codec::paraWin1252(xml));
    ASSERT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
    EXPECT_EQ(linha(2).XML_RETORNO, xml);
}

}  // namespace
