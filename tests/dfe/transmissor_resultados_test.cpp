#include "dfe/transmissor_teste.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/codec.h"
#include "dfe/fila/auxiliares_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/spooler/transmissor_spooler.h"
#include "dfe/transmissor/respostas_sefaz.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/relogio.h"
#include "support/espera_teste.h"
#include "support/operador_roteirizado.h"

#include <QProcess>
#include <QRegularExpression>

#include <thread>

using namespace TransmissorTeste;

namespace {

class TransmissorResultados : public Estacao {};

}  // namespace

TEST(TransmissorLinha, CommandLinesOfTheSpoolerAndTheBreakThread) {
    ParametrosTransmissor p;
    QString erro;
    // All in one text, as a shell-less start may hand it, with a quoted file holding a blank.
    ASSERT_TRUE(InterpreteLinhaTransmissor({QStringLiteral("/CONFIG:\"/tmp/a b/NFCe_77.conf\" /TIMEOUT:25000 /ENV /NFCE:15")},
                                           p, erro));
    EXPECT_EQ(p.arquivoConfiguracao, QStringLiteral("/tmp/a b/NFCe_77.conf"));
    EXPECT_EQ(p.tempoLimiteMs, 25000);
    EXPECT_EQ(p.operacao, OperacaoTransmissor::Enviar);
    EXPECT_EQ(p.id, 15);
    EXPECT_FALSE(p.nfe);
    ASSERT_TRUE(InterpreteLinhaTransmissor({QStringLiteral("/CONFIG:\"c.conf\""), QStringLiteral("/TIMEOUT:60000"),
                                            QStringLiteral("/INU-QUEBRA"), QStringLiteral("/NFCE:3"),
                                            QStringLiteral("/SERIE:1"), QStringLiteral("/NUMERONF:57")},
                                           p, erro));
    EXPECT_EQ(p.operacao, OperacaoTransmissor::InutilizarQuebra);
    EXPECT_EQ(p.serie, 1);
    EXPECT_EQ(p.numero, 57);
    ASSERT_TRUE(InterpreteLinhaTransmissor(
        {QStringLiteral("/CONFIG:\"c.conf\" /TIMEOUT:60000 /CON-QUEBRA /NFCE:4 /CHAVE_ACESSO:35261212345678000195650010000000421102030405")},
        p, erro));
    EXPECT_EQ(p.operacao, OperacaoTransmissor::ConsultarQuebra);
    EXPECT_EQ(p.chave, QStringLiteral("35261212345678000195650010000000421102030405"));
    ASSERT_TRUE(InterpreteLinhaTransmissor({QStringLiteral("/CONFIG:\"c.conf\" /TIMEOUT:50000 /CAN /NFE:9")}, p, erro));
    EXPECT_EQ(p.operacao, OperacaoTransmissor::Cancelar);
    EXPECT_TRUE(p.nfe);
    ASSERT_TRUE(InterpreteLinhaTransmissor({QStringLiteral("/CONFIG:\"c.conf\" /TIMEOUT:50000 /CON /NFCE:9")}, p, erro));
    EXPECT_EQ(p.operacao, OperacaoTransmissor::Consultar);

    // The secure-invoice send names its document on the operation; the revision names none.
    ASSERT_TRUE(InterpreteLinhaTransmissor({QStringLiteral("/CONFIG:\"c.conf\" /ENV-NOTASEGURA:15")}, p, erro));
    EXPECT_EQ(p.operacao, OperacaoTransmissor::NotaSegura);
    EXPECT_EQ(p.id, 15);
    ASSERT_TRUE(InterpreteLinhaTransmissor({QStringLiteral("/CONFIG:\"c.conf\""), QStringLiteral("/REV-CFOP")}, p, erro));
    EXPECT_EQ(p.operacao, OperacaoTransmissor::RevisaoCFOP);
    EXPECT_FALSE(InterpreteLinhaTransmissor({QStringLiteral("/CONFIG:\"c.conf\" /ENV-NOTASEGURA:")}, p, erro));
    EXPECT_FALSE(InterpreteLinhaTransmissor({QStringLiteral("/REV-CFOP")}, p, erro));

    EXPECT_FALSE(InterpreteLinhaTransmissor({QStringLiteral("/CONFIG:\"c.conf\" /ENV")}, p, erro));
    EXPECT_FALSE(InterpreteLinhaTransmissor({QStringLiteral("/ENV /NFCE:3")}, p, erro));
    EXPECT_FALSE(InterpreteLinhaTransmissor({QStringLiteral("/CONFIG:\"c.conf\" /NFCE:3")}, p, erro));
}

TEST_F(TransmissorResultados, EverySendOutcomeHasItsStatus) {
    struct Caso {
        const char* nome;
        int tpEmis;
        std::function<void(SefazRoteirizada&, const QString&)> roteiro;
        int status;
        bool autorizado;
    };
    const auto aut = [](int cStat) {
        return [cStat](SefazRoteirizada& s, const QString& ch) { s.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(ch, cStat)); };
    };
    const std::vector<Caso> casos = {
        {"autorizado", 1, aut(100), StatusDFe::Emitido, true},
        {"autorizado fora de prazo", 1, aut(150), StatusDFe::Emitido, true},
        {"denegado", 1, aut(302), StatusDFe::UsoDenegado, true},
        {"denegado, emitente irregular", 1, aut(110), StatusDFe::UsoDenegado, true},
        {"denegado, emitente irregular 301", 1, aut(301), StatusDFe::UsoDenegado, true},
        {"rejeitado", 1, aut(778), StatusDFe::RejeitadoNaoConsumida, false},
        {"lote rejeitado", 1, aut(225), StatusDFe::RejeitadoNaoConsumida, false},
        {"duplicidade, consulta autorizada", 1,
         [](SefazRoteirizada& s, const QString& ch) {
             s.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(ch, 204));
             s.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(ch, 100));
         },
         StatusDFe::Emitido, true},
        {"duplicidade, consulta autorizada fora de prazo", 1,
         [](SefazRoteirizada& s, const QString& ch) {
             s.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(ch, 204));
             s.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(ch, 150));
         },
         StatusDFe::Emitido, true},
        {"numero de outra chave", 1,
         [](SefazRoteirizada& s, const QString& ch) {
             s.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(ch, 539));
             s.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(ch, 217));
         },
         StatusDFe::RejeitadoConsumida, false},
        {"duplicidade sem consulta", 1,
         [](SefazRoteirizada& s, const QString& ch) {
             s.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(ch, 539));
             s.respostas["NFeConsultaProtocolo4"] << semResposta();
         },
         StatusDFe::TimeOut, false},
        {"sem conexao", 1, [](SefazRoteirizada& s, const QString&) { s.respostas["NFeAutorizacao4"] << semConexao(); },
         StatusDFe::SemConexaoSefaz, false},
        {"sem resposta", 1, [](SefazRoteirizada& s, const QString&) { s.respostas["NFeAutorizacao4"] << semResposta(); },
         StatusDFe::TimeOut, false},
        // Another content's digest: not this document's protocol, and the consultation says
        // nothing more.
        {"digVal de outro documento", 1,
         [](SefazRoteirizada& s, const QString& ch) {
             s.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(ch, 100).replace(
                 QStringLiteral("</nProt>"), QStringLiteral("</nProt><digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal>")));
             s.respostas["NFeConsultaProtocolo4"] << semResposta();
         },
         StatusDFe::TimeOut, false},
        {"resposta ilegivel", 1,
         [](SefazRoteirizada& s, const QString&) {
             s.respostas["NFeAutorizacao4"] << respondida(QStringLiteral("<html>erro interno</html>"), 500);
         },
         StatusDFe::TimeOut, false},
        {"contingencia autorizada", 9, aut(100), StatusDFe::ContingenciaTransmitido, true},
        {"contingencia autorizada fora de prazo", 9, aut(150), StatusDFe::ContingenciaTransmitido, true},
        {"contingencia rejeitada", 9, aut(778), StatusDFe::ContingenciaRejeitado, false},
        {"contingencia sem conexao", 9,
         [](SefazRoteirizada& s, const QString&) { s.respostas["NFeAutorizacao4"] << semConexao(); },
         StatusDFe::EmitidoContingencia, false},
    };
    int32_t id = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sefaz = SefazRoteirizada();
        insiraDocumento(++id, StatusDFe::Emitindo, c.tpEmis);
        c.roteiro(sefaz, chave);
        EXPECT_EQ(transmita(argumentos("/ENV", id)), SaidaTransmissor::ResultadoGravado);
        const DadosDFe d = dados(id);
        EXPECT_EQ(d.STATUS, c.status);
        EXPECT_TRUE(d.SPOOLER_DATAHORA_FIM.isValid());
        EXPECT_EQ(d.CHAVE_ACESSO, chave);
        if (c.autorizado) {
            EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, QStringLiteral("135260000000042"));
            EXPECT_TRUE(d.XML_RETORNO.contains(QLatin1String("<nfeProc")));
            const QStringList dadosXml = bibliotecaDFe().ReturnDadosXml(d.XML_RETORNO);
            EXPECT_TRUE(dadosXml.contains(QStringLiteral("NFE.PROCNFE.DHRECBTO=2026-12-14T10:11:12-03:00")));
            EXPECT_TRUE(dadosXml.contains(QStringLiteral("NFE.IDE.NNF=42")));
        } else {
            EXPECT_TRUE(d.XML_RETORNO.isEmpty());
            EXPECT_FALSE(d.MENSAGEM_ERRO.isEmpty());
        }
        // The signed document itself went out, inside enviNFe.
        ASSERT_FALSE(sefaz.envelopes.isEmpty());
        EXPECT_TRUE(sefaz.envelopes.first().contains("<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"));
        EXPECT_TRUE(sefaz.envelopes.first().contains("<indSinc>1</indSinc>"));
        EXPECT_TRUE(sefaz.envelopes.first().contains("<Signature"));
    }
    EXPECT_TRUE(sefaz.acAnunciada.endsWith(QLatin1String("CERTIFICADOS/ac-sefaz.pem")));
}

