// The closing measures the tanks through the simulated gauge, or by dipstick without it; the cash
// report's lines carry the readings either way.
#include "cash/caixa_fixture.h"
#include "cash/fechamento/registros_fechamento.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "closing/servicos_fechamento.h"
#include "cash/fechamento_fixture.h"
#include "closing/caixas/abertura_estacao.h"
#include "closing/fechamento_caixa.h"
#include "closing/forms/frmformaspgto_detalharvalor.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_bicos.h"
#include "payment/frmconfirmacoes_fechamento.h"
#include "cash/fechamento/conferencia_encerrantes.h"
#include "common/valores.h"
#include "coupon/estado_cupom.h"
#include "pumps/tanks/encerrante_mecanico.h"
#include "pumps/tanks/forms/frmmedicaotanques_executando.h"
#include "pumps/tanks/forms/frmmedicaotanques_manual.h"
#include "server/links/medidor/ligacao_medidor.h"
#include "pumps/tanks/medicao_fechamento.h"
#include "registry/nozzles/tanques.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QThread>

namespace {

using namespace FixtureFechamento;

class MedicaoFechamentoTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        InstaleConfiguracao();
        servicosFechamento().MedicaoTanques = &MedicaoTanquesFechamento;
    }
    void TearDown() override {
        TfrmTCP_MedicaoTanques::Finalize();
        configMedidor() = ConfigMedidor();
        if (modulo_.state() != QProcess::NotRunning) {
            modulo_.kill();
            modulo_.waitForFinished(5000);
        }
        servicosFechamento() = ServicosFechamento();
        configFechamento() = ConfigFechamento();
        CaixaTest::TearDown();
    }
    // The fixture's nozzles 1 and 2 draw from LMC tanks 1 and 2, both registered.
    void prepareTanques(int32_t turno) {
        PrepareEstacao(estacao.pasta(), turno);
        auto a = abraArquivoRegistros(caminho(frmMain().PastaDados, "BICOS.DAT"), RegBico::Tamanho);
        ASSERT_TRUE(a);
        for (int64_t i = 0; i < a->quantidade(); ++i) {
            RegBico b;
            ASSERT_TRUE(a->posicione(i) && a->leia(b.dados()));
            b.grave<"TanqueLMC">(b.chave());
            b.grave<"Hexa">(QString("0") + QString::number(b.chave()));
            b.grave<"CombustivelTanque">(b.chave() == 1 ? QString("GASOLINA") : QString("DIESEL"));
            ASSERT_TRUE(a->posicione(i) && a->grave(b.dados()));
        }
        a.reset();
        QFile::remove(caminho(frmMain().PastaDados, ArquivoTanques));
        for (int t : {1, 2}) {
            RegTanque r;
            r.grave<"INDEXFIELD">(t);
            r.grave<"TanqueLMC">(t);
            r.grave<"Capacidade">(Valor::deInteiro(30000));
            r.grave<"ValidoDe">(QString("01/01/2000"));
            r.grave<"ValidoAte">(QString("31/12/2099"));
            ASSERT_EQ(GraveTanque(r), 0);
        }
        CarregueTanquesLMC();
    }
    void inicieModulo() {
        const QString pasta = estacao.pasta() + "MEDIDOR/";
        QDir().mkpath(pasta);
        QFile f(pasta + "TANQUES.TXT");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1|12345,678|30000|01\n2|8000|30000|02\n");
        f.close();
        modulo_.start(QString::fromUtf8(PDV_MEDIDOR_SIMULADO), {"--pasta", pasta, "--porta", "0"});
        ASSERT_TRUE(modulo_.waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(pasta + "PORTA.TXT") && t.elapsed() < 10000) QThread::msleep(20);
        QFile p(pasta + "PORTA.TXT");
        ASSERT_TRUE(p.open(QIODevice::ReadOnly));
        configMedidor().Ativa = true;
        configMedidor().Endereco = "127.0.0.1";
        configMedidor().Porta = p.readAll().toInt();
        TemposMedidor tempos;
        tempos.medicaoMs = 2000;
        TfrmTCP_MedicaoTanques::definaTempos(tempos);
        ASSERT_TRUE(TfrmTCP_MedicaoTanques::Conecte());
    }
    void declareValores() {
        operador.conduza(TfrmFormasPgto_DetalharValor::NomeForma, DeclareValores).responda(mrYes).responda(mrOk);
    }
    void confirmeValores() {
        operador.conduza(TfrmConfirmacaoValorFechamento::NomeValorEmMaos, ConfirmeValor).responda(mrYes);
        operador.conduza(TfrmConfirmacaoValorFechamento::NomeTrocoFinal, ConfirmeValor).responda(mrYes);
    }
    QString ultimaMensagem() const { return operador.pedidos().isEmpty() ? QString() : operador.pedidos().last().texto; }

    QProcess modulo_;
};

