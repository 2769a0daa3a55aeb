// The till's requests to the back office over the COMM channel, on the table in memory: the
// fields that may travel, the texts sent, and how answers are read or refused.
#include "server/links/frm_server.h"
#include "server/comm_teste.h"
#include "common/campos.h"
#include "common/estado.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QChar FE{u'\u00FE'};
const QChar FD{u'\u00FD'};

QByteArray respostaCOMM(const QStringList& linhas) { return linhas.join("\r\n").toLatin1() + "\r\n"; }

TEST(RequisicoesCOMM, FieldRule) {
    struct Caso {
        QString valor;
        int limite;
        bool valido;
    } casos[] = {
        {"SAQUE CAIXA \"01\"", 255, true},
        {QString("AB") + FE + "CD", 255, false},
        {QString("AB") + FD + "CD", 255, false},
        {"AB\rCD", 255, false},
        {QString(256, 'A'), 255, false},
        {QString(255, 'A'), 255, true},
        {u"\u4E2D"_qs, 255, false},
        {"", 255, true},
    };
    for (const Caso& c : casos) {
        QString motivo;
        EXPECT_EQ(CampoRequisicaoValido(c.valor, c.limite, motivo), c.valido) << c.valor.toStdString();
        if (!c.valido) {
            EXPECT_FALSE(motivo.contains(c.valor.left(2)) && c.valor.size() > 2);  // the reason, never the value
        }
    }
    QString corpo, motivo;
    ASSERT_TRUE(MonteItensRequisicao({{"EMISSOR_CPFCNPJ", "52998224725"}, {"VALOR", "150,00"}}, corpo, motivo));
    EXPECT_EQ(corpo, QString(FD) + "EMISSOR_CPFCNPJ=52998224725" + FD + FD + "VALOR=150,00" + FD);
    EXPECT_EQ(ValorItemRequisicao(corpo, "VALOR"), "150,00");
    EXPECT_FALSE(MonteItensRequisicao({{"NOME", QString("A") + FD + "VALOR=1"}}, corpo, motivo));
}

TEST(RequisicoesCOMM, AnswerFormat) {
    struct Caso {
        QStringList linhas;
        bool valido;
    } casos[] = {
        {{"CODIGO_TRANSACAO=12", "COMP=SAQUE"}, true},
        {{QString(FE) + "PAS" + FE + FE + "01" + FE}, true},
        {{"LIXO SEM FORMATO"}, false},
        {{QString("\x01\x02") + "A=1"}, false},
        {{"A=" + QString(9000, 'x')}, false},
        {{"=1"}, false},
    };
    for (const Caso& c : casos) {
        QString motivo;
        EXPECT_EQ(TfrmServer::FormatoRespostaValido(c.linhas, motivo), c.valido) << c.linhas.join('|').left(40).toStdString();
    }
}

QString cheque(const QStringList& campos) {
    QString r;
    for (const QString& c : campos) r += FE + c + FE;
    return r;
}

TEST(RequisicoesCOMM, ChequeHistoryTotalsFollowTheRowsDays) {
    QStringList rec(21), arec(21), dev(30), devRep(30);
    rec[9] = "900"; rec[11] = "910"; rec[12] = "100,00";     // deposited: received
    arec[9] = "800"; arec[11] = "0"; arec[12] = "40,50";     // not deposited: to receive
    dev[3] = "700"; dev[17] = "30,00";                       // returned
    devRep[3] = "600"; devRep[10] = "650"; devRep[13] = "0"; devRep[17] = "25,00";  // re-presented: settled
    const QStringList linhas{
        "CODIGO_CONSULTA=10", "REC=" + cheque(rec), "AREC=" + cheque(arec), "DEV=" + cheque(dev),
        "DEV=" + cheque(devRep), "MAXIMO_FOLHAS_PENDENTES=3|5", "CODIGO_CONSULTA=11",
        "RESTRICOES_CODIGOS= CHDV ", "VALOR_MAXIMO_FOLHA=1.500,00"};
    HistoricoCheque h;
    QString motivo;
    ASSERT_TRUE(TfrmServer::LeiaHistoricoCheque(linhas, h, motivo)) << motivo.toStdString();
    EXPECT_EQ(h.codigoConsulta, 11);  // the last one counts
    EXPECT_EQ(h.folhasPermitidas(), 0);
    EXPECT_EQ(h.totalRecebido, Valor::deInteiro(100));
    EXPECT_EQ(h.totalAReceber, Valor::deBruto(405000));
    EXPECT_EQ(h.totalDevolvido, Valor::deInteiro(30));
    EXPECT_EQ(h.totalRecuperado, Valor::deInteiro(25));
    EXPECT_EQ(h.devolvidos.first()[3], "600");  // sorted by issue day
    EXPECT_TRUE(h.restricao);
    EXPECT_EQ(h.restricoes, "CHDV");
    EXPECT_FALSE(h.aprovado());
    EXPECT_EQ(h.valorMaximoFolha, Valor::deInteiro(1500));

    rec[12] = "CEM REAIS";  // an amount that is no amount
    EXPECT_FALSE(TfrmServer::LeiaHistoricoCheque({"REC=" + cheque(rec)}, h, motivo));
    EXPECT_TRUE(motivo.contains("REC"));
    EXPECT_FALSE(TfrmServer::LeiaHistoricoCheque({"CODIGO_CONSULTA=12A"}, h, motivo));
}

