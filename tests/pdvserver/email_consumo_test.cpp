// The customer e-mail pass against our mail relay over STARTTLS: each coupon's mail carries its
// XML, PDF, statement and record file, its HTML escapes what comes from data; a coupon is marked
// mailed only once the relay accepted its mail, so a relay that fails and recovers still gets
// every coupon exactly once.
#include "email_consumo_teste.h"

#include "pdvserver/email/cliente_smtp.h"
#include "pdvserver/email/fila_email.h"
#include "pdvserver/email/opcoes_email.h"
#include "common/lista_controle.h"
#include "common/verificacao.h"
#include "pdvserver/email/thr_envio_email.h"
#include "data/records/registros_ordenados.h"
#include "data/regs_flags.h"
#include "registry/cheques/arquivo_cheques.h"
#include "registry/clientes/clientes.h"
#include "registry/formas/formas_pagamento.h"

#include <QElapsedTimer>
#include <QSet>

namespace {

using namespace email_teste;

class EmailConsumo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        estacao_ = new EstacaoTemporaria;
        CrieBancosEstacaoTeste(estacao_->pasta());
    }
    static void TearDownTestSuite() {
        delete estacao_;
        estacao_ = nullptr;
    }
    void SetUp() override {
        EstadoMain& e = frmMain();
        e.NomeFantasia = QStringLiteral("POSTO <SOL> & LUA");
        e.CNPJ = QStringLiteral("12.345.678/0001-95");
        e.InscricaoEstadual = QStringLiteral("111222333444");
        e.Logradouro = QStringLiteral("AV. BRASIL, 100");
        e.Bairro = QStringLiteral("CENTRO");
        e.Cidade = QStringLiteral("SAO PAULO");
        e.UF = QStringLiteral("SP");
        pastaEmail_ = estacao_->pasta() + QStringLiteral("PEMU/MAIL/");
        QDir(pastaEmail_).removeRecursively();
        QDir().mkpath(pastaEmail_ + QStringLiteral("FAIL"));
        QDir().mkpath(pastaEmail_ + QStringLiteral("SUCCESS"));
        RodeNoServidorTeste(QStringLiteral("delete from DFE_MAIN"));
        RodeNoServidorTeste(QStringLiteral("delete from CUPOM_PGTO"));
        RodeNoServidorTeste(QStringLiteral("delete from CUPOM_MAIN"));
        relay_ = std::make_unique<Relay>(estacao_->pasta() + QStringLiteral("SMTP/"));
        conexao_ = BD().FB_ObterNovaConexaoSERVER();
        ASSERT_TRUE(conexao_ && conexao_->conectada());
    }
    void TearDown() override {
        conexao_.reset();
        relay_.reset();
    }

    OpcoesEmail opcoes() const {
        OpcoesEmail o;
        o.Ativo = true;
        o.Servidor = QStringLiteral("localhost");
        o.Porta = relay_->porta();
        o.STARTTLS = true;
        o.Autenticar = true;
        o.Remetente = QStringLiteral("posto@exemplo.com.br");
        o.Usuario = QStringLiteral("posto");
        o.Senha = QStringLiteral("segredo");
        o.CertificadosConfiaveis = {relay_->certificado()};
        return o;
    }
    ResultadoEnvioEmail passe() {
        ServicosEnvioEmail s;
        s.emailCliente = EmailCliente;
        return EnvioEmailsConsumo(*conexao_, opcoes(), pastaEmail_, s).EnvieEmailsConsumo(QDate::currentDate());
    }

    // A coupon of customer `cliente` with its NFC-e (model 55: an NF-e), whose QR code link carries
    // quotes and brackets.
    void insiraCupom(int chave, int cliente, int modelo = 65) {
        DFeTeste::NFCe n;
        n.numero = chave;
        const QString chaveAcesso = n.chaveDoDocumento();
        QString xml = n.xml();
        if (modelo == 55) xml.replace(QStringLiteral("<mod>65</mod>"), QStringLiteral("<mod>55</mod>"));
        xml.replace(QStringLiteral("</NFe>"),
                    QStringLiteral("<infNFeSupl><qrCode><![CDATA[https://nfce.exemplo/qrcode?p=") + chaveAcesso +
                        QStringLiteral("|2|2|1|ABC&x=\"><script>]]></qrCode></infNFeSupl></NFe>"));
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral(
            "insert into CUPOM_MAIN (INDEXFIELD, SERVER_FLUSH, DATA, HORA, NUMERO_COO, NUMERO_CCF, CLIENTE_COD, CLIENTE_CODPEMU, "
            "CLIENTE_NOME, CPFCNPJ, TOTAL, NUMERO_SERIE_ECF) values (:K, 0, :D, 630, :K, 65, 1, :C, :N, '12345678909', 10, 'NFCE')"));
        q->parametro("K", chave);
        q->parametro("D", ReturnDiaSerialHoje());
        q->parametro("C", cliente);
        q->parametro("N", QStringLiteral("JOÃO <B>"));
        ASSERT_TRUE(BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) << q->erro().texto().toStdString();
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral(
            "insert into DFE_MAIN (INDEXFIELD, INDEXFIELD_CUPOM_MAIN, MODELO, SERIE, NUMERONF, STATUS, SOLICITACAO_ESTACAO, "
            "SOLICITACAO_DATAHORA, TP_EMIS, XML_PEDIDO, XML_RETORNO, CHAVE_ACESSO) values (:K, :K, :M, 1, :K, 100, 'PDV01', "
            "current_timestamp, 1, :X, :X, :CH)"));
        q->parametro("K", chave);
        q->parametro("M", modelo);
        q->parametro("X", xml.toUtf8());
        q->parametro("CH", chaveAcesso);
        ASSERT_TRUE(BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) << q->erro().texto().toStdString();
    }
    static int marcados() {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("select count(*) as N from CUPOM_MAIN where SERVER_FLUSH = 1"));
        return q->abra() ? q->campo("N").inteiro() : -1;
    }

    static EstacaoTemporaria* estacao_;
    QString pastaEmail_;
    std::unique_ptr<Relay> relay_;
    ConexaoPtr conexao_;
};
EstacaoTemporaria* EmailConsumo::estacao_ = nullptr;

