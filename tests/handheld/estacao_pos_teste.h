#pragma once
// A station whose PDV server serves the terminals with the pump automation on: the server
// database, the simulated automation module's database, nozzles with their fuels, two sellers
// (one a manager), the page service on its own thread and our bridge stand-in in front of it.
#include "common/calendario.h"
#include "common/codec.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "data/automacao/simulador_automacao.h"
#include "data/bdaut.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "handheld/ponte_simulada.h"
#include "handheld/servidor_pos.h"
#include "registry/employees/funcionarios.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <gtest/gtest.h>

#include <memory>

inline const QByteArray AgenteTecladoPOS = "Browser_POS-SiTef/B04.01.00/VX690/11223344/x";
inline const QByteArray AgenteToquePOS = "Browser_POS-SiTef/1.0.0/GPOS700.GETNET-2.1/55667788";

class EstacaoPOSTeste : public ::testing::Test {
protected:
    static constexpr char Segredo[] = "segredo-da-estacao";

    void SetUp() override {
        CrieBancosEstacaoTeste(estacao.pasta());
        if (HasFatalFailure()) return;
        vendedor(1, 12, 1012, QStringLiteral("MARIA.ANA SILVA"), "4321");
        vendedor(2, 34, 1034, QStringLiteral("JOSE.GERENTE"), "777");
        // Fuels and nozzles: 01 and 02 gasoline, 03 diesel; nozzle 04 is gone.
        produto(1, 501, "5,000");
        produto(2, 502, "6,000");
        bico(1, 1, "01", "GC", 1);
        bico(2, 2, "02", "GA", 1);
        bico(3, 3, "03", "<b>", 2);
        bico(4, 4, "04", "DEL", 2, true);
        EstadoMain& e = frmMain();
        e.BancoAut.Path = estacao.pasta() + "QEVO";
        banco = estacao.pasta() + "QEVO/AUTOMACAO/DATA/PEMUDB_AUT.FDB";
        ASSERT_TRUE(simulador.abra(banco, "SYSDBA", {})) << simulador.erro().toStdString();
        ASSERT_TRUE(BD().FB_IniciarBancoAUT(false));
        TBDAut::instancia().Aguarde = [](int) {};
        ponte = std::make_unique<PontePOSSimulada>(QHostAddress::LocalHost, 0, Segredo);
        ASSERT_TRUE(ponte->escute());
        config.EnderecoServidorPHP = ponte->endereco();
        config.NomeEmpresa = QStringLiteral("POSTO DO TESTE");
        config.CodigosGerente = QStringLiteral("|1034|");
        config.DesabilitarLoginCartao = true;
        config.Precos = &precos;
        config.BicosDebitoDinheiro = &bicosDebito;
    }

    void TearDown() override {
        if (servidor) servidor->pare();
        TBDAut::libere();
    }

    void inicie() {
        precos.AtualizePrecosEspeciaisBicos(0, 0);
        ServidorPOS::Parametros p;
        p.config = config;
        p.bancoServidor = estacao.pasta() + "DATA/BD/PEMUPDV_SERVER.FDB";
        p.bancoAutomacao = banco;
        p.segredoPonte = Segredo;
        p.arquivoSequencias = estacao.pasta() + "DATA/PONTE_POS.SEQ";
        p.hostsPonte = {QHostAddress(QHostAddress::LocalHost)};
        p.endereco = QHostAddress::LocalHost;
        p.porta = 0;
        servidor = std::make_unique<ServidorPOS>(p);
        QString motivo;
        ASSERT_TRUE(servidor->inicie(motivo)) << motivo.toStdString();
        ponte->definaServidor(servidor->porta());
    }

