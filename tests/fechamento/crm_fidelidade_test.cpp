// The CRM loyalty at the sale's end, against the simulated CRM server: the seller identified by
// code and password, the customer found by CPF, card or e-mail (or in the station's cache when
// the server is down), a fingerprint asked when the server keeps one, and the transaction queued
// with its text and digest.
#include "fechamento_teste.h"

#include "common/arquivo_texto.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/verificacao.h"
#include "coupon/fidelidade_cupom.h"
#include "partners/fidelidade/crm_fidelidade.h"
#include "partners/fidelidade/envio_crm.h"
#include "registry/employees/demo_funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "support/bancos_servidor_teste.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QThread>

namespace {

class CRMFidelidade : public FechamentoTeste {
protected:
    void SetUp() override {
        FechamentoTeste::SetUp();
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelasCRM")) ASSERT_TRUE(TBDVersion::RodePasso(p));
        RodeNoServidorTeste("delete from CRMTRN_MAIN");
        RodeNoServidorTeste("delete from CRM_CACHE");
        RodeNoServidorTeste("delete from CRM_CACHE_CARTBIO");
        pasta_ = frmMain().PastaDados + "CRM_SIMULADO/";
        QDir(pasta_).removeRecursively();
        QDir().mkpath(pasta_);
        GraveArquivoTexto(pasta_ + "CLIENTES.TXT",
                          "52998224725|123456789012|ana@posto.com|ANA CLIENTE|1234.5|55|9|\n"
                          "11144477735|999988887777|bia@posto.com|BIA DIGITAL|10|56|10|POLEGAR:ABCDEF\n");
        servidor_.start(QString::fromUtf8(PDV_CRM_SIMULADO), {"--pasta", pasta_, "--porta", "0"});
        ASSERT_TRUE(servidor_.waitForStarted());
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(pasta_ + "PORTA.TXT") && t.elapsed() < 10000) QThread::msleep(20);
        QStringList porta;
        ASSERT_TRUE(CarregueArquivoTexto(pasta_ + "PORTA.TXT", porta));
        redeFidelidade() = RedeFidelidade{2001, 7, "REDE CRM", "http://127.0.0.1:" + porta.value(0) + "/crm.php?K=1", false};
        // The manager sells with his CPF on file.
        OperadorDemo operador;
        ASSERT_TRUE(CrieFuncionariosDemo(frmMain().PastaPrograma, operador));
        RegPerfilAcessoFuncionario perfil;
        ASSERT_TRUE(ReturnPerfilAcesso_ByIndex(2, perfil));
        perfil.grave<"CPF">(TextoInteiroToValor("39053344705"));
        ASSERT_TRUE(SavePerfilAcesso(perfil));
        tela_.inicie({"REG10.COO:123", QString("REG20.ITEM:1") + QChar(0xFE) + "X"}, TextoToValor("12,5"), {});
    }
    void TearDown() override {
        AguardeEnvioCRM();
        servidor_.kill();
        servidor_.waitForFinished();
        redeFidelidade() = RedeFidelidade();
        frmMain().CartaoFidelidade.clear();
        FechamentoTeste::TearDown();
    }
    void vendedor() {
        tela_.vendedorCodigo = "2";
        tela_.VendedorCodigoExit();
        tela_.senha = "4321";
    }
    // The boxes the form shows, answered: Yes to the questions, Ok to the rest.
    QStringList respondaTudo(int quantos, int resposta = mrYes) {
        auto vistos = std::make_shared<QStringList>();
        for (int i = 0; i < quantos; ++i)
            operador_.conduza(TfrmMyTimerDialog::NomeForma, [vistos, resposta](QDialog& d) {
                auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
                *vistos << dialogo.logica().titulo() + ": " + dialogo.logica().mensagem();
                return dialogo.logica().titulo() == "ATENÇÃO" && dialogo.logica().mensagem() == "Confirma lançamento?"
                           ? resposta
                           : int(mrOk);
            });
        vistos_ = vistos;
        return {};
    }
    QStringList fila() const { return LinhasDoServidorTeste("select NSU, TRN_DATA from CRMTRN_MAIN"); }

