// The calibration register of a shift: a calibration chosen from the nozzle's finished fuelings
// is recorded under the shift, moves the nozzle's totalizer and writes the fueling off; what is
// refused before anything is written.
#include "abastecimentos_teste.h"

#include "cash/caixas.h"
#include "common/arquivos_opcoes.h"
#include "common/campos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "common/impressoras_relatorio.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_afericao.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/afericao.h"
#include "pumps/apresentacao_ajuda.h"
#include "pumps/forms/frmhelp_slideshow.h"
#include "pumps/exportacao_afericoes.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/employees/senhas_funcionarios.h"
#include "data/records/registros_ordenados.h"
#include "pumps/lista_abastecimentos.h"
#include "pumps/redefinicao_vendedor_afericao.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "sales/config_vendas.h"
#include "cash/config_caixa.h"
#include "sales/servicos_vendas.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

TEST(AfericaoRegras, StockTranspositionAndTheVariationRange) {
    for (const char* s : {"T.E", "t.e", "  Transp Est ", "TRANSPOSIÇÃO DE ESTOQUE", "te"})
        EXPECT_TRUE(AfericaoTurno::TransposicaoEstoque(QString::fromUtf8(s))) << s;
    for (const char* s : {"", "TESTE", "TRANSPOSICAO", "T.E."}) EXPECT_FALSE(AfericaoTurno::TransposicaoEstoque(s)) << s;
    const std::pair<const char*, const char*> variacoes[] = {
        {"250", "200"}, {"-250", "-200"}, {"-200", "-200"}, {"15", "15"}, {"abc", "0"}, {"0", "0"}, {"", ""}, {"  ", "  "}};
    for (const auto& [texto, esperado] : variacoes) EXPECT_EQ(AfericaoTurno::LimiteVariacao(texto), esperado) << texto;
}

TEST(AfericaoRegras, TheNamedReportCarriesTheProductAndTheTotalizers) {
    const QStringList l = AfericaoTurno::LinhasAfericaoGerencial(Valor::deInteiro(7891234567895), "GASOLINA COMUM", 1,
                                                                Valor::deInteiro(20), TextoToValor3Dec("1000,5"), 48);
    EXPECT_EQ(l, (QStringList{QStringLiteral("AFERIÇÃO DE BICO").leftJustified(48),
                              QStringLiteral("07891234567895 GASOLINA COMUM   ") + QStringLiteral("20,000L").rightJustified(16),
                              QStringLiteral("#AB:B01 EI0000980,500 EF0001000,500 V20,000")}));
    EXPECT_EQ(l[1].size(), 48);
}

TEST(AfericaoRegras, TheReceiptFitsThePrinterWidth) {
    const QStringList l = AfericaoTurno::LinhasComprovanteAfericao(
        "PISTA", "GERENTE DEMO", 1, "BICO 01 - GASOLINA COMUM", TextoToValor3Dec("1234,5"),
        "CALIBRACAO SEMESTRAL DO INMETRO", 40);
    ASSERT_EQ(l.size(), 13);
    for (const QString& x : l) EXPECT_EQ(x.size(), 40) << x.toStdString();
    EXPECT_EQ(l[0].trimmed(), "A F E R I C A O");
    EXPECT_EQ(l[1], QStringLiteral("TURNO      : PISTA").leftJustified(40));
    EXPECT_EQ(l[4].trimmed(), "(01) BICO 01 - GASOLINA COMUM");
    EXPECT_EQ(l[5].trimmed(), "VOLUME AFERIDO : 1.234,500 L");
    EXPECT_EQ(l[8], "    " + QString(32, '_') + "    ");
    // The purpose goes on under itself, 27 characters a line.
    EXPECT_EQ(l[11], QStringLiteral("FINALIDADE : CALIBRACAO SEMESTRAL DO INM").leftJustified(40));
    EXPECT_EQ(l[12], QStringLiteral("             ETRO").leftJustified(40));
}

class AfericaoTest : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        if (HasFatalFailure()) return;
        RegFuncionario f;
        f.grave<"INDEXFIELD">(8);
        f.grave<"CODIGO">(21);
        f.grave<"CODIGOPEMU">(1021);
        f.grave<"NOME">(QStringLiteral("RITA GERENTE"));
        ASSERT_EQ(GraveFuncionario(f), 0);
        ASSERT_TRUE(GraveSenhaFuncionario(8, "4321"));
        RegPerfilAcessoFuncionario perfil;
        perfil.grave<"INDEXFIELD">(8);
        DefinaFlagsPerfilAcesso(perfil, QString(QuantidadeOpcoesAcesso, u'0'));  // nothing refused
        ASSERT_TRUE(SavePerfilAcesso(perfil));
        RegCaixa caixa;
        caixa.grave<"INDEXFIELD">(1);
        caixa.grave<"CODIGOPEMU">(1);
        caixa.grave<"DESCRICAO">(QStringLiteral("CAIXA PISTA"));
        ASSERT_EQ(GraveRegCaixa(caixa), 0);
        f.grave<"INDEXFIELD">(1);
        f.grave<"CODIGO">(1);
        f.grave<"CODIGOPEMU">(1001);
        f.grave<"NOME">(QStringLiteral("JOAO FRENTISTA"));
        ASSERT_EQ(GraveFuncionario(f), 0);
        ASSERT_TRUE(CrieTabelasCupomServidor());
        turno = abraTurno();
        ASSERT_GT(turno, 0);
        sqlServidor({QStringLiteral("update CAIXAS_TOTAL set BICOS = '[1][2]' where INDEXFIELD = %1").arg(turno)});
        ASSERT_TRUE(a.Abra(turno));
        ASSERT_EQ(a.bicos.size(), 2u);
    }
    // The edit panel as Enter opens it on a station without the pump-reading module (with it,
    // Enter shows the slides instead).
    void abraEdicao(AfericaoTurno& x) {
        EstadoMain& e = frmMain();
        e.Config.LeituraBombasAtiva = false;
        const bool aberto = x.ListaEnter();
        e.Config.LeituraBombasAtiva = true;
        ASSERT_TRUE(aberto);
    }
    // A calibration ready to register, of the first nozzle.
    void preencha(AfericaoTurno& x, const char* litros) {
        abraEdicao(x);
        x.Litros = QString::fromLatin1(litros);
        x.Finalidade = QStringLiteral("TESTE DA BOMBA");
        ASSERT_TRUE(x.CodigoExit("21"));
        x.Senha = QStringLiteral("4321");
    }
    int32_t turno = 0;
    AfericaoTurno a;
};

