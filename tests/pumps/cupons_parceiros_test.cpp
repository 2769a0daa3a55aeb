// The partners' coupons on a pending fueling, from the fuelings list's keys to the simulated
// services through our helper program: L confirms a discount coupon and Z uses a Zumpy exchange
// coupon; each gives the fueling its owner with the coupon's price, and the sale of the fueling
// takes that price.
#include "abastecimentos_teste.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "data/records/registros_ordenados.h"
#include "partners/cupons/cupom_desconto.h"
#include "partners/cupons/forms/frmvendas_descontopromocional.h"
#include "partners/cupons/forms/frmzumpy_selecaoformapg.h"
#include "partners/cupons/forms/frmzumpy_venda.h"
#include "partners/cupons/requisicao_cupons.h"
#include "partners/cupons/usos_cupons.h"
#include "partners/cupons/venda_zumpy.h"
#include "partners/exchange/troca_auxiliar.h"
#include "registry/clientes/clientes.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "support/espera_teste.h"
#include "support/processo_filho.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

using namespace partners;

class CuponsParceirosTest : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        if (HasFatalFailure()) return;
        // The exchanges' private folders go under this station, away from other tests' counts.
        temporaria_ = qgetenv("TMPDIR");
        QDir().mkpath(estacao.pasta() + "TMP");
        qputenv("TMPDIR", (estacao.pasta() + "TMP").toLocal8Bit());
        anterior_ = configuracaoAuxiliar();
        ConfiguracaoAuxiliar& c = configuracaoAuxiliar();
        c.comandoPEMUNET = c.comandoDIDURIDID = QString::fromUtf8(PDV_AUXILIAR_PARCEIROS);
        c.intervaloTomadaMs = 50;
        c.intervaloProgressoMs = 50;
        c.limiteProgressoS = 5;
        cnpj_ = frmMain().CNPJ;
        frmMain().CNPJ = QStringLiteral("11.222.333/0001-81");
        servicos_ = estacao.pasta() + "CUPONS_SIMULADOS/";
        estacao.escreva("CUPONS_SIMULADOS/ZUMPY.TXT",
                        "ZP12345|GASOLINA - DINHEIRO=5.199;GASOLINA - CREDITO=5.399|52998224725|a@b.com|abc1234|Ana\n");
        estacao.escreva("CUPONS_SIMULADOS/DESCONTO.TXT", "123456-0|5.499|52998224725|ABC1234|Beto\n");
        estacao.escreva("CUPONS_SIMULADOS/CONTA.TXT", "conta:senha");
        servidor_.start(QString::fromUtf8(PDV_CUPONS_SIMULADOS), {"--pasta", servicos_, "--porta", "0"});
        ASSERT_TRUE(servidor_.waitForStarted());
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(servicos_ + "PORTA.TXT") && t.elapsed() < 10000) QThread::msleep(20);
        const QByteArray url = "http://127.0.0.1:" + estacao.leia("CUPONS_SIMULADOS/PORTA.TXT");
        estacao.escreva("CONFIG.INI", estacao.leia("CONFIG.INI") + "[Parceiros - Configuracoes]\r\nURL Zumpy=" + url +
                                          "\r\nURL Cupom Desconto=" + url + "\r\n");
        estacao.escreva("DATA/CUPOM_DESCONTO.KEY", "conta:senha");
        QFile::setPermissions(frmMain().PastaDados + "CUPOM_DESCONTO.KEY", QFile::ReadOwner | QFile::WriteOwner);
        // The attendant with a CPF in his access profile, and his till password.
        RegFuncionario f;
        f.grave<"INDEXFIELD">(7);
        f.grave<"CODIGOPEMU">(1007);
        f.grave<"CODIGO">(7);
        f.grave<"NOME">(QStringLiteral("FRENTISTA CUPOM"));
        ASSERT_EQ(GraveFuncionario(f), 0);
        ASSERT_TRUE(GraveSenhaFuncionario(7, "777"));
        RegPerfilAcessoFuncionario perfil;
        perfil.grave<"INDEXFIELD">(7);
        perfil.grave<"CPF">(Valor::deInteiro(11144477735));
        ASSERT_TRUE(SavePerfilAcesso(perfil));
        // The customer that stands for the Zumpy partner.
        RegCliente z;
        LimpeRegistroCliente(z);
        z.grave<"INDEXFIELD">(1);
        z.grave<"CODIGOPEMU">(9500);
        z.grave<"NOME">(QStringLiteral("ZUMPY"));
        ASSERT_EQ(GraveRegistroOrdenado(ArquivoClientes(), z, true), 0);
    }
    void TearDown() override {
        servidor_.kill();
        servidor_.waitForFinished();
        configuracaoAuxiliar() = anterior_;
        frmMain().CNPJ = cnpj_;
        if (temporaria_.isEmpty()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", temporaria_);
        AbastecimentosTeste::TearDown();
    }
    QString owner(const char* coluna, int32_t abastecimento) {
        return valor(QStringLiteral("select cast(o.%1 as varchar(200)) from ABASTECIMENTO_OWNER o join ABASTECIMENTOS a "
                                    "on a.OWNER = o.INDEXFIELD where a.INDEXFIELD = %2")
                         .arg(QLatin1String(coluna))
                         .arg(abastecimento));
    }

    QString servicos_;
    QProcess servidor_;
    ConfiguracaoAuxiliar anterior_;
    QByteArray temporaria_;
    QString cnpj_;
};

