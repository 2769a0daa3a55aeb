#include "partners/wallet/demo_carteira.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/rede.h"
#include "partners/wallet/carteira_simulada_itau.h"
#include "partners/wallet/itau_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString ApiKeyDemo = QStringLiteral("3f2a9c1e-5b7d-4e8f-a1c3-9d7e5b3f1a2c");
const QString SegredoDemo = QStringLiteral("8e1d4c7b-2a9f-4b6e-8d3c-1f5a7e9b2c4d");
const QString Secao = QStringLiteral("Carteira Digital - Configuracoes");

ServicoCarteiraItauSimulado& bancoSimulado() {
    static ServicoCarteiraItauSimulado b;
    return b;
}

QString linhaTerminal(const QString& endereco) {
    const QChar s(0xFE);
    return QStringLiteral("TERMINAL=") + s + endereco + s + s + QStringLiteral("CAIXA ") + endereco + s + s + s + s + s + s +
           QStringLiteral("https://iti.simulado/pagar?caixa=") + endereco + s;
}

}  // namespace

QString PastaCarteiraItauSimulada() { return caminho(frmMain().PastaDados, QStringLiteral("CARTEIRA_ITAU_SIMULADA")); }

bool CrieCarteiraItauDemo(const QString& pasta) {
    const QString banco = caminho(pasta, QStringLiteral("DATA/CARTEIRA_ITAU_SIMULADA"));
    QString erro;
    if (!QFileInfo::exists(caminho(banco, QStringLiteral("CDI.p12"))) &&
        !GereCertificadosCarteiraSimulada(banco, ConfiguracaoItau{}.senhaCertificado, erro)) {
        std::fprintf(stderr, "%s\n", erro.toLocal8Bit().constData());
        return false;
    }
    QFile::remove(caminho(pasta, QStringLiteral("CDI.p12")));
    QFile::remove(caminho(pasta, QStringLiteral("PEMUNET_CA.PEM")));
    if (!QFile::copy(caminho(banco, QStringLiteral("CDI.p12")), caminho(pasta, QStringLiteral("CDI.p12"))) ||
        !QFile::copy(caminho(banco, QStringLiteral("CA.PEM")), caminho(pasta, QStringLiteral("PEMUNET_CA.PEM"))))
        return false;
    QString nome, endereco;
    ReturnNomeIPComputador(nome, endereco, erro);
    QStringList set{QStringLiteral("ACCESS_TOKEN="),
                    QStringLiteral("CONTRATO_INDEXFIELD=CT-DEMO"),
                    QStringLiteral("CONTRATO_STATUS=Ativo"),
                    QStringLiteral("CONTRATO_CLIENTE_RAZAO_SOCIAL=POSTO DEMO LTDA"),
                    QStringLiteral("CONTRATO_CLIENTE_CNPJ=11222333000181"),
                    QStringLiteral("LOJA_INDEXFIELD=LJ-DEMO"),
                    QStringLiteral("LOJA_DESCRICAO=POSTO DEMO"),
                    QStringLiteral("LOJA_STATUS=Ativo"),
                    QStringLiteral("LOJA_ENDERECO_LOGRADOURO=AV. DAS AMOSTRAS"),
                    QStringLiteral("LOJA_ENDERECO_NUMERO=100"),
                    QStringLiteral("LOJA_ENDERECO_CIDADE=CURITIBA"),
                    QStringLiteral("LOJA_ENDERECO_ESTADO=PR"),
                    QStringLiteral("COD_FORMA_PAGAMENTO=10"),
                    linhaTerminal(QStringLiteral("127.0.0.1"))};
    if (!endereco.isEmpty() && endereco != QLatin1String("127.0.0.1")) set << linhaTerminal(endereco);
    const QString arquivo = caminho(pasta, QStringLiteral("DATA/WC6169101.SET"));
    if (!QFileInfo::exists(arquivo) && !SaveFileFromStringList(arquivo, set)) return false;
    const QString config = caminho(pasta, QStringLiteral("CONFIG.INI"));
    if (!GraveChaveINI(config, Secao, QStringLiteral("Simulador"), QStringLiteral("S"))) return false;
    // The bank's credentials go to the protected file, never to CONFIG.INI.
    ConfiguracaoItau segredos;
    segredos.apiKey = ApiKeyDemo;
    segredos.clientSecret = SegredoDemo;
    return GraveSegredosItau(pasta, segredos);
}

QStringList GuiaCarteiraItauDemo() {
    return {QStringLiteral("Carteira digital Itaú (estação criada com --carteira-itau): o banco simulado sobe com o caixa"),
            QStringLiteral("     (DATA/CARTEIRA_ITAU_SIMULADA/: JORNAL.TXT, PEDIDOS.JSON; FALHAS.INI: RECUSA, SILENCIO, LIXO,"),
            QStringLiteral("     LENTO=ms, TOKEN_INVALIDO=n, PAGAMENTO=RECUSADO, VALOR_PAGO=1.00). A forma 10 paga pelo banco; Ctrl+I na Tela"),
            QStringLiteral("     de Vendas sem cupom aberto estorna: o número do carrinho (1 no primeiro pedido; id_carrinho em"),
            QStringLiteral("     PEDIDOS.JSON), F8 consulta, F4 estorna; depois a"),
            QStringLiteral("     justificativa (gerente 002, senha 4321, a tecla F anunciada) e o comprovante impresso.")};
}

bool InicieCarteiraItauSimulada() {
    ConfiguracaoItau& c = configuracaoItau();
    if (!c.simulador) return true;
    const QString pasta = PastaCarteiraItauSimulada();
    const QString programa = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pdv-carteira-itau-simulada"));
    const quint16 porta = bancoSimulado().inicie(programa, pasta, c.apiKey, c.clientSecret);
    if (porta == 0) return false;
    c.urlApi = QStringLiteral("https://127.0.0.1:%1").arg(porta);
    c.urlToken = c.urlApi + QStringLiteral("/api/oauth/token");
    return true;
}

void PareCarteiraItauSimulada() { bancoSimulado().pare(); }