    static void vendedor(int indice, int codigo, int codigoPemu, const QString& nome, const char* senha) {
        RegFuncionario f;
        f.grave<"INDEXFIELD">(indice);
        f.grave<"CODIGO">(codigo);
        f.grave<"CODIGOPEMU">(codigoPemu);
        f.grave<"NOME">(nome);
        f.grave<"SENHA">(QString::number(ReturnCodigoSenha(senha)));
        ASSERT_EQ(GraveFuncionario(f), 0);
    }
    static void produto(int indice, int codigoPemu, const char* preco) {
        RegProduto p;
        p.grave<"INDEXFIELD">(indice);
        p.grave<"CODIGOPEMU">(codigoPemu);
        p.grave<"TIPO">(1);
        p.grave<"VENDAFINAL">(TextoToValor3Dec(QLatin1String(preco)));
        p.grave<"PRECOCUSTO">(TextoToValor3Dec(QStringLiteral("4,000")));
        ASSERT_EQ(SaveProdutoComIndices(p), 0);
    }
    static void bico(int indice, int numero, const char* hexa, const char* sigla, int produto, bool excluido = false) {
        RegBico b;
        b.grave<"INDEXFIELD">(indice);
        b.grave<"DELETED">(excluido);
        b.grave<"CodigoVenda">(numero);
        b.grave<"CodProduto">(produto);
        b.grave<"Identificacao">(QStringLiteral("BICO ") + QLatin1String(hexa));
        b.grave<"SiglaTanque">(QLatin1String(sigla));
        b.grave<"Hexa">(QLatin1String(hexa));
        ASSERT_EQ(GraveBico(b), 0);
    }

    // A fueling of the seller, minutes ago.
    int32_t abasteca(const char* hexa, const char* litros, int32_t vendedor = 1012, int minutosAtras = 0) {
        const int32_t id = simulador.abasteca(
            {QLatin1String(hexa), TextoToValor3Dec(QLatin1String(litros)), TextoToValor3Dec(QStringLiteral("5,000")), vendedor});
        EXPECT_GT(id, 0) << simulador.erro().toStdString();
        if (minutosAtras > 0) {
            const Valor quando = ReturnSegundosAgora() - Valor::deInteiro(int64_t(minutosAtras) * 60);
            QString data, hora;
            SegundosToDataHoraTextos(quando, data, hora);
            automacao(QStringLiteral("update ABASTECIMENTOS set DATA = %1, HORA = %2 where INDEXFIELD = %3")
                          .arg(DataToDiaSerial(data))
                          .arg(HorarioToSegundos(hora) / 60)
                          .arg(id));
        }
        return id;
    }
    void automacao(const QString& sql) {
        Transacao t(&simulador.conexao());
        Consulta q(&simulador.conexao(), &t);
        q.definaSQL(sql);
        ASSERT_TRUE(q.execute()) << sql.toStdString();
        ASSERT_TRUE(t.confirme());
    }
    QString naAutomacao(const QString& sql) {
        Transacao t(&simulador.conexao());
        Consulta q(&simulador.conexao(), &t);
        q.definaSQL(sql);
        if (!q.abra() || q.eof()) return QStringLiteral("<nenhum>");
        const QString v = q.campo(q.campos().first()).texto();
        q.feche();
        t.confirme();
        return v;
    }
    QString reserva(int32_t id) {
        return naAutomacao(QStringLiteral("select PDV_SELECAO from ABASTECIMENTOS where INDEXFIELD = %1").arg(id));
    }
    QString sessao(const QString& campo) {
        const QString v = LinhaDoServidorTeste(
            QStringLiteral("select VALOR from VERUZID_FIELDS where INDEXFIELD='127.0.0.1' and CAMPO='%1'").arg(campo));
        return v;
    }

    QString pagina(const QString& caminho, const QByteArray& agente = AgenteTecladoPOS) {
        QNetworkRequest pedido(QUrl(ponte->endereco() + caminho));
        pedido.setHeader(QNetworkRequest::UserAgentHeader, agente);
        QNetworkReply* r = rede.get(pedido);
        QEventLoop laco;
        QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
        if (!r->isFinished()) laco.exec();
        const QString html = Codec::deWin1252(r->readAll());
        r->deleteLater();
        return html;
    }
    QString entre(const char* login, const QByteArray& agente = AgenteTecladoPOS) {
        return pagina(QStringLiteral("veruzid.php/req?action=LOGIN_MANUAL&LOGIN=") + QLatin1String(login), agente);
    }

    EstacaoTemporaria estacao;
    QString banco;
    SimuladorAutomacao simulador;
    ConfigPOS config;
    PrecosEspeciaisPOS precos;
    BicosPOS bicosDebito;
    std::unique_ptr<PontePOSSimulada> ponte;
    std::unique_ptr<ServidorPOS> servidor;
    QNetworkAccessManager rede;
};
