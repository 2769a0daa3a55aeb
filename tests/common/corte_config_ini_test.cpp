// The settings' save (CONFIG.INI) cut by a power cut (or a kill) at each point of it, then the next
// start's read: the file is whole, the old settings or the new ones, never a mix or none; and once
// the save answered done, the new ones.
#include "common/config_ini.h"

#include "common/estado.h"
#include "support/corte_energia.h"
#include "support/estacao_temporaria.h"
#include "support/linhas_texto.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace CorteEnergia;

TEST(CorteConfigINIPrograma, DISABLED_Salvamento) {
    const QString raiz = qEnvironmentVariable("PDV_CORTE_PASTA");
    if (raiz.isEmpty()) GTEST_SKIP();
    frmMain().definaPastas(raiz);
    QStringList lista;
    if (qEnvironmentVariable("PDV_CORTE_MODO") == QLatin1String("leia")) {
        // The next start.
        DigaFato("lido", CarregueConfigINI(lista) ? 1 : 0);
        QFile f(ArquivoConfigINI());
        DigaFato("conteudo", f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QStringLiteral("ausente"));
        std::exit(0);
    }
    if (!CarregueConfigINI(lista)) std::exit(3);
    GraveINI("Geral", "Porta", "2", lista);
    GraveINI("Impressora Fiscal - Configuracoes", "Modelo", "11", lista);
    Marque(raiz, QStringLiteral("inicio"));
    const bool salvo = SalveConfigINI(lista);
    Marque(raiz, salvo ? QStringLiteral("salvo") : QStringLiteral("falhou"));
    std::exit(salvo ? 0 : 7);
}

TEST(CorteConfigINI, ASaveCutAtAnyPointLeavesTheOldSettingsOrTheNewWholeAndTheNewOnceDone) {
    EstacaoTemporaria estacao;
    const QByteArray antigo = linhasCRLF({"[Geral]", "", "Porta=1", "", "[Impressora Fiscal - Configuracoes]", "", "Modelo=1"});
    estacao.escreva("CONFIG.INI", antigo);
    Gravacao g(estacao.pasta());
    ASSERT_TRUE(g.valida()) << g.erro().toStdString();
    QByteArray saida;
    ASSERT_EQ(RodeTeste("CorteConfigINIPrograma.DISABLED_Salvamento", {{"PDV_CORTE_PASTA", g.raiz()}}, &g, &saida), 0)
        << saida.toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    ASSERT_EQ(g.confiraFinal(), QString());
    const QByteArray novo = estacao.leia("CONFIG.INI");
    ASSERT_NE(novo, antigo);
    const int salvo = g.marca("salvo");
    ASSERT_GE(salvo, 0);
    QTemporaryDir dir;
    int n = 0;
    for (const PontoCorte& p : PontosAVerificar(g, "inicio", "salvo", 6)) {
        SCOPED_TRACE(p.nome().toStdString());
        const QString pasta = dir.path() + '/' + QString::number(++n);
        ASSERT_TRUE(g.reconstrua(p.ponto, p.variante, pasta, p.semente)) << g.erroReconstrucao().toStdString();
        QByteArray s;
        ASSERT_EQ(RodeTeste("CorteConfigINIPrograma.DISABLED_Salvamento", {{"PDV_CORTE_PASTA", pasta}, {"PDV_CORTE_MODO", "leia"}},
                            nullptr, &s),
                  0)
            << s.toStdString();
        const auto f = Fatos(s);
        const QByteArray lido = QByteArray::fromHex(f.count("conteudo") ? f.at("conteudo").toLatin1() : QByteArray());
        EXPECT_EQ(f.count("lido") ? f.at("lido") : QString(), QStringLiteral("1")) << s.toStdString();
        if (p.ponto >= salvo) EXPECT_EQ(lido, novo) << "the save answered done";
        else EXPECT_TRUE(lido == antigo || lido == novo) << lido.toStdString();
        if (HasFailure()) break;
    }
    std::printf("settings save cut at %d points\n", n);
}

}  // namespace