TEST_F(TransmissorResultados, RejectionMessageCarriesTheAuthoritysReasonAndTheRejectionIsCounted) {
    insiraDocumento(7, StatusDFe::Emitindo);
    sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(chave, 778));
    transmita(argumentos("/ENV", 7));
    EXPECT_EQ(dados(7).MENSAGEM_ERRO, QStringLiteral("Rejeição 778: Motivo 778"));
    // The history the sale closing counts before it offers to issue again.
    EXPECT_EQ(linha(QStringLiteral("select INDEXFIELD_DFE_MAIN, ORIGEM, CHAVE_ACESSO, REJEICAO, MENSAGEM from "
                                   "DFE_HISTORICO_REJEICAO")),
              QStringLiteral("7|0|") + chave + QStringLiteral("|778|Motivo 778"));
    EXPECT_EQ(DFe_VerifiqueLimiteRejeicao(778), 1);
    // An authorised document and an unanswered send are no rejections.
    insiraDocumento(17, StatusDFe::Emitindo, 1, 43);
    sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(chave, 100));
    transmita(argumentos("/ENV", 17));
    insiraDocumento(18, StatusDFe::Emitindo, 1, 44);
    sefaz.respostas["NFeAutorizacao4"] << semResposta();
    transmita(argumentos("/ENV", 18));
    EXPECT_EQ(linha(QStringLiteral("select count(*) from DFE_HISTORICO_REJEICAO")), QStringLiteral("1"));
}

// Three documents rejected 704 (the issue time late) within minutes: a till whose clock is an
// hour behind the server's, or an hour ahead, counts them all the same and is told the limit is
// reached, so it offers no fourth try.
TEST_F(TransmissorResultados, TheRejectionLimitHoldsWhateverTheTillsClock) {
    for (int i = 0; i < 3; ++i) {
        insiraDocumento(30 + i, StatusDFe::Emitindo, 1, 60 + i);
        sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(chave, 704));
        transmita(argumentos("/ENV", 30 + i));
        EXPECT_EQ(dados(30 + i).MENSAGEM_ERRO, QStringLiteral("Rejeição 704: Motivo 704"));
    }
    for (const int passo : {-3600, -3900, 3600}) {
        SCOPED_TRACE(passo);
        RelogioFixo relogioDoPDV(QDateTime::currentDateTime().addSecs(passo));
        instaleRelogio(&relogioDoPDV);
        OperadorRoteirizado operador;
        QString texto;
        operador.conduza(TfrmMyTimerDialog::NomeForma, [&](QDialog& d) {
            texto = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
        EXPECT_EQ(DFe_VerifiqueLimiteRejeicao(704), 3);
        instaleRelogio(nullptr);
        EXPECT_TRUE(texto.startsWith("Você já obteve a rejeição (704) 3 vezes no intervalo de uma hora.")) << texto.toStdString();
    }
}

// The end of the work is stamped on the database server's clock, the one the request carries: a
// transmitter whose clock is an hour ahead or behind stamps the same moment.
TEST_F(TransmissorResultados, TheEndIsStampedOnTheDatabaseServersClock) {
    int32_t id = 50;
    for (const int passo : {3600, -3600}) {
        SCOPED_TRACE(passo);
        RelogioFixo relogioDoTransmissor(QDateTime::currentDateTime().addSecs(passo));
        instaleRelogio(&relogioDoTransmissor);
        insiraDocumento(++id, StatusDFe::Emitindo);
        sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(chave, 100));
        const QDateTime antes = MomentoServidorTeste();
        EXPECT_EQ(transmita(argumentos("/ENV", id)), SaidaTransmissor::ResultadoGravado);
        instaleRelogio(nullptr);
        EXPECT_EQ(dados(id).STATUS, StatusDFe::Emitido);
        EXPECT_TRUE(NoRelogioDoServidorTeste(dados(id).SPOOLER_DATAHORA_FIM, antes));
    }
}

TEST_F(TransmissorResultados, ConsultationAfterATimeOut) {
    insiraDocumento(8, StatusDFe::TimeOut);
    sefaz.respostas["NFeConsultaProtocolo4"] << semConexao();
    EXPECT_EQ(transmita(argumentos("/CON", 8)), SaidaTransmissor::ResultadoGravado);
    EXPECT_EQ(status(8), StatusDFe::TimeOut);  // nothing known: left for the next pass
    EXPECT_FALSE(dados(8).MENSAGEM_ERRO.isEmpty());

    sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(chave, 100));
    transmita(argumentos("/CON", 8));
    EXPECT_EQ(status(8), StatusDFe::Emitido);
    EXPECT_EQ(dados(8).PROTOCOLO_AUTORIZACAO, QStringLiteral("135260000000042"));
    EXPECT_TRUE(sefaz.envelopes.last().contains("<chNFe>" + chave.toLatin1() + "</chNFe>"));

    insiraDocumento(9, StatusDFe::TimeOut, 1, 43);
    sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(chave, 217));
    transmita(argumentos("/CON", 9));
    EXPECT_EQ(status(9), StatusDFe::RejeitadoNaoConsumida);
}

