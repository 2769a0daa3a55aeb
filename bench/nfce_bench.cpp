// The NFC-e of a sale: built from the coupon, signed (with its QR code) and checked against the
// official schemas, as the station and the spooler do for every sale; each step on its own and
// the three together, for a 5-item and a 100-item sale. The signing is measured beside its floor:
// the bare RSA-SHA1 signature of the same document's bytes with the key already in memory.
#include "common/estado.h"
#include "common/valores.h"
#include "dfe/certificados_dfe_teste.h"
#include "pisos_bench.h"
#include "dfe/externo/biblioteca_dfe.h"
#include "dfe/externo/certificado_dfe.h"
#include "dfe/externo/configuracao_dfe.h"
#include "dfe/externo/servidores_sefaz.h"
#include "dfe/nfce/documento_nfce.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace nfce_bench {

namespace {

struct EstacaoNFCe {
    QTemporaryDir pasta;
    QString configuracao;
    bool pronta = false;
    EstacaoNFCe() {
        const QString certificados = CertificadosTeste::pasta();
        if (certificados.isEmpty()) return;
        frmMain().PastaPrograma = pasta.path() + u'/';
        if (!CertificadosTeste::instale(certificados, frmMain().PastaPrograma)) return;
        QFile servidores(pasta.filePath(QStringLiteral("nfceServidoresHom.ini")));
        if (!servidores.open(QIODevice::WriteOnly)) return;
        servidores.write("[SP]\r\nQRCode=https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode\r\n");
        servidores.close();
        configuracao = QStringLiteral("Ambiente=2\r\nUF=SP\r\nNomeCertificado=") + QString::fromLatin1(CertificadosTeste::Sujeito) +
                       QStringLiteral("\r\nVersaoManual=400\r\nCFG_NFCe_Cliente_IdToken=000001\r\nCFG_NFCe_Cliente_CSC=CSC\r\n"
                                      "ArquivoServidoresHom=") +
                       servidores.fileName() + QStringLiteral("\r\n");
        pronta = true;
    }
};

EstacaoNFCe& estacaoNFCe() {
    static EstacaoNFCe e;
    return e;
}

CupomNFCe vendaDeItens(int itens) {
    CupomNFCe c;
    c.Chave = 4711;
    c.Emitente = {QStringLiteral("12345678000195"), QStringLiteral("POSTO DEMONSTRACAO LTDA"), QStringLiteral("POSTO"),
                  QStringLiteral("AVENIDA BRASIL"), QStringLiteral("1000"), QString(), QStringLiteral("CENTRO"),
                  QStringLiteral("3550308"), QStringLiteral("SAO PAULO"), QStringLiteral("SP"), QStringLiteral("01000000"),
                  QString(), QStringLiteral("111111111119"), 1};
    c.Emissao = QDateTime::currentDateTime();
    for (int n = 0; n < itens; ++n) {
        ItemNFCe i;
        i.CodigoBarras = Valor::deInteiro(7891000315507);
        i.Descricao = QStringLiteral("PRODUTO DE LOJA %1").arg(n + 1);
        i.NCM = 22021000;
        i.CFOP = 5102;
        i.CST = 102;
        i.Quantidade = Valor::deInteiro(2);
        i.PrecoVenda = TextoToValor4Dec(QStringLiteral("4,95"));
        i.Total = TextoToValor4Dec(QStringLiteral("9,90"));
        c.Itens << i;
        c.Total += i.Total;
    }
    c.Pagamentos = {PagamentoNFCe{1, 0, c.Total}};
    return c;
}

// The floor of the signing: one SHA-1 digest and one RSA signature over the document's bytes.
struct PisoAssinatura {
    EVP_PKEY* chave = nullptr;
    explicit PisoAssinatura(const QByteArray& pem) {
        BIO* bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
        chave = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
    }
    ~PisoAssinatura() { EVP_PKEY_free(chave); }
    bool assine(const QByteArray& dados) const {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        unsigned char assinatura[1024];
        size_t tamanho = sizeof assinatura;
        const bool ok = EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, chave) == 1 &&
                        EVP_DigestSign(ctx, assinatura, &tamanho, reinterpret_cast<const unsigned char*>(dados.constData()),
                                       static_cast<size_t>(dados.size())) == 1;
        EVP_MD_CTX_free(ctx);
        return ok;
    }
};

void BM_NFCe(benchmark::State& state) {
    EstacaoNFCe& e = estacaoNFCe();
    if (!e.pronta) {
        state.SkipWithError("certificados de teste não gerados");
        return;
    }
    const CupomNFCe cupom = vendaDeItens(static_cast<int>(state.range(0)));
    std::shared_ptr<const CertificadoA1> certificado;
    QString falha;
    if (!CertificadoA1Guardado(PastaCertificadosDFe(PastaEstacaoDFe()), QString::fromLatin1(CertificadosTeste::Sujeito),
                               QString(), certificado, falha)) {
        state.SkipWithError(falha.toStdString().c_str());
        return;
    }
    const PisoAssinatura piso(certificado->chavePem);
    double gerar = 0, assinar = 0, validar = 0, pisoAssinar = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        QString xml, chave, erro, assinado;
        t.start();
        NFCe_GereXMLCupom(cupom, xml, chave, erro);
        gerar += t.nsecsElapsed();
        t.start();
        bibliotecaDFe().AssinarXML(65, e.configuracao, xml, assinado, erro);
        assinar += t.nsecsElapsed();
        const QByteArray bytes = xml.toUtf8();
        t.start();
        if (!piso.assine(bytes)) {
            state.SkipWithError("assinatura RSA-SHA1 do piso falhou");
            return;
        }
        pisoAssinar += t.nsecsElapsed();
        t.start();
        const QString problema = bibliotecaDFe().Validar(65, e.configuracao, 1, assinado);
        validar += t.nsecsElapsed();
        if (!problema.isEmpty()) {
            state.SkipWithError(problema.toStdString().c_str());
            return;
        }
    }
    const double total = gerar + assinar + validar;
    const double vezes = static_cast<double>(state.iterations());
    state.counters["ms"] = total / vezes / 1e6;
    state.counters["alvo_ms"] = state.range(0) <= 5 ? 5 : 25;
    state.counters["gerar_%"] = 100 * gerar / total;
    state.counters["assinar_%"] = 100 * assinar / total;
    state.counters["validar_%"] = 100 * validar / total;
    // The signing beside its floor.
    RelateRazao(state, assinar / vezes / 1e6, pisoAssinar / vezes / 1e6, "assinar_ms");
}
BENCHMARK(BM_NFCe)->Arg(5)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace nfce_bench
