// A power cut at every point of a sale of fuel and shop items, from its closing on: the till's
// writes and syncs are recorded (support/corte_energia.h), the disk rebuilt as a cut at each point
// would leave it (only what was synced; a torn variant; a kill for comparison), and the next start's
// recovery run on it. Whatever the point: the coupon the printer closed is stored once and whole
// (its rows, its records in the four coupon files, one cash entry of its total, which the cut
// itself leaves with the rows or not at all); one it did not
// close is not counted as sold; the nozzle's totalizer, its tank's stock and the products' stock
// are either as before the sale or as after it, and as after it exactly when the sale is stored;
// no open document is left; the key generator is never behind a stored key; and no coupon file
// holds fewer records than before the sale.
//
// Within CI's time an even sample of the points is cut; PDV_CORTE_TODOS=1 cuts at every one
// (scripts/corte-energia).
#include "corte_teste.h"

#include "coupon/abertura_cupom.h"
#include "coupon/arquivos_cupom_rasgados.h"
#include "customers/gravacao_cupom_estacao.h"

#include <QDir>

#include <cstdio>

namespace {

using namespace CorteEnergia;
using namespace CorteFechamento;

QString fato(const std::map<QString, QString>& f, const char* nome) { return Fato(f, nome); }

int rodeCaixaVendaCortada() {
    if (!PrepareCaixaCorte()) return 3;
    TurnoVenda turno;
    if (!TurnoDoCaixaFilho(VarTurno, turno)) return 8;
    if (qEnvironmentVariable(VarModo) == QLatin1String("recupera")) {
        // The next start: torn coupon files mended, then the sales menu's recovery.
        RefacaArquivosCupomRasgados();
        // What the cut left in the database, before the start completes anything.
        const RetratoCupons cortado = RetrateCupons(turno.Chave, qEnvironmentVariableIntValue(VarCOO));
        DigaFato("antes_gravados", cortado.gravados);
        DigaFato("antes_lancamentos", cortado.lancamentos);
        DocumentoEmMemoria documento;
        const DesfechoRecuperacao d = RecupereCupomAberto(documento);
        const bool livre = ECF_VerifiqueCupomTravado(EtapasGravacaoCupomDaEstacao(), nullptr, &documento);
        DigaFato("desfecho", int(d));
        DigaFato("livre", livre ? 1 : 0);
        DigaFatosVenda(turno.Chave);
        TBD::libere();
        return 0;
    }
    const bool fechado = VendaCorte(turno);
    Marque(qEnvironmentVariable(VarPasta), QStringLiteral("fim"));
    TBD::libere();
    return fechado ? 0 : 7;
}

class CorteVenda : public VendaTeste {
protected:
    std::map<QString, QString> recupere(const QString& pasta, QByteArray& saida) {
        const int r = RodeTeste(QStringLiteral("CorteVendaCaixa.DISABLED_Caixa"),
                                {{VarPasta, pasta},
                                 {VarModo, QStringLiteral("recupera")},
                                 {VarTurno, QString::number(turno_)},
                                 {VarCOO, QString::number(coo_)},
                                 {VarPrazo, prazo_ ? "1" : "0"}},
                                nullptr, &saida);
        EXPECT_EQ(r, 0) << saida.toStdString();
        return Fatos(saida);
    }
    void corteEmCadaPonto(bool prazo);
    int32_t turno_ = 0, coo_ = 0;
    bool prazo_ = false;
};

}  // namespace

// One till: only in the processes the test below starts.
TEST(CorteVendaCaixa, DISABLED_Caixa) {
    if (qEnvironmentVariable(VarPasta).isEmpty()) GTEST_SKIP();
    std::exit(rodeCaixaVendaCortada());
}

