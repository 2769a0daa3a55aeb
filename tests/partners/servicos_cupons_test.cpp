// The fueling-coupon services and the distributor's resupply service, reached through our helper
// program on the loopback: each service's switches (refusal, silence, garbage, an error page,
// slowness) end with the message the till shows, never a hang; the secrets reach the service in
// its header and nowhere else; the resupply posting's document checked field by field.
#include "common/estado.h"
#include "partners/cupons/requisicao_cupons.h"
#include "partners/distribuidora/ressuprimento.h"
#include "partners/exchange/troca_auxiliar.h"
#include "support/estacao_temporaria.h"
#include "support/tabela_http_teste.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

using namespace partners;

namespace {

const char* const Conta = "contaservico:s3nh@123";
const char* const Token = "TK-0123456789abcdef";

class ServicosCupons : public ::testing::Test {
protected:
    void SetUp() override {
        // The exchanges' private folders go under this station, away from other tests' counts.
        temporaria_ = qgetenv("TMPDIR");
        QDir().mkpath(estacao_.pasta() + "TMP");
        qputenv("TMPDIR", (estacao_.pasta() + "TMP").toLocal8Bit());
        anterior_ = configuracaoAuxiliar();
        ConfiguracaoAuxiliar& c = configuracaoAuxiliar();
        c.comandoPEMUNET = c.comandoDIDURIDID = QString::fromUtf8(PDV_AUXILIAR_PARCEIROS);
        c.intervaloTomadaMs = 50;
        c.intervaloProgressoMs = 50;
        c.limiteProgressoS = 3;
        cnpj_ = frmMain().CNPJ;
        frmMain().CNPJ = QStringLiteral("11.222.333/0001-81");
        servicos_ = estacao_.pasta() + "CUPONS_SIMULADOS/";
        QDir().mkpath(servicos_);
        escreva("ZUMPY.TXT", "ZP12345|GASOLINA - DINHEIRO=5.199;GASOLINA - CREDITO=5.399|52998224725|a@b.com|abc1234|Ana\n");
        escreva("DESCONTO.TXT", "123456-0|5.499|52998224725|ABC1234|Beto\n");
        escreva("CONTA.TXT", Conta);
        escreva("TOKEN.TXT", Token);
        servidor_.start(QString::fromUtf8(PDV_CUPONS_SIMULADOS), {"--pasta", servicos_, "--porta", "0"});
        ASSERT_TRUE(servidor_.waitForStarted());
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(servicos_ + "PORTA.TXT") && t.elapsed() < 10000) QThread::msleep(20);
        QFile f(servicos_ + "PORTA.TXT");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray url = "http://127.0.0.1:" + f.readAll();
        estacao_.escreva("CONFIG.INI", "[Parceiros - Configuracoes]\r\nURL Zumpy=" + url + "\r\nURL Cupom Desconto=" + url +
                                           "/\r\nURL Ressuprimento=" + url + "\r\n");
        estacao_.escreva("DATA/" + QString::fromLatin1(ArquivoContaCupomDesconto), Conta);
        QFile::setPermissions(frmMain().PastaDados + ArquivoContaCupomDesconto, QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override {
        servidor_.kill();
        servidor_.waitForFinished();
        configuracaoAuxiliar() = anterior_;
        frmMain().CNPJ = cnpj_;
        if (temporaria_.isEmpty()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", temporaria_);
    }
    void escreva(const char* nome, const QByteArray& bytes) const {
        QFile f(servicos_ + QString::fromLatin1(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void falha(const char* servico, const char* chave, const char* valor) const {
        QSettings f(servicos_ + "FALHAS.INI", QSettings::IniFormat);
        f.setValue(QString::fromLatin1(servico) + '/' + QString::fromLatin1(chave), QString::fromLatin1(valor));
    }
    QStringList jornal() const {
        QFile f(servicos_ + "JORNAL.TXT");
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // No file of the station, nor any the exchange left in the temporary folder, holds the secret.
    void confiraSegredoAusente(const QByteArray& segredo) const {
        QStringList pastas{estacao_.pasta()};
        for (const QString& p : QDir(QDir::tempPath()).entryList({"pdv-auxiliar-*"}, QDir::Dirs | QDir::NoDotAndDotDot))
            pastas << QDir::tempPath() + "/" + p + "/";
        for (const QString& pasta : pastas) {
            QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString arquivo = it.next();
                if (arquivo.startsWith(servicos_) || arquivo.endsWith(ArquivoContaCupomDesconto)) continue;
                QFile f(arquivo);
                if (!f.open(QIODevice::ReadOnly) || f.size() > (1 << 20)) continue;
                EXPECT_FALSE(f.readAll().contains(segredo)) << arquivo.toStdString();
            }
        }
    }
    static QString zumpy() { return CorpoFormulario({"codeSecurity", "cnpj"}, {"ZP12345", "11222333000181"}); }
    static QString desconto() {
        return CorpoFormulario({"codeSecurity", "cnpj", "description", "value", "quantity", "cpfVendedor"},
                               {"123456-0", "11.222.333/0001-81", "GC - 01 GASOLINA", "109.80", "20.00", "529.982.247-25"});
    }

    EstacaoTemporaria estacao_;
    ConfiguracaoAuxiliar anterior_;
    QByteArray temporaria_;
    QString cnpj_;
    QString servicos_;
    QProcess servidor_;
};

const QString Tente = QStringLiteral(
    "\r\rTente novamente! Se o problema persistir, entre em contato com a administração ou com o responsável pela "
    "informática.");

TEST_F(ServicosCupons, ZumpyValidatesTheCouponAndReadsItsProductsInOrder) {
    const RespostaCupom r = RequisicaoZumpy("validate", zumpy());
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    const NoJSON* produtos = r.raiz.membro("DATA")->membro("products");
    ASSERT_NE(produtos, nullptr);
    ASSERT_EQ(produtos->itens.size(), 2u);
    EXPECT_EQ(produtos->itens[1].membros[0].second.valorTexto(), "GASOLINA - CREDITO");
    EXPECT_EQ(produtos->itens[1].membros[1].second.valorTexto(), "5.399");
    EXPECT_EQ(jornal().value(0), "ZUMPY|validate|autorizado|codeSecurity=ZP12345&cnpj=11222333000181");
}

struct CasoFalha {
    const char* chave;
    const char* valor;
    QString mensagem;
};

TEST_F(ServicosCupons, EachZumpySwitchEndsWithItsMessage) {
    const CasoFalha casos[] = {
        {"Recusar", "Cupom vencido", "Cupom vencido"},
        {"Lixo", "S", "Falha de comunicação com servidor ZUMPY!\r\rImpossível converter o retorno do servidor" + Tente},
        {"Html", "S",
         "Falha de comunicação com servidor ZUMPY!\r\rUm arquivo contendo o detalhe do erro foi salvo em " +
             frmMain().PastaPrograma + "ZUMPY_ERROR.HTML" + Tente},
        {"SemResposta", "S",
         "Falha ao enviar requisição para o servidor ZUMPY!\r\rPrograma DIDURIDID.jar sem resposta após 3 segundos."},
    };
    for (const CasoFalha& c : casos) {
        QFile::remove(servicos_ + "FALHAS.INI");
        falha("ZUMPY", c.chave, c.valor);
        const RespostaCupom r = RequisicaoZumpy("validate", zumpy());
        EXPECT_FALSE(r.ok) << c.chave;
        EXPECT_EQ(r.mensagem.toStdString(), c.mensagem.toStdString()) << c.chave;
    }
    EXPECT_TRUE(QFile::exists(frmMain().PastaPrograma + "ZUMPY_ERROR.HTML"));
    // Slow, within the limit: the answer still counts.
    QFile::remove(servicos_ + "FALHAS.INI");
    falha("ZUMPY", "AtrasoMs", "700");
    EXPECT_TRUE(RequisicaoZumpy("validate", zumpy()).ok);
}

TEST_F(ServicosCupons, DiscountCouponSendsTheAccountOnlyInItsHeader) {
    const RespostaCupom r = RequisicaoCupomDesconto("verificacodigo", desconto());
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.raiz.membro("response")->membro("ppl")->valorTexto(), "5.499");
    ASSERT_EQ(jornal().size(), 1);
    EXPECT_TRUE(jornal()[0].startsWith("DESCONTO|verificacodigo|autorizado|codeSecurity=123456-0&cnpj=11.222.333%2F0001-81&"))
        << jornal()[0].toStdString();
    confiraSegredoAusente("s3nh@123");
}

TEST_F(ServicosCupons, EachDiscountSwitchEndsWithItsMessage) {
    const CasoFalha casos[] = {
        {"Recusar", "12", "O cupom de desconto informado está expirado, informe outro cupom"},
        {"Recusar", "40", "40"},
        {"Lixo", "S", "Falha de comunicação com servidor!\r\rImpossível converter o retorno do servidor" + Tente},
        {"SemResposta", "S",
         "Falha ao enviar requisição para o servidor LOOUPS!\r\rPrograma PEMUNET.jar sem resposta após 3 segundos."},
    };
    for (const CasoFalha& c : casos) {
        QFile::remove(servicos_ + "FALHAS.INI");
        falha("DESCONTO", c.chave, c.valor);
        const RespostaCupom r = RequisicaoCupomDesconto("verificacodigo", desconto());
        EXPECT_FALSE(r.ok) << c.chave;
        EXPECT_EQ(r.mensagem.toStdString(), c.mensagem.toStdString()) << c.chave;
    }
    // An account the service refuses: its error page.
    QFile::remove(servicos_ + "FALHAS.INI");
    escreva("CONTA.TXT", "outra:conta");
    const RespostaCupom r = RequisicaoCupomDesconto("verificacodigo", desconto());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.contains("LOOUPS_ERROR.HTML")) << r.mensagem.toStdString();
    EXPECT_TRUE(jornal().last().startsWith("DESCONTO|verificacodigo|recusado|"));
}

TEST_F(ServicosCupons, AnAccountFileOthersCanReadIsNotUsed) {
    QFile::setPermissions(frmMain().PastaDados + ArquivoContaCupomDesconto,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    EXPECT_EQ(ContaCupomDesconto(), QString());
    QFile::setPermissions(frmMain().PastaDados + ArquivoContaCupomDesconto, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ContaCupomDesconto(), QString::fromLatin1(Conta));
}

std::vector<MedicaoTanque> doisTanques() {
    return {{"1", "15000.00", "M"}, {"2", "0.00", "M"}};
}

TEST_F(ServicosCupons, ResupplyPostsEachTankFieldByFieldAndLogsEachResult) {
    QStringList lista;
    RessuprimentoPetrobras_EnvieMedicoes(lista, "11222333000181", doisTanques(), Token);
    EXPECT_EQ(lista, QStringList({"Tanque: 1 = 0 - Dados gravados com sucesso", "Tanque: 2 = 0 - Dados gravados com sucesso"}));
    QFile f(servicos_ + "MEDICOES.TXT");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray documento = f.readAll().trimmed();
    EXPECT_EQ(documento.toStdString(),
              "{\"medicoes\":[{\"cnpj\":\"11222333000181\",\"codigoTanque\":\"1\",\"volume\":\"15000.00\","
              "\"idadeMedicao\":\"0\",\"modoMedicao\":\"M\",\"tanqueAtivo\":\"1\"},{\"cnpj\":\"11222333000181\","
              "\"codigoTanque\":\"2\",\"volume\":\"0.00\",\"idadeMedicao\":\"0\",\"modoMedicao\":\"M\","
              "\"tanqueAtivo\":\"1\"}]}");
    EXPECT_TRUE(jornal().value(0).startsWith("RESSUPRIMENTO|medicao|autorizado|"));
    confiraSegredoAusente(Token);
}

TEST_F(ServicosCupons, NothingToPostLeavesTheNoDataLine) {
    QStringList lista{"velha"};
    RessuprimentoPetrobras_EnvieMedicoes(lista, "11222333000181", {}, Token);
    EXPECT_EQ(lista, QStringList{QString::fromUtf8(SemDadosRessuprimento)});
    EXPECT_TRUE(jornal().isEmpty());
}

TEST_F(ServicosCupons, EachResupplySwitchEndsWithOneLogLine) {
    const QString erro = frmMain().PastaPrograma + "RessuprimentoBR_ERROR.HTML";
    const CasoFalha casos[] = {
        {"Recusar", "3", "Tanque: 1 = 3 - CNPJ inválido"},
        {"Lixo", "S",
         "Não foi possível detectar o código do retorno do servidor da Petrobras. Verifique o retorno obtido no arquivo" +
             erro},
        {"Html", "S", "Um arquivo contendo o detalhe do erro foi salvo em " + erro},
        {"SemResposta", "S",
         "Falha ao enviar requisição para o servidor da PETROBRÁS!\r\rPrograma PEMUNET.jar sem resposta após 3 segundos."},
    };
    for (const CasoFalha& c : casos) {
        QFile::remove(servicos_ + "FALHAS.INI");
        QFile::remove(erro);
        falha("RESSUPRIMENTO", c.chave, c.valor);
        QStringList lista;
        RessuprimentoPetrobras_EnvieMedicoes(lista, "11222333000181", {{"1", "10.00", "M"}}, Token);
        EXPECT_EQ(lista.value(0).toStdString(), c.mensagem.toStdString()) << c.chave;
        EXPECT_EQ(lista.size(), 1) << c.chave;
    }
    // A token the service refuses: its error page.
    QFile::remove(servicos_ + "FALHAS.INI");
    QStringList lista;
    RessuprimentoPetrobras_EnvieMedicoes(lista, "11222333000181", {{"1", "10.00", "M"}}, "outro");
    EXPECT_EQ(lista, QStringList{"Um arquivo contendo o detalhe do erro foi salvo em " + erro});
    EXPECT_TRUE(jornal().last().startsWith("RESSUPRIMENTO|medicao|recusado|"));
}

}  // namespace

namespace {

// The partners' simulated services frame each request exactly, or refuse it: the framing table of
// every HTTP server of ours, each request served counted in their journal.
TEST_F(ServicosCupons, EachRequestIsFramedExactlyOrRefused) {
    QFile f(servicos_ + "PORTA.TXT");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TabelaHttp::Servidor s;
    s.porta = quint16(f.readAll().trimmed().toUInt());
    s.metodo = "POST";
    s.alvo = "/zumpy2/rest/shop/coupons/validate";
    s.cabecalhos = {"Content-Type: application/x-www-form-urlencoded"};
    s.corpo = zumpy().toUtf8();
    s.atendidos = [this] { return int(jornal().size()); };
    TabelaHttp::VerifiqueTabela(s);
}

}  // namespace
