// The demonstration station serves handheld terminals: its PDV server's page service, reached
// through our bridge stand-in, lets the demo operator pay a fueling of the demo pumps by card.
#include "app/estacao_demo.h"
#include "app/frmmain.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "pumps/area_abastecimentos.h"
#include "pumps/forms/frmvendas_listavisualabastecimentos.h"
#include "sales/frmvendas_main.h"
#include "sales/tela_vendas.h"
#include "support/operador_roteirizado.h"
#include "common/codec.h"
#include "common/estado.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "demo_teste.h"
#include "handheld/demo_pos.h"
#include "handheld/ponte_simulada.h"
#include "handheld/servico_pos.h"
#include "common/config_ini.h"
#include "common/opcoes_retaguarda.h"
#include "pdvserver/servidor_main.h"
#include "pdvserver/servidor_programa.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"
#include "handheld/servico_pos_estacao.h"
#include "support/estacao_temporaria.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTableWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class TerminaisDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CrieEstacaoDemo(estacao_.pasta()));
        ASSERT_TRUE(principal_.Inicie(estacao_.pasta(), {}).continuar);
    }
    void TearDown() override {
        if (servidor_) servidor_->pare();
        EncerreProgramaDemo(principal_);
    }

    // The service and the bridge on ports of their own, the bridge's address as the pages name it.
    void ligueServicoEPonte(ServidorPOS::Parametros p) {
        QString motivo;
        p.endereco = QHostAddress::LocalHost;
        p.porta = 0;
        servidor_ = std::make_unique<ServidorPOS>(p);
        ASSERT_TRUE(servidor_->inicie(motivo)) << motivo.toStdString();
        ponte_ = std::make_unique<PontePOSSimulada>(QHostAddress::LocalHost, servidor_->porta(), p.segredoPonte);
        ASSERT_TRUE(ponte_->escute());
        ASSERT_TRUE(ponte_->conecteSessoes(p.bancoServidor, p.usuarioBanco, p.senhaBanco));
    }

    QString pagina(const QString& caminho) {
        QNetworkRequest pedido(QUrl(ponte_->endereco() + caminho));
        pedido.setHeader(QNetworkRequest::UserAgentHeader, "Browser_POS-SiTef/B04.01.00/VX690/11223344/x");
        QNetworkReply* r = rede_.get(pedido);
        QEventLoop laco;
        QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
        if (!r->isFinished()) laco.exec();
        const QString html = Codec::deWin1252(r->readAll());
        r->deleteLater();
        return html;
    }
    QString automacao(const QString& sql) {
        Conexao c;
        c.BancoDados = estacao_.pasta() + "AUTOMACAO/DATA/PEMUDB_AUT.FDB";
        if (!c.conecte()) return QStringLiteral("<sem conexão>");
        Transacao t(&c);
        Consulta q(&c, &t);
        q.definaSQL(sql);
        QStringList linhas;
        if (!q.abra()) return QStringLiteral("<erro>");
        for (; !q.eof(); q.proximo()) {
            QStringList campos;
            for (const QString& n : q.campos()) campos << q.campo(n).texto().trimmed();
            linhas << campos.join('|');
        }
        return linhas.join('/');
    }

    EstacaoTemporaria estacao_;
    OperadorRoteirizado operador_;
    TfrmMain principal_;
    std::unique_ptr<ServidorPOS> servidor_;
    std::unique_ptr<PontePOSSimulada> ponte_;
    QNetworkAccessManager rede_;
};

