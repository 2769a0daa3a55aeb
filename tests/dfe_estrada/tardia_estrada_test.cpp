// A late authority: it holds a send unanswered, answers the consultation that it does not know
// the key (217), and finishes the document right after. The number stays held while the
// authority may still finish it, so a sale ends with one authorised document: the late one, which
// the sale takes, or, when the sale went another way, the other, the late one cancelled.
#include "dfe_estrada/vendas_servidor_estrada.h"

using namespace EstradaTeste;

TEST_F(VendaEstrada, ADocumentTheAuthorityFinishesAfterAnsweringUnknownIsTheSalesOneDocument) {
    // The authority holds the send unanswered, answers the consultation that it does not know the
    // key (217), and finishes the document right after. The number stays held while the
    // authority may still finish it: the next consultation finds it authorised, and the sale,
    // pressed again while it waits, closes with it; no other document is asked for.
    const int numero = proximoNumero();
    sefaz().roteiro(QStringLiteral("nfce %1 tardia\n").arg(numero).toUtf8());
    OperadorVendaEstrada operador;
    const int32_t cupom = crieVenda();
    DocumentoDaVendaDFe r;
    for (int f11 = 0; f11 < 12 && !r.emitido; ++f11) r = DFe_EmitaDocumentoDaVenda(cupom);
    ASSERT_TRUE(r.emitido) << operador.caixas.join(QStringLiteral("\n")).toStdString();
    ASSERT_TRUE(DFe_ConfirmeDocumentoDaVenda(cupom, r));
    EXPECT_EQ(r.numero, numero);
    const QString chave = dados(r.id).CHAVE_ACESSO.trimmed();
    EXPECT_TRUE(autorizadoNaSefaz(chave));
    EXPECT_EQ(autorizadosDoCupom(cupom), 1);
    EXPECT_EQ(documentosNaSefaz(1, numero), 1);
    EXPECT_EQ(documentosNaSefaz(1, numero + 1), 0);
    EXPECT_EQ(jornalPorNumero().value(numero).count(QStringLiteral("NFeConsultaProtocolo4")) >= 2, true)
        << jornalPorNumero().value(numero).join(u' ').toStdString();
    sefaz().roteiro({});
    // The sale kept it: never cancelled.
    const int32_t seguinte = requisite(1, crieVenda());
    ASSERT_EQ(espereFinal(seguinte), StatusDFe::Emitido) << dados(seguinte).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(seguinte).NUMERONF, numero + 1);
    EXPECT_EQ(celula(QStringLiteral("select count(*) from DFE_MAIN where INDEXFIELD_DFE_CANCELAMENTO = %1").arg(r.id)).toInt(), 0);
    EXPECT_TRUE(autorizadoNaSefaz(chave));
}

TEST_F(VendaEstrada, ADocumentTheAuthorityFinishesAfterTheSaleWentOffLineIsCancelled) {
    // The same late authority. Once the consultation has found the first document unknown, the
    // till gives it up and keeps the sale with an off-line one: the number stays held, so the
    // off-line one takes the next. The consultation that follows finds the first authorised: it
    // is cancelled at the authority, and the sale keeps one document, which reaches the authority.
    const int numero = proximoNumero();
    sefaz().roteiro(QStringLiteral("nfce %1 tardia\n").arg(numero).toUtf8());
    const int32_t a = crieVenda();
    const int32_t a1 = requisite(1, a);
    ASSERT_EQ(espereFinal(a1, 90000), StatusDFe::TimeOut) << dados(a1).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(a1).NUMERONF, numero);
    ASSERT_TRUE(EspereAte([&] { return dados(a1).MENSAGEM_ERRO.contains(QLatin1String("217")); }, 150000))
        << dados(a1).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(status(a1), StatusDFe::TimeOut);
    desista(a, a1);
    const int32_t a2 = requisite(9, a);
    ASSERT_EQ(espereFinal(a2), StatusDFe::EmitidoContingencia) << dados(a2).MENSAGEM_ERRO.toStdString();
    EXPECT_EQ(dados(a2).NUMERONF, numero + 1);
    mantenha(a, a2);
    const QString chave = dados(a1).CHAVE_ACESSO.trimmed();
    const auto cancelada = [&] {
        return !registroSefaz(chave).value(QStringLiteral("cancelamento")).toObject().isEmpty();
    };
    EXPECT_TRUE(EspereAte(cancelada, 300000)) << status(a1) << ' ' << dados(a1).MENSAGEM_ERRO.toStdString() << ' '
                                              << registroSefaz(chave).value(QStringLiteral("cStat")).toInt();
    EXPECT_EQ(status(a1), StatusDFe::Emitido);
    EXPECT_TRUE(espereStatus(a2, StatusDFe::ContingenciaTransmitido, 240000)) << status(a2);
    EXPECT_EQ(autorizadosDoCupom(a), 1);
    EXPECT_TRUE(autorizadoNaSefaz(dados(a2).CHAVE_ACESSO.trimmed()));
    sefaz().roteiro({});
}
