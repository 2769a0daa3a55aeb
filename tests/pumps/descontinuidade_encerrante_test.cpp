// The totalizer discontinuity declaration: an identified operator declares each blocked nozzle
// a communication failure (its difference becomes a pending fueling of origin 7) or a
// maintenance (the maintenance register takes it); one terminal at a time; postponing moves the
// reminder five minutes ahead.
#include "abastecimentos_teste.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/system_ini.h"
#include "printers/configuracao_ecf.h"
#include "common/valores.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "cash/cadastros_registro.h"
#include "cash/caixas.h"
#include "cash/servicos_caixa.h"
#include "cash/exportacao/exportacao_acerto.h"
#include "cash/exportacao/linha_exportacao.h"
#include "cash/forms/frmexportando_pemu.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "data/schema/bdversion.h"
#include "data/schema/passos.h"
#include "pumps/descontinuidade_encerrante.h"
#include "pumps/forms/frmmanutencaobomba_main.h"
#include "pumps/manutencao_bomba.h"
#include "registry/nozzles/bicos.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "sales/config_vendas.h"
#include "support/espera_teste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

const char* const avisoPostergado =
    "Você será alertado novamente dentro de 5 minutos sobre esta pendência!\rEm qualquer momento, desejando "
    "registrar a descontinuidade, posicione o cursor em cima do \rabastecimento com valor \"********\" e tecle ENTER "
    "para acessar esta tela.\r\rLEMBRE-SE: O(s) bico(s) de abastecimento onde a descontinuidade de encerrante "
    "foi(ram) identificada(s)\rficará(ão) BLOQUEADO(s) até que o processo de identificação deste problema seja "
    "realizado!";

class DescontinuidadeTest : public AbastecimentosTeste {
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
        a = abasteca("01", "3,000", "5,000");
        b = abasteca("02", "2,000", "4,000");
        execute({QString("update ABASTECIMENTOS set ORIGEM = 8 where INDEXFIELD in (%1, %2)").arg(a).arg(b)});
        d.definaProximoAviso = [this](qint64 t) { aviso = t; };
        d.registroManutencao = [this] {
            ++manutencoes;
            return true;
        };
    }
    QString turno(std::initializer_list<const char*> bicos) {
        QString r;
        for (const char* b : bicos) r += DelimitadorCampos + QString::fromLatin1(b) + DelimitadorCampos;
        return r;
    }
    int32_t a = 0, b = 0;
    DescontinuidadeEncerrante d;
    qint64 aviso = -1;
    int manutencoes = 0;
};

TEST_F(DescontinuidadeTest, AFailureBecomesAPendingFuelingAndAMaintenanceGoesToItsRegister) {
    ASSERT_TRUE(d.Prepare({"1", "2"}, {QString::number(a), QString::number(b)}, turno({"1", "2"})));
    ASSERT_TRUE(d.FormShow());
    EXPECT_TRUE(d.Mensagem.startsWith("O SISTEMA IDENTIFICOU A DESCONTINUIDADE DE ENCERRANTE DOS BICOS DE ABASTECIMENTOS "
                                      "NÚMEROS 1, 2, OU SEJA"));
    // Nobody identified, then a wrong password: nothing happens.
    espereMensagem("Identifique-se através de seu código!");
    d.Avance("4321");
    ASSERT_TRUE(d.CodigoExit("021"));
    EXPECT_EQ(d.NomeOperador, "RITA GERENTE");
    espereMensagem("Senha de acesso incorreta!");
    d.Avance("0000");
    EXPECT_EQ(d.pagina, 0);
    d.Avance("4321");
    ASSERT_EQ(d.pagina, 1);
    QStringList dono;
    ASSERT_TRUE(CarregueArquivoTexto(frmMain().PastaDados + "DESCENC.OWN", dono));
    EXPECT_TRUE(dono.value(0).startsWith("RITA GERENTE ESTÁ REALIZANDO O REGISTRO DE DESCONTINUIDADE"));
    // Nozzle 1: a communication failure.
    operador_.responda(mrYes);
    esperadas_ << "Um abastecimento com o volume de 3,000 no valor de 15,00 será gerado no bico 1 com status de "
                  "PENDENTE, \rpara que você registre sua venda ou aferição.\r\rCONFIRMA?";
    d.Avance({}, DescontinuidadeEncerrante::FalhaComunicacao);
    EXPECT_EQ(coluna("ORIGEM", a), "7");
    EXPECT_EQ(coluna("CODIGO_VENDEDOR", a), "1021");
    // Nozzle 2: a maintenance.
    d.Avance({}, DescontinuidadeEncerrante::ManutencaoComTroca);
    EXPECT_EQ(manutencoes, 1);
    EXPECT_EQ(coluna("ORIGEM", b), "8") << "the register deals with it";
    EXPECT_EQ(d.resultado, 1);
    EXPECT_EQ(aviso, 0);
    EXPECT_FALSE(d.travado);
    QStringList log;
    ASSERT_TRUE(CarregueArquivoTexto(ArquivoLogDescontinuidade(), log));
    EXPECT_TRUE(log.join('\n').contains("REGISTROU A DESCONTINUIDADE COMO ABASTECIMENTO REALIZADO"));
}