TEST_F(AfericaoTest, ACalibrationOfAFinishedFuelingIsRecordedAndTheFuelingWrittenOff) {
    const int32_t f = abasteca("01", "10,000");
    // The nozzle's finished fuelings in calibration mode hand the chosen one to the register.
    a.abraListaFinalizados = [](int32_t bico) {
        ListaFinalizados l;
        ASSERT_TRUE(l.Carregue(bico, ListaFinalizados::ModoAfericao, true, false, true));
        l.selecione(0, true);
        EXPECT_TRUE(l.ListaDblClick());
    };
    RegBico antes;
    ASSERT_TRUE(ReturnBico_ByIndex(1, antes));
    abraEdicao(a);
    ASSERT_TRUE(a.pnEdit_LitrosEnter());
    EXPECT_FALSE(servicosFinalizados().PreenchaAfericao) << "the list hands choices over only while asked";
    EXPECT_EQ(a.CodigoAbastecimento, f);
    EXPECT_EQ(a.Litros, "10,000");
    EXPECT_EQ(a.Atual, TextoToValor3Dec(coluna("ENCERRANTE", f).replace('.', ',')));
    a.Finalidade = QStringLiteral("t.e");
    a.Variacao = QStringLiteral("250");
    ASSERT_TRUE(a.CodigoExit("21"));
    a.Senha = QStringLiteral("4321");
    operador_.responda(mrYes);
    esperadas_ << QStringLiteral("Confirma registro da aferição de 10,000 litros no bico \"001 - %1\"?").arg(a.bicos[0].descricao);
    ASSERT_TRUE(a.pnEdit_btnOkClick());

    auto arquivo = abraArquivoRegistros(frmMain().PastaPDV + "AFERICAO.DAT", RegAfericao::Tamanho, ModoAbertura::Leitura);
    ASSERT_TRUE(arquivo);
    ASSERT_EQ(arquivo->quantidade(), 1);
    RegAfericao r;
    ASSERT_TRUE(arquivo->posicione(0) && arquivo->leia(r.dados()));
    EXPECT_EQ(r.leia<"COD_CAIXA">(), turno);
    EXPECT_EQ(r.leia<"VOLUME">(), Valor::deInteiro(10));
    EXPECT_EQ(r.leia<"BICO">(), 1);
    EXPECT_EQ(r.leia<"FINALIDADE">(), "TRANSPOSICAO DE ESTOQUE");
    EXPECT_EQ(r.leia<"ENCERRANTE">(), a.feitas.empty() ? Valor() : TextoToValor3Dec(QString(a.feitas[0].encerrante).remove('.')));
    EXPECT_EQ(r.leia<"FUNCIONARIO_CODPEMU">(), 1021);
    EXPECT_EQ(r.bytes().mid(288, 4), QByteArray::fromHex("c8000000")) << "the variation kept within 200, at its place";
    EXPECT_EQ(r.leia<"CHAVE_ABASTECIMENTO">(), Valor::deInteiro(coluna("CHAVE_ABASTECIMENTO", f).section('.', 0, 0).toLongLong()));
    RegBico depois;
    ASSERT_TRUE(ReturnBico_ByIndex(1, depois));
    EXPECT_EQ(depois.leia<"EncerranteAtual">() - antes.leia<"EncerranteAtual">(), Valor::deInteiro(10));
    EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", f), "-1") << "the fueling is no longer pending";
    ASSERT_EQ(a.feitas.size(), 1u);
    EXPECT_FALSE(a.pnEditVisivel);
    AfericaoTurno outra;
    ASSERT_TRUE(outra.Abra(turno));
    ASSERT_EQ(outra.feitas.size(), 1u) << "the shift's calibrations are listed again";
    EXPECT_EQ(outra.feitas[0].volume, "10,000");
}

