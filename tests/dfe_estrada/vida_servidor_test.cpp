// A till that does not reach its PDV server by TCP, waiting on its document while the server is
// killed: the server's sign of life in the database goes with the process, and the wait ends as
// "no server" at its next look instead of running out its whole time.
#include "dfe_estrada/servidor_estrada.h"
#include "dfe/fila/espera_dfe.h"
#include "server/links/requisicao_tcp.h"
#include "server/links/vida_servidor.h"

using namespace EstradaTeste;

TEST_F(EstradaServidor, ATillWithoutTheTcpRoadLearnsItsServerDiedAtItsNextLook) {
    ConfigRequisicoesTCP& c = configRequisicoesTCP();
    const ConfigRequisicoesTCP antes = c;
    c.ServidorTCPHabilitado = false;

    EXPECT_EQ(ConsulteVidaServidorPDV(spooler()), SinalServidorPDV::Vivo);
    EXPECT_TRUE(DFe_ServidorPDVAtende(spooler()));
    mateServidor();
    EXPECT_EQ(ConsulteVidaServidorPDV(spooler()), SinalServidorPDV::Parado);

    // The request the dead server will never take.
    const int32_t id = requisite();
    EsperaDocumentoDFe espera(TipoDFe::NFCe);
    EXPECT_EQ(espera.aguarde(id), EsperaDocumentoDFe::Resultado::SemServidor);
    EXPECT_EQ(espera.leitura().spooler.toUpper(), spooler().toUpper());
    // Its first look found the server gone and the second one confirmed it.
    EXPECT_LE(espera.leituras(), 2);

    // Started again, it holds its sign again and takes the request.
    inicieServidor();
    EXPECT_EQ(ConsulteVidaServidorPDV(spooler()), SinalServidorPDV::Vivo);
    EXPECT_TRUE(DFe_ServidorPDVAtende(spooler()));
    EXPECT_EQ(espereFinal(id), StatusDFe::Emitido) << dados(id).MENSAGEM_ERRO.toStdString();
    c = antes;
}