TEST_F(CuponsParceirosTest, KeyLConfirmsADiscountCouponAndTheSaleTakesItsPrice) {
    const int32_t id = abasteca("01", "20,000", "5,899", 1007);
    abraTela();
    abraPainel();
    lista->linhaAtual = linhaDe(id);
    ASSERT_GE(lista->linhaAtual, 0);
    operador_.conduza(TfrmVendas_DescontoPromocional::Nome, [](QDialog& d) {
        CupomDesconto& l = static_cast<TfrmVendas_DescontoPromocional&>(d).logica();
        EXPECT_TRUE(l.Inicie());
        EXPECT_EQ(l.lBico, "1. BICO 01 - GASOLINA COMUM");
        l.CupomMudou("123456-0");
        EXPECT_TRUE(l.Consulte());
        EXPECT_EQ(l.lDesconto, "8,00");
        l.Registre();
        return l.confirmado ? 1 : 2;
    });
    lista->pressione(0, Qt::NoModifier, "L");
    EXPECT_EQ(owner("TIPO", id), "L");
    EXPECT_EQ(owner("PPL", id), "5.499");
    EXPECT_EQ(owner("DADOS_ADICIONAIS", id), "LOOUPS: BETO #CPF:529.982.247-25#");
    EXPECT_EQ(owner("PLACA", id), "ABC-1234");

    // Sold: the item at the coupon's price per litre.
    lista->linhaAtual = linhaDe(id);
    lista->pressione(Qt::Key_Return);
    const QVector<RegCupomProduto> itens = tela().documento().itens();
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].leia<"PRECO_VENDA">(), TextoToValor3Dec("5,499"));
    EXPECT_EQ(itens[0].leia<"TOTAL">(), TextoToValor("109,98"));
}

