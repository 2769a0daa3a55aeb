// A power cut right after a non-fiscal document's record was stored: the document is on paper
// already, so its record is on the disk, the file's name too when the store made it.
#include "support/corte_energia.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "printers/documentos_nao_fiscais.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace CorteEnergia;

QByteArray conteudo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
}

// The recorded till: two documents, the first making the file; the file as each store left it
// told as a fact.
int rodeDocumentos(const QString& raiz) {
    frmMain().PastaPDV = raiz + '/';
    for (int i = 1; i <= 2; ++i) {
        RegDocumentoNaoFiscal r;
        r.grave<"DATA">(ReturnDiaSerialHoje());
        r.grave<"HORA">(3600 * 10 + i);
        r.grave<"NUMERO_PDV">(1);
        r.grave<"TIPO">(6);
        r.grave<"COO">(100 + i);
        r.grave<"GRG">(i);
        if (DocumentosNAOFiscais_SaveToDisk(r) != 0) return 2;
        DigaFato(QStringLiteral("arquivo_%1").arg(i), QString::fromLatin1(conteudo(ArquivoDocumentosNaoFiscais()).toHex()));
        Marque(raiz, QStringLiteral("documento_%1").arg(i));
    }
    return 0;
}

TEST(CorteDocumentosNaoFiscaisGravado, DISABLED_Documentos) {
    const QString raiz = qEnvironmentVariable("PDV_CORTE_PASTA");
    if (raiz.isEmpty()) GTEST_SKIP();
    std::exit(rodeDocumentos(raiz));
}

TEST(CorteDocumentosNaoFiscais, EachStoredRecordIsOnTheDiskRightAfterTheStore) {
    QTemporaryDir dir;
    const QString raiz = dir.path() + "/raiz";
    ASSERT_TRUE(QDir().mkpath(raiz));
    Gravacao g(raiz);
    ASSERT_TRUE(g.valida()) << g.erro().toStdString();
    QByteArray saida;
    ASSERT_EQ(RodeTeste(QStringLiteral("CorteDocumentosNaoFiscaisGravado.DISABLED_Documentos"),
                        {{QStringLiteral("PDV_CORTE_PASTA"), raiz}}, &g, &saida),
              0)
        << saida.toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    ASSERT_EQ(g.confiraFinal(), QString());
    const auto fatos = Fatos(saida);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const int ponto = g.marca(QStringLiteral("documento_%1").arg(i));
        ASSERT_GE(ponto, 0) << saida.toStdString();
        const QString destino = dir.path() + "/corte" + QString::number(i);
        ASSERT_TRUE(g.reconstrua(ponto, Variante::Corte, destino)) << g.erroReconstrucao().toStdString();
        const QByteArray esperado = QByteArray::fromHex(fatos.at(QStringLiteral("arquivo_%1").arg(i)).toLatin1());
        ASSERT_FALSE(esperado.isEmpty());
        EXPECT_EQ(conteudo(destino + "/W6169153.DAT").toHex(), esperado.toHex()) << g.resumo().toStdString();
    }
}

}  // namespace
