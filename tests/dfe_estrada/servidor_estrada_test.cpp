// The whole road on the demonstration station: a request row written as a station writes it, the
// PDV server's spooler numbering, signing and starting the transmitter program, the simulated
// tax authority answering, and the row ending in its status with the authority's protocol.
#include "dfe_estrada/servidor_estrada.h"

#include "common/calendario.h"
#include "data/regs_flags.h"
#include "dfe/fila/numeracao_dfe.h"
#include "dfe/transmissor/respostas_sefaz.h"
#include "dfe/spooler/spooler_servidor.h"

using namespace EstradaTeste;

TEST_F(EstradaServidor, ARequestIsIssuedWithTheAuthoritysProtocol) {
    const int32_t id = requisite();
    const int final = espereFinal(id);
    const DadosDFe d = dados(id);
    ASSERT_EQ(final, StatusDFe::Emitido) << d.MENSAGEM_ERRO.toStdString() << LogsServidorEstrada(pasta()).toStdString();
    EXPECT_GT(d.NUMERONF, 0);
    EXPECT_EQ(d.CHAVE_ACESSO.mid(25, 9).toInt(), d.NUMERONF);
    const auto [cStat, nProt] = naSefaz(d.CHAVE_ACESSO);
    EXPECT_EQ(cStat, 100);
    EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, nProt);
    EXPECT_TRUE(d.XML_RETORNO.contains(QStringLiteral("<nNF>%1</nNF>").arg(d.NUMERONF)));
}

TEST_F(EstradaServidor, ARejectedNumberGoesToTheNextDocumentAndDeniedOnesStaySpent) {
    const int numero = proximoNumero();
    sefaz().roteiro(QStringLiteral("nfce %1 rejeitar 778 Rejeição: Informado NCM inexistente\nnfce %2 denegar 302\n")
                        .arg(numero)
                        .arg(numero + 1)
                        .toUtf8());
    const int32_t rejeitado = requisite();
    EXPECT_EQ(espereFinal(rejeitado), StatusDFe::RejeitadoNaoConsumida) << dados(rejeitado).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(rejeitado).NUMERONF, numero);
    sefaz().roteiro(QStringLiteral("nfce %1 denegar 302\n").arg(numero + 1).toUtf8());
    // The next document takes the number the authority did not consume.
    const int32_t seguinte = requisite();
    EXPECT_EQ(espereFinal(seguinte), StatusDFe::Emitido) << dados(seguinte).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(seguinte).NUMERONF, numero);
    EXPECT_EQ(status(rejeitado), StatusDFe::RejeitadoConsumida);
    const int32_t denegado = requisite();
    EXPECT_EQ(espereFinal(denegado), StatusDFe::UsoDenegado);
    EXPECT_EQ(dados(denegado).NUMERONF, numero + 1);
    const int32_t depois = requisite();
    EXPECT_EQ(espereFinal(depois), StatusDFe::Emitido);
    EXPECT_EQ(dados(depois).NUMERONF, numero + 2);
    for (int n = numero; n <= numero + 2; ++n) EXPECT_EQ(documentosNaSefaz(1, n), 1) << n;
}

TEST_F(EstradaServidor, ContingencyIsEnteredAndLeftAndItsDocumentsAreSentOnceTheAuthorityAnswersAgain) {
    const auto emissaoDoServidor = [&] {
        return celula(QStringLiteral("select TP_EMIS || '|' || coalesce(CONTINGENCIA_JUSTIFICATIVA, '') from "
                                     "DFE_SPOOLERS_ALIVE where NOME_SPOOLER = '%1'")
                          .arg(spooler()));
    };
    const auto falhasDeEmissao = [&](const char* quantas) {
        return REGS_GravarValor(QStringLiteral("FECHE_CUPOM"), QStringLiteral("TENTATIVAS EMISSAO NFCE COM ERRO"),
                                spooler(), QString::fromLatin1(quantas));
    };
    sefaz().roteiro("conexao recusar\n");
    // The station asks for an off-line document after failures of communication.
    const int32_t pedida = requisite(9);
    EXPECT_EQ(espereFinal(pedida), StatusDFe::EmitidoContingencia) << dados(pedida).MENSAGEM_ERRO.toStdString();
    // Its failed emissions reach the limit: the server puts the whole station in contingency, and
    // the stations, reading its emission type, ask for their next documents off-line.
    ASSERT_TRUE(falhasDeEmissao("1"));
    ASSERT_TRUE(EspereAte([&] { return emissaoDoServidor() == QStringLiteral("9|") + QString::fromUtf8(JustificativaFalhasSefaz); },
                       15000))
        << emissaoDoServidor().toStdString();
    const int32_t seguinte = requisite(9);
    EXPECT_EQ(espereFinal(seguinte), StatusDFe::EmitidoContingencia) << dados(seguinte).MENSAGEM_ERRO.toStdString();
    // The authority answers again and the failures are over: once its time is up (its start made
    // older here instead of waiting its minutes) the server leaves contingency at its next update,
    // and the contingency pass sends both documents.
    sefaz().roteiro({});
    ASSERT_TRUE(falhasDeEmissao("0"));
    ASSERT_TRUE(rode(QStringLiteral("update DFE_SPOOLERS_ALIVE set CONTINGENCIA_DATAHORA_ENTRADA = "
                                    "dateadd(-11 minute to current_timestamp) where TP_EMIS = 9")));
    ASSERT_TRUE(EspereAte([&] { return emissaoDoServidor() == QStringLiteral("1|"); }, 30000)) << emissaoDoServidor().toStdString();
    for (int32_t id : {pedida, seguinte}) {
        ASSERT_TRUE(EspereAte([&] { return status(id) == StatusDFe::ContingenciaTransmitido; }, 150000))
            << id << ' ' << status(id) << ' ' << dados(id).MENSAGEM_ERRO.toStdString();
        const DadosDFe d = dados(id);
        EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, naSefaz(d.CHAVE_ACESSO).second);
        EXPECT_EQ(d.CHAVE_ACESSO.mid(34, 1), QStringLiteral("9"));
    }
}