    QString pasta_;
    QProcess servidor_;
    TelaCRMFidelidade tela_;
    std::shared_ptr<QStringList> vistos_;
};

}  // namespace

TEST(TransacaoCRM, TheTextEndsWithTheDigestOfWhatCameBefore) {
    DadosTransacaoCRM d;
    d.linhasCupom = {QString("REG10.COO:1") + QChar(0xFE) + "2"};
    d.cartao = "123";
    d.pontos = "12,5";
    d.redeID = 2001;
    d.pdvID = 7;
    d.nsu = "007.1234567.1234567";
    d.vendedorPemu = 1002;
    d.vendedorCPF = "390.533.447-05";
    d.vendedorNome = "GERENTE DEMO";
    const QString corpo = "REG10.COO:1|2\r\nREG01.NUMERO_CARTAO:123\r\nREG01.PONTOS_TOTAL:12,5\r\nREG01.CPF:\r\n"
                          "REG01.CARTAO_AUX:\r\nREG01.EMAIL:\r\nREG00.REDE_ID:2001\r\nREG00.PDV_ID:7\r\n"
                          "REG00.NSU:007.1234567.1234567\r\nREG00.TIPO_TRN:0\r\nREG00.VENDEDOR_PEMU:1002\r\n"
                          "REG00.VENDEDOR_CPF:39053344705\r\nREG00.VENDEDOR_NOME:GERENTE DEMO\r\n";
    EXPECT_EQ(TextoTransacaoCRM(d), corpo + "MD5:" + MD5Texto(corpo).toLower() + "\r\n");
    EXPECT_EQ(NSUFidelidade(7, "12345671234567"), "007.1234567.1234567");
}

// A CPF and an e-mail typed: only the CPF is asked for; the server's customer fills the form,
// goes to the cache, and the confirmed transaction is queued.
TEST_F(CRMFidelidade, TheCustomerFoundByCPFIsQueuedAfterTheConfirmation) {
    vendedor();
    EXPECT_EQ(tela_.vendedorNome, "GERENTE DEMO");
    tela_.cpf = "529.982.247-25";
    tela_.email = "outro@posto.com";
    respondaTudo(2);
    ASSERT_TRUE(tela_.Consulte());
    EXPECT_TRUE(tela_.registrado());
    EXPECT_EQ(tela_.nomeCliente, "ANA CLIENTE");
    EXPECT_EQ(tela_.email, "ana@posto.com");
    EXPECT_EQ(tela_.saldo, "1.234,5");
    EXPECT_EQ(*vistos_, (QStringList{"ATENÇÃO: Confirma lançamento?",
                                     "Transação efetivada: Transação " + tela_.nsu + " registrada COM sucesso!"}));
    const QStringList f = fila();
    ASSERT_EQ(f.size(), 1);
    EXPECT_TRUE(f[0].startsWith(tela_.nsu + "|REG10.COO:123\r\nREG20.ITEM:1|X\r\n")) << f[0].toStdString();
    EXPECT_TRUE(f[0].contains("REG00.VENDEDOR_CPF:39053344705\r\n"));
    EXPECT_EQ(LinhasDoServidorTeste("select CARTAO_ID, NOME, CPFCNPJ from CRM_CACHE"),
              QStringList{"55|ANA CLIENTE|52998224725"});
    esperadas_ = mensagens();
}

