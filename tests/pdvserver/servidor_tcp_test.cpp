// The packets of the PDV TCP server and the tank-gauge link, and the server on the loopback:
// one-packet and multi-packet requests, acknowledgements, refusals of the origin check, damaged and
// garbage packets dropped while good ones are served, employees answered without their passwords.
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "registry/employees/funcionarios.h"
#include "pdvserver/tcp/pacote_tcp.h"
#include "pdvserver/tcp/requisicoes_atendidas.h"
#include "pdvserver/tcp/servidor_tcp.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

const QString FE = QString(DelimitadorCampos);

QString corpo(const QStringList& campos) {
    QString t;
    for (const QString& c : campos) t += FE + c + FE;
    return t;
}

QByteArray pacote(const QString& id, int numero, bool ultimo, const QString& parte) {
    return MontePacote(MonteCabecalhoPacote(id, QStringLiteral("C"), numero, ultimo), Codec::paraWin1252(parte));
}

TEST(PacoteTCP, PacketsAreReadWhateverTheReadsAndDamagedOnesAreTold) {
    const QByteArray bom = pacote(QStringLiteral("123456"), 2, false, QStringLiteral("corpo þ é"));
    QByteArray controleTrocado = bom;
    controleTrocado[controleTrocado.size() - 1] = controleTrocado.back() == '0' ? '1' : '0';
    QByteArray corpoTrocado = bom;
    corpoTrocado[10] = 'X';
    const auto semControle = [](const QByteArray& cabecalho) {
        const QByteArray b = cabecalho + "x" + MarcaFimCorpo;
        return b + CodigoControlePacote(b);
    };
    struct Caso {
        const char* nome;
        QByteArray bytes;
        LeituraPacote esperado;
        qsizetype resto;  // bytes left in the buffer
    } casos[] = {
        {"whole", bom, LeituraPacote::Ok, 0},
        {"two in one read", bom + bom, LeituraPacote::Ok, bom.size()},
        {"cut short", bom.left(bom.size() - 1), LeituraPacote::Incompleto, bom.size() - 1},
        {"check changed", controleTrocado, LeituraPacote::Controle, 0},
        {"body changed", corpoTrocado, LeituraPacote::Controle, 0},
        {"three header fields", semControle("1|C|1" + MarcaInicioCorpo), LeituraPacote::Malformado, 0},
        {"number zero", semControle("1|C|0|S" + MarcaInicioCorpo), LeituraPacote::Malformado, 0},
        {"number not a number", semControle("1|C|1x|S" + MarcaInicioCorpo), LeituraPacote::Malformado, 0},
        {"flag other", semControle("1|C|1|X" + MarcaInicioCorpo), LeituraPacote::Malformado, 0},
        {"garbage, no header", QByteArray(150, 'z'), LeituraPacote::Lixo, 0},
        {"garbage before a header", QByteArray(150, '\x01') + bom, LeituraPacote::Lixo, bom.size()},
        // text glued to a header can be told from it only within a header's length
        {"text before a header", QByteArray(150, 'z') + bom, LeituraPacote::Lixo, bom.size() + 88},
        {"short garbage", QByteArray("zz"), LeituraPacote::Incompleto, 2},
    };
    for (const Caso& c : casos) {
        QByteArray acumulado = c.bytes;
        PacoteRecebido p;
        EXPECT_EQ(ExtraiaPacote(acumulado, p), c.esperado) << c.nome;
        EXPECT_EQ(acumulado.size(), c.resto) << c.nome;
        if (c.esperado != LeituraPacote::Ok) continue;
        EXPECT_EQ(p.id, u"123456") << c.nome;
        EXPECT_EQ(p.tipo, u"C") << c.nome;
        EXPECT_EQ(p.numero, 2) << c.nome;
        EXPECT_EQ(p.ultimo, u'N') << c.nome;
        EXPECT_EQ(Codec::deWin1252(p.corpo), QStringLiteral("corpo þ é")) << c.nome;
        EXPECT_EQ(p.cabecalho, QByteArray("123456|C|2|N") + MarcaInicioCorpo) << c.nome;
    }
    // Byte by byte, as a slow link delivers it.
    QByteArray acumulado;
    PacoteRecebido p;
    for (int i = 0; i < bom.size() - 1; ++i) {
        acumulado += bom[i];
        ASSERT_EQ(ExtraiaPacote(acumulado, p), LeituraPacote::Incompleto) << i;
    }
    acumulado += bom.back();
    EXPECT_EQ(ExtraiaPacote(acumulado, p), LeituraPacote::Ok);
    EXPECT_EQ(CodigoControlePacote("abc").size(), TamanhoControlePacote);
}

