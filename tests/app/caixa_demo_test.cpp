// The demonstration station opens a shift through the real registers, nozzles and employees,
// lists it, gives it to the sales screen's check, and its operator identifies himself.
#include "app/dados_empresa.h"
#include "app/estacao_demo.h"
#include "printers/impfiscal.h"
#include "support/criacao_demo_teste.h"
#include "demo_teste.h"
#include "app/frmmain.h"
#include "cash/abertura.h"
#include "cash/lancamentos.h"
#include "cash/lista_caixas.h"
#include "cash/movimentos/forms/frmvendas_movimento.h"
#include "cash/movimentos/tela_movimento.h"
#include "closing/caixas/movimentos_caixa.h"
#include "closing/fechamento_caixa.h"
#include "closing/relatorio/relatorio_impressao.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "cash/operador_turno.h"
#include "cash/servicos_caixa.h"
#include "cash/turno_venda.h"
#include "common/arquivo_texto.h"
#include "common/config_ini.h"
#include "dfe/externo/certificado_dfe.h"
#include "dfe/fila/configuracao_dfe.h"
#include "common/estado.h"
#include "common/valores.h"
#include "common/impressoras_relatorio.h"
#include "data/bd.h"
#include "app/menu_principal.h"
#include "fiscal/comandos/comandos_ecf.h"
#include "fiscal/menufiscal/menu_fiscal.h"
#include "pumps/encerrantes_reducao_z.h"
#include "pumps/forms/frmqevo_avisofaltafirebird.h"
#include "pumps/modulo_simulado.h"
#include "registry/arquivos_cadastros.h"
#include "registry/escolhas.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/produtos/produtos.h"
#include "coupon/ibpt.h"
#include "sales/frmvendas_main.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"
#include "support/operador_roteirizado.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The demonstration station, created and started as the README's run command does.
class CaixaDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
        ASSERT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);
    }
    void TearDown() override { principal.FinalizeSistema(); }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    TfrmMain principal;
};

TEST_F(CaixaDemoTest, EstacaoDeDemonstracaoAbreTurnoEVendeNele) {

    const int32_t turno = AbraTurnoPistaDemo();
    EXPECT_GT(turno, 2000001);

    int entregues = 0;
    servicosCaixa().AbraTelaVendas = [&](auto&&...) { ++entregues; };
    ListaCaixasAbertos lista;
    lista.CarregueListaCaixasAbertos();
    ASSERT_EQ(lista.linhas().size(), 1);
    EXPECT_EQ(lista.linhas()[0].Responsavel, "OPERADOR DEMO");
    ASSERT_TRUE(lista.btnSelectClick());
    EXPECT_EQ(entregues, 1);
    EXPECT_EQ(VerifiqueTurnoDeVenda(), SituacaoTurnoVenda::Aberto);
    EXPECT_TRUE(frmMain().TurnoAberto(turno));

    OperadorTurno o;
    ASSERT_TRUE(o.Prepare(turno));
    o.definaCodigo("2");
    o.CodVendedorExit();
    EXPECT_EQ(o.VendedorNome(), "GERENTE DEMO");
    o.definaSenha("4321");
    o.btnOkClick();
    EXPECT_EQ(o.resultado(), 1);
    EXPECT_TRUE(operador.pedidos().isEmpty());

    EncerreProgramaDemo(principal);
}