TEST_F(EmailConsumo, EachCouponsMailCarriesItsDocumentAndFilesAndEscapesItsData) {
    insiraCupom(1, 1);
    insiraCupom(2, 2);
    insiraCupom(3, 50);  // a customer without an address: never mailed, never marked
    const ResultadoEnvioEmail r = passe();
    EXPECT_EQ(r.enfileirados, 2);
    EXPECT_EQ(r.enviados, 2);
    EXPECT_EQ(marcados(), 2);
    const QJsonArray emails = LeiaEmails(relay_->pasta());
    ASSERT_EQ(emails.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject m = emails[i].toObject();
        EXPECT_EQ(m["para"].toString(), QStringLiteral("cliente%1@exemplo.com.br").arg(i + 1));
        EXPECT_EQ(m["assunto"].toString(), QStringLiteral("CONSUMO | POSTO <SOL> & LUA | SAO PAULO/SP"));
        const QString html = m["html"].toString();
        EXPECT_TRUE(html.contains(QStringLiteral("POSTO &lt;SOL&gt; &amp; LUA (SAO PAULO/SP)"))) << html.toStdString();
        EXPECT_FALSE(html.contains(QStringLiteral("<SOL>")));
        EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
        EXPECT_TRUE(html.contains(QStringLiteral("|2|2|1|ABC&amp;x=&quot;&gt;&lt;script&gt;\">NFCe</a>"))) << html.toStdString();
        QStringList nomes;
        for (const QJsonValue& a : m["anexos"].toArray()) {
            const QJsonObject o = a.toObject();
            nomes << o["nome"].toString();
            EXPECT_GT(o["tamanho"].toInt(), 0) << o["nome"].toString().toStdString();
            if (o["nome"].toString().endsWith(QStringLiteral(".PDF"))) {
                EXPECT_EQ(o["tipo"].toString(), QStringLiteral("application/pdf"));
                EXPECT_EQ(o["inicio"].toString(), QStringLiteral("%PDF-"));
            }
            if (o["nome"].toString().endsWith(QStringLiteral(".XML"))) EXPECT_EQ(o["inicio"].toString(), QStringLiteral("<?xml"));
        }
        ASSERT_EQ(nomes.size(), 4) << nomes.join(u',').toStdString();
        EXPECT_TRUE(nomes[0].endsWith(QStringLiteral(".XML")));
        EXPECT_EQ(nomes[1], QStringLiteral("12345678000195_65_NFCE_%1.PEMU").arg(i + 1));
        EXPECT_EQ(nomes[2], QStringLiteral("12345678000195_65_NFCE_%1.TXT").arg(i + 1));
        EXPECT_TRUE(nomes[3].startsWith(QStringLiteral("DaNFe_")) && nomes[3].endsWith(QStringLiteral(".PDF")));
    }
    // the attachments went with the mail; the queue's files are filed as sent
    EXPECT_TRUE(QDir(pastaEmail_).entryList(QDir::Files).isEmpty()) << QDir(pastaEmail_).entryList(QDir::Files).join(u',').toStdString();
    EXPECT_EQ(QDir(pastaEmail_ + QStringLiteral("SUCCESS")).entryList({QStringLiteral("*.h")}, QDir::Files).size(), 2);
    // a second pass finds nothing new to send
    EXPECT_EQ(passe().enviados, 0);
    EXPECT_EQ(LeiaEmails(relay_->pasta()).size(), 2);
}

