// The cashback partner's settings: the back office's options, the environment BEBLUE.ON chooses
// with its address and key kept to the owner, and the screen's checks before anything is sent.
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "coupon/abertura_cupom.h"
#include "partners/cashback/opcoes_beblue.h"
#include "partners/cashback/tela_beblue.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(OpcoesBeBlue, TheOptionsAreReadFromTheBackOfficeLines) {
    const OpcoesBeBlue o = LeiaOpcoesBeBlue({" OP96_BeBlue_Ativo=T ", "OP96_BeBlue_CodigoDoEstabelecimentoStoreKey=LOJA 7",
                                             "OP96_BeBlue_FormaPagamento_Cashback=96"});
    EXPECT_TRUE(o.Ativo);
    EXPECT_EQ(o.StoreKey, "LOJA 7");
    EXPECT_EQ(o.FormaCashback, 96);
    EXPECT_FALSE(LeiaOpcoesBeBlue({"OP96_BeBlue_Ativo=F"}).Ativo);
    EXPECT_EQ(LeiaOpcoesBeBlue({"OP96_BeBlue_CodigoDoEstabelecimentoStoreKey=" + QString(120, 'K')}).StoreKey.size(), 100);
}

// Only a check-lined file turns the programme on, and never in a stand-alone run.
TEST(OpcoesBeBlue, TheFileMustPassItsCheck) {
    EstacaoTemporaria estacao;
    const QString arquivo = caminho(frmMain().PastaDados, QString::fromLatin1(ArquivoOpcoesBeBlue));
    ASSERT_TRUE(SalveListaComControle({"OP96_BeBlue_Ativo=T"}, arquivo, ConstantesVerificacao::ListaOpcoesP1,
                                      ConstantesVerificacao::ListaOpcoesP2));
    EXPECT_TRUE(CarregueOpcoesBeBlue());
    EXPECT_FALSE(CarregueOpcoesBeBlue(true));
    estacao.escreva("DATA/WC6169096.PEMU", "OP96_BeBlue_Ativo=T\r\n");
    EXPECT_FALSE(CarregueOpcoesBeBlue());
    opcoesBeBlue() = OpcoesBeBlue();
}

// The data update takes a checked file and loads it; a file that fails its check leaves the
// options the till had.
TEST(OpcoesBeBlue, TheDataUpdateTakesOnlyACheckedFile) {
    EstacaoTemporaria estacao;
    const QString exportacao = caminho(estacao.pasta(), "EXPORTACAO");
    QDir().mkpath(exportacao);
    ASSERT_TRUE(SalveListaComControle({"OP96_BeBlue_Ativo=T", "OP96_BeBlue_FormaPagamento_Cashback=96"},
                                      caminho(exportacao, QString::fromLatin1(ArquivoOpcoesBeBlue)),
                                      ConstantesVerificacao::ListaOpcoesP1, ConstantesVerificacao::ListaOpcoesP2));
    EXPECT_TRUE(AtualizeOpcoesBeBlue(exportacao));
    EXPECT_TRUE(opcoesBeBlue().Ativo);
    EXPECT_EQ(opcoesBeBlue().FormaCashback, 96);
    EXPECT_TRUE(CarregueOpcoesBeBlue()) << "the data folder keeps the file for the next start";
    estacao.escreva("EXPORTACAO/WC6169096.PEMU", "OP96_BeBlue_Ativo=F\r\n");
    EXPECT_FALSE(AtualizeOpcoesBeBlue(exportacao));
    EXPECT_TRUE(opcoesBeBlue().Ativo);
    EXPECT_TRUE(CarregueOpcoesBeBlue());
    opcoesBeBlue() = OpcoesBeBlue();
}

TEST(OpcoesBeBlue, TheMarkerChoosesTheEnvironment) {
    EstacaoTemporaria estacao;
    estacao.escreva("BEBLUE.INI", "[PRODUCAO]\nURL=https://producao.exemplo\nAPIKEY=P\n"
                                  "[HOMOLOGACAO]\nURL=https://homologacao.exemplo/\nAPIKEY=H\n");
    const struct {
        const char* marcador;  // nullptr: no BEBLUE.ON
        bool homologacao;
    } casos[] = {{nullptr, false}, {"PRODUCAO\r\n", false}, {"producao", false}, {"", true}, {"TESTE\n", true}};
    for (const auto& c : casos) {
        QFile::remove(caminho(estacao.pasta(), "BEBLUE.ON"));
        if (c.marcador) estacao.escreva("BEBLUE.ON", c.marcador);
        const EnderecoBeBlue e = EnderecoServidorBeBlue(frmMain().PastaPrograma);
        EXPECT_EQ(e.homologacao, c.homologacao) << (c.marcador ? c.marcador : "(none)");
        EXPECT_EQ(e.url, c.homologacao ? "https://homologacao.exemplo/" : "https://producao.exemplo/");
        EXPECT_EQ(e.apiKey, c.homologacao ? "H" : "P");
    }
    // The key is a secret: the file is left to its owner.
    EXPECT_EQ(QFile::permissions(caminho(estacao.pasta(), "BEBLUE.INI")) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

// The redemption page refuses what it cannot send, each told and its field focused.
TEST(OpcoesBeBlue, TheRedemptionPageRefusesABadCPFOrPassword) {
    EstacaoTemporaria estacao;
    opcoesBeBlue().Ativo = true;
    configAberturaCupom().ParceiroCashbackAtivo = true;
    const struct {
        const char* cpf;
        const char* senha;
        const char* mensagem;
        TelaBeBlue::Campo foco;
    } casos[] = {
        {"52998224724", "1234", "CPF do cliente inválido. Verifique", TelaBeBlue::Campo::ResgateCPF},
        {"52998224725", "0", "Senha do cliente inválida. Verifique", TelaBeBlue::Campo::ResgateSenha},
        {"52998224725", "ABC", "Senha do cliente inválida. Verifique", TelaBeBlue::Campo::ResgateSenha},
        {"52998224725", "", "Senha do cliente inválida. Verifique", TelaBeBlue::Campo::ResgateSenha},
    };
    for (const auto& c : casos) {
        OperadorRoteirizado operador;
        QString mensagem;
        operador.conduza(TfrmMyTimerDialog::NomeForma, [&mensagem](QDialog& d) {
            mensagem = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
            return int(mrOk);
        });
        TelaBeBlue t(TelaBeBlue::Modo::Resgate);
        t.edtResgatePontos_CPF = QString::fromLatin1(c.cpf);
        t.edtResgatePontos_Senha = QString::fromLatin1(c.senha);
        t.btnGoClick();
        EXPECT_EQ(mensagem, QString::fromUtf8(c.mensagem)) << c.senha;
        EXPECT_EQ(t.foco, c.foco);
        EXPECT_FALSE(t.fechado());
    }
    opcoesBeBlue() = OpcoesBeBlue();
    configAberturaCupom().ParceiroCashbackAtivo = false;
}

// With the programme off neither page stays open, and both operations answer false.
TEST(OpcoesBeBlue, WithTheProgrammeOffNothingIsShown) {
    OperadorRoteirizado operador;  // any form shown would fail the test
    QString vendedor = "x", cliente = "y";
    EXPECT_FALSE(IdentifiqueClienteBeBlue(0, 0, vendedor, cliente));
    EXPECT_TRUE(vendedor.isEmpty() && cliente.isEmpty());
    RegCupom c;
    c.grave<"NUMERO_COO">(10);
    EXPECT_FALSE(PagueComBeBlue(c, Valor::deInteiro(5), 1, 13));
}