// The shift chosen on the open registers list opens the sales screen on it, once; the screen
// sells on that shift with its operator, and an item on it keeps the terminal on its shift.
TEST_F(CaixaDemoTest, ShiftChosenOnTheListOpensTheSalesScreenOnIt) {

    const int32_t turno = AbraTurnoPistaDemo();
    ASSERT_GT(turno, 0);

    ListaCaixasAbertos lista;
    lista.CarregueListaCaixasAbertos();
    ASSERT_EQ(lista.linhas().size(), 1);
    ASSERT_TRUE(lista.btnSelectClick());
    QPointer<TfrmVendas_Main> vendas = frmVendas_Main();
    ASSERT_TRUE(vendas);
    EXPECT_TRUE(vendas->isVisible());
    TelaVendas& tela = vendas->logica();
    EXPECT_EQ(tela.turno().Chave, turno);
    EXPECT_EQ(tela.turno().DescricaoCaixa, "PISTA");
    EXPECT_EQ(tela.turno().Responsavel.Nome, "OPERADOR DEMO");
    EXPECT_FALSE(tela.turno().Bicos.isEmpty());
    EXPECT_TRUE(tela.PDV_Caixa().endsWith("PISTA"));
    EXPECT_FALSE(servicosCaixa().CupomAbertoNoTerminal());
    ASSERT_TRUE(lista.btnSelectClick());  // the same shift again: the same screen
    EXPECT_EQ(frmVendas_Main(), vendas.data());
    EXPECT_EQ(VerifiqueTurnoDeVenda(), SituacaoTurnoVenda::Aberto);
    EXPECT_TRUE(operador.pedidos().isEmpty()) << operador.pedidos()[0].texto.toStdString();
    // The automation module was registered with at the start and at each choice of the shift.
    QStringList diario;
    ASSERT_TRUE(CarregueArquivoTexto(PastaModuloAutomacaoSimulado() + "DIARIO.TXT", diario));
    EXPECT_EQ(diario.filter(QRegularExpression("^\\S+ \\S+ ADD_DIR-")).size(), 3) << diario.join('\n').toStdString();

    delete vendas.data();
    EncerreProgramaDemo(principal);
}

// Choosing a shift to sell on while the automation's database is not connected warns of it first.
TEST_F(CaixaDemoTest, ChoosingAShiftWithTheAutomationDatabaseDownWarnsFirst) {
    ASSERT_GT(AbraTurnoPistaDemo(), 0);
    frmMain().BDAutConectado = false;
    int avisos = 0;
    operador.conduza(TfrmQEVO_AvisoFaltaFireBird::NomeForma, [&avisos](QDialog&) {
        ++avisos;
        return 1;
    });
    ListaCaixasAbertos lista;
    lista.CarregueListaCaixasAbertos();
    ASSERT_TRUE(lista.btnSelectClick());
    EXPECT_EQ(avisos, 1);
    frmMain().BDAutConectado = true;
    delete frmVendas_Main();
    EncerreProgramaDemo(principal);
}

// The shift opening proposes an employee the opening then accepts: the first who may open a
// shift, not the first name of the list (the demo's attendant may not).
TEST_F(CaixaDemoTest, TheProposedResponsibleMayOpenTheShift) {
    AberturaCaixa a;
    ASSERT_TRUE(a.CarregueCaixasEFuncionarios());
    a.CarregueBicosDisponiveis();
    a.FormShow();
    ASSERT_GE(a.funcionarioSelecionado(), 0);
    EXPECT_NE(a.funcionarios()[a.funcionarioSelecionado()].Descricao, "FRENTISTA DEMO");
    EXPECT_EQ(a.funcionarios()[0].Descricao, "FRENTISTA DEMO") << "the list keeps its order";
    EXPECT_TRUE(a.btnSaveClick());
    EXPECT_TRUE(operador.pedidos().isEmpty()) << operador.pedidos()[0].texto.toStdString();
    EncerreProgramaDemo(principal);
}

