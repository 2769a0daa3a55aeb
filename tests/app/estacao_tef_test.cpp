// The demonstration station pays by card on both roads: the dedicated TEF on the simulated
// acquirer and the dial-up TEF on the simulated manager the till starts with itself.
#include "app/configuracoes.h"
#include "app/estacao_demo.h"
#include "data/historico_config.h"
#include "app/frmmain.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/bd.h"
#include "payment/tef/cartao_tef.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/frmtefdedicada_dialogos.h"
#include "payment/tef/gerenciador/gerenciador_simulado.h"
#include "payment/tef/sitef_simulado.h"
#include "payment/tef/tef_dedicada.h"
#include "printers/impfiscal.h"
#include "printers/configuracao_ecf.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace {

bool confirmadaNoGerenciador(const QString& nsu) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        for (const TransacaoGerenciadorSimulado& tr : TransacoesGerenciadorSimulado(PastaGerenciadorTEFSimulado()))
            if (tr.nsu == nsu && tr.estado == QLatin1String("CONFIRMADA")) return true;
        QThread::msleep(10);
    }
    return false;
}

TEST(EstacaoDemoTEF, PaysDebitAndCreditThroughBothRoads) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    instalePausaTEF([](int) {});
    ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
    {
        TfrmMain principal;
        ASSERT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);
        EXPECT_TRUE(frmMain().TEFDedicadaAtiva);
        EXPECT_TRUE(configuracaoTEF().TEFDiscadaAtiva);
        // The card forms as the printer knows them.
        QString retorno;
        for (const char* nome : {"TEF DEBITO", "TEF CREDITO", "REDECARD DEBITO", "REDECARD CREDITO"})
            ASSERT_EQ(ImpFiscal_ProgramaFormaPagamento(1, nome, retorno), 0) << nome;
        struct Caso {
            int forma;       // the demonstration's card forms
            int opcaoMenu;   // dedicated: the line the operator picks (credit, debit); -1 dial-up
            const char* modalidade;
            const char* nomeFiscal;
        } casos[] = {{6, 1, "DEBITO", "TEF DEBITO"},
                     {7, 0, "CREDITO", "TEF CREDITO"},
                     {8, -1, nullptr, "REDECARD DEBITO"},
                     {9, -1, nullptr, "REDECARD CREDITO"}};
        QStringList numerosImpressos;  // the dedicated receipts' "NSU: … AUT: …" lines
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.forma);
            if (c.opcaoMenu >= 0)
                operador.conduza(TfrmTEFDedicada_MenuOpcoes::NomeForma, [&c](QDialog& d) {
                    auto& menu = static_cast<TfrmTEFDedicada_MenuOpcoes&>(d).logica();
                    menu.selecione(c.opcaoMenu);
                    EXPECT_TRUE(menu.Enter());
                    return int(mrOk);
                });
            // A coupon on the demonstration's printer, paid by card.
            ASSERT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, retorno), 0);
            ASSERT_EQ(ImpFiscal_VendeItemDepartamento(1, "1", "GASOLINA COMUM", "FF", "1", false, "35,90", "L", "0,00", false,
                                                      "0,00", "0,00", 0, retorno),
                      0);
            QString coo;
            ASSERT_EQ(ImpFiscal_NumeroCupom(1, coo), 0);
            const int documento = coo.toInt();
            const ResultadoCartaoTEF r = RealizeTransacaoCartao({documento, c.forma, TextoToValor("35,90"), 1});
            ASSERT_TRUE(r.aprovado) << r.codigo;
            EXPECT_EQ(r.via, c.opcaoMenu >= 0 ? ViaCartaoTEF::Dedicada : ViaCartaoTEF::Discada);
            if (c.opcaoMenu >= 0) {
                // The payment row keeps the number and the authorisation the receipt prints.
                QStringList campos;
                SepareCamposMinimo(DelimitadorCampos, r.dadosPagamento, campos, 4);
                EXPECT_EQ(campos[0], r.nsu);
                EXPECT_FALSE(campos[1].isEmpty());
                numerosImpressos << QStringLiteral("NSU: ") + campos[0] + QStringLiteral("  AUT: ") + campos[1];
            }
            ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0,00", retorno), 0);
            ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, c.nomeFiscal, "35,90", retorno), 0);
            ASSERT_EQ(ImpFiscal_TerminaFechamentoCupom(1, {}, retorno), 0);
            frmMain().FormasPagamentoVenda = {c.nomeFiscal};
            frmMain().ValoresFormasPagamentoVenda = {"35,90"};
            EXPECT_TRUE(FinalizeTransacoesCartao(documento));
            if (c.modalidade) {
                const TransacaoSiTefSimulada t = TransacoesSiTefSimulado().last();
                EXPECT_EQ(t.modalidade, c.modalidade);
                EXPECT_EQ(t.estado, "CONFIRMADA");
            } else {
                EXPECT_TRUE(confirmadaNoGerenciador(r.nsu));
            }
        }
        // Each receipt went as a voucher linked to its coupon.
        QFile jornal(caminho(PastaECFSimulado(), "JORNAL.TXT"));
        ASSERT_TRUE(jornal.open(QIODevice::ReadOnly));
        const QByteArray impresso = jornal.readAll();
        EXPECT_EQ(impresso.count("COMPROVANTE CREDITO OU DEBITO"), 4);
        ASSERT_EQ(numerosImpressos.size(), 2);
        for (const QString& n : numerosImpressos) EXPECT_TRUE(impresso.contains(n.toLatin1())) << n.toStdString();
        principal.FinalizeSistema();
    }
    instalePausaTEF(nullptr);
    TBD::libere();
    EstadoMain& e = frmMain();
    e.BDLocalConectado = e.BDServerConectado = false;
    e.TEFDedicadaAtiva = false;
    e.PortaECF = 0;
    e.FormasPagamentoVenda.clear();
    e.ValoresFormasPagamentoVenda.clear();
    configuracaoTEF() = ConfiguracaoTEF();
}

TEST(ConfiguracaoTEFNoFormulario, TheAccessPasswordIsKeptScrambledAndOutOfTheHistory) {
    EstacaoTemporaria estacao;
    QStringList config;
    NovoINI(estacao.pasta() + "CONFIG.INI", config);
    const QStringList antes = config.mid(1);
    EdicaoConfiguracoes edicao;
    edicao.carregue(config);
    const int item = IndiceConfiguracao(SecaoTEFDedicada, ChaveSenhaAcessoTEF);
    ASSERT_GE(item, 0);
    QString erro;
    ASSERT_TRUE(edicao.altere(item, "2468", erro));
    EXPECT_TRUE(edicao.valor(item).isEmpty()) << "never shown";
    edicao.apliqueEm(config);
    EXPECT_FALSE(config.join('\n').contains("2468"));
    CarregueConfiguracoesTEF(config);
    EXPECT_EQ(configuracaoTEF().SenhaAcessoTEF, "2468");
    EXPECT_TRUE(CompararHistoricoConfig(antes, config.mid(1)).isEmpty());
    configuracaoTEF() = ConfiguracaoTEF();
    frmMain().TEFDedicadaAtiva = false;
}

}  // namespace
