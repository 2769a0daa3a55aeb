// The shift closing's steps that other areas give, as the program fills them at start (not the
// closing tests' fakes): the demo station started whole, a shift of PISTA opened on it, and the
// closing's gate, its tank readings and the sales screen's check of another station's closing
// driven as the program runs them.
#include "pumps/tanks/forms/frmmedicaotanques_manual.h"
#include "cash/fechamento/registros_fechamento.h"
#include "app/aberturas_funcionarios.h"
#include "coupon/abertura_cupom.h"
#include "app/demo_teste.h"
#include "app/estacao_demo.h"
#include "app/frmmain.h"
#include "cash/fechamento/exclusividade_fechamento.h"
#include "closing/fechamento_caixa.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "cash/lancamentos.h"
#include "cash/servicos_caixa.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "coupon/abertura_cupom.h"
#include "coupon/cupom_sql.h"
#include "coupon/tela_vendas_cupom.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/bd.h"
#include "data/regs_flags.h"
#include "printers/impfiscal.h"
#include "registry/employees/funcionarios.h"
#include "sales/turno_vendas.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

class CosturasFechamento : public ::testing::Test {
public:  // the cases below prepare the station too
    void SetUp() override {
        ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
        InstaleDialogosFuncionarios();
        ASSERT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);
        turno = AbraTurnoPistaDemo();
        ASSERT_GT(turno, 0);
    }
    void TearDown() override {
        opcoesPreVenda() = OpcoesPreVenda();
        configFechamento() = ConfigFechamento();
        EncerreProgramaDemo(principal);
    }

    static bool sqlServidor(const QString& sql) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(sql);
        return BD().FB_EXECSQLPROTECTED_Query(*q, *t);
    }
    // The shift has an entry: the gate's check of a shift without movement lets it through.
    void lanceSuprimento() {
        RegLancamentoCaixa l;
        l.grave<"CODIGO_CAIXA">(turno);
        l.grave<"TIPO">(2);
        l.grave<"VALOR">(Valor::deInteiro(5));
        ASSERT_TRUE(InsiraLancamentoCaixaBD(l));
    }
    QString ultimaMensagem() const { return operador.pedidos().isEmpty() ? QString() : operador.pedidos().last().texto; }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    TfrmMain principal;
    int32_t turno = 0;
};

struct CasoRecusa {
    const char* nome;
    // What another area holds that must stop the closing.
    std::function<void(CosturasFechamento&, int32_t turno)> prepare;
    bool dialogoTemporizado;  // the refusal comes in the timed dialog, else in the message box
    const char* mensagem;
};

// The closing's gate asks the program's parts for open documents of the shift and open customer
// tabs, and refuses the shift while either exists.
TEST_F(CosturasFechamento, TheGateRefusesAShiftWhileAnotherAreaHoldsPartOfIt) {
    const CasoRecusa casos[] = {
        {"a document of the shift open on another terminal",
         [](CosturasFechamento&, int32_t t) {
             ASSERT_TRUE(sqlServidor(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, IDCOPIA, CANCELADO, COD_CAIXA, "
                                                    "NUMERO_COO, CLIENTE_COD, CLIENTE_CODPEMU) values (-7, 7, 'F', %1, 0, 0, 0)")
                                         .arg(t)));
         },
         false, "Terminal da rede realizando venda neste momento"},
        {"a customer tab open",
         [](CosturasFechamento& f, int32_t) {
             f.lanceSuprimento();
             opcoesPreVenda().Habilitada = true;
             ASSERT_TRUE(sqlServidor(QStringLiteral(
                 "insert into DOCAUX_MAIN (INDEXFIELD, TIPO, IDENTIFICACAO, STATUS, DAV_DESTINO, CHECKSUM, VALOR_TOTAL) "
                 "values (55, '0', '0031', 0, 0, 0, 5)")));
         },
         true, "Existem CONTAS-CLIENTE PENDENTES"},
    };
    for (const CasoRecusa& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_NO_FATAL_FAILURE(caso.prepare(*this, turno));
        QString dialogo;
        if (caso.dialogoTemporizado)
            operador.conduza(TfrmMyTimerDialog::NomeForma, [&dialogo](QDialog& d) {
                dialogo = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
                return int(mrOk);
            });
        else
            operador.responda(mrOk);
        EXPECT_FALSE(IniciarFechamentoCaixa(turno));
        const QString texto = caso.dialogoTemporizado ? dialogo : ultimaMensagem();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(caso.mensagem))) << texto.toStdString();
        // Whatever held the shift goes, for the next case.
        ASSERT_TRUE(sqlServidor(QStringLiteral("delete from CUPOM_MAIN where INDEXFIELD < 0")));
    }
}

