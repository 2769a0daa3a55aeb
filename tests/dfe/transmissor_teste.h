#pragma once
// A station for the transmitter tests: a server database with the document tables (made once
// per test program and emptied per test), the issuer's certificate in CERTIFICADOS, the
// configuration file and the server list pointing at 127.0.0.1, and a scripted authority that
// answers each service from a queue.
#include "common/estado.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/motor_estacao.h"
#include "data/schema/bdversion.h"
#include "dfe/certificados_dfe_teste.h"
#include "dfe/externo/biblioteca_dfe.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/transmissor/transmissor.h"
#include "support/bancos_servidor_teste.h"
#include "support/dfe_documento_teste.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QQueue>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace TransmissorTeste {

inline QString envelopeResposta(const QString& servico, const QString& corpo) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                          "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
                          "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/") +
           servico + QStringLiteral("\">") + corpo + QStringLiteral("</nfeResultMsg></soap:Body></soap:Envelope>");
}

// Without `digVal` the protocol carries none (the element is optional); with one, the protocol
// vouches for that digest of the document.
inline QString protNFe(const QString& chave, int cStat, const QString& nProt = QStringLiteral("135260000000042"),
                       const QString& digVal = {}) {
    return QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SIM-1</verAplic><chNFe>") + chave +
           QStringLiteral("</chNFe><dhRecbto>2026-12-14T10:11:12-03:00</dhRecbto><nProt>") + nProt + QStringLiteral("</nProt>") +
           (digVal.isEmpty() ? QString() : QStringLiteral("<digVal>") + digVal + QStringLiteral("</digVal>")) +
           QStringLiteral("<cStat>%1</cStat><xMotivo>Motivo %1</xMotivo></infProt></protNFe>").arg(cStat);
}

inline QString retEnviNFe(const QString& chave, int cStat) {
    const bool lote = cStat == 225 || cStat == 999;
    return envelopeResposta(QStringLiteral("NFeAutorizacao4"),
                            QStringLiteral("<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                           "<tpAmb>2</tpAmb><verAplic>SIM-1</verAplic><cStat>%1</cStat><xMotivo>Lote %1"
                                           "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-14T10:11:12-03:00</dhRecbto>")
                                    .arg(lote ? cStat : 104) +
                                (lote ? QString() : protNFe(chave, cStat)) + QStringLiteral("</retEnviNFe>"));
}

inline QString retConsSitNFe(const QString& chave, int cStat) {
    const bool comProtocolo = cStat == 100 || cStat == 110 || cStat == 150;
    return envelopeResposta(QStringLiteral("NFeConsultaProtocolo4"),
                            QStringLiteral("<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                           "<tpAmb>2</tpAmb><verAplic>SIM-1</verAplic><cStat>%1</cStat><xMotivo>Consulta %1"
                                           "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-14T10:11:12-03:00</dhRecbto><chNFe>%2</chNFe>")
                                    .arg(cStat)
                                    .arg(chave) +
                                (comProtocolo ? protNFe(chave, cStat) : QString()) + QStringLiteral("</retConsSitNFe>"));
}

inline QString retEnvEvento(const QString& chave, int cStat) {
    return envelopeResposta(QStringLiteral("NFeRecepcaoEvento4"),
                            QStringLiteral("<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
                                           "<idLote>1</idLote><tpAmb>2</tpAmb><verAplic>SIM-1</verAplic><cOrgao>35</cOrgao>"
                                           "<cStat>128</cStat><xMotivo>Lote de evento processado</xMotivo>"
                                           "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SIM-1</verAplic>"
                                           "<cOrgao>35</cOrgao><cStat>%1</cStat><xMotivo>Evento %1</xMotivo><chNFe>%2</chNFe>"
                                           "<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
                                           "<dhRegEvento>2026-12-14T10:20:00-03:00</dhRegEvento><nProt>135260000000077</nProt>"
                                           "</infEvento></retEvento></retEnvEvento>")
                                .arg(cStat)
                                .arg(chave));
}

