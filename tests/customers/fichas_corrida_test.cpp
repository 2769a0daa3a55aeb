// Two tills, each a process of its own on the station's shared engine, loading the same tab at
// the same instant, round after round: exactly one takes it, the other is refused. Likewise two
// coupons settling the same pre-sale: exactly one settles it, the other's till is told. And two
// tills adding to one tab in the account mode in turn, a handheld adding meanwhile: every item
// once. And a till stopped inside a transfer of items: all of it or none.
#include "fichas_teste.h"

#include "data/motor_estacao.h"

#include <QProcess>

namespace {

class FichasCorridaTest : public FichasTeste {};

TEST_F(FichasCorridaTest, DoisCaixasNuncaCarregamAMesmaFicha) {
    constexpr int Rodadas = 500;
    cabecalho(1, "0021", 0, 0, "2");
    item(1, 1, "2");
    TBD::libere();  // the database is the tills' alone while they run
    QString erro;
    ASSERT_TRUE(PrepareMotorCompartilhado(estacao().pasta(), &erro)) << erro.toStdString();
    QProcess caixas[2];
    for (int i = 0; i < 2; ++i) {
        caixas[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        caixas[i].start(PDV_FICHA_FILHO, {estacao().pasta(), pastaServidor(), QString::number(i + 1)});
        ASSERT_TRUE(caixas[i].waitForStarted());
    }
    const auto resposta = [](QProcess& p) {
        while (!p.canReadLine())
            if (!p.waitForReadyRead(30000)) return QString("sem resposta");
        return QString::fromUtf8(p.readLine()).trimmed();
    };
    int ganhas[2] = {0, 0};
    for (int r = 0; r < Rodadas; ++r) {
        SCOPED_TRACE(r);
        // Written through at once: a pipe's buffered bytes would otherwise wait for the other's answer.
        for (QProcess& c : caixas) c.write("travar 1\n");
        for (QProcess& c : caixas) c.waitForBytesWritten(5000);
        const QString r0 = resposta(caixas[0]), r1 = resposta(caixas[1]);
        ASSERT_TRUE((r0 == "obtido") != (r1 == "obtido")) << r0.toStdString() << " / " << r1.toStdString();
        ASSERT_TRUE(r0 == "recusado" || r1 == "recusado") << r0.toStdString() << " / " << r1.toStdString();
        const int vencedor = r0 == "obtido" ? 0 : 1;
        ++ganhas[vencedor];
        caixas[vencedor].write("soltar 1\n");
        ASSERT_EQ(resposta(caixas[vencedor]), "pronto");
    }
    for (QProcess& c : caixas) {
        c.closeWriteChannel();
        ASSERT_TRUE(c.waitForFinished(30000));
        EXPECT_EQ(c.exitCode(), 0);
    }
    EXPECT_EQ(ganhas[0] + ganhas[1], Rodadas);
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_EQ(linhas("select BLOQUEADO_PDV from DOCAUX_MAIN"), QStringList{"0"});
}

// Both tills add items to one tab at the same instant: every item gets a number of its own and
// the total is their sum.
TEST_F(FichasCorridaTest, DoisCaixasAdicionandoNaMesmaFichaNuncaRepetemONumero) {
    constexpr int Rodadas = 20;
    cabecalho(1, "0022", 0, 0, "0");
    item(1, 1, "0");
    TBD::libere();
    QString erro;
    ASSERT_TRUE(PrepareMotorCompartilhado(estacao().pasta(), &erro)) << erro.toStdString();
    QProcess caixas[2];
    for (int i = 0; i < 2; ++i) {
        caixas[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        caixas[i].start(PDV_FICHA_FILHO, {estacao().pasta(), pastaServidor(), QString::number(i + 1)});
        ASSERT_TRUE(caixas[i].waitForStarted());
    }
    for (int r = 0; r < Rodadas; ++r) {
        SCOPED_TRACE(r);
        for (QProcess& c : caixas) c.write("adicionar 0022\n");
        for (QProcess& c : caixas) c.waitForBytesWritten(5000);
        for (QProcess& c : caixas) {
            while (!c.canReadLine()) ASSERT_TRUE(c.waitForReadyRead(30000));
            ASSERT_EQ(QString::fromUtf8(c.readLine()).trimmed(), "adicionado");
        }
    }
    for (QProcess& c : caixas) {
        c.closeWriteChannel();
        ASSERT_TRUE(c.waitForFinished(30000));
    }
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_EQ(linhas("select count(*), count(distinct NUMERO_ITEM), max(NUMERO_ITEM), sum(VALOR_ITEM) from DOCAUX_ITENS"),
              QStringList{QStringLiteral("%1|%1|%1|%2").arg(2 * Rodadas + 1).arg(3 * Rodadas)});
    EXPECT_EQ(linhas("select VALOR_TOTAL from DOCAUX_MAIN"), QStringList{QString::number(3 * Rodadas)});
}

// Both tills settle the same open pre-sale with a coupon of their own at the same instant: one
// settles it, the other is refused and told which coupon took it; the document keeps the
// winner's coupon.
TEST_F(FichasCorridaTest, DoisCuponsNuncaBaixamAMesmaPreVenda) {
    constexpr int Rodadas = 40;
    for (int r = 1; r <= Rodadas; ++r) {
        cabecalho(r, QString::number(100 + r), 0, 0, "2");
        item(r, 1, "2");
    }
    TBD::libere();
    QString erro;
    ASSERT_TRUE(PrepareMotorCompartilhado(estacao().pasta(), &erro)) << erro.toStdString();
    QProcess caixas[2];
    for (int i = 0; i < 2; ++i) {
        caixas[i].start(PDV_FICHA_FILHO, {estacao().pasta(), pastaServidor(), QString::number(i + 1)});
        ASSERT_TRUE(caixas[i].waitForStarted());
    }
    const auto resposta = [](QProcess& p) {
        while (!p.canReadLine())
            if (!p.waitForReadyRead(30000)) return QString("sem resposta");
        return QString::fromUtf8(p.readLine()).trimmed();
    };
    QStringList esperado;
    for (int r = 1; r <= Rodadas; ++r) {
        SCOPED_TRACE(r);
        for (int i = 0; i < 2; ++i)
            caixas[i].write(QStringLiteral("baixar %1 %2\n").arg(r).arg((i + 1) * 1000 + r).toUtf8());
        for (QProcess& c : caixas) c.waitForBytesWritten(5000);
        const QString r0 = resposta(caixas[0]), r1 = resposta(caixas[1]);
        ASSERT_TRUE((r0 == "baixado" && r1 == "recusado") || (r0 == "recusado" && r1 == "baixado"))
            << r0.toStdString() << " / " << r1.toStdString();
        const int vencedor = r0 == "baixado" ? 1 : 2;
        esperado << QStringLiteral("%1|9|%2|%3").arg(r).arg(vencedor * 1000 + r).arg(vencedor);
    }
    QByteArray avisos;
    for (QProcess& c : caixas) {
        c.closeWriteChannel();
        ASSERT_TRUE(c.waitForFinished(30000));
        EXPECT_EQ(c.exitCode(), 0);
        avisos += c.readAllStandardError();
    }
    // Every loser heard it from the box, naming the document.
    EXPECT_EQ(avisos.count("havia sido baixada pelo cupom fiscal"), Rodadas) << avisos.toStdString();
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_EQ(linhas("select INDEXFIELD, STATUS, INDEXFIELD_CUPOM, NUMERO_ECF from DOCAUX_MAIN order by INDEXFIELD"),
              esperado);
}

// The account mode in turn: one till loads the tab and types items while the other is refused
// the tab (nor can it save over it) and adds an item as a handheld does, without the lock; the
// first saves. Round after round the tab holds every item once, numbered 1 to n, and its total
// is their sum.
TEST_F(FichasCorridaTest, DoisCaixasLancamNaContaUmDeCadaVezSemPerderItens) {
    constexpr int Rodadas = 8;
    cabecalho(1, "0030", 0, 0, "5");
    item(1, 1, "5");
    TBD::libere();
    QString erro;
    ASSERT_TRUE(PrepareMotorCompartilhado(estacao().pasta(), &erro)) << erro.toStdString();
    QProcess caixas[2];
    for (int i = 0; i < 2; ++i) {
        caixas[i].start(PDV_FICHA_FILHO, {estacao().pasta(), pastaServidor(), QString::number(i + 1)});
        ASSERT_TRUE(caixas[i].waitForStarted());
    }
    const auto peca = [](QProcess& p, const QString& comando) {
        p.write((comando + "\n").toUtf8());
        p.waitForBytesWritten(5000);
        while (!p.canReadLine())
            if (!p.waitForReadyRead(30000)) return QString("sem resposta");
        return QString::fromUtf8(p.readLine()).trimmed();
    };
    int itens = 1, total = 5;
    for (int r = 0; r < Rodadas; ++r) {
        SCOPED_TRACE(r);
        QProcess& dono = caixas[r % 2];
        QProcess& outro = caixas[1 - r % 2];
        ASSERT_EQ(peca(dono, "abrir 1"), QStringLiteral("aberta %1").arg(itens));
        ASSERT_EQ(peca(outro, "abrir 1"), "recusada");
        ASSERT_EQ(peca(outro, "salvar 1 0030"), "falhou");
        ASSERT_EQ(peca(outro, "adicionar 0030"), "adicionado");
        itens += 1;
        total += 2 - r % 2;
        ASSERT_EQ(peca(dono, "lancar 2"), "lancado");
        ASSERT_EQ(peca(dono, "salvar 1 0030"), "salva");
        itens += 2;
        total += 2 * (1 + r % 2);
    }
    for (QProcess& c : caixas) {
        c.closeWriteChannel();
        ASSERT_TRUE(c.waitForFinished(30000));
        EXPECT_EQ(c.exitCode(), 0);
    }
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_EQ(linhas("select count(*), count(distinct NUMERO_ITEM), min(NUMERO_ITEM), max(NUMERO_ITEM), sum(VALOR_ITEM) "
                     "from DOCAUX_ITENS where INDEXFIELD = 1"),
              QStringList{QStringLiteral("%1|%1|1|%1|%2").arg(itens).arg(total)});
    EXPECT_EQ(linhas("select STATUS, BLOQUEADO_PDV, VALOR_TOTAL from DOCAUX_MAIN"),
              QStringList{QStringLiteral("0|0|%1").arg(total)});
}

// A till stopped inside a transfer of items: the items, their quantities and both
// totals are as before the transfer or as after it, never half of it, and nothing moves twice.
TEST_F(FichasCorridaTest, TransferenciaInterrompidaMoveOsItensUmaVezOuNenhuma) {
    struct Caso {
        const char* passo;
        bool feita;
    };
    // Just before the commit, with every row written, and just after it.
    const Caso casos[] = {{"totais", false}, {"confirmado", true}};
    QString erro;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.passo);
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const char* tabela : {"DOCAUX_ITENS", "DOCAUX_MAIN"}) rode(QStringLiteral("delete from %1").arg(QLatin1String(tabela)));
        // A key the generator does not give, so the new tab never collides with it.
        cabecalho(500, "0021", 0, 0, "9");
        item(500, 1, "2", "0", 0, "1", "2");
        item(500, 2, "3", "0", 0, "3", "1");
        item(500, 3, "4", "0", 0, "1", "4");
        TBD::libere();
        ASSERT_TRUE(PrepareMotorCompartilhado(estacao().pasta(), &erro)) << erro.toStdString();
        QProcess caixa;
        caixa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        caixa.start(PDV_FICHA_FILHO, {estacao().pasta(), pastaServidor(), "3"});
        ASSERT_TRUE(caixa.waitForStarted());
        caixa.write(QStringLiteral("transferir 500 %1\n").arg(QLatin1String(c.passo)).toUtf8());
        caixa.closeWriteChannel();
        ASSERT_TRUE(caixa.waitForFinished(30000));
        // Stopped at the step, before it could answer.
        EXPECT_EQ(caixa.exitCode(), 9);
        EXPECT_EQ(caixa.readAllStandardOutput().trimmed(), QByteArray());
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        // Every unit is on one tab only.
        EXPECT_EQ(linhas("select CODIGO_BARRAS, cast(sum(QUANTIDADE) * 1000 as integer) from DOCAUX_ITENS "
                         "group by CODIGO_BARRAS order by CODIGO_BARRAS"),
                  (QStringList{"7890000000001|1000", "7890000000002|3000", "7890000000003|1000"}));
        const QString itens = "select NUMERO_ITEM, cast(QUANTIDADE * 1000 as integer) Q, cast(VALOR_ITEM * 100 as integer) V "
                              "from DOCAUX_ITENS where INDEXFIELD = %1 order by NUMERO_ITEM";
        const QString total = "select cast(VALOR_TOTAL * 100 as integer), STATUS from DOCAUX_MAIN where IDENTIFICACAO = '%1'";
        if (c.feita) {
            EXPECT_EQ(linhas(itens.arg(500)), (QStringList{"1|2000|200", "2|1000|400"}));
            EXPECT_EQ(linhas(total.arg("0021")), QStringList{"600|0"});
            EXPECT_EQ(linhas(total.arg("0099")), QStringList{"300|0"});
        } else {
            EXPECT_EQ(linhas(itens.arg(500)), (QStringList{"1|1000|200", "2|3000|300", "3|1000|400"}));
            EXPECT_EQ(linhas(total.arg("0021")), QStringList{"900|0"});
            EXPECT_EQ(linhas(total.arg("0099")), QStringList{});
        }
    }
}

}  // namespace