// The server answering a look-up by CPF with another customer's record: nothing of that record is
// taken (name, CPF, balance, cache); the operator is told and the look-up counts as unanswered.
TEST_F(CRMFidelidade, AnotherCustomersRecordIsNoAnswer) {
    GraveArquivoTexto(pasta_ + "FALHAS.INI", "OutroCliente=S\n");
    vendedor();
    tela_.cpf = "529.982.247-25";
    operador_.responda(mrOk);
    respondaTudo(2);
    tela_.Consulte();
    EXPECT_NE(tela_.nomeCliente, "BIA DIGITAL");
    EXPECT_NE(tela_.saldo, "10,0");
    EXPECT_EQ(tela_.saldo, "OFF-LINE");
    EXPECT_EQ(ReturnSoDigitos(tela_.cpf), "52998224725");
    EXPECT_TRUE(LinhasDoServidorTeste("select CARTAO_ID from CRM_CACHE").isEmpty());
    EXPECT_TRUE(mensagens().contains("O servidor do programa de fidelidade respondeu com outro cliente! Por favor, tente novamente!"));
    esperadas_ = mensagens();
}

// The server down: the balance reads OFF-LINE and the cached customer is taken; a customer the
// server keeps a fingerprint of is registered only once the finger on the reader matches.
TEST_F(CRMFidelidade, OfflineFromTheCacheAndTheFingerprintAsked) {
    vendedor();
    tela_.cartao = "999988887777";
    respondaTudo(2, mrNo);  // the fingerprint box, then "Biometrias não conferem": No
    EXPECT_FALSE(tela_.Consulte());
    EXPECT_FALSE(tela_.registrado());
    EXPECT_TRUE(tela_.botoesHabilitados);
    EXPECT_TRUE(fila().isEmpty());
    EXPECT_EQ(vistos_->value(1).section(':', 0, 0), "Biometrias não conferem");

    const QString leitor = frmMain().PastaDados + "LEITOR_BIOMETRICO_SIMULADO/";
    QDir().mkpath(leitor);
    GraveArquivoTexto(leitor + "DEDO.TXT", "ABCDEF");
    servidor_.kill();
    servidor_.waitForFinished();
    tela_.cartao = "999988887777";
    operador_.responda(mrOk);  // no answer from the server
    respondaTudo(3);
    ASSERT_TRUE(tela_.Consulte());
    EXPECT_EQ(tela_.saldo, "OFF-LINE");
    EXPECT_EQ(tela_.nomeCliente, "BIA DIGITAL");
    EXPECT_EQ(fila().size(), 1);
    EXPECT_TRUE(mensagens().contains("Não houve resposta do servidor para esta requisição! Por favor, tente novamente!"));
    esperadas_ = mensagens();
}

// Refusals keep the dialog open and queue nothing: no seller, a wrong password, nothing to
// find the customer by (a card shorter than 12 is dropped).
TEST_F(CRMFidelidade, RefusalsQueueNothing) {
    const struct {
        bool vendedor;
        const char* senha;
        const char* cartao;
        const char* mensagem;
    } casos[] = {
        {false, "", "", "ATENÇÃO\r\rIdentifique-se, informando seu código e senha, ANTES de avançar!"},
        {true, "9999", "", "ATENÇÃO\r\rSenha do(a) vendedor(a) INVÁLIDA! Tente novamente!"},
        {true, "4321", "12345678901", "ATENÇÃO\r\rInforme algum dado para identificação do cliente"},
    };
    for (const auto& c : casos) {
        TelaCRMFidelidade t;
        t.inicie({"REG10.COO:1"}, TextoToValor("1"), {});
        if (c.vendedor) {
            t.vendedorCodigo = "2";
            t.VendedorCodigoExit();
        }
        t.senha = c.senha;
        t.cartao = c.cartao;
        respondaTudo(1);
        EXPECT_FALSE(t.Consulte()) << c.mensagem;
        EXPECT_TRUE(t.botoesHabilitados);
        EXPECT_TRUE(vistos_->value(0).endsWith(QString::fromUtf8(c.mensagem))) << vistos_->value(0).toStdString();
    }
    EXPECT_TRUE(fila().isEmpty());
    // A sale without points shows nothing.
    QStringList linhas{"x"};
    EXPECT_FALSE(IdentifiqueClienteCRM(999999, linhas, 0, {}));
    EXPECT_TRUE(linhas.isEmpty());
    esperadas_ = mensagens();
}