TEST(PacoteTCP, ABodyLongerThanTheMaximumIsRefusedWhetherItsEndMarkCameOrNot) {
    const QByteArray cabecalho = MonteCabecalhoPacote(QStringLiteral("77"), QStringLiteral("C"), 1, true);
    const auto completo = [&](qsizetype tamanho) { return MontePacote(cabecalho, QByteArray(tamanho, 'x')); };
    const auto semFim = [&](qsizetype tamanho) { return cabecalho + QByteArray(tamanho, 'x'); };
    const qsizetype maximo = TamanhoMaximoCorpoPacote;
    struct Caso {
        const char* nome;
        QByteArray bytes;
        LeituraPacote esperado;
        qsizetype resto;  // bytes left in the buffer
    } casos[] = {
        {"exactly the maximum", completo(maximo), LeituraPacote::Ok, 0},
        {"one over the maximum", completo(maximo + 1), LeituraPacote::Malformado, 0},
        {"far over the maximum", completo(3 * maximo), LeituraPacote::Malformado, 0},
        // a long body followed by a good packet: only the long one goes
        {"over the maximum, then a good one", completo(maximo + 1) + completo(3), LeituraPacote::Malformado,
         completo(3).size()},
        // still coming: waited for up to the maximum, dropped once past it
        {"unended, the maximum so far", semFim(maximo), LeituraPacote::Incompleto, semFim(maximo).size()},
        {"unended, one over the maximum", semFim(maximo + 1), LeituraPacote::Lixo, 0},
    };
    for (const Caso& c : casos) {
        QByteArray acumulado = c.bytes;
        PacoteRecebido p;
        EXPECT_EQ(ExtraiaPacote(acumulado, p), c.esperado) << c.nome;
        EXPECT_EQ(acumulado.size(), c.resto) << c.nome;
        if (c.esperado == LeituraPacote::Ok) EXPECT_EQ(p.corpo.size(), maximo) << c.nome;
    }
}

TEST(PacoteTCP, TheTankGaugeCommandIsCutInPartsOfAThousandCharacters) {
    struct Caso {
        int tamanho;
        QList<int> partes;
    } casos[] = {{0, {0}}, {1000, {1000}}, {1001, {1000, 1}}, {2500, {1000, 1000, 500}}};
    for (const Caso& c : casos) {
        const QList<QByteArray> pacotes = MontePacotesComando(QStringLiteral("77"), QString(c.tamanho, u'a'));
        ASSERT_EQ(pacotes.size(), c.partes.size()) << c.tamanho;
        for (int i = 0; i < pacotes.size(); ++i) {
            QByteArray b = pacotes[i];
            PacoteRecebido p;
            ASSERT_EQ(ExtraiaPacote(b, p), LeituraPacote::Ok);
            EXPECT_EQ(p.numero, i + 1);
            EXPECT_EQ(p.ultimo, i + 1 == pacotes.size() ? u'S' : u'N');
            EXPECT_EQ(p.corpo.size(), c.partes[i]);
        }
    }
    EXPECT_EQ(MonteRespostaPacote("1|C|1|S" + MarcaInicioCorpo, QStringLiteral("OK")),
              MarcaInicioResposta + "1|C|1|S" + MarcaInicioCorpo + "OK" + MarcaFimCorpo);
}