TEST_F(TerminaisDemoTest, OperadorPagaNoCartaoUmAbastecimentoDaDemonstracao) {
    ASSERT_TRUE(ServicoPOSConfigurado()) << "the demo names the terminals' bridge";
    ServidorPOS::Parametros p;
    QString motivo;
    ASSERT_TRUE(ParametrosPOSEstacao(p, motivo)) << motivo.toStdString();
    EXPECT_EQ(p.config.EnderecoServidorPHP, QLatin1String(EnderecoPonteDemo));
    EXPECT_EQ(p.mensagemServicoInativo, QString()) << "the demo's card forms are set";
    AtualizePrecosPOSEstacao();
    ligueServicoEPonte(p);
    if (HasFatalFailure()) return;

    // OPERADOR DEMO, code 1, password 1234 (kept protected by the till), or his card on the
    // bridge's card reader, as the README says.
    EXPECT_TRUE(pagina("getsitef_cartao.php?CARTAO=9935220100000001").contains("MENU PRINCIPAL"));
    const QString menu = pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0011234");
    ASSERT_TRUE(menu.contains("MENU PRINCIPAL")) << menu.toStdString();
    const QString bico = pagina("veruzid.php/req?action=PGAB_SHOWABAST_BICO&NUMERO_BICO=1");
    ASSERT_TRUE(bico.contains("> Bico: 01 - ")) << bico.toStdString();
    // A desktop browser lays the page out as the terminal does: each action a line of its own.
    EXPECT_TRUE(bico.contains("<style>a{display:block}")) << bico.left(200).toStdString();
    const QString id = automacao("select first 1 INDEXFIELD from ABASTECIMENTOS where BICO = '01' order by INDEXFIELD desc");
    const QString form = pagina("veruzid.php/req?action=PGAB_TEFDEB");
    ASSERT_TRUE(form.contains("getsitef_trn1.php")) << form.toStdString();
    // What the terminal's browser posts to the card script.
    QStringList campos;
    qsizetype i = 0;
    while ((i = form.indexOf("<input type=\"hidden\" name=\"", i)) >= 0) {
        i += 27;
        const QString nome = form.mid(i, form.indexOf('"', i) - i);
        const qsizetype v = form.indexOf("value=\"", i) + 7;
        campos << nome + '=' + QString::fromLatin1(QUrl::toPercentEncoding(form.mid(v, form.indexOf('"', v) - v)));
    }
    const QString pago = pagina("getsitef_trn1.php?" + campos.join('&'));
    EXPECT_TRUE(pago.contains("> R$ 231,96<br>> registrado!<br>> CARTAO DEBITO<br>")) << pago.toStdString();
    EXPECT_EQ(automacao("select VALOR_PAGO, PDV_SELECAO from ABASTECIMENTOS where INDEXFIELD = " + id), "231,96|0");
    EXPECT_EQ(automacao("select FORMA_PGTO, VALOR from ABASTECIMENTOS_PGTO where INDEXFIELD = " + id), "3|231,96");

    // The till sells the fueling with the terminal's payment carried into the sale.
    RegCaixaTotal turno;
    const int32_t chave = AbraTurnoPistaDemo();
    ASSERT_GT(chave, 0);
    ASSERT_TRUE(LeiaCaixaTotal(chave, turno));
    servicosCaixa().AbraTelaVendas(turno, QStringLiteral("PISTA"), {}, {}, 0);
    std::unique_ptr<TfrmVendas_Main> vendas(frmVendas_Main());
    ASSERT_NE(vendas, nullptr);
    TfrmVendas_ListaVisualAbastecimentos* lista = vendas->findChild<AreaAbastecimentos*>()->lista();
    int linha = -1;
    for (size_t l = 0; l < lista->logica().linhas.size(); ++l)
        if (QString::number(lista->logica().linhas[l].indexfield()) == id) linha = int(l);
    ASSERT_GE(linha, 0) << "the paid fueling is offered for its sale";
    // The payment screen opens on the terminal's payment (the coupon's closing is left to the
    // sales tests; here the cashier goes back).
    QStringList formas, valores;
    operador_.conduza(QStringLiteral("TfrmVendas_Pgto"), [&](QDialog&) {
        formas = vendas->logica().PagamentosPOS_Formas;
        valores = vendas->logica().PagamentosPOS_Valores;
        return 0;
    });
    emit lista->grade()->cellDoubleClicked(linha, 0);
    EXPECT_EQ(formas, QStringList{"3"});
    EXPECT_EQ(valores, QStringList{"231,96"});
}