TEST_F(TransmissorResultados, ARowNumberedButNeverSignedIsConsultedByTheKeyItsNumberGives) {
    // A spooler killed after numbering, before it wrote the key, leaves the station's request
    // with its placeholders; the time-out pass then has it consulted. The configuration names no
    // UF (the station's company data missing): the authority is the one of the key.
    DFeTeste::NFCe n;
    n.numero = 999999999;
    const QString pedido = DFe_MarqueNumeracaoPendente(n.xml(), n.chaveCalculada());
    n.numero = 42;
    const QString chaveDoNumero = n.chaveCalculada();
    QFile conf(pasta() + QStringLiteral("sem-uf.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("Ambiente=2\r\nCNPJ=12345678000195\r\nUF=\r\nArquivoServidoresHom=NFCE/nfceServidoresHom.ini\r\n"
                              "NomeCertificado=%1\r\n")
                   .arg(QString::fromLatin1(CertificadosTeste::Sujeito))
                   .toLatin1());
    conf.close();
    const auto insira = [&](int32_t id, int tpEmis, const QString& xmlPedido) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral(
            "insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, SOLICITACAO_ESTACAO, "
            "SOLICITACAO_DATAHORA, TP_AMB, TP_EMIS, XML_PEDIDO) values (:ID, 65, 1, 42, 901, 'SERVIDOR01', 'PDV01', "
            "current_timestamp, 2, :TPEMIS, :XML)"));
        q->parametro(QStringLiteral("ID"), id);
        q->parametro(QStringLiteral("TPEMIS"), tpEmis);
        q->parametro(QStringLiteral("XML"), xmlPedido);
        ASSERT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
    };
    const QStringList consulta = {QStringLiteral("/CONFIG:\"") + conf.fileName() + QStringLiteral("\" /TIMEOUT:5000 /CON /NFCE:12")};
    // Never signed: unknown to the authority, its number free again even when asked off-line.
    for (int tpEmis : {1, 9}) {
        SCOPED_TRACE(tpEmis);
        rode(QStringLiteral("delete from DFE_MAIN"));
        sefaz = SefazRoteirizada();
        insira(12, tpEmis, pedido);
        sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(chaveDoNumero, 217));
        EXPECT_EQ(transmita(consulta), SaidaTransmissor::ResultadoGravado);
        const DadosDFe d = dados(12);
        EXPECT_EQ(d.STATUS, StatusDFe::RejeitadoNaoConsumida) << d.MENSAGEM_ERRO.toStdString();
        EXPECT_EQ(d.CHAVE_ACESSO, chaveDoNumero);
        ASSERT_EQ(sefaz.servicos, QStringList{QStringLiteral("NFeConsultaProtocolo4")});
        EXPECT_TRUE(sefaz.envelopes.last().contains("<chNFe>" + chaveDoNumero.toLatin1() + "</chNFe>"));
    }
    // A request with no key at all never went out either: nothing to ask.
    rode(QStringLiteral("delete from DFE_MAIN"));
    sefaz = SefazRoteirizada();
    insira(12, 1, QStringLiteral("<NFe><infNFe versao=\"4.00\"><ide><nNF>42</nNF></ide></infNFe></NFe>"));
    EXPECT_EQ(transmita(consulta), SaidaTransmissor::ResultadoGravado);
    EXPECT_EQ(status(12), StatusDFe::RejeitadoNaoConsumida);
    EXPECT_TRUE(sefaz.servicos.isEmpty());
}

TEST_F(TransmissorResultados, CancellationOutcomes) {
    insiraDocumento(20, StatusDFe::Emitido);
    rode(QStringLiteral("update DFE_MAIN set PROTOCOLO_AUTORIZACAO = '135260000000042' where INDEXFIELD = 20"));
    const QChar fe(0x00FE);
    const auto cancelamento = [&](int32_t id, int statusInicial) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral(
            "insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, SOLICITACAO_ESTACAO, "
            "SOLICITACAO_DATAHORA, TP_AMB, TP_EMIS, XML_PEDIDO, CHAVE_ACESSO, PROTOCOLO_AUTORIZACAO, "
            "INDEXFIELD_DFE_CANCELAMENTO) values (:ID, 659, 1, 42, :STATUS, 'SERVIDOR01', 'PDV01', current_timestamp, 2, 1, "
            ":XML, :CHAVE, '135260000000042', 20)"));
        q->parametro(QStringLiteral("ID"), id);
        q->parametro(QStringLiteral("STATUS"), statusInicial);
        q->parametro(QStringLiteral("XML"), QString(fe) + "2026-12-14T10:11:12-03:00" + fe + fe +
                                                "Cliente desistiu da compra no caixa" + fe);
        q->parametro(QStringLiteral("CHAVE"), chave);
        ASSERT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
    };
    // Each cancellation asks first what became of the document: the event goes only for one the
    // authority holds authorised.
    const auto autorizado = [&] { sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(chave, 100)); };
    cancelamento(21, StatusDFe::EmProcessamento);
    autorizado();
    sefaz.respostas["NFeRecepcaoEvento4"] << respondida(retEnvEvento(chave, 580));
    transmita(argumentos("/CAN", 21));
    EXPECT_EQ(status(21), StatusDFe::CancelamentoNaoRealizado);
    EXPECT_EQ(dados(20).INDEXFIELD_DFE_CANCELAMENTO, 0);

    cancelamento(22, StatusDFe::EmProcessamento);
    autorizado();
    sefaz.respostas["NFeRecepcaoEvento4"] << respondida(retEnvEvento(chave, 135));
    EXPECT_EQ(transmita(argumentos("/CAN", 22)), SaidaTransmissor::ResultadoGravado);
    const DadosDFe d = dados(22);
    EXPECT_EQ(d.STATUS, StatusDFe::Cancelado);
    EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, QStringLiteral("135260000000077"));
    EXPECT_TRUE(d.XML_RETORNO.contains(QLatin1String("<procEventoNFe")));
    EXPECT_EQ(dados(20).INDEXFIELD_DFE_CANCELAMENTO, 22);
    const QByteArray enviado = sefaz.envelopes.last();
    EXPECT_TRUE(enviado.contains("<infEvento Id=\"ID110111" + chave.toLatin1() + "01\">"));
    EXPECT_TRUE(enviado.contains("<xJust>Cliente desistiu da compra no caixa</xJust>"));
    EXPECT_TRUE(enviado.contains("<nProt>135260000000042</nProt>"));
    // The event travels signed over its infEvento, as an independent check confirms.
    const QString textoEnviado = QString::fromUtf8(enviado);
    const qsizetype inicioEvento = textoEnviado.indexOf(QLatin1String("<evento "));
    const qsizetype fimEvento = textoEnviado.indexOf(QLatin1String("</evento>"));
    ASSERT_GT(fimEvento, inicioEvento);
    QString saida;
    EXPECT_TRUE(CertificadosTeste::assinaturaConfere(textoEnviado.mid(inicioEvento, fimEvento + 9 - inicioEvento), &saida,
                                                     QStringLiteral("infEvento")))
        << saida.toStdString();

    // A cancellation of a document issued off-line keeps waiting when the authority is out of reach.
    cancelamento(23, StatusDFe::CancelamentoContingencia);
    autorizado();
    sefaz.respostas["NFeRecepcaoEvento4"] << semConexao();
    transmita(argumentos("/CAN", 23));
    EXPECT_EQ(status(23), StatusDFe::CancelamentoContingencia);
    sefaz.respostas["NFeConsultaProtocolo4"] << semConexao();
    transmita(argumentos("/CAN", 23));
    EXPECT_EQ(status(23), StatusDFe::CancelamentoContingencia);
    autorizado();
    sefaz.respostas["NFeRecepcaoEvento4"] << respondida(retEnvEvento(chave, 135));
    transmita(argumentos("/CAN", 23));
    EXPECT_EQ(status(23), StatusDFe::CanceladoTransmissor);

    // A run started after an earlier one wrote the outcome (the spooler's start of a run it took for
    // dead at its interval): nothing asked, the outcome left as written.
    int32_t id = 27;
    for (const int escrito : {StatusDFe::CancelamentoNaoRealizado, StatusDFe::Cancelado}) {
        SCOPED_TRACE(escrito);
        cancelamento(id, escrito);
        sefaz.servicos.clear();
        EXPECT_EQ(transmita(argumentos("/CAN", id)), SaidaTransmissor::SemResultado);
        EXPECT_TRUE(sefaz.servicos.isEmpty());
        EXPECT_EQ(status(id), escrito);
        EXPECT_TRUE(logs().contains(QStringLiteral("ID %1 não processado: cancelamento já com resultado").arg(id)));
        ++id;
    }

    // Found cancelled already (a cancellation whose answer was lost): booked so, no event sent; one
    // the authority does not hold, or a question answered for another key, is not cancelled.
    struct Caso {
        int32_t id;
        QString consulta;
        int status;
    };
    const Caso casos[] = {
        {24, retConsSitNFe(chave, 101), StatusDFe::Cancelado},
        {25, retConsSitNFe(chave, 217), StatusDFe::CancelamentoNaoRealizado},
        {26, retConsSitNFe(QString(chave).replace(40, 1, chave.at(40) == u'9' ? u'8' : u'9'), 100),
         StatusDFe::CancelamentoNaoRealizado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        rode(QStringLiteral("update DFE_MAIN set INDEXFIELD_DFE_CANCELAMENTO = 0 where INDEXFIELD = 20"));
        cancelamento(c.id, StatusDFe::EmProcessamento);
        sefaz.servicos.clear();
        sefaz.respostas["NFeConsultaProtocolo4"] << respondida(c.consulta);
        EXPECT_EQ(transmita(argumentos("/CAN", c.id)), SaidaTransmissor::ResultadoGravado);
        EXPECT_EQ(status(c.id), c.status) << dados(c.id).MENSAGEM_ERRO.toStdString();
        EXPECT_EQ(sefaz.servicos, QStringList{QStringLiteral("NFeConsultaProtocolo4")});
        EXPECT_EQ(dados(20).INDEXFIELD_DFE_CANCELAMENTO, c.status == StatusDFe::Cancelado ? c.id : 0);
    }
}