class ServidorTCPTest : public ::testing::Test {
protected:
    void SetUp() override {
        frmMain().CNPJ = QStringLiteral("12.345.678/0001-90");
        escreva(QStringLiteral("DATA/PEMUGAS.ID"), "1\r\n2\r\n3\r\n44\r\n");
        ASSERT_TRUE(servidor_.escute(0));
        cliente_.connectToHost(QHostAddress::LocalHost, servidor_.porta());
        ASSERT_TRUE(espere([&] { return cliente_.state() == QAbstractSocket::ConnectedState && !servidor_.Conexoes().isEmpty(); }));
    }
    void escreva(const QString& relativo, const QByteArray& bytes) { estacao_.escreva(relativo, bytes); }

    template <class F>
    bool espere(F condicao, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (!condicao() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condicao();
    }
    // Sends the bytes and gives what came back once it holds `fim` (or the time ran out).
    QByteArray envie(const QByteArray& bytes, const QByteArray& fim, int limiteMs = 5000) {
        recebido_.clear();
        cliente_.write(bytes);
        espere(
            [&] {
                recebido_ += cliente_.readAll();
                return recebido_.contains(fim);
            },
            limiteMs);
        return recebido_;
    }
    QByteArray resposta(const QByteArray& bytes) { return envie(bytes, MarcaFimCorpo); }
    static QByteArray textoResposta(const QByteArray& r) {
        const qsizetype i = r.indexOf(MarcaInicioCorpo, MarcaInicioResposta.size());
        return r.mid(i + 2, r.size() - i - 4);
    }
    QStringList atualizacoesEstoque() {
        QStringList l;
        LeiaArquivoTexto(caminho(frmMain().PastaDados, QStringLiteral("W6169004E.ATU")), l);
        return l;
    }

    EstacaoTemporaria estacao_;
    OperadorRoteirizado operador_;
    TfrmTCP servidor_;
    QTcpSocket cliente_;
    QByteArray recebido_;
};

TEST_F(ServidorTCPTest, RequestsOfOneAndOfSeveralPacketsAreAcknowledgedAndAnswered) {
    const QString pedido = corpo({"PEMUAUTOMACAO", "", "", "", "", "", "ATU_EST_PROD", "P1", "Q2"});
    // One packet: answered, never acknowledged.
    const QByteArray r1 = resposta(pacote(QStringLiteral("A"), 1, true, pedido));
    EXPECT_TRUE(r1.startsWith(MarcaInicioResposta + "A|C|1|S" + MarcaInicioCorpo)) << r1.toStdString();
    EXPECT_EQ(textoResposta(r1), "OK");
    EXPECT_EQ(atualizacoesEstoque(), QStringList{FE + "P1" + FE + FE + "Q2" + FE});

    // Three packets: "OK" after the first two, packet 2 sent again is not stored twice, a gap is
    // told, and the answer comes after the last.
    const QString a = pedido.left(20), b = pedido.mid(20, 20), c = pedido.mid(40);
    EXPECT_EQ(envie(pacote(QStringLiteral("B"), 1, false, a), "OK"), "B|C|1|N" + MarcaInicioCorpo + "OK");
    EXPECT_EQ(envie(pacote(QStringLiteral("B"), 2, false, b), "OK"), "B|C|2|N" + MarcaInicioCorpo + "OK");
    EXPECT_EQ(envie(pacote(QStringLiteral("B"), 2, false, b), "OK"), "B|C|2|N" + MarcaInicioCorpo + "OK");
    EXPECT_EQ(envie(pacote(QStringLiteral("B"), 4, true, c), "= 4"),
              "B|C|4|S" + MarcaInicioCorpo + "ULTIMO PACOTE RECEBIDO = 2. PACOTE ENVIADO = 4");
    const QByteArray r3 = resposta(pacote(QStringLiteral("B"), 3, true, c));
    EXPECT_TRUE(r3.startsWith(MarcaInicioResposta + "B|C|3|S" + MarcaInicioCorpo));
    EXPECT_EQ(textoResposta(r3), "OK");
    EXPECT_EQ(atualizacoesEstoque().size(), 2);
    EXPECT_EQ(atualizacoesEstoque().last(), atualizacoesEstoque().first());
    EXPECT_EQ(servidor_.Pendentes(), 0);

    // A transfer that begins at packet 2.
    EXPECT_EQ(envie(pacote(QStringLiteral("C"), 2, false, a), "INVALIDO"),
              "C|C|2|N" + MarcaInicioCorpo + "NUMERO SEQUENCIAL INVALIDO");
}

TEST_F(ServidorTCPTest, RefusalsAndRequestsOfAreasThisTillHasNotAreAnsweredInWords) {
    struct Caso {
        const char* nome;
        QString tipo;
        QStringList campos;
        QString esperado;
    } casos[] = {
        {"six fields", "C", {"PEMUGAS", "", "44", "12345678000190", "", ""}, "PROTOCOLO DO PEDIDO INCORRETO"},
        {"unknown origin", "C", {"OUTRO", "", "", "", "", "", "ATU_EST_PROD"}, "PRODUTO ORIGEM DO PEDIDO NÃO RECONHECIDA"},
        {"origin with a bar", "C", {"PEMUGAS|PEMUPDV", "", "", "", "", "", "X"}, "PRODUTO ORIGEM DO PEDIDO NÃO RECONHECIDA"},
        {"other copy", "C", {"PEMUGAS", "", "45", "12345678000190", "", "", "ATU_EST_PROD"},
         "EMP PEMUGAS=45. EMP PDV=44. PEDIDO RECUSADO! Verifique suas configurações."},
        {"other company", "C", {"PEMUGAS", "", "44", "99", "", "", "ATU_EST_PROD"},
         "CNPJ PEMUGAS=99. CNPJ PDV=12345678000190. PEDIDO RECUSADO! Verifique suas configurações."},
        {"its own company", "C", {"PEMUGAS", "", "44", "012345678000190", "", "", "NADA"},
         "REQUISICAO NAO RECONHECIDA PELO SERVIDOR"},
        {"not a command", "Q", {"PEMUPDV", "", "", "", "", "", "ATU_EST_PROD"}, "REQUISICAO NAO RECONHECIDA PELO SERVIDOR"},
        // The tabs' commands go to the tabs, which this till keeps off.
        {"tab item", "C", {"VEVUVUZER", "", "", "", "", "", "REGISTRE_VENDAITEMFICHA", "1"},
         "PRÉ-VENDA DESABILITADA NO PEMUPDV"},
        {"tab balance", "C", {"VEVUVUZER", "", "", "", "", "", "ASK_SALDOFICHACONSUMO", "1"},
         "PRÉ-VENDA NÃO ESTA HABILITADO NO SISTEMA."},
        {"product update", "C", {"VEVUVUZER", "", "", "", "", "", "ATU_PROD", "1"},
         "REQUISICAO NAO DISPONIVEL NESTA VERSAO DO PDV"},
        {"unknown product", "C", {"PEMUPDV", "", "", "", "", "", "ASK_RETURNPRODUTOBYCODIGOVENDA", "789"},
         "PRODUTO CODIGO 789 NAO ENCONTRADO!"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        const QByteArray cab = MonteCabecalhoPacote(QStringLiteral("R") + QString::number(++n), c.tipo, 1, true);
        const QByteArray r = resposta(MontePacote(cab, Codec::paraWin1252(corpo(c.campos))));
        EXPECT_EQ(Codec::deWin1252(textoResposta(r)), c.esperado) << c.nome;
    }
    EXPECT_TRUE(atualizacoesEstoque().isEmpty());
}

TEST_F(ServidorTCPTest, DamagedAndGarbagePacketsAreDroppedWithALogLineAndTheServerGoesOn) {
    const QString pedido = corpo({"PEMUPDV", "", "", "", "", "", "ATU_EST_PROD", "P"});
    QByteArray danificado = pacote(QStringLiteral("D"), 1, true, pedido);
    danificado[danificado.size() - 1] = danificado.back() == '0' ? '1' : '0';
    EXPECT_EQ(envie(danificado, "CHECKSUM"), "D|C|1|S" + MarcaInicioCorpo + "ERRO CHECKSUM");
    // Garbage, then a good packet in the same read.
    const QByteArray r = resposta(QByteArray(300, '\x01') + pacote(QStringLiteral("E"), 1, true, pedido));
    EXPECT_EQ(textoResposta(r), "OK");
    EXPECT_EQ(atualizacoesEstoque().size(), 1);
    QStringList log;
    LeiaArquivoTexto(caminho(frmMain().PastaLog, QStringLiteral("ATUALIZACAO AUTOMATICA TCP - ") +
                                                     QDate::currentDate().toString(QStringLiteral("MM-yyyy")) +
                                                     QStringLiteral(".LOG")),
                     log);
    EXPECT_EQ(log.filter(QStringLiteral("DESCARTAD")).size(), 2) << log.join('\n').toStdString();
}

TEST_F(ServidorTCPTest, EmployeesAreAnsweredWithoutTheirPasswords) {
    RegFuncionario f;
    f.grave<"INDEXFIELD">(3);
    f.grave<"CODIGOPEMU">(55);
    f.grave<"CODIGO">(1234);
    f.grave<"NOME">(QStringLiteral("JOSE"));
    f.grave<"SENHA">(QStringLiteral("9876543210"));
    ASSERT_EQ(GraveFuncionario(f), 0);
    const auto pergunte = [&](const QString& id, const QStringList& campos) {
        return Codec::deWin1252(
            textoResposta(resposta(pacote(id, 1, true, corpo(QStringList{"PEMUPDV", "", "", "", "", ""} + campos)))));
    };
    EXPECT_EQ(pergunte(QStringLiteral("F1"), {"ASK_RETURNFUNCIONARIOBYCODIGOID", "1234"}),
              corpo({"3", "55", "JOSE", ""}));
    EXPECT_EQ(pergunte(QStringLiteral("F2"), {"ASK_RETURNFUNCIONARIOBYCODIGOID", "", "999"}),
              QStringLiteral("FUNCIONARIO CODIGO 999 NAO ENCONTRADO!"));
    EXPECT_EQ(pergunte(QStringLiteral("F3"), {"ASK_RETURNLISTACOMPLETAFUNCIONARIOS"}),
              FE + QStringLiteral("|JOSE||||55||1234||3|") + FE);
}

TEST_F(ServidorTCPTest, ATransferGrowingPastItsCapIsForgotten) {
    const QString parte(60000, u'x');
    int numero = 1;
    for (; numero * parte.size() <= TfrmTCP::TamanhoMaximoRequisicao; ++numero)
        ASSERT_TRUE(envie(pacote(QStringLiteral("G"), numero, false, parte), "OK").endsWith("OK")) << numero;
    EXPECT_EQ(servidor_.Pendentes(), 1);
    // The packet that passes the cap drops the whole transfer; what follows is out of sequence.
    EXPECT_TRUE(envie(pacote(QStringLiteral("G"), numero, false, parte), "OK", 300).isEmpty());
    EXPECT_EQ(servidor_.Pendentes(), 0);
    EXPECT_TRUE(envie(pacote(QStringLiteral("G"), numero + 1, true, parte), "INVALIDO").endsWith("INVALIDO"));
}

TEST_F(ServidorTCPTest, ATransferLeftUnfinishedIsForgottenAfterItsTime) {
    servidor_.definaLimitePendente(50);
    EXPECT_TRUE(envie(pacote(QStringLiteral("H"), 1, false, QStringLiteral("a")), "OK").endsWith("OK"));
    EXPECT_EQ(servidor_.Pendentes(), 1);
    espere([] { return false; }, 100);
    EXPECT_TRUE(envie(pacote(QStringLiteral("H"), 2, true, QStringLiteral("b")), "INVALIDO").endsWith("INVALIDO"));
    EXPECT_EQ(servidor_.Pendentes(), 0);
}

TEST_F(ServidorTCPTest, ALineBreakInsideAStockUpdateParameterIsRefusedNotWrittenAsALineOfItsOwn) {
    struct Caso {
        const char* nome;
        QString parametro;
    } casos[] = {{"CR LF", QStringLiteral("P1\r\nP2")},
                 {"LF", QStringLiteral("P1\nP2")},
                 {"CR", QStringLiteral("P1\rP2")}};
    int n = 0;
    for (const Caso& c : casos) {
        const QString pedido = corpo({"PEMUAUTOMACAO", "", "", "", "", "", "ATU_EST_PROD", c.parametro, "Q"});
        const QByteArray r = resposta(pacote(QStringLiteral("L") + QString::number(++n), 1, true, pedido));
        EXPECT_EQ(Codec::deWin1252(textoResposta(r)),
                  QStringLiteral("ATUALIZACAO DE ESTOQUE RECUSADA: PARAMETRO COM QUEBRA DE LINHA.")) << c.nome;
    }
    EXPECT_TRUE(atualizacoesEstoque().isEmpty()) << atualizacoesEstoque().join('|').toStdString();
    // The log shows each request on its own line, the breaks written out.
    QStringList log;
    LeiaArquivoTexto(caminho(frmMain().PastaLog, QStringLiteral("ATUALIZACAO AUTOMATICA TCP - ") +
                                                     QDate::currentDate().toString(QStringLiteral("MM-yyyy")) +
                                                     QStringLiteral(".LOG")),
                     log);
    ASSERT_FALSE(log.isEmpty());
    for (const QString& l : log) EXPECT_TRUE(l.startsWith(u'(')) << l.toStdString();
    // A clean update still goes in as one line.
    const QByteArray r = resposta(pacote(QStringLiteral("L9"), 1, true,
                                         corpo({"PEMUAUTOMACAO", "", "", "", "", "", "ATU_EST_PROD", "P1", "Q"})));
    EXPECT_EQ(textoResposta(r), "OK");
    EXPECT_EQ(atualizacoesEstoque(), QStringList{FE + "P1" + FE + FE + "Q" + FE});
}

TEST_F(ServidorTCPTest, APacketOfAnotherConnectionCarryingATillsIdNeitherCompletesNorAnswersItsRequest) {
    const QString pedido = corpo({"PEMUAUTOMACAO", "", "", "", "", "", "ATU_EST_PROD", "DO PDV", "1"});
    EXPECT_EQ(envie(pacote(QStringLiteral("T1"), 1, false, pedido.left(20)), "OK"), "T1|C|1|N" + MarcaInicioCorpo + "OK");
    QTcpSocket intruso;
    intruso.connectToHost(QHostAddress::LocalHost, servidor_.porta());
    ASSERT_TRUE(espere([&] { return intruso.state() == QAbstractSocket::ConnectedState; }));
    const QString outro = corpo({"PEMUAUTOMACAO", "", "", "", "", "", "ATU_EST_PROD", "DO INTRUSO", "9"});
    intruso.write(pacote(QStringLiteral("T1"), 2, true, outro.mid(20)));
    QByteArray doIntruso;
    ASSERT_TRUE(espere([&] {
        doIntruso += intruso.readAll();
        return doIntruso.contains("INVALIDO") || doIntruso.contains(MarcaFimCorpo);
    }));
    EXPECT_EQ(doIntruso, "T1|C|2|S" + MarcaInicioCorpo + "NUMERO SEQUENCIAL INVALIDO");
    EXPECT_TRUE(atualizacoesEstoque().isEmpty());
    // The till's own last packet ends its request with its own bytes.
    const QByteArray r = resposta(pacote(QStringLiteral("T1"), 2, true, pedido.mid(20)));
    EXPECT_TRUE(r.startsWith(MarcaInicioResposta + "T1|C|2|S" + MarcaInicioCorpo)) << r.toStdString();
    EXPECT_EQ(textoResposta(r), "OK");
    EXPECT_EQ(atualizacoesEstoque(), QStringList{FE + "DO PDV" + FE + FE + "1" + FE});
}

TEST_F(ServidorTCPTest, PeersHoldingEveryPendingSlotLeaveAnotherTillsTwoPacketRequestServed) {
    // Six peers of the network, three connections each, each opening more unfinished requests
    // than the whole table holds.
    std::vector<std::unique_ptr<QTcpSocket>> intrusos;
    for (int e = 10; e < 16; ++e)
        for (int c = 0; c < 3; ++c) {
            auto s = std::make_unique<QTcpSocket>();
            ASSERT_TRUE(s->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(e))));
            s->connectToHost(QHostAddress::LocalHost, servidor_.porta());
            intrusos.push_back(std::move(s));
        }
    ASSERT_TRUE(espere([&] {
        for (const auto& s : intrusos)
            if (s->state() != QAbstractSocket::ConnectedState) return false;
        return true;
    }));
    int n = 0;
    for (const auto& s : intrusos) {
        QByteArray pacotes;
        for (int i = 0; i < TfrmTCP::MaximoPendentes; ++i)
            pacotes += pacote(QStringLiteral("X") + QString::number(++n), 1, false, QStringLiteral("x"));
        s->write(pacotes);
    }
    QList<QByteArray> acks(qsizetype(intrusos.size()));
    const auto confirmados = [&] {
        int total = 0;
        for (size_t i = 0; i < intrusos.size(); ++i) {
            acks[qsizetype(i)] += intrusos[i]->readAll();
            total += int(acks[qsizetype(i)].count("OK"));
        }
        return total;
    };
    ASSERT_TRUE(espere([&] { return confirmados() >= TfrmTCP::MaximoPendentes; }));

