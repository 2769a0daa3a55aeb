// A fueling paid by card from a real browser posing as a terminal: Debian's headless chromium
// with a terminal's user agent follows the card request form, which submits itself, to our bridge
// stand-in's simulated card application and shows the result page.
#include "navegador_teste.h"
#include "common/calendario.h"
#include "common/verificacao.h"
#include "data/automacao/esquema_automacao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "handheld/ponte_simulada.h"
#include "handheld/servidor_pos.h"
#include "registry/employees/funcionarios.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"

#include <QDateTime>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray SegredoNavegadorPagamento = "segredo-do-navegador-pagamento";
const QString AgenteVX690 = QStringLiteral("Browser_POS-SiTef/B04.01.00/VX690/11223344/x");

class NavegadorPagamentoTest : public ::testing::Test {
protected:
    void SetUp() override {
        chromium_ = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        ASSERT_FALSE(chromium_.isEmpty()) << "chromium (scripts/packages.txt) is not installed";
        CrieBancosEstacaoTeste(estacao_.pasta());
        if (HasFatalFailure()) return;
        const QString automacao = estacao_.pasta() + "DATA/BD/PEMUDB_AUT.FDB";
        ASSERT_TRUE(CrieBancoAutomacao(automacao));
        aut_.BancoDados = automacao;
        ASSERT_TRUE(aut_.conecte());
        RegFuncionario f;
        f.grave<"INDEXFIELD">(1);
        f.grave<"CODIGO">(12);
        f.grave<"CODIGOPEMU">(1012);
        f.grave<"NOME">(QStringLiteral("MARIA.ANA SILVA"));
        f.grave<"SENHA">(QString::number(ReturnCodigoSenha("4321")));
        ASSERT_EQ(GraveFuncionario(f), 0);
        ponte_ = std::make_unique<PontePOSSimulada>(QHostAddress::LocalHost, 0, SegredoNavegadorPagamento);
        ASSERT_TRUE(ponte_->escute());
        ASSERT_TRUE(ponte_->conecteSessoes(estacao_.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB"));
        ServidorPOS::Parametros p;
        p.config.EnderecoServidorPHP = ponte_->endereco();
        p.config.NomeEmpresa = QStringLiteral("POSTO DO TESTE");
        p.config.FormaPadraoDebito = 20;
        p.bancoServidor = estacao_.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB";
        p.bancoAutomacao = automacao;
        p.segredoPonte = SegredoNavegadorPagamento;
        p.hostsPonte = {QHostAddress(QHostAddress::LocalHost)};
        p.endereco = QHostAddress::LocalHost;
        p.porta = 0;
        servidor_ = std::make_unique<ServidorPOS>(p);
        QString motivo;
        ASSERT_TRUE(servidor_->inicie(motivo)) << motivo.toStdString();
        ponte_->definaServidor(servidor_->porta());
    }
    void TearDown() override {
        if (servidor_) servidor_->pare();
        aut_.desconecte();
    }

    // The DOM once the browser has loaded the page and followed what the page submits itself.
    QString dom(const QString& caminho) {
        return DomNavegador(perfil_.path(), AgenteVX690, ponte_->endereco() + caminho, true);
    }

    QString aut(const QString& sql) {
        Transacao t(&aut_);
        Consulta q(&aut_, &t);
        q.definaSQL(sql);
        if (sql.startsWith("select")) {
            if (!q.abra() || q.eof()) return QStringLiteral("<nenhum>");
            QStringList c;
            for (const QString& n : q.campos()) c << q.campo(n).texto();
            return c.join('|');
        }
        EXPECT_TRUE(q.execute() && t.confirme()) << sql.toStdString();
        return {};
    }

    void escolha(int id, const QString& valor) {
        const QDateTime fim = QDateTime::currentDateTime().addSecs(-300);
        aut(QStringLiteral("insert into ABASTECIMENTOS (INDEXFIELD, BICO, DATA, HORA, PPL, VOLUME, VALOR, VALOR_PAGO) "
                           "values (%1, '02', %2, %3, 5.5, 4, %4, 0)")
                .arg(id)
                .arg(DataToDiaSerial(fim.date().toString(QStringLiteral("dd/MM/yyyy"))))
                .arg(fim.time().hour() * 60 + fim.time().minute())
                .arg(QString(valor).replace(',', '.')));
        const QList<std::pair<QString, QString>> campos{
            {"ABASTECIMENTO_INDEXFIELD", QString::number(id)}, {"ABASTECIMENTO_BICO", "2"},
            {"ABASTECIMENTO_COMBUSTIVEL_SIGLA", "GA"},         {"ABASTECIMENTO_VOLUME", "4,000"},
            {"ABASTECIMENTO_PPL", "5,500"},                    {"ABASTECIMENTO_VALOR", valor}};
        for (const auto& [campo, v] : campos) sessao(campo, v);
    }
    static void sessao(const QString& campo, const QString& valor) {
        RodeNoServidorTeste(QStringLiteral("update or insert into VERUZID_FIELDS (INDEXFIELD, CAMPO, VALOR) values "
                                           "('127.0.0.1', '%1', '%2') matching (INDEXFIELD, CAMPO)")
                                .arg(campo, valor));
    }

    QString chromium_;
    EstacaoTemporaria estacao_;
    Conexao aut_;
    QTemporaryDir perfil_;
    std::unique_ptr<PontePOSSimulada> ponte_;
    std::unique_ptr<ServidorPOS> servidor_;
};

TEST_F(NavegadorPagamentoTest, AbastecimentoPagoNoCartaoRespostaRepetidaECartaoRecusado) {
    EXPECT_TRUE(dom("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321").contains("MENU PRINCIPAL"));
    // Refused first: nothing is recorded and the fueling stays chosen.
    escolha(4321, "22,00");
    ponte_->respostasCartao = {{QStringLiteral("51")}};
    const QString recusa = dom("veruzid.php/req?action=PGAB_TEFDEB");
    EXPECT_TRUE(recusa.contains("Pagamento *NAO*")) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains("Cod Sitef: 51"));
    EXPECT_EQ(ponte_->ultimoPedidoCartao.value("VALOR"), "22,00");
    EXPECT_EQ(LinhaDoServidorTeste("select count(*) from VERUZID_TRANSACOES"), "0");
    EXPECT_EQ(aut("select VALOR_PAGO, STATUS from ABASTECIMENTOS"), "0|00000000000000");

    // Approved: the card request form submits itself, the result page shows the payment.
    const QString pago = dom("veruzid.php/req?action=PGAB_TEFDEB");
    EXPECT_TRUE(pago.contains("R$ 22,00")) << pago.toStdString();
    EXPECT_TRUE(pago.contains("registrado!"));
    EXPECT_TRUE(pago.contains("Finalizar"));
    EXPECT_EQ(LinhaDoServidorTeste("select COD_TRANSACAO, VALOR, FORMA_PGTO from VERUZID_TRANSACOES"), "4321|22|20");
    EXPECT_EQ(aut("select VALOR_PAGO, STATUS from ABASTECIMENTOS"), "22|91100000000000");
    EXPECT_EQ(aut("select count(*) from ABASTECIMENTOS_PGTO"), "1");

    // The same answer replayed, even with the fueling put back in the session: nothing changes.
    const QStringList r =
        LinhaDoServidorTeste("select SITEF_NSU_SITEF, SITEF_EMPRESA, SITEF_TERMINAL from VERUZID_TRANSACOES").split('|');
    ASSERT_EQ(r.size(), 3);
    escolha(4322, "22,00");
    sessao("ABASTECIMENTO_INDEXFIELD", "4321");
    sessao("ABASTECIMENTO_VALOR_PAGO", "22,00");
    for (const auto& [campo, valor] : {std::pair{"SITEF_CODRESP", QStringLiteral("0")}, {"SITEF_NSU_SITEF", r[0]},
                                       {"SITEF_EMPRESA", r[1]}, {"SITEF_TERMINAL", r[2]}, {"SITEF_CODTRANS", QStringLiteral("1")},
                                       {"SITEF_VALOR", QStringLiteral("2200")}})
        sessao(campo, valor);
    const QString repetida = dom("veruzid.php/req?action=TEF_RESPOSTA_TRN1");
    EXPECT_TRUE(repetida.contains("ja foi registrado!")) << repetida.toStdString();
    EXPECT_EQ(LinhaDoServidorTeste("select count(*) from VERUZID_TRANSACOES"), "1");
    EXPECT_EQ(aut("select count(*) from ABASTECIMENTOS_PGTO"), "1");
}

}  // namespace