TEST_F(DescontinuidadeTest, AllFailuresCloseWithoutTheRegisterAndATillWithoutTheNozzlesIsNotOffered) {
    EXPECT_FALSE(d.Prepare({"1"}, {QString::number(a)}, turno({"3"})));
    ASSERT_TRUE(d.Prepare({"1"}, {QString::number(a)}, turno({"1"})));
    ASSERT_TRUE(d.FormShow());
    d.CodigoExit("21");
    d.Avance("4321");
    operador_.responda(mrYes);
    esperadas_ << "Um abastecimento com o volume de 3,000 no valor de 15,00 será gerado no bico 1 com status de "
                  "PENDENTE, \rpara que você registre sua venda ou aferição.\r\rCONFIRMA?";
    d.Avance({}, DescontinuidadeEncerrante::FalhaComunicacao);
    EXPECT_EQ(d.resultado, 1);
    EXPECT_EQ(manutencoes, 0);
}

TEST_F(DescontinuidadeTest, AnotherTerminalDeclaringKeepsThisOneOut) {
    QDir().mkpath(frmMain().PastaDados);
    ASSERT_TRUE(SaveFileFromStringList(frmMain().PastaDados + "DESCENC.OWN", {"JOAO ESTÁ REALIZANDO O REGISTRO"}));
    // Another thread holds the lock as another station would.
    std::atomic<bool> tomado{false}, solte{false};
    std::thread outro([&] {
        tomado = frmMain().TravarArquivoControle("DESCENC");
        while (!solte) QThread::msleep(5);
        if (tomado) frmMain().LiberarArquivoControle("DESCENC");
    });
    ASSERT_TRUE(EspereAte([&] { return tomado.load(); }, 30000));
    ASSERT_TRUE(d.Prepare({"1"}, {QString::number(a)}, {}));
    ASSERT_TRUE(d.FormShow());
    d.CodigoExit("21");
    espereMensagem("ATENÇÃO\r\rJOAO ESTÁ REALIZANDO O REGISTRO");
    d.Avance("4321");
    solte = true;
    outro.join();
    EXPECT_EQ(d.resultado, 2);
    EXPECT_EQ(d.pagina, 0);
    QStringList dono;
    ASSERT_TRUE(CarregueArquivoTexto(frmMain().PastaDados + "DESCENC.OWN", dono));
    EXPECT_EQ(dono.value(0), "JOAO ESTÁ REALIZANDO O REGISTRO") << "the holder's line stays";
}

// A postponement wants the operator identified with his password; only one granted moves the
// reminder, five minutes ahead on the clock's monotonic counter: a clock set back an hour
// meanwhile brings it after five minutes all the same.
TEST_F(DescontinuidadeTest, PostponingMovesTheReminderAndStillWantsTheOperator) {
    ASSERT_TRUE(d.Prepare({"1"}, {QString::number(a)}, {}));
    ASSERT_TRUE(d.FormShow());
    operador_.responda(mrYes);
    esperadas_ << "O registro da descontinuidade deve ser feito o mais rápido possível para que os bicos \ronde o "
                  "problema foi identificado sejam liberados para abastecimento!\r\rDeseja realmente postergar o "
                  "registro da descontinuidade?";
    espereMensagem("Para postergar este registro, identifique-se através de seu código!");
    d.Postergue({});
    EXPECT_EQ(aviso, -1) << "a refused postponement postpones nothing";
    EXPECT_EQ(d.resultado, 0) << "stays open";
    d.CodigoExit("21");
    operador_.responda(mrYes);
    esperadas_ << "O registro da descontinuidade deve ser feito o mais rápido possível para que os bicos \ronde o "
                  "problema foi identificado sejam liberados para abastecimento!\r\rDeseja realmente postergar o "
                  "registro da descontinuidade?";
    espereMensagem("SENHA INCORRETA!\rPara postergar este registro, informe sua senha de acesso corretamente!");
    d.Postergue("0000");
    EXPECT_EQ(aviso, -1) << "nor does one with a wrong password";
    EXPECT_EQ(d.resultado, 0);
    operador_.responda(mrYes);
    esperadas_ << "O registro da descontinuidade deve ser feito o mais rápido possível para que os bicos \ronde o "
                  "problema foi identificado sejam liberados para abastecimento!\r\rDeseja realmente postergar o "
                  "registro da descontinuidade?";
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog& janela) {
        DialogoTemporizado& dialogo = static_cast<TfrmMyTimerDialog&>(janela).logica();
        EXPECT_EQ(dialogo.titulo(), QStringLiteral("ATENÇÃO - Descontinuidade de encerrante"));
        EXPECT_EQ(dialogo.segundosEspera(), 15) << "read for 15 seconds before Ok answers";
        EXPECT_EQ(dialogo.mensagem(), QString::fromUtf8(avisoPostergado));
        return mrOk;
    });
    d.Postergue("4321");
    EXPECT_EQ(d.resultado, 2);
    EXPECT_EQ(coluna("ORIGEM", a), "8");
    ASSERT_GE(aviso, 0);
    relogio_.ajuste(relogio_.agora().addSecs(-3600));
    relogio_.avance(5 * 60 * 1000 - 1000);
    EXPECT_FALSE(DescontinuidadeEncerrante::AvisoDevido(aviso));
    relogio_.avance(1000);
    EXPECT_TRUE(DescontinuidadeEncerrante::AvisoDevido(aviso)) << "five minutes after, whatever the clock did";
}

