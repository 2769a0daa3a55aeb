#pragma once
// The settings the sales screen reads from CONFIG.INI and from the back office's options: one
// record, loaded when the screen is created, so that a sale sees one set of rules from its first
// item to its last. A key missing from the file keeps the default the stations always had.
#include "common/valor.h"

#include <QString>
#include <QStringList>

struct ConfigVendas {
    // "Modulo Leitura das Bombas - Configuracoes"
    bool QEVO_Ativa = false;

    // "Modulo de Vendas - Configuracoes"
    bool SomenteLeitorCodigoBarras = false;          // Venda Obrigatoria atraves do leitor de codigo de barras
    bool PermitirVendaDeApenasUmTipoDeProduto = false;
    bool PermitirRepeticaoDeProdutoNoCF = true;
    bool BloquearVendaCombustiveis = false;          // Bloquear venda de combustiveis nos caixas
    bool PermitirVendaFracionadaUnidade = false;     // PermitirVendaFracionada_Unidade
    bool ExigirVendedorPorItem = false;
    bool ExibirVendedorItemNaLista = false;
    bool RegistrarResponsavelComoVendedor = false;
    // Desconto/acréscimo no fim do cupom fiscal: 0 never, 1 only for an identified customer's
    // sale, 2 every sale ("DescontoAcrescimoFimCupom": "S" every sale, "C" customers only).
    int DescontoAcrescimoFimCupom = 0;
    // "Modulo de Vendas - Recursos Adicionais"
    bool VenderUmaUnidade = false;                   // VenderUmaUnidadeQuandoInformadoCodigoDeVenda

    // "Impressora Fiscal - Configuracoes"
    bool BloquearVendaMaisDeUmTipoDeCombustivel = false;
    bool LerSubTotalDoCupomDaImpressoraFiscal = false;
    bool ImprimirDescontoItem = true;
    bool ImprimirAcrescimoItem = true;
    bool ImprimirUnidadeMedida = true;
    bool ImprimirDescontoPrecoEspecial = true;
    bool ImprimirAcrescimoPrecoEspecial = true;
    bool EnviarAliquotaPorValor = false;             // the printer takes rates by value, not index
    // Sold by value instead of quantity, per unit kind (litre, metre, kilogram, other).
    bool TotalEmVezDeQuantidadeLitro = false, TotalEmVezDeQuantidadeMetro = false,
         TotalEmVezDeQuantidadeQuilo = false, TotalEmVezDeQuantidadeOutra = false;
    int NumeroMaximoAbastecimentos = 300;            // per coupon, 1 to 300

    // "Sistema - Configuracoes Gerais"
    bool AutorizarVendaAlta = false;
    Valor ValorVendaAlta;

    // "Sistema - Opcoes de Acessibilidade"
    bool SenhaCancelamentoItem = false;              // Pedir senha para cancelamento de item no cupom fiscal
    bool BloquearVendedorDiferenteResponsavel = false;
    bool ExigirIdentificacaoOperador = false;

    // "Sistema - Protecao de Tela"
    bool ScreenSaverAtivo = false;
    int ScreenSaverTempoInatividade = 300;

    // "Estoque e Saldo"
    bool UtilizarControleDeEstoqueNaPista = true;
    bool PossibilitarVendaDeProdutosSemEstoque = true;
    bool SolicitarSenhaParaVendaProdutosSemEstoque = false;

    // The PAF profile blocks fuel sold without tank stock or above the tank's capacity.
    bool PAF_BloquearCombustivelSemEstoqueTanque = false;

    // "Gaveta ligada ao ECF"
    bool GavetaLigadaECF = false;

    // Back-office options.
    bool VendedorNoCampoCodigo = false;              // ID_VENDEDOR.OBRIGATORIA
    bool VendedorObrigatorioFechamento = false;      // ID_VENDEDOR.OBRIGATORIA_FECHAMENTO_CUPOM
    int ConflitoKitProduto = 0;                      // OP89_ConflitoKitProduto: 0/1 ask, 2 product, 3 kit
    bool KitsComVigencia = false;                    // OP89_HabilitarVigencia
    Valor VariacaoMaximaPreco = Valor::deInteiro(10);  // OP19_VariacaoMaximaPrecoCombustivelPDV, percent
    int32_t CodigoFuncionarioAferidor = 0;           // the calibrator's identification code
    // OP19_AtivarPrecoVendaDoCombustivelQuandoTabelaPrecoEspecial: a fuel the table does not price
    // sells at its product's price.
    bool PrecoVendaCombustivelComTabela = false;
    bool IdentificarFormaPagamentoNaAbertura = false;  // OP33_IdentificarFormaDePagamentoNaAberturaDoCupom
    bool ObrigarSelecaoFormaPagamento = false;         // OP33_ObrigarSelecaoDaFormaPGParaEmissaoDeCupom
    // WC616962.PEMU: nozzle numbers (two digits) whose fuel never takes a special price.
    QStringList BicosSemPrecoEspecial;
    // The product and service groups blocked on this terminal, each wrapped in 0xFE.
    QString GruposProdutosBloqueados, GruposServicosBloqueados;
};

// Reads the record from a loaded CONFIG.INI list (common/config_ini.h) and the process-wide state.
ConfigVendas LeiaConfigVendas(const QStringList& config);
// The record in force: loaded from CONFIG.INI when the screen is created; tests set it directly.
ConfigVendas& configVendas();

// What the program's own emissions change in the sale settings, put back however they end:
// several fuels and the same fuel again on one document, and a nozzle's number that sells litres
// instead of listing the fuelings the pumps recorded.
class ConfigEmissaoAutomatica {
public:
    ConfigEmissaoAutomatica();
    ~ConfigEmissaoAutomatica();
    ConfigEmissaoAutomatica(const ConfigEmissaoAutomatica&) = delete;
    ConfigEmissaoAutomatica& operator=(const ConfigEmissaoAutomatica&) = delete;

private:
    bool umTipo_, repeticao_, automacao_;
};
// The back office's option lines the sale reads: the general options (WC6169779.PEMU), the
// payment forms' (WC6169033.PEMU) and the nozzles without special prices (WC616962.PEMU).
void LeiaOpcoesRetaguardaVendas(ConfigVendas& c, const QStringList& gerais, const QStringList& formas,
                                const QStringList& bicosSemPrecoEspecial);
// Loads CONFIG.INI and the option files into configVendas(); false when CONFIG.INI could not be
// read (defaults kept).
bool CarregueConfigVendas();
