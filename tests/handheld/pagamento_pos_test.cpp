// A fueling paid at a handheld terminal, through our bridge stand-in and its simulated card
// application, with the station's server and automation databases: the card request form, the
// answer recorded once, a refused card, cash with its receipt, and eight terminals at once.
#include "common/calendario.h"
#include "common/codec.h"
#include "common/verificacao.h"
#include "data/automacao/esquema_automacao.h"
#include "data/consulta.h"
#include "customers/registry/manutencao_clientes.h"
#include "data/transacao.h"
#include "handheld/ponte_simulada.h"
#include "handheld/registros_pos.h"
#include "handheld/servidor_pos.h"
#include "registry/clientes/clientes.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "registry/precos/precos_especiais.h"
#include "registry/produtos/produtos.h"
#include "common/texto.h"
#include "common/valores.h"
#include "handheld/precos_bicos_pos.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"

#include "regra_preco_pos.h"

#include <QDateTime>
#include <QEventLoop>
#include "support/espera_teste.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <future>

namespace {

const QByteArray SegredoPagamentos = "segredo-dos-pagamentos";
const QByteArray AgentePagamentos = "Browser_POS-SiTef/B04.01.00/VX690/11223344/x";

class PagamentoPOSTest : public ::testing::Test {
protected:
    void SetUp() override {
        CrieBancosEstacaoTeste(estacao_.pasta());
        if (HasFatalFailure()) return;
        bancoAut_ = estacao_.pasta() + "DATA/BD/PEMUDB_AUT.FDB";
        ASSERT_TRUE(CrieBancoAutomacao(bancoAut_));
        aut_.BancoDados = bancoAut_;
        ASSERT_TRUE(aut_.conecte());
        for (const auto& [indice, codigo, pemu, nome, senha] :
             {std::tuple{1, 12, 1012, QStringLiteral("MARIA.ANA SILVA"), QStringLiteral("4321")},
              std::tuple{2, 34, 1034, QStringLiteral("<B>JOSE</B>"), QStringLiteral("7777")}}) {
            RegFuncionario f;
            f.grave<"INDEXFIELD">(indice);
            f.grave<"CODIGO">(codigo);
            f.grave<"CODIGOPEMU">(pemu);
            f.grave<"NOME">(nome);
            f.grave<"SENHA">(QString::number(ReturnCodigoSenha(senha.toLatin1())));
            ASSERT_EQ(GraveFuncionario(f), 0);
        }
        ponte_ = std::make_unique<PontePOSSimulada>(QHostAddress::LocalHost, 0, SegredoPagamentos);
        ASSERT_TRUE(ponte_->escute());
        ASSERT_TRUE(ponte_->conecteSessoes(estacao_.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB"));
        config_.EnderecoServidorPHP = ponte_->endereco();
        config_.NomeEmpresa = QStringLiteral("POSTO <TESTE>");
        config_.CNPJEmpresa = QStringLiteral("11222333000181");
        config_.FormaPadraoDebito = 20;
        config_.FormaPadraoCredito = 30;
        ASSERT_NO_FATAL_FAILURE(formaDinheiro(7));
    }

    // The station's cash form, priced by the given price group (none of its rules unless a test
    // writes them).
    static void formaDinheiro(int32_t grupo) {
        RegFormaPagamento dinheiro;
        dinheiro.grave<"INDEXFIELD">(1);
        dinheiro.grave<"CODIGOPEMU">(1);
        dinheiro.grave<"DESCRICAO">(QStringLiteral("DINHEIRO"));
        dinheiro.grave<"TIPO">(uint16_t(1));
        dinheiro.grave<"CODTABELAPRECOESPECIAL">(grupo);
        ASSERT_EQ(GraveFormaPagamento(dinheiro), 0);
    }

    void TearDown() override {
        if (servidor_) servidor_->pare();
        aut_.desconecte();
    }

    void inicie() {
        ServidorPOS::Parametros p;
        p.config = config_;
        p.bancoServidor = estacao_.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB";
        p.bancoAutomacao = bancoAut_;
        p.segredoPonte = SegredoPagamentos;
        p.hostsPonte = {QHostAddress(QHostAddress::LocalHost)};
        p.endereco = QHostAddress::LocalHost;
        p.porta = 0;
        p.painel = &painel_;
        servidor_ = std::make_unique<ServidorPOS>(p);
        QString motivo;
        ASSERT_TRUE(servidor_->inicie(motivo)) << motivo.toStdString();
        ponte_->definaServidor(servidor_->porta());
    }

    QString pagina(const QString& caminho, const QByteArray& agente = AgentePagamentos) {
        QNetworkRequest pedido(QUrl(ponte_->endereco() + caminho));
        pedido.setHeader(QNetworkRequest::UserAgentHeader, agente);
        QNetworkReply* r = rede_.get(pedido);
        QEventLoop laco;
        QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
        if (!r->isFinished()) laco.exec();
        const QString html = Codec::deWin1252(r->readAll());
        r->deleteLater();
        return html;
    }

    void aut(const QString& sql) {
        Transacao t(&aut_);
        Consulta q(&aut_, &t);
        q.definaSQL(sql);
        ASSERT_TRUE(q.execute() && t.confirme()) << sql.toStdString() << q.erro().texto().toStdString();
    }
    QString linhaAut(const QString& sql) {
        Transacao t(&aut_);
        Consulta q(&aut_, &t);
        q.definaSQL(sql);
        QStringList l;
        if (!q.abra()) return QStringLiteral("<erro>");
        for (; !q.eof(); q.proximo()) {
            QStringList c;
            for (const QString& n : q.campos()) c << q.campo(n).texto();
            l << c.join('|');
        }
        return l.join('/');
    }

    // A fueling ended `minutosAtras` minutes ago, unpaid.
    void abastecimento(int id, const QString& valor, int minutosAtras = 5) {
        const QDateTime fim = QDateTime::currentDateTime().addSecs(-60 * minutosAtras);
        const int dia = DataToDiaSerial(fim.date().toString(QStringLiteral("dd/MM/yyyy")));
        aut(QStringLiteral("insert into ABASTECIMENTOS (INDEXFIELD, BICO, DATA, HORA, PPL, VOLUME, VALOR, VALOR_PAGO) "
                           "values (%1, '03', %2, %3, 6.17, 2, %4, 0)")
                .arg(id)
                .arg(dia)
                .arg(fim.time().hour() * 60 + fim.time().minute())
                .arg(valor));
    }

    // What the fueling page leaves in the session for the fueling chosen.
    static void Escolhido(const QString& terminal, int id, const QString& valor, const QString& sigla = "GC") {
        const QList<std::pair<QString, QString>> campos{
            {"ABASTECIMENTO_INDEXFIELD", QString::number(id)}, {"ABASTECIMENTO_BICO", "3"},
            {"ABASTECIMENTO_COMBUSTIVEL_SIGLA", sigla},        {"ABASTECIMENTO_VOLUME", "2,000"},
            {"ABASTECIMENTO_PPL", "6,170"},                    {"ABASTECIMENTO_VALOR", valor},
            {"MODALIDADE_PGTO", ""}};
        for (const auto& [campo, v] : campos) Sessao(terminal, campo, v);
    }
    static void Sessao(const QString& terminal, const QString& campo, const QString& valor) {
        RodeNoServidorTeste(QStringLiteral("update or insert into VERUZID_FIELDS (INDEXFIELD, CAMPO, VALOR) values "
                                           "('%1', '%2', '%3') matching (INDEXFIELD, CAMPO)")
                                .arg(terminal, campo, valor));
    }

    // The card request form's fields as the browser sends them to the card script.
    static QString Envio(const QString& html) {
        QStringList campos;
        qsizetype i = 0;
        while ((i = html.indexOf("<input type=\"hidden\" name=\"", i)) >= 0) {
            i += 27;
            const QString nome = html.mid(i, html.indexOf('"', i) - i);
            const qsizetype v = html.indexOf("value=\"", i) + 7;
            campos << nome + '=' + QString::fromLatin1(QUrl::toPercentEncoding(html.mid(v, html.indexOf('"', v) - v)));
        }
        return "getsitef_trn1.php?" + campos.join('&');
    }

    int transacoes() { return LinhaDoServidorTeste("select count(*) from VERUZID_TRANSACOES").toInt(); }

    // The debit card form of fueling 1234 (R$ 12,34), for MARIA logged in on the terminal.
    QString formularioDebito() {
        abastecimento(1234, "12.34");
        EXPECT_TRUE(pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321").contains("MENU PRINCIPAL"));
        Escolhido("127.0.0.1", 1234, "12,34");
        return pagina("veruzid.php/req?action=PGAB_TEFDEB");
    }

    EstacaoTemporaria estacao_;
    QString bancoAut_;
    Conexao aut_;
    ConfigPOS config_;
    std::unique_ptr<PontePOSSimulada> ponte_;
    std::unique_ptr<ServidorPOS> servidor_;
    QNetworkAccessManager rede_;
    PainelPOS painel_;
};

TEST_F(PagamentoPOSTest, AbastecimentoPagoNoDebitoERespostaRepetidaNaoPagaDeNovo) {
    inicie();
    const QString form = formularioDebito();
    EXPECT_TRUE(form.contains("getsitef_trn1.php\" method=\"SITEF\">")) << form.toStdString();
    EXPECT_TRUE(form.contains("<input type=\"hidden\" name=\"VALOR\" value=\"12,34\">"));
    EXPECT_TRUE(form.contains("name=\"TRANS_HAB\" value=\"16;3014\">"));
    EXPECT_TRUE(form.contains(">   = R$    12,34<br>"));
    EXPECT_TRUE(form.contains("name=\"IMP_03\" value=\"POS NS:11223344 RV:0000001\">")) << form.toStdString();
    EXPECT_TRUE(form.contains("name=\"IMP_02\" value=\"AB 1234: 03 GC 2,000Lm3xR$6,170\">"));
    EXPECT_TRUE(form.contains("name=\"IMP_01\" value=\"OP: MARIA.ANA SILVA\">"));
    EXPECT_TRUE(form.contains("<script>document.frmMain.submit();</script>"));
    EXPECT_TRUE(form.contains("VIA DO ESTABELECIMENTO"));

    const QString resultado = pagina(Envio(form));
    EXPECT_TRUE(resultado.contains("> Pagamento de<br>> R$ 12,34<br>> registrado!<br>")) << resultado.toStdString();
    EXPECT_TRUE(resultado.contains("> NSU "));
    EXPECT_EQ(ponte_->ultimoPedidoCartao.value("VALOR"), "12,34");
    const QString linha = LinhaDoServidorTeste(
        "select POS_IP, POS_NUMEROSERIE, TIPO_TRANSACAO, COD_TRANSACAO, VENDEDOR_CODPEMU, FORMA_PGTO, VALOR, "
        "SITEF_CODTRANS, VERUZID_RV_ID from VERUZID_TRANSACOES");
    EXPECT_EQ(linha, "127.0.0.1|11223344|0|1234|1012|20|12,34|1|1");
    EXPECT_EQ(LinhaDoServidorTeste("select VENDEDOR_CODPEMU, COD_ABASTECIMENTO from VERUZID_ULTAB_VEND"), "1012|1234");
    EXPECT_EQ(linhaAut("select SEQ, FORMA_PGTO, VALOR, POS_ID, VERUZID_CODPEMUVEND from ABASTECIMENTOS_PGTO"),
              "1|20|12,34|127.0.0.1|1012");
    EXPECT_EQ(linhaAut("select STATUS, VALOR_PAGO from ABASTECIMENTOS where INDEXFIELD = 1234"), "91100000000000|12,34");
    EXPECT_EQ(linhaAut("select count(*) from VERUZID_TRANSACOES_PEND"), "0");
    // Non-touch terminals store the host NSU and the authorisation crosswise in the fueling's row.
    EXPECT_TRUE(linhaAut("select SITEF_NSU_HOST from ABASTECIMENTOS_PGTO").startsWith("A"));
    EXPECT_EQ(LinhaDoServidorTeste("select count(*) from VERUZID_FIELDS where INDEXFIELD = '127.0.0.1'"), "0");

    // The same answer again, with the fueling put back in the session: nothing more is recorded.
    const QStringList resposta = LinhasDoServidorTeste(
        "select SITEF_NSU_SITEF, SITEF_EMPRESA, SITEF_TERMINAL, SITEF_CODTRANS from VERUZID_TRANSACOES");
    ASSERT_EQ(resposta.size(), 1);
    const QStringList r = resposta[0].split('|');
    // The till's coupon keeps the card network's six-digit NSU; a longer one could not be stored
    // when the till sells the fueling.
    EXPECT_EQ(r[0].size(), 6) << r[0].toStdString();
    const auto repita = [&] {
        for (const auto& [campo, valor] : {std::pair{"SITEF_CODRESP", QStringLiteral("0")}, {"SITEF_NSU_SITEF", r[0]},
                                           {"SITEF_EMPRESA", r[1]}, {"SITEF_TERMINAL", r[2]}, {"SITEF_CODTRANS", r[3]},
                                           {"SITEF_VALOR", QStringLiteral("1234")}})
            Sessao("127.0.0.1", campo, valor);
        return pagina("veruzid.php/req?action=TEF_RESPOSTA_TRN1");
    };
    const QString semAbastecimento = repita();
    EXPECT_TRUE(semAbastecimento.contains("value=\"PGAB_SHOWABAST\"")) << semAbastecimento.toStdString();
    Escolhido("127.0.0.1", 1234, "12,34");
    Sessao("127.0.0.1", "ABASTECIMENTO_VALOR_PAGO", "12,34");
    const QString repetida = repita();
    EXPECT_TRUE(repetida.contains("ja foi registrado!")) << repetida.toStdString();
    EXPECT_EQ(transacoes(), 1);
    EXPECT_EQ(linhaAut("select count(*) from ABASTECIMENTOS_PGTO"), "1");
}

// A stray CRLF and a second request reach the bridge before it answered a card payment: the card
// application runs once, one frame goes to the server, one payment is recorded.
TEST_F(PagamentoPOSTest, PedidoSeguidoDeCRLFEDeOutroAntesDaRespostaEAtendidoUmaVez) {
    inicie();
    const QString form = formularioDebito();
    ASSERT_TRUE(form.contains("name=\"TRANS_HAB\"")) << form.toStdString();
    // A second run of the card application would take the queued refusal.
    ponte_->respostasCartao = {{QStringLiteral("0")}, {QStringLiteral("05")}};
    const int antes = servidor_->requisicoesAtendidas();
    const QByteArray pedido = "GET /" + Envio(form).toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " +
                              AgentePagamentos + "\r\n\r\n";
    QTcpSocket s;
    QByteArray recebido;
    QObject::connect(&s, &QTcpSocket::connected, &s, [&] { s.write(pedido); });
    QObject::connect(&s, &QTcpSocket::readyRead, &s, [&] { recebido += s.readAll(); });
    s.connectToHost(QHostAddress::LocalHost, ponte_->porta());
    // The card application has run and the bridge waits for the server: the rest comes now.
    ASSERT_TRUE(EspereAte([&] { return ponte_->respostasCartao.size() < 2; }));
    s.write("\r\n" + pedido);
    ASSERT_TRUE(EspereAte([&] { return s.state() == QAbstractSocket::UnconnectedState; }, 60000));
    recebido += s.readAll();
    EXPECT_EQ(recebido.count("HTTP/1.1 "), 1) << recebido.toStdString();
    EXPECT_TRUE(recebido.contains("registrado!")) << recebido.toStdString();
    EXPECT_EQ(ponte_->respostasCartao.size(), 1);
    // Once a page asked after it is answered, the server has seen one frame of the payment.
    EXPECT_TRUE(pagina("veruzid.php/req?action=MAIN").contains("</html>"));
    EXPECT_TRUE(EspereAte([&] { return servidor_->requisicoesAtendidas() >= antes + 2; }));
    EXPECT_EQ(servidor_->requisicoesAtendidas(), antes + 2);
    EXPECT_EQ(transacoes(), 1);
    EXPECT_EQ(linhaAut("select count(*) from ABASTECIMENTOS_PGTO"), "1");
}

TEST_F(PagamentoPOSTest, CartaoRecusadoNaoRegistraNada) {
    inicie();
    abastecimento(77, "50");
    pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321");
    Escolhido("127.0.0.1", 77, "50,00");
    ponte_->respostasCartao = {{QStringLiteral("05")}};
    const QString form = pagina("veruzid.php/req?action=PGAB_TEFCRE");
    EXPECT_TRUE(form.contains("name=\"TRANS_HAB\" value=\"30;26\">")) << form.toStdString();
    EXPECT_TRUE(form.contains("value=\"Pagar no CREDITO\""));
    const QString recusa = pagina(Envio(form));
    EXPECT_TRUE(recusa.contains("> Pagamento *NAO*<br>>    realizado!  <br>>  Cod Sitef: 05<br>")) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(QRegularExpression("<pre> +Pagamento \\*NAO\\* +</pre><pre> +realizado! +</pre>")));
    EXPECT_TRUE(recusa.contains("Cod Sitef: 05"));
    EXPECT_EQ(transacoes(), 0);
    EXPECT_EQ(linhaAut("select count(*) from ABASTECIMENTOS_PGTO"), "0");
    EXPECT_EQ(linhaAut("select VALOR_PAGO from ABASTECIMENTOS"), "0");
    // The fueling stays in the session: the attendant tries again, now approved.
    const QString aprovada = pagina(Envio(pagina("veruzid.php/req?action=PGAB_TEFCRE")));
    EXPECT_TRUE(aprovada.contains("> R$ 50,00<br>")) << aprovada.toStdString();
    EXPECT_EQ(LinhaDoServidorTeste("select FORMA_PGTO, SITEF_CODTRANS from VERUZID_TRANSACOES"), "30|2");
}

TEST_F(PagamentoPOSTest, DinheiroComTrocoEValorInsuficiente) {
    inicie();
    abastecimento(1234, "12.34");
    pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321");
    Escolhido("127.0.0.1", 1234, "12,34");
    const QString form = pagina("veruzid.php/req?action=PGAB_DINHEIRO");
    EXPECT_TRUE(form.contains("veruzid.php\"><input type=\"hidden\" name=\"action\" value=\"PGAB_PGDINHEIRO\">"))
        << form.toStdString();
    EXPECT_TRUE(form.contains("name=\"valor_recebido\" data-swex-keymap=\"currency\">"));
    EXPECT_FALSE(form.contains("IMP_"));
    EXPECT_FALSE(form.contains("submit();"));
    const QString pouco = pagina("veruzid.php?action=PGAB_PGDINHEIRO&valor_recebido=1000");
    EXPECT_TRUE(pouco.contains("Valor informado<br>R$ 10,00 e insufici-<br>ente")) << pouco.toStdString();
    EXPECT_TRUE(pouco.contains("value=\"PGAB_DINHEIRO\""));
    EXPECT_EQ(transacoes(), 0);
    const QString pago = pagina("veruzid.php?action=PGAB_PGDINHEIRO&valor_recebido=2000");
    EXPECT_TRUE(pago.contains("PAGAMENTO EM DINHEIRO")) << pago.toStdString();
    EXPECT_TRUE(pago.contains("<pre>      VALOR RECEBIDO    R$    20,00</pre>"));
    EXPECT_TRUE(pago.contains("<pre>      TROCO             R$     7,66</pre>"));
    EXPECT_TRUE(pago.contains("\\barcode 3 3464347600001234"));
    EXPECT_TRUE(pago.contains("POSTO &lt;TESTE&gt;"));
    EXPECT_EQ(linhaAut("select VALOR from ABASTECIMENTOS_PGTO"), "20");
    EXPECT_EQ(LinhaDoServidorTeste("select VALOR from VERUZID_TRANSACOES"), "12,34");
    // The same cash form again finds the session cleared and records nothing.
    EXPECT_TRUE(pagina("veruzid.php?action=PGAB_PGDINHEIRO&valor_recebido=2000").contains("Nenhum valor"));
    EXPECT_EQ(transacoes(), 1);
}

TEST_F(PagamentoPOSTest, ValoresDaSessaoEscapadosEAbastecimentoAntigo) {
    config_.MinutosAbastecimentosTerminados = 60;
    inicie();
    abastecimento(5, "30", 61);
    pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0347777");
    Escolhido("127.0.0.1", 5, "30,00", "<i>G\"C");
    const QString antigo = pagina("veruzid.php/req?action=PGAB_TEFDEB");
    EXPECT_TRUE(antigo.contains("finalizado ha mais 60min) so podera ser recebido em DINHEIRO!")) << antigo.toStdString();
    const QString dinheiro = pagina("veruzid.php/req?action=PGAB_DINHEIRO");
    EXPECT_TRUE(dinheiro.contains("> Bico: 03 - &lt;i&gt;G&quot;C<br>")) << dinheiro.toStdString();
    EXPECT_FALSE(dinheiro.contains("<i>"));
    abastecimento(6, "30", 10);
    Escolhido("127.0.0.1", 6, "30,00", "<i>G\"C");
    const QString cartao = pagina("veruzid.php/req?action=PGAB_TEFDEB");
    EXPECT_TRUE(cartao.contains("value=\"OP: &lt;B&gt;JOSE&lt;/B&gt;\">")) << cartao.toStdString();
    EXPECT_FALSE(cartao.contains("<i>") || cartao.contains("<B>"));
}

// Debit, credit and cash are each priced by their own price group; a fueling the pump tied to a
// payment form keeps its price.
TEST_F(PagamentoPOSTest, PrecoEspecialDeCadaFormaDePagamento) {
    RegProduto gasolina;
    gasolina.grave<"INDEXFIELD">(1);
    gasolina.grave<"CODIGOPEMU">(501);
    gasolina.grave<"TIPO">(uint16_t(1));
    ASSERT_EQ(SaveProdutoComIndices(gasolina), 0);
    RegBico bico;
    bico.grave<"INDEXFIELD">(1);
    bico.grave<"CodigoVenda">(3);
    bico.grave<"CodProduto">(1);
    bico.grave<"Hexa">(QStringLiteral("03"));
    ASSERT_EQ(GraveBico(bico), 0);
    for (const auto& [grupo, tipo, valor] : {std::tuple{5, "VF", "5,000"}, {6, "DP", "10,000"}, {7, "VF", "6,000"}}) {
        GraveRegraPrecoPOS(grupo, 501, tipo, valor);
        if (::testing::Test::HasFatalFailure()) return;
    }
    PrecosEspeciaisPOS precos;
    precos.AtualizePrecosEspeciaisBicos(5, 6);
    ASSERT_EQ(precos.ProdutoDoBico(3), 501);
    config_.PrecoEspecialDebito = 5;
    config_.PrecoEspecialCredito = 6;
    config_.Precos = &precos;
    inicie();
    abastecimento(1234, "12.34");
    pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321");
    struct Caso { const char *acao, *modalidade, *valor, *ppl, *desconto; };
    const Caso casos[] = {
        {"PGAB_TEFDEB", "", "10,00", "5,000", "-2,34"},
        {"PGAB_TEFCRE", "", "11,10", "5,553", "-1,24"},
        {"PGAB_DINHEIRO", "", "12,00", "6,000", "-0,34"},
        {"PGAB_TEFDEB", "DEB", "12,34", "6,170", ""},
        {"PGAB_TEFCRE", "CRE", "12,34", "6,170", ""},
    };
    for (const Caso& c : casos) {
        Escolhido("127.0.0.1", 1234, "12,34");
        Sessao("127.0.0.1", "MODALIDADE_PGTO", c.modalidade);
        const QString form = pagina(QStringLiteral("veruzid.php/req?action=") + c.acao);
        const std::string caso = std::string(c.acao) + "/" + c.modalidade;
        EXPECT_TRUE(form.contains(QStringLiteral(">   = R$") + AlinheTextoDireita(c.valor, 9) + "<br>"))
            << caso << form.toStdString();
        EXPECT_EQ(LinhaDoServidorTeste("select VALOR from VERUZID_FIELDS where INDEXFIELD = '127.0.0.1' and "
                                       "CAMPO = 'ABASTECIMENTO_VALOR_PAGO'"), c.valor) << caso;
        EXPECT_EQ(LinhaDoServidorTeste("select VALOR from VERUZID_FIELDS where INDEXFIELD = '127.0.0.1' and "
                                       "CAMPO = 'ABASTECIMENTO_PPL_PAGO'"), c.ppl) << caso;
        if (*c.desconto) {
            EXPECT_TRUE(form.contains(QStringLiteral(">* Desc.") + AlinheTextoDireita(c.desconto, 9) + "<br>"))
                << caso << form.toStdString();
            EXPECT_FALSE(form.contains("submit();")) << caso;
        } else {
            EXPECT_FALSE(form.contains(">* ")) << caso;
        }
        if (QLatin1String(c.acao) != QLatin1String("PGAB_DINHEIRO")) {
            EXPECT_TRUE(form.contains(QStringLiteral("name=\"VALOR\" value=\"") + c.valor + "\">")) << caso;
        }
    }
    // The cash paid at the cash form's price.
    Escolhido("127.0.0.1", 1234, "12,34");
    pagina("veruzid.php/req?action=PGAB_DINHEIRO");
    EXPECT_TRUE(pagina("veruzid.php?action=PGAB_PGDINHEIRO&valor_recebido=1200").contains("PAGAMENTO EM DINHEIRO"));
    EXPECT_EQ(LinhaDoServidorTeste("select VALOR from VERUZID_TRANSACOES"), "12");
    EXPECT_EQ(linhaAut("select VALOR_PAGO from ABASTECIMENTOS where INDEXFIELD = 1234"), "12");
}

// The card's age limit read as the fuelings listing reads it: 60 minutes when the option is
// missing, none with 0.
TEST_F(PagamentoPOSTest, LimiteDeIdadeDaOpcaoDosAbastecimentos) {
    for (const auto& [opcoes, recusa] : {std::pair{QStringList{}, true},
                                         {QStringList{"VERUZID_LISTARABASTECIMENTOS_TERMINADOS_HA=0"}, false},
                                         {QStringList{"VERUZID_LISTARABASTECIMENTOS_TERMINADOS_HA=-1"}, true}}) {
        config_.MinutosAbastecimentosTerminados = LeiaConfigPOS(opcoes).MinutosAbastecimentosTerminados;
        inicie();
        aut("delete from ABASTECIMENTOS");
        abastecimento(5, "30", 61);
        pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321");
        Escolhido("127.0.0.1", 5, "30,00");
        const QString form = pagina("veruzid.php/req?action=PGAB_TEFDEB");
        EXPECT_EQ(form.contains("finalizado ha mais 60min) so podera ser recebido em DINHEIRO!"), recusa)
            << opcoes.join(' ').toStdString() << form.toStdString();
        EXPECT_EQ(form.contains("name=\"TRANS_HAB\" value=\"16;3014\">"), !recusa) << opcoes.join(' ').toStdString();
        servidor_->pare();
        servidor_.reset();
    }
}

// The automation refuses the fueling's update: neither database keeps any row of the payment.
TEST_F(PagamentoPOSTest, FalhaNaAutomacaoNaoDeixaPagamentoPelaMetade) {
    inicie();
    abastecimento(999, "40");
    aut("CREATE EXCEPTION E_TESTE 'recusado'");
    aut("CREATE TRIGGER T_TESTE FOR ABASTECIMENTOS BEFORE UPDATE AS BEGIN IF (NEW.INDEXFIELD = 999) THEN "
        "EXCEPTION E_TESTE; END");
    pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321");
    Escolhido("127.0.0.1", 999, "40,00");
    const QString falha = pagina(Envio(pagina("veruzid.php/req?action=PGAB_TEFDEB")));
    EXPECT_TRUE(falha.contains("erro ao atribui-lo ao abastecimento! Faca manualmente no PDV (2)!")) << falha.toStdString();
    EXPECT_EQ(transacoes(), 0);
    EXPECT_EQ(LinhaDoServidorTeste("select count(*) from VERUZID_ULTAB_VEND"), "0");
    EXPECT_EQ(linhaAut("select count(*) from ABASTECIMENTOS_PGTO"), "0");
}

// The server refuses to commit a transaction that wrote a transaction row while FALHA_COMMIT has
// a row: the automation's commit, made first, has already gone through.
void FalhaNoCommitDoServidor() {
    RodeNoServidorTeste("CREATE TABLE FALHA_COMMIT (ID INTEGER)");
    RodeNoServidorTeste("CREATE EXCEPTION E_COMMIT 'commit recusado'");
    RodeNoServidorTeste("CREATE TRIGGER T_MARCA FOR VERUZID_TRANSACOES AFTER INSERT AS BEGIN "
                        "RDB$SET_CONTEXT('USER_TRANSACTION', 'TRANSACAO_POS', '1'); END");
    RodeNoServidorTeste("CREATE TRIGGER T_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                        "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TRANSACAO_POS') = '1' AND "
                        "EXISTS (SELECT 1 FROM FALHA_COMMIT)) THEN EXCEPTION E_COMMIT; END");
    RodeNoServidorTeste("INSERT INTO FALHA_COMMIT VALUES (1)");
}

// The server's commit fails after the automation's: the fueling is paid with a pending row, which
// the service's cycle turns into the transaction row once, clearing the answer from the session.
TEST_F(PagamentoPOSTest, CommitDoServidorFalhoCompletadoPeloCiclo) {
    ASSERT_NO_FATAL_FAILURE(FalhaNoCommitDoServidor());
    inicie();
    abastecimento(1234, "12.34");
    pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321");
    Escolhido("127.0.0.1", 1234, "12,34");
    const QString resultado = pagina(Envio(pagina("veruzid.php/req?action=PGAB_TEFDEB")));
    EXPECT_TRUE(resultado.contains("registrado!")) << resultado.toStdString();
    EXPECT_EQ(transacoes(), 0);
    EXPECT_EQ(linhaAut("select STATUS, VALOR_PAGO from ABASTECIMENTOS where INDEXFIELD = 1234"), "91100000000000|12,34");
    EXPECT_EQ(linhaAut("select INDEXFIELD, SEQ, POS_IP, VENDEDOR_CODPEMU, FORMA_PGTO, VALOR, RESPOSTA_CARTAO "
                       "from VERUZID_TRANSACOES_PEND"),
              "1234|1|127.0.0.1|1012|20|12,34|1");
    const QStringList r =
        linhaAut("select SITEF_NSU_SITEF, SITEF_EMPRESA, SITEF_TERMINAL, SITEF_CODTRANS from VERUZID_TRANSACOES_PEND")
            .split('|');
    ASSERT_EQ(r.size(), 4);
    const QString nsu = r[0];

    // The same answer again while its server rows wait: refused, and left in the session.
    Escolhido("127.0.0.1", 1234, "12,34");
    Sessao("127.0.0.1", "ABASTECIMENTO_VALOR_PAGO", "12,34");
    for (const auto& [campo, valor] : {std::pair{"SITEF_CODRESP", QStringLiteral("0")}, {"SITEF_NSU_SITEF", r[0]},
                                       {"SITEF_EMPRESA", r[1]}, {"SITEF_TERMINAL", r[2]}, {"SITEF_CODTRANS", r[3]},
                                       {"SITEF_VALOR", QStringLiteral("1234")}})
        Sessao("127.0.0.1", campo, valor);
    const QString repetida = pagina("veruzid.php/req?action=TEF_RESPOSTA_TRN1");
    EXPECT_TRUE(repetida.contains("ja foi registrado!")) << repetida.toStdString();
    EXPECT_EQ(linhaAut("select count(*) from ABASTECIMENTOS_PGTO"), "1");
    EXPECT_EQ(linhaAut("select count(*) from VERUZID_TRANSACOES_PEND"), "1");
    EXPECT_EQ(LinhaDoServidorTeste("select VALOR from VERUZID_FIELDS where INDEXFIELD = '127.0.0.1' and "
                                   "CAMPO = 'SITEF_NSU_SITEF'"), nsu);

    RodeNoServidorTeste("DELETE FROM FALHA_COMMIT");
    for (int vez = 0; vez < 2; ++vez) {
        std::promise<int> completos;
        servidor_->completePagamentosPendentes([&](int n) { completos.set_value(n); });
        EXPECT_EQ(completos.get_future().get(), vez == 0 ? 1 : 0);
        EXPECT_EQ(LinhaDoServidorTeste("select POS_IP, POS_NUMEROSERIE, TIPO_TRANSACAO, COD_TRANSACAO, "
                                       "VENDEDOR_CODPEMU, FORMA_PGTO, VALOR, VERUZID_RV_ID, SITEF_NSU_SITEF "
                                       "from VERUZID_TRANSACOES"),
                  "127.0.0.1|11223344|0|1234|1012|20|12,34|1|" + nsu)
            << vez;
        EXPECT_EQ(LinhaDoServidorTeste("select VENDEDOR_CODPEMU, COD_ABASTECIMENTO from VERUZID_ULTAB_VEND"), "1012|1234");
        EXPECT_EQ(linhaAut("select count(*) from VERUZID_TRANSACOES_PEND"), "0") << vez;
        EXPECT_EQ(LinhaDoServidorTeste("select count(*) from VERUZID_FIELDS where INDEXFIELD = '127.0.0.1' and "
                                       "CAMPO like 'SITEF%'"), "0");
    }
}

// The server rows of a pending cash payment were committed but its pending row could not be
// removed: the next cycle finds them and only removes the pending row.
TEST_F(PagamentoPOSTest, PendenteJaGravadoNoServidorNaoGravaDeNovo) {
    ASSERT_NO_FATAL_FAILURE(FalhaNoCommitDoServidor());
    inicie();
    abastecimento(1234, "12.34");
    pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321");
    Escolhido("127.0.0.1", 1234, "12,34");
    pagina("veruzid.php/req?action=PGAB_DINHEIRO");
    EXPECT_TRUE(pagina("veruzid.php?action=PGAB_PGDINHEIRO&valor_recebido=2000").contains("PAGAMENTO EM DINHEIRO"));
    EXPECT_EQ(transacoes(), 0);
    EXPECT_EQ(linhaAut("select VALOR, RESPOSTA_CARTAO from VERUZID_TRANSACOES_PEND"), "12,34|0");

    RodeNoServidorTeste("DELETE FROM FALHA_COMMIT");
    aut("CREATE TABLE FALHA_PEND (ID INTEGER)");
    aut("INSERT INTO FALHA_PEND VALUES (1)");
    aut("CREATE EXCEPTION E_PEND 'pendente preso'");
    aut("CREATE TRIGGER T_PEND FOR VERUZID_TRANSACOES_PEND BEFORE DELETE AS BEGIN "
        "IF (EXISTS (SELECT 1 FROM FALHA_PEND)) THEN EXCEPTION E_PEND; END");
    Conexao servidor;
    servidor.BancoDados = estacao_.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB";
    ASSERT_TRUE(servidor.conecte());
    QString erro;
    EXPECT_EQ(CompletePagamentosPendentesPOS(&servidor, &aut_, &erro), 0);
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(transacoes(), 1);
    EXPECT_EQ(linhaAut("select count(*) from VERUZID_TRANSACOES_PEND"), "1");

    aut("DELETE FROM FALHA_PEND");
    EXPECT_EQ(CompletePagamentosPendentesPOS(&servidor, &aut_), 1);
    EXPECT_EQ(CompletePagamentosPendentesPOS(&servidor, &aut_), 0);
    EXPECT_EQ(transacoes(), 1);
    EXPECT_EQ(LinhaDoServidorTeste("select TIPO_TRANSACAO, COD_TRANSACAO, FORMA_PGTO, VALOR from VERUZID_TRANSACOES"),
              "0|1234|1|12,34");
    EXPECT_EQ(linhaAut("select count(*) from VERUZID_TRANSACOES_PEND"), "0");
    servidor.desconecte();
}

// Eight terminals, each from its own loopback address and with its own serial number, pay their
// fuelings at once.
TEST_F(PagamentoPOSTest, OitoTerminaisAoMesmoTempo) {
    inicie();
    constexpr int N = 8;
    struct Terminal {
        QString ip;
        QByteArray agente;
        QTcpSocket* s = nullptr;
        QByteArray resposta;
    };
    std::vector<Terminal> t(N);
    for (int i = 0; i < N; ++i) {
        t[i].ip = QStringLiteral("127.0.0.%1").arg(i + 2);
        t[i].agente = "Browser_POS-SiTef/B04.01.00/VX690/5000000" + QByteArray::number(i) + "/x";
        abastecimento(100 + i, QString::number(10 + i));
    }
    // One round: every terminal sends its request, then all answers are awaited.
    const auto rodada = [&](const std::function<QString(int)>& caminho) {
        int faltam = N;
        QEventLoop laco;
        for (int i = 0; i < N; ++i) {
            Terminal& x = t[size_t(i)];
            x.resposta.clear();
            x.s = new QTcpSocket;
            ASSERT_TRUE(x.s->bind(QHostAddress(x.ip), 0)) << x.ip.toStdString();
            QObject::connect(x.s, &QTcpSocket::readyRead, [&x] { x.resposta += x.s->readAll(); });
            QObject::connect(x.s, &QTcpSocket::disconnected, [&] {
                if (--faltam == 0) laco.quit();
            });
            x.s->connectToHost(QHostAddress::LocalHost, ponte_->porta());
            x.s->write("GET /" + caminho(i).toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " + x.agente +
                       "\r\nConnection: close\r\n\r\n");
        }
        QTimer::singleShot(60000, &laco, &QEventLoop::quit);
        laco.exec();
        for (Terminal& x : t) {
            x.resposta += x.s->readAll();
            delete x.s;
        }
        EXPECT_EQ(faltam, 0);
    };
    rodada([](int) { return QStringLiteral("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321"); });
    for (int i = 0; i < N; ++i) {
        EXPECT_TRUE(t[size_t(i)].resposta.contains("MENU PRINCIPAL")) << i;
        Escolhido(t[size_t(i)].ip, 100 + i, QString::number(10 + i) + ",00");
    }
    rodada([](int) { return QStringLiteral("veruzid.php/req?action=PGAB_TEFDEB"); });
    std::vector<QString> envios;
    for (int i = 0; i < N; ++i) envios.push_back(Envio(Codec::deWin1252(t[size_t(i)].resposta)));
    rodada([&](int i) { return envios[size_t(i)]; });
    for (int i = 0; i < N; ++i)
        EXPECT_TRUE(t[size_t(i)].resposta.contains("registrado!")) << i << t[size_t(i)].resposta.toStdString();
    EXPECT_EQ(transacoes(), N);
    // The server screen's grid: each terminal once with its last action; the payment ended the
    // session, the seller with it.
    const PainelPOS::Estado painel = painel_.estado();
    ASSERT_EQ(painel.linhas.size(), N);
    for (const PainelPOS::Linha& l : painel.linhas) {
        EXPECT_TRUE(l[0].startsWith("127.0.0.")) << l[0].toStdString();
        EXPECT_EQ(l[2], QString());
        EXPECT_EQ(l[3], "TEF_RESPOSTA_TRN1");
    }
    for (int i = 0; i < N; ++i) {
        EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select COD_TRANSACAO, VALOR, POS_NUMEROSERIE from "
                                                      "VERUZID_TRANSACOES where POS_IP = '127.0.0.%1'")
                                           .arg(i + 2)),
                  QStringLiteral("%1|%2|5000000%3").arg(100 + i).arg(10 + i).arg(i));
        EXPECT_EQ(linhaAut(QStringLiteral("select VALOR_PAGO from ABASTECIMENTOS where INDEXFIELD = %1").arg(100 + i)),
                  QString::number(10 + i));
    }
}