TEST_F(AfericaoTest, WhatIsRefusedBeforeAnythingIsWritten) {
    struct Caso {
        const char* nome;
        const char* litros;
        std::function<void(AfericaoTurno&)> mude;
        const char* mensagem;  // empty: accepted
    };
    const Caso casos[] = {
        {"no purpose", "10", [](AfericaoTurno& x) { x.Finalidade = "X"; }, "Informe a finalidade desta aferição."},
        {"no litres", "0", [](AfericaoTurno&) {}, "Valor em litros inválido!"},
        {"above the station's maximum", "60", [](AfericaoTurno& x) { x.ValorMaximoAfericao = 50; },
         "Aferição máxima permitida = 50 Litros!"},
        {"just under a thousand litres", "999,999", [](AfericaoTurno&) {}, ""},
        {"a thousand litres without the intervention", "1000", [](AfericaoTurno&) {},
         "Para aferições de volume superior a 1.000L, é obrigatório o preenchimento dos campos de intervenção.\r"
         "Informe o número da intervenção na bomba que gerou este abastecimento!"},
        {"an intervention without its reason", "10",
         [](AfericaoTurno& x) {
             x.NumeroIntervencao = "I-1";
             x.Motivo = "AB";
         },
         "Informe o motivo desta intervenção."},
        {"a CNPJ with wrong digits", "10", [](AfericaoTurno& x) { x.CNPJ = "11.222.333/0001-00"; }, "CNPJ inválido."},
        {"the system's maker as the company", "10", [](AfericaoTurno& x) { x.EmpresaInterventora = "PEMU"; },
         "Nome da empresa interventora inválido!"},
        {"a wrong password", "10", [](AfericaoTurno& x) { x.Senha = "1111"; }, "Senha do(a) funcionário(a) inválida!"},
        {"nobody authorising", "10",
         [](AfericaoTurno& x) {
             x.indiceFuncionario = 0;
             x.codigoPemuFuncionario = 0;
         },
         "Identifique o(a) funcionário(a) responsável pelo registro deste lançamento."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        AfericaoTurno x = a;
        preencha(x, c.litros);
        c.mude(x);
        if (*c.mensagem) espereMensagem(QString::fromUtf8(c.mensagem));
        EXPECT_EQ(x.ValideAfericao(), !*c.mensagem);
    }
    EXPECT_FALSE(QFile::exists(frmMain().PastaPDV + "AFERICAO.DAT"));
}

TEST_F(AfericaoTest, ACalibrationWhoseRecordCannotBeWrittenMovesNothing) {
    const int32_t f = abasteca("01", "10,000");
    a.abraListaFinalizados = [](int32_t bico) {
        ListaFinalizados l;
        ASSERT_TRUE(l.Carregue(bico, ListaFinalizados::ModoAfericao, true, false, true));
        l.selecione(0, true);
        EXPECT_TRUE(l.ListaDblClick());
    };
    RegBico antes;
    ASSERT_TRUE(ReturnBico_ByIndex(1, antes));
    abraEdicao(a);
    ASSERT_TRUE(a.pnEdit_LitrosEnter());
    a.Finalidade = QStringLiteral("TESTE DA BOMBA");
    ASSERT_TRUE(a.CodigoExit("21"));
    a.Senha = QStringLiteral("4321");
    // A folder where the file should be: the disk refuses the record.
    ASSERT_TRUE(QDir().mkpath(frmMain().PastaPDV + "AFERICAO.DAT"));
    espereMensagem(QStringLiteral("Confirma registro da aferição de 10,000 litros no bico \"001 - %1\"?").arg(a.bicos[0].descricao),
                   mrYes);
    espereMensagem(QStringLiteral("Erro em disco ao salvar informações da aferição! FAÇA UM COMPROVANTE."));
    EXPECT_FALSE(a.pnEdit_btnOkClick());
    RegBico depois;
    ASSERT_TRUE(ReturnBico_ByIndex(1, depois));
    EXPECT_EQ(depois.leia<"EncerranteAtual">(), antes.leia<"EncerranteAtual">()) << "no totalizer without its record";
    EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", f), "0") << "the fueling is still pending";
    EXPECT_TRUE(a.feitas.empty());
    EXPECT_TRUE(a.pnEditVisivel) << "the panel stays for another try";
    EXPECT_EQ(a.CodigoAbastecimento, f);
    QDir(frmMain().PastaPDV + "AFERICAO.DAT").removeRecursively();
}

TEST_F(AfericaoTest, TheReceiptIsAskedForThePurposesAreRememberedAndARowTellsItsFueling) {
    a.ConfirmaImpressao = true;
    preencha(a, "12,5");
    a.Atual = TextoToValor3Dec("1234,5");
    a.DataAutomacao = DataToDiaSerial(QStringLiteral("15/03/2024"));
    a.HoraAutomacao = 10 * 60 + 40;
    espereMensagem(QStringLiteral("Confirma registro da aferição de 12,5 litros no bico \"001 - %1\"?").arg(a.bicos[0].descricao),
                   mrYes);
    espereMensagem(QStringLiteral("Deseja imprimir o comprovante de aferição?"), mrNo);
    ASSERT_TRUE(a.pnEdit_btnOkClick());
    ASSERT_EQ(a.feitas.size(), 1u);
    EXPECT_EQ(a.InformacoesAdicionais(0), QStringLiteral("Informações adicionais deste registro: \r\rEncerrante ao final do "
                                                         "abastecimento: 1.234,500\rData do abastecimento: 15/03/2024\r"
                                                         "Hora do abastecimento: 10:40"));
    EXPECT_TRUE(a.InformacoesAdicionais(1).isEmpty());

    ASSERT_TRUE(QDir().mkpath(frmMain().PastaTemp));
    QFile::remove(frmMain().PastaTemp + "AUTOMACAO.CACHE");
    AfericaoTurno primeira;
    primeira.CarregueHistoricoFinalidades();
    EXPECT_TRUE(primeira.historicoFinalidades.isEmpty());
    for (const char* f : {" TESTE DA BOMBA ", "CALIBRACAO"}) {
        primeira.Finalidade = QString::fromLatin1(f);
        primeira.FinalidadeExit();
    }
    ASSERT_TRUE(primeira.GuardeHistoricoFinalidades());
    AfericaoTurno segunda;
    segunda.CarregueHistoricoFinalidades();
    EXPECT_EQ(segunda.historicoFinalidades, (QStringList{"TESTE DA BOMBA", "CALIBRACAO"}));
    QFile::remove(frmMain().PastaTemp + "AUTOMACAO.CACHE");
}

// Several fuelings selected on the pending list, registered at once: each one a record, its litres
// on its nozzle and written off; one already recorded by a run cut short is not recorded again.
class AfericoesMultiplasTest : public AfericaoTest {
protected:
    void selecione(std::initializer_list<int32_t> ids) {
        for (const int32_t id : ids)
            execute({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = %1 where INDEXFIELD = %2")
                         .arg(frmMain().NumeroPDV)
                         .arg(id)});
    }
    QList<RegAfericao> registros() {
        QList<RegAfericao> r;
        auto arquivo = abraArquivoRegistros(frmMain().PastaPDV + "AFERICAO.DAT", RegAfericao::Tamanho, ModoAbertura::Leitura);
        if (!arquivo) return r;
        for (int64_t i = 0; i < arquivo->quantidade(); ++i) {
            RegAfericao x;
            if (arquivo->posicione(i) && arquivo->leia(x.dados())) r << x;
        }
        return r;
    }
    Valor encerrante(int32_t bico) {
        RegBico b;
        EXPECT_TRUE(ReturnBico_ByIndex(bico, b));
        return b.leia<"EncerranteAtual">();
    }
};

// A fueling of the simulated module nobody paid at the pump may be selected for the calibrations.
TEST_F(AfericoesMultiplasTest, ASelectedFuelingNobodyPaidAtThePumpIsNoHandheldSale) {
    const int32_t f = abasteca("01", "10,000");
    selecione({f});
    EXPECT_FALSE(TBDAut::instancia().CupomBaixaDaSelecao(frmMain().NumeroPDV));
    execute({QStringLiteral("update ABASTECIMENTOS set STATUS = '91000000000000' where INDEXFIELD = %1").arg(f)});
    EXPECT_TRUE(TBDAut::instancia().CupomBaixaDaSelecao(frmMain().NumeroPDV)) << "paid on a handheld terminal";
}

TEST_F(AfericoesMultiplasTest, WhatStopsTheBatchBeforeTheFormOpens) {
    struct Caso {
        const char* nome;
        std::function<void(AfericaoTurno&)> prepare;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"nothing selected", [](AfericaoTurno&) {},
         "ATENÇÃO!\r\rNenhum abastecimento foi selecionado para realização da aferição. Selecione o abastecimento "
         "desejado com a BARRA DE ESPAÇO e tente novamente."},
        {"one fueling above the station's maximum",
         [this](AfericaoTurno& x) {
             selecione({abasteca("01", "2,000"), abasteca("02", "60,000")});
             x.ValorMaximoAfericao = 50;
         },
         "ATENÇÃO!\rO abastecimento do bico 2 com volume de 60,000 no valor de R$ 347,94 excede o volume máximo "
         "configurado para registro de aferição (50L).\r\rRegistro de múltiplas aferições abortado."},
        {"a nozzle the shift does not hold",
         [this](AfericaoTurno&) { selecione({abasteca("03", "2,000")}); },
         "ATENÇÃO\rO Bico 3 não foi selecionado para utilização por este caixa!\r\rRegistro de múltiplas aferições "
         "abortado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        execute({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 0")});
        AfericaoTurno x;
        c.prepare(x);
        espereMensagem(QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(x.AbraMultiplas(turno));
    }
    EXPECT_FALSE(QFile::exists(frmMain().PastaPDV + "AFERICAO.DAT"));
}