TEST_F(CuponsParceirosTest, KeyZUsesTheExchangeCouponWithTheChosenPaymentForm) {
    const int32_t id = abasteca("01", "20,000", "5,899", 1007);
    abraTela();
    abraPainel();
    lista->linhaAtual = linhaDe(id);
    operador_.conduza(TfrmZumpy_Venda::Nome, [](QDialog& d) {
        VendaZumpy& l = static_cast<TfrmZumpy_Venda&>(d).logica();
        EXPECT_TRUE(l.Inicie());
        l.VendedorCodigoMudou("7");
        l.VendedorCodigoExit();
        l.senha = "777";
        l.cupom = "ZP12345";
        l.Registre();
        return l.confirmado ? 1 : 2;
    });
    operador_.conduza(TfrmZumpy_SelecaoFormaPG::Nome, [](QDialog& d) {
        SelecaoFormaZumpy& s = static_cast<TfrmZumpy_SelecaoFormaPG&>(d).logica();
        // Cash and the credit card of the demo station's forms.
        EXPECT_EQ(s.linhas.size(), 2u);
        s.mova(1);
        s.escolha();
        return 1;
    });
    lista->pressione(0, Qt::NoModifier, "Z");
    EXPECT_EQ(owner("TIPO", id), "9");
    EXPECT_EQ(owner("PPL", id), "5.399");
    EXPECT_EQ(owner("CLIENTE_COD", id), "9500");
    EXPECT_EQ(owner("FORMAPG_CODPEMU", id), "4");
    EXPECT_EQ(owner("EMAIL", id), "A@B.COM");
    // The coupon was used once: the fueling has its owner, Z again is refused.
    espereMensagem("ATENÇÃO\r\rO abastecimento selecionado já está associado a um cliente e NÃO poderá ser utilizado!");
    lista->linhaAtual = linhaDe(id);
    lista->pressione(0, Qt::NoModifier, "Z");
}

// The service takes the coupon's use but its answer comes after the helper's limit: the operator,
// told the service did not answer, tries again. The service refuses a use posted twice (as one that
// keeps no reference would), so the till never posts it again blind: it asks first ("validate"),
// finds the coupon used and gives the fueling its owner and price with the use sent once.
TEST_F(CuponsParceirosTest, AZumpyUseAnsweredLateAndTriedAgainKeepsTheCoupon) {
    const int32_t id = abasteca("01", "20,000", "5,899", 1007);
    abraTela();
    abraPainel();
    lista->linhaAtual = linhaDe(id);
    const QString falhas = servicos_ + "FALHAS.INI";
    operador_.conduza(TfrmZumpy_Venda::Nome, [&falhas](QDialog& d) {
        VendaZumpy& l = static_cast<TfrmZumpy_Venda&>(d).logica();
        EXPECT_TRUE(l.Inicie());
        l.VendedorCodigoMudou("7");
        l.VendedorCodigoExit();
        l.senha = "777";
        l.cupom = "ZP12345";
        l.Registre();
        EXPECT_FALSE(l.confirmado);
        EXPECT_FALSE(l.fechado);
        QFile f(falhas);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[ZUMPY]\nUsoSemReferencia=S\n");
        f.close();
        l.Registre();
        return l.confirmado ? 1 : 2;
    });
    operador_.conduza(TfrmZumpy_SelecaoFormaPG::Nome, [&falhas](QDialog& d) {
        SelecaoFormaZumpy& s = static_cast<TfrmZumpy_SelecaoFormaPG&>(d).logica();
        s.mova(1);
        s.escolha();
        // The use that follows is answered past the helper's limit (5 s here).
        QFile f(falhas);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[ZUMPY]\nAtrasoMs=8000\nUsoSemReferencia=S\n");
        return 1;
    });
    operador_.responda(mrOk);
    lista->pressione(0, Qt::NoModifier, "Z");
    ASSERT_FALSE(operador_.pedidos().isEmpty());
    EXPECT_TRUE(operador_.pedidos().last().texto.contains("sem resposta")) << operador_.pedidos().last().texto.toStdString();
    esperadas_ = mensagens();
    EXPECT_EQ(esperadas_.size(), 1);
    // The station's side: the fueling has the coupon's owner and price.
    EXPECT_EQ(owner("TIPO", id), "9");
    EXPECT_EQ(owner("PPL", id), "5.399");
    EXPECT_EQ(owner("FORMAPG_CODPEMU", id), "4");
    // The service's side: the use posted once, asked about once, the coupon used once.
    const QByteArray jornal = estacao.leia("CUPONS_SIMULADOS/JORNAL.TXT");
    EXPECT_EQ(jornal.count("ZUMPY|use|"), 1) << jornal.toStdString();
    EXPECT_EQ(jornal.count("ZUMPY|validate|"), 2) << jornal.toStdString();
    EXPECT_EQ(estacao.leia("CUPONS_SIMULADOS/USADOS.TXT"), "ZUMPY|ZP12345\n");
    EXPECT_FALSE(QFile::exists(ArquivoUsosCupons()));
}