// A current-account customer buys on account: the form posts to the account action, the payment
// goes on the customer-voucher form with the debt confession's two copies.
TEST_F(PagamentoPOSTest, CorrentistaCompraNaContaComConfissaoDeDivida) {
    config_.RazaoSocialEmpresa = QStringLiteral("AUTO POSTO TESTE LTDA");
    inicie();
    RegCliente c;
    LimpeRegistroCliente(c);
    c.grave<"INDEXFIELD">(7);
    c.grave<"CODIGOPEMU">(700);
    c.grave<"NOME">(QStringLiteral("TRANSPORTES <SUL>"));
    c.grave<"RAZAOSOCIAL">(QStringLiteral("TRANSPORTES SUL LTDA"));
    c.grave<"CNPJ">(QStringLiteral("11.222.333/0001-81"));
    ASSERT_EQ(SalveIndicesCliente(c), 0);
    RegFormaPagamento vale;
    vale.grave<"INDEXFIELD">(9);
    vale.grave<"CODIGOPEMU">(1000);
    vale.grave<"DESCRICAO">(QStringLiteral("VALE CLIENTE"));
    vale.grave<"TIPO">(uint16_t(7));
    ASSERT_EQ(GraveFormaPagamento(vale), 0);
    abastecimento(1234, "50");
    pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321");
    Escolhido("127.0.0.1", 1234, "50,00");
    Sessao("127.0.0.1", "CORRENTISTA_INDEXFIELD", "7");
    Sessao("127.0.0.1", "CLIENTE_PADRAO", "0");
    Sessao("127.0.0.1", "MODALIDADE_PGTO", "DEB");
    Sessao("127.0.0.1", "CORRENTISTA_PLACA", "ABC1D23");
    Sessao("127.0.0.1", "ABASTECIMENTO_BICO_DESCRICAO", "03 GASOLINA COMUM");
    const QString form = pagina("veruzid.php/req?action=PGAB_TEFDEB");
    EXPECT_TRUE(form.contains("veruzid.php?action=PGAB_PGCORRENTISTA\">")) << form.toStdString();
    EXPECT_TRUE(form.contains("value=\"Efetuar pgto\""));
    EXPECT_FALSE(form.contains("Pagar no DEBITO") || form.contains("IMP_") || form.contains("submit();"));
    const QString pago = pagina("veruzid.php?action=PGAB_PGCORRENTISTA");
    EXPECT_TRUE(pago.contains("> R$ 50,00<br>> registrado!<br>> VALE CLIENTE<br><p>")) << pago.toStdString();
    EXPECT_TRUE(pago.contains("CONFISSAO DE DIVIDA"));
    EXPECT_TRUE(pago.contains("via do estabelecimento") && pago.contains("via do cliente"));
    EXPECT_TRUE(pago.contains("NOME FANTASIA: TRANSPORTES &lt;SUL&gt;"));
    EXPECT_TRUE(pago.contains("PLACA        : ABC1D23"));
    EXPECT_TRUE(pago.contains(QString::fromUtf8("<pre>CINQÜENTA REAIS.    "))) << pago.toStdString();
    EXPECT_TRUE(pago.contains("2,000L/M3 DE GASOLINA COMUM"));
    EXPECT_TRUE(pago.contains("\\barcode 3 3464347700001234"));
    EXPECT_EQ(pago.count("\\barcode"), 1);
    EXPECT_EQ(LinhaDoServidorTeste("select FORMA_PGTO, VALOR from VERUZID_TRANSACOES"), "1000|50");
    EXPECT_EQ(linhaAut("select FORMA_PGTO, VALOR from ABASTECIMENTOS_PGTO"), "1000|50");
    EXPECT_EQ(linhaAut("select PLACA, STATUS from ABASTECIMENTOS"), "|91100000000000");
    // The account form again: the session is gone, nothing is paid twice.
    EXPECT_FALSE(pagina("veruzid.php?action=PGAB_PGCORRENTISTA").contains("registrado!"));
    EXPECT_EQ(transacoes(), 1);
}