QString leitura(int tanque, const char* volume) {
    const QChar fe = DelimitadorCampos;
    return fe + QString::number(tanque) + fe + fe + QString::fromLatin1(volume) + fe;
}

}  // namespace

TEST_F(MedicaoFechamentoTest, FechamentoMedePeloMedidor) {
    ASSERT_NO_FATAL_FAILURE(prepareTanques(2000301));
    ASSERT_NO_FATAL_FAILURE(inicieModulo());
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000301);
    ASSERT_TRUE(f);
    DigiteEncerrantes(*f);
    declareValores();
    operador.responda(mrYes);
    confirmeValores();
    operador.conduza(TfrmMedicaoTanques_Executando::NomeForma, [](QDialog& d) {
        auto& form = static_cast<TfrmMedicaoTanques_ExecutandoForm&>(d);
        form.logica().pausa = {};
        form.StartUPTimer();
        return d.result();
    });
    operador.responda(mrYes);
    operador.responda(mrOk);   // "Caixa ... FECHADO com sucesso!"
    ASSERT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Fechado) << ultimaMensagem().toStdString();
    EXPECT_EQ(MedicoesTanquesTurno(2000301), (QStringList{leitura(1, "12345,678"), leitura(2, "8000,000")}));
    const QStringList relatorio = LinhasMedicaoTurno(2000301, 48, "MEDICAO DOS TANQUES");
    ASSERT_EQ(relatorio.size(), 4) << relatorio.join('\n').toStdString();
    EXPECT_TRUE(relatorio[3].contains("12.345,678 L")) << relatorio[3].toStdString();
    EXPECT_TRUE(relatorio[3].contains("8.000,000 L")) << relatorio[3].toStdString();
}

// A gauge that reads no tank stores no error readings: the operator measures by dipstick.
TEST_F(MedicaoFechamentoTest, MedidorSemLeituraPassaParaARegua) {
    ASSERT_NO_FATAL_FAILURE(prepareTanques(2000302));
    ASSERT_NO_FATAL_FAILURE(inicieModulo());
    {
        QSettings s(estacao.pasta() + "MEDIDOR/FALHAS.INI", QSettings::IniFormat);
        s.setValue("Silencio", "S");
    }
    QStringList medicoes;
    operador.conduza(TfrmMedicaoTanques_Executando::NomeForma, [](QDialog& d) {
        auto& form = static_cast<TfrmMedicaoTanques_ExecutandoForm&>(d);
        form.logica().pausa = {};
        form.StartUPTimer();
        return d.result();
    });
    operador.responda(mrNo);
    EXPECT_FALSE(MedicaoTanquesFechamento(2000302, medicoes));
    EXPECT_TRUE(medicoes.isEmpty());
    EXPECT_TRUE(MedicoesTanquesTurno(2000302).isEmpty());
}

