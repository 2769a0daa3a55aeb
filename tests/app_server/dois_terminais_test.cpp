// Two tills given one terminal number on one station database, processes of their own as two
// machines would be: the second start is refused with the holder named, and neither its start nor
// the sale's recovery touches the open sale the first till has on its screen.
#include "app/parametros.h"
#include "app/posses_programa.h"
#include "common/estado.h"
#include "common/operador.h"
#include "coupon/buffer_documento.h"
#include "coupon/cupom_registros.h"
#include "coupon/opn.h"
#include "coupon/tela_vendas_cupom.h"
#include "data/bd.h"
#include "data/posses_estacao.h"
#include "data/schema/bdversion.h"
#include "data_server/servidor_teste.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/processo_filho.h"
#include "venda/recuperacao_venda.h"

#include <QDir>
#include <QFile>

#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Nobody answers in a child: every box is Ok and its text goes to the child's file.
class OperadorAnotador final : public Operador {
public:
    explicit OperadorAnotador(QString arquivo) : arquivo_(std::move(arquivo)) { instaleOperador(this); }
    ~OperadorAnotador() override { instaleOperador(nullptr); }
    RespostaOperador responda(const PedidoOperador& p) override {
        QFile f(arquivo_);
        if (f.open(QIODevice::Append)) f.write(p.texto.toUtf8() + "\n--\n");
        return {mrOk, {}};
    }
    int exibaModal(QDialog&, const QString&) override { return mrOk; }

private:
    QString arquivo_;
};

// A till of the station: its machine, its folder, terminal 1, the server database.
bool prepareCaixa(const QString& maquina, const QString& pasta) {
    EstadoMain& e = frmMain();
    e.NomeMaquina = maquina;
    e.definaPastas(pasta);
    QDir().mkpath(e.PastaLog);
    QDir().mkpath(e.PastaPDV);
    e.NumeroPDV = 1;
    e.PortaECF = 0;
    e.ModoDFeAtivo = false;
    e.ModoConsulta = e.ModoPV = false;
    e.BDServerConectado = BD().FB_IniciarBancoSERVER();
    return e.BDServerConectado;
}

// The first till: started, with its sale open under terminal 1, until the parent says stop.
int rodePrimeiro(ProcessoFilho& f, const QString& pasta, const QString& caixas) {
    OperadorAnotador operador(caixas);
    if (!prepareCaixa(QStringLiteral("CAIXA01"), pasta)) return 91;
    if (!TomePossesDaPartida(LeiaParametros({}), pasta)) return 92;
    DocumentoEmMemoria buffer;
    RegCupom c;
    c.grave<"DATA">(QStringLiteral("15/03/2024"));
    c.grave<"HORA">(QStringLiteral("10:30"));
    c.grave<"COD_CAIXA">(7);
    c.grave<"NUMERO_COO">(35);
    c.grave<"IDCOPIA">(1);
    for (int k = 0; k < 4; ++k) c.grave<"FORMAPG_COD">(-1, k);
    if (!OPN_RewriteCupom(buffer, c)) return 93;
    f.avisePai();
    f.aguardePai(60000);
    LiberePossesDoPrograma();
    TBD::libere();
    return 0;
}

// The second till, another machine given the same number: its start, then the recovery the sales
// menu would run, on a shift that is open.
int rodeSegundo(const QString& pasta, const QString& caixas) {
    OperadorAnotador operador(caixas);
    if (!prepareCaixa(QStringLiteral("CAIXA02"), pasta)) return 91;
    const bool iniciou = TomePossesDaPartida(LeiaParametros({}), pasta);
    DocumentoEmMemoria buffer;
    ServicosRecuperacao servicos;
    servicos.situacaoCaixa = [](int32_t) {
        SituacaoCaixaVenda s;
        s.encontrado = true;
        s.dataAbertura = QStringLiteral("15/03/2024");
        return s;
    };
    const DesfechoRecuperacao d = RecupereCupomAberto(buffer, servicos);
    PossesEstacao::instancia().pare();
    TBD::libere();
    return (iniciou ? 10 : 0) + (d == DesfechoRecuperacao::Mantido ? 0 : 1);
}

