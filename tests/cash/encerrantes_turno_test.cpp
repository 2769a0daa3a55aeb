// The totalizers of an open shift: sold and calibrated litres (the counter rolling over), the
// real totalizer's difference, the typed values file, a nozzle taken out only without movement,
// the first implantation of BICOS.DAT; and the nozzles no open shift lists, added to one.
#include "caixa_fixture.h"
#include "data/records/layouts_afericao.h"
#include "fechamento_fixture.h"
#include "../data/arquivos_falhos.h"

#include "cash/bicos_disponiveis.h"
#include "cash/fechamento/registros_fechamento.h"
#include "closing/encerrantes_turno.h"
#include "closing/forms/frmvendas_bicos_status.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/verificacao.h"
#include "common/valores.h"
#include "data/records/layouts_caixas.h"
#include "data/records/registros_ordenados.h"
#include "registry/nozzles/bicos.h"
#include "support/janelas.h"

#include <QFile>
#include <QLabel>
#include <QTreeWidget>

namespace {

using namespace FixtureFechamento;

Valor vt(const char* texto) { return TextoToValor4Dec(QString::fromLatin1(texto)); }

class EncerrantesTurnoTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        cadastros.listaFuncionarios = {{1, false, 7, 70, QStringLiteral("JOSE DA SILVA")}};
        PrepareCadastros();
        GraveBicoFixture(3, 33, 10, "GASOLINA 3", "990000", "150");
        GraveBicoFixture(4, 34, 11, "DIESEL 4", "60000", "60000");
        GraveBicoFixture(5, 35, 11, "DIESEL 5", "10", "10", true);
        GraveBicoFixture(6, 36, 10, "GASOLINA 6", "700", "700");
        RegCaixaTotal t = turno(T, CaixaPista, Responsavel);
        DefinaBicosDoTurno(t, QStringLiteral("[1][x][3][4]"));
        insiraTurno(t);
        afericao(T, 3, "20");
        afericao(T + 1, 3, "5");
        frmMain().Config.LeituraBombasAtiva = false;
    }
    void TearDown() override {
        servicosCaixa() = ServicosCaixa();
        CaixaTest::TearDown();
    }
    void afericao(int32_t turno, int32_t bico, const char* volume) {
        RegAfericao a;
        a.grave<"COD_CAIXA">(turno);
        a.grave<"BICO">(bico);
        a.grave<"VOLUME">(vt(volume));
        ASSERT_EQ(GraveRegistroOrdenado(caminho(frmMain().PastaPDV, "AFERICAO.DAT"), a.dados(), RegAfericao::Tamanho, true), 0);
    }
    static int linhaDoBico(const EncerrantesTurno& e, int32_t index) {
        for (int i = 0; i < e.Linhas.size(); ++i)
            if (e.Linhas[i].Index == index) return i;
        return -1;
    }
    static constexpr int32_t T = 1900;
};

// The shift's nozzles in its list's order (a piece that is no number skipped), their sold litres
// net of the shift's own calibrations, over the counter's maximum when it rolled over.
TEST_F(EncerrantesTurnoTest, VendidosEAfericoesDosBicosDoTurno) {
    EncerrantesTurno e;
    ASSERT_TRUE(e.Execute(T));
    EXPECT_EQ(e.Caixa, QStringLiteral("PISTA"));
    const struct {
        int32_t index;
        const char *vendidos, *aferidos;
    } esperados[] = {{1, "100,000", "0,000"}, {3, "10129,999", "20,000"}, {4, "0,000", "0,000"}};
    ASSERT_EQ(e.Linhas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e.Linhas[i].Index, esperados[i].index);
        EXPECT_EQ(ValorToTexto3Dec(e.Linhas[i].Vendidos), QString::fromLatin1(esperados[i].vendidos)) << i;
        EXPECT_EQ(ValorToTexto3Dec(e.Linhas[i].Afericao), QString::fromLatin1(esperados[i].aferidos)) << i;
    }
    EXPECT_EQ(e.Linhas[0].Produto, QStringLiteral("GASOLINA COMUM"));
    const QList<ResumoCombustivelTurno> resumo = e.MonteResumoCombustiveis();
    ASSERT_EQ(resumo.size(), 2);
    EXPECT_EQ(resumo[0].Produto, QStringLiteral("GASOLINA COMUM"));
    EXPECT_EQ(ValorToTexto3Dec(resumo[0].Litros), QStringLiteral("10249,999"));
}