TEST_F(TransmissorResultados, ADocumentBookedWithoutItsProtocolIsCancelledUnderTheAuthoritysWhenItsDigestIsTheDocuments) {
    // An older transmitter could leave an authorised row without its protocol: its cancellation
    // takes the protocol the authority gives for the key, only when its digest is that document's.
    const QChar fe(0x00FE);
    struct Caso {
        const char* nome;
        bool digestDoDocumento;
        int status;
        bool eventoEnviado;
    };
    const Caso casos[] = {{"the document's digest", true, StatusDFe::Cancelado, true},
                          {"another content's digest", false, StatusDFe::CancelamentoNaoRealizado, false}};
    int32_t id = 140;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sefaz = SefazRoteirizada();
        const int32_t documento = insiraDocumento(++id, StatusDFe::Emitido);
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral(
            "insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, SOLICITACAO_ESTACAO, "
            "SOLICITACAO_DATAHORA, TP_AMB, TP_EMIS, XML_PEDIDO, CHAVE_ACESSO, INDEXFIELD_DFE_CANCELAMENTO) values (:ID, 659, "
            "1, 42, 0, 'SERVIDOR01', 'PDV01', current_timestamp, 2, 1, :XML, :CHAVE, :DOCUMENTO)"));
        const int32_t cancelamento = ++id;
        q->parametro(QStringLiteral("ID"), cancelamento);
        q->parametro(QStringLiteral("XML"), QString(fe) + "2026-12-14T10:11:12-03:00" + fe + fe +
                                                "DOCUMENTO AUTORIZADO APOS A DESISTENCIA DO PDV" + fe);
        q->parametro(QStringLiteral("CHAVE"), chave);
        q->parametro(QStringLiteral("DOCUMENTO"), documento);
        ASSERT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
        const QString digest = c.digestDoDocumento ? DigestDocumentoSefaz(xml) : QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
        ASSERT_FALSE(digest.isEmpty());
        sefaz.respostas["NFeConsultaProtocolo4"] << respondida(
            retConsSitNFe(chave, 100)
                .replace(protNFe(chave, 100), protNFe(chave, 100, QStringLiteral("135260000000099"), digest)));
        sefaz.respostas["NFeRecepcaoEvento4"] << respondida(retEnvEvento(chave, 135));
        EXPECT_EQ(transmita(argumentos("/CAN", cancelamento)), SaidaTransmissor::ResultadoGravado);
        EXPECT_EQ(status(cancelamento), c.status) << dados(cancelamento).MENSAGEM_ERRO.toStdString();
        EXPECT_EQ(sefaz.servicos.contains(QStringLiteral("NFeRecepcaoEvento4")), c.eventoEnviado);
        if (c.eventoEnviado) EXPECT_TRUE(sefaz.envelopes.last().contains("<nProt>135260000000099</nProt>"));
    }
}

TEST_F(TransmissorResultados, NumberBreaksAreVoidedOrConsulted) {
    rode(QStringLiteral("insert into DFE_QUEBRA_SEQ (INDEXFIELD, SERIE, NUMERO, DATA, INDEXFIELD_ANT, INDEXFIELD_POST) "
                        "values (5, 1, 57, 0, 1, 2)"));
    const QStringList inutilizar = {QStringLiteral("/CONFIG:\"") + pasta() + QStringLiteral("NFCe_1.conf\""),
                                    QStringLiteral("/TIMEOUT:5000"), QStringLiteral("/INU-QUEBRA"),
                                    QStringLiteral("/NFCE:5"), QStringLiteral("/SERIE:1"), QStringLiteral("/NUMERONF:57")};
    sefaz.respostas["NFeInutilizacao4"] << respondida(retInutNFe(241));
    EXPECT_EQ(transmita(inutilizar), SaidaTransmissor::ResultadoGravado);
    EXPECT_EQ(linha(QStringLiteral("select STATUS, DATA_RECUPERACAO from DFE_QUEBRA_SEQ where INDEXFIELD = 5")),
              QStringLiteral("908|"));
    EXPECT_EQ(linha(QStringLiteral("select count(*) from DFE_MAIN")), QStringLiteral("0"));

    sefaz.respostas["NFeInutilizacao4"] << respondida(retInutNFe(102));
    EXPECT_EQ(transmita(inutilizar), SaidaTransmissor::ResultadoGravado);
    const QString novo = linha(QStringLiteral("select DFE_MAIN from DFE_QUEBRA_SEQ where INDEXFIELD = 5"));
    ASSERT_GT(novo.toInt(), 0);
    EXPECT_EQ(linha(QStringLiteral("select MODELO, SERIE, NUMERONF, STATUS, PROTOCOLO_AUTORIZACAO from DFE_MAIN "
                                   "where INDEXFIELD = ") + novo),
              QStringLiteral("65|1|57|1010|135260000000099"));
    EXPECT_FALSE(linha(QStringLiteral("select DATA_RECUPERACAO from DFE_QUEBRA_SEQ where INDEXFIELD = 5")).isEmpty());
    const QByteArray enviado = sefaz.envelopes.last();
    EXPECT_TRUE(enviado.contains("<infInut Id=\"ID35"));
    EXPECT_TRUE(enviado.contains(QByteArray("12345678000195") + "65" + "001" + "000000057" + "000000057\">"));
    const QString inut = QString::fromUtf8(enviado);
    const qsizetype inicioInut = inut.indexOf(QLatin1String("<inutNFe "));
    const qsizetype fimInut = inut.indexOf(QLatin1String("</inutNFe>"));
    ASSERT_GT(fimInut, inicioInut);
    QString saidaInut;
    EXPECT_TRUE(CertificadosTeste::assinaturaConfere(inut.mid(inicioInut, fimInut + 10 - inicioInut), &saidaInut,
                                                     QStringLiteral("infInut")))
        << saidaInut.toStdString();

    // Consulted by key: the authority knows the document, whose row gets the authorisation.
    rode(QStringLiteral("insert into DFE_QUEBRA_SEQ (INDEXFIELD, SERIE, NUMERO, DATA, INDEXFIELD_ANT, INDEXFIELD_POST) "
                        "values (6, 1, 42, 0, 1, 2)"));
    insiraDocumento(30, StatusDFe::RejeitadoNaoConsumida);
    sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(chave, 100));
    EXPECT_EQ(transmita({QStringLiteral("/CONFIG:\"") + pasta() + QStringLiteral("NFCe_1.conf\" /TIMEOUT:5000 /CON-QUEBRA /NFCE:6 /CHAVE_ACESSO:") + chave}),
              SaidaTransmissor::ResultadoGravado);
    EXPECT_EQ(status(30), StatusDFe::Emitido);
}

