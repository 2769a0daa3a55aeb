#pragma once
// A station's two embedded databases (local and server) made new in its DATA/BD folder, connected
// and brought to the current schema; and plain statements on the server database for the tests'
// fixtures and checks. Only for test programs that link the data area.
#include "common/estado.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/schema/bdversion.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

inline void CrieBancosEstacaoTeste(const QString& pastaEstacao) {
    EstadoMain& e = frmMain();
    QDir().mkpath(pastaEstacao + "DATA/BD");
    e.BancoLocal = e.BancoServer = ConfigBancoDados();
    e.BancoLocal.Maquina = QStringLiteral("LOCALHOST");
    e.BancoServer.Path = pastaEstacao + "DATA/BD/";
    for (const char* nome : {"PEMUPDV.FDB", "PEMUPDV_SERVER.FDB"}) {
        Conexao c;
        c.BancoDados = pastaEstacao + "DATA/BD/" + nome;
        ASSERT_TRUE(c.crieBanco()) << c.erro().texto().toStdString();
    }
    ASSERT_TRUE(BD().FB_IniciarBancoLocal());
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    ASSERT_TRUE(TBDVersion::AtualizarEstruturaBD());
}

// One statement on the server database, committed.
inline void RodeNoServidorTeste(const QString& sql) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(sql);
    ASSERT_TRUE(BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) << sql.toStdString();
}

// Every row of a query on the server database, fields joined by "|".
inline QStringList LinhasDoServidorTeste(const QString& sql) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(sql);
    QStringList l;
    EXPECT_TRUE(q->abra()) << sql.toStdString();
    for (; q->ativa() && !q->eof(); q->proximo()) {
        QStringList campos;
        for (const QString& c : q->campos()) campos << q->campo(c).texto();
        l << campos.join('|');
    }
    return l;
}

// The first row of a query on the server database, its fields joined by "|"; empty when none.
inline QString LinhaDoServidorTeste(const QString& sql) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(sql);
    QStringList celulas;
    if (BD().FB_OpenQuery(*q) && !q->eof())
        for (const QString& campo : q->campos()) celulas << q->campo(campo).texto();
    q->feche();
    t->confirme();
    return celulas.join('|');
}

// The database server's clock to the second, read before a step: a stamp the step put on a row
// with that clock lies between it and the same clock read after. A test whose own clock is far
// from that one tells the two apart.
// The next transaction number of the server database; the reading takes one itself.
inline int64_t ProximaTransacaoDoServidor() {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    // Started here: the monitoring tables hold still for the life of a transaction, so the shared
    // read transaction would answer the same number every time.
    EXPECT_TRUE(t->inicie());
    q->definaSQL("SELECT MON$NEXT_TRANSACTION AS N FROM MON$DATABASE");
    EXPECT_TRUE(q->abra()) << q->erro().texto().toStdString();
    return q->ativa() && !q->eof() ? q->campo("N").valor().parteInteira() : -1;
}

inline QDateTime MomentoServidorTeste() { return BD().FB_MomentoServidor(); }
inline ::testing::AssertionResult NoRelogioDoServidorTeste(const QDateTime& dh, const QDateTime& antes) {
    const QDateTime depois = MomentoServidorTeste().addSecs(1);
    if (dh.isValid() && antes.isValid() && antes <= dh && dh < depois) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << dh.toString(Qt::ISODateWithMs).toStdString()
                                         << " is not on the database server's clock, ["
                                         << antes.toString(Qt::ISODate).toStdString() << ", "
                                         << depois.toString(Qt::ISODate).toStdString() << ")";
}