// The tank readings the closing asks for, on a station without the tank gauge, are typed by
// dipstick through the program's hook and stored under the shift.
TEST_F(CosturasFechamento, TheTankReadingsAtTheClosingAreTypedWithoutTheGauge) {
    FechamentoCaixa fechamento;
    fechamento.CodigoCaixa = turno;
    int linhas = 0;
    operador.conduza(TfrmMedicaoTanques_Manual::NomeForma, [&linhas](QDialog& d) {
        MedicaoTanquesManual& m = static_cast<TfrmMedicaoTanques_ManualForm&>(d).logica();
        linhas = int(m.Lista.size());
        for (int i = 0; i < m.Lista.size(); ++i) EXPECT_TRUE(m.InformeVolume(i, "1000"));
        return m.btnGoClick() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    operador.responda(mrYes);
    EXPECT_TRUE(fechamento.ExecuteMedicaoTanquesFechamento());
    EXPECT_TRUE(fechamento.MedicoesTanques.isEmpty());
    EXPECT_GT(linhas, 0);
    EXPECT_EQ(MedicoesTanquesTurno(turno).size(), linhas);
}

// Another station closing the shift (it holds the shift's flag) keeps this station's sales off
// the shift, whether or not the closings' lock text still names it; this station's own closing
// does not, and neither does a flag that was let go.
TEST_F(CosturasFechamento, AnotherStationsClosingKeepsTheShiftFromSelling) {
    const QString info = caminho(frmMain().PastaDados, QStringLiteral("FECHAMENTO_CAIXA.NFO"));
    struct Caso {
        const char* nome;
        int32_t turnoNoTexto;  // the shift the lock text names (0: this test's shift)
        QString dono;          // of the shift's flag; empty: nobody holds it
        bool emFechamento;
    };
    for (const Caso& caso : {Caso{"another station", 0, QStringLiteral("PDV07"), true},
                             Caso{"another station, the text naming another shift", 999, QStringLiteral("PDV07"), true},
                             Caso{"this station", 0, frmMain().NomeMaquina, false},
                             Caso{"nobody", 0, QString(), false}}) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(SaveFileFromStringList(info, {QStringLiteral("PDV07"), QStringLiteral("16/12/2026"),
                                                  QStringLiteral("10:00:00"),
                                                  QString::number(caso.turnoNoTexto ? caso.turnoNoTexto : turno)}));
        for (const QString& d : {QStringLiteral("PDV07"), frmMain().NomeMaquina})
            FLAGS_Liberar(ChaveExclusividadeFechamento(turno), d);
        if (!caso.dono.isEmpty())
            ASSERT_TRUE(FLAGS_Adquirir(ChaveExclusividadeFechamento(turno), caso.dono, MinutosExclusividadeFechamento));
        EXPECT_EQ(TurnoEmFechamento(), caso.emFechamento ? turno : 0);
        EXPECT_EQ(SituacaoCaixaDeVenda(turno).livreDeFechamento, !caso.emFechamento);
    }
}

// The seller typed on a sale is the registry's employee of that code, with his back-office code.
TEST_F(CosturasFechamento, TheSellerOfASaleIsTheRegistrysEmployee) {
    RegFuncionario gerente;
    ASSERT_TRUE(ReturnFuncionario_ByCodigo(gerente, 2));
    const DadosFuncionario d = DadosDe(gerente);
    EXPECT_EQ(CodigoPemuFuncionario(d.Index), d.CodigoPemu);
    EXPECT_GT(d.CodigoPemu, 0);
}

// A coupon opens only on the printer in use: the program's check reads the serial of the printer
// behind the port and refuses another one, with the two serials named.
TEST_F(CosturasFechamento, ACouponOpensOnlyOnThePrinterInUse) {
    EstadoMain& e = frmMain();
    ASSERT_GT(e.PortaECF, 0);
    QString lida;
    ASSERT_EQ(ImpFiscal_NumeroSerie(uint16_t(e.PortaECF), lida), 0);
    lida = lida.trimmed();
    struct Caso {
        const char* nome;
        QString emUso;
        bool aceita;
    };
    for (const Caso& caso : {Caso{"the printer in use", lida, true}, Caso{"another printer", QStringLiteral("BE0000000000000001"), false}}) {
        SCOPED_TRACE(caso.nome);
        e.NumeroSerieECF = caso.emUso;
        QString aviso;
        if (!caso.aceita)
            operador.conduza(TfrmMyTimerDialog::NomeForma, [&aviso](QDialog& d) {
                aviso = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
                return int(mrOk);
            });
        EXPECT_EQ(ConfiraNumeroSerieECF(), caso.aceita);
        if (!caso.aceita) {
            EXPECT_TRUE(aviso.contains(lida)) << aviso.toStdString();
            EXPECT_TRUE(aviso.contains(caso.emUso)) << aviso.toStdString();
        }
    }
}

}  // namespace
