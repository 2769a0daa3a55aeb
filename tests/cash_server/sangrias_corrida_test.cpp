// Two tills of one station registering withdrawals at the same time on a real Firebird server,
// each a process of its own on the station's shared folder: every withdrawal gets a number of its own and a SANGRIA_MAIN row.
#include "cash/caixas.h"
#include "cash/turnos.h"
#include "common/arquivos_opcoes.h"
#include "common/estado.h"
#include "data/bd.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/schema/bdversion.h"
#include "data_server/servidor_teste.h"
#include "registry/formas/formas_pagamento.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>


namespace {

constexpr int32_t Turno = 2000001;
constexpr int SangriasPorCaixa = 15;

class SangriasCorridaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ServidorDeTeste::disponivel())
            GTEST_SKIP() << "PDV_FBSERVER not set: run through ctest, which starts the server";
        ASSERT_NO_FATAL_FAILURE(servidor.prepare());
        servidor.criadora.desconecte();
        frmMain().ModoStandAlone = false;
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos())
            if ((p.rotina.isEmpty() && p.numero == 5) || p.rotina == "AtualizeTabelasCaixasTotal" || p.rotina == "AtualizeTabelaCaixasLancamentos" ||
                p.rotina == "AtualizeTabelasSangria") {
                ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
            }
        RegCaixaTotal t;
        t.grave<"INDEXFIELD">(Turno);
        t.grave<"DATA_ABERTURA">(QStringLiteral("15/12/2026"));
        t.grave<"HORA_ABERTURA">(QStringLiteral("06:00"));
        t.grave<"CAIXA">(1);
        t.grave<"RESPONSAVEL">(1);
        ASSERT_TRUE(InsiraCaixaTotal(t));
        // The two tills share the station's folder: its register, cash form, options and
        // back-office identification.
        {
            frmMain().definaPastas(estacao.pasta());
            QDir().mkpath(frmMain().PastaPDV);
            RegCaixa caixa;
            caixa.grave<"INDEXFIELD">(1);
            caixa.grave<"DESCRICAO">(QStringLiteral("PISTA"));
            ASSERT_EQ(GraveRegCaixa(caixa), 0);
            RegFormaPagamento f;
            f.grave<"INDEXFIELD">(1);
            f.grave<"CODIGOID">(1);
            f.grave<"CODIGOPEMU">(1);
            f.grave<"DESCRICAO">(QStringLiteral("DINHEIRO"));
            f.grave<"TIPO">(1);
            ASSERT_EQ(GraveFormaPagamento(f), 0);
            ASSERT_TRUE(GraveArquivoOpcoes(QStringLiteral("WC6169048.PEMU"), frmMain().PastaDados + "WC6169048.PEMU",
                                           {"ATIVO=T", "NUMERO_VIAS_COMPROVANTE_NAO_FISCAL=1"}));
            escreva(frmMain().PastaDados + "PEMUGAS.ID", "7\r\n");
        }
    }
    void TearDown() override { TBD::libere(); }
    static void escreva(const QString& arquivo, const QByteArray& bytes) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList valores(const QString& sql) {
        TransacaoPtr t;
        ConsultaPtr q;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(sql);
        EXPECT_TRUE(q->abra());
        QStringList l;
        for (; !q->eof(); q->proximo()) l << q->campo(q->campos().first()).texto();
        return l;
    }

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    ServidorDeTeste servidor;
};

TEST_F(SangriasCorridaTest, DoisCaixasNuncaDaoOMesmoNumero) {
    QProcess caixas[2];
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("PDV_BANCO_PORTA", QString::number(servidor.porta));
    ambiente.insert("PDV_BANCO_SENHA", servidor.senha);
    for (int i = 0; i < 2; ++i) {
        ambiente.insert("PDV_NUMERO_PDV", QString::number(i + 1));
        caixas[i].setProcessEnvironment(ambiente);
        caixas[i].start(PDV_CAIXA_SANGRIAS, {estacao.pasta(), servidor.pastaBanco, QString::number(Turno), "nenhum",
                                             "0", QString::number(SangriasPorCaixa)});
    }
    for (QProcess& c : caixas) {
        ASSERT_TRUE(c.waitForFinished(120000));
        EXPECT_EQ(c.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(c.exitCode(), 0) << c.readAllStandardError().toStdString();
        EXPECT_EQ(c.readAllStandardOutput().count("sangria"), SangriasPorCaixa);
    }
    const QStringList numeros = valores(QStringLiteral("SELECT INDEXFIELD FROM SANGRIA_MAIN ORDER BY INDEXFIELD"));
    EXPECT_EQ(numeros.size(), 2 * SangriasPorCaixa);
    EXPECT_EQ(QSet<QString>(numeros.begin(), numeros.end()).size(), 2 * SangriasPorCaixa);
    for (const QString& n : numeros) EXPECT_TRUE(n.startsWith("7") && n.size() == 7) << n.toStdString();
    EXPECT_EQ(valores(QStringLiteral("SELECT COUNT(*) FROM CAIXAS_LANCAMENTOS WHERE CODIGO_CAIXA=%1").arg(Turno)),
              QStringList{QString::number(2 * SangriasPorCaixa)});
}

}  // namespace
