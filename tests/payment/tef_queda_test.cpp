// A till killed (SIGKILL) after a card approval and before its confirmation: at the next start the
// pending transaction is confirmed when its coupon was completed and undone otherwise, and the
// acquirer's (or the manager's) log says the same.
#include "payment/tef_teste.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "payment/tef/arquivo_controle_tef.h"
#include "payment/tef/cartao_tef.h"
#include "payment/tef/clisitef.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/tef_dedicada.h"
#include "payment/tef/tef_discado.h"
#include "printers/bemafi32_simulada.h"
#include "support/processo_filho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

class Queda : public TEFTeste {
protected:
    // A till that runs the card transaction (and, when asked, closes the coupon) and is killed
    // right after, before any receipt or confirmation.
    void vendaInterrompida(int forma, const QString& formaFiscal, bool fecharCupom) {
        const int cupom = abraCupom();
        ProcessoFilho till([&](ProcessoFilho& f) {
            const ResultadoCartaoTEF r = RealizeTransacaoCartao({cupom, forma, TextoToValor("20,00"), 1});
            if (!r.aprovado) return 1;
            if (fecharCupom) fecheCupom({{formaFiscal, "20,00"}});
            f.avisePai();
            f.aguardePai(60000);
            return 0;
        });
        ASSERT_TRUE(till.aguardeFilho(30000)) << "the card was not approved";
        till.mate();
        // The next start: the printer is taken again from its folder.
        DescarteBemaFI32Simulada();
        documento_ = cupom;
    }
    int documento_ = 0;
};

TEST_F(Queda, DedicatedSaleWhoseCouponWasNotCompletedIsUndoneAtStart) {
    RoteiroSiTefSimulado r;
    r.modalidade = "DEBITO";
    roteiro(r);
    vendaInterrompida(FormaTef::DebitoTEF, "DEBITO TEF", false);
    ASSERT_EQ(transacoes().size(), 1);
    EXPECT_EQ(transacoes()[0].estado, "PENDENTE");
    ASSERT_EQ(pendentes().size(), 1);
    espereDialogo("ATENÇÃO - TRANSAÇÃO TEF");  // "... será cancelada ... FAVOR RETER O CUPOM!"
    RecupereTransacoesTEFPendentes();
    EXPECT_EQ(transacoes()[0].estado, "DESFEITA");
    EXPECT_TRUE(pendentes().isEmpty());
    EXPECT_EQ(tratados().filter(".TEF.DEBUG").size(), 1);
    const QStringList log = linhas(caminho(frmMain().PastaLog, "SITEF NCONF_062024.LOG"));
    EXPECT_FALSE(log.filter("ENVIADO COMANDO DE NAO CONFIRMACAO").isEmpty());
}

TEST_F(Queda, DedicatedSaleWhoseCouponWasClosedIsConfirmedWithTheReprintNotice) {
    RoteiroSiTefSimulado r;
    r.modalidade = "CREDITO";
    roteiro(r);
    vendaInterrompida(FormaTef::CreditoTEF, "CREDITO TEF", true);
    ASSERT_EQ(transacoes().size(), 1);
    EXPECT_EQ(transacoes()[0].estado, "PENDENTE");
    operador_.conduza(TfrmMyTimerDialogNome(), [](QDialog& d) {
        EXPECT_TRUE(TextoDialogo(d).contains("teve seu processo INTERROMPIDO!")) << TextoDialogo(d).toStdString();
        return int(mrOk);
    });
    RecupereTransacoesTEFPendentes();
    EXPECT_EQ(transacoes()[0].estado, "CONFIRMADA");
    EXPECT_TRUE(pendentes().isEmpty());
}

