#pragma once
// The back office's general options and the handheld terminals' rules (WC6169779.PEMU,
// check-lined with the list pair, its lines scrambled). The loader takes a new copy over from
// the share folder and fills both groups; the settings marked "kept" below keep their previous
// value when the file is missing or fails, the others return to their defaults first.
#include "common/valor.h"

#include <QString>

struct OpcoesGerais {
    bool BonificacaoSoClientesCadastrados = false;
    bool ControleAvancadoCheques = false;
    bool DepositoSaqueCartao = false;  // kept
    bool SaquesHabilitados = false;    // kept
    int PortaPingCOMM = 0;
    QString TurnosFechamentoSemPendencia;
    bool DataRecebimentoFixa = false;  // kept
    bool DetalharICMSST = false;
    QString ArtigoICMSST;
    int ConflitoKitProduto = 0;
    bool VigenciaKits = false;
    Valor VariacaoMaximaPrecoCombustivel = Valor::deInteiro(10);
    bool BloquearCombustivelSemRFID = true;
    bool LimitarSangriaAoRecebido = false;
    bool ImpressaoGrafica = false;             // only ever set
    bool PrecoVendaComTabelaEspecial = false;  // kept
    bool AnalisePrecosAtiva = false;
    int TipoAnalisePrecos = 0;
    bool MultiplasFormasPrecoEspecial = false;  // kept
    bool DefinicoesContaNaAberturaMesa = false;
    bool ControleAvancadoItens = true;
    bool LogoutPorPedido = false;
    bool TecladoComandaVisivel = false;  // kept
    bool ScannTechAtiva = false;
    bool MedicaoSoTanquesDoCaixa = false;  // kept
    bool SolicitarLocalEntrega = true;     // kept
    bool DetalharValoresPorForma = false;
    int MinutosAtualizarMix = 3;        // kept
    int ValeCompraPrecoEspecial = 0;    // kept
    // The withdrawal numbering the cash module raises its generators to (0: no change).
    int64_t UltimaSangria = 0, UltimaColeta = 0;
};

struct OpcoesPOS {
    int FormaPadraoDebito = 0, FormaPadraoCredito = 0;
    int FormaCupomDebito = 0, FormaCupomCredito = 0;
    int FormaPrecoEspecialDebito = 0, FormaPrecoEspecialCredito = 0;
    QString EnderecoServidorPHP;
    int AbastecimentosPorVendedor = 1;
    bool FormasReservadasPOS = false;
    // Kept when the file is missing or fails.
    int MinutosAbastecimentosTerminados = 0;
    QString CodigosGerente;
    bool GerenteTEFAdministrativo = false, GerenteEncerrantes = false, GerenteResumoVendedor = false;
    bool GerenteResumoPOS = false;
    bool GerentePagamentoAvulso = true;  // reset
    bool GerenteSaldo = false, GerenteLimiteCredito = false, GerenteVendaCorrentista = false;
    bool PagamentoComPreset = true;  // reset
    bool MudarPrecoBomba = false;    // reset
    bool GerenteCreditoParcelado = false, GerenteEncerramento = false;
    bool SemDinheiro = false, SemAvulso = false, SemLoginCartao = false, SemPagamentoDirecionado = false;
    bool ImprimirCFe = false;
    int TipoDANFE = 0;
    QString BicosVendaPorBico;
    bool ViaIdentificada = false;
};

OpcoesGerais& opcoesGerais();
OpcoesPOS& opcoesPOS();

// WC6169779.PEMU. True when the file passed with at least one line.
bool CarregueOpcoesGerais();