    // A till of another address sends a request of two packets.
    QTcpSocket pdv;
    ASSERT_TRUE(pdv.bind(QHostAddress(QStringLiteral("127.0.0.2"))));
    pdv.connectToHost(QHostAddress::LocalHost, servidor_.porta());
    ASSERT_TRUE(espere([&] { return pdv.state() == QAbstractSocket::ConnectedState; }));
    const QString pedido = corpo({"PEMUAUTOMACAO", "", "", "", "", "", "ATU_EST_PROD", "DO PDV", "1"});
    QByteArray doPdv;
    const auto recebaDoPdv = [&](const QByteArray& fim) {
        return espere([&] {
            doPdv += pdv.readAll();
            return doPdv.contains(fim);
        });
    };
    pdv.write(pacote(QStringLiteral("P1"), 1, false, pedido.left(20)));
    ASSERT_TRUE(recebaDoPdv("OK")) << doPdv.toStdString();
    EXPECT_EQ(doPdv, "P1|C|1|N" + MarcaInicioCorpo + "OK");
    doPdv.clear();
    pdv.write(pacote(QStringLiteral("P1"), 2, true, pedido.mid(20)));
    ASSERT_TRUE(recebaDoPdv(MarcaFimCorpo)) << doPdv.toStdString();
    EXPECT_EQ(textoResposta(doPdv), "OK");
    EXPECT_EQ(atualizacoesEstoque(), QStringList{FE + "DO PDV" + FE + FE + "1" + FE});
    // Each connection and each address held no more than its share.
    confirmados();
    for (size_t i = 0; i < intrusos.size(); ++i)
        EXPECT_LE(acks[qsizetype(i)].count("OK"), TfrmTCP::MaximoPendentesConexao) << i;
    EXPECT_LE(servidor_.Pendentes(), TfrmTCP::MaximoPendentes);
}

