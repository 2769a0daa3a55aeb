// Sales whose documents meet a cut answer, a rejection, a silent authority and the off-line
// road, on the demonstration station with its PDV server and the simulated tax authority: each
// sale ends with exactly one authorised document, a document authorised for no sale is
// cancelled, and the numbers only go up: a number is given out again only once the authority
// said it was not used, never while its fate is unknown, never below one already issued, and
// the number-gap thread voids a number once.
#include "dfe_estrada/vendas_servidor_estrada.h"

using namespace EstradaTeste;

TEST_F(VendaEstrada, ACutAnswerWhoseDocumentTheConsultationFindsAuthorisedClosesTheSaleWithIt) {
    // The authority authorises and stores the document, and its answer is cut in the middle;
    // the transmitter's consultation at once fails too: the row ends unknown (901). The
    // authority answers the consultations again as the sale closing waits: the spooler's
    // consultation finds the document authorised, and the closing, pressed again while it
    // waits, goes on with that document: no second one is asked for.
    const int numero = proximoNumero();
    sefaz().roteiro(QStringLiteral("nfce %1 cortada\nconsulta %1 http-500\n").arg(numero).toUtf8());
    OperadorVendaEstrada operador;
    operador.aoPerguntar = [&] {
        if (celula(QStringLiteral("select count(*) from DFE_MAIN where NUMERONF = %1 and STATUS = 901").arg(numero)).toInt() > 0)
            sefaz().roteiro(QStringLiteral("nfce %1 cortada\n").arg(numero).toUtf8());
    };
    const int32_t cupom = crieVenda();
    DocumentoDaVendaDFe r;
    for (int f11 = 0; f11 < 8 && !r.emitido; ++f11) r = DFe_EmitaDocumentoDaVenda(cupom);
    ASSERT_TRUE(r.emitido) << operador.caixas.join(QStringLiteral("\n")).toStdString();
    ASSERT_TRUE(DFe_ConfirmeDocumentoDaVenda(cupom, r));
    EXPECT_EQ(r.numero, numero);
    EXPECT_EQ(dados(r.id).NUMERONF, numero);
    EXPECT_TRUE(autorizadoNaSefaz(dados(r.id).CHAVE_ACESSO));
    EXPECT_TRUE(operador.caixas.join(u'\n').contains(QStringLiteral("(901)"))) << operador.caixas.join(u'\n').toStdString();
    // One document for the sale: nothing else was numbered for it, nothing reached the authority
    // after it, and the spooler never cancels the one the sale kept.
    EXPECT_EQ(celula(QStringLiteral("select count(*) from DFE_MAIN where MODELO = 65 and NUMERONF > 0 and "
                                    "(INDEXFIELD_CUPOM_MAIN = %1 or INDEXFIELD_CUPOM_MAIN_TIMEOUT = %1)")
                         .arg(cupom))
                  .toInt(),
              1);
    EXPECT_EQ(documentosNaSefaz(1, numero + 1), 0);
    EXPECT_EQ(autorizadosDoCupom(cupom), 1);
    sefaz().roteiro({});
    const int32_t seguinte = requisite(1, crieVenda());
    ASSERT_EQ(espereFinal(seguinte), StatusDFe::Emitido) << dados(seguinte).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(seguinte).NUMERONF, numero + 1);
    EXPECT_EQ(celula(QStringLiteral("select count(*) from DFE_MAIN where INDEXFIELD_DFE_CANCELAMENTO = %1").arg(r.id)).toInt(), 0);
    EXPECT_TRUE(autorizadoNaSefaz(dados(r.id).CHAVE_ACESSO));
}

