// The TEF settings: SITEF.INI, CONFIG.INI, the terminal identifier, the folders, the access
// password; and the library's configuration with its refusals.
#include "payment/tef_teste.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "payment/tef/arquivo_controle_tef.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/tef_dedicada.h"

#include <QFile>

namespace {

class ConfiguracaoTEFTeste : public TEFTeste {
protected:
    QStringList config(const QByteArray& texto) {
        estacao_.escreva("CONFIG.INI", texto);
        QStringList ini;
        CarregueINI(caminho(estacao_.pasta(), "CONFIG.INI"), ini);
        return ini;
    }
};

TEST_F(ConfiguracaoTEFTeste, SitefIniGivesTheDedicatedSettingsAndCONFIGINIsAreLeftUnread) {
    estacao_.escreva("SITEF.INI", "; SiTef\r\nendereco ip = 10.0.0.5 ; server\r\nCODIGO DA LOJA=loja1\r\n"
                                  "NUMERO DO TERMINAL=pv000077\r\nATIVO=Sim\r\n");
    CarregueConfiguracoesTEF(config("[Modulo TEF Dedicado - Configuracoes]\r\nSITEF_Ativo=N\r\nSITEF_IPServidor=1.1.1.1\r\n"));
    const ConfiguracaoTEF& c = configuracaoTEF();
    EXPECT_TRUE(frmMain().TEFDedicadaAtiva);
    EXPECT_TRUE(c.SitefIniLido);
    EXPECT_EQ(c.SITEF_EnderecoIP, "10.0.0.5");
    EXPECT_EQ(c.SITEF_CodigoLoja, "LOJA1");
    EXPECT_EQ(c.SITEF_NumeroTerminal, "PV000001") << "always from the terminal number";
}

TEST_F(ConfiguracaoTEFTeste, AnIncompleteSitefIniDisablesTheDedicatedTEF) {
    estacao_.escreva("SITEF.INI", "ENDERECO IP=10.0.0.5\r\nATIVO=S\r\n");
    frmMain().TEFDedicadaAtiva = false;
    operador_.responda(mrOk);
    EXPECT_EQ(TfrmTEFDedicada_Main::LeiaConfiguracaoSITEF(), 0);
    EXPECT_EQ(operador_.pedidos().value(0).texto,
              QStringLiteral("ATENÇÃO\r\rConfiguração \"CODIGO DA LOJA\" NÃO encontrada no arquivo \"") +
                  frmMain().PastaPrograma + QStringLiteral("SITEF.INI\".\rOpção de TEF Dedicada DESABILITADA!"));
}

TEST_F(ConfiguracaoTEFTeste, ConfigIniGivesBothRoadsWithTheirFoldersUnderTheStation) {
    CarregueConfiguracoesTEF(config("[Modulo TEF Dedicado - Configuracoes]\r\nSITEF_Ativo=S\r\nSITEF_IPServidor=SITEF.LOCAL\r\n"
                                    "SITEF_CodigoLoja=00001234\r\n"
                                    "Desabilitar impressao da segunda via do comprovante de transacao=S\r\n"
                                    "[Modulo TEF Discado - Configuracoes]\r\nTef_Ativo=S\r\nTef_Timeout=3\r\n"
                                    "Tef_Redecard_ON=S\r\nTef_TecBan_ON=S\r\nTef_TecBan_ReqDir=C:\\TECBAN\\REQ\\\r\n"));
    const ConfiguracaoTEF& c = configuracaoTEF();
    EXPECT_TRUE(frmMain().TEFDedicadaAtiva);
    EXPECT_EQ(c.SITEF_EnderecoIP, "sitef.local");
    EXPECT_TRUE(c.SemSegundaViaComprovante);
    EXPECT_TRUE(c.TEFDiscadaAtiva);
    EXPECT_EQ(c.Timeout, 3);
    EXPECT_EQ(c.CopiasComprovante, 2);
    EXPECT_TRUE(c.Redecard.ativo);
    EXPECT_FALSE(c.VisaNet.ativo);
    EXPECT_EQ(c.Redecard.req, frmMain().PastaPrograma + "TEF_DIAL/REQ/");
    EXPECT_EQ(c.TecBan.req, frmMain().PastaPrograma + "TECBAN/REQ/");
    EXPECT_EQ(c.TecBan.resp, frmMain().PastaPrograma + "TEF_DISC/RESP/");
    EXPECT_EQ(GerenciadorFixo(4).req, frmMain().PastaPrograma + "AUTTAR_TEFIP/REQ/");
}

TEST_F(ConfiguracaoTEFTeste, TheAccessPasswordIsASettingWithTheOldDefault) {
    CarregueConfiguracoesTEF(config("[Modulo TEF Dedicado - Configuracoes]\r\nSITEF_Ativo=S\r\n"));
    EXPECT_EQ(configuracaoTEF().SenhaAcessoTEF, SenhaAcessoTEFPadrao);
    const QString guardada = EmbaralheTextoComControleLargo("1357", 0);
    CarregueConfiguracoesTEF(config("[Modulo TEF Dedicado - Configuracoes]\r\nSITEF_SenhaAcesso=" + guardada.toLatin1() + "\r\n"));
    EXPECT_EQ(configuracaoTEF().SenhaAcessoTEF, "1357");
    EXPECT_FALSE(estacao_.leia("CONFIG.INI").contains("1357")) << "never kept in the clear";
}

TEST_F(ConfiguracaoTEFTeste, TerminalIdentifiers) {
    struct Caso {
        const char* entrada;
        bool valido;
        const char* saida;
    } casos[] = {
        {"7", true, "PV000007"},       {"PV000123", true, "PV000123"}, {"AB999999", true, "AB999999"},
        {"PV000950", false, "PV000950"}, {"950", false, "PV000950"},  {"P1000001", false, "P1000001"},
        {"PV00012", false, "PV00012"},   {"1000000", false, "1000000"},
    };
    for (const Caso& c : casos) {
        if (!c.valido) operador_.responda(mrOk);
        QString t = QString::fromLatin1(c.entrada);
        EXPECT_EQ(TfrmTEFDedicada_Main::ValideNumeroTerminal(t), c.valido) << c.entrada;
        EXPECT_EQ(t, c.saida) << c.entrada;
    }
}

TEST_F(ConfiguracaoTEFTeste, TerminalNumbersOfTheSiTefRangeRefuseEveryDialogue) {
    frmMain().NumeroPDV = 900;
    operador_.responda(mrOk).responda(mrOk);
    QString controle, dados;
    EXPECT_EQ(TfrmTEFDedicada_Main::RealizeVenda(5, FormaTef::CreditoTEF, controle, dados, TextoToValor("1,00")),
              ResultadoTEFDedicada::ErroConfiguracao);
    EXPECT_TRUE(operador_.pedidos().value(0).texto.startsWith(QStringLiteral("ATENÇÃO\r\rO número deste TERMINAL (PV000900)")));
    EXPECT_EQ(operador_.pedidos().value(1).texto, "ERRO -20 na função.");
    EXPECT_EQ(operador_.pedidos().value(1).titulo, "SiTEF - ConfiguraIntSitefInterativo");
}

TEST_F(ConfiguracaoTEFTeste, WithParmsClientOffTheLibraryIsConfiguredWithoutTheStationsNumbers) {
    RoteiroSiTefSimulado r;
    r.modalidade = "CREDITO";
    roteiro(r);
    QString controle, dados;
    ASSERT_EQ(TfrmTEFDedicada_Main::RealizeVenda(5, FormaTef::CreditoTEF, controle, dados, TextoToValor("1,00")), ResultadoTEFDedicada::Aprovada);
    EXPECT_FALSE(jornalSiTef().filter("CONFIGURA 127.0.0.1 00000000 PV000001 [ParmsClient=1=11222333000181;2=").isEmpty());
    configuracaoTEF().SITEF_ConfiguraIntSiTefInterativo_JaInicalizado = false;
    estacao_.escreva("ParmsClient.off", "");
    ASSERT_EQ(TfrmTEFDedicada_Main::RealizeVenda(6, FormaTef::CreditoTEF, controle, dados, TextoToValor("1,00")), ResultadoTEFDedicada::Aprovada);
    EXPECT_EQ(CampoControle(linhas(controle), "133:"), "000002");
    EXPECT_TRUE(jornalSiTef().filter("CONFIGURA").last().endsWith("PV000001  -> 0"));
}

TEST_F(ConfiguracaoTEFTeste, RefusalsBeforeTheDialogue) {
    QString controle, dados;
    // A form that allows no TEF.
    operador_.responda(mrOk);
    EXPECT_EQ(TfrmTEFDedicada_Main::RealizeVenda(5, FormaTef::Outros, controle, dados, TextoToValor("1,00")), 0);
    EXPECT_EQ(operador_.pedidos().last().texto, QStringLiteral("Esta forma de pagamento NÃO permite transações TEF!"));
    // No amount.
    EXPECT_EQ(TfrmTEFDedicada_Main::RealizeVenda(5, FormaTef::CreditoTEF, controle, dados, Valor()),
              ResultadoTEFDedicada::ValorInvalido);
    // No sequence number from the server.
    servicosTEFDedicada().proximaSequencia = [] { return 0; };
    operador_.responda(mrOk);
    EXPECT_EQ(TfrmTEFDedicada_Main::RealizeVenda(0, FormaTef::CreditoTEF, controle, dados, TextoToValor("1,00")),
              ResultadoTEFDedicada::ErroGerador);
    // A pinpad that does not answer.
    FalhasSiTefSimulado f;
    f.pinpad = 0;
    falhas(f);
    espereDialogo("Erro de Comunicação Sitef");
    EXPECT_EQ(TfrmTEFDedicada_Main::RealizeVenda(5, FormaTef::CreditoTEF, controle, dados, TextoToValor("1,00")),
              ResultadoTEFDedicada::ErroPinpad);
    // A function the library refuses.
    f.pinpad = 1;
    f.inicia = -3;
    falhas(f);
    operador_.responda(mrOk);
    EXPECT_EQ(TfrmTEFDedicada_Main::RealizeVenda(5, FormaTef::CreditoTEF, controle, dados, TextoToValor("1,00")),
              ResultadoTEFDedicada::FuncaoRecusada);
    EXPECT_EQ(operador_.pedidos().last().texto, QStringLiteral("Serviço NÃO disponível!"));
    EXPECT_TRUE(pendentes().isEmpty());
    EXPECT_TRUE(transacoes().isEmpty());
}

TEST_F(ConfiguracaoTEFTeste, TheSequenceNumberStandsForTheDocumentWhenTheSaleHasNone) {
    RoteiroSiTefSimulado r;
    r.modalidade = "DEBITO";
    roteiro(r);
    servicosTEFDedicada().proximaSequencia = [] { return 4321; };
    QString controle, dados;
    ASSERT_EQ(TfrmTEFDedicada_Main::RealizeVenda(0, FormaTef::DebitoTEF, controle, dados, TextoToValor("9,99")), ResultadoTEFDedicada::Aprovada);
    EXPECT_TRUE(QFileInfo(controle).fileName().startsWith("001-00004321-3-"));
    EXPECT_EQ(transacoes().value(0).documento, "4321");
    EXPECT_EQ(transacoes().value(0).valor, "9,99");
}

TEST_F(ConfiguracaoTEFTeste, ATecbanFormSendsTheChequeRestrictions) {
    RoteiroSiTefSimulado r;
    r.modalidade = "DEBITO";
    roteiro(r);
    estacao_.escreva("DATA/SHARE/WC6169004TC.PEMU", "");
    QString controle, dados;
    ASSERT_EQ(TfrmTEFDedicada_Main::RealizeVenda(5, FormaTef::TecbanTEF, controle, dados, TextoToValor("1,00")), ResultadoTEFDedicada::Aprovada);
    EXPECT_FALSE(jornalSiTef().filter("restricoes=[31;15;25;32;];{VendaNPTC=1};{VendaValorDiferenteHabilitada=1}").isEmpty());
}

}  // namespace