TEST_F(EmailConsumo, OneHundredCouponsAreEachMailedOnceWhileTheRelayFailsAndRecovers) {
    for (int k = 1; k <= 100; ++k) insiraCupom(k, 1 + k % 9);
    relay_->marque("FALHAS.ON", "30");  // the first 30 mails refused
    ResultadoEnvioEmail r = passe();
    EXPECT_EQ(r.enviados, 70);
    EXPECT_EQ(r.falhas, 30);
    EXPECT_EQ(marcados(), 70);
    relay_->marque("FALHA.ON");  // then the relay refuses everything for a while
    r = passe();
    EXPECT_EQ(r.enviados, 0);
    EXPECT_EQ(r.falhas, 30);
    relay_->desmarque("FALHA.ON");
    r = passe();
    EXPECT_EQ(r.enviados, 30);
    EXPECT_EQ(marcados(), 100);
    EXPECT_EQ(passe().enfileirados, 0);

    const QJsonArray emails = LeiaEmails(relay_->pasta());
    QMap<QString, int> vezes;
    for (const QJsonValue& e : emails)
        for (const QJsonValue& a : e.toObject()["anexos"].toArray())
            if (a.toObject()["nome"].toString().endsWith(QStringLiteral(".TXT"))) ++vezes[a.toObject()["nome"].toString()];
    EXPECT_EQ(emails.size(), 100);
    EXPECT_EQ(vezes.size(), 100);
    for (auto i = vezes.cbegin(); i != vezes.cend(); ++i) EXPECT_EQ(i.value(), 1) << i.key().toStdString();
}

TEST_F(EmailConsumo, AMailRefusedForGoodIsGivenUpWhileOneRefusedForAWhileIsTriedAgain) {
    insiraCupom(1, 1);
    relay_->marque("LOGIN_RECUSADO.ON");  // the account's trouble: tried again
    ResultadoEnvioEmail r = passe();
    EXPECT_EQ(r.falhas, 1);
    EXPECT_EQ(r.recusados, 0);
    EXPECT_EQ(marcados(), 0);
    relay_->desmarque("LOGIN_RECUSADO.ON");
    relay_->marque("RECUSA_DESTINATARIO.ON");  // the recipient does not exist: given up
    r = passe();
    EXPECT_EQ(r.falhas, 1);
    EXPECT_EQ(r.recusados, 1);
    EXPECT_EQ(marcados(), 1);
    relay_->desmarque("RECUSA_DESTINATARIO.ON");
    EXPECT_EQ(passe().enfileirados, 0);
    EXPECT_EQ(LeiaEmails(relay_->pasta()).size(), 0);
    EXPECT_EQ(QDir(pastaEmail_ + QStringLiteral("FAIL")).entryList({QStringLiteral("*.h")}, QDir::Files).size(), 2);
}