TEST_F(TransmissorResultados, MissingRowOrCertificateIsReported) {
    EXPECT_EQ(transmita(argumentos("/ENV", 999)), SaidaTransmissor::SemResultado);
    insiraDocumento(40, StatusDFe::Emitindo);
    QFile conf(pasta() + QStringLiteral("outra.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("Ambiente=2\r\nUF=SP\r\nArquivoServidoresHom=NFCE/nfceServidoresHom.ini\r\nNomeCertificado=NINGUEM:1\r\n");
    conf.close();
    EXPECT_EQ(transmita({QStringLiteral("/CONFIG:\"") + conf.fileName() + QStringLiteral("\" /TIMEOUT:5000 /ENV /NFCE:40")}),
              SaidaTransmissor::ResultadoGravado);
    EXPECT_EQ(status(40), StatusDFe::ErroConfiguracao);
    EXPECT_TRUE(dados(40).MENSAGEM_ERRO.contains(QLatin1String("NINGUEM")));

    // An expired certificate is never used to send.
    QTemporaryDir vencidos;
    ASSERT_FALSE(CertificadosTeste::gere(vencidos, -3, QStringLiteral("99999999000191")).isEmpty());
    ASSERT_TRUE(CertificadosTeste::instale(vencidos.path(), pasta(), QStringLiteral("vencido")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    conf.write("Ambiente=2\r\nUF=SP\r\nArquivoServidoresHom=NFCE/nfceServidoresHom.ini\r\n"
               "NomeCertificado=POSTO DEMONSTRACAO LTDA:99999999000191\r\n");
    conf.close();
    insiraDocumento(41, StatusDFe::Emitindo, 1, 43);
    transmita({QStringLiteral("/CONFIG:\"") + conf.fileName() + QStringLiteral("\" /TIMEOUT:5000 /ENV /NFCE:41")});
    QFile::remove(pasta() + QStringLiteral("CERTIFICADOS/vencido.pfx"));
    QFile::remove(pasta() + QStringLiteral("CERTIFICADOS/vencido.senha"));
    EXPECT_EQ(status(41), StatusDFe::ErroConfiguracao);
    EXPECT_TRUE(dados(41).MENSAGEM_ERRO.contains(QLatin1String("vencido"))) << dados(41).MENSAGEM_ERRO.toStdString();
    EXPECT_TRUE(sefaz.servicos.isEmpty());
}

TEST_F(TransmissorResultados, SecretsNeverReachTheLogs) {
    insiraDocumento(50, StatusDFe::Emitindo);
    sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(chave, 100));
    transmita(argumentos("/ENV", 50));
    const QString texto = logs();
    EXPECT_TRUE(texto.contains(QLatin1String("TRANSMISSOR")) || texto.contains(QLatin1String("ID 50")));
    EXPECT_FALSE(texto.contains(QLatin1String(CertificadosTeste::Senha)));
    EXPECT_FALSE(texto.contains(QLatin1String("CSC-MUITO-SECRETO")));
    EXPECT_FALSE(texto.contains(QLatin1String("PRIVATE KEY")));
}

TEST_F(TransmissorResultados, SkippedOrSpentNumbersGoToTheBreakFile) {
    const QString arquivo = frmMain().PastaShare + QStringLiteral("DFE_QUEBRA_SEQ.PEMU");
    QFile::remove(arquivo);
    const auto campos = [&]() {
        QFile f(arquivo);
        QList<QStringList> linhas;
        if (!f.open(QIODevice::ReadOnly)) return linhas;
        for (const QByteArray& l : f.readAll().split('\n')) {
            const QString texto = Codec::deWin1252(l.trimmed());
            if (texto.isEmpty()) continue;
            QStringList c;
            SepareCampos(DelimitadorCampos, texto, c);  // as the break thread reads them
            linhas << c;
        }
        return linhas;
    };
    // The series' first document: nothing before it is a break.
    insiraDocumento(80, StatusDFe::Emitindo, 1, 40);
    sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(chave, 100));
    transmita(argumentos("/ENV", 80));
    EXPECT_TRUE(campos().isEmpty());

    // 41 not consumed (902), 42 skipped: once 43 is authorised neither is ever given out (the
    // numbers only go up), both are breaks; reported once.
    insiraDocumento(81, StatusDFe::RejeitadoNaoConsumida, 1, 41);
    insiraDocumento(83, StatusDFe::Emitindo, 1, 43);
    sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(chave, 100));
    transmita(argumentos("/ENV", 83));
    QList<QStringList> linhas = campos();
    ASSERT_EQ(linhas.size(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(linhas[i].size(), 7);
        EXPECT_GT(linhas[i][0].toInt(), 0);
        EXPECT_EQ(linhas[i][2], QStringLiteral("1"));
        EXPECT_EQ(linhas[i][3], QString::number(41 + i));
        EXPECT_EQ(linhas[i][4].toInt(), ReturnDiaSerialHoje());
        EXPECT_EQ(linhas[i][5], QStringLiteral("80"));
        EXPECT_EQ(linhas[i][6], QStringLiteral("83"));
    }

    // A number spent by a rejection is a break itself; the ones already waiting in the file are
    // not reported again.
    insiraDocumento(84, StatusDFe::Emitindo, 1, 44);
    sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(chave, 539));
    sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(chave, 217));
    transmita(argumentos("/ENV", 84));
    EXPECT_EQ(status(84), StatusDFe::RejeitadoConsumida);
    linhas = campos();
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[2][3], QStringLiteral("44"));
}

TEST_F(TransmissorResultados, UntilItsLastWriteTheRowKeepsTheStatusItHad) {
    // A transmitter killed before any of its writes leaves the row at its status for the
    // time-out pass; the status is the last column it writes.
    const std::vector<std::function<void(SefazRoteirizada&, const QString&)>> roteiros = {
        [](SefazRoteirizada& s, const QString& ch) { s.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(ch, 100)); },
        [](SefazRoteirizada& s, const QString& ch) { s.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(ch, 778)); },
        [](SefazRoteirizada& s, const QString&) { s.respostas["NFeAutorizacao4"] << semResposta(); },
    };
    int32_t id = 90;
    for (const auto& roteiro : roteiros) {
        sefaz = SefazRoteirizada();
        insiraDocumento(++id, StatusDFe::Emitindo);
        roteiro(sefaz, chave);
        QStringList colunas;
        QList<int> statusAntes;
        instalePassoGravacaoTransmissor([&](int32_t linhaId, const QString& coluna) {
            if (linhaId != id) return;
            colunas << coluna;
            statusAntes << status(id);
        });
        transmita(argumentos("/ENV", id));
        instalePassoGravacaoTransmissor(nullptr);
        ASSERT_FALSE(colunas.isEmpty());
        EXPECT_EQ(colunas.last(), QStringLiteral("STATUS"));
        EXPECT_EQ(colunas.count(QStringLiteral("STATUS")), 1);
        for (int s : statusAntes) EXPECT_EQ(s, StatusDFe::Emitindo) << colunas.join(u',').toStdString();
        EXPECT_TRUE(StatusDFe::final(status(id)));
    }
}

TEST_F(TransmissorResultados, AnOutcomeIsWrittenWholeWhileAStationGivesUpOnTheRow) {
    // A till's start-up gives up on the row (time-out status and owner) in its own transaction
    // while the authorisation is being written: the row ends authorised with its protocol and
    // reply, given up (so the spooler cancels it), never authorised without a protocol.
    enum Quando { DuranteAsGravacoes, AteDepoisDaPrimeira };
    for (const Quando quando : {DuranteAsGravacoes, AteDepoisDaPrimeira}) {
        SCOPED_TRACE(quando == DuranteAsGravacoes ? "held until the status is written" : "held past the first write");
        sefaz = SefazRoteirizada();
        const int32_t id = insiraDocumento(130 + int(quando), StatusDFe::Emitindo);
        sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(chave, 100));
        Conexao caixa;
        caixa.BancoDados = BD().IB_ConnectionSERVER.BancoDados;
        caixa.Usuario = BD().IB_ConnectionSERVER.Usuario;
        caixa.Senha = BD().IB_ConnectionSERVER.Senha;
        ASSERT_TRUE(caixa.conecte());
        Transacao desistencia(&caixa);
        Consulta q(&caixa, &desistencia);
        q.definaSQL(QStringLiteral("update DFE_MAIN set STATUS = 901, TIMEOUT_OWNER = 'PDV01' where INDEXFIELD = %1 "
                                   "and STATUS = 11 and TIMEOUT_OWNER is null")
                        .arg(id));
        std::thread confirmacao;
        instalePassoGravacaoTransmissor([&](int32_t linhaId, const QString& coluna) {
            if (linhaId != id) return;
            if (!desistencia.ativa()) {
                ASSERT_TRUE(desistencia.inicie());
                ASSERT_TRUE(q.execute());
                ASSERT_EQ(q.linhasAfetadas(), 1);
                q.feche();
                // The station's commit comes once the transmitter's write met its transaction.
                if (quando == AteDepoisDaPrimeira)
                    confirmacao = std::thread([&, antes = DFe_ConflitosAguardados()] {
                        EXPECT_TRUE(EspereAte([&] { return DFe_ConflitosAguardados() > antes; }, 4000));
                        desistencia.confirme();
                    });
            } else if (quando == DuranteAsGravacoes && coluna == QLatin1String("STATUS")) {
                ASSERT_TRUE(desistencia.confirme());
            }
        });
        transmita(argumentos("/ENV", id));
        instalePassoGravacaoTransmissor(nullptr);
        if (confirmacao.joinable()) confirmacao.join();
        const DadosDFe d = dados(id);
        EXPECT_EQ(d.STATUS, StatusDFe::Emitido);
        EXPECT_FALSE(d.PROTOCOLO_AUTORIZACAO.trimmed().isEmpty());
        EXPECT_TRUE(d.XML_RETORNO.contains(QLatin1String("nfeProc")));
        EXPECT_EQ(d.TIMEOUT_OWNER.trimmed(), QStringLiteral("PDV01"));
        caixa.desconecte();
    }
}

