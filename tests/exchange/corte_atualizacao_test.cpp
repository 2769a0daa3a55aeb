// The unattended data update from the back office's export cut by a power cut (or a kill) at each
// point of it (support/corte_energia.h), then the next start's look for the update: the station's
// data end exactly as an update never cut leaves them, every table whole.
#include "common/lista_controle.h"
#include "customers/registry/precos_clientes.h"
#include "exchange/execucao_pendente.h"
#include "exchange/sincronia_exportacao.h"
#include "exportacao_teste.h"
#include "support/corte_energia.h"

#include <QCryptographicHash>

#include <cstdio>

namespace {

using namespace CorteEnergia;

class CorteAtualizacao : public EstacaoExportacao {
protected:
    void SetUp() override {
        const QString raiz = qEnvironmentVariable("PDV_CORTE_PASTA");
        if (!raiz.isEmpty()) {
            // A till run again on the station the test left.
            frmMain().definaPastas(raiz);
            return;
        }
        EstacaoExportacao::SetUp();
        ASSERT_TRUE(GereExportacaoDemo(exportacao, QString()));
        const QString share = frmMain().PastaShare;
        for (const QString& nome : QDir(exportacao).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(exportacao + nome, caminho(share, nome))) << nome.toStdString();
        QFile::remove(caminho(share, "ATUALIZA.CAD"));
        ASSERT_TRUE(GraveManifestoExportacao(share, "ATUALIZA.CAD", QDir(share).entryList({"*.PEMU"}, QDir::Files)));
    }
    // Each data file's digest, a check-lined list by its lines (their check lines are drawn anew).
    static void digaDados() {
        QMap<QString, QByteArray> r = RetratoDados(frmMain().PastaDados);
        QStringList mp;
        if (r.contains("CLIENTES_GRUPO_PRECOSMP.DAT") &&
            CarregueListaComControle(ArquivoClientesGrupoPrecosMP(), mp, ParametroGruposPrecoMP1, ParametroGruposPrecoMP2))
            r["CLIENTES_GRUPO_PRECOSMP.DAT"] = mp.join('\n').toUtf8();
        for (auto i = r.cbegin(); i != r.cend(); ++i)
            DigaFato(QStringLiteral("dado ") + i.key(),
                     QString::fromLatin1(QCryptographicHash::hash(i.value(), QCryptographicHash::Md5).toHex()));
    }
};

TEST_F(CorteAtualizacao, DISABLED_Caixa) {
    const QString raiz = qEnvironmentVariable("PDV_CORTE_PASTA");
    if (raiz.isEmpty()) GTEST_SKIP();
    if (qEnvironmentVariable("PDV_CORTE_MODO") == QLatin1String("atualize")) {
        Marque(raiz, QStringLiteral("inicio"));
        const bool rodou = AtualizeCadastrosPorMarcador();
        Marque(raiz, QStringLiteral("fim"));
        std::exit(rodou ? 0 : 7);
    }
    // The next start's look: an update noted and not finished is run once more; a marker still
    // there runs it.
    AtualizeCadastrosPorMarcador();
    DigaFato("nota", QFile::exists(ArquivoNotaExecucao("ATUALIZA.CAD")) ? 1 : 0);
    digaDados();
    std::exit(0);
}

TEST_F(CorteAtualizacao, AnUpdateCutAtAnyPointEndsAsAnUpdateNeverCutAtTheNextStart) {
    Gravacao g(estacao.pasta());
    ASSERT_TRUE(g.valida()) << g.erro().toStdString();
    QByteArray saida;
    ASSERT_EQ(RodeTeste("CorteAtualizacao.DISABLED_Caixa", {{"PDV_CORTE_PASTA", g.raiz()}, {"PDV_CORTE_MODO", "atualize"}}, &g,
                        &saida),
              0)
        << saida.toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    ASSERT_EQ(g.confiraFinal(), QString());
    std::printf("%d notes, %d points\n", int(g.notas().size()), int(g.pontos("inicio", "fim").size()));
    QTemporaryDir dir;
    const auto dados = [&](const QString& pasta) {
        QByteArray s;
        EXPECT_EQ(RodeTeste("CorteAtualizacao.DISABLED_Caixa", {{"PDV_CORTE_PASTA", pasta}}, nullptr, &s), 0) << s.toStdString();
        return Fatos(s);
    };
    const QString inteira = dir.path() + "/inteira";
    ASSERT_TRUE(g.reconstrua(int(g.notas().size()) - 1, Variante::Morte, inteira));
    const auto esperado = dados(inteira);
    ASSERT_GT(esperado.size(), 10u);
    int n = 0;
    for (const PontoCorte& p : PontosAVerificar(g, "inicio", "fim", 6)) {
        SCOPED_TRACE(p.nome().toStdString());
        const QString pasta = dir.path() + '/' + QString::number(++n);
        ASSERT_TRUE(g.reconstrua(p.ponto, p.variante, pasta, p.semente)) << g.erroReconstrucao().toStdString();
        const auto f = dados(pasta);
        QStringList diferentes;
        for (const auto& [nome, valor] : esperado)
            if (!f.count(nome) || f.at(nome) != valor) diferentes << nome;
        for (const auto& [nome, valor] : f)
            if (!esperado.count(nome)) diferentes << nome;
        EXPECT_EQ(diferentes, QStringList());
        if (HasFailure()) break;
    }
    std::printf("update cut at %d points\n", n);
}

}  // namespace