// The maintenance register a declared maintenance opens: saved whole or not at all, the nozzles'
// totalizers moved to the values after, the revealing fuelings written off.
class ManutencaoBombaTest : public DescontinuidadeTest {
protected:
    void SetUp() override {
        DescontinuidadeTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CrieTabelasCupomServidor());
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelasManutencaoBomba")) ASSERT_TRUE(TBDVersion::RodePasso(p));
        turnoAberto = abraTurno();
        ASSERT_GT(turnoAberto, 0);
        configFechamento().PossuiRetaguarda = false;
        // Nozzle 2's last fueling started 10,5 litres past where the one before it ended.
        execute({QString("update ABASTECIMENTOS set ENCERRANTE_INICIAL = 200010.000, ENCERRANTE = 200250.500, VOLUME = "
                         "240.500, DATA = %1, HORA = 605 where INDEXFIELD = %2").arg(DataToDiaSerial("15/03/2024")).arg(b)});
        ASSERT_TRUE(d.Prepare({"2"}, {QString::number(b)}, {}));
        ASSERT_TRUE(d.FormShow());
        ASSERT_TRUE(d.CodigoExit("21"));
        d.Avance("4321");
        ASSERT_EQ(d.pagina, 1);
        ASSERT_TRUE(m.PrepareDescontinuidade(d, turnoAberto));
        ASSERT_EQ(m.bicos.size(), 1u);
        m.senha = "4321";
        m.numeroLaudo = "L-77";
        m.empresa = "BOMBAS DO SUL";
        m.tecnico = "CARLOS";
    }
    void TearDown() override {
        configFechamento() = ConfigFechamento();
        DescontinuidadeTest::TearDown();
    }
    // The two confirmations of a save, answered yes.
    void espereConfirmacoes() {
        espereDialogo("ATENÇÃO", "Após registrada, a manutenção não poderá ser excluída. Confirma?");
        operador_.responda(mrYes);
        esperadas_ << "Deseja realmente registrar a manutenção da bomba?";
    }
    QString servidor(const QString& sql) { return ValorNoBanco(pastaServidor() + "PEMUPDV_SERVER.FDB", sql); }
    int32_t turnoAberto = 0;
    ManutencaoBomba m;
};

TEST_F(ManutencaoBombaTest, AMaintenanceIsSavedWholeAndMovesTheTotalizers) {
    const ManutencaoBomba::Bico& b2 = m.bicos[0];
    EXPECT_EQ(b2.numero, 2);
    EXPECT_EQ(b2.anterior, TextoToValor3Dec("200010,000"));
    EXPECT_EQ(b2.posterior, TextoToValor3Dec("200250,500"));
    EXPECT_EQ(m.nomeFuncionario, "RITA GERENTE") << "the declaration's operator";
    EXPECT_EQ(m.data, "15/03/2024") << "the moment of the fueling";
    EXPECT_EQ(m.hora, "10:05:00");
    QStringList removidos, aplicados{"A-1"};
    ASSERT_TRUE(ManutencaoBomba::AdicioneLacre(removidos, " R-9 "));
    espereMensagem("O lacre R-9 já foi adicionado a listagem");
    EXPECT_FALSE(ManutencaoBomba::AdicioneLacre(removidos, "R-9"));
    ASSERT_TRUE(ManutencaoBomba::AdicioneLacre(aplicados, "R-9")) << "a seal may stand in both lists";
    ASSERT_TRUE(m.ConfirmeBico(0, "TROCA DE CPU", "CPU QUEIMADA", "CPU NOVA", removidos, aplicados));
    RegBico antes;
    ASSERT_TRUE(ReturnBico_ByIndex(2, antes));
    antes.grave<"EncerranteInicial">(Valor::deInteiro(199990));
    antes.grave<"EncerranteAnterior">(Valor::deInteiro(1));
    ASSERT_EQ(AltereBico(antes), ResultadoAlteracaoBico::Gravado);
    espereConfirmacoes();
    espereMensagem("A manutenção foi salva com sucesso!");
    ASSERT_TRUE(m.btnSalvarClick());
    ASSERT_GT(m.chave, 0);
    const QString k = QString::number(m.chave);
    EXPECT_EQ(servidor("select COD_CAIXA || '|' || RESPONSAVEL_PEMU || '|' || NUMERO_LAUDO || '|' || INTERVENTORA_NOME "
                       "from MANUTENCAOBOMBA_MAIN where INDEXFIELD = " + k),
              QString::number(turnoAberto) + "|1021|L-77|BOMBAS DO SUL");
    EXPECT_EQ(servidor("select BICO_NUMEROLMC || '|' || ENCERRANTE_ANTERIOR || '|' || ENCERRANTE_POSTERIOR || '|' || "
                       "MOTIVO_INTERVENCAO || '|' || JUSTIFICATIVA_DESC from MANUTENCAOBOMBA_BICOS where INDEXFIELD = " + k),
              "2|200010.000|200250.500|TROCA DE CPU|CPU QUEIMADA");
    EXPECT_EQ(servidor("select list(TIPO_LACRE || ':' || NUMERO_LACRE, ',') from (select TIPO_LACRE, NUMERO_LACRE from "
                       "MANUTENCAOBOMBA_LACRES where INDEXFIELD = " + k + " order by TIPO_LACRE, NUMERO_LACRE)"),
              "0:R-9,1:A-1,1:R-9");
    RegBico bico;
    ASSERT_TRUE(ReturnBico_ByIndex(2, bico));
    EXPECT_EQ(bico.leia<"EncerranteInicial">(), TextoToValor3Dec("200250,500"));
    EXPECT_EQ(bico.leia<"EncerranteAtual">(), TextoToValor3Dec("200250,500"));
    EXPECT_EQ(bico.leia<"EncerranteAnterior">(), Valor::deInteiro(199990)) << "the initial one from before";
    EXPECT_TRUE(CheckSumBicoValido(bico));
    EXPECT_EQ(coluna("DELETED", b), "T") << "the revealing fueling is written off";
}

