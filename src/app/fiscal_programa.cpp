#include "app/fiscal_programa.h"

#include "app/caixa_programa.h"
#include "app/frmmain.h"
#include "fiscal/comandos/comandos_ecf.h"
#include "fiscal/comandos/reducaoz_guardada.h"
#include "pumps/encerrantes_reducao_z.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"
#include "venda/prevendas_reducaoz.h"

void InstaleCosturasFiscal(TfrmMain& principal) {
    ServicosReducaoZGuardada& z = servicosReducaoZGuardada();
    z.emitaCuponsVolumeRemanescente = [](int32_t, const QStringList& itens) {
        TelaVendas* tela = telaVendas();
        return tela ? tela->EA_EmitaCuponsDiferencaEncerrantes(itens, false) : 1;
    };
    z.emitaCuponsFichasFechadas = [] {
        TelaVendas* tela = telaVendas();
        return tela && EmitaCuponsFichasFechadas(*tela);
    };
    z.telaVendasAberta = [] { return telaVendas() != nullptr; };
    z.terminePrograma = [&principal] { principal.close(); };
    servicosComandosECF().CanceleUltimoCupom = [&principal] { AbraCancelamentoUltimoCupom(principal); };
    servicosVendas().ComandosECF = [] {
        TelaVendas* tela = telaVendas();
        ExibaComandos(true, tela ? tela->turno().Chave : 0, tela && tela->CupomAbertoNaTela(),
                      FontesEncerrantesZDaEstacao());
    };
}