TEST(RequisicoesCOMM, DepositSendsItsFieldsAndCardDataInsideOneField) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    frmMain().VersaoSistema = "3.10.200.7";
    frmMain().NomeMaquina = "CAIXA01";
    CanalDeTeste c;
    c.tabela->linhaNaLeitura = [](int) { return LinhaRespondida("S", "*OK*"); };
    c.tabela->temArquivo = true;
    c.tabela->arquivoResposta = respostaCOMM({"CODIGO_TRANSACAO=70001", "COMP=DEPOSITO", "COMP=VALOR: R$ 50,00"});
    TfrmServer srv(c.comm);
    QStringList comprovante;
    const QString dadosCartao = QString(FE) + "135" + FE + FE + "134" + FE;
    EXPECT_EQ(srv.EfetueDepositoDepSaq(501, 7, Valor::deInteiro(52), Valor::deInteiro(2), Valor::deInteiro(50), 750000,
                                       u"DEPÓSITO CAIXA \"01\""_qs, 12, 3, dadosCartao, comprovante),
              70001);
    EXPECT_EQ(comprovante, QStringList({"DEPOSITO", "VALOR: R$ 50,00"}));
    ASSERT_EQ(c.tabela->inseridas.size(), 1);
    EXPECT_EQ(c.tabela->inseridas[0].tipo, "PDV-DEPSAQ_DEPOSITO");
    QStringList campos;
    SepareCampos(FE, c.tabela->inseridas[0].texto, campos);
    EXPECT_EQ(campos, QStringList({"3.10.200", "CAIXA01", "501", "7", u"DEPÓSITO CAIXA \"01\""_qs, "12", "52,00", "2,00",
                                   "50,00", "750000", "3", QString(FD) + "135" + FD + FD + "134" + FD}));
}

TEST(RequisicoesCOMM, AFieldWithADelimiterIsNeverSent) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    op.responda(mrOk);
    CanalDeTeste c;
    TfrmServer srv(c.comm);
    QStringList comprovante;
    EXPECT_EQ(srv.EfetueSaqueDepSaq(501, 7, Valor::deInteiro(10), QString("SAQUE") + FE + "99" + FE, 12, comprovante), -1);
    EXPECT_TRUE(c.tabela->inseridas.isEmpty());
    ASSERT_EQ(op.pedidos().size(), 1);
    EXPECT_TRUE(op.pedidos()[0].texto.startsWith(u"ERRO - Requisição NÃO enviada"_qs));
}

TEST(RequisicoesCOMM, AGarbageAnswerIsRefusedNeverTakenAsSuccess) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    op.responda(mrOk).responda(mrOk);
    CanalDeTeste c;
    c.tabela->linhaNaLeitura = [](int) { return LinhaRespondida("S", "*OK*"); };
    c.tabela->temArquivo = true;
    TfrmServer srv(c.comm);
    QStringList comprovante;
    c.tabela->arquivoResposta = QByteArray("\x01\x02LIXO\r\nCODIGO_TRANSACAO=1\r\n");
    EXPECT_EQ(srv.EfetueSaqueDepSaq(501, 7, Valor::deInteiro(10), "SAQUE", 12, comprovante), -1);
    c.tabela->arquivoResposta = QByteArray("CODIGO_TRANSACAO=7X\r\nCOMP=SAQUE\r\n");
    EXPECT_EQ(srv.EfetueSaqueDepSaq(501, 7, Valor::deInteiro(10), "SAQUE", 12, comprovante), -1);
    EXPECT_TRUE(comprovante.isEmpty());
    ASSERT_EQ(op.pedidos().size(), 2);
    for (const PedidoOperador& p : op.pedidos())
        EXPECT_TRUE(p.texto.startsWith(u"ERRO - RESPOSTA INVÁLIDA DO SERVIDOR COMM!"_qs)) << p.texto.toStdString();
}

