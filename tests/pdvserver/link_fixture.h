#pragma once
// A station whose server database holds the command and alive tables (embedded), this process
// being both a till and the PDV server as each test needs, with the server's log kept in memory.
#include "common/estado.h"
#include "data/bd.h"
#include "data/posses_estacao.h"
#include "data/conexao.h"
#include "data/schema/bdversion.h"
#include "server/links/tabelas_comandos.h"
#include "server/estado_servidor.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QDir>

#include <gtest/gtest.h>

class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const QString pasta = estacao.pasta() + "SERVIDOR/";
        QDir().mkpath(pasta);
        Conexao c;
        c.BancoDados = pasta + "PEMUPDV_SERVER.FDB";
        ASSERT_TRUE(c.crieBanco()) << c.erro().texto().toStdString();
        c.desconecte();
        EstadoMain& e = frmMain();
        e.BancoServer = ConfigBancoDados();
        e.BancoServer.Path = pasta;
        e.BDServerConectado = false;
        e.ModoStandAlone = false;
        e.NomeMaquina = QStringLiteral("PDV01");
        e.NumeroPDV = 1;
        e.StatusPDV.clear();
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        bool achou = false;
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelasClientServer")) {
                achou = true;
                ASSERT_TRUE(TBDVersion::RodePasso(p));
            } else if (p.rotina == QLatin1String("AtualizeTabelaPossesEstacao")) {
                // the server's claim, under which its command pass runs
                ASSERT_TRUE(TBDVersion::RodePasso(p));
            }
        ASSERT_TRUE(achou);
        estadoServidor() = EstadoServidor();
        estadoServidor().GraveLog = [this](const QString& linha) { logServidor << linha; };
        estadoServidor().NomeMaquinaRotulo = [] { return QStringLiteral("POSTO CENTRAL"); };
    }
    void TearDown() override {
        estadoServidor() = EstadoServidor();
        // The server's claim belongs to this test's database.
        PossesEstacao::instancia().libereTodas();
        TBD::libere();
    }

    // The database server's clock now, as the tables keep it.
    Valor agoraBD() {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        tabelas_comandos::DataHoraBD d;
        EXPECT_TRUE(tabelas_comandos::LeiaDataHoraBD(*q, d));
        return d.segundos();
    }
    int32_t insiraComando(const QString& de, const QString& para, const QString& comando, Valor validade,
                          Valor feito = Valor(), const QString& resultado = {}) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        const int32_t indice = BD().FB_ProximoGenID(*q, QStringLiteral("CLIENT_SERVER_CMD_G1"));
        q->definaSQL(QStringLiteral("insert into CLIENT_SERVER_CMD (INDEXFIELD, FROM_MACHINE, TO_MACHINE, VALIDADE, "
                                    "DONE, CMD, RESULT) values (:I, :DE, :PARA, :V, :D, :C, :R)"));
        q->parametro("I", indice);
        q->parametro("DE", de);
        q->parametro("PARA", para);
        q->parametro("V", validade);
        q->parametro("D", feito);
        q->parametro("C", comando);
        q->parametro("R", resultado);
        EXPECT_TRUE(BD().FB_ExecQueryProtegidoSilencioso(*q, *t));
        return indice;
    }
    void insiraAlive(const QString& maquina, Valor contato, int status = 1, Valor inicio = Valor()) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("insert into CLIENT_SERVER_ACT (MACHINE_NAME, LOGGEDUSER_NAME, NUMERO_ECF, "
                                    "NUMERO_SERIE_ECF, UPTIME, LAST_PING, LAST_ACT, STATUS, VERSION) values "
                                    "(:M, 'OPERADOR', 3, 'BE0001', :U, :P, 'VENDAS', :S, '')"));
        q->parametro("M", maquina);
        q->parametro("U", inicio > Valor() ? inicio : contato);
        q->parametro("P", contato);
        q->parametro("S", status);
        EXPECT_TRUE(BD().FB_ExecQueryProtegidoSilencioso(*q, *t));
    }
    void apagueAlive(const QString& maquina) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("delete from CLIENT_SERVER_ACT where MACHINE_NAME=:M"));
        q->parametro("M", maquina);
        EXPECT_TRUE(BD().FB_ExecQueryProtegidoSilencioso(*q, *t));
    }
    struct LinhaComando {
        bool existe = false;
        QString de, para, comando, resultado;
        Valor validade, feito;
    };
    LinhaComando comando(int32_t indice) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("select * from CLIENT_SERVER_CMD where INDEXFIELD=:I"));
        q->parametro("I", indice);
        LinhaComando l;
        if (!q->abra() || q->eof()) return l;
        l.existe = true;
        l.de = q->campo("FROM_MACHINE").texto();
        l.para = q->campo("TO_MACHINE").texto();
        l.comando = q->campo("CMD").texto();
        l.resultado = q->campo("RESULT").texto();
        l.validade = q->campo("VALIDADE").valor();
        l.feito = q->campo("DONE").valor();
        return l;
    }
    int contagem(const QString& sql) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(sql);
        EXPECT_TRUE(q->abra());
        return q->eof() ? -1 : q->campo(q->campos().first()).inteiro();
    }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    QStringList logServidor;
};
