// A till killed (SIGKILL) inside the loyalty programmes' steps of a closing: inside the Lumbrex,
// Dotz and ClubPetro dialogs, after each one's transaction is written and before its step is
// noted, and after the Lumbrex step is noted before its file reaches the exchange. The recovery of
// a second till must ask again only for the programme whose dialog was cut short, and leave each
// programme's transaction exactly once: one Lumbrex file in the exchange, one Dotz transaction,
// one ClubPetro transaction with its items, the items once at the (simulated) ClubPetro service.
//
// The tills are this test program started again, with PDV_TESTE_FIDELIDADE_PASTA (the station),
// _MODO ("venda" or "recupera"), _PASSO (a closing step to die at) or _FORMA (a dialog to die in).
#include "fechamento_teste.h"
#include "fidelidade_teste.h"

#include "common/arquivo_texto.h"
#include "cash/turnos.h"
#include "data/schema/bdversion.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/operador.h"
#include "coupon/apos_venda.h"
#include "coupon/estado_cupom.h"
#include "coupon/fidelidade_cupom.h"
#include "printers/estado_impressora_fiscal.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/manutencao_clientes.h"
#include "partners/clubpetro/clubpetro.h"
#include "partners/clubpetro/frmclubpetro_main.h"
#include "partners/dotz/dotz.h"
#include "partners/dotz/frmdotz_main.h"
#include "partners/fidelidade/frmfidelidade_lumbrex.h"
#include "partners/fidelidade/lumbrex.h"
#include "printers/bemafi32_simulada.h"
#include "support/bancos_servidor_teste.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>

namespace {

const char* const VarPastaFidelidade = "PDV_TESTE_FIDELIDADE_PASTA";

// Registers in every loyalty dialog, each shown noted in DIALOGOS.TXT; dies inside the one named.
class OperadorFidelidade final : public Operador {
public:
    QString pasta, matarEm;
    RespostaOperador responda(const PedidoOperador& p) override {
        std::fprintf(stderr, "box: %s\n", qPrintable(p.texto));
        return {mrOk, {}};
    }
    int exibaModal(QDialog& d, const QString& nome) override {
        anexeLinha(pasta + "DIALOGOS.TXT", nome);
        if (nome == matarEm) raise(SIGKILL);
        if (int r = 0; FidelidadeTeste::RegistreNoDialogo(d, nome, r)) return r;
        if (nome != QLatin1String(TfrmVendas_Pgto::NomeForma)) return mrOk;
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        DigitePagamento(t, {{"1", t.Total()}});
        return t.fechada() ? t.resultado().resultado : 0;
    }
};

int rodeCaixaFidelidade() {
    static OperadorFidelidade operador;
    // A minute of its own for each sale: the Lumbrex file is named by the time.
    static RelogioFixo relogio(
        QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)).addSecs(60 * qEnvironmentVariableIntValue("PDV_TESTE_FIDELIDADE_MINUTO")));
    const QString pasta = qEnvironmentVariable(VarPastaFidelidade);
    PrepareCaixaFilho(operador, relogio, pasta);
    const QString modo = qEnvironmentVariable("PDV_TESTE_FIDELIDADE_MODO");
    const QByteArray alvo = qgetenv("PDV_TESTE_FIDELIDADE_PASSO");
    operador.pasta = comBarra(pasta);
    operador.matarEm = qEnvironmentVariable("PDV_TESTE_FIDELIDADE_FORMA");
    FidelidadeTeste::LigueProgramasFidelidade();
    if (!BD().FB_IniciarBancoSERVER()) return 3;
    if (!CarregueCachesCadastros()) return 4;
    InstaleRegistrosAposVenda();
    const auto passo = [&](const QByteArray& nome) {
        if (!alvo.isEmpty() && alvo == nome) raise(SIGKILL);
    };
    instalePassoGravacaoCupom(passo);
    instalePassoFechamento(passo);
    if (modo == QLatin1String("recupera")) {
        DocumentoEmMemoria documento;
        const DesfechoRecuperacao d = RecupereCupomAberto(documento);
        TBD::libere();
        return 10 + int(d);
    }
    TelaVendas tela;
    TurnoVenda turno;
    if (!TurnoDoCaixaFilho("PDV_TESTE_FIDELIDADE_TURNO", turno)) return 8;
    tela.definaTurno(turno);
    tela.FormCreate();
    if (tela.FormShow() != ResultadoAbertura::Pronta) return 5;
    RegistreVendaItens(tela);
    if (!tela.CupomAbertoNaTela()) return 6;
    tela.EmissaoAutomaticaEmAndamento = qEnvironmentVariableIntValue("PDV_TESTE_FIDELIDADE_AUTOMATICA") == 1;
    const bool fechado = FecheCupom(&tela, tela.documento(), EtapasFechamentoDaTela(tela));
    TBD::libere();
    return fechado ? 0 : 7;
}

