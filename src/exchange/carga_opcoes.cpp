#include "exchange/carga_opcoes.h"

#include "cash/fechamento/opcoes_fechamento.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "customers/opcoes/opcoes_clientes_retaguarda.h"
#include "dfe/fila/configuracao_dfe.h"
#include "exchange/opcoes_gerais.h"
#include "food/mesas_bloqueadas.h"
#include "exchange/opcoes_parceiros.h"
#include "exchange/opcoes_venda_caixa.h"
#include "exchange/tabelas_listas.h"
#include "partners/clubpetro/clubpetro.h"
#include "partners/dotz/dotz.h"
#include "payment/vales/emissao_vales.h"
#include "pumps/agenda_precos.h"
#include "server/links/tcpgas/link_retaguarda.h"

void CarregueOpcoesExchange(bool atualizacao) {
    CarregueTabelaWC6169045(atualizacao);
    CarregueOpcoesFechamentoCaixa();
    CarregueProgramacaoPrecos();
    CarregueTabelaWC6169004TC();
    CarregueOpcoesIdentificacaoCartao();
    CarregueTabelaWC6169015BV(tabelasListas().ParametrosClientes);
    // The change-coupon and fingerprint loaders fill a scratch list here; their screens load their own.
    QStringList rascunho;
    CarregueOpcoesCupomTroco(rascunho);
    CarregueOpcaoColetaBiometrica(rascunho);
    CarregueOpcoesValeCliente();
    CarregueTabelaWC6169053();
    CarregueOpcoesGerais();
    CarregueOpcoesDotzRetaguarda();
    CarregueOpcoesBeBlue(frmMain().ModoStandAlone);
    CarregueOpcoesSemParar();
    TabelasListas& t = tabelasListas();
    CarregueTabelaW6169004CA(t.CaracteristicasCodigos, t.CaracteristicasDescricoes);
    CarregueTabelaW61694TTP();
    CarregueOpcoesWC6169014();
    CarregueOpcoesClubPetroRetaguarda();
    CarregueOpcoesWC6169101();
    CarregueOpcoesMix();
    CarregueGruposSemEstoque();
    CopieArquivoWC616962();
    CopieArquivoWC6169042();
}

void CarregueOpcoesAtualizacao() {
    CarregueOpcoesEmissaoCupom();
    CarregueOpcoesPreVenda();
    CarregueOpcoesValeCompra();
    CarregueOpcoesNFe();
    CarregueOpcoesNFCe();
    CarregueOpcoesNotaSegura();
    CarregueOpcoesContaCorrente();
    CarregueOpcoesConexaoTCP();
    // This area's first: the partners' own readers then read the working copies just taken over.
    CarregueOpcoesExchange(true);
    CarregueOpcoesDotz();
    CarregueOpcoesClubPetro();
    CarregueRestricoesMesaComanda();
}
