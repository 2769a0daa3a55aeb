// The start's rebuild of torn coupon files cut by a power cut at each of its points, then the next
// start: both files end whole, with every coupon of this terminal's rows, the note of the rebuild
// gone, and the operator told what was found by one of the two starts, never left with a shorter
// file and no word.
#include "cupom_teste.h"

#include "coupon/arquivos_cupom_rasgados.h"
#include "data/bd.h"
#include "support/corte_energia.h"

#include <QFile>

#include <cstdio>

namespace {

using namespace CorteEnergia;

// A start: its boxes told to the test by a mark on the disk and a fact.
class OperadorMarcado final : public Operador {
public:
    explicit OperadorMarcado(const QString& raiz) : raiz_(raiz) {}
    RespostaOperador responda(const PedidoOperador& p) override {
        Marque(raiz_, QStringLiteral("mensagem"));
        DigaFato(QStringLiteral("mensagem"), p.texto.simplified());
        return {mrOk, {}};
    }
    int exibaModal(QDialog&, const QString&) override { return 1; }

private:
    QString raiz_;
};

TEST(CorteArquivosRasgadosInicio, DISABLED_Inicio) {
    const QString raiz = qEnvironmentVariable("PDV_CORTE_PASTA");
    if (raiz.isEmpty()) GTEST_SKIP();
    static OperadorMarcado operador(raiz);
    instaleOperador(&operador);
    EstadoMain& e = frmMain();
    e.definaPastas(raiz);
    e.BancoServer = ConfigBancoDados();
    e.BancoServer.Path = comBarra(raiz) + "SERVIDOR/";
    e.NumeroPDV = 3;
    e.NumeroSerieECF = QStringLiteral("BE091010100011223344");
    e.PortaECF = 0;
    e.ModeloECF = 0;
    if (!BD().FB_IniciarBancoSERVER()) std::exit(3);
    Marque(raiz, QStringLiteral("inicio"));
    RefacaArquivosCupomRasgados();
    Marque(raiz, QStringLiteral("fim"));
    TBD::libere();
    std::exit(0);
}

class CorteArquivosRasgados : public CupomTeste {};

TEST_F(CorteArquivosRasgados, ARebuildCutAtAnyPointEndsWholeAtTheNextStartAndIsTold) {
    ASSERT_NO_FATAL_FAILURE(graveCupons({1234, 1235}));
    const QByteArray cupons = bytes("CUPOM.DAT"), itens = bytes("CUPOM_PRODUTOS.DAT");
    // Both torn: the header's last bytes and most of the second coupon's items.
    const auto escreva = [](const QString& nome, const QByteArray& conteudo) {
        QFile f(caminho(frmMain().PastaPDV, nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(conteudo), conteudo.size());
    };
    escreva("CUPOM.DAT", cupons.left(cupons.size() - 17));
    escreva("CUPOM_PRODUTOS.DAT", itens.left(itens.size() - 3 * 308 - 100));
    TBD::libere();

    Gravacao g(estacao.pasta());
    ASSERT_TRUE(g.valida()) << g.erro().toStdString();
    QByteArray saida;
    ASSERT_EQ(RodeTeste("CorteArquivosRasgadosInicio.DISABLED_Inicio", {{"PDV_CORTE_PASTA", g.raiz()}}, &g, &saida), 0)
        << saida.toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    ASSERT_EQ(g.confiraFinal(), QString());
    const int contado = g.marca("mensagem");
    ASSERT_GE(contado, 0) << saida.toStdString();

    QTemporaryDir dir;
    int n = 0;
    for (const PontoCorte& p : PontosAVerificar(g, "inicio", "fim", 8)) {
        SCOPED_TRACE(p.nome().toStdString());
        const QString pasta = dir.path() + '/' + QString::number(++n);
        ASSERT_TRUE(g.reconstrua(p.ponto, p.variante, pasta, p.semente)) << g.erroReconstrucao().toStdString();
        QByteArray s;
        ASSERT_EQ(RodeTeste("CorteArquivosRasgadosInicio.DISABLED_Inicio", {{"PDV_CORTE_PASTA", pasta}}, nullptr, &s), 0)
            << s.toStdString();
        const auto ler = [&](const char* nome) {
            QFile f(pasta + "/DATA/PDV/" + nome);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        EXPECT_EQ(ler("CUPOM.DAT"), cupons) << s.toStdString();
        EXPECT_EQ(ler("CUPOM_PRODUTOS.DAT"), itens) << s.toStdString();
        EXPECT_FALSE(QFile::exists(pasta + "/DATA/PDV/CUPOM.DAT.REFAZER"));
        const bool ditoAntes = contado <= p.ponto;
        EXPECT_TRUE(ditoAntes || Fatos(s).count("mensagem")) << "a shorter file and no word";
        if (HasFailure()) break;
    }
    std::printf("rebuild cut at %d points\n", n);
}

}  // namespace