// A voiding's reply; one that voided (102) names the range of series 1 from `numero` to `numero`.
inline QString retInutNFe(int cStat, int numero = 57) {
    const QString faixa = cStat == 102 ? QStringLiteral("<ano>26</ano><CNPJ>12345678000195</CNPJ><mod>65</mod><serie>1</serie>"
                                                        "<nNFIni>%1</nNFIni><nNFFin>%1</nNFFin>")
                                             .arg(numero)
                                       : QString();
    return envelopeResposta(QStringLiteral("NFeInutilizacao4"),
                            QStringLiteral("<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                           "<infInut><tpAmb>2</tpAmb><verAplic>SIM-1</verAplic><cStat>%1</cStat>"
                                           "<xMotivo>Inutilizacao %1</xMotivo><cUF>35</cUF>")
                                    .arg(cStat) +
                                faixa +
                                QStringLiteral("<dhRecbto>2026-12-14T10:11:12-03:00</dhRecbto><nProt>135260000000099</nProt>"
                                               "</infInut></retInutNFe>"));
}

inline RespostaSefaz respondida(const QString& corpo, int http = 200) {
    RespostaSefaz r;
    r.situacao = RespostaSefaz::Respondida;
    r.statusHttp = http;
    r.corpo = corpo;
    return r;
}
inline RespostaSefaz semConexao() {
    RespostaSefaz r;
    r.situacao = RespostaSefaz::SemConexao;
    r.erro = QStringLiteral("Conexão recusada");
    return r;
}
inline RespostaSefaz semResposta() {
    RespostaSefaz r;
    r.situacao = RespostaSefaz::SemResposta;
    r.erro = QStringLiteral("Tempo esgotado");
    return r;
}

// The authority of a test: answers per service name (the URL's last part), in order.
struct SefazRoteirizada {
    QMap<QString, QQueue<RespostaSefaz>> respostas;
    QStringList servicos;     // services called, in order
    QList<QByteArray> envelopes;
    QString acAnunciada;      // the trusted-authorities file the transmitter chose
};

class CanalRoteirizado final : public CanalSefaz {
public:
    explicit CanalRoteirizado(SefazRoteirizada& s) : s_(s) {}
    RespostaSefaz envie(const QString& url, const QString&, const QByteArray& envelope, int) override {
        const QString servico = url.section(u'/', -1);
        s_.servicos << servico;
        s_.envelopes << envelope;
        if (s_.respostas[servico].isEmpty()) return semConexao();
        return s_.respostas[servico].dequeue();
    }

private:
    SefazRoteirizada& s_;
};

class Estacao : public ::testing::Test {
protected:
    static void SetUpTestSuite() { prepareEstacao(false); }
    // `motorCompartilhado`: the station runs the engine that lets the transmitter program open
    // the databases while this process has them open.
    static void prepareEstacao(bool motorCompartilhado) {
        dir_ = new QTemporaryDir;
        const QString pasta = dir_->path() + u'/';
        if (motorCompartilhado) {
            QString erro;
            ASSERT_TRUE(PrepareMotorCompartilhado(pasta, &erro)) << erro.toStdString();
            ASSERT_TRUE(UseMotorDaEstacao(pasta));
        }
        EstadoMain& e = frmMain();
        e.definaPastas(pasta);
        QDir().mkpath(e.PastaLog);
        CrieBancosEstacaoTeste(pasta);
        e.NomeMaquina = QStringLiteral("SERVIDOR01");
        ASSERT_TRUE(CertificadosTeste::instale(CertificadosTeste::pasta(), pasta));
        QFile::copy(QDir(CertificadosTeste::pasta()).filePath(QStringLiteral("ac.pem")),
                    pasta + QStringLiteral("CERTIFICADOS/ac-sefaz.pem"));
        QFile conf(pasta + QStringLiteral("NFCe_1.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("Ambiente=2\r\nCNPJ=12345678000195\r\nUF=SP\r\nPinCode=\r\n"
                                  "ArquivoServidoresHom=NFCE\\nfceServidoresHom.ini\r\n"
                                  "ArquivoServidoresProd=NFCE\\nfceServidoresProd.ini\r\nTipoCertificado=1\r\n"
                                  "NomeCertificado=%1\r\nCFG_NFCe_Cliente_IdToken=000001\r\n"
                                  "CFG_NFCe_Cliente_CSC=CSC-MUITO-SECRETO\r\nVersaoManual=400\r\n")
                       .arg(QString::fromLatin1(CertificadosTeste::Sujeito))
                       .toLatin1());
    }
    static void TearDownTestSuite() {
        TBD::libere();
        frmMain().BDLocalConectado = frmMain().BDServerConectado = false;
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(dir_, nullptr);
        frmMain().definaPastas(pasta());
        rode(QStringLiteral("delete from DFE_HISTORICO_REJEICAO"));
        rode(QStringLiteral("delete from DFE_MAIN"));
        rode(QStringLiteral("delete from DFE_QUEBRA_SEQ"));
        escrevaServidores(QStringLiteral("https://127.0.0.1:9/ws"));
    }