// What the demo station prints is what the program takes: the logins with their passwords, the
// barcodes of products it sells, its nozzles, its payment-form codes and the way to the sale.
TEST_F(CaixaDemoTest, TheGuideTellsWhatToTypeAndItIsTaken) {
    const QStringList guia = GuiaEstacaoDemo(estacao.pasta());
    const QString texto = guia.join('\n');
    EXPECT_TRUE(texto.contains(QString::fromUtf8("OPERADOR DEMO código 1 senha 1234"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("GERENTE DEMO código 2 senha 4321")));
    EXPECT_FALSE(texto.contains("FRENTISTA DEMO")) << "the attendant has no login";
    EXPECT_TRUE(texto.contains("\"F2 - Vendas\""));
    EXPECT_TRUE(texto.contains(QString::fromUtf8("O PDV abre na Seleção de Caixa")));
    EXPECT_FALSE(texto.startsWith(QString::fromUtf8("Estação NFC-e")));
    // An NFC-e station's guide starts with its road: the server, then the till, as typed.
    const QStringList nfce = GuiaEstacaoDemo(estacao.pasta(), true);
    ASSERT_GE(nfce.size(), 4);
    EXPECT_EQ(nfce[1].trimmed(), "pdv " + estacao.pasta() + " /SQLSERVER /NFCE:SATDEMO /IP");
    EXPECT_EQ(nfce[3].trimmed(), "pdv " + estacao.pasta() + " /NFCE:SATDEMO /BEMATECH:USB");
    // The key that checks a signed legal file's EAD line.
    EXPECT_TRUE(texto.contains(ChavePublicaAto1704()));
    EXPECT_TRUE(texto.contains("F11"));
    EXPECT_TRUE(texto.contains("1 DINHEIRO"));
    EXPECT_TRUE(texto.contains("(1, 2, 3, 4, 5, 6, 7, 8)"));
    // The nozzle number only narrows the pending list, whose Enter sells: the guide says both.
    EXPECT_TRUE(texto.simplified().contains(QString::fromUtf8(
        "(1, 2, 3, 4, 5, 6, 7, 8) e Enter, que deixa na lista só os do bico: Enter vende o marcado.")));
    EXPECT_TRUE(texto.contains(QString::fromUtf8(
        "Produto ou kit: o código 7890001000153 é de AGUA MINERAL 2L e do kit FARDO AGUA MINERAL 2L 6UN")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Série D")) && texto.contains(" /SERIED."));
    int produtos = 0;
    for (const QString& linha : guia) {
        const QString primeiro = linha.trimmed().section(' ', 0, 0);
        if (primeiro.size() != 13) continue;
        const int32_t indice = ReturnIndexProduto_ByCodBarra(TextoInteiroToValor(primeiro));
        EXPECT_GT(indice, 0) << linha.toStdString();
        RegProduto p;
        ASSERT_TRUE(ReturnProdutoMain_ByIndex(indice, p));
        EXPECT_TRUE(linha.contains(p.leia<"DESCRICAO">().trimmed()));
        ++produtos;
    }
    EXPECT_EQ(produtos, 4);
    // The pick list the guide's description example opens stands on a product of that name.
    const QRegularExpressionMatch exemplo =
        QRegularExpression(QString::fromUtf8("descrição \\(([^)]+)\\) e Enter")).match(texto);
    ASSERT_TRUE(exemplo.hasMatch()) << texto.toStdString();
    operador.responda(-1);
    EscolhaProduto(exemplo.captured(1));
    ASSERT_FALSE(operador.pedidos().isEmpty());
    const PedidoOperador& lista = operador.pedidos().last();
    ASSERT_GE(lista.padrao, 0);
    ASSERT_LT(lista.padrao, lista.botoes.size());
    EXPECT_TRUE(lista.botoes[lista.padrao].startsWith(exemplo.captured(1))) << lista.botoes[lista.padrao].toStdString();
    EncerreProgramaDemo(principal);
}

// The guide walks each screen in the order its keys go: the changed quantity's two Enters, every
// field of a cash movement in the order Enter takes them (the remark included) and the movements
// menu left open, the SiTef's menu with its first option marked, the seller before the customer
// in the points dialogs, and the quote and tab lists that stay beside the sale.
TEST_F(CaixaDemoTest, TheGuideWalksEachScreenInTheOrderOfItsKeys) {
    const QString texto = GuiaEstacaoDemo(estacao.pasta()).join(' ').simplified();
    for (const char* passo : {
             "outra quantidade: digite-a, Enter mostra o total e outro Enter registra",
             "o código do operador, a senha, as Observações (podem ficar em branco), a forma 1 DINHEIRO e o valor; "
             "F4 e Sim registram",
             "O menu \"Lançamentos\" fica aberto para o próximo lançamento; ESC o fecha",
             "com a primeira opção marcada (1 - CRÉDITO): numa venda a débito, seta para baixo até 2 - DÉBITO e Enter",
             "o código de quem tem CPF no perfil de acesso (3, o frentista) e Enter, que leva ao CPF do(a) cliente",
             "o vendedor(a) 3 e Enter, o CPF 529.982.247-25",
             "as Fichas de Consumo ficam abertas, atualizadas, no lugar dos abastecimentos: Ctrl+H (ou ESC na lista) as fecha",
             "a lista fica aberta, atualizada, para a próxima conta: Ctrl+F (ou ESC nela) a fecha",
         })
        EXPECT_TRUE(texto.contains(QString::fromUtf8(passo))) << passo;
    EncerreProgramaDemo(principal);
}

// The guide walks the closing as it runs, to its last word and the report's file, and names
// where the Menu Fiscal's files go, as the program writes them.
TEST_F(CaixaDemoTest, TheGuideWalksTheClosingTheReportAndTheMenuFiscalFiles) {
    const QString texto = GuiaEstacaoDemo(estacao.pasta()).join(' ').simplified();
    for (const char* passo : {
             "F10 sobre o caixa abre o fechamento, que lê os encerrantes na automação",
             "\"Valor Correto a Receber\" já desconta cartões e outras formas, mostrados à parte",
             "o volume e Enter em cada linha, F4 e Sim",
             "FECHADO com sucesso!",
             "que abre no visualizador de PDF",
             "LX imprime a Leitura X (\"Leitura X emitida com sucesso!\")",
             "O SINTEGRA propõe a pasta da estação",
         })
        EXPECT_TRUE(texto.contains(QString::fromUtf8(passo))) << passo;
    // The files it names are where the program writes them.
    const QString pasta = comBarra(estacao.pasta());
    EXPECT_TRUE(texto.contains(QDir::toNativeSeparators(ArquivoPdfRelatorioCaixa(2000002).mid(pasta.size())).replace(
        QStringLiteral("2000002"), QStringLiteral("<turno>"))))
        << ArquivoPdfRelatorioCaixa(2000002).toStdString();
    EXPECT_EQ(ArquivoMD5Autenticados(), pasta + QStringLiteral("PEMUPDV_MD5.TXT"));
    EXPECT_TRUE(texto.contains(QStringLiteral("PEMUPDV_MD5.TXT")));
    EXPECT_TRUE(texto.contains(QStringLiteral("RegistrosDoPAFECF.txt")));
    EXPECT_EQ(QString::fromUtf8(MensagemCaixaFechado(QStringLiteral("PISTA"), 2000002, RelatorioCaixaFechamento{}).toUtf8()),
              QStringLiteral("Caixa PISTA (turno 2000002) FECHADO com sucesso!"));
    EncerreProgramaDemo(principal);
}

// The management lines name menu entries and options the program has, each built.
TEST_F(CaixaDemoTest, TheGuidesManagementLinesNameWhatTheMenusHold) {
    const QString texto = GuiaEstacaoDemo(estacao.pasta()).join('\n');
    const auto noMenu = [](const QString& menu, const QString& legenda) {
        for (const EntradaMenu& e : EntradasMenu())
            if (QString(e.menu).remove('&') == menu && QString(e.legenda).remove('&') == legenda) return bool(e.abridor);
        return false;
    };
    for (const char* legenda : {"Mix de vendas", "Acerto do funcionário", "Abastecimentos"}) {
        const QString l = QString::fromUtf8(legenda);
        EXPECT_TRUE(noMenu(QString::fromUtf8("Relatórios"), l)) << legenda;
        EXPECT_TRUE(texto.contains(l)) << legenda;
    }
    EXPECT_TRUE(noMenu("Fiscal", QString::fromUtf8("Opções adicionais")));
    EXPECT_TRUE(texto.contains(QString::fromUtf8("menu Fiscal > Opções adicionais")));
    QStringList opcoes;
    for (const OpcaoComandoECF& o : ComandosECF::MonteOpcoes(false)) opcoes << o.texto;
    for (const char* integracao : {"Integração WK Sistemas", "Integração RM Sistemas", "Integração CP-00"}) {
        const QString i = QString::fromUtf8(integracao);
        EXPECT_TRUE(opcoes.join('\n').contains(i + " (EXPORTAÇÃO)")) << integracao;
        EXPECT_TRUE(texto.contains(i)) << integracao;
    }
    EXPECT_TRUE(texto.contains(" /MIX"));
    EXPECT_TRUE(texto.contains("Ctrl+Alt+P"));
    EncerreProgramaDemo(principal);
}

// A withdrawal, a supply, an expense and a receipt typed by the demo's operator through the movement menu
// of the open shift change its cash in hand, with the station's simulated printer behind them.
TEST_F(CaixaDemoTest, SangriaSuprimentoEDespesaMudamOCaixaDoTurno) {
    const int32_t turno = AbraTurnoPistaDemo();
    ASSERT_GT(turno, 0);
    // A sale of 6,50 paid by card (the demo's first form that is not money) is in the shift, not
    // in its drawer: the movement screens show it apart.
    int32_t cartao = 0;
    VarraArquivo<LayoutFormaPagamento>(ArquivoDados(ArquivoFormasPagamento), [&](const RegFormaPagamento& f, int64_t) {
        if (!cartao && !f.leia<"DELETED">() && f.leia<"TIPO">() != TipoFormaDinheiro && f.leia<"COMUNICACAO">() > 0)
            cartao = f.chave();
        return false;
    });
    ASSERT_GT(cartao, 0);
    {
        RegLancamentoCaixa venda;
        venda.grave<"CODIGO_CAIXA">(turno);
        venda.grave<"TIPO">(TipoLancamento::Venda);
        venda.grave<"CODIGO_TIPO">(-1);
        venda.grave<"VALOR">(TextoToValor("6,50"));
        for (int i = 0; i < 5; ++i) venda.grave<"FORMAPG">(-1, i);
        venda.grave<"FORMAPG">(cartao, 0);
        venda.grave<"VALOR_FORMAPG">(TextoToValor("6,50"), 0);
        ASSERT_EQ(GraveLancamentoCaixa(venda), 0);
    }
    Valor antes;
    int n = 0;
    ASSERT_EQ(SaldoTurno(turno, antes, n), 0);
    const QString dinheiroAntes = ValorToTextoMascara(antes - TextoToValor("6,50"));
    MenuMovimentosCaixa menu;
    menu.Prepare(false, turno);
    menu.FormShow();
    bool conferido = false;
    const auto lance = [&](const char* legenda, const char* valor, const std::function<void()>& respostas) {
        operador.conduza(TfrmVendas_Movimento::NomeForma, [&, valor](QDialog& d) {
            TelaMovimentoCaixa& t = static_cast<TfrmVendas_Movimento&>(d).logica();
            if (!conferido) {
                conferido = true;
                EXPECT_EQ(t.ValorEmMaos(), dinheiroAntes) << "the money in the drawer";
                EXPECT_EQ(t.ValorOutrasFormas(), "6,50") << "the card, apart";
            }
            t.definaCodigo("1");
            t.CodVendedorExit();
            t.definaSenha("1234");
            t.SenhaExit();
            if (t.temTipo()) {
                t.definaTipo("LIM");
                t.TipoExit();
            }
            if (t.temForma()) {
                t.definaFormaPG("1");
                t.FormaPGExit();
            }
            t.definaValor(valor);
            t.btnOkClick();
            return t.resultado();
        });
        respostas();
        ASSERT_TRUE(menu.selecionePorTecla(legenda));
        menu.btnOKClick();
    };
    lance("1", "150,00", [&] {
        operador.responda(mrYes);  // "Confirma sangria"
        operador.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog&) { return int(mrNo); });  // no other
    });
    lance("2", "80,00", [&] { operador.responda(mrYes); });  // "Confirma reforço"
    lance("3", "15,75", [&] {
        operador.responda(0);      // the expense list's first row
        operador.responda(mrYes);  // "Confirma o lançamento da despesa"
    });
    const QByteArray jornal = estacao.leia("DATA/ECF_SIMULADO/JORNAL.TXT");
    lance("4", "40,10", [&] {
        operador.responda(0);      // the receipt list's first row
        operador.responda(mrYes);  // "Confirma o lançamento da receita"
    });
    // The receipt went to the simulated printer.
    EXPECT_TRUE(estacao.leia("DATA/ECF_SIMULADO/JORNAL.TXT").mid(jornal.size()).contains("RECEITA"));
    Valor depois;
    ASSERT_EQ(SaldoTurno(turno, depois, n), 0);
    EXPECT_EQ(depois, antes - Valor::deInteiro(150) + Valor::deInteiro(80) - TextoToValor("15,75") +
                          TextoToValor("40,10"));
    EncerreProgramaDemo(principal);
}

// The demo's products and fuels carry their approximate taxes, from the back office's table the
// station was given: no line of the sale says "NÃO DISP".
TEST_F(CaixaDemoTest, TheDemoSalesCarryTheirApproximateTaxes) {
    int vistos = 0;
    VarraArquivo<LayoutProduto>(ArquivoDados(ArquivoProdutos), [&](const RegProduto& p, int64_t) {
        if (p.leia<"DELETED">()) return false;
        ++vistos;
        const TributosItem t = IBPT_CalculeTributosItem(p, Valor::deInteiro(100));
        EXPECT_GT(t.Total, Valor()) << p.leia<"DESCRICAO">().toStdString();
        EXPECT_GT(t.Federal, Valor()) << p.leia<"DESCRICAO">().toStdString();
        return false;
    });
    EXPECT_GT(vistos, 4);
    EncerreProgramaDemo(principal);
}

// The X reading, from the Fiscal menu and from the Menu Fiscal, goes to the simulated printer
// with the day's totalizer control and ends with a word.
TEST_F(CaixaDemoTest, TheXReadingEndsWithAWord) {
    int linha = -1;
    const QVector<OpcaoComandoECF> opcoes = ComandosECF::MonteOpcoes(false);
    for (int i = 0; i < opcoes.size(); ++i)
        if (opcoes[i].texto == QStringLiteral("Leitura X")) linha = i;
    ASSERT_GE(linha, 0);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "Fiscal menu" : "Menu Fiscal");
        const qsizetype jornal = estacao.leia("DATA/ECF_SIMULADO/JORNAL.TXT").size();
        operador.responda(mrOk);
        if (vez == 0) {
            ComandosECF comandos(false, 0, FontesEncerrantesZDaEstacao());
            comandos.execute(linha);
        } else {
            MenuFiscal menu(FontesEncerrantesZDaEstacao());
            menu.ExecuteOpcao(0);
        }
        ASSERT_FALSE(operador.pedidos().isEmpty());
        EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8(TextoLeituraXEmitida));
        EXPECT_TRUE(estacao.leia("DATA/ECF_SIMULADO/JORNAL.TXT").mid(jornal).contains("LEITURA X"));
    }
    EncerreProgramaDemo(principal);
}

