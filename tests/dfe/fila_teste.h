#pragma once
// A station whose server database carries the document tables (embedded, in a folder of its own),
// a fixed clock, an NFC-e station served by the spooler "SERVIDOR01", and helpers that write and
// read DFE_MAIN rows as the spooler and the transmitter would.
#include "common/estado.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/schema/bdversion.h"
#include "dfe/fila/configuracao_dfe.h"
#include "server/links/requisicao_tcp.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/porta_recusada.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

class FilaDFeTeste : public ::testing::Test {
protected:
    void SetUp() override {
        EstadoMain& e = frmMain();
        CrieBancosEstacaoTeste(estacao.pasta());
        e.definaPastas(estacao.pasta());
        e.BancoAut = ConfigBancoDados();
        e.NomeMaquina = QStringLiteral("PDV01");
        e.MaquinaEmissoraDFe = QStringLiteral("SERVIDOR01");
        e.ModoDFeAtivo = true;
        e.TipoDFe = 2;
        e.VersaoSistema = QStringLiteral("3.1.7");
        configDFe() = ConfiguracaoDFe();
        configRequisicoesTCP() = ConfigRequisicoesTCP();
        instaleRelogio(&relogio);
    }
    void TearDown() override {
        instaleRelogio(nullptr);
        configRequisicoesTCP() = ConfigRequisicoesTCP();
        configDFe() = ConfiguracaoDFe();
        TBD::libere();
        EstadoMain& e = frmMain();
        e.ModoDFeAtivo = false;
        e.TipoDFe = 0;
        e.MaquinaEmissoraDFe.clear();
        e.NumeroSerieECF.clear();
        e.BDLocalConectado = e.BDServerConectado = false;
    }

    static void rode(const QString& sql) { RodeNoServidorTeste(sql); }
    static QString linha(const QString& sql) { return LinhaDoServidorTeste(sql); }
    // A queue row as the queue would hold it.
    static void insiraDFe(int id, int modelo, int serie, int numero, int status, const QString& data,
                          const QString& spooler = QStringLiteral("SERVIDOR01"), int tpEmis = 1) {
        rode(QStringLiteral("insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, "
                            "SOLICITACAO_ESTACAO, SOLICITACAO_DATAHORA, TP_EMIS, XML_PEDIDO) values (%1, %2, %3, %4, %5, "
                            "'%6', 'PDV01', '%7', %8, '<NFe/>')")
                 .arg(id).arg(modelo).arg(serie).arg(numero).arg(status).arg(spooler, data).arg(tpEmis));
    }
    // A stored coupon with one item and one payment.
    static void insiraCupom(int id, const char* cancelado = "F") {
        rode(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU, TOTAL, NUMERO_COO) "
                            "values (%1, '%2', 0, 0, 12.5, 0)").arg(id).arg(QLatin1String(cancelado)));
        rode(QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, PRODUTO_DESC, TOTAL) values "
                            "(%1, 1, 'GASOLINA', 12.5)").arg(id));
        rode(QStringLiteral("insert into CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, "
                            "DATA_DEPOSITO, VALOR) values (%1, 1, 1, 1, 0, 12.5)").arg(id));
    }
    static int statusDe(int id) { return linha(QStringLiteral("select STATUS from DFE_MAIN where INDEXFIELD = %1").arg(id)).toInt(); }

    EstacaoTemporaria estacao;
    RelogioFixo relogio{QDateTime(QDate(2026, 12, 14), QTime(10, 0))};
};

// The PDV server's trigger listener as a plain socket: what each connection sent.
class GatilhoFilaTeste : public QObject {
public:
    GatilhoFilaTeste() {
        servidor_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection()) {
                recebidos << QByteArray();
                const qsizetype i = recebidos.size() - 1;
                QObject::connect(s, &QIODevice::readyRead, this, [this, s, i] { recebidos[i] += s->readAll(); });
            }
        });
        configRequisicoesTCP().ServidorTCPHabilitado = true;
        const int porta = servidor_.serverPort();
        configRequisicoesTCP().leiaPorta = [porta](const QString&) { return QString::number(porta); };
    }
    // The next trigger goes to a port that refuses it for the whole of the till's connection
    // wait. (A port out of range is read as the default one, where a PDV server of another test
    // may be listening; the port just closed may be given to another program meanwhile.)
    void feche() {
        servidor_.close();
        const int porta = recusada_.porta();
        configRequisicoesTCP().leiaPorta = [porta](const QString&) { return QString::number(porta); };
    }
    // Where the next trigger goes.
    int porta() const { return configRequisicoesTCP().leiaPorta(QString()).toInt(); }
    QList<QByteArray> recebidos;

private:
    QTcpServer servidor_;
    PortaRecusada recusada_;
};
