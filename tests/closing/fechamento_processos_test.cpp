// The closing between real processes: a station killed (SIGKILL) at every step of a closing and
// started again closes the shift once, with the totals of an uninterrupted closing; two stations
// closing one shift at once: exactly one closes it, the other is told who holds it; the shift's
// export killed at every write leaves the file it found (or none), and the next run the same bytes.
#include "cash/caixa_fixture.h"
#include "cash/fechamento_fixture.h"

#include "cash/exportacao/historico_caixas.h"
#include "closing/fechamento_caixa.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "common/trava_rede.h"
#include "data/bd.h"
#include "data/motor_estacao.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

using namespace FixtureFechamento;

class FechamentoProcessosTest : public CaixaTest {
protected:
    QStringList rodeFilho(const QStringList& argumentos, QProcess::ExitStatus& saida) {
        QProcess filho;
        filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        filho.start(PDV_FECHAMENTO_FILHO, QStringList{estacao.pasta(), pastaServidor(), "PDV01"} + argumentos);
        EXPECT_TRUE(filho.waitForStarted());
        EXPECT_TRUE(filho.waitForFinished(60000));
        saida = filho.exitStatus();
        return QString::fromUtf8(filho.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    // The two racing stations, PDV01 and PDV02, on the shared engine.
    void inicieEstacoes(QProcess (&estacoes)[2], const QString (&nomes)[2]) {
        for (int i = 0; i < 2; ++i) {
            estacoes[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            estacoes[i].start(PDV_FECHAMENTO_FILHO, {estacao.pasta(), pastaServidor(), nomes[i], "corrida"});
            ASSERT_TRUE(estacoes[i].waitForStarted());
        }
    }
    // The next answer of a station; the messages it shows on the way are left aside, the last one
    // kept in `ultimaMensagem` when asked.
    static QString resposta(QProcess& p, QString* ultimaMensagem = nullptr) {
        for (;;) {
            while (!p.canReadLine())
                if (!p.waitForReadyRead(30000)) return QString("sem resposta");
            const QString linha = QString::fromUtf8(p.readLine()).trimmed();
            if (!linha.startsWith("mensagem ")) return linha;
            if (ultimaMensagem) *ultimaMensagem = linha;
        }
    }
};

// Each attempt is killed one step further than the one before (every attempt redoes what the
// earlier ones left); the last kills land after the shift row was closed.
TEST_F(FechamentoProcessosTest, FechamentoMortoEmCadaPassoEFeitoDeNovoFechaUmaVez) {
    const QStringList antesDoFechamento = {"valores_detalhados", "diferenca_encerrantes", "medicao",
                                           "abastecimentos_pendentes", "cheques_troco", "encerrantes",
                                           "encerrante_bico", "medicoes", "caixa_total", "exportacao"};
    QString erro;
    ASSERT_TRUE(PrepareMotorCompartilhado(estacao.pasta(), &erro)) << erro.toStdString();
    for (const QStringList& tentativas : {antesDoFechamento, QStringList{"apos_fechamento"}}) {
        const int32_t turno = tentativas.size() == 1 ? 2000102 : 2000101;
        SCOPED_TRACE(turno);
        ApagueArquivos();
        PrepareEstacao(estacao.pasta(), turno);
        TBD::libere();  // the database is the stations' alone while they run
        QProcess::ExitStatus saida;
        for (const QString& passo : tentativas) {
            const QStringList morto = rodeFilho({"passo", QString::number(turno), passo}, saida);
            EXPECT_EQ(saida, QProcess::CrashExit) << passo.toStdString() << "\n" << morto.join('\n').toStdString();
        }
        const QStringList denovo = rodeFilho({"passo", QString::number(turno), "nenhum"}, saida);
        EXPECT_EQ(saida, QProcess::NormalExit);
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        EXPECT_EQ(Resultado(turno), Esperado(turno)) << denovo.join('\n').toStdString();
    }
}

QByteArray conteudoArquivo(const QString& nome) {
    QFile f(nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
}

// Every other kill finds no file before it: it must leave none, or the whole one.
TEST_F(FechamentoProcessosTest, ExportacaoMortaEmCadaEscritaDeixaOArquivoAnteriorEDepoisOsMesmosBytes) {
    constexpr int32_t turno = 1503;
    QString erro;
    ASSERT_TRUE(PrepareMotorCompartilhado(estacao.pasta(), &erro)) << erro.toStdString();
    ApagueArquivos();
    PrepareEstacao(estacao.pasta(), turno);
    TBD::libere();
    QProcess::ExitStatus saida;
    const QStringList fechado = rodeFilho({"passo", QString::number(turno), "nenhum"}, saida);
    ASSERT_EQ(saida, QProcess::NormalExit) << fechado.join('\n').toStdString();
    const QString arquivo = frmMain().PastaShare + "15122026.000";
    const QByteArray inteiro = conteudoArquivo(arquivo);
    ASSERT_TRUE(inteiro.startsWith("\xFE" "00\xFE\xFE" "00001503")) << inteiro.left(40).toStdString();
    const QStringList passos = {"exportacao_gravacao", "exportacao_metade", "exportacao_assinatura",
                                "exportacao_historico", "exportacao_arrumacao"};
    for (int i = 0; i < passos.size(); ++i) {
        SCOPED_TRACE(passos[i].toStdString());
        const bool semAnterior = i % 2 == 1;
        if (semAnterior) QFile::remove(arquivo);
        rodeFilho({"exportar", QString::number(turno), passos[i]}, saida);
        EXPECT_EQ(saida, QProcess::CrashExit);
        const QByteArray depois = conteudoArquivo(arquivo);
        EXPECT_TRUE(depois == inteiro || (semAnterior && depois == "(ausente)")) << depois.size();
    }
    const QStringList denovo = rodeFilho({"exportar", QString::number(turno), "nenhum"}, saida);
    EXPECT_EQ(saida, QProcess::NormalExit);
    EXPECT_EQ(denovo.filter("exportado").value(0), "exportado 1") << denovo.join('\n').toStdString();
    EXPECT_EQ(conteudoArquivo(arquivo), inteiro);
    EXPECT_EQ(conteudoArquivo(PastaHistoricoCaixas() + "15122026.000"), inteiro);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(frmMain().PastaShare).entryList(QDir::Files), QStringList({"15122026.000", "15122026.000.SGN"}));
}

// A closing killed at every step after its shift row was closed: the shift stays closed with the
// export owed, and the next start (or list) writes the file, its signature and its history copy.
TEST_F(FechamentoProcessosTest, FechamentoMortoNaExportacaoDeixaAExportacaoParaOProximoInicio) {
    const QStringList passos = {"exportacao",           "exportacao_gravacao",  "exportacao_metade",
                                "exportacao_assinatura", "exportacao_historico", "exportacao_arrumacao",
                                "exportacao_concluida"};
    QString erro;
    ASSERT_TRUE(PrepareMotorCompartilhado(estacao.pasta(), &erro)) << erro.toStdString();
    const QString arquivo = frmMain().PastaShare + "15122026.000";
    const QString historico = PastaHistoricoCaixas() + "15122026.000";
    for (int i = 0; i < passos.size(); ++i) {
        SCOPED_TRACE(passos[i].toStdString());
        const int32_t turno = 2000301 + i;
        ApagueArquivos();
        QDir(frmMain().PastaShare).removeRecursively();
        QFile::remove(historico);
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        PrepareEstacao(estacao.pasta(), turno);
        TBD::libere();
        QProcess::ExitStatus saida;
        const QStringList morto = rodeFilho({"passo", QString::number(turno), passos[i]}, saida);
        EXPECT_EQ(saida, QProcess::CrashExit) << morto.join('\n').toStdString();
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        EXPECT_EQ(valor("select DATA_FECHAMENTO from CAIXAS_TOTAL where INDEXFIELD=" + QString::number(turno)) != "0",
                  true);
        EXPECT_EQ(valor("select count(*) from REGS where SESSAO='EXPORTACAO CAIXA PENDENTE'"), "1");
        TBD::libere();
        const QStringList pendentes = rodeFilho({"pendentes"}, saida);
        EXPECT_EQ(saida, QProcess::NormalExit);
        EXPECT_EQ(pendentes.filter("pendentes").value(0), "pendentes 0") << pendentes.join('\n').toStdString();
        const QByteArray bytes = conteudoArquivo(arquivo);
        EXPECT_TRUE(bytes.startsWith("\xFE" "00\xFE\xFE" "0")) << bytes.left(40).toStdString();
        EXPECT_TRUE(ArquivoSGNValido(arquivo, ConstantesVerificacao::ExportacaoLarguraAssinatura));
        EXPECT_EQ(conteudoArquivo(historico), bytes);
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        EXPECT_EQ(valor("select count(*) from REGS where SESSAO='EXPORTACAO CAIXA PENDENTE'"), "0");
        EXPECT_EQ(valor("select count(*) from FLAGS where CHAVE starting with 'EXPORTACAO_CAIXA='"), "0");
    }
}

// The difference sold in its own coupon, the closing killed after it at each later step and run
// again: one coupon, and the shift closes with the totals of an uninterrupted closing.
TEST_F(FechamentoProcessosTest, CupomDaDiferencaEmitidoUmaVezComOFechamentoMorto) {
    QString erro;
    ASSERT_TRUE(PrepareMotorCompartilhado(estacao.pasta(), &erro)) << erro.toStdString();
    const QString emitidos = estacao.pasta() + "EMITIDOS.TXT";
    constexpr int32_t turno = 2000401;
    ApagueArquivos();
    QFile::remove(emitidos);
    PrepareEstacao(estacao.pasta(), turno);
    TBD::libere();
    QProcess::ExitStatus saida;
    for (const char* passo : {"medicao", "cheques_troco", "caixa_total"}) {
        const QStringList morto = rodeFilho({"diferenca", QString::number(turno), passo}, saida);
        EXPECT_EQ(saida, QProcess::CrashExit) << passo << "\n" << morto.join('\n').toStdString();
    }
    const QStringList denovo = rodeFilho({"diferenca", QString::number(turno), "nenhum"}, saida);
    EXPECT_EQ(saida, QProcess::NormalExit);
    QStringList linhas;
    CarregueArquivoTexto(emitidos, linhas);
    EXPECT_EQ(linhas.size(), 1) << linhas.join('\n').toStdString();
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_EQ(Resultado(turno), EsperadoComCupomDiferenca(turno)) << denovo.join('\n').toStdString();
}

// Two stations and a hold that expires: PDV02 takes over PDV01's expired closing and closes the
// shift; PDV01's closing stops naming PDV02 and, leaving, lets PDV02's hold be.
TEST_F(FechamentoProcessosTest, FlagVencidaTomadaPorOutraEstacaoSoEssaFecha) {
    constexpr int32_t turno = 2000501;
    PrepareEstacao(estacao.pasta(), turno);
    const QString relogio = estacao.pasta() + "RELOGIO_FLAGS.TXT";
    QFile::remove(relogio);
    TBD::libere();
    QString erro;
    ASSERT_TRUE(PrepareMotorCompartilhado(estacao.pasta(), &erro)) << erro.toStdString();
    QProcess estacoes[2];
    const QString nomes[2] = {"PDV01", "PDV02"};
    ASSERT_NO_FATAL_FAILURE(inicieEstacoes(estacoes, nomes));
    QString ultimaMensagem;
    const QByteArray fechar = "fechar " + QByteArray::number(turno) + "\n";
    estacoes[0].write(fechar);
    EXPECT_EQ(resposta(estacoes[0]), "obtido");
    // Twenty minutes and a second later by the flags' clock.
    ASSERT_TRUE(GraveArquivoTexto(relogio, QStringLiteral("1201")));
    estacoes[1].write(fechar);
    EXPECT_EQ(resposta(estacoes[1]), "obtido");
    estacoes[0].write("continuar\n");
    const QString perdeu = resposta(estacoes[0]);
    EXPECT_TRUE(perdeu.startsWith("falhou") && perdeu.contains("\"PDV02\"")) << perdeu.toStdString();
    EXPECT_EQ(resposta(estacoes[0]), "pronto");
    estacoes[0].write("dono " + QByteArray::number(turno) + "\n");
    EXPECT_EQ(resposta(estacoes[0]), "dono PDV02");
    estacoes[1].write("continuar\n");
    EXPECT_EQ(resposta(estacoes[1], &ultimaMensagem), "fechado") << ultimaMensagem.toStdString();
    EXPECT_EQ(resposta(estacoes[1]), "pronto");
    for (QProcess& p : estacoes) {
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(30000));
    }
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_EQ(valor("select count(*) from CAIXAS_TOTAL where INDEXFIELD=" + QString::number(turno) +
                    " and DATA_FECHAMENTO>0"),
              "1");
    EXPECT_EQ(valor("select count(*) from FLAGS"), "0");
}

TEST_F(FechamentoProcessosTest, DuasEstacoesFechandoOMesmoTurnoSoUmaFecha) {
    // CI runs a few rounds; PDV_RODADAS_FECHAMENTO runs the long race by hand.
    const int pedidas = qEnvironmentVariableIntValue("PDV_RODADAS_FECHAMENTO");
    const int rodadas = pedidas > 0 ? pedidas : 6;
    for (int i = 1; i <= rodadas; ++i) PrepareEstacao(estacao.pasta(), 2000200 + i);
    GraveArquivoTexto(ArquivoControle("FECHAMENTO_CAIXA"), QStringLiteral("Arquivo de controle"));
    TBD::libere();
    QString erro;
    ASSERT_TRUE(PrepareMotorCompartilhado(estacao.pasta(), &erro)) << erro.toStdString();
    QProcess estacoes[2];
    const QString nomes[2] = {"PDV01", "PDV02"};
    ASSERT_NO_FATAL_FAILURE(inicieEstacoes(estacoes, nomes));
    int fechados[2] = {0, 0};
    for (int i = 1; i <= rodadas; ++i) {
        SCOPED_TRACE(i);
        const QByteArray comando = "fechar " + QByteArray::number(2000200 + i) + "\n";
        estacoes[0].write(comando);
        estacoes[1].write(comando);
        const QString r0 = resposta(estacoes[0]), r1 = resposta(estacoes[1]);
        const bool primeira = r0 == "obtido";
        ASSERT_NE(primeira, r1 == "obtido") << r0.toStdString() << " / " << r1.toStdString();
        const QString recusa = primeira ? r1 : r0;
        const QString vencedora = nomes[primeira ? 0 : 1];
        EXPECT_TRUE(recusa.startsWith("recusado ") && recusa.contains("\"" + vencedora + "\"")) << recusa.toStdString();
        for (QProcess& p : estacoes) p.write("continuar\n");
        QProcess& ganhou = estacoes[primeira ? 0 : 1];
        QProcess& perdeu = estacoes[primeira ? 1 : 0];
        EXPECT_EQ(resposta(ganhou), "fechado");
        EXPECT_EQ(resposta(ganhou), "pronto");
        EXPECT_EQ(resposta(perdeu), "pronto");
        ++fechados[primeira ? 0 : 1];
    }
    for (QProcess& p : estacoes) {
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(30000));
    }
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    EXPECT_EQ(valor("select count(*) from CAIXAS_TOTAL where INDEXFIELD between 2000201 and " +
                    QString::number(2000200 + rodadas) + " and DATA_FECHAMENTO>0"),
              QString::number(rodadas));
    EXPECT_EQ(valor("select count(*) from FLAGS"), "0");
}

}  // namespace
