// What the program installs for hooks no module fills on its own: the card-transaction messages
// show on the main window's panel until hidden, and the maintenance window rebuilds the customer
// indexes.
#include "support/estacao_temporaria.h"

#include "app/aberturas_funcionarios.h"
#include "app/instalacao_costuras.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "data/records/layouts_clientes.h"
#include "data/records/manutencao.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "support/operador_roteirizado.h"
#include "payment/tef/painel_tef.h"
#include "registry/caches_cadastros.h"
#include "sales/frmvendas_paineis.h"
#include "pdvserver/tcp/servidor_tcp.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(InstalacaoCosturas, TheCardTransactionPanelShowsBothTextsUntilHidden) {
    EstacaoTemporaria estacao;
    QWidget principal;
    InstaleCosturasPagamento(&principal);
    ASSERT_TRUE(PainelTEFInstalado());
    TEFMostrarMensagem(QStringLiteral("INSIRA O CARTÃO"), QStringLiteral("AGUARDANDO"));
    QFrame* painel = principal.findChild<QFrame*>(QStringLiteral("pnTEF"));
    ASSERT_NE(painel, nullptr);
    EXPECT_TRUE(painel->isVisible());
    QStringList textos;
    for (const QLabel* l : painel->findChildren<QLabel*>()) textos << l->text();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("INSIRA O CARTÃO"), QStringLiteral("AGUARDANDO")}));
    TEFOcultarMensagem();
    EXPECT_FALSE(painel->isVisible());
    instalePainelTEF(nullptr);
}

// The help panel's back-office light follows the till's TCP server.
TEST(InstalacaoCosturas, TheBackOfficeLightIsGreenOnlyWhileTheTCPServerListens) {
    EstacaoTemporaria estacao;
    InstaleCosturasVendas();
    const AjudaComandos::Sondas sondas = SondasAjudaTelaVendas();
    ASSERT_TRUE(sondas.servidorTCPAtivo);
    EXPECT_FALSE(sondas.servidorTCPAtivo());
    const ConfigServidorTCP antes = configServidorTCP();
    configServidorTCP().ServidorTCPHabilitado = true;
    // A port the system chooses, free by construction.
    configServidorTCP().PortaTCPComunicacao = 0;
    ASSERT_TRUE(TfrmTCP::AbraPortaTCP());
    EXPECT_TRUE(sondas.servidorTCPAtivo());
    TfrmTCP::FecheServidor();
    EXPECT_FALSE(sondas.servidorTCPAtivo());
    configServidorTCP() = antes;
}

// The maintenance window's option of that code run by its operator, to "Processo finalizado!".
void rodeManutencao(int codigo) {
    OperadorRoteirizado operador;
    const QStringList opcoes = Manutencao::ListaOpcoes();
    int entrada = 0;
    while (entrada < opcoes.size() && opcoes[entrada].mid(200, 3).toInt() != codigo) ++entrada;
    Manutencao m;
    m.prepare(QStringLiteral("CARLA"), ReparosManutencaoDaEstacao());
    m.selecione(entrada);
    m.digiteNome(QStringLiteral("Carlos"));
    operador.responda(mrOk);
    EXPECT_TRUE(m.processe());
    ASSERT_EQ(operador.pedidos().size(), 1);
    EXPECT_EQ(operador.pedidos()[0].texto, QStringLiteral("Processo finalizado!"));
}

TEST(InstalacaoCosturas, TheMaintenanceWindowRebuildsTheCustomerIndexes) {
    EstacaoTemporaria estacao;
    RegCliente cliente;
    cliente.grave<"INDEXFIELD">(1);
    cliente.grave<"CODIGO">(Valor::deInteiro(77));
    cliente.grave<"NOME">(QStringLiteral("TRANSPORTES ALVORADA"));
    estacao.escreva(QStringLiteral("DATA/CLIENTES.DAT"), QByteArray(cliente.dados(), RegCliente::Tamanho));
    ASSERT_TRUE(ReparosManutencaoDaEstacao().contains(20));
    ASSERT_NO_FATAL_FAILURE(rodeManutencao(20));
    for (const char* indice : {"DATA/CLIENTES.IDX", "DATA/CLIENTES.COD"})
        EXPECT_TRUE(QFile::exists(estacao.pasta() + indice)) << indice;
}

TEST(InstalacaoCosturas, TheMaintenanceWindowRebuildsTheZRegistersIndex) {
    EstacaoTemporaria estacao;
    RegReducaoZ r;
    r.grave<"DATA">(DataToDiaSerial(QStringLiteral("10/05/2024")));
    r.grave<"NUMEROECF">(1);
    ASSERT_GT(RegistreNovaReducaoZ(r, {{QStringLiteral("CANC"), Valor()}}, true), 0);
    ASSERT_TRUE(QFile::remove(ArquivoReducaoZIDX()));
    RegReducaoZ achado;
    EXPECT_FALSE(ReturnUltimaReducaoZ_ByECF(achado, 1));  // out of sight without its index
    ASSERT_TRUE(ReparosManutencaoDaEstacao().contains(22));
    ASSERT_NO_FATAL_FAILURE(rodeManutencao(22));
    ASSERT_TRUE(ReturnUltimaReducaoZ_ByECF(achado, 1));
    EXPECT_EQ(achado.leia<"DATA">(), r.leia<"DATA">());
}

}  // namespace