TEST_F(Queda, DialUpSaleApprovedBeforeTheCrashIsNotConfirmedAtStart) {
    inicieGerenciador();
    vendaInterrompida(FormaTef::RedecardCredito, "REDECARD CREDITO", true);
    ASSERT_EQ(transacoesGerenciador().size(), 1);
    const QString nsu = transacoesGerenciador()[0].nsu;
    EXPECT_TRUE(QFile::exists(caminho(PastaTEF(), "CUPOM.NFO")));
    EXPECT_TRUE(QFile::exists(TEFDisc_ArquivoComprovante(PastaTEF(), QString::number(documento_), "01", ".IMP")));
    operador_.conduza(TfrmMyTimerDialogNome(), [](QDialog& d) {
        EXPECT_TRUE(TextoDialogo(d).startsWith("ÚLTIMA TRANSAÇÃO TEF CANCELADA AUTOMATICAMENTE")) << TextoDialogo(d).toStdString();
        EXPECT_TRUE(TextoDialogo(d).contains("VALOR R$: 20,00"));
        return int(mrOk);
    });
    RecupereTransacoesTEFPendentes();
    EXPECT_TRUE(espereEstadoGerenciador(nsu, "DESFEITA"));
    EXPECT_FALSE(QFile::exists(caminho(PastaTEF(), "CUPOM.NFO")));
    EXPECT_TRUE(QDir(PastaTEF()).entryList({"*.IMP", "*.TEF"}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(caminho(GerenciadorFixo(2).resp, "INTPOS.001")));
}

TEST_F(Queda, DialUpRecoveryFindsTheReplyInItsCopyWhenTheManagerRemovedIt) {
    inicieGerenciador();
    vendaInterrompida(FormaTef::RedecardDebito, "REDECARD DEBITO", false);
    const QString nsu = transacoesGerenciador().value(0).nsu;
    ASSERT_TRUE(QFile::remove(caminho(GerenciadorFixo(2).resp, "INTPOS.001")));
    espereDialogo("ATENÇÃO");
    RecupereTransacoesTEFPendentes();
    EXPECT_TRUE(espereEstadoGerenciador(nsu, "DESFEITA"));
}

}  // namespace

namespace {

TEST_F(Queda, TwoTillsOnOneAcquirerNeverLoseEachOthersTransactions) {
    RoteiroSiTefSimulado r;
    r.modalidade = "CREDITO";
    roteiro(r);
    constexpr int Vendas = 6;
    const auto caixa = [](int numero) {
        return [numero](ProcessoFilho& f) {
            frmMain().NumeroPDV = numero;
            configuracaoTEF().SITEF_ConfiguraIntSiTefInterativo_JaInicalizado = false;
            f.avisePai();
            f.aguardePai();
            for (int i = 1; i <= Vendas; ++i) {
                const int documento = numero * 100 + i;
                QString controle, dados;
                if (TfrmTEFDedicada_Main::RealizeVenda(documento, FormaTef::CreditoTEF, controle, dados,
                                                       TextoToValor("1,00")) < 1)
                    return 1;
                // The receipt is not the point here: the acquirer's word is given straight away.
                const QStringList p = CampoControle(linhas(controle), "PARAMETROSFUNCAO:").split("þ");
                cliSiTef().FinalizaTransacaoSiTefInterativo(1, p.value(2), p.value(3), p.value(4));
            }
            return 0;
        };
    };
    ProcessoFilho um(caixa(1)), dois(caixa(2));
    ASSERT_TRUE(um.aguardeFilho());
    ASSERT_TRUE(dois.aguardeFilho());
    um.aviseFilho();
    dois.aviseFilho();
    EXPECT_EQ(um.espere(60000), 0);
    EXPECT_EQ(dois.espere(60000), 0);
    const QList<TransacaoSiTefSimulada> lista = transacoes();
    ASSERT_EQ(lista.size(), 2 * Vendas);
    QSet<QString> nsus;
    for (const TransacaoSiTefSimulada& t : lista) {
        nsus.insert(t.nsu);
        EXPECT_EQ(t.estado, "CONFIRMADA") << t.nsu.toStdString() << " " << t.terminal.toStdString();
    }
    EXPECT_EQ(nsus.size(), 2 * Vendas);
}

}  // namespace
