#pragma once
// The whole road of an electronic document with real processes: a station folder with its own
// engine (so that this test, the transmitter program and the PDV server open the same database
// files), the issuer's certificate in the station's certificate folder, the server list pointing at
// the simulated tax authority, which runs as its own program, and the queue rows read and written
// as the station and the spooler do.
#include "common/estado.h"
#include "data/banco_novo.h"
#include "data/bd.h"
#include "data/config_bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/motor_estacao.h"
#include "data/schema/bdversion.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/sefaz_teste.h"
#include "support/criacao_demo_teste.h"
#include "support/dfe_documento_teste.h"
#include "support/espera_teste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace EstradaTeste {

inline constexpr const char* SenhaCertificado = "teste";
inline constexpr const char* Sujeito = "POSTO DEMONSTRACAO LTDA:12345678000195";
inline constexpr const char* Spooler = "SERVIDOR01";

// One station for a whole test program: databases with the document tables, certificates, the
// configuration file of the transmitter, and the simulated authority with its state.
class Estacao : public ::testing::Test {
protected:
    static void SetUpTestSuite() { prepare(false); }
    // `demo`: the demonstration station the till makes (pdv --criar-estacao-demo), whose PDV server
    // the test runs; otherwise bare databases with the schema, for the transmitter alone.
    static void prepare(bool demo) {
        dir_ = new QTemporaryDir;
        certs_ = new QTemporaryDir;
        estado_ = new QTemporaryDir;
        // PDV_ESTRADA_MANTENHA keeps the station and the authority's state for a failure's study.
        if (qEnvironmentVariableIsSet("PDV_ESTRADA_MANTENHA")) {
            for (QTemporaryDir* d : {dir_, estado_}) {
                d->setAutoRemove(false);
                std::printf("kept: %s\n", qPrintable(d->path()));
            }
            std::fflush(stdout);
        }
        const QString p = pasta();
        EstadoMain& e = frmMain();
        if (demo) {
            const CriacaoEstacaoDemo criacao = CrieEstacaoDemoPeloPrograma(dir_->path(), {});
            ASSERT_EQ(criacao.codigo, 0) << criacao.saida.toStdString();
            ASSERT_TRUE(UseMotorDaEstacao(p));
            e.definaPastas(p);
            ASSERT_TRUE(CarregueBDConfig(e));
            ASSERT_TRUE(BD().FB_IniciarBancoLocal());
            ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
            ASSERT_TRUE(TBDVersion::AtualizarEstruturaBD());
            // Filled, as the till's first start leaves them: a database still marked half-made is
            // made again from nothing by the next process that starts on it (the server).
            for (const Conexao* c : {&BD().IB_Connection, &BD().IB_ConnectionSERVER}) ASSERT_TRUE(ConcluaBancoNovo(*c));
            ASSERT_FALSE(QFile::exists(MarcaBancoIncompleto(BD().IB_ConnectionSERVER.BancoDados)));
        } else {
            QString erro;
            ASSERT_TRUE(PrepareMotorCompartilhado(p, &erro)) << erro.toStdString();
            ASSERT_TRUE(UseMotorDaEstacao(p));
            e.definaPastas(p);
            QDir().mkpath(p + "DATA/BD");
            QDir().mkpath(e.PastaLog);
            e.BancoLocal = e.BancoServer = ConfigBancoDados();
            e.BancoLocal.Maquina = QStringLiteral("LOCALHOST");
            e.BancoServer.Path = p + "DATA/BD/";
            for (const char* nome : {"PEMUPDV.FDB", "PEMUPDV_SERVER.FDB"}) {
                Conexao c;
                c.BancoDados = p + "DATA/BD/" + nome;
                ASSERT_TRUE(c.crieBanco());
            }
            ASSERT_TRUE(BD().FB_IniciarBancoLocal());
            ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
            ASSERT_TRUE(TBDVersion::AtualizarEstruturaBD());
            escreva(p + "DATA/BDCONFIG.SET", ("SERVER.PATH=" + p + "DATA/BD/\r\n").toLocal8Bit());
        }
        e.NomeMaquina = QString::fromLatin1(Spooler);

        // The issuer's certificate and the authority the services are trusted by.
        ASSERT_TRUE(SefazTeste::GereCertificados(certs_->path()));
        QDir().mkpath(p + "CERTIFICADOS");
        ASSERT_TRUE(QFile::copy(certs_->path() + "/emitente.pfx", p + "CERTIFICADOS/emitente.pfx"));
        escreva(p + "CERTIFICADOS/emitente.senha", QByteArray(SenhaCertificado) + '\n');
        QFile(p + "CERTIFICADOS/emitente.senha").setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_TRUE(QFile::copy(certs_->path() + "/ac.pem", p + "CERTIFICADOS/ac-sefaz.pem"));
        escreva(p + "NFCe_1.conf",
                QStringLiteral("Ambiente=2\r\nCNPJ=12345678000195\r\nUF=SP\r\nPinCode=\r\n"
                               "ArquivoServidoresHom=NFCE\\nfceServidoresHom.ini\r\n"
                               "ArquivoServidoresProd=NFCE\\nfceServidoresProd.ini\r\nTipoCertificado=1\r\n"
                               "NomeCertificado=%1\r\nCFG_NFCe_Cliente_IdToken=000001\r\nCFG_NFCe_Cliente_CSC=CSC-TESTE\r\n"
                               "VersaoManual=400\r\n")
                    .arg(QString::fromLatin1(Sujeito))
                    .toLatin1());

        sefaz_ = new SefazTeste::Programa(estado_->path(), certs_->path());
        ASSERT_TRUE(sefaz_->inicie());
        QString servidores = QStringLiteral("[GERAL]\r\nArquivoAC=CERTIFICADOS/ac-sefaz.pem\r\n[SP]\r\n");
        for (const char* s : {"NFeAutorizacao4", "NFeRetAutorizacao4", "NFeConsultaProtocolo4", "NFeRecepcaoEvento4",
                              "NFeInutilizacao4", "NFeStatusServico4"})
            servidores += QStringLiteral("%1=https://127.0.0.1:%2/ws/%1\r\n").arg(QLatin1String(s)).arg(sefaz_->porta());
        QDir().mkpath(p + "NFCE");
        escreva(p + "NFCE/nfceServidoresHom.ini", servidores.toLatin1());
    }
    static void TearDownTestSuite() {
        delete sefaz_;
        sefaz_ = nullptr;
        TBD::libere();
        frmMain().BDLocalConectado = frmMain().BDServerConectado = false;
        delete dir_;
        delete certs_;
        delete estado_;
    }
    void SetUp() override {
        ASSERT_NE(sefaz_, nullptr);
        sefaz_->roteiro({});
    }