void CorteVenda::corteEmCadaPonto(bool prazo) {
    prazo_ = prazo;
    PrepareCaixaFechamento();
    turno_ = abraTurno();
    ASSERT_GT(turno_, 0);
    coo_ = estadoECF().COO + 1;
    if (prazo_) GraveClientePrazo();
    TBD::libere();
    const QString estacao_ = estacao.pasta();
    Gravacao g(estacao_);
    ASSERT_TRUE(g.valida()) << g.erro().toStdString();
    // The printer is a device of its own: the till's power does not reach its memory.
    g.definaPares({QDir(g.raiz()).relativeFilePath(QDir(PastaECFSimulado()).absolutePath())});
    QByteArray saida;
    ASSERT_EQ(RodeTeste(QStringLiteral("CorteVendaCaixa.DISABLED_Caixa"),
                        {{VarPasta, g.raiz()}, {VarModo, QStringLiteral("venda")}, {VarTurno, QString::number(turno_)},
                         {VarPrazo, prazo_ ? "1" : "0"}},
                        &g,
                        &saida),
              0)
        << saida.toStdString();
    ASSERT_TRUE(g.leia()) << g.erro().toStdString();
    ASSERT_EQ(g.confiraFinal(), QString());
    ASSERT_GE(g.marca("inicio"), 0);
    ASSERT_GE(g.marca("fim"), 0);

    QTemporaryDir dir;
    // The stock as it was before the sale and as the whole sale leaves it.
    const auto estadoEm = [&](int ponto, Variante v, uint32_t semente, const QString& nome) {
        const QString pasta = dir.path() + '/' + nome;
        EXPECT_TRUE(g.reconstrua(ponto, v, pasta, semente)) << g.erroReconstrucao().toStdString();
        QByteArray s;
        std::map<QString, QString> f = recupere(pasta, s);
        f["saida"] = QString::fromLocal8Bit(s);
        return f;
    };
    const auto antes = estadoEm(g.marca("inicio"), Variante::Corte, 0, "antes");
    const auto depois = estadoEm(int(g.notas().size()) - 1, Variante::Morte, 0, "depois");
    ASSERT_EQ(fato(depois, "gravados"), "1") << fato(depois, "saida").toStdString();
    ASSERT_NE(fato(depois, "encerrante"), fato(antes, "encerrante"));
    ASSERT_NE(fato(depois, "estoque0"), fato(antes, "estoque0"));
    ASSERT_EQ(fato(depois, "itens_dat"), QString::number(1 + ItensLoja));
    if (prazo_) ASSERT_NE(fato(depois, "saldo_cliente"), fato(antes, "saldo_cliente")) << fato(depois, "saida").toStdString();

    std::printf("%d notes, %d points\n%s\n", int(g.notas().size()), int(g.pontos("inicio", "fim").size()),
                qPrintable(g.resumo()));
    int vistos = 0;
    for (const PontoCorte& p : PontosAVerificar(g, "inicio", "fim", 6)) {
        SCOPED_TRACE(p.nome().toStdString());
        const auto f = estadoEm(p.ponto, p.variante, p.semente, QString::number(vistos++));
        const QString onde = p.nome() + '\n' + fato(f, "saida");
        const bool fechadoNoECF = fato(f, "ecf_coo_ultimo") == QString::number(coo_);
        const bool vendido = fato(f, "gravados") == "1" && fato(f, "cancelado") == "0";
        // The sale's rows and its cash entry commit together: a cut leaves both or neither.
        EXPECT_EQ(fato(f, "antes_lancamentos"), fato(f, "antes_gravados")) << onde.toStdString();
        EXPECT_EQ(fato(f, "abertos"), "0") << onde.toStdString();
        EXPECT_EQ(fato(f, "ecf_livre"), "1") << onde.toStdString();
        if (fechadoNoECF) {
            EXPECT_TRUE(vendido) << onde.toStdString();
            EXPECT_EQ(fato(f, "total"), fato(f, "ecf_total_ultimo")) << onde.toStdString();
            EXPECT_EQ(fato(f, "registros_dat"), "1") << onde.toStdString();
            EXPECT_EQ(fato(f, "itens_dat"), fato(depois, "itens_dat")) << onde.toStdString();
            EXPECT_EQ(fato(f, "idx"), "1") << onde.toStdString();
            EXPECT_EQ(fato(f, "dtm"), "1") << onde.toStdString();
            EXPECT_EQ(fato(f, "lancamentos"), "1") << onde.toStdString();
            EXPECT_EQ(fato(f, "valor_lancamento"), fato(f, "total")) << onde.toStdString();
        } else {
            EXPECT_FALSE(vendido) << onde.toStdString();
            EXPECT_TRUE(fato(f, "valor_lancamento") == "0") << onde.toStdString();
        }
        // Moved exactly once, and only by a sale that stands.
        const auto& esperado = vendido ? depois : antes;
        for (const char* campo : {"encerrante", "tanque", "estoque0", "estoque1", "saldo_cliente"})
            EXPECT_EQ(fato(f, campo), fato(esperado, campo)) << campo << '\n' << onde.toStdString();
        EXPECT_GE(fato(f, "gerador").toLongLong(), fato(f, "maior_chave").toLongLong()) << onde.toStdString();
        EXPECT_GE(fato(f, "n_cupom_dat").toLongLong(), fato(antes, "n_cupom_dat").toLongLong()) << onde.toStdString();
        EXPECT_GE(fato(f, "n_cupom_produtos_dat").toLongLong(), fato(antes, "n_cupom_produtos_dat").toLongLong())
            << onde.toStdString();
        if (HasFailure()) break;
    }
    std::printf("sale cut at %d points\n", vistos);
}

TEST_F(CorteVenda, ASaleCutAtAnyPointIsStoredOnceAndWholeAndMovesTheStockExactlyOnce) { corteEmCadaPonto(false); }

// On the customer's voucher: his balance, kept in CLIENTES.DAT, moves exactly once too.
TEST_F(CorteVenda, ACreditSaleCutAtAnyPointMovesTheCustomersBalanceExactlyOnce) { corteEmCadaPonto(true); }