// The shared dialogs' reports reach the demonstration station's simulated fiscal printer.
TEST_F(CaixaDemoTest, RelatorioDosDialogosSaiNaImpressoraFiscal) {
    ImpressoraFiscalRelatorios* fiscal = impressoraFiscalRelatorios();
    ASSERT_NE(fiscal, nullptr);
    ASSERT_EQ(fiscal->ImprimaRelatorioGerencial({"LINHA DO RELATORIO DE TESTE"}, frmMain().PortaECF), 0);
    EXPECT_TRUE(fiscal->TrateRetorno());
    EXPECT_TRUE(estacao.leia("DATA/ECF_SIMULADO/JORNAL.TXT").contains("LINHA DO RELATORIO DE TESTE"));
    // The printer's header names the station's company, as its electronic documents do.
    QStringList config;
    ASSERT_TRUE(CarregueINI(estacao.pasta() + "/CONFIG.INI", config));
    const QString cabecalho = QStringLiteral("CNPJ:%1 IE:%2")
                                  .arg(LeiaINI(QString::fromLatin1(SecaoDadosEmpresa), "CNPJ", config),
                                       LeiaINI(QString::fromLatin1(SecaoDadosEmpresa), "IE", config));
    EXPECT_TRUE(QString::fromLatin1(estacao.leia("DATA/ECF_SIMULADO/JORNAL.TXT")).contains(cabecalho)) << cabecalho.toStdString();
    principal.FinalizeSistema();
}