TEST_F(VendaEstrada, RejectedSilentAndOffLineDocumentsNeverTakeANumberBackAndEachSaleKeepsOne) {
    const int n = proximoNumero();
    // N: the authority keeps silent (nothing stored); N+1: rejected.
    sefaz().roteiro(QStringLiteral("nfce %1 sem-resposta\nnfce %2 rejeitar 778 Rejeição: Informado NCM inexistente\n")
                        .arg(n)
                        .arg(n + 1)
                        .toUtf8());
    // Sale A is sent first (N) and hangs; sale B takes the next number (N+1), rejected.
    const int32_t a = crieVenda();
    const int32_t a1 = requisite(1, a);
    ASSERT_TRUE(espereStatus(a1, StatusDFe::Emitindo, 60000)) << status(a1);
    EXPECT_EQ(dados(a1).NUMERONF, n);
    const int32_t b = crieVenda();
    const int32_t b1 = requisite(1, b);
    ASSERT_EQ(espereFinal(b1), StatusDFe::RejeitadoNaoConsumida) << dados(b1).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(b1).NUMERONF, n + 1);
    sefaz().roteiro(QStringLiteral("nfce %1 sem-resposta\n").arg(n).toUtf8());
    // A's answer never comes: unknown, its till gives it up and issues off-line, which takes the
    // number the authority did not use (N+1), never N while its fate is unknown.
    ASSERT_EQ(espereFinal(a1, 90000), StatusDFe::TimeOut);
    desista(a, a1);
    const int32_t a2 = requisite(9, a);
    ASSERT_EQ(espereFinal(a2), StatusDFe::EmitidoContingencia) << dados(a2).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(a2).NUMERONF, n + 1);
    mantenha(a, a2);
    // The consultation finds N never reached the authority: not used, once the window in which
    // the authority may still finish its send is past (held till then). Still, it is below a
    // number issued since (N+1): B asks again and gets a new number, never N.
    ASSERT_TRUE(espereStatus(a1, StatusDFe::RejeitadoNaoConsumida, 300000)) << status(a1) << dados(a1).MENSAGEM_ERRO.toStdString();
    desista(b, b1);
    const int32_t b2 = requisite(1, b);
    ASSERT_EQ(espereFinal(b2), StatusDFe::Emitido) << "number " << dados(b2).NUMERONF << ' ' << dados(b2).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(b2).NUMERONF, n + 2);
    mantenha(b, b2);
    // Sale C on-line; sale D's answer is lost (N+4): its till goes off-line at once (N+5), and the
    // consultation later finds N+4 authorised for a sale that kept another: it is cancelled.
    const int32_t c = crieVenda();
    const int32_t c1 = requisite(1, c);
    ASSERT_EQ(espereFinal(c1), StatusDFe::Emitido) << dados(c1).MENSAGEM_ERRO.toStdString();
    mantenha(c, c1);
    // N+4: authorised, its answer cut and its consultation failing until the till went off-line.
    sefaz().roteiro(QStringLiteral("nfce %1 cortada\nconsulta %1 http-500\n").arg(n + 4).toUtf8());
    const int32_t d = crieVenda();
    const int32_t d1 = requisite(1, d);
    ASSERT_EQ(espereFinal(d1), StatusDFe::TimeOut) << dados(d1).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(d1).NUMERONF, n + 4);
    desista(d, d1);
    const int32_t d2 = requisite(9, d);
    ASSERT_EQ(espereFinal(d2), StatusDFe::EmitidoContingencia) << dados(d2).MENSAGEM_ERRO.toStdString();
    mantenha(d, d2);
    sefaz().roteiro({});
    const int32_t e = crieVenda();
    const int32_t e1 = requisite(1, e);
    ASSERT_EQ(espereFinal(e1), StatusDFe::Emitido) << dados(e1).MENSAGEM_ERRO.toStdString();
    mantenha(e, e1);

    // The off-line documents reach the authority; the orphan's cancellation is registered.
    for (int32_t id : {a2, d2})
        EXPECT_TRUE(espereStatus(id, StatusDFe::ContingenciaTransmitido, 240000)) << id << ' ' << status(id);
    const QString orfa = QStringLiteral("select max(STATUS) from DFE_MAIN where INDEXFIELD_DFE_CANCELAMENTO = %1").arg(d1);
    EXPECT_TRUE(EspereAte([&] { return celula(orfa).toInt() == StatusDFe::Cancelado; }, 240000))
        << status(d1) << ' ' << celula(orfa).toStdString();

    // The number-gap thread (a cycle at each start) voids N, once; the next sale goes on above.
    pareServidor();
    inicieServidor();
    const QString quebra = QStringLiteral("from DFE_QUEBRA_SEQ where SERIE = 1 and NUMERO = %1").arg(n);
    EXPECT_TRUE(EspereAte([&] { return celula(QStringLiteral("select STATUS ") + quebra).toInt() == StatusDFe::Inutilizado; },
                       120000))
        << celula(QStringLiteral("select MSG_RESPOSTA ") + quebra).toStdString() << LogsServidorEstrada(pasta()).right(3000).toStdString();
    const int32_t f = crieVenda();
    const int32_t f1 = requisite(1, f);
    ASSERT_EQ(espereFinal(f1), StatusDFe::Emitido) << dados(f1).MENSAGEM_ERRO.toStdString();
    mantenha(f, f1);

    // Each sale keeps exactly one authorised document, in the order the sales closed, numbers
    // going up; N is voided once and never sent again after it was found unused.
    int anterior = 0;
    for (const auto& [cupom, id] : QList<QPair<int32_t, int32_t>>{{a, a2}, {b, b2}, {c, c1}, {d, d2}, {e, e1}, {f, f1}}) {
        SCOPED_TRACE(cupom);
        EXPECT_EQ(autorizadosDoCupom(cupom), 1);
        EXPECT_TRUE(autorizadoNaSefaz(dados(id).CHAVE_ACESSO));
        EXPECT_GT(dados(id).NUMERONF, anterior);
        anterior = dados(id).NUMERONF;
    }
    EXPECT_FALSE(autorizadoNaSefaz(dados(d1).CHAVE_ACESSO));
    EXPECT_EQ(documentosNaSefaz(1, n), 0);
    EXPECT_EQ(QDir(pastaEstadoSefaz() + QStringLiteral("/INUTILIZACOES"))
                  .entryList({QStringLiteral("*-65-1-%1-%1.json").arg(n)})
                  .size(),
              1);
    const QStringList servicosN = jornalPorNumero().value(n);
    EXPECT_EQ(servicosN.count(QStringLiteral("NFeInutilizacao4")), 1) << servicosN.join(u' ').toStdString();
    EXPECT_EQ(servicosN.count(QStringLiteral("NFeAutorizacao4")), 1) << servicosN.join(u' ').toStdString();
    for (int numero = n + 1; numero <= dados(f1).NUMERONF; ++numero)
        EXPECT_EQ(jornalPorNumero().value(numero).count(QStringLiteral("NFeInutilizacao4")), 0) << numero;
    sefaz().roteiro({});
}