TEST_F(AfericoesMultiplasTest, TheSelectedFuelingsAreRegisteredEachOnlyOnce) {
    const int32_t f1 = abasteca("01", "10,000"), f2 = abasteca("02", "5,000", "6,000");
    selecione({f1, f2});
    // A run cut short after f1's record: the fueling is still pending and selected.
    RegAfericao antiga;
    antiga.grave<"COD_CAIXA">(turno);
    antiga.grave<"BICO">(1);
    antiga.grave<"VOLUME">(Valor::deInteiro(10));
    antiga.grave<"CHAVE_ABASTECIMENTO">(Valor::deInteiro(coluna("CHAVE_ABASTECIMENTO", f1).section('.', 0, 0).toLongLong()));
    ASSERT_EQ(GraveRegistroOrdenado(frmMain().PastaPDV + "AFERICAO.DAT", antiga, true), ResultadoGravacao::Ok);
    const Valor antes1 = encerrante(1), antes2 = encerrante(2);

    AfericaoTurno m;
    ASSERT_TRUE(m.AbraMultiplas(turno));
    ASSERT_EQ(m.selecionados.size(), 2u);
    EXPECT_EQ(m.selecionados[1].id, f2);
    EXPECT_EQ(m.selecionados[1].valor, Valor::deInteiro(30));
    m.VariacaoObrigatoria = true;
    espereMensagem(QStringLiteral("É obrigatório informar a variação de volume de todas as aferições para prosseguir."));
    EXPECT_EQ(m.VerifiqueVariacoesInformadas(), 0);
    m.AtualizeVariacaoLinha(0, QStringLiteral("-3"));
    m.AtualizeVariacaoLinha(1, QStringLiteral("350"));
    EXPECT_EQ(m.VerifiqueVariacoesInformadas(), -1);
    EXPECT_EQ(m.selecionados[1].variacao, "200");
    m.Finalidade = QStringLiteral("CALIBRACAO");
    ASSERT_TRUE(m.CodigoExit("21"));
    m.Senha = QStringLiteral("4321");
    espereMensagem(QStringLiteral("Confirma registro das aferições selecionadas?"), mrYes);
    ASSERT_TRUE(m.RegistreAfericoesSelecionadas());

    const QList<RegAfericao> r = registros();
    ASSERT_EQ(r.size(), 2) << "f1 was already recorded";
    EXPECT_EQ(r[1].leia<"BICO">(), 2);
    EXPECT_EQ(r[1].leia<"VOLUME">(), Valor::deInteiro(5));
    EXPECT_EQ(r[1].leia<"VARIACAO">(), 200);
    EXPECT_EQ(r[1].leia<"VALOR_ABASTECIMENTO">(), Valor::deInteiro(30));
    EXPECT_EQ(r[1].leia<"FINALIDADE">(), "CALIBRACAO");
    EXPECT_EQ(encerrante(1), antes1) << "the totalizer moved once, by the run cut short";
    EXPECT_EQ(encerrante(2) - antes2, Valor::deInteiro(5));
    for (const int32_t f : {f1, f2}) EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", f), "-1") << f;
}

