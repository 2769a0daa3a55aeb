// The note of the fueling coupons' uses sent to their services: one line per coupon, a line cut by
// a stop skipped, and a note that is there but cannot be read never written over (every coupon is
// then taken as noted, so no use is sent blind).
#include "partners/cupons/usos_cupons.h"

#include "common/estado.h"
#include "support/estacao_temporaria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

UsoCupomParceiro uso(const char* servico, const char* codigo, int32_t abastecimento) {
    UsoCupomParceiro u;
    u.servico = QString::fromLatin1(servico);
    u.codigo = QString::fromLatin1(codigo);
    u.abastecimento = abastecimento;
    u.rotulo = QStringLiteral("1. BICO 01 - GASOLINA COMUM");
    u.tipoOwner = QStringLiteral("9");
    u.clienteCod = 9500;
    u.ppl = Valor::deBruto(53990);
    u.formaPgCodPemu = 4;
    u.acaoConsulta = QStringLiteral("validate");
    u.corpoConsulta = QStringLiteral("codeSecurity=") + u.codigo + QStringLiteral("&cnpj=11222333000181");
    return u;
}

TEST(UsosCupons, EachCouponsUseIsNotedOnceAndForgotten) {
    EstacaoTemporaria estacao;
    ASSERT_TRUE(AnoteUsoCupom(uso(ServicoUsoZumpy, "ZP1", 10)));
    ASSERT_TRUE(AnoteUsoCupom(uso(ServicoUsoCupomDesconto, "123456-0", 11)));
    ASSERT_TRUE(AnoteUsoCupom(uso(ServicoUsoZumpy, "ZP1", 12)));  // the same coupon again: its line replaced
    QList<UsoCupomParceiro> usos;
    ASSERT_TRUE(UsosCuponsAnotados(usos));
    ASSERT_EQ(usos.size(), 2);
    EXPECT_EQ(usos[1].abastecimento, 12);
    EXPECT_EQ(usos[1].ppl, Valor::deBruto(53990));
    EXPECT_EQ(usos[1].corpoConsulta, "codeSecurity=ZP1&cnpj=11222333000181");
    EXPECT_TRUE(UsoCupomAnotado(ServicoUsoZumpy, "ZP1"));
    EXPECT_FALSE(UsoCupomAnotado(ServicoUsoCupomDesconto, "ZP1"));

    // A line cut by a stop while it was written is no use.
    QFile f(ArquivoUsosCupons());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("{\"servico\":\"ZUMPY\",\"codigo\":\"ZP9\",\"abast");
    f.close();
    ASSERT_TRUE(UsosCuponsAnotados(usos));
    EXPECT_EQ(usos.size(), 2);
    EXPECT_FALSE(UsoCupomAnotado(ServicoUsoZumpy, "ZP9"));

    EXPECT_TRUE(EsquecaUsoCupom(ServicoUsoZumpy, "ZP1"));
    EXPECT_TRUE(EsquecaUsoCupom(ServicoUsoCupomDesconto, "123456-0"));
    EXPECT_FALSE(QFile::exists(ArquivoUsosCupons())) << "an empty note goes";
}

TEST(UsosCupons, ANoteThatCannotBeReadIsNotWrittenOverAndHoldsEveryCoupon) {
    EstacaoTemporaria estacao;
    ASSERT_TRUE(AnoteUsoCupom(uso(ServicoUsoZumpy, "ZP1", 10)));
    const QString nota = ArquivoUsosCupons();
    const QString guardada = nota + ".GUARDADA";
    const QString pasta = estacao.pasta() + "NAO_E_NOTA";
    ASSERT_TRUE(QFile::rename(nota, guardada));
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(QFile::link(pasta, nota));
    EXPECT_FALSE(AnoteUsoCupom(uso(ServicoUsoZumpy, "ZP2", 11)));
    EXPECT_TRUE(UsoCupomAnotado(ServicoUsoZumpy, "ZP2")) << "a coupon the note may hold is never sent blind";
    EXPECT_FALSE(EsquecaUsoCupom(ServicoUsoZumpy, "ZP1"));
    EXPECT_TRUE(QFileInfo(nota).isSymLink()) << "written over";
    QList<UsoCupomParceiro> usos;
    EXPECT_FALSE(UsosCuponsAnotados(usos));

    ASSERT_TRUE(QFile::remove(nota));
    ASSERT_TRUE(QFile::rename(guardada, nota));
    ASSERT_TRUE(UsosCuponsAnotados(usos));
    ASSERT_EQ(usos.size(), 1);
    EXPECT_EQ(usos[0].codigo, "ZP1");
}

}  // namespace
