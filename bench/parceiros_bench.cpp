// The partners' helper program: one call handed to it and its reply read (the request file, the
// helper's start, the HTTPS call with the wallet's client certificate to the simulated bank on the
// loopback, the progress and reply files), beside its floor: the same HTTPS call made in-process.
#include "apoio_bench.h"
#include "common/estado.h"
#include "partners/exchange/troca_auxiliar.h"
#include "partners/wallet/carteira_simulada_itau.h"
#include "pisos_bench.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

namespace parceiros_bench {

namespace {

const QString Senha = QStringLiteral("Bench15Digitos1");

struct Banco {
    QTemporaryDir pasta;
    ServicoCarteiraItauSimulado servico;
    quint16 porta = 0;
    QString url() const { return QStringLiteral("https://127.0.0.1:%1/api/oauth/token").arg(porta); }
};

// The bank and the station's program folder, made once for the run.
Banco* banco() {
    static Banco* b = [] {
        AplicacaoBench();
        auto* novo = new Banco;
        const QString dir = novo->pasta.path() + "/";
        QString erro;
        if (!GereCertificadosCarteiraSimulada(dir + "BANCO", Senha, erro)) return static_cast<Banco*>(nullptr);
        QFile::copy(dir + "BANCO/CDI.p12", dir + "CDI.p12");
        QFile::copy(dir + "BANCO/CA.PEM", dir + "PEMUNET_CA.PEM");
        novo->porta = novo->servico.inicie(PDV_CARTEIRA_ITAU_SIMULADA, dir + "BANCO", "K", "S");
        if (novo->porta == 0) return static_cast<Banco*>(nullptr);
        frmMain().definaPastas(novo->pasta.path());
        partners::configuracaoAuxiliar().comandoPEMUNET = PDV_AUXILIAR_PARCEIROS;
        std::atexit([] { delete banco(); });
        return novo;
    }();
    return b;
}

void BM_IdaEVoltaPeloAuxiliar(benchmark::State& estado) {
    Banco* b = banco();
    if (!b) {
        estado.SkipWithError("simulated bank not started");
        return;
    }
    const QString dir = b->pasta.path() + "/";
    // The floor: the same call with Qt Network in this process.
    QFile p12(dir + "CDI.p12");
    p12.open(QIODevice::ReadOnly);
    QSslKey chave;
    QSslCertificate certificado;
    QSslCertificate::importPkcs12(&p12, &chave, &certificado, nullptr, Senha.toUtf8());
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(QSslCertificate::fromPath(dir + "PEMUNET_CA.PEM"));
    ssl.setPrivateKey(chave);
    ssl.setLocalCertificate(certificado);
    const QByteArray corpo = "grant_type=client_credentials&client_id=K&client_secret=S";
    std::vector<double> pisos, valores;
    for (auto _ : estado) {
        {
            QNetworkAccessManager rede;
            QNetworkRequest req{QUrl(b->url())};
            req.setSslConfiguration(ssl);
            req.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            const auto inicio = std::chrono::steady_clock::now();
            QNetworkReply* r = rede.post(req, corpo);
            QEventLoop laco;
            QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
            laco.exec();
            if (r->error() != QNetworkReply::NoError) estado.SkipWithError("floor call failed");
            pisos.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
            r->deleteLater();
        }
        partners::RequisicaoAuxiliar r;
        r.arquivoResposta = dir + "PEMUNET.TXT";
        r.url = b->url();
        r.metodo = "POST";
        r.parametros = QString::fromLatin1(corpo);
        r.cabecalhos = {{"Content-Type", "application/x-www-form-urlencoded"}};
        r.senhaCertificado = Senha;
        const auto inicio = std::chrono::steady_clock::now();
        const partners::ResultadoAuxiliar res = partners::EnvieRequisicaoPEMUNET(partners::UsuarioAuxiliar::CarteiraDigital, r);
        const partners::RetornoParceiro ret =
            partners::LeiaRetornoParceiro(partners::ArquivosDoParceiro(partners::UsuarioAuxiliar::CarteiraDigital),
                                          r.arquivoResposta, " URL: bench", false);
        valores.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
        if (!res.ok || !ret.ok) estado.SkipWithError("helper call failed");
    }
    RelateRazao(estado, PercentilMs(valores, 0.5), PercentilMs(pisos, 0.5));
}
BENCHMARK(BM_IdaEVoltaPeloAuxiliar)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

}  // namespace parceiros_bench