// The freight card's form carries the product, fuel, volume and value; a touch-screen terminal
// gets no establishment copy, keeps the host NSU and the authorisation straight and reads the
// refusal as a response code.
TEST_F(PagamentoPOSTest, CartaoFrotaETerminalDeToque) {
    const QByteArray toque = "Browser_POS-SiTef/1.0.0/GPOS700.GETNET-2.1/55667788";
    inicie();
    abastecimento(1234, "12.34");
    pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321", toque);
    Escolhido("127.0.0.1", 1234, "12,34");
    const QString frota = pagina("veruzid.php/req?action=PGAB_TEFFRT", toque);
    EXPECT_TRUE(frota.contains("name=\"TRANS_HAB\" value=\"3020;3022\">")) << frota.toStdString();
    EXPECT_TRUE(frota.contains("name=\"PAR_TRN_1115_1\" value=\"0,GC,2000,1234;\">"));
    EXPECT_TRUE(frota.contains("value=\"Pagar com FROTA\""));
    EXPECT_FALSE(frota.contains("MOD_TRN") || frota.contains("VIA DO ESTABELECIMENTO"));
    ponte_->respostasCartao = {{QStringLiteral("13")}};
    const QString recusa = pagina(Envio(pagina("veruzid.php/req?action=PGAB_TEFDEB", toque)), toque);
    EXPECT_TRUE(recusa.contains("Cod resposta: 13")) << recusa.toStdString();
    EXPECT_FALSE(recusa.contains("<pre>"));
    const QString pago = pagina(Envio(pagina("veruzid.php/req?action=PGAB_TEFDEB", toque)), toque);
    EXPECT_TRUE(pago.contains("registrado!")) << pago.toStdString();
    EXPECT_TRUE(linhaAut("select SITEF_NSU_HOST, SITEF_COD_AUTORIZACAO from ABASTECIMENTOS_PGTO").startsWith("H"));
}