class QuedaFidelidade : public VendaTeste {
protected:
    // The till started on the station; its exit code, -1 when it was killed.
    int rode(const QString& modo, const QString& passo = {}, const QString& forma = {}) {
        return RodeCaixaFilho(QStringLiteral("CaixaFidelidadeQueda.DISABLED_Caixa"),
                              {{VarPastaFidelidade, estacao.pasta()},
                               {"PDV_TESTE_FIDELIDADE_MODO", modo},
                               {"PDV_TESTE_FIDELIDADE_PASSO", passo},
                               {"PDV_TESTE_FIDELIDADE_FORMA", forma},
                               {"PDV_TESTE_FIDELIDADE_TURNO", QString::number(turno_)},
                               {"PDV_TESTE_FIDELIDADE_MINUTO", QString::number(++minuto_)},
                               {"PDV_TESTE_FIDELIDADE_AUTOMATICA", automatica_ ? "1" : "0"}},
                              saida_);
    }
    QStringList dialogos() {
        QStringList l;
        if (QFile::exists(estacao.pasta() + "DIALOGOS.TXT")) l = ArquivoToLista(estacao.pasta() + "DIALOGOS.TXT");
        l.removeAll(QString());
        QFile::remove(estacao.pasta() + "DIALOGOS.TXT");
        QStringList lealdade;
        for (const QString& d : l)
            if (d == TfrmFidelidade_Lumbrex::Nome || d == TfrmDotz_Main::Nome || d == TfrmClubPetro_Main::Nome) lealdade << d;
        return lealdade;
    }
    static QString contagem(const QString& sql) { return LinhasDoServidorTeste(sql).value(0); }
    QByteArray saida_;
    int32_t turno_ = 0;
    int minuto_ = 0;
    bool automatica_ = false;
};

}  // namespace

// One till: only in the processes the test below starts.
TEST(CaixaFidelidadeQueda, DISABLED_Caixa) {
    if (qEnvironmentVariable(VarPastaFidelidade).isEmpty()) GTEST_SKIP();
    std::exit(rodeCaixaFidelidade());
}

TEST_F(QuedaFidelidade, AClosingKilledInALoyaltyStepRunsItAgainOnceAndNeverTwice) {
    PrepareCaixaFechamento();
    turno_ = abraTurno();
    ASSERT_GT(turno_, 0);
    FidelidadeTeste::PrepareEstacaoFidelidade(estacao.pasta());
    const QString servico = FidelidadeTeste::PastaServicoClubPetro(estacao.pasta());
    TBD::libere();

    const QString lumbrex = TfrmFidelidade_Lumbrex::Nome, dotz = TfrmDotz_Main::Nome, club = TfrmClubPetro_Main::Nome;
    const struct {
        const char *passo, *forma;
        QStringList pedidosDeNovo;  // the dialogs the recovery shows
    } casos[] = {
        {"", "TfrmFidelidade_Lumbrex", {lumbrex, dotz, club}},
        {"lumbrex gravado", "", {dotz, club}},
        {"lumbrex", "", {dotz, club}},
        {"", "TfrmDotz_Main", {dotz, club}},
        {"dotz gravado", "", {club}},
        {"", "TfrmClubPetro_Main", {club}},
        {"clubpetro gravado", "", {}},
    };
    int vendas = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.passo) + caso.forma);
        ASSERT_EQ(rode("venda", caso.passo, caso.forma), -1) << "not killed: " << saida_.toStdString();
        ++vendas;
        dialogos();
        EXPECT_EQ(rode("recupera"), 10 + int(DesfechoRecuperacao::Armazenado)) << saida_.toStdString();
        EXPECT_EQ(dialogos(), caso.pedidosDeNovo);
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        const int32_t chave = LinhasDoServidorTeste("select max(INDEXFIELD) from CUPOM_MAIN").value(0).toInt();
        ASSERT_GT(chave, 0);
        EXPECT_EQ(contagem(QStringLiteral("select count(*) from ZTODINT_MAIN where CUPOM_MAIN_ID = %1").arg(chave)), "1");
        EXPECT_EQ(contagem(QStringLiteral("select count(*) from CLUBPETRO_MAIN where INDEXFIELD_CUPOM_MAIN = %1").arg(chave)), "1");
        EXPECT_EQ(contagem(QStringLiteral("select count(*) from CLUBPETRO_ITENS i join CLUBPETRO_MAIN m on m.INDEXFIELD = "
                                          "i.INDEXFIELD_MAIN where m.INDEXFIELD_CUPOM_MAIN = %1")
                               .arg(chave)),
                  "2");
        EXPECT_EQ(contagem(QStringLiteral("select MOTIVO_NAO_CANC from CUPOM_MAIN where INDEXFIELD = %1").arg(chave)), "1");
        TBD::libere();
        EXPECT_EQ(QDir(estacao.pasta() + "DATA/FIDELIDADE").entryList({"*.CFT"}, QDir::Files).size(), vendas);
        EXPECT_FALSE(QDir(estacao.pasta() + "DATA/PDV/LUMBREX_PENDENTE/" + QString::number(chave)).exists());
        QStringList pontos = ArquivoToLista(servico + "PONTOS.TXT");
        pontos.removeAll(QString());
        EXPECT_EQ(pontos.filter(QRegularExpression(QStringLiteral("^%1\\|").arg(chave))).size(), 2) << pontos.join('\n').toStdString();
        EXPECT_FALSE(ExisteNotaAposVenda());
        if (HasFailure()) break;
    }

    // A coupon of the automatic emission asks no Lumbrex card, also when its closing was killed
    // before that step and the recovery runs it.
    automatica_ = true;
    ASSERT_EQ(rode("venda", "fidelidade"), -1) << "not killed: " << saida_.toStdString();
    dialogos();
    EXPECT_EQ(rode("recupera"), 10 + int(DesfechoRecuperacao::Armazenado)) << saida_.toStdString();
    EXPECT_EQ(dialogos(), (QStringList{dotz, club}));
    EXPECT_EQ(QDir(estacao.pasta() + "DATA/FIDELIDADE").entryList({"*.CFT"}, QDir::Files).size(), vendas);
}