TEST_F(EmailConsumo, TheClientNeverSendsInClearNorToARelayItCannotTrust) {
    EmailSMTP email;
    email.remetente = QStringLiteral("posto@exemplo.com.br");
    email.destinatario = QStringLiteral("cliente1@exemplo.com.br");
    email.assunto = QStringLiteral("teste");
    email.corpoHtml = QStringLiteral("<p>oi</p>");
    const struct {
        const char* caso;
        std::function<void(ContaSMTP&)> ajuste;
        bool enviado;
        const char* mensagem;
    } casos[] = {
        {"trusted relay over STARTTLS", [](ContaSMTP&) {}, true, "250 mensagem"},
        {"relay certificate not trusted", [](ContaSMTP& c) { c.certificadosConfiaveis.clear(); }, false, "falha no TLS"},
        {"wrong password", [](ContaSMTP& c) { c.senha = QStringLiteral("errada"); }, false, "535"},
        {"address with a line break", [](ContaSMTP&) {}, false, "endereço de e-mail inválido"},
    };
    for (const auto& c : casos) {
        ContaSMTP conta = ContaDasOpcoes(opcoes());
        c.ajuste(conta);
        EmailSMTP e = email;
        if (QByteArray(c.caso).startsWith("address")) e.destinatario = QStringLiteral("a@b.com\r\nRCPT TO:<x@y.com>");
        QString mensagem;
        EXPECT_EQ(EnvieEmailSMTP(conta, e, mensagem), c.enviado) << c.caso << ": " << mensagem.toStdString();
        EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.mensagem))) << c.caso << ": " << mensagem.toStdString();
    }
    // the relay's journal: no command but EHLO and STARTTLS before the encryption
    QFile diario(relay_->pasta() + QStringLiteral("SMTP.LOG"));
    ASSERT_TRUE(diario.open(QIODevice::ReadOnly));
    bool cifrado = false;
    for (const QByteArray& l : diario.readAll().split('\n')) {
        if (l.contains("(TLS)")) cifrado = true;
        if (l.contains(" C: ") && !cifrado) {
            EXPECT_TRUE(l.contains("C: EHLO") || l.contains("C: STARTTLS") || l.contains("C: QUIT")) << l.toStdString();
        }
        if (l.contains("C: QUIT")) cifrado = false;
    }
}

TEST_F(EmailConsumo, RepliesSentInClearWithTheAnswerToSTARTTLSAreRefused) {
    relay_->marque("FORA_DE_ORDEM.ON");
    relay_->marque("FALHA.ON");
    EmailSMTP email;
    email.remetente = QStringLiteral("posto@exemplo.com.br");
    email.destinatario = QStringLiteral("cliente1@exemplo.com.br");
    email.assunto = QStringLiteral("teste");
    email.corpoHtml = QStringLiteral("<p>oi</p>");
    QString mensagem;
    bool permanente = true;
    EXPECT_FALSE(EnvieEmailSMTP(ContaDasOpcoes(opcoes()), email, mensagem, &permanente)) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("fora de ordem"))) << mensagem.toStdString();
    EXPECT_FALSE(mensagem.contains(QStringLiteral("injected"))) << mensagem.toStdString();
    EXPECT_FALSE(permanente);
    // nothing past the STARTTLS went to the relay
    QFile diario(relay_->pasta() + QStringLiteral("SMTP.LOG"));
    ASSERT_TRUE(diario.open(QIODevice::ReadOnly));
    const QByteArray texto = diario.readAll();
    EXPECT_FALSE(texto.contains("C: MAIL")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("C: AUTH")) << texto.toStdString();

    // the coupon of such a pass is not marked mailed
    insiraCupom(1, 1);
    passe();
    EXPECT_EQ(marcados(), 0);
}

