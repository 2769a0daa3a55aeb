#pragma once
// The settings the payment screens read: the terminal's keys of CONFIG.INI and the back office's
// options that the data import leaves in the state. One instance for the process.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

inline constexpr const char* SecaoConfigVendas = "Modulo de Vendas - Configuracoes";

struct ConfigPagamento {
    // CONFIG.INI, section "Modulo de Vendas - Configuracoes" ("S" switches a key on).
    int QdeFormasPgtoAceitas = 4;  // payment lines shown, 1 to 4
    bool PermitirMudancaDataDeposito = false;
    bool CadastrarCheques = false;
    bool ExigirIdentificacaoVendedor = false;
    bool DispensarIdentificacaoSoCombustiveis = false;
    bool RegistrarResponsavelComoVendedor = false;
    bool ObrigarValeClienteIdentificado = false;
    bool SenhaEmissaoVale = false;
    bool PrecoEspecialCorrentistaSoAPrazo = false;
    bool ImprimirInformacoesChequeNoCF = false;
    bool ReceberApenasChequesConsultados = false;
    // Section "Impressora Fiscal - Configuracoes".
    bool GavetaLigadaECF = false;
    // Section "Sistema - Configuracoes Gerais": no printed receipt of an invoice payment.
    bool SemComprovanteFatura = false;

    // The back office's options.
    bool TrocaValoresAtiva = false;               // OP99_TROCA_VALORES_ATIVA=
    bool FormasReservadasPOS = false;             // VERUZID_FORMASPGDEFINIDAS_NAOPODEMSERUSADASNOPDV=
    int32_t FormaPadraoDebitoPOS = 0;             // VERUZID_FORMAPGPADRAO_DEBITO=
    int32_t FormaPadraoCreditoPOS = 0;            // VERUZID_FORMAPGPADRAO_CREDITO=
    QList<int32_t> CodigosRecusadosTerminal;      // WC6169033B.PEMU
    QList<int32_t> CodigosReservadosResponsavel;  // WC6169033S.PEMU
    bool LimitarAbastecimentosVale = false;       // LIMITAR_QUANTIDADE_ABASTECIMENTOS_VALECLIENTE=
    int MaximoAbastecimentosVale = 1;             // QUANTIDADE_MAXIMA_ABASTECIMENTOS_VALECLIENTE=
    bool SenhaSerieDAtiva = false;                // série D password option, with its password
    QString SenhaSerieD;                          // never logged nor shown
    bool RelacionamentoTrocoAtivo = false;        // WC6169056.PEMU "ATIVO=T"

    // The main form's state.
    Valor MargemDescontoFechamento = Valor::deBruto(999900);  // 99,99 %
    bool SeriedNoModoNormal = false;  // the série D field may be shown (fiscal coupons, normal mode)
};

ConfigPagamento& configPagamento();

// The terminal's keys from the list of CONFIG.INI (the back office's options stay as they are).
void CarregueConfigPagamento(const QStringList& config);
