// The demonstration station as the README's run command starts it: a fueling of its pumps and a
// shop item sold on the sales screen of a shift, paid in cash and by cheque, closed on the
// simulated fiscal printer and stored once, and the till free again.
#include "fechamento_teste.h"

#include "app/estacao_demo.h"
#include "app/frmmain.h"
#include "cash/abertura.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "data/bdaut.h"
#include "pumps/area_abastecimentos.h"
#include "pumps/forms/frmvendas_listavisualabastecimentos.h"
#include "sales/frmvendas_main.h"
#include "support/estacao_temporaria.h"
#include "support/operador_roteirizado.h"

#include <QTableWidget>

namespace {

TEST(FechamentoDemo, AFuelingAndAShopItemPaidInCashAndByChequeAreClosedAndStoredOnce) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    ASSERT_TRUE(CrieEstacaoDemo(estacao.pasta()));
    TfrmMain principal;
    ASSERT_TRUE(principal.Inicie(estacao.pasta(), {}).continuar);

    AberturaCaixa a;
    ASSERT_TRUE(a.CarregueCaixasEFuncionarios());
    a.CarregueBicosDisponiveis();
    a.FormShow();
    QStringList caixas, funcionarios;
    for (const auto& c : a.caixas()) caixas << c.Descricao;
    for (const auto& f : a.funcionarios()) funcionarios << f.Descricao;
    a.selecioneCaixa(int(caixas.indexOf("PISTA")));
    a.selecioneFuncionario(int(funcionarios.indexOf("OPERADOR DEMO")));
    ASSERT_TRUE(a.btnSaveClick());
    const int32_t chaveTurno = a.codigoTurno();
    RegCaixaTotal turno;
    ASSERT_TRUE(LeiaCaixaTotal(chaveTurno, turno));

    servicosCaixa().AbraTelaVendas(turno, QStringLiteral("PISTA"), {}, {}, 0);
    TfrmVendas_Main* vendas = frmVendas_Main();
    ASSERT_NE(vendas, nullptr);
    TelaVendas& tela = vendas->logica();
    const Valor vendaAntes = ECFSimulado(PastaECFSimulado()).dados().VendaBruta;
    auto* area = vendas->findChild<AreaAbastecimentos*>();
    ASSERT_NE(area, nullptr);
    emit area->lista()->grade()->cellDoubleClicked(0, 0);
    tela.digite(CodigoDemo(0));
    tela.Enter();
    tela.Enter();
    ASSERT_EQ(tela.documento().itens().size(), 2);
    ASSERT_TRUE(tela.CupomAbertoNaTela());
    const Valor subTotal = tela.SubTotal();
    const int32_t coo = ECFSimulado(PastaECFSimulado()).dados().COO;

    // Ten in cash, the rest by cheque.
    operador.conduza(TfrmVendas_Pgto::NomeForma, [subTotal](QDialog& d) {
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        DigitePagamento(t, {{"1", "10,00"}, {"2", ValorToTexto(subTotal - Valor::deInteiro(10))}});
        return t.fechada() ? t.resultado().resultado : 0;
    });
    tela.pressione(Qt::Key_F11);

    const int32_t chave = ConfiraVendaGravada(chaveTurno, coo, subTotal);
    EXPECT_EQ(ECFSimulado(PastaECFSimulado()).dados().VendaBruta - vendaAntes, subTotal);
    RegCupom c;
    ASSERT_TRUE(LerCupomMainPorIndexField(chave, c));
    EXPECT_EQ(c.leia<"VALOR">(0), Valor::deInteiro(10));
    EXPECT_EQ(c.leia<"VALOR">(1), subTotal - Valor::deInteiro(10));
    EXPECT_EQ(tela.PDV_StatusMSG(), "CAIXA LIVRE");
    EXPECT_FALSE(tela.CupomAbertoNaTela());

    delete vendas;
    servicosCaixa() = ServicosCaixa();
    servicosVendas() = ServicosVendas();
    EstadoMain& e = frmMain();
    e.CaixaAtual = -1;
    e.RegCaixaAtual.clear();
    principal.FinalizeSistema();
    TBDAut::libere();
    TBD::libere();
    e.BDLocalConectado = e.BDServerConectado = e.BDAutConectado = false;
    e.Config.LeituraBombasAtiva = false;
    e.PortaECF = 0;
}

}  // namespace