    static QString pasta() { return dir_->path() + u'/'; }
    static QString pastaEstadoSefaz() { return estado_->path(); }
    static SefazTeste::Programa& sefaz() { return *sefaz_; }

    static void escreva(const QString& arquivo, const QByteArray& bytes) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << arquivo.toStdString();
        f.write(bytes);
    }

    static bool rode(const QString& sql) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(sql);
        return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
    }
    static QString celula(const QString& sql) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(sql);
        QString r;
        if (BD().FB_OpenQuery(*q) && !q->eof()) r = q->campo(q->campos().value(0)).texto();
        q->feche();
        t->confirme();
        return r;
    }
    static int status(int32_t id) {
        return celula(QStringLiteral("select STATUS from DFE_MAIN where INDEXFIELD = %1").arg(id)).toInt();
    }
    static DadosDFe dados(int32_t id) {
        DadosDFe d;
        DFe_RetorneDados(id, d);
        return d;
    }

    // A numbered NFC-e row as the spooler leaves it right before it starts the transmitter:
    // status 11, number and key filled in, the document not yet signed.
    static int32_t insiraNumerado(int32_t id, const DFeTeste::NFCe& n) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral(
            "insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, SOLICITACAO_ESTACAO, "
            "SOLICITACAO_DATAHORA, SPOOLER_DATAHORA_INICIO, TP_AMB, TP_EMIS, XML_PEDIDO, CHAVE_ACESSO) values (:ID, 65, "
            ":SERIE, :NUMERO, 11, :SPOOLER, 'PDV01', current_timestamp, current_timestamp, 2, :TPEMIS, :XML, :CHAVE)"));
        q->parametro(QStringLiteral("ID"), id);
        q->parametro(QStringLiteral("SERIE"), n.serie);
        q->parametro(QStringLiteral("NUMERO"), n.numero);
        q->parametro(QStringLiteral("SPOOLER"), QString::fromLatin1(Spooler));
        q->parametro(QStringLiteral("TPEMIS"), n.tipoEmissao);
        q->parametro(QStringLiteral("XML"), n.xml());
        q->parametro(QStringLiteral("CHAVE"), n.chaveDoDocumento());
        EXPECT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
        return id;
    }

    // The authority's own record of a document: cStat and protocol ("" when it has none).
    static QPair<int, QString> naSefaz(const QString& chave) {
        const QJsonObject o = registroSefaz(chave);
        return {o.value(QStringLiteral("cStat")).toInt(), o.value(QStringLiteral("nProt")).toString()};
    }
    static QJsonObject registroSefaz(const QString& chave) {
        QFile f(pastaEstadoSefaz() + QStringLiteral("/DOCUMENTOS/%1.json").arg(chave));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    // Authorised by the authority and not cancelled there.
    static bool autorizadoNaSefaz(const QString& chave) {
        const QJsonObject o = registroSefaz(chave);
        const int c = o.value(QStringLiteral("cStat")).toInt();
        return (c == 100 || c == 150) && o.value(QStringLiteral("cancelamento")).toObject().isEmpty();
    }
    // How many documents the authority holds for that series and number, whatever their keys.
    static int documentosNaSefaz(int serie, int numero) {
        int n = 0;
        const QDir d(pastaEstadoSefaz() + QStringLiteral("/DOCUMENTOS"));
        for (const QString& nome : d.entryList({QStringLiteral("*.json")}, QDir::Files))
            if (nome.mid(22, 3).toInt() == serie && nome.mid(25, 9).toInt() == numero) ++n;
        return n;
    }
    // Requests of a service the authority has received so far.
    static int pedidos(const QString& servico) {
        QFile f(pastaEstadoSefaz() + QStringLiteral("/JORNAL.TXT"));
        if (!f.open(QIODevice::ReadOnly)) return 0;
        int n = 0;
        for (const QByteArray& l : f.readAll().split('\n')) {
            const QList<QByteArray> c = l.split('\t');
            if (c.size() > 3 && c[2] == servico.toLatin1() && c[3] == "PEDIDO") ++n;
        }
        return n;
    }

    static QTemporaryDir* dir_;
    static QTemporaryDir* certs_;
    static QTemporaryDir* estado_;
    static SefazTeste::Programa* sefaz_;
};

inline QTemporaryDir* Estacao::dir_ = nullptr;
inline QTemporaryDir* Estacao::certs_ = nullptr;
inline QTemporaryDir* Estacao::estado_ = nullptr;
inline SefazTeste::Programa* Estacao::sefaz_ = nullptr;

}  // namespace EstradaTeste
