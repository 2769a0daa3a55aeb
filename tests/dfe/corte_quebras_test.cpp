// A power cut right after the transmitter reported a series' breaks: their ids are drawn from the
// generator already and never drawn again, so their lines are on the disk when it goes on.
#include "dfe/transmissor_teste.h"
#include "support/corte_energia.h"

#include "common/codec.h"

#include <cstdio>

using namespace TransmissorTeste;
using namespace CorteEnergia;

namespace {

class CorteQuebras : public Estacao {};

QStringList linhas(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("(ausente)")};
    return Codec::deWin1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

}  // namespace

// The recorded transmitter: 41 not consumed and 42 skipped when 43 is authorised; the break
// file in the root.
TEST_F(CorteQuebras, DISABLED_Transmissor) {
    const QString raiz = qEnvironmentVariable("PDV_CORTE_PASTA");
    if (raiz.isEmpty()) GTEST_SKIP();
    frmMain().PastaShare = raiz + '/';
    insiraDocumento(81, StatusDFe::RejeitadoNaoConsumida, 1, 41);
    insiraDocumento(83, StatusDFe::Emitindo, 1, 43);
    sefaz.respostas["NFeAutorizacao4"] << respondida(retEnviNFe(chave, 100));
    const int r = transmita(argumentos("/ENV", 83));
    Marque(raiz, QStringLiteral("respondido"));
    const int st = status(83);
    std::fprintf(stderr, "saida %d status %d\n", r, st);
    TBD::libere();
    std::exit(r == SaidaTransmissor::ResultadoGravado && st == StatusDFe::Emitido ? 0 : 2);
}

TEST_F(CorteQuebras, TheBreaksReportedAreOnTheDiskWhenTheTransmitterEnds) {
    QTemporaryDir dir;
    const QString raiz = dir.path() + "/raiz";
    ASSERT_TRUE(QDir().mkpath(raiz));
    const QString depois = dir.path() + "/depois";
    const QString erro = DiscoAposMarca(raiz, "CorteQuebras.DISABLED_Transmissor", {}, "respondido", depois);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    const QStringList l = linhas(depois + "/DFE_QUEBRA_SEQ.PEMU");
    ASSERT_EQ(l.size(), 2) << l.join('\n').toStdString();
    EXPECT_EQ(l, linhas(raiz + "/DFE_QUEBRA_SEQ.PEMU"));
}