// A port is a number from 1 to 65535: the option file's other numbers are refused with a message,
// and the client never cuts one into another port.
TEST_F(EmailConsumo, APortOutsideOneTo65535IsRefusedWithAMessage) {
    const QString pasta = estacao_->pasta() + QStringLiteral("OPCOES_EMAIL/");
    QDir().mkpath(pasta);
    const auto grave = [&](const QString& porta) {
        const QStringList linhas{"T", "localhost", porta, "T", "posto@exemplo.com.br", "posto",
                                 EmbaralheTexto(QStringLiteral("segredo"), 3), "", "T", "ATIVAR_EMAIL_CONSUMOSPDV=T",
                                 "LIMITE_DIAS_ENVIO_EMAIL=2"};
        QStringList cifradas;
        ASSERT_TRUE(CriptografeLinhas(linhas, cifradas, 40));
        ASSERT_TRUE(SalveListaComControle(cifradas, pasta + QLatin1String(ArquivoOpcoesEmail), 4, 15));
    };
    for (const char* porta : {"70000", "0", "-25", "65536", "vinte"}) {
        SCOPED_TRACE(porta);
        grave(QLatin1String(porta));
        OpcoesEmail o;
        QString erro;
        EXPECT_FALSE(CarregueOpcoesEmail(pasta, o, &erro));
        EXPECT_TRUE(erro.contains(QStringLiteral("entre 1 e 65535"))) << erro.toStdString();
        EXPECT_FALSE(o.Ativo);
        EXPECT_EQ(o.Porta, 0);
    }
    grave(QStringLiteral("65535"));
    OpcoesEmail o;
    QString erro;
    EXPECT_TRUE(CarregueOpcoesEmail(pasta, o, &erro)) << erro.toStdString();
    EXPECT_EQ(o.Porta, 65535);
    o.Porta = 70000;
    EXPECT_FALSE(SalveOpcoesEmail(pasta, o));

    // the relay's port plus 65536 is not the relay
    EmailSMTP email;
    email.remetente = QStringLiteral("posto@exemplo.com.br");
    email.destinatario = QStringLiteral("cliente1@exemplo.com.br");
    email.assunto = QStringLiteral("teste");
    email.corpoHtml = QStringLiteral("<p>oi</p>");
    ContaSMTP conta = ContaDasOpcoes(opcoes());
    conta.porta = relay_->porta() + 65536;
    QString mensagem;
    EXPECT_FALSE(EnvieEmailSMTP(conta, email, mensagem)) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("porta inválida"))) << mensagem.toStdString();
}

TEST_F(EmailConsumo, ThePassRunsOnTheMailThreadAndSendsOnlyFromThere) {
    insiraCupom(1, 1);
    std::atomic<quintptr> threadPasse{0};
    Thr_Envio_Email::Parametros p;
    p.opcoes = opcoes();
    p.pastaEmail = pastaEmail_;
    p.servicos.emailCliente = [&](int codigo) {
        threadPasse = reinterpret_cast<quintptr>(QThread::currentThreadId());
        return EmailCliente(codigo);
    };
    p.intervaloMs = 60000;
    Thr_Envio_Email thread(std::move(p));
    thread.start();
    QElapsedTimer t;
    t.start();
    while (marcados() < 1 && t.elapsed() < 20000) QThread::msleep(20);
    EXPECT_EQ(marcados(), 1);
    EXPECT_NE(threadPasse.load(), reinterpret_cast<quintptr>(QThread::currentThreadId()));
    EXPECT_NE(threadPasse.load(), quintptr(0));
}