// The service takes the coupon's use and answers late, and the till is killed while it waits, then
// started at once. The use was noted before it was sent: the start asks the service, which refuses
// the coupon as used, so the fueling gets the coupon's owner and price and the operator is told;
// the use is never posted again. A use the service never took (the connection held unanswered) is
// found free at the start: forgotten, the operator told, the fueling left without an owner.
TEST_F(CuponsParceirosTest, AZumpyUseLeftByAKilledTillIsSettledAtTheStart) {
    const struct {
        const char* falha;
        bool usado;
    } casos[] = {{"AtrasoMs=30000", true}, {"SemResposta=S", false}};
    RegFormaPagamento credito;
    ASSERT_TRUE(ReturnFormaPagamento_ByCodigoPemu(4, credito));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.falha);
        QFile::remove(servicos_ + "USADOS.TXT");
        QFile::remove(servicos_ + "USOS_ZUMPY.TXT");
        QFile::remove(servicos_ + "JORNAL.TXT");
        const int32_t id = abasteca("01", "20,000", "5,899", 1007);
        estacao.escreva("CUPONS_SIMULADOS/FALHAS.INI", QByteArray("[ZUMPY]\n") + c.falha + "\nUsoSemReferencia=S\n");
        ProcessoFilho till([&](ProcessoFilho&) {
            // The coupon validated and its form chosen; F4 sends the use.
            VendaZumpy l("1", "20,000", "5,899", "117,98", QString::number(id));
            if (!l.Inicie()) return 1;
            l.VendedorCodigoMudou("7");
            l.VendedorCodigoExit();
            l.senha = "777";
            l.cupom = "ZP12345";
            l.indiceForma = credito.leia<"INDEXFIELD">();
            l.pplCupom = TextoToValor3Dec("5,399");
            l.Registre();
            return 2;
        });
        const QString esperado = c.usado ? QStringLiteral("ZUMPY|ZP12345") : QStringLiteral("ZUMPY|use|");
        const QString arquivo = servicos_ + (c.usado ? "USADOS.TXT" : "JORNAL.TXT");
        ASSERT_TRUE(EspereAte([&] { return QString::fromUtf8(estacao.leia(arquivo.mid(estacao.pasta().size()))).contains(esperado); },
                              30000))
            << "the use never reached the service";
        till.mate();

        // The start.
        QFile::remove(servicos_ + "FALHAS.INI");
        operador_.responda(mrOk);
        EXPECT_TRUE(AcerteUsosCuponsDeixados());
        ASSERT_FALSE(operador_.pedidos().isEmpty());
        const QString aviso = operador_.pedidos().last().texto;
        esperadas_ = mensagens();
        if (c.usado) {
            EXPECT_TRUE(aviso.contains("O cupom Zumpy \"ZP12345\" do abastecimento " + QString::number(id)) &&
                        aviso.contains("foi utilizado no servidor antes da parada do PDV: o abastecimento recebeu o preço do "
                                       "cupom (R$ 5,399/L)."))
                << aviso.toStdString();
            EXPECT_EQ(owner("TIPO", id), "9");
            EXPECT_EQ(owner("PPL", id), "5.399");
            EXPECT_EQ(owner("FORMAPG_CODPEMU", id), "4");
        } else {
            EXPECT_TRUE(aviso.contains("NÃO foi utilizado no servidor")) << aviso.toStdString();
            EXPECT_EQ(owner("TIPO", id), "");
        }
        const QByteArray jornal = estacao.leia("CUPONS_SIMULADOS/JORNAL.TXT");
        EXPECT_EQ(jornal.count("ZUMPY|use|"), 1) << jornal.toStdString();
        EXPECT_EQ(jornal.count("ZUMPY|validate|"), 1) << jornal.toStdString();
        EXPECT_FALSE(QFile::exists(ArquivoUsosCupons()));
        // Settled once: the next start asks nothing.
        EXPECT_TRUE(AcerteUsosCuponsDeixados());
        EXPECT_EQ(estacao.leia("CUPONS_SIMULADOS/JORNAL.TXT"), jornal);
        if (HasFailure()) break;
    }
}