TEST_F(ManutencaoBombaTest, ASavedMaintenanceIsViewedAndPrintedAsItsReport) {
    const QString longo = QString(40, 'J') + ' ' + QString(60, 'K') + ' ' + QString(40, 'L');
    ASSERT_TRUE(m.ConfirmeBico(0, "TROCA DE CPU", longo, "CPU NOVA", {}, {}));
    espereConfirmacoes();
    espereMensagem("A manutenção foi salva com sucesso!");
    ASSERT_TRUE(m.btnSalvarClick());
    const auto l48 = [](const QString& t) { return t.leftJustified(48); };
    const QString j = "      JUSTIFICATIVA: " + longo;
    EXPECT_EQ(ManutencaoBomba::LinhasRelatorioDescontinuidade(m.chave),
              (QStringList{l48("DESCONTINUIDADE DE ENCERRANTES"), l48("BOMBA BICO DATA       HORA"), QString(48, '-'),
                           l48("001   02   15/03/2024 10:05"), l48("      MOTIVO: TROCA DE CPU"), l48(j.mid(0, 48)),
                           l48(j.mid(48, 48)), l48(j.mid(96, 48)), l48("      MEDIDAS ADOTADAS: CPU NOVA"), l48({}), l48({}),
                           l48("#DE:B02 EI0200010,000 EF0200250,500")}))
        << "a justification of four lines prints three";
    EXPECT_TRUE(ManutencaoBomba::LinhasRelatorioDescontinuidade(m.chave + 1).isEmpty());

    ManutencaoBomba v;
    ASSERT_TRUE(v.MostreManutencao(m.chave));
    EXPECT_TRUE(v.visualizando);
    EXPECT_EQ(QStringList({v.data, v.hora, v.nomeFuncionario, v.numeroLaudo, v.empresa, v.tecnico}),
              QStringList({"15/03/2024", "10:05:00", "RITA GERENTE", "L-77", "BOMBAS DO SUL", "CARLOS"}));
    ASSERT_EQ(v.bicos.size(), 1u);
    EXPECT_EQ(v.bicos[0].numero, 2);
    EXPECT_EQ(v.bicos[0].diferenca, TextoToValor3Dec("240,500"));
    EXPECT_EQ(v.bicos[0].motivo, "TROCA DE CPU");
    espereMensagem("A manutenção código BD 999 não foi encontrada.");
    EXPECT_FALSE(v.MostreManutencao(999));
}