TEST_F(AfericoesMultiplasTest, ASelectedFuelingWhoseRecordCannotBeWrittenStaysPending) {
    const int32_t f1 = abasteca("01", "10,000"), f2 = abasteca("02", "5,000", "6,000");
    selecione({f1, f2});
    const Valor antes1 = encerrante(1), antes2 = encerrante(2);
    AfericaoTurno m;
    ASSERT_TRUE(m.AbraMultiplas(turno));
    ASSERT_EQ(m.selecionados.size(), 2u);
    m.Finalidade = QStringLiteral("CALIBRACAO");
    ASSERT_TRUE(m.CodigoExit("21"));
    m.Senha = QStringLiteral("4321");
    ASSERT_TRUE(QDir().mkpath(frmMain().PastaPDV + "AFERICAO.DAT"));
    espereMensagem(QStringLiteral("Confirma registro das aferições selecionadas?"), mrYes);
    espereMensagem(QStringLiteral("Erro em disco ao salvar informações da aferição! FAÇA UM COMPROVANTE."));
    espereMensagem(QStringLiteral("Erro em disco ao salvar informações da aferição! FAÇA UM COMPROVANTE."));
    EXPECT_TRUE(m.RegistreAfericoesSelecionadas());
    EXPECT_EQ(encerrante(1), antes1);
    EXPECT_EQ(encerrante(2), antes2);
    for (const int32_t f : {f1, f2}) {
        EXPECT_EQ(coluna("CODIGO_CUPOM_BAIXA", f), "0") << f;
        EXPECT_EQ(coluna("PDV_SELECAO", f), QString::number(frmMain().NumeroPDV)) << "still selected for another try";
    }
    EXPECT_TRUE(m.feitas.empty());
    QDir(frmMain().PastaPDV + "AFERICAO.DAT").removeRecursively();
}

// The back office names an exclusive calibration user: calibrations come only from his fuelings,
// and his fuelings change seller only on his confirmation.
class AferidorExclusivoTest : public AfericoesMultiplasTest {
protected:
    void SetUp() override {
        AfericoesMultiplasTest::SetUp();
        if (HasFatalFailure()) return;
        RegFuncionario f;
        f.grave<"INDEXFIELD">(9);
        f.grave<"CODIGO">(30);
        f.grave<"CODIGOPEMU">(1030);
        f.grave<"NOME">(QStringLiteral("AFERIDOR DA PISTA"));
        ASSERT_EQ(GraveFuncionario(f), 0);
        ASSERT_TRUE(GraveSenhaFuncionario(9, "9999"));
        RegPerfilAcessoFuncionario perfil;
        perfil.grave<"INDEXFIELD">(9);
        DefinaFlagsPerfilAcesso(perfil, QString(QuantidadeOpcoesAcesso, u'0'));
        ASSERT_TRUE(SavePerfilAcesso(perfil));
        ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169082.PEMU"), frmMain().PastaDados + "WC6169082.PEMU",
                                       {"OP82_UtilizarUsuarioExclusivoParaRealizarAfericaoPDV=T",
                                        "OP82_CodigoUsuarioExclusivoAfericao=1030",
                                        "OP82_PreenchimentoObrigatorio_Variacao=F", "OP82_ConfirmaImpressao_Afericao=F"}));
    }
    void TearDown() override {
        QFile::remove(frmMain().PastaDados + "WC6169082.PEMU");
        CarregueOpcoesAfericao();
        AfericoesMultiplasTest::TearDown();
    }
};

