// A till killed (SIGKILL) at each step of a sale that redeems cashback, the simulated cashback
// partner running beside it: after the partner opened the sale, after it debited the customer,
// after the station mirrored the payment, with the payment on the printer, with the coupon closed
// there and once it is stored. The next start (the recovery, then the sales screen's clean-up)
// must leave the partner's sale settled as the coupon ended: cancelled there, the customer's
// cashback back, when the coupon was not stored; registered with the coupon, the cashback spent
// once, when it was. The operator is told which, and the next coupon of the till, with its own
// identified customer, never takes the partner sale the stopped one left.
//
// The tills are this test program started again, with PDV_TESTE_CASHBACK_PASTA (the station),
// _MODO ("venda": a sale with a cashback line, killed at _PASSO; "recupera": the start after the
// stop; "proxima": the next coupon, cash only, with the customer identified) and _TURNO.
#include "fechamento_teste.h"

#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/operador.h"
#include "coupon/abertura_cupom.h"
#include "coupon/estado_cupom.h"
#include "data/schema/bdversion.h"
#include "partners/cashback/ciclo_beblue.h"
#include "partners/cashback/demo_cashback.h"
#include "partners/cashback/frmbeblue_main.h"
#include "partners/cashback/opcoes_beblue.h"
#include "partners/cashback/tela_beblue.h"
#include "printers/bemafi32_simulada.h"
#include "printers/estado_impressora_fiscal.h"
#include "registry/employees/demo_funcionarios.h"
#include "support/bancos_servidor_teste.h"
#include "support/beblue_teste.h"

#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <cstdio>