// A request sent again, its answer lost: answered with its answer, its stock line written once,
// whether it comes on the same connection or a new one, in one packet or several; and once the
// server started again (nothing kept in memory), the line in the file still tells it was served.
TEST_F(ServidorTCPTest, AStockUpdateSentAgainIsAnsweredAgainAndWrittenOnce) {
    const QString pedido = corpo({"PEMUAUTOMACAO", "", "", "", "", "", "ATU_EST_PROD", "P1", "Q2"});
    const QByteArray um = pacote(QStringLiteral("REP1"), 1, true, pedido);
    EXPECT_EQ(textoResposta(resposta(um)), "OK");
    EXPECT_EQ(textoResposta(resposta(um)), "OK");
    const auto emOutraConexao = [&](TfrmTCP& servidor, const QList<QByteArray>& pacotes) {
        QTcpSocket outro;
        outro.connectToHost(QHostAddress::LocalHost, servidor.porta());
        EXPECT_TRUE(espere([&] { return outro.state() == QAbstractSocket::ConnectedState; }));
        QByteArray r;
        for (const QByteArray& p : pacotes) {
            r.clear();
            outro.write(p);
            espere([&] {
                r += outro.readAll();
                return r.contains(MarcaFimCorpo) || r.endsWith("OK");
            });
        }
        return textoResposta(r);
    };
    EXPECT_EQ(emOutraConexao(servidor_, {um}), "OK");
    // Several packets, sent again whole.
    const QString dois = corpo({"PEMUAUTOMACAO", "", "", "", "", "", "ATU_EST_PROD", "P2", "Q3"});
    const QList<QByteArray> partes{pacote(QStringLiteral("REP2"), 1, false, dois.left(25)),
                                   pacote(QStringLiteral("REP2"), 2, true, dois.mid(25))};
    EXPECT_EQ(emOutraConexao(servidor_, partes), "OK");
    EXPECT_EQ(emOutraConexao(servidor_, partes), "OK");
    EXPECT_EQ(atualizacoesEstoque(), (QStringList{FE + "P1" + FE + FE + "Q2" + FE, FE + "P2" + FE + FE + "Q3" + FE}));
    // The same id with another body is another request.
    const QString outroCorpo = corpo({"PEMUAUTOMACAO", "", "", "", "", "", "ATU_EST_PROD", "P9", "Q9"});
    EXPECT_EQ(textoResposta(resposta(pacote(QStringLiteral("REP1"), 1, true, outroCorpo))), "OK");
    EXPECT_EQ(atualizacoesEstoque().size(), 3);

    // The server started again: the answers it kept are gone, the file tells.
    TfrmTCP novo;
    ASSERT_TRUE(novo.escute(0));
    EXPECT_EQ(emOutraConexao(novo, partes), "OK");
    EXPECT_EQ(atualizacoesEstoque().size(), 3);
    // A note whose line never went in (the program stopped between them): the update goes in.
    const QString arquivo = caminho(frmMain().PastaDados, QStringLiteral("W6169004E.ATU"));
    ASSERT_TRUE(NoteAtualizacaoEstoqueTCP(IdentidadeRequisicaoTCP(QStringLiteral("127.0.0.1"), QStringLiteral("REP3")), arquivo));
    const QString tres = corpo({"PEMUAUTOMACAO", "", "", "", "", "", "ATU_EST_PROD", "P3", "Q4"});
    EXPECT_EQ(emOutraConexao(novo, {pacote(QStringLiteral("REP3"), 1, true, tres)}), "OK");
    EXPECT_EQ(atualizacoesEstoque().size(), 4);
    EXPECT_EQ(atualizacoesEstoque().last(), FE + "P3" + FE + FE + "Q4" + FE);
}