TEST_F(EmailConsumo, TheRecordFileTellsTheCustomersFlagAndTheChequeThatPaid) {
    // customer 1 on file with its biometrics flag, customer 2 without; form 5 a cheque, form 6 cash
    for (const auto& [indice, biometria] : {std::pair{1, true}, std::pair{2, false}}) {
        RegCliente cliente;
        LimpeRegistroCliente(cliente);
        cliente.grave<"INDEXFIELD">(indice);
        cliente.grave<"CODIGO">(Valor::deInteiro(100 + indice));
        cliente.grave<"NOME">(QStringLiteral("CLIENTE %1").arg(indice));
        cliente.grave<"BIOMETRIA">(biometria);
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoClientes(), cliente, true), 0);
    }
    for (const auto& [indice, codigo, descricao, tipo] :
         {std::tuple{5, 21, "CHEQUE A VISTA", 2}, std::tuple{6, 22, "DINHEIRO", 1}}) {
        RegFormaPagamento f;
        LimpeRegistroFormaPagamento(f);
        f.grave<"INDEXFIELD">(indice);
        f.grave<"CODIGOID">(codigo);
        f.grave<"DESCRICAO">(QString::fromLatin1(descricao));
        f.grave<"TIPO">(tipo);
        ASSERT_EQ(GraveFormaPagamento(f), 0);
    }
    QFile::remove(ArquivoCheques());
    RegChequePDV cheque;
    cheque.grave<"CODIGO">(ProximoCodigoCheque());
    cheque.grave<"CHAVE_DOCUMENTO">(1);
    cheque.grave<"FORMA_PAGAMENTO">(5);
    cheque.grave<"VALOR">(Valor::deInteiro(10));
    cheque.grave<"CPFCNPJ">(Valor::deInteiro(52998224725));
    cheque.grave<"NOME">(QStringLiteral("MARIA DA SILVA"));
    cheque.grave<"CHAVE_CHEQUE">(MonteChaveCheque(1, 1234, 56789, 123));
    ASSERT_EQ(GraveCheque(cheque), ResultadoGravacaoCheque::Ok);

    insiraCupom(1, 1);
    insiraCupom(2, 2);
    RodeNoServidorTeste(QStringLiteral("update CUPOM_MAIN set CLIENTE_COD = 2 where INDEXFIELD = 2"));
    RodeNoServidorTeste(QStringLiteral("insert into CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, DATA_DEPOSITO, VALOR) "
                                    "values (1, 1, 5, 0, 0, 10)"));
    RodeNoServidorTeste(QStringLiteral("insert into CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, DATA_DEPOSITO, VALOR) "
                                    "values (2, 1, 6, 0, 0, 10)"));
    EXPECT_EQ(passe().enviados, 2);

    const struct {
        int cupom;
        const char* cliente;
        const char* pagamento;
    } esperados[] = {
        {1, "|3|12345678909|S|JOÃO <B>|0||||",
         "|7|21|CHEQUE A VISTA|10,00|CPF: 52998224725, BANCO: 001, AGÊNCIA: 1234, C/C: 0000056789, CHEQUE: 000123, NOME: MARIA DA SILVA|"},
        {2, "|3|12345678909|N|JOÃO <B>|0||||", "|7|22|DINHEIRO|10,00||"},
    };
    const QJsonArray emails = LeiaEmails(relay_->pasta());
    ASSERT_EQ(emails.size(), 2);
    for (const auto& e : esperados) {
        QString texto;
        for (const QJsonValue& a : emails[e.cupom - 1].toObject()["anexos"].toArray())
            if (a.toObject()["nome"].toString().endsWith(QStringLiteral(".PEMU"))) texto = a.toObject()["texto"].toString();
        const QStringList linhas = texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(linhas.size(), 4) << texto.toStdString();
        EXPECT_EQ(linhas[1], QString::fromUtf8(e.cliente)) << e.cupom;
        EXPECT_EQ(linhas[3], QString::fromUtf8(e.pagamento)) << e.cupom;
    }
}

