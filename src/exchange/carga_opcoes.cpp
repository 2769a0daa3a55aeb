#include "exchange/carga_opcoes.h"

#include "customers/fichas/opcoes_prevenda.h"
#include "customers/opcoes/opcoes_clientes_retaguarda.h"
#include "dfe/fila/configuracao_dfe.h"
#include "exchange/opcoes_gerais.h"
#include "exchange/opcoes_parceiros.h"
#include "exchange/tabelas_listas.h"
#include "partners/clubpetro/clubpetro.h"
#include "partners/dotz/dotz.h"
#include "payment/vales/emissao_vales.h"
#include "server/links/tcpgas/link_retaguarda.h"

void CarregueOpcoesExchange() {
    CarregueTabelaWC6169004TC();
    CarregueTabelaWC6169015BV(tabelasListas().ParametrosClientes);
    CarregueOpcoesGerais();
    CarregueOpcoesBeBlue();
    CarregueOpcoesSemParar();
    TabelasListas& t = tabelasListas();
    CarregueTabelaW6169004CA(t.CaracteristicasCodigos, t.CaracteristicasDescricoes);
    CarregueTabelaW61694TTP();
    CarregueOpcoesWC6169014();
    CarregueOpcoesWC6169101();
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
    CarregueOpcoesDotz();
    CarregueOpcoesConexaoTCP();
    CarregueOpcoesClubPetro();
    CarregueOpcoesExchange();
}