TEST_F(AferidorExclusivoTest, OnlyHisFuelingsAreCalibratedAndTheyChangeSellerOnlyOnHisWord) {
    ASSERT_TRUE(CarregueOpcoesAfericao());
    EXPECT_TRUE(opcoesAfericao().ativo());
    EXPECT_EQ(opcoesAfericao().CodigoAferidor, 30) << "his identification code, found by his back-office code";
    EXPECT_EQ(configVendas().CodigoFuncionarioAferidor, 30) << "the sales screen refuses him as seller";
    EXPECT_EQ(configCaixa().CodigoAferidor, 30);
    EXPECT_EQ(frmMain().Config.FuncionarioAfericao, 30);

    const int32_t dele = abasteca("01", "10,000", "5,799", 1030), outro = abasteca("02", "5,000", "6,000", 1001);
    const QString recusa = "Os abastecimentos marcados em vermelho não foram realizados pelo usuário AFERIDOR DA PISTA.";
    // A typed calibration is none of his fuelings.
    AfericaoTurno digitada;
    ASSERT_TRUE(digitada.Abra(turno));
    preencha(digitada, "3,000");
    espereMensagem(recusa);
    EXPECT_FALSE(digitada.ValideAfericao());
    selecione({dele, outro});
    AfericaoTurno m;
    ASSERT_TRUE(m.AbraMultiplas(turno));
    m.Finalidade = QStringLiteral("CALIBRACAO");
    ASSERT_TRUE(m.CodigoExit("21"));
    m.Senha = QStringLiteral("4321");
    espereMensagem(recusa);
    EXPECT_FALSE(m.RegistreAfericoesSelecionadas());
    EXPECT_TRUE(registros().isEmpty());
    execute({QStringLiteral("update ABASTECIMENTOS set PDV_SELECAO = 0 where INDEXFIELD = %1").arg(outro)});
    AfericaoTurno so;
    ASSERT_TRUE(so.AbraMultiplas(turno));
    so.Finalidade = QStringLiteral("CALIBRACAO");
    ASSERT_TRUE(so.CodigoExit("21"));
    so.Senha = QStringLiteral("4321");
    espereMensagem(QStringLiteral("Confirma registro das aferições selecionadas?"), mrYes);
    ASSERT_TRUE(so.RegistreAfericoesSelecionadas());
    EXPECT_EQ(registros().size(), 1);

    // His fueling changes seller only on his confirmation.
    const int32_t id = abasteca("01", "10,000", "5,799", 1030);
    struct Caso {
        const char *nome, *vendedor, *senhaVendedor, *responsavel, *senhaResponsavel, *mensagem;
    };
    const Caso casos[] = {
        {"the seller's wrong password", "1", "x", "30", "9999", "Senha do(a) vendedor(a) inválida!"},
        {"the calibration user as seller", "30", "9999", "30", "9999",
         "O usuário configurado para realizar aferições NÃO pode ser selecionado como vendedor."},
        {"another responsible", "1", "1234", "21", "4321",
         "Usuário informado diferente do usuário configurado para realizar aferições."},
    };
    ASSERT_TRUE(GraveSenhaFuncionario(1, "1234"));
    // A debug marker in the program's folder relaxes no password.
    for (const QString& pasta : {frmMain().PastaPrograma, frmMain().PastaDados}) {
        QFile debug(pasta + "DEBUG.ON");
        ASSERT_TRUE(debug.open(QIODevice::WriteOnly));
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        RedefinicaoVendedorAfericao r(id);
        r.VendedorChange(QString::fromLatin1(c.vendedor));
        r.ResponsavelChange(QString::fromLatin1(c.responsavel));
        r.senhaVendedor = QString::fromLatin1(c.senhaVendedor);
        r.senhaResponsavel = QString::fromLatin1(c.senhaResponsavel);
        espereMensagem(QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(r.Prossiga());
        EXPECT_EQ(coluna("CODIGO_VENDEDOR", id), "1030");
    }
    RedefinicaoVendedorAfericao r(id);
    r.VendedorChange("1");
    r.ResponsavelChange("30");
    r.senhaVendedor = "1234";
    r.senhaResponsavel = "9999";
    ASSERT_TRUE(r.Prossiga());
    EXPECT_EQ(r.nomeVendedor, "JOAO FRENTISTA");
    EXPECT_EQ(coluna("CODIGO_VENDEDOR", id), "1001");
}

TEST_F(AfericoesMultiplasTest, ACancellationTakesTheChosenCalibrationBackOnce) {
    // Two calibrations of one nozzle and the same litres, told apart by their purpose.
    for (const char* finalidade : {"PRIMEIRA", "SEGUNDA"}) {
        RegAfericao r;
        r.grave<"COD_CAIXA">(turno);
        r.grave<"BICO">(1);
        r.grave<"VOLUME">(Valor::deInteiro(10));
        r.grave<"ENCERRANTE">(Valor::deInteiro(100010));
        r.grave<"FINALIDADE">(QString::fromLatin1(finalidade));
        ASSERT_EQ(GraveRegistroOrdenado(frmMain().PastaPDV + "AFERICAO.DAT", r, true), ResultadoGravacao::Ok);
    }
    AfericaoTurno c;
    ASSERT_TRUE(c.Abra(turno));
    ASSERT_EQ(c.feitas.size(), 2u);
    const AfericaoTurno antiga = c;
    const Valor antes = encerrante(1);
    const QString pendentes = valor("select count(*) from ABASTECIMENTOS where CODIGO_CUPOM_BAIXA = 0");
    servicosVendas().PecaLogin = [](const QString&) { return 8; };
    espereMensagem(QStringLiteral("Deseja realmente cancelar a aferição de 10,000 litros no bico [1] 1?"), mrYes);
    espereMensagem(QStringLiteral("Aferição cancelada com sucesso!"));
    ASSERT_TRUE(c.CanceleAfericao(1));
    QList<RegAfericao> r = registros();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].leia<"FINALIDADE">(), "PRIMEIRA") << "the row chosen is the one removed";
    EXPECT_EQ(antes - encerrante(1), Valor::deInteiro(10));
    EXPECT_EQ(valor("select count(*) from ABASTECIMENTOS where CODIGO_CUPOM_BAIXA = 0").toInt(), pendentes.toInt() + 1)
        << "the litres went back to the pending fuelings";
    // The same row cancelled again from a list read before: nothing left to take back.
    AfericaoTurno velha = antiga;
    espereMensagem(QStringLiteral("Deseja realmente cancelar a aferição de 10,000 litros no bico [1] 1?"), mrYes);
    espereMensagem(QStringLiteral("Lançamento de Aferição não encontrado!"));
    EXPECT_FALSE(velha.CanceleAfericao(1));
    EXPECT_EQ(antes - encerrante(1), Valor::deInteiro(10));
    // A totalizer that cannot take the litres back keeps the record and the totalizer as they were.
    const QString bicos = frmMain().PastaDados + "BICOS.DAT";
    ASSERT_TRUE(QFile::rename(bicos, bicos + ".BAK"));
    espereMensagem(QStringLiteral("Deseja realmente cancelar a aferição de 10,000 litros no bico [1] 1?"), mrYes);
    espereMensagem(QStringLiteral("Erro ao retornar a litragem aferida para o bico!"));
    EXPECT_FALSE(c.CanceleAfericao(0));
    ASSERT_TRUE(QFile::rename(bicos + ".BAK", bicos));
    EXPECT_EQ(registros().size(), 1);
    EXPECT_EQ(antes - encerrante(1), Valor::deInteiro(10));
    // The last one leaves no file.
    ASSERT_EQ(c.feitas.size(), 1u);
    espereMensagem(QStringLiteral("Deseja realmente cancelar a aferição de 10,000 litros no bico [1] 1?"), mrYes);
    espereMensagem(QStringLiteral("Aferição cancelada com sucesso!"));
    ASSERT_TRUE(c.CanceleAfericao(0));
    EXPECT_FALSE(QFile::exists(frmMain().PastaPDV + "AFERICAO.DAT"));
    servicosVendas().PecaLogin = nullptr;
}