// The real totalizer against the current one: litres and money, a value far below taken as the
// counter going round, a nearer one a negative difference; a negative value is not kept. The
// typed values go to DIGITADO.ENC when the screen closes, zeros left out.
TEST_F(EncerrantesTurnoTest, DiferencaDoEncerranteRealEArquivoDigitado) {
    EncerrantesTurno e;
    ASSERT_TRUE(e.Execute(T));
    const struct {
        int32_t index;
        const char *real, *litros, *total;
        bool negativo;
    } casos[] = {
        {1, "1102", "2,000", "12,00", false},
        {4, "10000", "949999,999", "4.750.000,00", false},
        {4, "40000", "-20000,000", "-100.000,00", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.real);
        e.Selecione(linhaDoBico(e, c.index));
        e.RealExit(QString::fromLatin1(c.real));
        EXPECT_EQ(e.Litros.trimmed(), QString::fromLatin1(c.litros));
        EXPECT_EQ(e.Total.trimmed(), QString::fromLatin1(c.total));
        EXPECT_EQ(e.TotalNegativo, c.negativo);
    }
    e.RealExit(QStringLiteral("-5"));
    EXPECT_EQ(e.Digitados.size(), 2);
    e.Selecione(linhaDoBico(e, 3));
    e.RealExit(QStringLiteral("0"));
    EXPECT_EQ(e.Digitados.size(), 3);

    const QString arquivo = caminho(frmMain().PastaTemp, "DIGITADO.ENC");
    QFile::remove(arquivo);
    e.FormClose();
    QStringList linhas;
    ASSERT_TRUE(CarregueArquivoTexto(arquivo, linhas));
    const QChar fe(0xFE);
    EXPECT_EQ(linhas, QStringList({QStringLiteral("15/12/202610:20:30"), QStringLiteral("00001900"),
                                   fe + QStringLiteral("00000001") + fe + fe + QStringLiteral("      1.102,000") + fe,
                                   fe + QStringLiteral("00000004") + fe + fe + QStringLiteral("     40.000,000") + fe}));

    // Nothing typed: the file of another visit stays.
    EncerrantesTurno vazio;
    ASSERT_TRUE(vazio.Execute(T));
    vazio.FormClose();
    ASSERT_TRUE(CarregueArquivoTexto(arquivo, linhas));
    EXPECT_EQ(linhas.size(), 4);
}