// The discount service confirms the coupon but answers past the helper's limit, and the operator
// presses F4 again. The service never takes a confirmation twice (a second one is "já foi
// utilizado"): the till asks first, finds the coupon confirmed and gives the fueling its owner at
// the price the check gave, the confirmation sent once. A till killed while it waited is settled at
// the start the same way.
TEST_F(CuponsParceirosTest, ADiscountCouponConfirmedLateIsNotLostOnTheRetryNorAfterAKill) {
    for (const bool mata : {false, true}) {
        SCOPED_TRACE(mata ? "killed" : "tried again");
        QFile::remove(servicos_ + "USADOS.TXT");
        QFile::remove(servicos_ + "JORNAL.TXT");
        const int32_t id = abasteca("01", "20,000", "5,899", 1007);
        const auto cupomDesconto = [id] {
            return std::make_unique<CupomDesconto>("1", "20,000", "5,899", "117,98", QString::number(id),
                                                   Valor::deInteiro(11144477735));
        };
        if (!mata) {
            auto l = cupomDesconto();
            ASSERT_TRUE(l->Inicie());
            l->CupomMudou("123456-0");
            estacao.escreva("CUPONS_SIMULADOS/FALHAS.INI", "[DESCONTO]\nAtrasoMs=8000\nAtrasoSo=validacodigo\n");
            QString aviso;
            operador_.conduza(TfrmMyTimerDialog::NomeForma, [&aviso](QDialog& d) {
                aviso = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
                return int(mrOk);
            });
            l->Registre();
            EXPECT_TRUE(aviso.contains("sem resposta")) << aviso.toStdString();
            EXPECT_FALSE(l->confirmado);
            ASSERT_TRUE(EspereAte([this] { return estacao.leia("CUPONS_SIMULADOS/USADOS.TXT").contains("DESCONTO|123456-0"); }));
            QFile::remove(servicos_ + "FALHAS.INI");
            l->Registre();
            EXPECT_TRUE(l->confirmado);
        } else {
            estacao.escreva("CUPONS_SIMULADOS/FALHAS.INI", "[DESCONTO]\nAtrasoMs=30000\nAtrasoSo=validacodigo\n");
            ProcessoFilho till([&](ProcessoFilho&) {
                auto l = cupomDesconto();
                if (!l->Inicie()) return 1;
                l->CupomMudou("123456-0");
                l->Registre();
                return 2;
            });
            ASSERT_TRUE(EspereAte([this] { return estacao.leia("CUPONS_SIMULADOS/USADOS.TXT").contains("DESCONTO|123456-0"); },
                                  30000));
            till.mate();
            QFile::remove(servicos_ + "FALHAS.INI");
            operador_.responda(mrOk);
            EXPECT_TRUE(AcerteUsosCuponsDeixados());
            EXPECT_TRUE(operador_.pedidos().last().texto.contains("foi utilizado no servidor antes da parada do PDV"))
                << operador_.pedidos().last().texto.toStdString();
        }
        esperadas_ = mensagens();
        EXPECT_EQ(owner("TIPO", id), "L");
        EXPECT_EQ(owner("PPL", id), "5.499");
        const QByteArray jornal = estacao.leia("CUPONS_SIMULADOS/JORNAL.TXT");
        EXPECT_EQ(jornal.count("DESCONTO|validacodigo|"), 1) << jornal.toStdString();
        EXPECT_FALSE(QFile::exists(ArquivoUsosCupons()));
        if (HasFailure()) break;
    }
}

}  // namespace
