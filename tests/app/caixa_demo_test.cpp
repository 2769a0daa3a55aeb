// The demonstration station opens a shift through the real registers, nozzles and employees,
// lists it, gives it to the sales screen's check, and its operator identifies himself.
#include "app/estacao_demo.h"
#include "app/frmmain.h"
#include "cash/abertura.h"
#include "cash/lista_caixas.h"
#include "cash/operador_turno.h"
#include "cash/servicos_caixa.h"
#include "cash/turno_venda.h"
#include "common/estado.h"
#include "data/bd.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"
#include "support/operador_roteirizado.h"

#include <gtest/gtest.h>

namespace {

TEST(CaixaDemoTest, EstacaoDeDemonstracaoAbreTurnoEVendeNele) {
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
    EXPECT_EQ(caixas, QStringList({"LOJA", "PISTA"}));
    ASSERT_TRUE(funcionarios.contains("OPERADOR DEMO"));
    EXPECT_FALSE(a.lista().isEmpty());  // the demo nozzles
    a.selecioneCaixa(int(caixas.indexOf("PISTA")));
    a.selecioneFuncionario(int(funcionarios.indexOf("OPERADOR DEMO")));
    ASSERT_TRUE(a.btnSaveClick());
    const int32_t turno = a.codigoTurno();
    EXPECT_GT(turno, 2000001);

    int entregues = 0;
    servicosCaixa().AbraTelaVendas = [&](auto&&...) { ++entregues; };
    ListaCaixasAbertos lista;
    lista.CarregueListaCaixasAbertos();
    ASSERT_EQ(lista.linhas().size(), 1);
    EXPECT_EQ(lista.linhas()[0].Responsavel, "OPERADOR DEMO");
    ASSERT_TRUE(lista.btnSelectClick());
    EXPECT_EQ(entregues, 1);
    EXPECT_EQ(VerifiqueTurnoDeVenda(), SituacaoTurnoVenda::Aberto);
    EXPECT_TRUE(frmMain().TurnoAberto(turno));

    OperadorTurno o;
    ASSERT_TRUE(o.Prepare(turno));
    o.definaCodigo("2");
    o.CodVendedorExit();
    EXPECT_EQ(o.VendedorNome(), "GERENTE DEMO");
    o.definaSenha("4321");
    o.btnOkClick();
    EXPECT_EQ(o.resultado(), 1);
    EXPECT_TRUE(operador.pedidos().isEmpty());

    servicosCaixa() = ServicosCaixa();
    EstadoMain& e = frmMain();
    e.CaixaAtual = -1;
    e.RegCaixaAtual.clear();
    principal.FinalizeSistema();
    TBD::libere();
    e.BDLocalConectado = e.BDServerConectado = false;
    ApliqueParametros(LeiaParametros({}), e);
    e.PortaECF = 0;
}

}  // namespace