TEST_F(TransmissorResultados, AReceiptIsAskedForUntilItsResultComes) {
    insiraDocumento(95, StatusDFe::Emitindo);
    const QString recebido = envelopeResposta(
        QStringLiteral("NFeAutorizacao4"),
        QStringLiteral("<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                       "<verAplic>SIM-1</verAplic><cStat>103</cStat><xMotivo>Lote recebido</xMotivo><cUF>35</cUF>"
                       "<dhRecbto>2026-12-14T10:11:12-03:00</dhRecbto><infRec><nRec>351000000000777</nRec>"
                       "<tMed>1</tMed></infRec></retEnviNFe>"));
    const auto retorno = [&](int cStat, bool comProtocolo) {
        return envelopeResposta(QStringLiteral("NFeRetAutorizacao4"),
                                QStringLiteral("<retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                               "<tpAmb>2</tpAmb><verAplic>SIM-1</verAplic><nRec>351000000000777</nRec>"
                                               "<cStat>%1</cStat><xMotivo>Lote %1</xMotivo><cUF>35</cUF>"
                                               "<dhRecbto>2026-12-14T10:11:12-03:00</dhRecbto>")
                                        .arg(cStat) +
                                    (comProtocolo ? protNFe(chave, 100) : QString()) + QStringLiteral("</retConsReciNFe>"));
    };
    sefaz.respostas["NFeAutorizacao4"] << respondida(recebido);
    sefaz.respostas["NFeRetAutorizacao4"] << respondida(retorno(105, false)) << respondida(retorno(104, true));
    transmita(argumentos("/ENV", 95));
    EXPECT_EQ(status(95), StatusDFe::Emitido);
    EXPECT_EQ(sefaz.servicos, (QStringList{"NFeAutorizacao4", "NFeRetAutorizacao4", "NFeRetAutorizacao4"}));
    EXPECT_TRUE(sefaz.envelopes.last().contains("<nRec>351000000000777</nRec>"));
}

// A run that finds its document held by another run (one the spooler took for dead while a
// silent authority kept it waiting) leaves it to that one: nothing asked of the authority, the row
// as it was, the spooler's configuration file gone all the same. Other operations on other
// documents are not held.
TEST_F(TransmissorResultados, ADocumentHeldByAnotherRunIsLeftToIt) {
    QDir().mkpath(frmMain().PastaTemp);
    insiraDocumento(96, StatusDFe::Emitindo);
    const struct {
        const char* operacao;
    } casos[] = {{"/ENV"}, {"/CON"}, {"/CAN"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.operacao);
        const QString temporario = frmMain().PastaTemp + QStringLiteral("NFCe_96.conf");
        QFile::remove(temporario);
        ASSERT_TRUE(QFile::copy(pasta() + QStringLiteral("NFCe_1.conf"), temporario));
        const PosseDocumentoTransmissor outraExecucao(96);
        ASSERT_TRUE(outraExecucao.obtida());
        const int pedidos = sefaz.envelopes.size();
        EXPECT_EQ(transmita({QStringLiteral("/CONFIG:\"") + temporario + QStringLiteral("\" /TIMEOUT:5000 ") +
                             QString::fromLatin1(c.operacao) + QStringLiteral(" /NFCE:96")}),
                  SaidaTransmissor::SemResultado);
        EXPECT_EQ(sefaz.envelopes.size(), pedidos);
        EXPECT_EQ(status(96), StatusDFe::Emitindo);
        EXPECT_FALSE(QFileInfo::exists(temporario));
        EXPECT_TRUE(logs().contains(QStringLiteral("ID 96 não processado: em transmissão por outra execução")));
    }
    // Held, the document's run waits for nothing else: another document goes on.
    const PosseDocumentoTransmissor outraExecucao(96);
    insiraDocumento(97, StatusDFe::Emitindo);
    sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(chave, 100));
    EXPECT_EQ(transmita(argumentos("/ENV", 97)), SaidaTransmissor::ResultadoGravado);
    EXPECT_EQ(status(97), StatusDFe::Emitido);
}

TEST_F(TransmissorResultados, TheSpoolersConfigurationFileIsRemovedOnceRead) {
    // It carries the CSC: the copy the spooler left in the temporary folder goes; others stay.
    QDir().mkpath(frmMain().PastaTemp);
    const QString temporario = frmMain().PastaTemp + QStringLiteral("NFCe_123456.conf");
    ASSERT_TRUE(QFile::copy(pasta() + QStringLiteral("NFCe_1.conf"), temporario));
    insiraDocumento(97, StatusDFe::Emitindo);
    sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(chave, 100));
    transmita({QStringLiteral("/CONFIG:\"") + temporario + QStringLiteral("\" /TIMEOUT:5000 /ENV /NFCE:97")});
    EXPECT_EQ(status(97), StatusDFe::Emitido);
    EXPECT_FALSE(QFileInfo::exists(temporario));
    EXPECT_TRUE(QFileInfo::exists(pasta() + QStringLiteral("NFCe_1.conf")));
}

TEST_F(TransmissorResultados, WithoutTheStationsUFTheDocumentsOwnChoosesTheAuthority) {
    // The server list names SP alone; the key's first digits (35) are SP's code.
    QFile conf(pasta() + QStringLiteral("sem-uf.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("Ambiente=2\r\nCNPJ=12345678000195\r\nUF=\r\nArquivoServidoresHom=NFCE/nfceServidoresHom.ini\r\n"
                              "NomeCertificado=%1\r\n")
                   .arg(QString::fromLatin1(CertificadosTeste::Sujeito))
                   .toLatin1());
    conf.close();
    const auto linha = [&](const char* operacao, int32_t id) {
        return QStringList{QStringLiteral("/CONFIG:\"") + conf.fileName() + u'"', QStringLiteral("/TIMEOUT:5000"),
                           QString::fromLatin1(operacao), QStringLiteral("/NFCE:%1").arg(id)};
    };
    insiraDocumento(98, StatusDFe::Emitindo);
    ASSERT_EQ(chave.left(2), QStringLiteral("35"));
    sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(chave, 100));
    EXPECT_EQ(transmita(linha("/ENV", 98)), SaidaTransmissor::ResultadoGravado);
    EXPECT_EQ(status(98), StatusDFe::Emitido) << dados(98).MENSAGEM_ERRO.toStdString();
    insiraDocumento(99, StatusDFe::TimeOut, 1, 44);
    sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(chave, 100));
    transmita(linha("/CON", 99));
    EXPECT_EQ(status(99), StatusDFe::Emitido) << dados(99).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(sefaz.servicos, QStringList({QStringLiteral("NFeAutorizacao4"), QStringLiteral("NFeConsultaProtocolo4")}));
}

