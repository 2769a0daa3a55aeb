// The calibration register of a shift: a calibration chosen from the nozzle's finished fuelings
// is recorded under the shift, moves the nozzle's totalizer and writes the fueling off; what is
// refused before anything is written.
#include "abastecimentos_teste.h"

#include "cash/caixas.h"
#include "common/campos.h"
#include "common/estado.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_afericao.h"
#include "pumps/abastecimentos_finalizados.h"
#include "pumps/afericao.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/employees/senhas_funcionarios.h"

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
    // A calibration ready to register, of the first nozzle.
    void preencha(AfericaoTurno& x, const char* litros) {
        x.ListaEnter();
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
    ASSERT_TRUE(a.ListaEnter());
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

}  // namespace