// The first till of a race: started, then renewing its claim until the parent says stop; 0 when
// it still holds its number then, 3 when another took it.
int rodePrimeiroRenovando(ProcessoFilho& f, const QString& pasta, const QString& caixas) {
    OperadorAnotador operador(caixas);
    if (!prepareCaixa(QStringLiteral("CAIXA01"), pasta)) return 91;
    if (!TomePossesDaPartida(LeiaParametros({}), pasta)) return 92;
    f.avisePai();
    f.aguardePai(60000);
    PossesEstacao& posses = PossesEstacao::instancia();
    posses.pare();
    posses.renoveAgora();
    const bool perdeu = !posses.mantida(ChavePosseTerminal(1)) || posses.perdida(ChavePosseTerminal(1));
    LiberePossesDoPrograma();
    TBD::libere();
    return perdeu ? 3 : 0;
}

// One side of a race for what the station has one of: ready, then its start's claim at the
// parent's word, then one renewal at the next. 0: it holds the claim and still does after the
// renewal; 1: its start was refused; 2: its start went on without holding it; 3: it held it and
// was told another took it.
int rodeCorredor(ProcessoFilho& f, const QString& maquina, const QStringList& chaves, const QString& pasta,
                 const QString& caixas) {
    OperadorAnotador operador(caixas);
    if (!prepareCaixa(maquina, pasta)) return 91;
    const ParametrosInicio p = LeiaParametros(chaves);
    const QString chave = ChavePossePartida(p, 1);
    f.avisePai();
    if (!f.aguardePai(60000)) return 94;
    const bool iniciou = TomePossesDaPartida(p, pasta);
    PossesEstacao& posses = PossesEstacao::instancia();
    const bool mantida = posses.mantida(chave);
    f.avisePai();
    if (!f.aguardePai(60000)) return 95;
    posses.pare();
    posses.renoveAgora();
    const bool perdida = mantida && (!posses.mantida(chave) || posses.perdida(chave));
    LiberePossesDoPrograma();
    TBD::libere();
    if (!iniciou) return 1;
    if (!mantida) return 2;
    return perdida ? 3 : 0;
}

// How a second till on the same machine may not see the first's process: started in a process
// namespace of its own (a container, a sandbox), or as another user of the system.
enum class OutroLado { EspacoProprio, OutroUsuario };

// The second till of the race, the same machine under another path: 0 when refused, 10 when it
// started; 77 when the system gives it no namespace of its own.
int rodeSegundoMesmaMaquina(const QString& pasta, const QString& caixas, OutroLado lado) {
    if (lado == OutroLado::EspacoProprio) {
        // Its own process numbers: the first's number names nobody here.
        if (::unshare(CLONE_NEWPID) != 0) return 77;
        const pid_t neto = ::fork();
        if (neto < 0) return 78;
        if (neto > 0) {
            int estado = 0;
            if (::waitpid(neto, &estado, 0) != neto) return 79;
            return WIFEXITED(estado) ? WEXITSTATUS(estado) : 80;
        }
    }
    OperadorAnotador operador(caixas);
    if (!prepareCaixa(QStringLiteral("CAIXA01"), pasta)) return 91;
    const bool iniciou = TomePossesDaPartida(LeiaParametros({}), pasta);
    PossesEstacao::instancia().pare();
    TBD::libere();
    return iniciou ? 10 : 0;
}

class DoisTerminaisTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ServidorDeTeste::disponivel())
            GTEST_SKIP() << "PDV_FBSERVER not set: run through ctest, which starts the server";
        ASSERT_NO_FATAL_FAILURE(servidor.prepare());
        servidor.criadora.desconecte();
        frmMain().ModoStandAlone = false;
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos())
            if (p.banco == BancoEsquema::Servidor) ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
        TBD::libere();
    }
    void TearDown() override { TBD::libere(); }

    static QString leia(const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    EstacaoTemporaria estacao;
    ServidorDeTeste servidor;
};