// A nozzle with sales or a moved totalizer stays; one without movement leaves the shift's list.
TEST_F(EncerrantesTurnoTest, BicoSaiDoTurnoSoSemMovimento) {
    EncerrantesTurno e;
    ASSERT_TRUE(e.Execute(T));
    for (int32_t index : {1, 3}) {
        operador.responda(mrOk);
        e.Selecione(linhaDoBico(e, index));
        e.ExcluaBicoCaixa();
        EXPECT_EQ(operador.pedidos().last().texto,
                  QString::fromUtf8("Este bico NÃO pode ser excluído do caixa por já ter movimento registrado!"));
    }
    e.Selecione(linhaDoBico(e, 4));
    e.FormKeyDown(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(e.Linhas.size(), 2);
    EXPECT_EQ(valor(QStringLiteral("select BICOS from CAIXAS_TOTAL where INDEXFIELD=1900")), QStringLiteral("[1][3]"));
}

// Before the first coupon, the typed values become the totalizers: below the initial one both
// move, otherwise the current one alone where they differ; after the master password and the
// confirmation.
TEST_F(EncerrantesTurnoTest, ImplantacaoDosEncerrantesAntesDoPrimeiroCupom) {
    // The station's master password, asked under the implantation's title and typed right.
    estacao.escreva("CONFIG.INI", "[Sistema - Configuracoes Gerais]\r\nSenhaMaster=" +
                                      EmbaralheTextoComControleLargo(QStringLiteral("MASTER"), 0).toLatin1() + "\r\n");
    int senhasPedidas = 0;
    const auto digiteSenha = [&senhasPedidas](QDialog& q) {
        auto& d = static_cast<TfrmSenha_Ask&>(q);
        if (d.prompt()->text() == QString::fromUtf8("Implantação de encerrante (MASTER)")) ++senhasPedidas;
        d.logica().digite("MASTER");
        d.logica().Enter();
        d.sincronize();
        return d.result();
    };
    EncerrantesTurno e;
    ASSERT_TRUE(e.Execute(T));
    ASSERT_TRUE(e.implantacaoVisivel());
    e.Selecione(linhaDoBico(e, 1));
    e.RealExit(QStringLiteral("1050"));
    e.Selecione(linhaDoBico(e, 3));
    e.RealExit(QStringLiteral("100"));
    e.Selecione(linhaDoBico(e, 4));
    e.RealExit(QStringLiteral("60500"));
    operador.conduza(TfrmSenha_Ask::NomeForma, digiteSenha);
    operador.responda(mrNo);
    EXPECT_TRUE(e.FormKeyDown(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(e.fechado());
    RegBico b;
    ASSERT_TRUE(ReturnBico_ByIndex(1, b));
    EXPECT_EQ(ValorToTexto3Dec(b.leia<"EncerranteAtual">()), QStringLiteral("1100,000"));

    operador.conduza(TfrmSenha_Ask::NomeForma, digiteSenha);
    operador.responda(mrYes).responda(mrOk);
    e.FormKeyDown(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(senhasPedidas, 2);
    EXPECT_TRUE(e.fechado());
    const struct {
        int32_t index;
        const char *inicial, *atual;
    } esperados[] = {{1, "1000,000", "1050,000"}, {2, "500,000", "550,000"}, {3, "100,000", "100,000"}, {4, "60500,000", "60500,000"}};
    for (const auto& c : esperados) {
        ASSERT_TRUE(ReturnBico_ByIndex(c.index, b));
        EXPECT_EQ(ValorToTexto3Dec(b.leia<"EncerranteInicial">()), QString::fromLatin1(c.inicial)) << c.index;
        EXPECT_EQ(ValorToTexto3Dec(b.leia<"EncerranteAtual">()), QString::fromLatin1(c.atual)) << c.index;
    }
}

// Offered: the live nozzles no open shift lists (a closed shift's are free again). The ticked
// ones join the shift's list after its own, each with its starting totalizer row.
TEST_F(EncerrantesTurnoTest, BicosDisponiveisEntramNoTurno) {
    RegCaixaTotal outro = turno(T + 1, CaixaPista, Responsavel);
    DefinaBicosDoTurno(outro, QStringLiteral("[2]"));
    insiraTurno(outro);
    RegCaixaTotal fechado = turno(T + 2, CaixaPista, Responsavel, QStringLiteral("14/12/2026"), QStringLiteral("14/12/2026"));
    DefinaBicosDoTurno(fechado, QStringLiteral("[6]"));
    insiraTurno(fechado);

    BicosDisponiveis d;
    ASSERT_TRUE(d.Execute(T));
    ASSERT_EQ(d.Linhas.size(), 1);
    EXPECT_EQ(d.Linhas[0].Codigo, QStringLiteral("006"));
    EXPECT_EQ(d.Linhas[0].Encerrante, QStringLiteral("700,000"));

    operador.responda(mrOk);
    EXPECT_FALSE(d.btnSaveClick());
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Nenhum bico de abastecimento foi selecionado!"));
    d.FormKeyDown(Qt::Key_Space, Qt::NoModifier);
    operador.responda(mrYes);
    EXPECT_TRUE(d.FormKeyDown(Qt::Key_F4, Qt::NoModifier));
    EXPECT_TRUE(d.registrado());
    EXPECT_EQ(valor(QStringLiteral("select BICOS from CAIXAS_TOTAL where INDEXFIELD=1900")), QStringLiteral("[1][x][3][4][6]"));
    EXPECT_EQ(valores(QStringLiteral("select BICO_CODPEMU || ':' || ENCERRANTE_INICIAL from CAIXAS_ENCERRANTE where CAIXAS_TOTAL_ID=1900")),
              QStringList({QStringLiteral("36:700.000")}));

    BicosDisponiveis nenhum;
    operador.responda(mrOk);
    EXPECT_FALSE(nenhum.Execute(T));
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Nenhum bico disponível foi encontrado!"));
}

// Adding is all or nothing: a failed starting-totalizer row leaves the shift's list as it was,
// and a nozzle another open shift took after the list was shown is refused with nothing written.
TEST_F(EncerrantesTurnoTest, BicosDisponiveisTudoOuNada) {
    const QString bicosAntes = QStringLiteral("[1][x][3][4]");
    const QString sqlBicos = QStringLiteral("select BICOS from CAIXAS_TOTAL where INDEXFIELD=1900");
    const QString sqlLinhas = QStringLiteral("select count(*) from CAIXAS_ENCERRANTE where CAIXAS_TOTAL_ID=1900");
    const auto marqueTodos = [](BicosDisponiveis& d) {
        for (int i = 0; i < d.Linhas.size(); ++i) d.FormKeyDown(Qt::Key_Space, Qt::NoModifier);
    };

    rode({QStringLiteral("CREATE EXCEPTION E_ENCERRANTE_FALHA 'falha'"),
          QStringLiteral("CREATE TRIGGER T_ENCERRANTE_FALHA FOR CAIXAS_ENCERRANTE BEFORE INSERT AS "
                         "BEGIN IF (NEW.BICO_CODPEMU = 36) THEN EXCEPTION E_ENCERRANTE_FALHA; END")});
    BicosDisponiveis d;
    ASSERT_TRUE(d.Execute(T));
    ASSERT_GE(d.Linhas.size(), 2);
    marqueTodos(d);
    operador.responda(mrYes);
    operador.responda(mrOk);
    operador.responda(mrOk);
    EXPECT_FALSE(d.btnSaveClick());
    EXPECT_EQ(valor(sqlBicos), bicosAntes);
    EXPECT_EQ(valor(sqlLinhas), QStringLiteral("0"));
    rode({QStringLiteral("DROP TRIGGER T_ENCERRANTE_FALHA")});

    BicosDisponiveis tarde;
    ASSERT_TRUE(tarde.Execute(T));
    marqueTodos(tarde);
    RegCaixaTotal outro = turno(T + 1, CaixaPista, Responsavel);
    DefinaBicosDoTurno(outro, QStringLiteral("[6]"));
    insiraTurno(outro);
    operador.responda(mrYes);
    operador.responda(mrOk);
    EXPECT_FALSE(tarde.btnSaveClick());
    EXPECT_FALSE(tarde.registrado());
    EXPECT_TRUE(operador.pedidos().last().texto.contains(QStringLiteral("006"))) << operador.pedidos().last().texto.toStdString();
    EXPECT_TRUE(operador.pedidos().last().texto.contains(QStringLiteral("Nenhum bico foi adicionado")));
    EXPECT_EQ(valor(sqlBicos), bicosAntes);
    EXPECT_EQ(valor(sqlLinhas), QStringLiteral("0"));
}

// Both screens fit the small screen with every control in place.
// The closing records of a shift that cannot be read are never taken for none: the reader says so,
// and the reports' list tells the operator; a file that is not there has none without a word.
TEST_F(EncerrantesTurnoTest, EncerrantesDoTurnoQueNaoSeLeemNaoSaoTomadosPorNenhum) {
    constexpr int32_t turno = 2000901;
    QList<RegEncerranteCaixa> lidos;
    EXPECT_TRUE(LeiaEncerrantesDoCaixa(turno, lidos));
    EXPECT_TRUE(EncerrantesDoCaixa(turno).isEmpty());
    RegEncerranteCaixa r;
    r.grave<"CodigoCaixa">(turno);
    r.grave<"IndexBico">(1);
    r.grave<"CodigoPemu">(31);
    ASSERT_TRUE(InsiraRegistroEncerranteCaixa(r));
    ASSERT_EQ(EncerrantesDoCaixa(turno).size(), 1);
    AcessoArquivosFalhos acesso;
    acesso.nomesInacessiveis = {QStringLiteral("CAIXAS_ENCERRANTES.DAT")};
    EXPECT_FALSE(LeiaEncerrantesDoCaixa(turno, lidos));
    operador.responda(mrOk);
    EXPECT_TRUE(EncerrantesDoCaixa(turno).isEmpty());
    ASSERT_FALSE(operador.pedidos().isEmpty());
    EXPECT_EQ(operador.pedidos().last().texto, "Erro de leitura em disco no arquivo " + frmMain().PastaPDV +
                                                   "CAIXAS_ENCERRANTES.DAT! Tecle ENTER para continuar.");
    // Opened, and every step after the open and the size failing: a failure too, never the end of
    // the shift's records.
    acesso.nomesInacessiveis.clear();
    acesso.zere();
    acesso.falharNoPasso = 3;
    acesso.falhaPersistente = true;
    EXPECT_FALSE(LeiaEncerrantesDoCaixa(turno, lidos));
}

// A nozzle whose record cannot be read is not one taken out of the registry: the closing's store of
// the final totalizers fails (the shift stays open) instead of closing it without that nozzle.
TEST_F(EncerrantesTurnoTest, BicoQueNaoSeLeNaoFechaOTurnoSemEle) {
    constexpr int32_t turno = 2000902;
    AcessoArquivosFalhos acesso;
    acesso.nomesIlegiveis = {QStringLiteral("BICOS.DAT")};
    const auto aviso = [](QDialog&) { return int(mrOk); };  // "Não foi possível atualizar o encerrante..."
    operador.conduza(QString::fromLatin1(TfrmMyTimerDialog::NomeForma), aviso)
        .conduza(QString::fromLatin1(TfrmMyTimerDialog::NomeForma), aviso);
    EXPECT_FALSE(GraveEncerrantesFinais(turno, {QStringLiteral("[1]1102,000")}));
    acesso.nomesIlegiveis.clear();
    QList<RegEncerranteCaixa> gravados;
    ASSERT_TRUE(LeiaEncerrantesDoCaixa(turno, gravados));
    EXPECT_TRUE(gravados.isEmpty());
    // A nozzle that is not in the file at all is still passed over, as before.
    EXPECT_TRUE(GraveEncerrantesFinais(turno, {QStringLiteral("[77]10,000")}));
    // One in the file that the closing could not read carries no value: never stored as zero.
    EXPECT_FALSE(GraveEncerrantesFinais(turno, {QStringLiteral("[1]")}));
    ASSERT_TRUE(LeiaEncerrantesDoCaixa(turno, gravados));
    EXPECT_TRUE(gravados.isEmpty());
    auto a = abraArquivoRegistros(caminho(frmMain().PastaDados, "BICOS.DAT"), RegBico::Tamanho, ModoAbertura::Leitura);
    ASSERT_TRUE(a);
    RegBico bico;
    ASSERT_GE(BusqueRegistroPorChave(*a, 1, bico), 0);
    EXPECT_EQ(bico.leia<"EncerranteAtual">(), vt("1100"));
}

TEST_F(EncerrantesTurnoTest, TelasCabemNaTelaPequena) {
    auto logica = std::make_unique<EncerrantesTurno>();
    ASSERT_TRUE(logica->Execute(T));
    TfrmVendas_Bicos_Status tela(std::move(logica));
    DimensioneJanela(&tela, QSize(800, 600));
    EXPECT_EQ(ControlesForaDeLayout(&tela), QStringList());
    EXPECT_EQ(ControlesForaDaJanela(&tela), QStringList());
    EXPECT_EQ(tela.lista()->topLevelItemCount(), 3);
    BicosDisponiveis d;
    ASSERT_TRUE(d.Execute(T));
    TfrmBicosDisponiveis_Main disponiveis(d);
    DimensioneJanela(&disponiveis, QSize(800, 600));
    EXPECT_EQ(ControlesForaDeLayout(&disponiveis), QStringList());
    EXPECT_EQ(ControlesForaDaJanela(&disponiveis), QStringList());
}

}  // namespace
