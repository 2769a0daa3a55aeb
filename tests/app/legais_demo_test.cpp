// What a person gets on the demonstration station: for its month of sales, the SINTEGRA file,
// the sales-period file in both profiles and the product tables, each passing its checker and,
// where signed, verifying with OpenSSL.
#include "app/estacao_demo.h"
#include "app/frmmain.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "fiscal/ead_openssl.h"
#include "fiscal/legal/sintegra.h"
#include "fiscal/legal/tabelas_produtos.h"
#include "fiscal/legal/tela_sintegra.h"
#include "fiscal/legal/vendas_periodo.h"
#include "fiscal/verificador_efd.h"
#include "fiscal/verificador_sintegra.h"
#include "printers/impfiscal.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QStringList semEAD(const QString& arquivo) {
    QStringList l;
    EXPECT_TRUE(CarregueArquivoTexto(arquivo, l));
    while (!l.isEmpty() && (l.last().isEmpty() || l.last().startsWith(QLatin1String("EAD")))) l.removeLast();
    return l;
}

TEST(LegaisDemo, TheDemoStationsMonthGivesEveryFilePassingItsChecker) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
    TfrmMain principal;
    ASSERT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);
    const int32_t hoje = ReturnDiaSerialHoje();
    const int32_t de = SubtraiaDiasDiaSerial(hoje, 20), ate = SubtraiaDiasDiaSerial(hoje, 1);
    QDir().mkpath(frmMain().PastaTemp);

    DadosSintegra d = DadosSintegraDaEmpresa();
    CompleteDadosSintegraAM(d);
    d.diaInicial = de;
    d.diaFinal = ate;
    d.responsavel = QStringLiteral("RESPONSAVEL DEMO");
    d.com60D = d.com60I = d.com60R = true;
    const QString sintegra = estacao.pasta() + QStringLiteral("SINTEGRA.TXT");
    ResultadoSintegra rs;
    ASSERT_TRUE(GereArquivoSintegra(d, sintegra, true, rs)) << rs.erro.toStdString();
    EXPECT_TRUE(EADConfereOpenSSL(sintegra, ChavePublicaAto1704()));
    EXPECT_EQ(verificador_sintegra::Confira(semEAD(sintegra)), QStringList());

    for (int perfil : {0, 1}) {
        OpcoesVendasPeriodo o;
        o.de = de;
        o.ate = ate;
        o.perfil = perfil;
        const QString vendas = estacao.pasta() + QStringLiteral("VENDAS%1").arg(perfil);
        ResultadoVendasPeriodo rv;
        ASSERT_TRUE(GereArquivoVendasPeriodo(o, vendas, rv)) << rv.erro.toStdString();
        EXPECT_TRUE(EADConfereOpenSSL(vendas, ChavePublicaAto1704()));
        const QStringList l = semEAD(vendas);
        EXPECT_EQ(verificador_efd::Confira(l) + verificador_efd::ConfiraReferencias(l), QStringList());
    }

    QString erro, cotepe;
    ASSERT_TRUE(GereArquivoIncisoXII(ContribuinteDaEmpresa(), ArquivoIncisoXII(), true, erro)) << erro.toStdString();
    EXPECT_TRUE(EADConfereOpenSSL(ArquivoIncisoXII(), ChavePublicaAto1704()));
    for (const QString& x : semEAD(ArquivoIncisoXII())) EXPECT_EQ(x.size(), 126);
    ASSERT_TRUE(GereArquivoCotepe2504(estacao.pasta(), QStringLiteral("COTEPE"), true, erro, &cotepe)) << erro.toStdString();
    EXPECT_TRUE(EADConfereOpenSSL(cotepe, ChavePublicaAto1704()));
    principal.FinalizeSistema();
}

}  // namespace