TEST_F(DoisTerminaisTest, TheSecondTillIsRefusedAndTheFirstsOpenSaleIsUntouched) {
    const QString pastaA = estacao.pasta() + "A/", pastaB = estacao.pasta() + "B/";
    const QString caixasA = estacao.pasta() + "caixas_a.txt", caixasB = estacao.pasta() + "caixas_b.txt";
    ProcessoFilho primeiro([&](ProcessoFilho& f) { return rodePrimeiro(f, pastaA, caixasA); });
    ASSERT_TRUE(primeiro.aguardeFilho(60000)) << "the first till never got ready";
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    const QString antes = LinhaDoServidorTeste(
        QStringLiteral("select INDEXFIELD, NUMERO_COO, CANCELADO, TOTAL from CUPOM_MAIN where INDEXFIELD=-1"));
    ASSERT_FALSE(antes.isEmpty());
    TBD::libere();

    ProcessoFilho segundo([&](ProcessoFilho&) { return rodeSegundo(pastaB, caixasB); });
    EXPECT_EQ(segundo.espere(60000), 0) << "10: the second start went on; 1: its recovery acted";
    const QString recusa = leia(caixasB);
    EXPECT_TRUE(recusa.contains("O terminal 1 já está em uso nesta estação por PDV na máquina CAIXA01"))
        << recusa.toStdString();
    EXPECT_TRUE(recusa.contains("pasta " + QDir::toNativeSeparators(QDir(pastaA).absolutePath())))
        << recusa.toStdString();

    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_EQ(LinhaDoServidorTeste(
                  QStringLiteral("select INDEXFIELD, NUMERO_COO, CANCELADO, TOTAL from CUPOM_MAIN where INDEXFIELD=-1")),
              antes)
        << "the first till's open sale is as it left it";
    EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select count(*) from CUPOM_MAIN where INDEXFIELD>0")), "0");
    TBD::libere();
    primeiro.aviseFilho();
    EXPECT_EQ(primeiro.espere(30000), 0);
    EXPECT_TRUE(leia(caixasA).isEmpty()) << leia(caixasA).toStdString();
}

// Two tills of one terminal number started one after the other on the same machine, the second
// through another path and unable to see the first's process: it must not take the first for dead
// (its life sign is fresh), so it is refused naming the first, and the first keeps its number.
TEST_F(DoisTerminaisTest, ASecondTillOnTheSameMachineThatCannotSeeTheFirstsProcessIsRefusedAndTheFirstKeepsItsNumber) {
    for (const OutroLado lado : {OutroLado::EspacoProprio, OutroLado::OutroUsuario}) {
        SCOPED_TRACE(lado == OutroLado::EspacoProprio ? "a process namespace of its own" : "another user");
        if (lado == OutroLado::OutroUsuario && !ProcessoFilho::podeTrocarUsuario()) continue;
        // Each case on a station where nobody holds the number.
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        RodeNoServidorTeste(QStringLiteral("delete from POSSES_ESTACAO"));
        TBD::libere();
        const QString sufixo = lado == OutroLado::EspacoProprio ? "ns" : "us";
        const QString pastaA = estacao.pasta() + "A" + sufixo + "/", pastaB = estacao.pasta() + "B" + sufixo + "/";
        const QString caixasA = estacao.pasta() + "caixas_a_" + sufixo + ".txt";
        const QString caixasB = estacao.pasta() + "caixas_b_" + sufixo + ".txt";
        // The other user writes its folder and its notes too.
        for (const QString& pasta : {pastaB, pastaB + "LOG/", pastaB + "DATA/", pastaB + "DATA/PDV/"}) {
            QDir().mkpath(pasta);
            ::chmod(QFile::encodeName(pasta).constData(), 0777);
        }
        QFile(caixasB).open(QIODevice::WriteOnly);
        ::chmod(QFile::encodeName(caixasB).constData(), 0666);
        ::chmod(QFile::encodeName(estacao.pasta()).constData(), 0777);

        ProcessoFilho primeiro([&](ProcessoFilho& f) { return rodePrimeiroRenovando(f, pastaA, caixasA); });
        ASSERT_TRUE(primeiro.aguardeFilho(60000)) << "the first till never got ready";
        ProcessoFilho segundo([&](ProcessoFilho&) { return rodeSegundoMesmaMaquina(pastaB, caixasB, lado); },
                              lado == OutroLado::OutroUsuario);
        const int saidaSegundo = segundo.espere(60000);
        if (saidaSegundo == 77) {
            primeiro.aviseFilho();
            primeiro.espere(30000);
            continue;  // no namespace of its own here
        }
        EXPECT_EQ(saidaSegundo, 0) << "10: the second start took the first's number";
        const QString recusa = leia(caixasB);
        EXPECT_TRUE(recusa.contains("O terminal 1 já está em uso nesta estação por PDV na máquina CAIXA01"))
            << recusa.toStdString();
        primeiro.aviseFilho();
        EXPECT_EQ(primeiro.espere(30000), 0) << "3: the first till lost its number to the second";
        EXPECT_TRUE(leia(caixasA).isEmpty()) << leia(caixasA).toStdString();
    }
}

