// The own-card transaction through the simulated transaction program of our own (installed as
// VOVEV.EXE in the station's program folder) and its receipt.
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "partners/cartaoproprio/cartao_proprio.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class CartaoProprio : public ::testing::Test {
protected:
    void SetUp() override {
        EstadoMain& m = frmMain();
        anterior_ = {m.NumeroPDV, m.ColunasECF, m.NomeFantasia, m.PortaECF};
        m.NumeroPDV = 3;
        m.ColunasECF = 40;
        m.NomeFantasia = QStringLiteral("POSTO DEMONSTRACAO");
        m.PortaECF = 0;
        integracaoCartaoProprio() = LeiaIntegracaoCartaoProprio(
            {QStringLiteral("tipo=1"), QStringLiteral("UNIDADE_NEGOCIO=12"), QStringLiteral("DESCRICAO_CARTAO_PROPRIO=Cartao Proprio ")});
        parametros("IP=10.0.0.5\r\nPORTA=9000\r\nVENCIMENTO=10/04/2026\r\n");
        QDir().mkpath(m.PastaPrograma);
        ASSERT_TRUE(QFile::link(QStringLiteral(PDV_CARTAO_PROPRIO_SIMULADO), m.PastaPrograma + QStringLiteral("VOVEV.EXE")));
        linhas_ = {{{QStringLiteral("CARTAO PROPRIO"), Valor::deInteiro(30), QStringLiteral("01/01/2026")},
                    {QStringLiteral(" CARTAO PROPRIO "), Valor::deInteiro(20), {}},
                    {QStringLiteral("DINHEIRO"), Valor::deInteiro(10), {}},
                    {QStringLiteral("cartao proprio"), Valor::deInteiro(5), {}}}};
    }
    void TearDown() override {
        EstadoMain& m = frmMain();
        m.NumeroPDV = anterior_.terminal;
        m.ColunasECF = uint16_t(anterior_.colunas);
        m.NomeFantasia = anterior_.nome;
        m.PortaECF = anterior_.porta;
        integracaoCartaoProprio() = {};
    }
    void parametros(const QByteArray& texto) {
        QFile f(frmMain().PastaDados + QString::fromLatin1(ArquivoParametrosCartaoProprio));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }
    void programa(const QByteArray& ini) {
        QFile f(frmMain().PastaPrograma + QStringLiteral("VOVEV_SIMULADO.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ini);
    }
    QStringList jornal() const {
        QFile f(frmMain().PastaPrograma + QStringLiteral("VOVEV_JORNAL.TXT"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QStringList sobras() const {
        return QDir(frmMain().PastaPrograma).entryList({QStringLiteral("*.TMP"), QStringLiteral("*.RET")}, QDir::Files);
    }
    QStringList vencimentos() const {
        QStringList r;
        for (const LinhaCartaoProprio& l : linhas_) r << l.vencimento;
        return r;
    }

    struct {
        int32_t terminal;
        int colunas;
        QString nome;
        int porta;
    } anterior_;
    EstacaoTemporaria estacao_;
    std::array<LinhaCartaoProprio, 4> linhas_;
};

}  // namespace

// Approved: the rows of the own-card form (as stored, trimmed, compared exactly) take the due
// date; the request carried their sum; the receipt is kept for the coupon.
TEST_F(CartaoProprio, AnApprovedTransactionDatesItsRowsAndKeepsTheReceipt) {
    EXPECT_TRUE(ExecuteTransacaoCartaoProprio(linhas_, 120));
    EXPECT_EQ(vencimentos(), (QStringList{"10/04/2026", "10/04/2026", "", ""}));
    ASSERT_EQ(jornal().size(), 1);
    EXPECT_TRUE(jornal()[0].contains(QStringLiteral("UNIDADE=12;NOME_FANTASIA=POSTO DEMONSTRACAO;VALOR=50,00;NUMERO_CF=120;"
                                                    "NUMERO_ECF=3;ECF_COLUNAS=40;IP=10.0.0.5;PORTA=9000;VENCIMENTO=10/04/2026 = OK")))
        << jornal()[0].toStdString();
    EXPECT_TRUE(sobras().isEmpty());
    const QStringList cupom = LinhasComprovanteCartaoProprio(120, 40);
    ASSERT_EQ(cupom.size(), 15);
    EXPECT_EQ(cupom[0], QStringLiteral("POSTO DEMONSTRACAO"));
    EXPECT_EQ(cupom[3], QStringLiteral("VALOR: R$ 50,00"));
    EXPECT_EQ(cupom[7], QString(40, u'-'));
    const QStringList reimpressao = LinhasComprovanteCartaoProprio(0, 40);
    ASSERT_EQ(reimpressao.size(), 9);
    EXPECT_EQ(reimpressao[0], QString(10, u' ') + QStringLiteral("*** REIMPRESSAO ***") + QString(11, u' '));
    EXPECT_EQ(reimpressao[1], QString(40, u' '));
    EXPECT_EQ(reimpressao.mid(2), cupom.mid(0, 7));
    EXPECT_TRUE(LinhasComprovanteCartaoProprio(121, 40).isEmpty());
}

// Refused, silent or garbled: false with the message, and the rows keep the dates they had.
TEST_F(CartaoProprio, AFailedTransactionLeavesTheRowsAsTheyWere) {
    struct Caso {
        const char* ini;
        const char* inicio;
    };
    const Caso casos[] = {
        {"Resposta=recusa\n", "RESPOSTA DO SERVIDOR PARA A TRANSAÇÃO:\r\rNEGADO\rSALDO INSUFICIENTE"},
        {"Saldo=40,00\n", "RESPOSTA DO SERVIDOR PARA A TRANSAÇÃO:\r\rNEGADO"},
        {"Resposta=silencio\n", "NÃO houve resposta da aplicação para a transação em cartão próprio! Tente novamente!"},
        {"Resposta=lixo\n", "RESPOSTA DO SERVIDOR PARA A TRANSAÇÃO:\r\r"},
    };
    for (const Caso& c : casos) {
        programa(c.ini);
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        EXPECT_FALSE(ExecuteTransacaoCartaoProprio(linhas_, 121)) << c.ini;
        EXPECT_TRUE(operador.pedidos().back().texto.startsWith(QString::fromUtf8(c.inicio)))
            << operador.pedidos().back().texto.toStdString();
        EXPECT_EQ(vencimentos(), (QStringList{"01/01/2026", "", "", ""})) << c.ini;
        EXPECT_TRUE(sobras().isEmpty());
        EXPECT_FALSE(QFile::exists(ArquivoUltimoComprovanteCartaoProprio()));
    }
}

TEST_F(CartaoProprio, BadParametersOrAMissingProgramStopBeforeTheCall) {
    struct Caso {
        const char* parametros;
        bool removaPrograma;
        const char* inicio;
    };
    const Caso casos[] = {
        {"IP=10.0.0.5\r\nPORTA=0\r\nVENCIMENTO=10/04/2026\r\n", false, "Parâmetros inválidos no arquivo \"CARTAO_PROPRIO.INI\""},
        {"IP=10.0.0.5\r\nPORTA=9000\r\nVENCIMENTO=31/02/2026\r\n", false, "Parâmetros inválidos no arquivo"},
        {"IP=10.0.0.5\r\nPORTA=9000\r\n", false, "Arquivo \"CARTAO_PROPRIO.INI\" com parâmetros da comunicação não encontrado em"},
        {"IP=10.0.0.5\r\nPORTA=9000\r\nVENCIMENTO=10/04/2026\r\n", true,
         "ATENÇÃO\r\rSoftware VOVEV.EXE necessário para transações com o cartão próprio NÃO encontrado em"},
    };
    for (const Caso& c : casos) {
        parametros(c.parametros);
        if (c.removaPrograma) QFile::remove(frmMain().PastaPrograma + QStringLiteral("VOVEV.EXE"));
        OperadorRoteirizado operador;
        operador.responda(mrOk);
        EXPECT_FALSE(ExecuteTransacaoCartaoProprio(linhas_, 122));
        EXPECT_TRUE(operador.pedidos().back().texto.startsWith(QString::fromUtf8(c.inicio)))
            << operador.pedidos().back().texto.toStdString();
        EXPECT_TRUE(jornal().isEmpty());
    }
}

TEST_F(CartaoProprio, NothingToDoWithoutTheIntegrationOrAnOwnCardRow) {
    integracaoCartaoProprio().tipo = 2;
    EXPECT_TRUE(ExecuteTransacaoCartaoProprio(linhas_, 120));
    integracaoCartaoProprio().tipo = 1;
    std::array<LinhaCartaoProprio, 4> semCartao = {{{QStringLiteral("DINHEIRO"), Valor::deInteiro(10), {}}}};
    EXPECT_TRUE(ExecuteTransacaoCartaoProprio(semCartao, 120));
    EXPECT_TRUE(jornal().isEmpty());
    EXPECT_EQ(LeiaIntegracaoCartaoProprio({QStringLiteral("TIPO=2"), QStringLiteral("DESCRICAO_CARTAO_PROPRIO=X")}).ligada(), false);
}