namespace {

const char* const VarPastaCashback = "PDV_TESTE_CASHBACK_PASTA";

// Every box and form the till shows, one line each in TELAS.TXT; the payment screen paid with
// 5,00 of cashback and the rest in cash (only cash for the next coupon), the redemption and the
// identification answered as the customer and the attendant (code 3) would.
class OperadorCashback final : public Operador {
public:
    QString pasta;
    bool resgate = true;
    RespostaOperador responda(const PedidoOperador& p) override {
        anexeLinha(pasta + "TELAS.TXT", QString(p.texto).replace(u'\r', u' '));
        return {mrOk, {}};
    }
    int exibaModal(QDialog& d, const QString& nome) override {
        if (nome == QLatin1String(TfrmMyTimerDialog::NomeForma)) {
            anexeLinha(pasta + "TELAS.TXT",
                       QString(static_cast<TfrmMyTimerDialog&>(d).logica().mensagem()).replace(u'\r', u' '));
            return mrOk;
        }
        anexeLinha(pasta + "TELAS.TXT", nome);
        if (nome == QLatin1String(TfrmBeBlue_Main::Nome)) {
            TelaBeBlue& t = static_cast<TfrmBeBlue_Main&>(d).logica();
            if (t.pagina() == 0) {
                t.CodFuncionario = "3";
                t.CodFuncionarioExit();
                t.edtCPF_Cliente = "529.982.247-25";
            } else {
                t.edtResgatePontos_CPF = ParceiroBeBlueTeste::CPF;
                t.edtResgatePontos_Senha = "1234";
            }
            t.btnGoClick();
            return t.ok() ? int(mrOk) : int(mrCancel);
        }
        if (nome != QLatin1String(TfrmVendas_Pgto::NomeForma)) return mrOk;
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        const Valor total = TextoToValor(t.Total());
        if (resgate)
            DigitePagamento(t, {{QString::number(FormaDemoCashback), "5,00"}, {"1", ValorToTexto(total - Valor::deInteiro(5))}});
        else
            DigitePagamento(t, {{"1", ValorToTexto(total)}});
        return t.fechada() ? t.resultado().resultado : 0;
    }
};

int rodeCaixaCashback() {
    static OperadorCashback operador;
    static RelogioFixo relogio(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    const QString pasta = qEnvironmentVariable(VarPastaCashback);
    const QString modo = qEnvironmentVariable("PDV_TESTE_CASHBACK_MODO");
    const QByteArray alvo = qgetenv("PDV_TESTE_CASHBACK_PASSO");
    operador.pasta = comBarra(pasta);
    operador.resgate = modo == QLatin1String("venda");
    PrepareCaixaFilho(operador, relogio, pasta);
    ParceiroBeBlueTeste::ligue(CodigoPemuFormaDemoCashback);
    configAberturaCupom().ParceiroCashbackIdentificacao = modo == QLatin1String("proxima");
    if (!BD().FB_IniciarBancoSERVER()) return 3;
    if (!CarregueCachesCadastros()) return 4;
    InstaleRegistrosAposVenda();
    const auto passo = [&](const QByteArray& nome) {
        if (!alvo.isEmpty() && alvo == nome) raise(SIGKILL);
    };
    instalePassoGravacaoCupom(passo);
    instalePassoFechamento(passo);
    instalePassoComandoECFSimulado([&](bool executado, const QString& comando) {
        passo(QByteArray(executado ? "ecf depois " : "ecf antes ") + comando.toLatin1());
    });
    TelaVendas tela;
    TurnoVenda turno;
    if (!TurnoDoCaixaFilho("PDV_TESTE_CASHBACK_TURNO", turno)) return 8;
    if (modo == QLatin1String("recupera")) {
        // The program's start: the stopped sale settled, then the sales screen opened (its
        // clean-up of the partner's sales).
        DocumentoEmMemoria documento;
        const DesfechoRecuperacao d = RecupereCupomAberto(documento);
        tela.definaTurno(turno);
        tela.FormCreate();
        const bool pronta = tela.FormShow() == ResultadoAbertura::Pronta;
        TBD::libere();
        return pronta ? 10 + int(d) : 5;
    }
    tela.definaTurno(turno);
    tela.FormCreate();
    if (tela.FormShow() != ResultadoAbertura::Pronta) return 5;
    RegistreVendaItens(tela);
    if (!tela.CupomAbertoNaTela()) return 6;
    const bool fechado = FecheCupom(&tela, tela.documento(), EtapasFechamentoDaTela(tela));
    TBD::libere();
    return fechado ? 0 : 7;
}

class QuedaCashback : public VendaTeste {
protected:
    // The printer knows the form before a sales screen reads its forms.
    QuedaCashback() { ECFSimulado(PastaECFSimulado()).programaFormaPagamento(QStringLiteral("CASHBACK")); }
    void SetUp() override {
        VendaTeste::SetUp();
        PrepareCaixaFechamento();
        turno_ = abraTurno();
        ASSERT_GT(turno_, 0);
        ASSERT_TRUE(CrieFormaCashbackDemo());
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelasBeBlue") && p.banco == BancoEsquema::Servidor) TBDVersion::RodePasso(p);
        OperadorDemo operador;
        ASSERT_TRUE(CrieFuncionariosDemo(estacao.pasta(), operador));
        TBD::libere();
    }
    void TearDown() override {
        parceiro_.termine();
        VendaTeste::TearDown();
    }
    // The till started on the station; its exit code, -1 when it was killed.
    int rode(const QString& modo, const QString& passo = {}) {
        return RodeCaixaFilho(QStringLiteral("CaixaCashbackQueda.DISABLED_Caixa"),
                              {{VarPastaCashback, estacao.pasta()},
                               {"PDV_TESTE_CASHBACK_MODO", modo},
                               {"PDV_TESTE_CASHBACK_PASSO", passo},
                               {"PDV_TESTE_CASHBACK_TURNO", QString::number(turno_)}},
                              saida_);
    }
    // What the tills showed since the last look.
    QStringList telas() {
        QStringList l;
        if (QFile::exists(estacao.pasta() + "TELAS.TXT")) l = ArquivoToLista(estacao.pasta() + "TELAS.TXT");
        l.removeAll(QString());
        QFile::remove(estacao.pasta() + "TELAS.TXT");
        return l;
    }
    static QStringList linhas(const QString& sql) {
        EXPECT_TRUE(BD().FB_IniciarBancoSERVER());
        const QStringList l = LinhasDoServidorTeste(sql);
        TBD::libere();
        return l;
    }
    ParceiroBeBlueTeste parceiro_;
    QByteArray saida_;
    int32_t turno_ = 0;
};

}  // namespace

// One till: only in the processes the test below starts.
TEST(CaixaCashbackQueda, DISABLED_Caixa) {
    if (qEnvironmentVariable(VarPastaCashback).isEmpty()) GTEST_SKIP();
    std::exit(rodeCaixaCashback());
}

TEST_F(QuedaCashback, ASaleKilledAtEachStepLeavesThePartnersSaleSettledAsTheCouponEnded) {
    const QString cancelada = QStringLiteral("voltou ao saldo do cliente");
    const QString registrada = QStringLiteral("foi REGISTRADA na Beblue");
    const struct {
        const char* passo;
        DesfechoRecuperacao desfecho;
        bool gravado;  // the coupon ends stored (the cashback spent with it)
        const char* parceiro;  // the stopped sale at the partner afterwards: status|cents redeemed
    } casos[] = {
        {"cashback venda aberta", DesfechoRecuperacao::Cancelado, false, "S000001|CANCELLED|0"},
        {"cashback resgatado", DesfechoRecuperacao::Cancelado, false, "S000001|CANCELLED|0"},
        {"cashback gravado", DesfechoRecuperacao::Cancelado, false, "S000001|CANCELLED|0"},
        {"ecf depois EfetuaFormaPagamento", DesfechoRecuperacao::Cancelado, false, "S000001|CANCELLED|0"},
        {"ecf depois TerminaFechamentoCupom", DesfechoRecuperacao::Armazenado, true, "S000001|FINALIZED|500"},
        {"gravado", DesfechoRecuperacao::Armazenado, true, "S000001|FINALIZED|500"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.passo);
        // A partner and mirror tables of their own for each stop.
        parceiro_.termine();
        parceiro_.inicie(CodigoPemuFormaDemoCashback);
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        RodeNoServidorTeste(QStringLiteral("delete from BEBLUE_TRANSACOES_PGTOS"));
        RodeNoServidorTeste(QStringLiteral("delete from BEBLUE_TRANSACOES_MAIN"));
        TBD::libere();
        const int32_t coo = estadoECF().COO + 1;
        ASSERT_EQ(rode("venda", QString::fromLatin1(c.passo)), -1) << "not killed: " << saida_.toStdString();
        telas();
        ASSERT_EQ(parceiro_.clientes(), QStringList{ParceiroBeBlueTeste::CPF + "|1234|" +
                                                    (QByteArray(c.passo) == "cashback venda aberta" ? "5000" : "4500")})
            << "the partner acted before the stop";

        EXPECT_EQ(rode("recupera"), 10 + int(c.desfecho)) << saida_.toStdString();
        // The partner's side: the stopped sale settled, the customer debited only for a stored coupon.
        EXPECT_EQ(parceiro_.vendas().value(0).section('|', 0, 2), QString::fromLatin1(c.parceiro))
            << parceiro_.jornal().join('\n').toStdString();
        EXPECT_EQ(parceiro_.clientes(), QStringList{ParceiroBeBlueTeste::CPF + "|1234|" + (c.gravado ? "4500" : "5000")});
        // The station's side: nothing left pending; a stored coupon's sale registered under it.
        const QStringList vendas = linhas("select CUPOMMAIN_ID, STATUS, STATUS_PEMU from BEBLUE_TRANSACOES_MAIN");
        ASSERT_EQ(vendas.size(), 1) << vendas.join('\n').toStdString();
        const QStringList cupom = linhas(QStringLiteral("select INDEXFIELD, CANCELADO from CUPOM_MAIN where NUMERO_COO = %1 "
                                                        "and INDEXFIELD > 0")
                                             .arg(coo));
        ASSERT_EQ(cupom.size(), 1) << cupom.join('\n').toStdString();
        if (c.gravado) {
            EXPECT_EQ(cupom[0], cupom[0].section('|', 0, 0) + "|F");
            EXPECT_EQ(vendas[0], cupom[0].section('|', 0, 0) + "|FINALIZED|1");
        } else {
            EXPECT_EQ(vendas[0].section('|', 1), "CANCELLED|902");
        }
        // The operator hears what became of the customer's cashback.
        const QStringList vistas = telas();
        EXPECT_EQ(vistas.filter(c.gravado ? registrada : cancelada).size(), 1) << vistas.join('\n').toStdString();

        // Settled once: the next start asks the partner nothing.
        const int chamadas = int(parceiro_.jornal().size());
        EXPECT_EQ(rode("recupera"), 10 + int(DesfechoRecuperacao::Nenhum)) << saida_.toStdString();
        EXPECT_EQ(int(parceiro_.jornal().size()), chamadas) << parceiro_.jornal().join('\n').toStdString();
        telas();

        // The till's next coupon, its customer identified and paid in cash, makes a partner sale
        // of its own and leaves the stopped one as it was.
        EXPECT_EQ(rode("proxima"), 0) << saida_.toStdString();
        const QStringList parceiro = parceiro_.vendas();
        ASSERT_EQ(parceiro.size(), 2) << parceiro.join('\n').toStdString();
        EXPECT_EQ(parceiro[0].section('|', 0, 2), QString::fromLatin1(c.parceiro));
        EXPECT_EQ(parceiro[1].section('|', 0, 2), "S000002|FINALIZED|0");
        EXPECT_EQ(parceiro_.clientes(), QStringList{ParceiroBeBlueTeste::CPF + "|1234|" + (c.gravado ? "4500" : "5000")});
        telas();
        if (HasFailure()) break;
    }
}