// Two starts of one thing the station has one of, on two machines, let go at the same moment:
// exactly one holds it, the other is refused naming the holder's machine, and the holder is never
// told it lost it.
TEST_F(DoisTerminaisTest, TwoStartsRacingForOneThingTheStationHasOneOfLeaveOneHolderAndOneRefusal) {
    const struct {
        const char* caso;
        QStringList primeiro, segundo;
        const char* recusa;
    } casos[] = {
        {"two tills with terminal 1", {}, {"/CONSULTA"}, "O terminal 1 já está em uso nesta estação por "},
        {"the two PDV server modes", {"/SERVER"}, {"/SQLSERVER"}, "O servidor dos PDVs desta estação já está em execução: "},
        {"two print servers", {"/SERVERIMP"}, {"/SERVERIMP"}, "O servidor de impressão desta estação já está em execução: "},
    };
    constexpr int Rodadas = 3;
    int caso = 0;
    for (const auto& c : casos) {
        for (int rodada = 0; rodada < Rodadas; ++rodada, ++caso) {
            SCOPED_TRACE(std::string(c.caso) + ", round " + std::to_string(rodada));
            const QString sufixo = QString::number(caso);
            const QString pastaA = estacao.pasta() + "RA" + sufixo + "/", pastaB = estacao.pasta() + "RB" + sufixo + "/";
            const QString caixasA = estacao.pasta() + "corrida_a_" + sufixo + ".txt";
            const QString caixasB = estacao.pasta() + "corrida_b_" + sufixo + ".txt";
            ProcessoFilho a([&](ProcessoFilho& f) { return rodeCorredor(f, "CAIXA01", c.primeiro, pastaA, caixasA); });
            ProcessoFilho b([&](ProcessoFilho& f) { return rodeCorredor(f, "CAIXA02", c.segundo, pastaB, caixasB); });
            ASSERT_TRUE(a.aguardeFilho(60000) && b.aguardeFilho(60000)) << "a side never got ready";
            a.aviseFilho();
            b.aviseFilho();
            ASSERT_TRUE(a.aguardeFilho(60000) && b.aguardeFilho(60000)) << "a side never claimed";
            a.aviseFilho();
            b.aviseFilho();
            const int saidaA = a.espere(60000), saidaB = b.espere(60000);
            EXPECT_TRUE((saidaA == 0 && saidaB == 1) || (saidaA == 1 && saidaB == 0))
                << "exits " << saidaA << " and " << saidaB
                << " (0 holds, 1 refused, 2 went on without holding it, 3 told it lost it)";
            const bool aGanhou = saidaA == 0;
            const QString recusa = leia(aGanhou ? caixasB : caixasA);
            EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.recusa))) << recusa.toStdString();
            EXPECT_TRUE(recusa.contains(QStringLiteral("na máquina ") + (aGanhou ? "CAIXA01" : "CAIXA02")))
                << recusa.toStdString();
            EXPECT_TRUE(leia(aGanhou ? caixasA : caixasB).isEmpty()) << leia(aGanhou ? caixasA : caixasB).toStdString();
        }
    }
}

}  // namespace
