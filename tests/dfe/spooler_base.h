#pragma once
// A PDV server's database for the spooler tests, a fixed clock, a document library that signs by
// appending a signature element, and a transmitter stand-in that records each command line and
// may write an outcome into the row as the real program would.
#include "common/estado.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/schema/bdversion.h"
#include "dfe/externo/biblioteca_dfe.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/fila/numeracao_dfe.h"
#include "dfe/spooler/config_spooler.h"
#include "dfe/spooler/fila_spooler.h"
#include "dfe/spooler/transmissor_spooler.h"
#include "server/estado_servidor.h"
#include "dfe/sat/sat_servidor.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

class BibliotecaDFeDeTeste final : public BibliotecaDFe {
public:
    bool AssinarXML(int modelo, const QString& configuracao, const QString& xml, QString& xmlAssinado,
                    QString& erro) override {
        ++assinaturas;
        modelos << modelo;
        configuracoes << configuracao;
        if (!erroAssinatura.isEmpty()) {
            erro = erroAssinatura;
            return false;
        }
        xmlAssinado = xml + QStringLiteral("<Signature/>");
        return true;
    }
    QString Validar(int, const QString&, int, const QString&) override { return erroValidacao; }
    QStringList ReturnDadosXml(const QString& xml) override {
        if (xml.trimmed().isEmpty()) return {};
        return {QStringLiteral("NFE.PROCNFE.NPROT=135260000000001"),
                QStringLiteral("NFE.PROCNFE.DHRECBTO=2026-12-15T09:59:00-03:00")};
    }
    QString GetURLQRCode(int, int, const QString&, const QString&, const QString&, const QString&, const QString&,
                         const QString&) override {
        return {};
    }
    QDate RetorneDataVencimento(const QString&, const QString&) override { return {}; }
    QString VersaoTecnospeed(int) override { return {}; }

    int assinaturas = 0;
    QList<int> modelos;
    QStringList configuracoes;
    QString erroAssinatura, erroValidacao;
};

// Records the command lines; `resposta` plays the program's part on the row.
class TransmissorDeTeste final : public TransmissorDFe {
public:
    bool Dispare(const QStringList& argumentos) override {
        chamadas << argumentos;
        if (resposta) resposta(argumentos);
        return true;
    }
    // The operations and documents only ("/ENV /NFCE:3"), one per start: without the time-out and
    // the send's age, which say when rather than what.
    QStringList operacoes() const {
        QStringList r;
        for (const QStringList& a : chamadas) {
            QStringList o = a.mid(a.size() > 1 && a[1].startsWith("/TIMEOUT:") ? 2 : 1);
            o.removeIf([](const QString& x) { return x.startsWith("/IDADE-ENVIO:"); });
            r << o.join(' ');
        }
        return r;
    }
    QList<QStringList> chamadas;
    std::function<void(const QStringList&)> resposta;
};

class SpoolerBase : public ::testing::Test {
protected:
    void SetUp() override {
        EstadoMain& e = frmMain();
        CrieBancosEstacaoTeste(estacao.pasta());
        QDir().mkpath(estacao.pasta() + "TEMP");
        e.PastaTemp = estacao.pasta() + "TEMP/";
        e.NomeMaquina = QStringLiteral("SERVIDOR01");
        e.ModoDFeAtivo = true;
        e.TipoDFe = TipoDFe::NFCe;
        estadoServidor() = EstadoServidor();
        configSpooler() = ConfigSpooler();
        servicosSpooler() = ServicosSpooler();
        servicosSpooler().MonteConfiguracao = [](int tipo, bool posterior) {
            return QStringLiteral("Tipo=%1\nLayout=%2\nCSC=SEGREDO\n").arg(tipo).arg(posterior ? 400 : 310);
        };
        instaleRelogio(&relogio);
        instaleBibliotecaDFe(&biblioteca);
        instaleTransmissorDFe(&transmissor);
    }
    void TearDown() override {
        instaleTransmissorDFe(nullptr);
        instaleBibliotecaDFe(nullptr);
        instaleRelogio(nullptr);
        servicosSpooler() = ServicosSpooler();
        configSpooler() = ConfigSpooler();
        TBD::libere();
        EstadoMain& e = frmMain();
        e.ModoDFeAtivo = false;
        e.TipoDFe = 0;
        e.BDLocalConectado = e.BDServerConectado = false;
        estadoServidor() = EstadoServidor();
    }

    void rode(const QString& sql) { RodeNoServidorTeste(sql); }
    QString valor(const QString& sql) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(sql);
        QString v;
        if (BD().FB_OpenQuery(*q) && !q->eof()) v = q->campo(q->campos().first()).texto();
        q->feche();
        t->confirme();
        return v;
    }
    DadosDFe linha(int32_t id) {
        DadosDFe d;
        EXPECT_TRUE(DFe_RetorneDados(id, d)) << id;
        return d;
    }

    // The XML a station queues: number, key and check digit left as placeholders.
    static QString xmlPendente(int modelo = 65) {
        return QStringLiteral("<NFe><infNFe versao=\"4.00\" Id=\"NFe[CH]35122612345678000199%1001#$[NUMERONF]$#112345678[/CH]\">"
                              "<ide><mod>%1</mod><serie>1</serie><nNF>#$[NUMERONF]$#</nNF>#$[cDV]$#</ide></infNFe></NFe>")
            .arg(modelo);
    }

    // A row of this spooler, requested `idade` seconds ago on the database server's clock, which
    // stamps a station's request.
    void documento(int32_t id, int modelo, int status, int idade = 5, int numero = 0, int tipoEmissao = 1,
                   const QString& xml = {}) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral(
            "insert into DFE_MAIN (INDEXFIELD, MODELO, SERIE, NUMERONF, STATUS, NOME_SPOOLER, SOLICITACAO_ESTACAO, "
            "SOLICITACAO_DATAHORA, TP_AMB, TP_EMIS, XML_PEDIDO) values (:ID, :MODELO, 1, :NUMERONF, :STATUS, "
            "'SERVIDOR01', 'PDV01', dateadd(%1 second to current_timestamp), 2, :TP_EMIS, :XML)").arg(-idade));
        q->parametro(QStringLiteral("ID"), id);
        q->parametro(QStringLiteral("MODELO"), modelo);
        q->parametro(QStringLiteral("NUMERONF"), numero);
        q->parametro(QStringLiteral("STATUS"), status);
        q->parametro(QStringLiteral("TP_EMIS"), tipoEmissao);
        q->parametro(QStringLiteral("XML"), xml.isEmpty() && (modelo == 55 || modelo == 65) ? xmlPendente(modelo) : xml);
        ASSERT_TRUE(BD().FB_EXECSQLPROTECTED_Query(*q, *t));
    }
    void campo(int32_t id, const QString& coluna, const ValorSQL& v) {
        ASSERT_TRUE(DFe_AtualizeCampo(id, coluna, v));
    }
    void spoolerEmContingencia(int tipoEmissao) {
        rode(QStringLiteral("update or insert into DFE_SPOOLERS_ALIVE (NOME_SPOOLER, DATAHORA_PING, TP_EMIS) "
                            "values ('SERVIDOR01', '2026-12-15 10:00:00', %1) matching (NOME_SPOOLER)")
                 .arg(tipoEmissao));
    }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    RelogioFixo relogio{QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0))};
    BibliotecaDFeDeTeste biblioteca;
    TransmissorDeTeste transmissor;
    SpoolerFilaDFe spooler;
};