TEST_F(EstradaServidor, ANumberNoDocumentGotIsReportedVoidedAndResolvedOnce) {
    // A document of the series, then a spooler killed between taking a number and writing it
    // into its row, which leaves that number to no document; the next document takes the one
    // after it.
    const int32_t anterior = requisite();
    ASSERT_EQ(espereFinal(anterior), StatusDFe::Emitido) << dados(anterior).MENSAGEM_ERRO.toStdString();
    int32_t perdido = 0;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        perdido = DFe_CrieGeradorNumeroNF(*q, *t, DFe_NomeGeradorNumeroNF(TipoDFe::NFCe, 1));
    }
    ASSERT_GT(perdido, 0);
    const QString arquivo = frmMain().PastaShare + QStringLiteral("DFE_QUEBRA_SEQ.PEMU");
    const int inutilizacoesAntes = pedidos(QStringLiteral("NFeInutilizacao4"));
    const int32_t id = requisite();
    ASSERT_EQ(espereFinal(id), StatusDFe::Emitido) << dados(id).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(id).NUMERONF, perdido + 1);
    // The transmitter that issued it reports the number left behind, once its outcome is written.
    ASSERT_TRUE(EspereAte([&] { return QFile::exists(arquivo); }, 10000)) << LogsServidorEstrada(pasta()).toStdString();
    QFile relatorio(arquivo);
    ASSERT_TRUE(relatorio.open(QIODevice::ReadOnly)) << LogsServidorEstrada(pasta()).toStdString();
    const QChar fe(0x00FE);
    EXPECT_TRUE(QString::fromLatin1(relatorio.readAll()).contains(fe + QString::number(perdido) + fe));
    relatorio.close();

    // The server's number-gap thread loads the report at its next cycle (one at each start) and
    // has the transmitter void the number at the authority. The start also purges the
    // transmitter's activity rows older than a month.
    const auto atividade = [&](const char* sessao, int dias) {
        return rode(QStringLiteral("insert into DFE_PEMUNFCE_ACT (SESSION_ID, EVENTO, DATAHORA, DFE_INDEXFIELD) values "
                                   "('%1', 'ENV', %2, %3)")
                        .arg(QLatin1String(sessao))
                        .arg(DataHoraToSegundos(QDate::currentDate().addDays(-dias).toString(QStringLiteral("dd/MM/yyyy")),
                                                QStringLiteral("12:00:00"))
                                 .parteInteira())
                        .arg(id));
    };
    ASSERT_TRUE(atividade("ANTIGA", 40));
    ASSERT_TRUE(atividade("RECENTE", 2));
    pareServidor();
    inicieServidor();
    EXPECT_EQ(celula(QStringLiteral("select list(SESSION_ID) from DFE_PEMUNFCE_ACT where DFE_INDEXFIELD = %1").arg(id)),
              QStringLiteral("RECENTE"));
    const QString quebra = QStringLiteral("from DFE_QUEBRA_SEQ where SERIE = 1 and NUMERO = %1").arg(perdido);
    ASSERT_TRUE(EspereAte([&] { return !celula(QStringLiteral("select DATA_RECUPERACAO ") + quebra).isEmpty(); }, 60000))
        << celula(QStringLiteral("select MSG_RESPOSTA ") + quebra).toStdString() << LogsServidorEstrada(pasta()).toStdString();
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(celula(QStringLiteral("select STATUS ") + quebra).toInt(), StatusDFe::Inutilizado);
    const DadosDFe inutilizado = dados(celula(QStringLiteral("select DFE_MAIN ") + quebra).toInt());
    EXPECT_EQ(inutilizado.STATUS, StatusDFe::Inutilizado);
    EXPECT_EQ(inutilizado.NUMERONF, perdido);
    EXPECT_EQ(QDir(pastaEstadoSefaz() + QStringLiteral("/INUTILIZACOES"))
                  .entryList({QStringLiteral("*-65-1-%1-%1.json").arg(perdido)})
                  .size(),
              1);

    // Resolved once: the next document reports nothing, and the break stays one row, voided once.
    const int32_t seguinte = requisite();
    ASSERT_EQ(espereFinal(seguinte), StatusDFe::Emitido) << dados(seguinte).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(seguinte).NUMERONF, perdido + 2);
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(celula(QStringLiteral("select count(*) ") + quebra).toInt(), 1);
    EXPECT_EQ(pedidos(QStringLiteral("NFeInutilizacao4")), inutilizacoesAntes + 1);
}