// Answers written straight into the session: approved without an NSU is a refusal; a loose
// amount records only its transaction row, paid by the answer's value in cents or with a comma.
TEST_F(PagamentoPOSTest, RespostaSemNSUEPagamentoAvulso) {
    inicie();
    abastecimento(1234, "12.34");
    pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321");
    Escolhido("127.0.0.1", 1234, "12,34");
    Sessao("127.0.0.1", "ABASTECIMENTO_VALOR_PAGO", "12,34");
    for (const auto& [campo, valor] : {std::pair{"SITEF_CODRESP", "0"}, {"SITEF_NSU_SITEF", ""}, {"SITEF_CODTRANS", "1"},
                                       {"SITEF_VALOR", "1234"}})
        Sessao("127.0.0.1", campo, valor);
    EXPECT_TRUE(pagina("veruzid.php/req?action=TEF_RESPOSTA_TRN1").contains("> Pagamento *NAO*<br>"));
    EXPECT_EQ(transacoes(), 0);

    pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321");
    struct Caso { const char* valor; const char* pago; };
    for (const Caso& c : {Caso{"2500", "25"}, Caso{"7,50", "7,5"}}) {
        pagina("veruzid.php/req?action=MAIN");
        Sessao("127.0.0.1", "AV_PAGAR", "1");
        for (const auto& [campo, valor] : {std::pair{"SITEF_CODRESP", "0"}, {"SITEF_NSU_SITEF", c.valor[0] == '2' ? "501" : "502"},
                                           {"SITEF_CODTRANS", "2"}, {"SITEF_VALOR", c.valor}, {"SITEF_EMPRESA", "1"},
                                           {"SITEF_TERMINAL", "T1"}})
            Sessao("127.0.0.1", campo, valor);
        const QString html = pagina("veruzid.php/req?action=TEF_RESPOSTA_TRN1");
        EXPECT_TRUE(html.contains("registrado!")) << html.toStdString();
        EXPECT_EQ(LinhaDoServidorTeste(QStringLiteral("select TIPO_TRANSACAO, COD_TRANSACAO, VALOR, FORMA_PGTO from "
                                                      "VERUZID_TRANSACOES where SITEF_NSU_SITEF = '%1'")
                                           .arg(c.valor[0] == '2' ? "501" : "502")),
                  QStringLiteral("2|0|%1|30").arg(c.pago));
        pagina("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=0124321");
    }
    EXPECT_EQ(LinhaDoServidorTeste("select count(*) from VERUZID_ULTAB_VEND"), "0");
    EXPECT_EQ(linhaAut("select count(*) from ABASTECIMENTOS_PGTO"), "0");
}