TEST_F(TransmissorResultados, SecureInvoiceSendAndStartUpRevisionChangeNoRow) {
    // Both read their configuration, which the spooler leaves in the temporary folder with the
    // station's secrets in it, and remove it.
    QDir().mkpath(frmMain().PastaTemp);
    insiraDocumento(60, StatusDFe::Emitido);
    const auto rodeCom = [&](const QString& notaSegura, const QString& operacao) {
        const QString temporario = frmMain().PastaTemp + QStringLiteral("NFCe_60.conf");
        QFile conf(temporario);
        EXPECT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(("Ambiente=2\r\nUF=SP\r\nNotaSegura_Enviar=" + notaSegura +
                    "\r\nNotaSegura_Login=posto\r\nNotaSegura_Senha=SENHA-NOTA-SEGURA\r\n")
                       .toLatin1());
        conf.close();
        const int saida = transmita({QStringLiteral("/CONFIG:\"") + temporario + QStringLiteral("\" ") + operacao});
        EXPECT_FALSE(QFileInfo::exists(temporario)) << operacao.toStdString();
        return saida;
    };
    struct Caso {
        const char* notaSegura;
        const char* operacao;
        int saida;
        const char* log;
    };
    const Caso casos[] = {
        {"F", "/ENV-NOTASEGURA:60", SaidaTransmissor::ResultadoGravado, "Nota Segura desativado"},
        {"T", "/ENV-NOTASEGURA:60", SaidaTransmissor::SemResultado, "continua pendente"},
        {"T", "/REV-CFOP", SaidaTransmissor::ResultadoGravado, "nenhum documento alterado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.operacao);
        EXPECT_EQ(rodeCom(QString::fromLatin1(c.notaSegura), QString::fromLatin1(c.operacao)), c.saida);
        EXPECT_TRUE(logs().contains(QString::fromUtf8(c.log))) << logs().toStdString();
        EXPECT_EQ(linha(QStringLiteral("select STATUS, SYNC_NOTA_SEGURA from DFE_MAIN where INDEXFIELD = 60")),
                  QStringLiteral("1000|"));
    }
    EXPECT_TRUE(sefaz.servicos.isEmpty());
    EXPECT_FALSE(logs().contains(QLatin1String("SENHA-NOTA-SEGURA")));
    // A document the queue does not hold is no outcome.
    EXPECT_EQ(rodeCom(QStringLiteral("T"), QStringLiteral("/ENV-NOTASEGURA:6060")), SaidaTransmissor::SemResultado);
}

namespace {

// The key `chave` with its last digit of the numeric code changed: another document's.
QString outraChave(const QString& chave) {
    QString k = chave;
    k[42] = QChar(u'0' + (k[42].digitValue() + 1) % 10);
    return k;
}

QString semDeclaracao(const QString& xml) { return xml.mid(xml.indexOf(u'>') + 1); }

}  // namespace

TEST_F(TransmissorResultados, AHostileReplyIsNeverTakenForAnAuthorisation) {
    // What the reply says, and what the row must end as: authorised only with a protocol of the
    // key sent; a reply that cannot be read, or speaks of something else, leaves the document's
    // fate unknown (901) for the consultation; a rejection read right is a rejection.
    struct Caso {
        const char* nome;
        std::function<QString(const QString& chave)> resposta;
        int http;
        int status;
        const char* mensagem;  // part of the row's message
    };
    const QString lote = QStringLiteral("<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                                        "<verAplic>SIM-1</verAplic><cStat>%1</cStat><xMotivo>%2</xMotivo><cUF>35</cUF>"
                                        "<dhRecbto>2026-12-14T10:11:12-03:00</dhRecbto>");
    const auto envelope = [](const QString& corpo) { return envelopeResposta(QStringLiteral("NFeAutorizacao4"), corpo); };
    const std::vector<Caso> casos = {
        {"protocol of another key", [&](const QString& ch) { return retEnviNFe(outraChave(ch), 100); }, 200, StatusDFe::TimeOut,
         "outra chave"},
        {"authorised lot without protocol",
         [&](const QString&) { return envelope(lote.arg(100).arg(QStringLiteral("Autorizado")) + QStringLiteral("</retEnviNFe>")); },
         200, StatusDFe::TimeOut, "sem o protocolo"},
        {"processed lot without protocol",
         [&](const QString&) { return envelope(lote.arg(104).arg(QStringLiteral("Lote processado")) + QStringLiteral("</retEnviNFe>")); },
         200, StatusDFe::TimeOut, "sem o protocolo"},
        {"authorisation without protocol number",
         [&](const QString& ch) { return retEnviNFe(ch, 100).replace(QStringLiteral("<nProt>135260000000042</nProt>"), QString()); },
         200, StatusDFe::TimeOut, "sem número de protocolo"},
        {"another environment",
         [&](const QString& ch) { return retEnviNFe(ch, 100).replace(QStringLiteral("<tpAmb>2</tpAmb>"), QStringLiteral("<tpAmb>1</tpAmb>")); },
         200, StatusDFe::TimeOut, "ambiente"},
        {"prefixes and foreign namespaces, authorised",
         [&](const QString& ch) {
             QString m = semDeclaracao(retEnviNFe(ch, 100));
             m = m.mid(m.indexOf(QLatin1String("<retEnviNFe")));
             m.truncate(m.indexOf(QLatin1String("</nfeResultMsg>")));
             m.replace(QRegularExpression(QStringLiteral("<(/?)([A-Za-z])")), QStringLiteral("<\\1n:\\2"));
             m.replace(QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\""),
                       QStringLiteral("xmlns:n=\"http://www.portalfiscal.inf.br/nfe\" xmlns:y=\"urn:outro\""));
             return QStringLiteral("<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:x=\"urn:estranho\">"
                                   "<e:Header><x:h><cStat>778</cStat><x:cStat>778</x:cStat></x:h></e:Header><e:Body>"
                                   "<r:nfeResultMsg xmlns:r=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\">") +
                    m + QStringLiteral("</r:nfeResultMsg></e:Body></e:Envelope>");
         },
         200, StatusDFe::Emitido, "100 - Motivo 100"},
        {"commented-out authorisation before a rejection, references and CDATA",
         [&](const QString& ch) {
             QString r = retEnviNFe(ch, 778);
             r.replace(QStringLiteral("<protNFe"), QStringLiteral("<!-- <protNFe><infProt><cStat>100</cStat><nProt>135000000000001</nProt>"
                                                                  "</infProt></protNFe> --><?pi x?><protNFe"));
             r.replace(QStringLiteral("<xMotivo>Motivo 778</xMotivo>"),
                       QStringLiteral("<xMotivo><![CDATA[Rejei]]>&#231;&#xE3;o <!-- x -->&lt;xMotivo&gt;NCM</xMotivo>"));
             return QStringLiteral("<!-- <cStat>100</cStat> -->") + semDeclaracao(r);
         },
         200, StatusDFe::RejeitadoNaoConsumida, "Rejeição 778: Rejeição <xMotivo>NCM"},
        {"cut", [&](const QString& ch) { const QString r = retEnviNFe(ch, 100); return r.left(r.size() / 2); }, 200, StatusDFe::TimeOut,
         "bem formado"},
        {"garbage after the envelope", [&](const QString& ch) { return retEnviNFe(ch, 100) + QStringLiteral("<cStat>100</cStat>&&"); },
         200, StatusDFe::TimeOut, "bem formado"},
        {"garbage after a NUL",
         [&](const QString& ch) { return retEnviNFe(ch, 778) + QChar(0) + QStringLiteral("<<<lixo"); }, 200, StatusDFe::TimeOut,
         "nulo"},
        {"huge",
         [&](const QString& ch) {
             return retEnviNFe(ch, 100).replace(QStringLiteral("<soap:Body>"),
                                                QStringLiteral("<!--") + QString(3 * 1024 * 1024, u'x') + QStringLiteral("--><soap:Body>"));
         },
         200, StatusDFe::TimeOut, "limite"},
        {"entities of a DTD",
         [&](const QString& ch) {
             return QStringLiteral("<!DOCTYPE x [<!ENTITY a \"100\">]>") + semDeclaracao(retEnviNFe(ch, 778)).replace(
                                                                          QStringLiteral("<cStat>778</cStat>"), QStringLiteral("<cStat>&a;</cStat>"));
         },
         200, StatusDFe::TimeOut, "DTD"},
        {"SOAP fault",
         [&](const QString&) {
             return QStringLiteral("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><soap:Fault>"
                                   "<soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason><soap:Text "
                                   "xml:lang=\"pt\">Servico indisponivel</soap:Text></soap:Reason></soap:Fault></soap:Body>"
                                   "</soap:Envelope>");
         },
         500, StatusDFe::TimeOut, "Servico indisponivel"},
        {"message outside its schema",
         [&](const QString& ch) { return retEnviNFe(ch, 100).replace(QStringLiteral("<cUF>35</cUF>"), QString()); }, 200,
         StatusDFe::TimeOut, "esquema"},
        {"another service's reply",
         [&](const QString& ch) { return retConsSitNFe(ch, 100); }, 200, StatusDFe::TimeOut, "nfeResultMsg"},
    };
    int32_t id = 200;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sefaz = SefazRoteirizada();
        insiraDocumento(++id, StatusDFe::Emitindo);
        sefaz.respostas["NFeAutorizacao4"] << respondida(c.resposta(chave), c.http);
        EXPECT_EQ(transmita(argumentos("/ENV", id)), SaidaTransmissor::ResultadoGravado);
        const DadosDFe d = dados(id);
        EXPECT_EQ(d.STATUS, c.status) << d.MENSAGEM_ERRO.toStdString();
        EXPECT_TRUE(d.MENSAGEM_ERRO.contains(QString::fromUtf8(c.mensagem))) << d.MENSAGEM_ERRO.toStdString();
        EXPECT_EQ(d.CHAVE_ACESSO, chave);
        if (c.status == StatusDFe::Emitido) {
            EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, QStringLiteral("135260000000042"));
            // Kept as a document of its own, valid and with every prefix it uses declared.
            EXPECT_EQ(ErroEsquemaSefaz(d.XML_RETORNO, "procNFe_v4.00.xsd").toStdString(), "");
            EXPECT_TRUE(d.XML_RETORNO.contains(QLatin1String("<protNFe versao=\"4.00\"><infProt>"))) << d.XML_RETORNO.toStdString();
            EXPECT_FALSE(d.XML_RETORNO.contains(QLatin1String("n:"))) << d.XML_RETORNO.toStdString();
        } else {
            EXPECT_TRUE(d.PROTOCOLO_AUTORIZACAO.isEmpty());
            EXPECT_TRUE(d.XML_RETORNO.isEmpty());
        }
    }
}