// "Pgto abastecimento" of the main menu finds the demo operator's fuelings: the demo pumps'
// fuelings were made by him.
TEST_F(TerminaisDemoTest, PgtoAbastecimentoFindsTheDemoOperatorsFuelings) {
    ServidorPOS::Parametros p;
    QString motivo;
    ASSERT_TRUE(ParametrosPOSEstacao(p, motivo)) << motivo.toStdString();
    AtualizePrecosPOSEstacao();
    ligueServicoEPonte(p);
    if (HasFatalFailure()) return;
    const QString menu = pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0011234");
    ASSERT_TRUE(menu.contains("action=main_pgab")) << menu.toStdString();
    const QString meus = pagina("veruzid.php/req?action=main_pgab");
    EXPECT_TRUE(meus.contains("PGTO ABASTECIMENTO") || meus.contains("PGAB_SEL_AB")) << meus.toStdString();
    EXPECT_FALSE(meus.contains("nenhum")) << meus.toStdString();
}

// The sales the till leaves to the terminals go on two forms of their own, never the card forms a
// terminal's payment is recorded with: otherwise a paid line would still read as waiting.
TEST_F(TerminaisDemoTest, CuponsDeixadosAosTerminaisTemFormasProprias) {
    const ConfigPOS c = LeiaConfigPOS(LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU")));
    EXPECT_EQ(c.PgtoCupomDebito, FormaDemoPOSDebito);
    EXPECT_EQ(c.PgtoCupomCredito, FormaDemoPOSCredito);
    for (const int32_t codigo : {c.PgtoCupomDebito, c.PgtoCupomCredito}) {
        EXPECT_NE(codigo, c.FormaPadraoDebito);
        EXPECT_NE(codigo, c.FormaPadraoCredito);
        // In the station's own forms file (record index = code).
        RegFormaPagamento f;
        ASSERT_GE(LeiaPorChave(estacao_.pasta() + "DATA/FORMASPG.DAT", codigo, f), 0) << codigo;
        EXPECT_EQ(f.leia<"CODIGOPEMU">(), codigo);
        EXPECT_EQ(f.leia<"COMUNICACAO">(), 0) << "no card transaction at the till";
    }
}

// The terminals' price changes per payment form are live in the demo station.
TEST_F(TerminaisDemoTest, PrecosPorFormaDePagamentoLigados) {
    EXPECT_TRUE(LeiaConfigPOS(LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU"))).PrecoDiferenciado);
}

// The terminals' port held by another program: the server screen's log names the port and why,
// once however often the minute's check tries again, and says so when the port opens after all.
TEST_F(TerminaisDemoTest, APortHeldByAnotherProgramIsToldOnTheServerScreenOnce) {
    QTcpServer outro;
    ASSERT_TRUE(outro.listen(QHostAddress::Any, 0));
    const QString porta = QString::number(outro.serverPort());
    ASSERT_TRUE(GraveChaveINI(ArquivoConfigINI(), QStringLiteral("PDV Server"), QStringLiteral("PortaPOS"), porta));
    ServidorMain servidor(CondicoesServidorEstacao());
    ASSERT_TRUE(servidor.agenda().condicoes().PaginasPOS);
    InstaleServicosServidor(servidor);
    const QString falha = QString::fromUtf8("Servidor dos POSs (terminais) não iniciado: a porta TCP ") + porta +
                          QString::fromUtf8(" já está em uso por outro programa");
    const auto vezes = [&servidor](const QString& texto) {
        return std::count_if(servidor.log().begin(), servidor.log().end(),
                             [&texto](const QString& l) { return l.endsWith(texto); });
    };
    servidor.servicos().InicieServicoPOS();
    EXPECT_EQ(vezes(falha), 1) << servidor.log().join('\n').toStdString();
    servidor.servicos().VerifiqueServicoPOS();
    servidor.servicos().VerifiqueServicoPOS();
    EXPECT_EQ(vezes(falha), 1) << "a retry failing the same way is not told again";
    outro.close();
    servidor.servicos().VerifiqueServicoPOS();
    EXPECT_EQ(vezes(QString::fromUtf8("Servidor dos POSs (terminais) iniciado na porta TCP ") + porta), 1)
        << servidor.log().join('\n').toStdString();
    EXPECT_EQ(PainelPOSEstacao().estado().porta, porta);
    PareServicoPOSEstacao();
}

}  // namespace