TEST_F(EstradaServidor, AHostileAnswerToTheSpoolersSendLeavesNoDocumentWronglyIssued) {
    // Through the spooler: what the station's sale reads is the row. Another key's protocol is no
    // authorisation: the key sent is consulted at once and its own protocol settles it; an HTTP 500
    // of a document the authority never received stays unknown (901) until the consultation the
    // time-out pass starts finds it missing (902); a rejection behind a commented-out authorisation
    // is a rejection (902); a reply with prefixes and foreign namespaces is read as the
    // authorisation it is.
    struct Caso {
        const char* nome;
        const char* acao;
        int status;
    };
    const Caso casos[] = {
        {"another key", "outra-chave", StatusDFe::Emitido},
        {"prefixes", "prefixos", StatusDFe::Emitido},
        {"HTTP 500", "http-500", StatusDFe::TimeOut},
        // Last: the number it leaves unconsumed goes to the next document of the day.
        {"comments", "comentarios", StatusDFe::RejeitadoNaoConsumida},
    };
    // The number the spooler gives next: one of today not consumed, else the generator's.
    const auto numeroSeguinte = [&] {
        const int livre = celula(QStringLiteral("select min(NUMERONF) from DFE_MAIN where MODELO = 65 and SERIE = 1 and "
                                                "STATUS in (902, 911) and cast(SOLICITACAO_DATAHORA as date) = current_date"))
                              .toInt();
        return livre > 0 ? livre : proximoNumero();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int numero = numeroSeguinte();
        sefaz().roteiro(QStringLiteral("nfce %1 %2\n").arg(numero).arg(QLatin1String(c.acao)).toUtf8());
        const int32_t id = requisite();
        EXPECT_EQ(espereFinal(id), c.status) << dados(id).MENSAGEM_ERRO.toStdString();
        DadosDFe d = dados(id);
        EXPECT_EQ(d.NUMERONF, numero);
        const auto [cStat, nProt] = naSefaz(d.CHAVE_ACESSO);
        if (c.status == StatusDFe::TimeOut) {
            EXPECT_TRUE(d.PROTOCOLO_AUTORIZACAO.isEmpty());
            EXPECT_TRUE(d.XML_RETORNO.isEmpty());
            // As the time-out pass has it consulted.
            sefaz().roteiro({});
            QProcess consulta;
            consulta.setWorkingDirectory(pasta());
            consulta.start(QStringLiteral(PDV_TRANSMISSOR), {QStringLiteral("/CONFIG:\"") + pasta() + QStringLiteral("NFCe_1.conf\""),
                                                             QStringLiteral("/TIMEOUT:8000"), QStringLiteral("/CON"),
                                                             QStringLiteral("/NFCE:%1").arg(id)});
            ASSERT_TRUE(consulta.waitForFinished(30000));
            d = dados(id);
            // Unknown right after its send: held while the authority may still finish it.
            EXPECT_EQ(d.STATUS, StatusDFe::TimeOut) << d.MENSAGEM_ERRO.toStdString();
            EXPECT_TRUE(d.MENSAGEM_ERRO.contains(QLatin1String("217"))) << d.MENSAGEM_ERRO.toStdString();
            // Once that window is past (the consultation told the send is that old rather than
            // waited for), its number was not consumed.
            consulta.start(QStringLiteral(PDV_TRANSMISSOR), {QStringLiteral("/CONFIG:\"") + pasta() + QStringLiteral("NFCe_1.conf\""),
                                                             QStringLiteral("/TIMEOUT:8000"), QStringLiteral("/CON"),
                                                             QStringLiteral("/NFCE:%1").arg(id), QStringLiteral("/IDADE-ENVIO:600")});
            ASSERT_TRUE(consulta.waitForFinished(30000));
            d = dados(id);
            EXPECT_EQ(d.STATUS, StatusDFe::RejeitadoNaoConsumida) << d.MENSAGEM_ERRO.toStdString();
        }
        if (d.STATUS == StatusDFe::Emitido) {
            EXPECT_EQ(cStat, 100);
            EXPECT_EQ(d.PROTOCOLO_AUTORIZACAO, nProt);
            EXPECT_EQ(ErroEsquemaSefaz(d.XML_RETORNO, "procNFe_v4.00.xsd").toStdString(), "");
        } else {
            EXPECT_EQ(cStat, 0);
            EXPECT_TRUE(d.PROTOCOLO_AUTORIZACAO.isEmpty());
        }
    }
    sefaz().roteiro({});
}
