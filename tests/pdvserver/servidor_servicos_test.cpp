// The PDV server's services as the program installs them: the station's option and marker files
// switch their conditions, and each service the program wires carries out its feature.
#include "coupon/fidelidade_cupom.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "pdvserver/servidor_programa.h"
#include "common/estado.h"
#include "coupon/bd2reg_cupom.h"
#include "data/regs_flags.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/spooler/transmissor_spooler.h"
#include "server/estado_servidor.h"
#include "pdvserver/servidor_main.h"
#include "server/links/medidor/ligacao_medidor.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Notes the command lines the server would start the transmitter with.
class TransmissorAnotado final : public TransmissorDFe {
public:
    bool Dispare(const QStringList& argumentos) override {
        chamadas << argumentos.mid(1).join(' ');
        return true;
    }
    QStringList chamadas;
};

class ServidorServicosTest : public ::testing::Test {
protected:
    void SetUp() override {
        EstadoMain& e = frmMain();
        CrieBancosEstacaoTeste(estacao.pasta());
        e.NomeMaquina = QStringLiteral("SERVIDOR01");
        e.ModoDFeAtivo = true;
        e.TipoDFe = TipoDFe::NFCe;
        uf = e.UF;
        estadoServidor() = EstadoServidor();
        instaleTransmissorDFe(&transmissor);
    }
    void TearDown() override {
        instaleTransmissorDFe(nullptr);
        TBD::libere();
        EstadoMain& e = frmMain();
        e.UF = uf;
        e.ModoDFeAtivo = false;
        e.TipoDFe = 0;
        e.BDLocalConectado = e.BDServerConectado = false;
        estadoServidor() = EstadoServidor();
    }
    static QString valor(const QString& sql) { return LinhaDoServidorTeste(sql); }

    EstacaoTemporaria estacao;
    TransmissorAnotado transmissor;
    QString uf;
    QStringList log;
};

struct CasoServico {
    const char* servico;
    std::function<void()> prepare;
    std::function<void(ServidorMain&)> rode;
    std::function<void(ServidorMain&)> confira;
};