TEST_F(EmailConsumo, AnNFeIsMailedWithTheFullDANFEWhenTheStationPrintsItAsPDF) {
    const struct {
        bool impressaoPDF;
        bool danfeCompleto;  // the full DANFE titles its PDF with the key; the receipt text has no title
    } casos[] = {{true, true}, {false, false}};
    int chave = 0;
    for (const auto& c : casos) {
        frmMain().ImpressaoPDF = c.impressaoPDF;
        insiraCupom(++chave, 1, 55);
        EXPECT_EQ(passe().enviados, 1);
        frmMain().ImpressaoPDF = false;
        const QJsonArray emails = LeiaEmails(relay_->pasta());
        ASSERT_EQ(emails.size(), chave);
        DFeTeste::NFCe n;
        n.numero = chave;
        QString pagina, titulo;
        for (const QJsonValue& a : emails[chave - 1].toObject()["anexos"].toArray())
            if (a.toObject()["nome"].toString().endsWith(QStringLiteral(".PDF"))) {
                pagina = a.toObject()["pagina"].toString();
                titulo = a.toObject()["titulo"].toString();
            }
        EXPECT_EQ(pagina, QStringLiteral("0 0 559 789")) << c.impressaoPDF;
        EXPECT_EQ(titulo == QStringLiteral("DANFE ") + n.chaveDoDocumento(), c.danfeCompleto) << titulo.toStdString();
    }
}

TEST_F(EmailConsumo, TheDailyCleanUpRunsOncePerDayAcrossRestarts) {
    RodeNoServidorTeste(QStringLiteral("delete from REGS where SESSAO = 'PEMUPDV'"));
    const QDate hoje = QDate::currentDate();
    const auto velho = [&](const QString& nome) {
        QFile f(pastaEmail_ + nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();
        f.setFileTime(QDateTime(hoje.addDays(-3), QTime(12, 0)), QFileDevice::FileModificationTime);
    };
    QDate memoria;
    velho(QStringLiteral("FAIL/a.h"));
    EXPECT_TRUE(LimpeEmailsAntigos(pastaEmail_, hoje, memoria));
    EXPECT_FALSE(QFile::exists(pastaEmail_ + QStringLiteral("FAIL/a.h")));
    QString gravado;
    REGS_LerValor(QStringLiteral("PEMUPDV"), QStringLiteral("ULTIMA_EXECUCAO_GARBAGE_EMAIL"), QString(), gravado);
    EXPECT_EQ(gravado, hoje.toString(QStringLiteral("dd/MM/yyyy")));

    // a restarted server (nothing in memory) finds today's run in REGS and leaves the folder alone
    velho(QStringLiteral("SUCCESS/b.h"));
    QDate reiniciado;
    EXPECT_FALSE(LimpeEmailsAntigos(pastaEmail_, hoje, reiniciado));
    EXPECT_TRUE(QFile::exists(pastaEmail_ + QStringLiteral("SUCCESS/b.h")));
    // the next day it runs again
    QDate amanha = reiniciado;
    EXPECT_TRUE(LimpeEmailsAntigos(pastaEmail_, hoje.addDays(1), amanha));
    EXPECT_FALSE(QFile::exists(pastaEmail_ + QStringLiteral("SUCCESS/b.h")));
}

TEST_F(EmailConsumo, TheAccountPasswordIsNeverWrittenWhereALoginFails) {
    const QByteArray credencial = QByteArray("\0posto\0segredo", 15).toBase64();
    insiraCupom(1, 1);
    relay_->marque("LOGIN_RECUSADO.ON");
    QStringList linhas;
    ServicosEnvioEmail s;
    s.emailCliente = EmailCliente;
    s.log = [&](const QString& l) { linhas << l; };
    EXPECT_EQ(EnvioEmailsConsumo(*conexao_, opcoes(), pastaEmail_, s).EnvieEmailsConsumo(QDate::currentDate()).falhas, 1);
    QDir falhas(pastaEmail_ + QStringLiteral("FAIL"));
    for (const QString& r : falhas.entryList({QStringLiteral("*.r")}, QDir::Files)) {
        QFile f(falhas.filePath(r));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        linhas << QString::fromLatin1(f.readAll());
    }
    QFile diario(relay_->pasta() + QStringLiteral("SMTP.LOG"));
    ASSERT_TRUE(diario.open(QIODevice::ReadOnly));
    linhas << QString::fromLatin1(diario.readAll());
    ASSERT_GE(linhas.size(), 3);
    for (const QString& l : linhas) {
        EXPECT_FALSE(l.contains(QStringLiteral("segredo"))) << l.toStdString();
        EXPECT_FALSE(l.contains(QString::fromLatin1(credencial.left(8)))) << l.toStdString();
    }
}

}  // namespace