TEST(BandeiraPOS, CodigosDasBandeiras) {
    struct Caso { const char* bandeira; const char* tipo; const char* codigo; };
    const Caso casos[] = {
        {"Visa Electron", "DEB", "20002"}, {"VISA", "CRE", "1"},      {"Mastercard", "DEB", "20001"},
        {"MAESTRO", "CRE", "2"},           {"2", "DEB", "20001"},     {"ELO VISA", "CRE", "31"},
        {"AMEX", "DEB", "AMEX"},           {"amex", "CRE", "4"},      {"HIPERCARD", "DEB", "20037"},
        {"VISA", "DIN", "VISA"},           {"OUTRA", "CRE", "OUTRA"}, {"diners", "CRE", "3"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NormalizeBandeira(c.bandeira, c.tipo), QString::fromLatin1(c.codigo)) << c.bandeira << c.tipo;
}

TEST(FormaCartaoPOS, OperacaoRedeEBandeiraAntesDeRedeEBandeiraAntesDeBandeira) {
    EstacaoTemporaria estacao;
    struct Forma { int indice, pemu, tipo, operacao, rede, bandeira; bool apagada; };
    const Forma formas[] = {
        {1, 501, 4, 0, 7, 1, false},  // brand 1 on another network
        {2, 502, 5, 0, 5, 1, false},  // network 5, brand 1, any operation
        {3, 503, 4, 1, 5, 1, false},  // credit, network 5, brand 1
        {4, 504, 1, 1, 5, 1, false},  // cash: never
        {5, 505, 4, 2, 5, 1, true},   // deleted: never
        {6, 506, 8, 2, 9, 0, false},  // no brand: never
    };
    for (const Forma& f : formas) {
        RegFormaPagamento r;
        r.grave<"INDEXFIELD">(f.indice);
        r.grave<"CODIGOPEMU">(f.pemu);
        r.grave<"DESCRICAO">(QStringLiteral("FORMA %1").arg(f.pemu));
        r.grave<"TIPO">(uint16_t(f.tipo));
        r.grave<"OPERACAO">(uint16_t(f.operacao));
        r.grave<"CODIGOREDECARTAO">(Valor::deInteiro(f.rede));
        r.grave<"CODIGOBANDEIRACARTAO">(Valor::deInteiro(f.bandeira));
        r.grave<"DELETED">(f.apagada);
        ASSERT_EQ(GraveFormaPagamento(r), 0);
    }
    struct Caso { const char* tipo; const char* rede; const char* bandeira; int pemu; };
    const Caso casos[] = {
        {"CRE", "5", "1", 503}, {"cre", "5", "1", 503}, {"DEB", "5", "1", 502}, {"DEB", "7", "1", 501},
        {"DEB", "8", "1", 501}, {"CRE", "5", "VISA", 0}, {"DEB", "9", "0", 0},
    };
    for (const Caso& c : casos) {
        FormaCartaoPOS f;
        EXPECT_EQ(LocalizeFormaPagamentoCartao(c.tipo, c.rede, c.bandeira, f), c.pemu > 0) << c.tipo << c.rede << c.bandeira;
        EXPECT_EQ(f.codigoPemu, c.pemu) << c.tipo << c.rede << c.bandeira;
    }
}

}  // namespace
