// The administrative side: the TEF menus, the dedicated administrative functions with the access
// password, the fuel-card products, and what happens to pending files and to receipts the printer
// could not print.
#include "payment/tef_teste.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "payment/tef/arquivo_controle_tef.h"
#include "payment/tef/cartao_tef.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/frmtefdedicada_dialogos.h"
#include "payment/tef/menus_tef.h"
#include "payment/tef/tef_dedicada.h"
#include "printers/simulador/falhas_ecf.h"
#include "printers/configuracao_ecf.h"

#include <QFile>

namespace {

class Administrativo : public TEFTeste {
protected:
    int venda(int32_t documento, int32_t forma, const QString& valor = QStringLiteral("20,00")) {
        return TfrmTEFDedicada_Main::RealizeVenda(documento, forma, controle_, dados_, TextoToValor(valor));
    }
    void credito() {
        RoteiroSiTefSimulado r;
        r.modalidade = "CREDITO";
        roteiro(r);
    }
    QString controle_, dados_;
};

TEST_F(Administrativo, TheDialUpMenuListsTheManagersOfThePaymentForms) {
    // The station's forms use communications 1 and 2.
    ComandosTEF& menu = TfrmTEF_Comandos_Execute();
    EXPECT_EQ(menu.linhas(), (QStringList{"Consulta discada de cheques", "TEF_DIAL - Redecard, Visa"}));
    EXPECT_EQ(menu.selecionada(), 0);
    EXPECT_TRUE(menu.FormKeyDown(Qt::Key_2, {}));
    EXPECT_EQ(menu.selecionada(), 1);
    EXPECT_TRUE(menu.FormKeyDown(Qt::Key_3, {}));
    EXPECT_EQ(menu.selecionada(), 1) << "no third line";
    EXPECT_TRUE(menu.FormKeyDown(Qt::Key_F4, Qt::AltModifier));
    EXPECT_TRUE(menu.aberto());
    EXPECT_TRUE(menu.FormKeyDown(Qt::Key_Escape, {}));
    EXPECT_FALSE(menu.aberto());
    EXPECT_TRUE(operador_.formas().contains("TfrmTEF_Comandos"));
}

TEST_F(Administrativo, ModuloTEFOpensWhatTheSwitchesAllow) {
    configuracaoTEF().TEFDiscadaAtiva = true;
    AbraModuloTEF();
    EXPECT_EQ(operador_.formas().last(), "TfrmTEF_SelecaoTIPO");
    SelecaoTipoTEF& tipo = TfrmTEF_SelecaoTIPO_Execute();
    EXPECT_EQ(tipo.linhas(), (QStringList{"TEF Dedicada", "TEF Discada"}));
    tipo.FormKeyDown(Qt::Key_2, {});
    tipo.FormKeyDown(Qt::Key_Return, {});
    EXPECT_FALSE(tipo.aberto());
    EXPECT_EQ(operador_.formas().last(), "TfrmTEF_Comandos");
    TfrmTEF_Comandos_Execute().feche();

    frmMain().TEFDedicadaAtiva = false;
    configuracaoTEF().TEFDiscadaAtiva = false;
    operador_.responda(mrOk);
    AbraModuloTEF();
    EXPECT_EQ(operador_.pedidos().last().texto, QStringLiteral("Opção de TEF desativada!"));
}

TEST_F(Administrativo, TheCommunicationTestPrintsAReportAndConfirms) {
    escolhaOpcao(0);
    EXPECT_EQ(TfrmTEFDedicada_Main::ExecuteFuncaoAdministrativa(), 0);
    EXPECT_TRUE(impresso().contains("TESTE DE COMUNICACAO OK"));
    EXPECT_FALSE(impresso().contains("COMPROVANTE CREDITO OU DEBITO")) << "a management report, not a voucher";
    EXPECT_TRUE(pendentes().isEmpty());
    const QStringList adm = tratados().filter("-ADM-");
    ASSERT_EQ(adm.size(), 2);  // the control file and its log
    EXPECT_TRUE(linhas(PastaSiTef() + adm.filter(".TEF").value(0)).last().startsWith("IMPRESSAO_COMPROVANTE: "));
    EXPECT_EQ(linhas(PastaSiTef() + adm.filter(".DEBUG").value(0)).last(), "*** FIM DE PROCESSAMENTO NORMAL ***");
}

TEST_F(Administrativo, ACancellationAsksTheAccessPasswordWhichIsNeverPassedOnNorWritten) {
    credito();
    const int cupom = abraCupom();
    ASSERT_EQ(venda(cupom, FormaTef::CreditoTEF), ResultadoTEFDedicada::Aprovada);
    fecheCupom({{"CREDITO TEF", "20,00"}});
    ASSERT_TRUE(FinalizeTransacoesCartao(cupom));
    configuracaoTEF().SenhaAcessoTEF = "5791";
    sigilosos_ << "5791";
    escolhaOpcao(2);
    operador_.conduza(TfrmTEFDedicada_LeituraCampo::NomeForma, [](QDialog& d) {
        auto& campo = static_cast<TfrmTEFDedicada_LeituraCampo&>(d).logica();
        EXPECT_EQ(campo.modo(), LeituraCampoTEF::Senha);
        campo.definaTexto("1111");
        EXPECT_FALSE(campo.Enter());
        campo.definaTexto("5791");
        EXPECT_TRUE(campo.Enter());
        return int(mrOk);
    });
    operador_.responda(mrOk);  // "Senha de acesso inválida!"
    digiteCampo("1");
    EXPECT_EQ(TfrmTEFDedicada_Main::ExecuteFuncaoAdministrativa(), 0);
    EXPECT_EQ(transacoes().value(0).estado, "CANCELADA");
    EXPECT_TRUE(impresso().contains("CANCELAMENTO DE TRANSACAO"));
    EXPECT_FALSE(jornalSiTef().filter("RESPOSTA 30 tipo=500 ").filter("5791").size() > 0);
}

TEST_F(Administrativo, TheFuelCardProductTableIsWrittenAndShown) {
    QString mostrado;
    servicosTEFDedicada().mostreArquivo = [&mostrado](const QString& arquivo) { mostrado = arquivo; };
    escolhaOpcao(3);
    EXPECT_EQ(TfrmTEFDedicada_Main::ExecuteFuncaoAdministrativa(), 0);
    ASSERT_EQ(mostrado, caminho(frmMain().PastaTemp, "PRODUTOS_TICKETCAR.txt"));
    const QStringList tabela = linhas(mostrado);
    ASSERT_EQ(tabela.size(), 4);
    EXPECT_TRUE(tabela[0].startsWith(QStringLiteral("INDICE   |TIPO MERCADORIA   |RAMO   |CÓDIGO TICKETCAR   |DESCRIÇÃO")));
    EXPECT_EQ(tabela[1], QString(tabela[0].size(), '-'));
    EXPECT_TRUE(tabela[2].startsWith("001      |COMBUSTIVEL       |01     |000101             |GASOLINA COMUM"));
}

TEST_F(Administrativo, FuelCardProductsOfTheDocumentAreSentOneByOne) {
    RoteiroSiTefSimulado r;
    r.modalidade = "CREDITO";
    r.combustivel = true;
    roteiro(r);
    servicosTEFDedicada().produtosDocumento = [] {
        return QStringList{"þGASOLINAþþ100000001þþ10,000þþ5,990þþ59,90þ", "þOLEOþþ000000002þþ1,000þþ30,000þþ30,00þ"};
    };
    servicosTEFDedicada().combustiveisVendidos = [](int decimais) { return QStringLiteral("GASOLINA;10;%1").arg(decimais); };
    ASSERT_EQ(venda(abraCupom(), FormaTef::CreditoTEF), ResultadoTEFDedicada::Aprovada);
    const QStringList respostas = jornalSiTef().filter("RESPOSTA 30 tipo=1");
    ASSERT_EQ(respostas.size(), 4);
    EXPECT_TRUE(respostas[0].endsWith("tipo=1025 GASOLINA;100000001;10,000;5,990;59,90;"));
    EXPECT_TRUE(respostas[1].endsWith("tipo=1025 OLEO;000000002;1,000;30,000;30,00;"));
    EXPECT_TRUE(respostas[2].endsWith("tipo=1025 ")) << "the third request: an empty answer";
    EXPECT_TRUE(respostas[3].endsWith("tipo=1115 GASOLINA;10;2"));
}

TEST_F(Administrativo, PendingFilesAfterACrashAreResolvedFileByFile) {
    // A sale whose coupon was completed, an administrative function with a receipt, a sale without
    // receipt, and a file of another terminal.
    credito();
    const int cupom = abraCupom();
    ASSERT_EQ(venda(cupom, FormaTef::CreditoTEF), ResultadoTEFDedicada::Aprovada);
    fecheCupom({{"CREDITO TEF", "20,00"}});
    relogio_.avance(1000);
    const QString adm = PastaSiTefTemp() + BaseControleAdministrativa() + ".TEF";
    QFile::copy(controle_, adm);
    {
        QStringList l = linhas(adm);
        l.removeIf([](const QString& x) { return x.startsWith("VALOR_R$") || x.startsWith("NUMERO_CF"); });
        SaveFileFromStringList(adm, l);
    }
    relogio_.avance(1000);
    const QString semComprovante = PastaSiTefTemp() + BaseControleVenda(cupom, 4) + ".TEF";
    SaveFileFromStringList(semComprovante, {"NUMERO_ECF: 1", "NUMERO_CF: " + QString::number(cupom), "VALOR_R$: 5,00",
                                            "PARAMETROSFUNCAO:0þ5,00þ" + QString::number(cupom) + "þ20240611þ101502þCAIXA01þþþ"});
    const QString outro = PastaSiTefTemp() + "002-00000001-3-000000-00000.TEF";
    SaveFileFromStringList(outro, {"NUMERO_ECF: 2", "121:X"});

    operador_.conduza(TfrmMyTimerDialogNome(), [](QDialog& d) {
        EXPECT_TRUE(TextoDialogo(d).contains("teve seu processo INTERROMPIDO!"));
        return int(mrOk);
    });
    operador_.conduza(TfrmMyTimerDialogNome(), [](QDialog& d) {
        EXPECT_TRUE(TextoDialogo(d).contains("será cancelada")) << "the administrative file, after a confirmed one";
        return int(mrOk);
    });
    TEFDedicada_NaoConfirmePendentes();
    EXPECT_EQ(pendentes(), QStringList{"002-00000001-3-000000-00000.TEF"}) << "another terminal's file is left alone";
    EXPECT_EQ(transacoes().value(0).estado, "CONFIRMADA");
    EXPECT_EQ(tratados().filter(".TEF.DEBUG").size(), 3);
    EXPECT_FALSE(jornalSiTef().filter("FINALIZA confirma=0 documento=" + QString::number(cupom) + " data=20240611 hora=101502").isEmpty());
}

TEST_F(Administrativo, AReceiptThePrinterCannotPrintIsConfirmedOrCancelledAsTheOperatorChooses) {
    credito();
    struct Caso {
        const char* nome;
        int cancelar;             // answer to "Deseja CANCELAR/ESTORNAR a transação TEF?"
        const char* estado;       // at the acquirer
        const char* ultimaLinha;  // of the handled file
    } casos[] = {{"confirmed without printing", mrNo, "CONFIRMADA", "IMPRESSAO_COMPROVANTE: "},
                 {"cancelled", mrYes, "DESFEITA", "PEMU_TRANSACAO_CANCELADA"}};
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int cupom = abraCupom();
        ASSERT_EQ(venda(cupom, FormaTef::CreditoTEF), ResultadoTEFDedicada::Aprovada);
        EXPECT_EQ(CampoControle(linhas(controle_), "133:"), IntToStrZeros(6, ++n));
        fecheCupom({{"CREDITO TEF", "20,00"}});
        const QString nome = QFileInfo(controle_).fileName();
        // The printer runs out of paper.
        ConfiguracaoFalhasECF f;
        f.fimPapel = true;
        ASSERT_TRUE(GraveFalhasECF(PastaECFSimulado(), f));
        for (int aviso = 0; aviso < 3; ++aviso) espereDialogo("(BEMATECH MP2000 TH) ");  // the printer layer's notices
        espereDialogo("ATENÇÃO - Erro ao imprimir comprovante", mrNo);
        espereDialogo("ATENÇÃO - Você escolheu NÃO imprimir!", c.cancelar);
        espereDialogo(c.cancelar == mrYes ? "ATENÇÃO - Você escolheu NÃO imprimir e cancelar transação TEF!"
                                          : "ATENÇÃO - Você escolheu NÃO imprimir o comprovante e CONFIRMAR a transação TEF!");
        if (c.cancelar == mrYes) operador_.responda(mrOk);  // "TRANSAÇÃO NÃO FOI EFETUADA - FAVOR RETER O CUPOM!"
        TfrmTEFDedicada_Main::PrintComprovanteSITEF(nome, cupom, true);
        EXPECT_EQ(transacoes().value(n - 1).estado, c.estado);
        EXPECT_TRUE(linhas(PastaSiTef() + nome).last().startsWith(c.ultimaLinha));
        ASSERT_TRUE(GraveFalhasECF(PastaECFSimulado(), ConfiguracaoFalhasECF()));
    }
    // At the close the handled files go to the log folder's archive.
    TfrmTEFDedicada_Main::ArquiveArquivosSITEF();
    EXPECT_TRUE(tratados().isEmpty());
    EXPECT_GE(QDir(caminho(frmMain().PastaLog, "SITEF")).entryList(QDir::Files).size(), 4);
}

}  // namespace