// The report of a saved discontinuity goes to the fiscal printer as its named management report.
TEST_F(ManutencaoBombaTest, TheDiscontinuityReportIsPrintedByTheFiscalPrinter) {
    ASSERT_TRUE(m.ConfirmeBico(0, "TROCA DE CPU", "CPU QUEIMADA", "CPU NOVA", {}, {}));
    espereConfirmacoes();
    espereMensagem("A manutenção foi salva com sucesso!");
    ASSERT_TRUE(m.btnSalvarClick());
    QStringList impressas;
    QFile f(caminho(PastaECFSimulado(), "JORNAL.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QString& l : Codec::deWin1252(f.readAll()).split("\r\n"))
        if (l.startsWith("IMP ")) impressas << l.mid(4).trimmed();
    EXPECT_TRUE(impressas.contains("DESCONTINUIDADE DE ENCERRANTES"));
    EXPECT_TRUE(impressas.contains("#DE:B02 EI0200010,000 EF0200250,500"));
}

TEST_F(ManutencaoBombaTest, TheListMovesByPageAndByRowOverTheLiveMaintenances) {
    // Maintenances 1 to 23; the fifth is deleted and never shown.
    QStringList sql;
    for (int k = 1; k <= 23; ++k)
        sql << QString("insert into MANUTENCAOBOMBA_MAIN (INDEXFIELD, DELETED, COD_CAIXA, INDEXFIELD_ULTIMOCUPOMEMITIDO, "
                       "DATA_LANCAMENTO, HORA_LANCAMENTO, RESPONSAVEL_PEMU, RESPONSAVEL, NUMERO_LAUDO, INTERVENTORA_NOME) "
                       "values (%1, '%2', 0, 0, %3, 37800, 1, 1, 'L-%1', 'EMPRESA %1')")
                   .arg(k)
                   .arg(k == 5 ? 'T' : 'F')
                   .arg(DataToDiaSerial("15/03/2024"));
    sqlServidor(sql);
    const auto faixa = [](int de, int ate) {
        QList<int> r;
        for (int i = de; i <= ate; ++i)
            if (i != 5) r << i;
        return r;
    };
    ListaManutencoes l;
    const auto chaves = [&l] {
        QList<int> r;
        for (const ListaManutencoes::Linha& x : l.linhas) r << x.chave;
        return r;
    };
    l.UltimaPagina();
    EXPECT_EQ(chaves(), faixa(3, 23));
    EXPECT_EQ(l.chaveAtual(), 23);
    EXPECT_EQ(QStringList({l.linhas[0].data, l.linhas[0].hora, l.linhas[0].laudo, l.linhas[0].empresa}),
              QStringList({"15/03/2024", "10:30:00", "L-3", "EMPRESA 3"}));
    l.ProximaLinha();
    EXPECT_EQ(chaves(), faixa(3, 23)) << "nothing after the newest";
    l.linhaAtual = 0;
    l.PaginaAnterior();
    EXPECT_EQ(chaves(), faixa(1, 21)) << "the short first page is topped up with the rows after it";
    l.linhaAtual = 19;
    l.ProximaPagina();
    EXPECT_EQ(chaves(), faixa(3, 23)) << "and the short last page with the rows before it";
    l.linhaAtual = 0;
    l.LinhaAnterior();
    EXPECT_EQ(chaves(), faixa(2, 22));
    EXPECT_EQ(l.chaveAtual(), 2);
    l.linhaAtual = 19;
    l.ProximaLinha();
    EXPECT_EQ(chaves(), faixa(3, 23));
    l.PrimeiraPagina();
    EXPECT_EQ(chaves(), faixa(1, 21));
}

TEST_F(ManutencaoBombaTest, ARegisterThatCannotBeSavedSavesNothing) {
    struct Caso {
        const char* nome;
        std::function<void(ManutencaoBomba&)> mude;
        const char* mensagem;  // the refusal; empty: refused by the database
    };
    const Caso casos[] = {
        {"no reason", [](ManutencaoBomba& x) { x.bicos[0].motivo.clear(); },
         "Informe o motivo da intervenção para o bico \"002\"! Para isso, posicione o cursor sobre o bico e tecle ENTER."},
        {"wrong password", [](ManutencaoBomba& x) { x.senha = "1111"; }, "Senha do funcionário inválida!"},
        {"the system's maker as the company", [](ManutencaoBomba& x) { x.empresa = "DPEMU LTDA"; },
         "Empresa interventora inválida."},
        {"a refused registration number", [](ManutencaoBomba& x) { x.cnpj = "22.222.222/2222-22"; }, "CNPJ inválido."},
        {"a seal the table cannot hold", [](ManutencaoBomba& x) { x.bicos[0].aplicados = {QString(31, '7')}; }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ManutencaoBomba x = m;
        x.bicos[0].motivo = "TROCA DE CPU";
        c.mude(x);
        if (*c.mensagem) {
            espereMensagem(QString::fromUtf8(c.mensagem));
        } else {
            espereConfirmacoes();
            espereMensagem("(frmManutencaoBomba_Main.btnSalvarClick) Erro SQL na inclusão de novo registro na tabela "
                           "\"MANUTENCAOBOMBA_LACRES\"");
        }
        EXPECT_FALSE(x.btnSalvarClick());
        EXPECT_EQ(servidor("select count(*) from MANUTENCAOBOMBA_MAIN"), "0");
        EXPECT_EQ(servidor("select count(*) from MANUTENCAOBOMBA_BICOS"), "0");
    }
    RegBico bico;
    ASSERT_TRUE(ReturnBico_ByIndex(2, bico));
    EXPECT_EQ(bico.leia<"EncerranteAtual">(), Valor::deInteiro(200000)) << "totalizers untouched";
    EXPECT_EQ(coluna("DELETED", b), "F");
}

TEST_F(ManutencaoBombaTest, TheNozzlePanelWantsTheWholeStoryAndTheFirstReasonServesTheRest) {
    espereMensagem("Justifique o que levou a ocorrência da manutenção da bomba.");
    EXPECT_FALSE(m.ConfirmeBico(0, "TROCA", "", "CPU NOVA", {}, {}));
    EXPECT_EQ(m.campoFoco, "edtJustificativa");
    ManutencaoBomba::Bico outro = m.bicos[0];
    outro.numero = 3;
    m.bicos.push_back(outro);
    ASSERT_TRUE(m.ConfirmeBico(0, "TROCA", "CPU QUEIMADA", "CPU NOVA", {}, {}));
    EXPECT_EQ(m.bicos[1].motivo, "TROCA") << "proposed to the nozzle still without one";
    EXPECT_TRUE(m.bicos[1].justificativa.isEmpty());
}

// A maintenance registered from the menu's list: typed nozzle by nozzle, with the papers of the
// intervention and the seals, saved whole as the shift-less maintenance.
class ManutencaoMenuTest : public DescontinuidadeTest {
protected:
    void SetUp() override {
        DescontinuidadeTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CrieTabelasCupomServidor());
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelasManutencaoBomba")) ASSERT_TRUE(TBDVersion::RodePasso(p));
        configFechamento().PossuiRetaguarda = false;
        configVendas().QEVO_Ativa = false;
        ASSERT_TRUE(m.btnNovoClick());
        ASSERT_TRUE(m.FuncionarioExit("21"));
        m.senha = "4321";
        m.numeroLaudo = "L-90";
        m.empresa = "BOMBAS DO SUL";
        m.cnpj = "11.222.333/0001-81";
        m.tecnico = "CARLOS";
        m.cpf = "529.982.247-25";
    }
    void TearDown() override {
        configFechamento() = ConfigFechamento();
        configVendas().QEVO_Ativa = false;
        DescontinuidadeTest::TearDown();
    }
    // The nozzle typed with its totalizer after and both seals, confirmed on the panel.
    void adicione(const char* bico, const char* posterior) {
        ASSERT_TRUE(m.BicoExit(QString::fromLatin1(bico)));
        m.PosteriorChange(QString::fromLatin1(posterior));
        ASSERT_TRUE(m.ConfirmeBicoNovo("TROCA DE PLACA", {}, {}, {"R-1"}, {"A-1"}));
    }
    QString servidor(const QString& sql) { return ValorNoBanco(pastaServidor() + "PEMUPDV_SERVER.FDB", sql); }
    ManutencaoBomba m;
};

TEST_F(ManutencaoMenuTest, ANewMaintenanceIsTypedAndSavedWithoutAShift) {
    EXPECT_EQ(m.nomeFuncionario, "RITA GERENTE");
    EXPECT_EQ(m.data, "15/03/2024");
    EXPECT_FALSE(m.descontinuidade);
    ASSERT_TRUE(m.BicoExit("2"));
    EXPECT_EQ(m.painel.anterior, "200.000,000") << "the nozzle's current totalizer";
    EXPECT_FALSE(m.painel.posteriorLido) << "typed without the automation";
    m.PosteriorChange("200.100,5");
    EXPECT_EQ(m.painel.diferenca, "100,500");
    const struct {
        const char* nome;
        QStringList removidos, aplicados;
        const char* mensagem;
    } lacres[] = {
        {"no seal removed", {}, {"A-1"},
         "Informe o número do lacre removido.\rSe não houve remoção de lacre, informe o número do lacre atual."},
        {"no seal applied", {"R-1"}, {},
         "Informe o número do lacre aplicado.\rSe não houve aplicação de novo lacre, informe o número do lacre atual."},
    };
    for (const auto& c : lacres) {
        SCOPED_TRACE(c.nome);
        espereMensagem(QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(m.ConfirmeBicoNovo("TROCA DE PLACA", {}, {}, c.removidos, c.aplicados));
    }
    ASSERT_TRUE(m.ConfirmeBicoNovo("TROCA DE PLACA", {}, {}, {"R-1"}, {"A-1", "A-2"}));
    espereMensagem("O bico informado já consta da listagem");
    EXPECT_FALSE(m.BicoExit("2"));
    espereMensagem("Erro ao retornar informações do bico 77");
    EXPECT_FALSE(m.BicoExit("77"));
    adicione("1", "100.010,000");
    EXPECT_EQ(m.bicos[1].motivo, "TROCA DE PLACA") << "the last reason proposed";
    espereMensagem("Deseja realmente excluir o bico selecionado?", mrYes);
    ASSERT_TRUE(m.RemovaBico(1));
    ASSERT_EQ(m.bicos.size(), 1u);

    espereDialogo("ATENÇÃO", "Após registrada, a manutenção não poderá ser excluída. Confirma?");
    operador_.responda(mrYes);
    esperadas_ << "Deseja realmente registrar a manutenção da bomba?";
    espereMensagem("A manutenção foi salva com sucesso!");
    ASSERT_TRUE(m.btnSalvarClick());
    const QString k = QString::number(m.chave);
    EXPECT_EQ(servidor("select COD_CAIXA || '|' || NUMERO_LAUDO || '|' || INTERVENTORA_CNPJ || '|' || TECNICO_CPF "
                       "from MANUTENCAOBOMBA_MAIN where INDEXFIELD = " + k),
              "0|L-90|11222333000181|52998224725");
    EXPECT_EQ(servidor("select BICO_NUMEROLMC || '|' || ENCERRANTE_ANTERIOR || '|' || ENCERRANTE_POSTERIOR || '|' || "
                       "DIFERENCA from MANUTENCAOBOMBA_BICOS where INDEXFIELD = " + k),
              "2|200000.000|200100.500|100.500");
    EXPECT_EQ(servidor("select count(*) from MANUTENCAOBOMBA_LACRES where INDEXFIELD = " + k), "3");
    RegBico bico;
    ASSERT_TRUE(ReturnBico_ByIndex(2, bico));
    EXPECT_EQ(bico.leia<"EncerranteAtual">(), TextoToValor3Dec("200100,500"));
    EXPECT_EQ(coluna("DELETED", b), "F") << "no fueling is written off";
}

TEST_F(ManutencaoMenuTest, WithTheBackOfficeTheAdjustmentShiftTakesTheMaintenanceToItsFile) {
    ASSERT_TRUE(CrieTabelaTurnosServidor());
    // As the program starts: the cash area reads the employees from the registry.
    static CadastrosRegistroCaixa cadastros;
    instaleCadastrosCaixa(&cadastros);
    struct Desinstale {
        ~Desinstale() { instaleCadastrosCaixa(nullptr); }
    } desinstale;
    RegCaixa acerto;
    acerto.grave<"INDEXFIELD">(9);
    acerto.grave<"DESCRICAO">(QStringLiteral("ACERTO"));
    acerto.grave<"CODIGOPEMU">(42);
    acerto.grave<"ACERTO">(1);
    ASSERT_EQ(GraveRegCaixa(acerto), 0);
    configFechamento().PossuiRetaguarda = true;
    RegBico dois, um;
    ASSERT_TRUE(ReturnBico_ByIndex(2, dois));
    ASSERT_TRUE(ReturnBico_ByIndex(1, um));
    adicione("2", "200.100,000");
    adicione("1", "100.010,000");
    espereDialogo("ATENÇÃO", "Após registrada, a manutenção não poderá ser excluída. Confirma?");
    operador_.responda(mrYes);
    esperadas_ << "Deseja realmente registrar a manutenção da bomba?";
    espereMensagem("A manutenção foi salva com sucesso!");
    ASSERT_TRUE(m.btnSalvarClick());
    ASSERT_GT(m.turnoAcerto, 0);

    QStringList linhas;
    ASSERT_TRUE(CarregueArquivoTexto(caminho(frmMain().PastaShare, "15032024.042"), linhas));
    QStringList tipos;
    const QChar fe(u'\u00FE');
    const auto SepareCampos = [fe](const QString& l) {
        QStringList campos;
        ::SepareCampos(fe, l, campos);
        return campos;
    };
    for (const QString& l : linhas) {
        const QStringList campos = SepareCampos(l);
        ASSERT_GE(campos.size(), 2);
        tipos << campos[0];
        // Each line carries the check the back office verifies.
        const qsizetype fim = l.lastIndexOf(fe, l.size() - 2);
        EXPECT_EQ(l, AssineLinhaExportacao(l.left(fim))) << qPrintable(l);
    }
    EXPECT_EQ(tipos, QStringList({"00", "03", "03", "B1", "B2", "B3", "B3", "B3", "B3", "B2", "B3", "B3", "B3", "B3"}));
    ASSERT_EQ(linhas.size(), 14);
    const QStringList cabecalho = SepareCampos(linhas[0]);
    ASSERT_GE(cabecalho.size(), 15);
    EXPECT_EQ(cabecalho[1], IntToStrZeros(8, m.turnoAcerto));
    EXPECT_EQ(cabecalho[4], IntToStrZeros(3, m.codigoPemuFuncionario)) << "the responsible employee's back-office code";
    EXPECT_EQ(cabecalho[6], "0.00");
    EXPECT_EQ(cabecalho[14], "9");
    const QStringList bico = SepareCampos(linhas[1]);
    ASSERT_GE(bico.size(), 7);
    EXPECT_EQ(bico.mid(1, 6), QStringList({IntToStrZeros(3, dois.leia<"CodigoPemu">()), "200000.000", "200100.000",
                                          "200100.000", "0.000", "0.000"}))
        << "the totalizer before the maintenance, then the new one";
    EXPECT_EQ(SepareCampos(linhas[2])[1], IntToStrZeros(3, um.leia<"CodigoPemu">()));
    EXPECT_EQ(SepareCampos(linhas[3])[1], QString::number(m.chave));
    const QStringList b2 = SepareCampos(linhas[4]);
    ASSERT_EQ(b2.size(), 12) << "up to the reason, then the check";
    EXPECT_EQ(b2[10], "TROCA DE PLACA");

    // The export's progress window stands while the file is made.
    QString progresso;
    ASSERT_TRUE(ExporteCaixaAcerto(m.turnoAcerto, [&progresso](QStringList&) {
        if (const TfrmExportando_PEMU* j = TfrmExportando_PEMU::instancia()) progresso = j->mensagem();
        return true;
    }));
    EXPECT_EQ(progresso, "Exportando informações do caixa para o Pemu Norvale, aguarde...");
    EXPECT_FALSE(TfrmExportando_PEMU::instancia()) << "closed at the end";

    // The company code is the station's SYSTEM.INI's, whatever the process's folder; a SYSTEM.INI
    // there and not read up to it writes no file and says so.
    const QString ini = caminho(frmMain().PastaPrograma, "SYSTEM.INI");
    ASSERT_TRUE(GraveConfigArquivo(ini, "Empresa", "CODIGO_EMPRESA_PEMU", "123456789012"));
    QTemporaryDir outra;
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(outra.path()));
    const bool exportado = ExporteCaixaAcerto(m.turnoAcerto, nullptr);
    QDir::setCurrent(anterior);
    ASSERT_TRUE(exportado);
    ASSERT_TRUE(CarregueArquivoTexto(caminho(frmMain().PastaShare, "15032024.042"), linhas));
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(SepareCampos(linhas[0]).value(10), "123456789012");
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(QDir().mkpath(ini));
    ASSERT_TRUE(QFile::remove(caminho(frmMain().PastaShare, "15032024.042")));
    espereMensagem(QString::fromUtf8("EXPORTAÇÃO: Erro em disco ao ler o código da empresa em ") + ini + u'!');
    EXPECT_FALSE(ExporteCaixaAcerto(m.turnoAcerto, nullptr));
    EXPECT_FALSE(QFile::exists(caminho(frmMain().PastaShare, "15032024.042")));
    ASSERT_TRUE(QDir(ini).removeRecursively());
}

// Under rules that want the pumps linked to the automation, no maintenance is registered without it.
TEST_F(ManutencaoMenuTest, RulesThatWantTheAutomationRefuseANewMaintenanceWithoutIt) {
    frmMain().PAFExigeAutomacao = true;
    struct Volte {
        ~Volte() { frmMain().PAFExigeAutomacao = false; }
    } volte;
    ManutencaoBomba outra;
    espereMensagem("O registro de MANUTENÇÃO DAS BOMBAS só poderá ser realizado com o sistema interligado às BOMBAS de "
                   "abastecimento!");
    EXPECT_FALSE(outra.btnNovoClick());
    EXPECT_EQ(operador_.pedidos().last().tipo, TipoPedido::Informacao);
    // With the automation the check goes on to the station's pending fuelings.
    configVendas().QEVO_Ativa = true;
    espereMensagem("ATENÇÃO\r\rOs abastecimentos PENDENTES devem ser registrados ANTES do registro de manutenção da "
                   "bomba.\rEfetue a venda manualmente ou, se desejar que este processo seja feito automaticamente, "
                   "entre na tela de VENDAS do caixa e tecle \"ALT+F11\" para acessar este menu novamente!");
    EXPECT_FALSE(outra.btnNovoClick());
}

// The declaration's entry runs the same check once its rows are filled, and closes when it refuses.
TEST_F(ManutencaoBombaTest, TheDiscontinuityEntryRunsThePendingFuelingsCheck) {
    frmMain().PAFExigeAutomacao = true;
    struct Volte {
        ~Volte() { frmMain().PAFExigeAutomacao = false; }
    } volte;
    ManutencaoBomba outra;
    espereMensagem("O registro de MANUTENÇÃO DAS BOMBAS só poderá ser realizado com o sistema interligado às BOMBAS de "
                   "abastecimento!");
    EXPECT_FALSE(outra.PrepareDescontinuidade(d, turnoAberto));
    EXPECT_EQ(outra.bicos.size(), 1u) << "the rows are filled before the check";
}

TEST_F(ManutencaoMenuTest, TheMenuWantsTheInterventionsPapers) {
    adicione("2", "200.100,000");
    const struct {
        const char* nome;
        std::function<void(ManutencaoBomba&)> mude;
        const char* mensagem;
    } casos[] = {
        {"no intervention number", [](ManutencaoBomba& x) { x.numeroLaudo = " "; }, "Informe o número da intervenção."},
        {"a short company", [](ManutencaoBomba& x) { x.empresa = "ABCD"; },
         "O campo responsável deve ter no mínimo 5 caracteres."},
        {"no CNPJ", [](ManutencaoBomba& x) { x.cnpj = "  .   .   /    -  "; }, "Informe o CNPJ da empresa interventora."},
        {"a wrong CNPJ", [](ManutencaoBomba& x) { x.cnpj = "11.222.333/0001-82"; }, "CNPJ inválido."},
        {"a short technician", [](ManutencaoBomba& x) { x.tecnico = "AB"; },
         "O campo responsável deve ter no mínimo 3 caracteres."},
        {"a wrong CPF", [](ManutencaoBomba& x) { x.cpf = "529.982.247-26"; }, "CPF inválido."},
        {"no nozzle", [](ManutencaoBomba& x) { x.bicos.clear(); }, "Insira algum bico para continuar."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ManutencaoBomba x = m;
        c.mude(x);
        espereMensagem(QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(x.btnSalvarClick());
    }
    EXPECT_EQ(servidor("select count(*) from MANUTENCAOBOMBA_MAIN"), "0");
}

TEST_F(ManutencaoMenuTest, WithTheAutomationTheTotalizerAfterIsThePumpsAndPendingFuelingsComeFirst) {
    configVendas().QEVO_Ativa = true;
    QString pedido, outroBico;
    m.leiaEncerranteBomba = [&pedido, &outroBico](int32_t numero, QString& lido) {
        pedido = QString::number(numero);
        lido = numero == 2 ? QStringLiteral("200123.456") : outroBico;
        return true;
    };
    ASSERT_TRUE(m.BicoExit("2"));
    EXPECT_EQ(pedido, "2");
    EXPECT_EQ(m.painel.posterior, "200.123,456");
    EXPECT_TRUE(m.painel.posteriorLido);
    EXPECT_EQ(m.painel.diferenca, "123,456");
    // An answer that is no reading is an error, never a totalizer stored for the nozzle.
    for (const char* resposta : {"", "BOMBA 1 EM USO", "\x01" "7#?<0"}) {
        SCOPED_TRACE(resposta);
        outroBico = QString::fromLatin1(resposta);
        espereMensagem("Erro ao ler encerrante atual do bico de abastecimento!\rCetifique-se que a bomba está em modo "
                       "AUTOMAÇÃO e não está ABASTECENDO!");
        EXPECT_FALSE(m.BicoExit("1"));
    }
    // Pending fuelings on the nozzles: a new maintenance waits for their sale.
    abasteca("01", "2,000", "5,000");
    ManutencaoBomba outra;
    espereMensagem("ATENÇÃO\r\rOs abastecimentos PENDENTES devem ser registrados ANTES do registro de manutenção da "
                   "bomba.\rEfetue a venda manualmente ou, se desejar que este processo seja feito automaticamente, "
                   "entre na tela de VENDAS do caixa e tecle \"ALT+F11\" para acessar este menu novamente!");
    EXPECT_FALSE(outra.btnNovoClick());
    abraTela();
    espereMensagem("Para que o registro de manutenção de bomba seja registrado, é necessário que NENHUM abastecimento "
                   "esteja PENDENTE. Deseja registrar venda dos abastecimentos PENDENTES automaticamente?",
                   mrNo);
    espereMensagem("O registro de manutenção da bomba NÃO poderá ser realizado com abastecimentos PENDENTES.\rRealize a "
                   "venda dos abastecimentos MANUALMENTE e tente novamente!");
    EXPECT_FALSE(outra.btnNovoClick());
    bool vendidos = false;
    ManutencaoBomba::emissaoPendentes() = [&vendidos] { return vendidos = true; };
    espereMensagem("Para que o registro de manutenção de bomba seja registrado, é necessário que NENHUM abastecimento "
                   "esteja PENDENTE. Deseja registrar venda dos abastecimentos PENDENTES automaticamente?",
                   mrYes);
    espereMensagem("ATENÇÃO\r\rOs abastecimentos pendentes serão vendidos automaticamente. Aguarde pacientemente o "
                   "fim deste processo!");
    EXPECT_TRUE(outra.btnNovoClick());
    EXPECT_TRUE(vendidos);
    ManutencaoBomba::emissaoPendentes() = nullptr;
}

TEST_F(ManutencaoBombaTest, TheWindowCannotBeLeftWithoutSaving) {
    TfrmManutencaoBomba_Main form;
    form.logica() = m;
    form.atualize();
    espereMensagem("ATENÇÃO\r\rO registro de manutenção da bomba NÃO pode ser abortado! Por favor, preencha os campos "
                   "solicitados e tecle \"F4\" quando pronto.\rIMPORTANTE: Em caso de dúvidas, não preencha nada! Peça "
                   "auxílio ao gerente!");
    form.reject();
}

}  // namespace