TEST_F(MedicaoFechamentoTest, FechamentoMedePelaRegua) {
    ASSERT_NO_FATAL_FAILURE(prepareTanques(2000303));
    configFechamento().MedicaoAtiva = configFechamento().LerEstoquesAoFecharCaixa = false;
    configFechamento().MedicaoObrigatoriaFechamento = true;
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(2000303);
    ASSERT_TRUE(f);
    DigiteEncerrantes(*f);
    declareValores();
    operador.responda(mrYes);
    confirmeValores();
    operador.conduza(TfrmMedicaoTanques_Manual::NomeForma, [](QDialog& d) {
        MedicaoTanquesManual& m = static_cast<TfrmMedicaoTanques_ManualForm&>(d).logica();
        EXPECT_EQ(m.Lista.size(), 2);
        // Registering with a tank left empty names it and stores nothing.
        EXPECT_TRUE(m.InformeVolume(0, "8250"));
        EXPECT_FALSE(m.btnGoClick());
        EXPECT_TRUE(m.InformeVolume(1, "17"));
        return m.btnGoClick() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    operador.responda(mrOk);   // "Informe o volume medido para o tanque 2."
    operador.responda(mrYes);  // "Confirma o registro dos valores informados?"
    operador.responda(mrYes);  // "Deseja realmente fechar este caixa?"
    operador.responda(mrOk);   // "Caixa ... FECHADO com sucesso!"
    ASSERT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Fechado) << ultimaMensagem().toStdString();
    EXPECT_EQ(MedicoesTanquesTurno(2000303), (QStringList{leitura(1, "8250"), leitura(2, "17")}));
    const QStringList relatorio = LinhasMedicaoTurno(2000303, 48, "MEDICAO DOS TANQUES");
    ASSERT_EQ(relatorio.size(), 4);
    EXPECT_TRUE(relatorio[3].contains("8.250,000 L")) << relatorio[3].toStdString();
    EXPECT_TRUE(relatorio[3].contains("17,000 L")) << relatorio[3].toStdString();
}

// Readings that cannot be stored are reported and the window stays open.
TEST_F(MedicaoFechamentoTest, ReguaQueNaoGravaAvisaEFicaAberta) {
    ASSERT_NO_FATAL_FAILURE(prepareTanques(2000304));
    const QString arquivo = ArquivoMedicoesTanques();
    QFile::remove(arquivo);
    ASSERT_TRUE(QDir().mkpath(arquivo));  // a folder where the file should be
    MedicaoTanquesManual m;
    ASSERT_EQ(m.Carregue(2000304), MedicaoTanquesManual::Abertura::Mostrar);
    ASSERT_TRUE(m.InformeVolume(0, "100"));
    ASSERT_TRUE(m.InformeVolume(1, "200"));
    operador.responda(mrYes).responda(mrOk);
    EXPECT_FALSE(m.btnGoClick());
    EXPECT_TRUE(ultimaMensagem().contains("NÃO foram registradas")) << ultimaMensagem().toStdString();
    QDir(arquivo).removeRecursively();
}

// The back office may limit a shift's dipstick readings to the tanks of the shift's own nozzles.
TEST_F(MedicaoFechamentoTest, ReguaSomenteDosTanquesDoCaixa) {
    ASSERT_NO_FATAL_FAILURE(prepareTanques(2000305));
    rode({QStringLiteral("update CAIXAS_TOTAL set BICOS = '[1]' where INDEXFIELD = 2000305")});
    const auto tanques = [](int32_t numero) {
        MedicaoTanquesManual m;
        EXPECT_EQ(m.Carregue(numero), MedicaoTanquesManual::Abertura::Mostrar);
        QList<int32_t> r;
        for (const MedicaoTanquesManual::Linha& l : std::as_const(m.Lista)) r << l.tanque;
        return r;
    };
    EXPECT_EQ(tanques(2000305), (QList<int32_t>{1, 2})) << "option off: every tank";
    estacao.escrevaOpcoes("DATA/WC6169779.PEMU", "CFG_SolicitarMedicaoSomenteTanqueRelacinadosBicosCaixas=T\r\n");
    EXPECT_TRUE(MedicaoTanquesManual::SomenteTanquesDosCaixas());
    EXPECT_EQ(tanques(2000305), (QList<int32_t>{1})) << "only the shift's nozzle 1";
    EXPECT_EQ(tanques(0), (QList<int32_t>{1, 2})) << "a month end has no shift to filter by";
    estacao.escrevaOpcoes("DATA/WC6169779.PEMU", "CFG_SolicitarMedicaoSomenteTanqueRelacinadosBicosCaixas=F\r\n");
    EXPECT_EQ(tanques(2000305), (QList<int32_t>{1, 2}));
}

TEST(EncerranteMecanicoTolerancia, DiferencaContraADiferencaAprendida) {
    struct Caso {
        const char *e, *m, *l;
        bool aceito;
        const char* corrigido;
    };
    const Caso casos[] = {
        {"1000", "999", "0", true, "999"},       // exactly one litre away
        {"1000", "998,9", "0", false, "998,9"},
        {"1000", "995", "5", true, "995"},       // the nozzle's own difference
        {"1000", "9990", "0", true, "999"},      // one digit too many, corrected
        {"1000", "9900", "0", false, "9900"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.m);
        Valor m = TextoToValor(c.m);
        EXPECT_EQ(EncerranteMecanico::VerifiqueDiferencaPermitida(TextoToValor(c.e), m, TextoToValor(c.l)), c.aceito);
        EXPECT_EQ(m, TextoToValor(c.corrigido));
    }
}

// The closing waits until both readings of every nozzle are typed; a reading out of tolerance
// takes the central office's code, dots or not.
TEST_F(MedicaoFechamentoTest, EncerrantesEletronicoEMecanicoSeguramOFechamento) {
    ASSERT_NO_FATAL_FAILURE(prepareTanques(2000305));
    configFechamento().CartaoDistribuidor = true;
    configFechamento().AutomacaoBombas = true;
    EXPECT_FALSE(VerifiqueEncerrantesPendentes(2000305, false));
    EncerranteMecanico m;
    m.Caixa = 2000305;
    m.Responsavel = 77;
    m.NomeResponsavel = "GERENTE";
    m.IdInstalacao = "1234";
    m.localize = [](const QString&, Valor leitura, Valor& achado, QString& nota) {
        achado = leitura;
        nota = "ok";
        return leitura < Valor::deInteiro(1000000);
    };
    ASSERT_TRUE(m.CarregueLista());
    ASSERT_EQ(m.Lista.size(), 2);
    // First nozzle: within tolerance.
    m.Selecionada = 0;
    m.AbraPainel();
    m.Eletronico = "1.100,0";
    ASSERT_TRUE(m.LocalizeAbastecimentoEncerrante());
    m.Mecanico = "1100,5";
    ASSERT_TRUE(m.RegistreLeituras());
    EXPECT_EQ(m.Selecionada, 1) << "the next pending nozzle";
    EXPECT_FALSE(VerifiqueEncerrantesPendentes(2000305, false));
    // Second nozzle: 10 litres apart, refused until the code is typed.
    m.AbraPainel();
    m.Eletronico = "550";
    ASSERT_TRUE(m.LocalizeAbastecimentoEncerrante());
    m.Mecanico = "540";
    EXPECT_FALSE(m.RegistreLeituras());
    EXPECT_TRUE(m.PedeAutorizacao);
    m.Aprovacao = "0000";
    operador.responda(mrOk);
    EXPECT_FALSE(m.F4Registrar());
    EXPECT_FALSE(VerifiqueEncerrantesPendentes(2000305, false));
    m.Aprovacao = m.GereCodigoAutorizacaoEncerrante(TextoToValor("550"), TextoToValor("540")).remove('.');
    ASSERT_TRUE(m.F4Registrar());
    EXPECT_TRUE(VerifiqueEncerrantesPendentes(2000305, false));
    EXPECT_EQ(m.Lista[1].diferencaPermitida, Valor::deInteiro(10)) << "learned for the next time";
    configFechamento().CartaoDistribuidor = false;
}

// The opening asks the tanks' stock of a PAF-ECF till that stored no coupon yet, outside the
// stand-alone operation and the electronic documents.
TEST_F(MedicaoFechamentoTest, AberturaPedeOEstoqueDosTanquesSoNaImplantacaoPAF) {
    struct Caso {
        const char* nome;
        bool paf, standAlone, dfe, cupom;
        bool exige;
    } casos[] = {
        {"PAF-ECF sem cupons", true, false, false, false, true},
        {"sem PAF-ECF", false, false, false, false, false},
        {"stand-alone", true, true, false, false, false},
        {"documento eletrônico", true, false, true, false, false},
        {"com cupom gravado", true, false, false, true, false},
    };
    EtapasAberturaEstacao etapas;
    EstadoMain& e = frmMain();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        estadoCupom().RegrasPAF = c.paf;
        e.ModoStandAlone = c.standAlone;
        e.ModoDFeAtivo = c.dfe;
        if (c.cupom)
            rode({"INSERT INTO CUPOM_MAIN (INDEXFIELD, IDCOPIA, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU) "
                  "VALUES (1, 1, 'F', -1, -1)"});
        EXPECT_EQ(etapas.ExigeEstoqueTanquesImplantacao(), c.exige);
    }
    estadoCupom().RegrasPAF = false;
    e.ModoStandAlone = false;
    e.ModoDFeAtivo = false;
}