    static QString pasta() { return dir_->path() + u'/'; }

    static void escrevaServidores(const QString& base) {
        QDir().mkpath(pasta() + "NFCE");
        QFile f(pasta() + QStringLiteral("NFCE/nfceServidoresHom.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString texto = QStringLiteral("[GERAL]\r\nArquivoAC=CERTIFICADOS/ac-sefaz.pem\r\n[SP]\r\n");
        for (const char* s : {"NFeAutorizacao4", "NFeRetAutorizacao4", "NFeConsultaProtocolo4", "NFeRecepcaoEvento4",
                              "NFeInutilizacao4", "NFeStatusServico4"})
            texto += QString::fromLatin1(s) + u'=' + base + u'/' + QString::fromLatin1(s) + QStringLiteral("\r\n");
        f.write(texto.toLatin1());
    }

    static void rode(const QString& sql) { RodeNoServidorTeste(sql); }
    static QString linha(const QString& sql) { return LinhaDoServidorTeste(sql); }

    // A signed NFC-e queued at `status` (as the spooler leaves it before starting the transmitter).
    int32_t insiraDocumento(int32_t id, int status, int tpEmis = 1, int numero = 42) {
        DFeTeste::NFCe n;
        n.numero = numero;
        n.tipoEmissao = tpEmis;
        return insiraDocumento(id, status, n);
    }
    // The same for that document (its number, key and content).
    int32_t insiraDocumento(int32_t id, int status, const DFeTeste::NFCe& n) {
        const int numero = n.numero, tpEmis = n.tipoEmissao;
        chave = n.chaveDoDocumento();
        QString assinado, erro;
        const QString config = QStringLiteral("NomeCertificado=") + QString::fromLatin1(CertificadosTeste::Sujeito);
        EXPECT_TRUE(bibliotecaDFe().AssinarXML(65, config, n.xml(), assinado, erro)) << erro.toStdString();
        xml = assinado;
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral(
            "insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, SOLICITACAO_ESTACAO, "
            "SOLICITACAO_DATAHORA, TP_AMB, TP_EMIS, XML_PEDIDO, CHAVE_ACESSO) values (:ID, 65, 1, :NUMERO, :STATUS, "
            "'SERVIDOR01', 'PDV01', current_timestamp, 2, :TPEMIS, :XML, :CHAVE)"));
        q->parametro(QStringLiteral("ID"), id);
        q->parametro(QStringLiteral("NUMERO"), numero);
        q->parametro(QStringLiteral("STATUS"), status);
        q->parametro(QStringLiteral("TPEMIS"), tpEmis);
        q->parametro(QStringLiteral("XML"), assinado);
        q->parametro(QStringLiteral("CHAVE"), chave);
        EXPECT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
        return id;
    }

    int transmita(const QStringList& argumentos) {
        ParametrosTransmissor p;
        QString erro;
        EXPECT_TRUE(InterpreteLinhaTransmissor(argumentos, p, erro)) << erro.toStdString();
        return ExecuteTransmissor(p, [this](const CertificadoA1&, const QString& ac) {
            sefaz.acAnunciada = ac;
            return std::make_unique<CanalRoteirizado>(sefaz);
        });
    }
    QStringList argumentos(const char* operacao, int32_t id) const {
        return {QStringLiteral("/CONFIG:\"") + pasta() + QStringLiteral("NFCe_1.conf\""), QStringLiteral("/TIMEOUT:5000"),
                QString::fromLatin1(operacao), QStringLiteral("/NFCE:%1").arg(id)};
    }
    int status(int32_t id) { return linha(QStringLiteral("select STATUS from DFE_MAIN where INDEXFIELD = %1").arg(id)).toInt(); }
    DadosDFe dados(int32_t id) {
        DadosDFe d;
        EXPECT_TRUE(DFe_RetorneDados(id, d));
        return d;
    }
    // Everything the transmitter wrote to the station's logs.
    static QString logs() {
        QString tudo;
        QDir d(frmMain().PastaLog);
        for (const QString& nome : d.entryList(QDir::Files)) {
            QFile f(d.filePath(nome));
            if (f.open(QIODevice::ReadOnly)) tudo += QString::fromLatin1(f.readAll());
        }
        return tudo;
    }

    SefazRoteirizada sefaz;
    QString chave, xml;
    static inline QTemporaryDir* dir_ = nullptr;
};

}  // namespace TransmissorTeste