TEST(ServidorTCPPeers, OnlyTheStationsNetworkIsServed) {
    struct Caso {
        const char* endereco;
        bool permitido;
    } casos[] = {{"127.0.0.1", true},  {"10.1.2.3", true},    {"172.16.0.9", true}, {"172.32.0.1", false},
                 {"192.168.1.5", true}, {"169.254.3.3", true}, {"8.8.8.8", false},  {"::1", true},
                 {"fe80::1", true},     {"fd00::5", true},     {"2001:db8::1", false}, {"::ffff:10.0.0.1", true}};
    for (const Caso& c : casos)
        EXPECT_EQ(TfrmTCP::PeerPermitido(QHostAddress(QString::fromLatin1(c.endereco))), c.permitido) << c.endereco;
}

TEST(ServidorTCPConfig, ThePortComesFromTheSettingsWith7001ByDefault) {
    const auto leia = [](const QStringList& linhas) {
        return LeiaConfigServidorTCP(QStringList{QStringLiteral("CONFIG.INI")} + linhas);
    };
    EXPECT_FALSE(leia({}).ServidorTCPHabilitado);
    EXPECT_EQ(leia({}).PortaTCPComunicacao, 7001);
    const ConfigServidorTCP c = leia({"[Servidor PDV]", "Habilitar servidor PDV via porta TCP=S",
                                      "Porta TCP para comunicacao=7010 ; padrao = 7001"});
    EXPECT_TRUE(c.ServidorTCPHabilitado);
    EXPECT_EQ(c.PortaTCPComunicacao, 7010);
    EXPECT_EQ(leia({"[Servidor PDV]", "Porta TCP para comunicacao=0"}).PortaTCPComunicacao, 7001);
}

}  // namespace