TEST_F(TransmissorResultados, AnAnswerNotBelievedHasTheKeyConsultedAtOnce) {
    // Only the authority's own protocol for the key settles it: authorised, or still unknown.
    struct Caso {
        const char* nome;
        std::function<QString(const QString& chave)> consulta;  // empty: the consultation is not answered
        int status;
    };
    const std::vector<Caso> casos = {
        {"authorised", [](const QString& ch) { return retConsSitNFe(ch, 100); }, StatusDFe::Emitido},
        {"denied", [](const QString& ch) { return retConsSitNFe(ch, 110); }, StatusDFe::UsoDenegado},
        {"not received yet", [](const QString& ch) { return retConsSitNFe(ch, 217); }, StatusDFe::TimeOut},
        {"answered for another key", [](const QString& ch) { return retConsSitNFe(outraChave(ch), 100); }, StatusDFe::TimeOut},
        {"not answered", {}, StatusDFe::TimeOut},
    };
    int32_t id = 400;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sefaz = SefazRoteirizada();
        insiraDocumento(++id, StatusDFe::Emitindo);
        sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(outraChave(chave), 100));
        if (c.consulta) sefaz.respostas["NFeConsultaProtocolo4"] << respondida(c.consulta(chave));
        transmita(argumentos("/ENV", id));
        const DadosDFe d = dados(id);
        EXPECT_EQ(d.STATUS, c.status) << d.MENSAGEM_ERRO.toStdString();
        EXPECT_EQ(sefaz.servicos, (QStringList{"NFeAutorizacao4", "NFeConsultaProtocolo4"}));
        EXPECT_TRUE(sefaz.envelopes.last().contains("<chNFe>" + chave.toLatin1() + "</chNFe>"));
        if (c.status == StatusDFe::TimeOut) {
            EXPECT_TRUE(d.PROTOCOLO_AUTORIZACAO.isEmpty());
            EXPECT_TRUE(d.XML_RETORNO.isEmpty());
        } else {
            EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, QStringLiteral("135260000000042"));
            EXPECT_EQ(ErroEsquemaSefaz(d.XML_RETORNO, "procNFe_v4.00.xsd").toStdString(), "");
        }
    }
}

TEST_F(TransmissorResultados, TheConsultationAndTheReceiptMustAnswerForWhatWasAsked) {
    // A consultation answered for another key, or with another key's protocol, settles nothing.
    insiraDocumento(301, StatusDFe::TimeOut);
    sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(outraChave(chave), 100));
    transmita(argumentos("/CON", 301));
    EXPECT_EQ(status(301), StatusDFe::TimeOut);
    EXPECT_TRUE(dados(301).MENSAGEM_ERRO.contains(QLatin1String("outra chave"))) << dados(301).MENSAGEM_ERRO.toStdString();
    QString misturada = retConsSitNFe(chave, 100);
    misturada.replace(QStringLiteral("<chNFe>") + chave + QStringLiteral("</chNFe><dhRecbto>"),
                      QStringLiteral("<chNFe>") + outraChave(chave) + QStringLiteral("</chNFe><dhRecbto>"));
    sefaz.respostas["NFeConsultaProtocolo4"] << respondida(misturada);
    transmita(argumentos("/CON", 301));
    EXPECT_EQ(status(301), StatusDFe::TimeOut);
    EXPECT_TRUE(dados(301).XML_RETORNO.isEmpty());
    // Its own answer settles it.
    sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(chave, 100));
    transmita(argumentos("/CON", 301));
    EXPECT_EQ(status(301), StatusDFe::Emitido);
    EXPECT_EQ(ErroEsquemaSefaz(dados(301).XML_RETORNO, "procNFe_v4.00.xsd").toStdString(), "");

    // The result of another receipt is no result of this lot.
    insiraDocumento(302, StatusDFe::Emitindo, 1, 43);
    sefaz.respostas["NFeAutorizacao4"] << respondida(envelopeResposta(
        QStringLiteral("NFeAutorizacao4"),
        QStringLiteral("<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                       "<verAplic>SIM-1</verAplic><cStat>103</cStat><xMotivo>Lote recebido</xMotivo><cUF>35</cUF>"
                       "<dhRecbto>2026-12-14T10:11:12-03:00</dhRecbto><infRec><nRec>351000000000777</nRec><tMed>1</tMed>"
                       "</infRec></retEnviNFe>")));
    sefaz.respostas["NFeRetAutorizacao4"] << respondida(envelopeResposta(
        QStringLiteral("NFeRetAutorizacao4"),
        QStringLiteral("<retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                       "<verAplic>SIM-1</verAplic><nRec>351000000000778</nRec><cStat>104</cStat><xMotivo>Lote</xMotivo>"
                       "<cUF>35</cUF><dhRecbto>2026-12-14T10:11:12-03:00</dhRecbto>") +
            protNFe(chave, 100) + QStringLiteral("</retConsReciNFe>")));
    transmita(argumentos("/ENV", 302));
    EXPECT_EQ(status(302), StatusDFe::TimeOut);
    EXPECT_TRUE(dados(302).MENSAGEM_ERRO.contains(QLatin1String("outro recibo"))) << dados(302).MENSAGEM_ERRO.toStdString();

    // A cancellation answered for another key is not done.
    rode(QStringLiteral("update DFE_MAIN set STATUS = 1000 where INDEXFIELD = 301"));
    const QChar fe(0x00FE);
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral(
        "insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, SOLICITACAO_ESTACAO, "
        "SOLICITACAO_DATAHORA, TP_AMB, TP_EMIS, XML_PEDIDO, CHAVE_ACESSO, PROTOCOLO_AUTORIZACAO, INDEXFIELD_DFE_CANCELAMENTO) "
        "values (303, 659, 1, 42, 10, 'SERVIDOR01', 'PDV01', current_timestamp, 2, 1, :XML, :CHAVE, '135260000000042', 301)"));
    q->parametro(QStringLiteral("XML"), QString(fe) + "2026-12-14T10:11:12-03:00" + fe + fe + "Cliente desistiu da compra no caixa" + fe);
    q->parametro(QStringLiteral("CHAVE"), dados(301).CHAVE_ACESSO);
    ASSERT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
    // (Asked first, the authority holds the document authorised.)
    sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(dados(301).CHAVE_ACESSO, 100));
    sefaz.respostas["NFeRecepcaoEvento4"] << respondida(retEnvEvento(outraChave(dados(301).CHAVE_ACESSO), 135));
    transmita(argumentos("/CAN", 303));
    EXPECT_EQ(status(303), StatusDFe::CancelamentoNaoRealizado);
    EXPECT_EQ(dados(301).INDEXFIELD_DFE_CANCELAMENTO, 0);
    // Its own answer cancels, and the event is kept valid against its schema (asked again as a new
    // attempt is: a row with its outcome written is never run again).
    rode(QStringLiteral("update DFE_MAIN set STATUS = 10 where INDEXFIELD = 303"));
    sefaz.respostas["NFeConsultaProtocolo4"] << respondida(retConsSitNFe(dados(301).CHAVE_ACESSO, 100));
    sefaz.respostas["NFeRecepcaoEvento4"] << respondida(retEnvEvento(dados(301).CHAVE_ACESSO, 135));
    transmita(argumentos("/CAN", 303));
    EXPECT_EQ(status(303), StatusDFe::Cancelado);
    EXPECT_EQ(ErroEsquemaSefaz(dados(303).XML_RETORNO, "procEventoCancNFe_v1.00.xsd").toStdString(), "");
    EXPECT_EQ(dados(301).INDEXFIELD_DFE_CANCELAMENTO, 303);
}
