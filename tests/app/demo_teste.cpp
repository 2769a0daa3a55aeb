#include "demo_teste.h"

#include "estacao/estacao_grande.h"

#include "app/frmmain.h"
#include "cash/abertura.h"
#include "cash/servicos_caixa.h"
#include "app/parametros.h"
#include "common/estado.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "sales/servicos_vendas.h"

#include <gtest/gtest.h>

int32_t AbraTurnoPistaDemo() {
    AberturaCaixa a;
    EXPECT_TRUE(a.CarregueCaixasEFuncionarios());
    a.CarregueBicosDisponiveis();
    a.FormShow();
    QStringList caixas, funcionarios;
    for (const auto& c : a.caixas()) caixas << c.Descricao;
    for (const auto& f : a.funcionarios()) funcionarios << f.Descricao;
    EXPECT_EQ(caixas, QStringList({"LOJA", "PISTA"}));
    EXPECT_TRUE(funcionarios.contains("OPERADOR DEMO"));
    EXPECT_FALSE(a.lista().isEmpty());  // the demo nozzles
    a.selecioneCaixa(int(caixas.indexOf("PISTA")));
    a.selecioneFuncionario(int(funcionarios.indexOf("OPERADOR DEMO")));
    return a.btnSaveClick() ? a.codigoTurno() : 0;
}

void EncerreProgramaDemo(TfrmMain& principal) { EncerreProgramaNaEstacao(principal); }