// Each start-up step and cyclic service the program wires, run as the server runs it.
TEST_F(ServidorServicosTest, EachWiredServiceCarriesOutItsFeature) {
    const CasoServico casos[] = {
        {"revisão de CFOP", [] {}, [](ServidorMain& s) {
             ASSERT_TRUE(s.servicos().temPasso(PassoPartida::ExecuteRevisaoCFOP));
             s.servicos().ExecuteRevisaoCFOP();
         },
         [this](ServidorMain&) { EXPECT_EQ(transmissor.chamadas, QStringList({"/REV-CFOP"})); }},
        {"histórico de rejeições",
         [] {
             frmMain().UF = QStringLiteral("MG");
             RodeNoServidorTeste("insert into DFE_HISTORICO_REJEICAO (INDEXFIELD, ORIGEM, REJEICAO) values (1, 0, 539)");
         },
         [](ServidorMain& s) {
             ASSERT_TRUE(s.servicos().temPasso(PassoPartida::LimpeHistoricoRejeicao));
             s.servicos().LimpeHistoricoRejeicao();
         },
         [](ServidorMain&) {
             EXPECT_EQ(valor("select count(*) from DFE_HISTORICO_REJEICAO"), "0");
             QString marca;
             REGS_LerValor("DFE", "LIMPAR_HISTORICO_REJEICAO", {}, marca);
             EXPECT_FALSE(marca.isEmpty());
         }},
        {"vendas stand-alone",
         [] {
             RodeNoServidorTeste("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU, TOTAL, "
                                 "NUMERO_COO, SERVER_FLUSH) values (41, 'F', 0, 0, 12.5, 7, 72)");
             RodeNoServidorTeste("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, PRODUTO_DESC, TOTAL, "
                                 "TIPOITEM) values (41, 1, 'OLEO', 12.5, 1)");
         },
         [](ServidorMain& s) {
             ASSERT_TRUE(s.servicos().temCorpo(ServicoCiclico::FlushStandAlone));
             EXPECT_EQ(s.servicos().ProcesseFlushStandAlone(), 1);
         },
         [this](ServidorMain&) {
             EXPECT_NE(valor("select SERVER_FLUSH from CUPOM_MAIN where INDEXFIELD = 41"), "72");
             EXPECT_TRUE(QFile::exists(frmMain().PastaPDV + "CUPOM.DAT")) << estacao.pasta().toStdString();
         }},
        {"ressuprimento de combustíveis",
         [this] {
             estacao.escrevaOpcoes("DATA/WC6169053.PEMU", "F\r\n\r\n\r\nT\r\nTK\r\n15\r\n");
             configMedidor() = ConfigMedidor();
             configMedidor().ExibirEstoqueSemLeitura = true;
             estadoServidor().GraveLog = [this](const QString& linha) { log << linha; };
         },
         [](ServidorMain& s) {
             ASSERT_TRUE(s.servicos().temCorpo(ServicoCiclico::Ressuprimento));
             EXPECT_TRUE(s.servicos().EnvieRessuprimento());
         },
         [this](ServidorMain&) {
             configMedidor() = ConfigMedidor();
             EXPECT_EQ(CondicoesServidorEstacao().RessuprimentoMinutos, 15);
             ASSERT_EQ(log.size(), 3);
             EXPECT_EQ(log[0], QString::fromUtf8("Envio de medição para ressuprimento da Petrobrás BR. INÍCIO"));
             // No tank record to post: the no-data line, nothing sent.
             EXPECT_EQ(log[1], QString::fromUtf8("Envio de medição para ressuprimento da Petrobrás BR...   Retorno : "
                                                 "-1 - Não foram encontrados dados a serem integrados."));
             EXPECT_TRUE(log[2].startsWith(QString::fromUtf8("Envio de medição para ressuprimento da Petrobrás BR. FIM - "
                                                             "Próximo envio: +/- ")));
         }},
        {"painel do TCP GAS", [] {}, [](ServidorMain& s) {
             ASSERT_TRUE(s.servicos().temCorpo(ServicoCiclico::PainelTCPGas));
             s.servicos().PainelTCPGas();
         },
         [](ServidorMain& s) { EXPECT_EQ(s.TCPGasStatus, "Serviço ATIVO: DESCONECTADO !"); }},
    };
    for (const CasoServico& c : casos) {
        SCOPED_TRACE(c.servico);
        ServidorMain servidor(CondicoesServidorEstacao());
        InstaleServicosServidor(servidor);
        c.prepare();
        c.rode(servidor);
        c.confira(servidor);
    }
}

struct CasoCondicao {
    const char* arquivo;
    QByteArray conteudo;
    std::function<bool(const CondicoesServidor&)> ligada;
};

// The option and marker files of the station switch the services on; without them they stay off.
TEST_F(ServidorServicosTest, TheStationsFilesSwitchTheServicesOn) {
    const CondicoesServidor nenhuma = CondicoesServidorEstacao();
    EXPECT_EQ(nenhuma.RessuprimentoMinutos, 0);
    EXPECT_FALSE(nenhuma.MicroTerminais || nenhuma.Sorvath || nenhuma.SyncDFe);
    // The microterminals are served on a station whose accounts are in food mode only.
    estacao.escreva(QStringLiteral("TVT100.ini"), "");
    EXPECT_FALSE(CondicoesServidorEstacao().MicroTerminais);
    opcoesPreVenda().Habilitada = true;
    estacao.escreva(QStringLiteral("DATA/WC61693663.DAT"), "PDV=TODOS\r\nMESA 1-20.SESSAO=1\r\n");
    const CasoCondicao casos[] = {
        {"DATA/WC6169053.PEMU", "F\r\n\r\n\r\nT\r\n\r\n15\r\n",
         [](const CondicoesServidor& c) { return c.RessuprimentoMinutos == 15; }},
        {"TVT100.ini", "", [](const CondicoesServidor& c) { return c.MicroTerminais; }},
        {"INT_GESTAO_METAS.ON", "", [](const CondicoesServidor& c) { return c.Sorvath; }},
        {"SyncDFe.ON", "", [](const CondicoesServidor& c) { return c.SyncDFe; }},
    };
    for (const CasoCondicao& c : casos) {
        SCOPED_TRACE(c.arquivo);
        estacao.escrevaOpcoes(QString::fromLatin1(c.arquivo), c.conteudo);
        EXPECT_TRUE(c.ligada(CondicoesServidorEstacao()));
    }
    opcoesPreVenda() = OpcoesPreVenda();
    // The resupply posting switched off in its fourth line.
    estacao.escrevaOpcoes("DATA/WC6169053.PEMU", "F\r\n\r\n\r\nF\r\n\r\n15\r\n");
    EXPECT_EQ(CondicoesServidorEstacao().RessuprimentoMinutos, 0);
    // The CRM posting runs for a CRM loyalty network only.
    EXPECT_FALSE(nenhuma.CRM);
    for (const auto& [rede, crm] : {std::pair{2001, true}, {2999, true}, {1001, false}, {3000, false}}) {
        redeFidelidade() = RedeFidelidade{rede, 1, "REDE", "http://127.0.0.1/crm", false};
        EXPECT_EQ(CondicoesServidorEstacao().CRM, crm) << rede;
    }
    redeFidelidade() = RedeFidelidade();
}

