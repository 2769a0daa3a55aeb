#include "app/vendas_programa.h"

#include "app/caixa_programa.h"
#include "app/frmmain.h"
#include "cash/forms/frmvendas_movimento_caixa_select.h"
#include "cash/forms/frmvendas_operador.h"
#include "cash/forms/frmvendas_selecaocaixa.h"
#include "cash/servicos_caixa.h"
#include "common/dialogs/frmsenha_func.h"
#include "coupon/cupom_sql.h"
#include "coupon/tela_vendas_cupom.h"
#include "sales/frmvendas_main.h"
#include "sales/tela_vendas.h"
#include "sales/turno_vendas.h"

void InicieVendasPrograma(TfrmMain& principal) {
    instaleConsultaSituacaoCaixa(&SituacaoCaixaDeVenda);

    ServicosCaixa& c = servicosCaixa();
    // A fiscal printer that does not answer at the screen's start ends the program.
    c.AbraTelaVendas = [&principal](const RegCaixaTotal& turno, const QString& descricaoCaixa,
                                    const FuncionarioCaixa& responsavel, const FuncionarioCaixa& operador,
                                    int32_t vendedor) {
        ResultadoAbertura resultado = ResultadoAbertura::Pronta;
        AbraTelaVendas(TurnoDeVenda(turno, descricaoCaixa, responsavel, operador, vendedor), &principal, &resultado);
        if (resultado == ResultadoAbertura::EncerrarPrograma) principal.close();
    };
    c.CupomAbertoNoTerminal = [] {
        TfrmVendas_Main* tela = frmVendas_Main();
        return (tela && tela->logica().documento().BUFFER_CupomFiscalAberto()) || CupomAbertoExiste();
    };

    ServicosVendas& v = servicosVendas();
    v.SelecaoCaixa = [&principal] { AbraListaCaixas(principal); };
    v.EscolhaCaixaVenda = [] { TfrmVendas_SelecaoCaixa::Execute(); };
    v.MovimentosCaixa = [](int32_t turno) { TfrmVendas_Movimento_Caixa_Select::Execute(1, turno); };
    v.IdentifiqueOperador = [](const TurnoVenda& turno) {
        int32_t indice = 0;
        QString nome;
        return TfrmVendas_Operador::Execute(turno.Chave, indice, nome) > 0 ? indice : 0;
    };
    v.PecaLogin = [](const QString& titulo) { return int32_t(TfrmSenha_Func::PecaLogin(titulo)); };
    v.PecaAcessoOpcao = [](int16_t opcao, const QString& titulo) {
        return int32_t(TfrmSenha_Func::PecaAcessoOpcao(titulo, opcao));
    };
    v.AbrirCalculadora = [] { TfrmMain::AbrirCalculadora(); };
}