// The allowance is max - pending, at least 0; a count that is not one (negative, beyond 32 bits,
// a third part or none) refuses the answer.
TEST(RequisicoesCOMM, SheetAllowanceStaysInsideItsField) {
    struct Caso {
        const char* valor;
        bool aceito;
        int32_t permitidas;
    };
    const Caso casos[] = {
        {"5|1", true, 4},
        {"3|5", true, 0},
        {"0|0", true, 0},
        {"2147483647|0", true, 2147483647},
        {"2147483647|2147483647", true, 0},
        {"|", true, 0},
        {"-2147483648|1", false, 0},
        {"3|-5", false, 0},
        {"-1|-1", false, 0},
        {"2147483648|0", false, 0},
        {"5|1|9", false, 0},
        {"5", false, 0},
        {"5;1", false, 0},
        {"A|1", false, 0},
    };
    for (const Caso& c : casos) {
        HistoricoCheque h;
        QString motivo;
        EXPECT_EQ(TfrmServer::LeiaHistoricoCheque({QStringLiteral("MAXIMO_FOLHAS_PENDENTES=") + c.valor}, h, motivo),
                  c.aceito)
            << c.valor;
        EXPECT_EQ(h.folhasPermitidas(), c.permitidas) << c.valor;
        if (!c.aceito) EXPECT_TRUE(motivo.contains("MAXIMO_FOLHAS_PENDENTES")) << c.valor;
    }
}

// A second CODIGO_TRANSACAO never takes back the first: the back office charged the account under
// it, so the till pays and records that transaction.
TEST(RequisicoesCOMM, TheFirstTransactionCodeCounts) {
    struct Caso {
        QStringList linhas;
        int64_t codigo;
    };
    const Caso casos[] = {
        {{"CODIGO_TRANSACAO=12", "COMP=SAQUE", "CODIGO_TRANSACAO="}, 12},
        {{"CODIGO_TRANSACAO=12", "CODIGO_TRANSACAO=0", "COMP=SAQUE"}, 12},
        {{"CODIGO_TRANSACAO=12", "CODIGO_TRANSACAO=13", "COMP=SAQUE"}, 12},
        {{"CODIGO_TRANSACAO=12", "CODIGO_TRANSACAO=7X", "COMP=SAQUE"}, 12},
        {{"CODIGO_TRANSACAO=", "CODIGO_TRANSACAO=12", "COMP=SAQUE"}, 0},
    };
    for (const Caso& c : casos) {
        EstacaoTemporaria estacao;
        int64_t codigo = -1;
        QStringList comprovante;
        QString motivo;
        ASSERT_TRUE(TfrmServer::LeiaTransacaoDepSaq(c.linhas, codigo, comprovante, motivo)) << c.linhas.join('|').toStdString();
        EXPECT_EQ(codigo, c.codigo) << c.linhas.join('|').toStdString();
        EXPECT_EQ(comprovante, c.codigo > 0 ? QStringList{"SAQUE"} : QStringList{}) << c.linhas.join('|').toStdString();
    }

    // Through the channel: the withdrawal of the answer with an empty second key is paid.
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    CanalDeTeste canal;
    canal.tabela->linhaNaLeitura = [](int) { return LinhaRespondida("S", "*OK*"); };
    canal.tabela->temArquivo = true;
    canal.tabela->arquivoResposta = respostaCOMM({"CODIGO_TRANSACAO=12", "COMP=SAQUE", "CODIGO_TRANSACAO="});
    TfrmServer srv(canal.comm);
    QStringList comprovante;
    EXPECT_EQ(srv.EfetueSaqueDepSaq(501, 7, Valor::deInteiro(10), "SAQUE", 12, comprovante), 12);
    EXPECT_EQ(comprovante, QStringList{"SAQUE"});
    EXPECT_TRUE(op.pedidos().isEmpty());
}

TEST(RequisicoesCOMM, CardAccountAnswerKeepsItsPasswordOutOfTheLog) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    CanalDeTeste c;
    c.tabela->linhaNaLeitura = [](int) { return LinhaRespondida("S", "*OK*"); };
    c.tabela->temArquivo = true;
    c.tabela->arquivoResposta = respostaCOMM({"DEPSAQ.SALDO_FINANCEIRO=150,00", "DEPSAQ.TITULAR=MARIA",
                                              "DEPSAQ.SENHA=4821", "DEPSAQ.INDEXFIELD=501", "DEPSAQ.TAXA=1,00"});
    TfrmServer srv(c.comm);
    CartaoDepSaq cartao;
    ASSERT_TRUE(srv.ConsulteCartaoDepSaq("6037000000000001", cartao));
    EXPECT_EQ(cartao.saldoFinanceiro, Valor::deInteiro(150));
    EXPECT_EQ(cartao.titular, "MARIA");
    EXPECT_EQ(cartao.indexField, 501);
    EXPECT_EQ(cartao.senha, "4821");
    EXPECT_EQ(cartao.linhas.size(), 5);
    // The channel's log names the request, never its card number nor the answer.
    QByteArray log;
    QDirIterator it(frmMain().PastaLog, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) log += f.readAll();
    }
    EXPECT_TRUE(log.contains("PDV-DEPSAQ_CONSULTA_CARTAO"));
    EXPECT_FALSE(log.contains("6037000000000001"));
    EXPECT_FALSE(log.contains("4821"));
}

}  // namespace