// A test that starts the whole program and ends it leaves the process as a new one finds it: the
// station's settings, its tax table and the report printer the start installed go with it, so
// the tests run after it in the same process meet none of them.
TEST(ProgramaDemoEncerrado, LeavesTheProcessAsANewOneFindsIt) {
    EstacaoTemporaria estacao;
    ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
    OperadorRoteirizado operador;
    TfrmMain principal;
    ASSERT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);
    // What the demo station's start sets, each of them moved.
    ASSERT_TRUE(frmMain().IntegracaoHabilis);
    ASSERT_FALSE(tabelaIBPT().vazia());
    ASSERT_NE(impressoraFiscalRelatorios(), nullptr);
    EncerreProgramaDemo(principal);
    EXPECT_FALSE(frmMain().IntegracaoHabilis);
    EXPECT_TRUE(tabelaIBPT().vazia());
    EXPECT_EQ(impressoraFiscalRelatorios(), nullptr);
    EXPECT_EQ(frmMain().PortaECF, 0);
}

}  // namespace

// "pdv --criar-estacao-demo DIR --nfce": the station an operator starts with /NFCE: and sells on,
// its documents signed by a certificate of its own and sent to the simulated authority.
TEST(EstacaoDemoNFCe, TheStationIsMadeReadyToIssueOnTheSimulatedAuthority) {
    EstacaoTemporaria estacao;
    const QString p = estacao.pasta();
    const CriacaoEstacaoDemo criacao = CrieEstacaoDemoPeloPrograma(p, {QStringLiteral("--nfce")});
    const QString& saida = criacao.saida;
    ASSERT_EQ(criacao.codigo, 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("Modo NFC-e"))) << saida.toStdString();

    // The PDV server starts the simulated authority on its port and counts the loopback as the
    // internet; the issuer is the certificate's company.
    QStringList config;
    ASSERT_TRUE(CarregueINI(p + QStringLiteral("CONFIG.INI"), config));
    EXPECT_EQ(LeiaINI(QStringLiteral("NFC-e - Simulador"), QStringLiteral("SEFAZ"), config), QStringLiteral("SIMULADOR"));
    const int porta = LeiaINI(QStringLiteral("NFC-e - Simulador"), QStringLiteral("Porta"), config).toInt();
    EXPECT_GT(porta, 0);
    EXPECT_EQ(LeiaINIOriginal(QStringLiteral("PDV Server"), QStringLiteral("HostsInternet"), config), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(LeiaINI(QStringLiteral("Dados da Empresa"), QStringLiteral("CNPJ"), config), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(LeiaINI(QStringLiteral("Dados da Empresa"), QStringLiteral("UF"), config), QStringLiteral("SP"));

    // Each service of the authority at the simulated one.
    const QString servidores = QString::fromLatin1(estacao.leia("NFCE/nfceServidoresHom.ini"));
    for (const char* s : {"NFeAutorizacao4", "NFeRetAutorizacao4", "NFeConsultaProtocolo4", "NFeRecepcaoEvento4",
                          "NFeInutilizacao4", "NFeStatusServico4"})
        EXPECT_TRUE(servidores.contains(QStringLiteral("%1=https://127.0.0.1:%2/ws/%1").arg(QLatin1String(s)).arg(porta))) << s;

    // The back office's NFC-e options of the homologation environment name a certificate the
    // station's folder holds, whose password only its owner reads.
    frmMain().definaPastas(p);
    ASSERT_TRUE(CarregueOpcoesNFCe());
    const ConfiguracaoDFe opcoes = configDFe();
    configDFe() = ConfiguracaoDFe();
    EXPECT_EQ(opcoes.NFCeAmbiente, 1);
    EXPECT_FALSE(opcoes.NFCeCSC.isEmpty());
    CertificadoA1 certificado;
    QString erro;
    ASSERT_TRUE(CarregueCertificadoA1(p + QStringLiteral("CERTIFICADOS"), opcoes.NFCeNomeCertificado, QString(), certificado, erro))
        << erro.toStdString() << ' ' << opcoes.NFCeNomeCertificado.toStdString();
    EXPECT_GT(certificado.validoAte, QDateTime::currentDateTimeUtc().addDays(30));
    EXPECT_EQ(QFile(p + QStringLiteral("CERTIFICADOS/emitente.senha")).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // The products' PIS and COFINS and the city table the documents need.
    EXPECT_FALSE(estacao.leia("DATA/W6169004AUX.DAT").isEmpty());
    EXPECT_TRUE(QFile::exists(p + QStringLiteral("IBGE.DAT")));
    // The DANFE's receipt printer: the simulated one, first in the printers' file.
    EXPECT_TRUE(estacao.leia("IMPRESSORAS.INI").contains("=SIMULADOR"));
    EXPECT_TRUE(saida.contains(QStringLiteral("/BEMATECH:USB"))) << "the guide starts the till with its printer";
    // The ANP table that the start-up takes into the server database: each fuel's code with the
    // description the fuel group of the document carries.
    const QString anp = QString::fromLatin1(estacao.leia("ANP.TAB"));
    for (const char* entrada : {"320102001\xFE\xFEGASOLINA C COMUM", "320102002\xFE\xFEGASOLINA C ADITIVADA",
                                "810101001\xFE\xFE" "ETANOL HIDRATADO COMUM", "820101034\xFE\xFE\xD3LEO DIESEL B S10 - COMUM"})
        EXPECT_TRUE(anp.contains(QString::fromLatin1(entrada))) << entrada;
}