// The server's cyclic posting runs with nobody at the screen: a tank gauge that cannot be reached
// is told in the server's log and panel, never in a box that would hold the posting (the scripted
// operator fails the test at any box or form).
TEST_F(ServidorServicosTest, AnUnreachableGaugeIsLoggedWithoutWaitingForTheOperator) {
    estacao.escrevaOpcoes("DATA/WC6169053.PEMU", "F\r\n\r\n\r\nT\r\nTK\r\n15\r\n");
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
    const int porta = livre.serverPort();
    livre.close();
    configMedidor() = ConfigMedidor();
    configMedidor().Ativa = configMedidor().ExibirEstoque = true;
    configMedidor().Endereco = "127.0.0.1";
    configMedidor().Porta = porta;
    TemposMedidor tempos;
    tempos.conexaoMs = tempos.ecoMs = tempos.silencioMs = 500;
    TfrmTCP_MedicaoTanques::definaTempos(tempos);
    estadoServidor().GraveLog = [this](const QString& linha) { log << linha; };
    ServidorMain servidor(CondicoesServidorEstacao());
    InstaleServicosServidor(servidor);
    {
        OperadorRoteirizado operador;
        EXPECT_TRUE(servidor.servicos().EnvieRessuprimento());
        EXPECT_TRUE(operador.pedidos().isEmpty());
        EXPECT_TRUE(operador.formas().isEmpty());
    }
    TfrmTCP_MedicaoTanques::Finalize();
    TfrmTCP_MedicaoTanques::definaTempos(TemposMedidor());
    configMedidor() = ConfigMedidor();
    const QString falha = QString::fromUtf8("ATENÇÃO Conexão TCP com o MEDIDOR DE TANQUES NÃO foi realizada em \"127.0.0.1\" "
                                            "através da porta ") + QString::number(porta);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.filter(falha).size() >= 1) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(QString::fromUtf8("Envio de medição para ressuprimento da Petrobrás BR...   Retorno : "
                                               "-1 - Não foram encontrados dados a serem integrados.")))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.last().startsWith(QString::fromUtf8("Envio de medição para ressuprimento da Petrobrás BR. FIM")));
}

// The PDV server's own window is its console: the main form it is given goes out of sight,
// never left up as a tiny window on the station's display.
TEST_F(ServidorServicosTest, TheMainFormGoesOutOfSightNeverATinyWindow) {
    QWidget principal;
    principal.resize(800, 600);
    principal.show();
    bool vista = true;
    QStringList pequenas;
    EXPECT_EQ(ExecuteServidorSQL(principal, [&]() -> std::optional<int> {
                  vista = principal.isVisible();
                  for (const QWidget* w : QApplication::topLevelWidgets())
                      if (w->isVisible() && (w->width() < 100 || w->height() < 100))
                          pequenas << QStringLiteral("%1 %2x%3").arg(w->metaObject()->className()).arg(w->width()).arg(w->height());
                  return 0;
              }),
              0);
    EXPECT_FALSE(vista) << "the main form stayed on the screen";
    EXPECT_TRUE(pequenas.isEmpty()) << pequenas.join(", ").toStdString();
}

}  // namespace
