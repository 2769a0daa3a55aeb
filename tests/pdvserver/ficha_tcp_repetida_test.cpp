// An item sold on a consumption tab through the PDV TCP server, the request sent again (its answer
// lost) on the same connection and on a new one, and again after the server started anew: one
// item on the tab, the tab's total once, every answer "OK"; a cancellation sent again gets the
// answer it had and cancels one item.
#include "customers/fichas_teste.h"

#include "common/campos.h"
#include "common/codec.h"
#include "pdvserver/tcp/pacote_tcp.h"
#include "pdvserver/tcp/servidor_tcp.h"
#include "registry/produtos/produtos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

namespace {

class FichaTCPRepetida : public FichasTeste {
protected:
    template <class F>
    bool espere(F condicao, int ms = 10000) {
        QElapsedTimer t;
        t.start();
        while (!condicao() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condicao();
    }
    // The answer text to the packet on a new connection to the server.
    QString envie(TfrmTCP& servidor, const QByteArray& pacote, QTcpSocket* conexao = nullptr) {
        QTcpSocket nova;
        QTcpSocket& s = conexao ? *conexao : nova;
        if (s.state() != QAbstractSocket::ConnectedState) {
            s.connectToHost(QHostAddress::LocalHost, servidor.porta());
            EXPECT_TRUE(espere([&] { return s.state() == QAbstractSocket::ConnectedState; }));
        }
        QByteArray r;
        s.write(pacote);
        EXPECT_TRUE(espere([&] {
            r += s.readAll();
            return r.contains(MarcaFimCorpo);
        }));
        const qsizetype i = r.indexOf(MarcaInicioCorpo, MarcaInicioResposta.size());
        return Codec::deWin1252(r.mid(i + 2, r.size() - i - 4));
    }
};

TEST_F(FichaTCPRepetida, AnItemSentAgainIsOnTheTabOnce) {
    RegProduto p;
    p.grave<"INDEXFIELD">(7);
    p.grave<"CODIGOPEMU">(507);
    p.grave<"CODIGOBARRA">(Valor::deInteiro(7891000000007));
    p.grave<"DESCRICAO">(QStringLiteral("SALGADO"));
    p.grave<"VENDAFINAL">(Valor::deInteiro(10));
    ASSERT_EQ(SaveProdutoComIndices(p), 0);
    QString pedido;
    for (const QString& c : QStringList{"VEVUVUZER", "", "", "", "", "", "REGISTRE_VENDAITEMFICHA", "1", "", "0042",
                                        "7891000000007", "1"})
        pedido += QChar(DelimitadorCampos) + c + QChar(DelimitadorCampos);
    const QByteArray pacote =
        MontePacote(MonteCabecalhoPacote(QStringLiteral("ITEM-1"), QStringLiteral("C"), 1, true), Codec::paraWin1252(pedido));
    TfrmTCP servidor;
    ASSERT_TRUE(servidor.escute(0));
    QTcpSocket mesma;
    EXPECT_EQ(envie(servidor, pacote, &mesma), "OK");
    EXPECT_EQ(envie(servidor, pacote, &mesma), "OK");
    EXPECT_EQ(envie(servidor, pacote), "OK");
    // Started anew, nothing kept in memory: the tab keeps the request with its item.
    TfrmTCP novo;
    ASSERT_TRUE(novo.escute(0));
    EXPECT_EQ(envie(novo, pacote), "OK");
    EXPECT_EQ(linhas("select count(*) from DOCAUX_ITENS"), QStringList{"1"});
    EXPECT_EQ(linhas("select VALOR_TOTAL from DOCAUX_MAIN where IDENTIFICACAO='0042'"), QStringList{"10"});
    // Another request for the same product is another item.
    const QByteArray outro =
        MontePacote(MonteCabecalhoPacote(QStringLiteral("ITEM-2"), QStringLiteral("C"), 1, true), Codec::paraWin1252(pedido));
    EXPECT_EQ(envie(novo, outro), "OK");
    EXPECT_EQ(linhas("select count(*) from DOCAUX_ITENS"), QStringList{"2"});
    EXPECT_EQ(linhas("select VALOR_TOTAL from DOCAUX_MAIN where IDENTIFICACAO='0042'"), QStringList{"20"});

    // The last item cancelled, the request sent again: the answer it had, one item cancelled.
    QString cancelamento;
    for (const QString& c : QStringList{"VEVUVUZER", "", "", "", "", "", "REGISTRE_CANCELAMENTO_ULTIMO_ITEM_FICHA", "0042", "",
                                        "", ""})
        cancelamento += QChar(DelimitadorCampos) + c + QChar(DelimitadorCampos);
    const QByteArray cancele = MontePacote(MonteCabecalhoPacote(QStringLiteral("CANC-1"), QStringLiteral("C"), 1, true),
                                           Codec::paraWin1252(cancelamento));
    EXPECT_EQ(envie(novo, cancele), "OK");
    EXPECT_EQ(envie(novo, cancele), "OK");
    EXPECT_EQ(linhas("select NUMERO_ITEM, STATUS_ITEM from DOCAUX_ITENS order by NUMERO_ITEM"), (QStringList{"1|0", "2|9"}));
    EXPECT_EQ(linhas("select VALOR_TOTAL from DOCAUX_MAIN where IDENTIFICACAO='0042'"), QStringList{"10"});
}

}  // namespace