TEST_F(AfericoesMultiplasTest, ACancellationWhoseFuelingTheAutomationRefusesIsNotReportedDone) {
    RegAfericao r;
    r.grave<"COD_CAIXA">(turno);
    r.grave<"BICO">(1);
    r.grave<"VOLUME">(Valor::deInteiro(10));
    r.grave<"ENCERRANTE">(Valor::deInteiro(100010));
    r.grave<"FINALIDADE">(QStringLiteral("UNICA"));
    ASSERT_EQ(GraveRegistroOrdenado(frmMain().PastaPDV + "AFERICAO.DAT", r, true), ResultadoGravacao::Ok);
    AfericaoTurno c;
    ASSERT_TRUE(c.Abra(turno));
    ASSERT_EQ(c.feitas.size(), 1u);
    const Valor antes = encerrante(1);
    // The automation database takes no fueling back.
    execute({QStringLiteral("alter table ABASTECIMENTOS add constraint CK_SEM_ESTORNO check (ORIGEM <> 2)")});
    servicosVendas().PecaLogin = [](const QString&) { return 8; };
    espereMensagem(QStringLiteral("Deseja realmente cancelar a aferição de 10,000 litros no bico [1] 1?"), mrYes);
    espereMensagem(QStringLiteral("(frmVendas_Main.FB_QEVO_EstorneAbastecimento) Erro SQL na inclusão de novo registro "
                                  "na tabela \"ABASTECIMENTOS\""));
    espereMensagem(
        QStringLiteral("Erro ao retornar abastecimento para o módulo de leitura de bombas! Informe o gerente responsável!"));
    EXPECT_FALSE(c.CanceleAfericao(0)) << "no success told";
    servicosVendas().PecaLogin = nullptr;
    EXPECT_TRUE(c.feitas.empty()) << "the record left the file, so the row leaves the list";
    EXPECT_FALSE(QFile::exists(frmMain().PastaPDV + "AFERICAO.DAT"));
    EXPECT_EQ(antes - encerrante(1), Valor::deInteiro(10));
}

// The shift's calibrations in the shift export file: one 19 line each, in the order registered,
// the intervention's documents as digits (empty when none) and no check field.
TEST_F(AfericaoTest, EachCalibrationOfTheShiftIsOneExportLine) {
    const struct Caso {
        const char* litros;
        const char* numero;
        const char* motivo;
        const char* empresa;
        const char* cnpj;
        const char* interventor;
        const char* cpf;
        const char* variacao;
    } casos[] = {
        {"20,5", "I-77", "LACRE ROMPIDO", "AFERE LTDA", "11.222.333/0001-81", "PEDRO TECNICO", "111.444.777-35", "30"},
        {"10", "", "", "", "", "", "", ""},
    };
    for (const Caso& c : casos) {
        preencha(a, c.litros);
        a.NumeroIntervencao = QString::fromLatin1(c.numero);
        a.Motivo = QString::fromLatin1(c.motivo);
        a.EmpresaInterventora = QString::fromLatin1(c.empresa);
        a.CNPJ = QString::fromLatin1(c.cnpj);
        a.NomeInterventor = QString::fromLatin1(c.interventor);
        a.CPF = QString::fromLatin1(c.cpf);
        a.Variacao = QString::fromLatin1(c.variacao);
        operador_.responda(mrYes);
        esperadas_ << QStringLiteral("Confirma registro da aferição de %1 litros no bico \"001 - %2\"?")
                          .arg(QString::fromLatin1(c.litros), a.bicos[0].descricao);
        ASSERT_TRUE(a.pnEdit_btnOkClick()) << c.litros;
    }
    // Nozzle 1 (back-office code 1, totalizer 100000 before the first), at the fixed clock.
    const int32_t hoje = DataToDiaSerial(QStringLiteral("15/03/2024"));
    const QString momento = ValorToTextoLivre(DiaSerialMinutosToSegundos(hoje, 10 * 60 + 30));
    const QChar d(u'\u00FE');
    const auto linha = [d](const QStringList& campos) {
        QString l = d + QStringLiteral("19") + d;
        for (const QString& c : campos) l += d + c + d;
        return l;
    };
    const QString dia = QString::number(hoje);
    EXPECT_EQ(ExporteAfericoesCaixa(turno),
              (QStringList{linha({"1", "20,500", "TESTE DA BOMBA", "I-77", "LACRE ROMPIDO", "AFERE LTDA", "11222333000181",
                                  "PEDRO TECNICO", "11144477735", "1021", "30", momento, dia, "0,00", "100000"}),
                           linha({"1", "10,000", "TESTE DA BOMBA", "", "", "", "", "", "", "1021", "0", momento, dia,
                                  "0,00", "100020,5"})}));
    EXPECT_TRUE(ExporteAfericoesCaixa(turno + 1).isEmpty()) << "another shift's";
}

TEST(AfericaoRegras, TheSlidesOfTheCalibrationTopicGoRoundUntilEsc) {
    ApresentacaoAjuda a;
    EXPECT_FALSE(a.Carregue("OUTRO"));
    EXPECT_TRUE(a.paginas().isEmpty());
    ASSERT_TRUE(a.Carregue("afericao")) << "the topic compared in capitals";
    ASSERT_EQ(a.paginas().size(), 3);
    EXPECT_EQ(a.paginas()[0].textos,
              (QStringList{QStringLiteral("NOVO PROCESSO DE LANÇAMENTOS DAS AFERIÇÕES"),
                           QStringLiteral("O PROCESSO DE LANÇAMENTO DAS AFERIÇÕES MUDOU PARA MELHOR ATENDÊ-LO."),
                           QStringLiteral("AGORA É POSSÍVEL REGISTRAR VÁRIAS AFERIÇÕES AO MESMO TEMPO, DIMINUINDO O TEMPO "
                                          "DE OCUPAÇÃO COM ESTA TAREFA."),
                           QStringLiteral("ESTA APRESENTAÇÃO MOSTRARÁ COMO REALIZAR O LANÇAMENTO. TECLE ENTER PARA "
                                          "PROSSEGUIR OU ESC PARA FINALIZAR A APRESENTAÇÃO.")}));
    EXPECT_FALSE(a.paginas()[1].figura.isEmpty());
    EXPECT_FALSE(a.paginas()[2].figura.isEmpty());
    const int esperadas[] = {1, 2, 0, 1};
    for (const int p : esperadas) {
        a.Avance();
        EXPECT_EQ(a.pagina(), p);
    }
    EXPECT_FALSE(a.fechada());
}

// With the pump-reading module a calibration comes from the fuelings list: Enter on a nozzle
// shows the slides that tell how, and opens no panel to type one.
TEST_F(AfericaoTest, WithThePumpReadingModuleEnterShowsTheSlidesInsteadOfThePanel) {
    QStringList vistas;
    bool fechada = false;
    operador_.conduza(TfrmHelp_SlideShow::NomeForma, [&](QDialog& d) {
        auto& f = static_cast<TfrmHelp_SlideShowForm&>(d);
        for (int i = 0; i < 4; ++i) {
            vistas << f.textoPagina();
            f.FormKeyDown(Qt::Key_Return);
        }
        f.FormKeyDown(Qt::Key_Escape);
        fechada = f.logica().fechada();
        return d.result();
    });
    a.ExibaBicoSelecionado(0);
    EXPECT_FALSE(a.ListaEnter());
    EXPECT_FALSE(a.pnEditVisivel);
    EXPECT_TRUE(fechada);
    ASSERT_EQ(vistas.size(), 4);
    EXPECT_TRUE(vistas[0].startsWith(QStringLiteral("NOVO PROCESSO DE LANÇAMENTOS DAS AFERIÇÕES"))) << vistas[0].toStdString();
    EXPECT_NE(vistas[1], vistas[0]);
    EXPECT_NE(vistas[2], vistas[1]);
    EXPECT_EQ(vistas[3], vistas[0]) << "after the last page the first";
}

// The receipts read the nozzle again: one gone from the nozzle file prints nothing and says so.
TEST_F(AfericaoTest, AReceiptWhoseNozzleCannotBeReadPrintsNothing) {
    struct Impressora final : ImpressoraFiscalRelatorios {
        QList<QStringList> relatorios;
        int ImprimaRelatorioGerencial(const QStringList& linhas, int) override {
            relatorios << linhas;
            return 0;
        }
        void MostraErro(int) override {}
        bool TrateRetorno() override { return true; }
    } impressora;
    instaleImpressoraFiscalRelatorios(&impressora);
    struct Desinstale {
        ~Desinstale() { instaleImpressoraFiscalRelatorios(nullptr); }
    } desinstale;
    frmMain().PortaECF = 0;  // only the receipt, no named report
    RegAfericao r;
    r.grave<"COD_CAIXA">(turno);
    r.grave<"VOLUME">(Valor::deInteiro(5));
    r.grave<"BICO">(99);
    r.grave<"FINALIDADE">(QStringLiteral("TESTE"));
    espereMensagem(QStringLiteral("Erro ao ler informações do bico de abastecimento."));
    espereMensagem(QStringLiteral("Erro ao ler informações do bico de abastecimento."));
    a.ImprimaComprovanteAfericao(r);
    EXPECT_TRUE(impressora.relatorios.isEmpty());
    r.grave<"BICO">(1);
    a.ImprimaComprovanteAfericao(r);
    ASSERT_EQ(impressora.relatorios.size(), 1);
    RegBico b;
    ASSERT_TRUE(ReturnBico_ByIndex(1, b));
    EXPECT_EQ(impressora.relatorios[0].value(4).trimmed(),
              QStringLiteral("(%1) ").arg(IntToStrZeros(2, b.leia<"CodigoVenda">())) + b.leia<"Identificacao">().trimmed());
}

}  // namespace
