#pragma once
// The handheld terminals' page service: one request of the bridge in, one page out. Holds the
// settings it was started with, the terminal registry and the sessions; it runs on the thread
// that serves the terminals and touches only its own connection to the server database.
#include "handheld/carteira_pos.h"
#include "handheld/configuracao_pos.h"
#include "handheld/pagina_terminal.h"
#include "handheld/precos_bicos_pos.h"
#include "handheld/requisicao_terminal.h"
#include "handheld/sessao_terminal.h"
#include "handheld/terminais_pos.h"

#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct ConfigPOS {
    QString EnderecoServidorPHP;  // VERUZID_ENDERECOSERVIDOR_PHP, ending in "/"
    QString CodigosGerente;       // VERUZID_CODIGOSPEMU_ACESSOGERENTE: "|code|code|"
    bool DesabilitarLoginCartao = false;
    bool PagamentoComPreset = true;
    bool DesabilitarAvulso = false;
    bool SoGerenteAvulso = true;
    bool ImpressaoCFe = false;
    bool PrecoDiferenciado = false;
    QString VendaPorBicoBicos;
    bool SoGerenteTEFAdministrativo = false;
    bool SoGerentePosicaoEncerrantes = false;
    bool SoGerenteResumoVendedor = false;
    bool SoGerenteResumoPOS = false;
    bool SoGerenteEncerramentoPOS = true;
    bool ModuloVarnel = false;
    bool CarteiraDigitalAtiva = false;
    std::shared_ptr<CarteiraPOS> Carteira;  // the station's digital wallet; none: not configured
    int CodigoEmpresa = 0;  // the station's company at the back office (seller cards with "*")
    int QdeAbastecimentosVendedor = 1;        // fuelings listed, 1 to 7
    int MinutosAbastecimentosTerminados = 60;  // older fuelings are paid only in cash; 0 no limit
    bool DesabilitarDinheiro = false;
    int32_t PrecoEspecialDebito = 0, PrecoEspecialCredito = 0;
    bool SoGerenteVendaCorrentista = false;
    bool SoGerenteSaldo = false;
    bool SoGerenteLimite = false;
    QString ArquivoFrota;  // POSFROTA.ON in the program folder: fleet cards offered
    // The station's debit-or-cash nozzles and its nozzle and special-price cache, kept by the
    // server's cycle; none: empty lists.
    const BicosPOS* BicosDebitoDinheiro = nullptr;
    const PrecosEspeciaisPOS* Precos = nullptr;
    // The fueling payments.
    int32_t FormaPadraoDebito = 0, FormaPadraoCredito = 0;  // VERUZID_FORMAPGPADRAO_DEBITO=, _CREDITO=
    bool ViaIdentificada = true;                             // VERUZID_VIA_IDENTIFICADA
    // The station's registration shown on the login page.
    QString NomeEmpresa, CNPJEmpresa, CidadeEmpresa, UFEmpresa, VersaoSistema;
    QString RazaoSocialEmpresa;  // the debt confession's creditor
    // The coupons left to the terminals: the back-office codes of the two placeholder forms.
    int32_t PgtoCupomDebito = 0, PgtoCupomCredito = 0;  // VERUZID_PGTOCUPOM_DEBITO=, _CREDITO=
    bool CreditoParceladoCupom = false;  // VERUZID_SOGERENTE_PGTOCUPOM_CREDITO_PARCELADO=T
    int TipoDANFECFe = 0;  // VERUZID_IMPRESSAOCFE_TIPODANFE=: 1 the full layout, else the summary
};
// From the back office's option lines ("NAME=value").
ConfigPOS LeiaConfigPOS(const QStringList& opcoes);

class ServicoPOS {
public:
    static constexpr char VersaoPHPEsperada[] = "1.00";

    ServicoPOS(ConfigPOS config, Conexao* conexaoServidor);

    // The page for one request, adapted to the terminal's model; what goes on the wire.
    QByteArray Atenda(const RequisicaoTerminal& requisicao);
    // Whether that terminal gets the configuration error instead of its page (every terminal but
    // a smartphone, while there is one).
    bool RecebeErroConfiguracao(const QString& terminal) const {
        return !terminais_.EhSmartphone(terminal) && !MensagemServicoInativo.isEmpty();
    }
    // The page before the adaptation; true when its builder succeeded.
    bool AtendaRequisicao(QString acao, RequisicaoTerminal& requisicao, PaginaTerminal& pagina);

    // Set by the configuration check: sent instead of any page to all but smartphones.
    QString MensagemServicoInativo;

    // The automation database's connection of the serving thread (fuelings and their payments).
    void definaConexaoAutomacao(Conexao* conexao) { conexaoAutomacao_ = conexao; }
    Conexao* conexaoAutomacao() const { return conexaoAutomacao_; }
    Conexao* conexaoServidor() const { return conexaoServidor_; }

    RegistroTerminais& terminais() { return terminais_; }
    SessoesTerminal& sessoes() { return sessoes_; }
    const ConfigPOS& config() const { return config_; }

    bool PaginaLogin(const QString& chave, PaginaTerminal& p);
    bool LoginManual(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p);
    int32_t RegistreLoginVendedor(const QString& chave, int32_t codigo, QString& msg, QString& login);
    bool PaginaMenuPrincipal(const QString& chave, PaginaTerminal& p);
    bool PaginaOutrasOpcoes(const QString& chave, PaginaTerminal& p);
    bool PaginaLeituraCartao(const QString& tipo, const QString& chave, PaginaTerminal& p);
    bool PaginaTestePost(PaginaTerminal& p);
    bool EhCodigoGerente(const QString& codigoPemu) const;
    // The card the bridge read, from the session: a failed read's response code, else the
    // masked card data.
    QString ReturnCartaoLido(const QString& chave);

    // Fuelings: the terminal's reservations in the automation database, the pending fuelings and
    // the payment choice, the nozzle entry pages and the seller chosen inside a flow.
    bool ReserveAbastecimento(const QString& chave, int32_t id, QString& msg);
    void LibereAbastecimentosReservados(const QString& chave);
    bool ExibaAbastecimentosPendentes(int32_t bico, const QString& chave, QString& msg, PaginaTerminal& p);
    // The form on which the seller types the nozzle whose fuelings he wants (MAIN_PGAB_BICO).
    bool PaginaBicoDesejado(const QString& chave, PaginaTerminal& p);
    bool SelecioneAbastecimento(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p);
    bool PaginaCalculoPrecoBico(const QString& chave, PaginaTerminal& p, QString& msg);
    bool PaginaPrecoDiferenciadoBico(const QString& chave, PaginaTerminal& p, QString& msg);
    int32_t DefinaVendedor(const QString& chave, const RequisicaoTerminal& r, QString& msg);

    // Customers: identification before a payment, and the current-account customers.
    struct ClienteLocalizado {
        int32_t codigoPemu = 0;
        QString documento, codigoId, nome;
        bool precoEspecial = false;
    };
    static bool LocalizeCliente(const QString& codigo, const QString& documento, ClienteLocalizado& c);
    bool PaginaIdentificacaoCliente(const QString& chave, PaginaTerminal& p, QString& msg);
    bool IdentifiqueCliente(const QString& chave, const RequisicaoTerminal& r, QString& msg);
    bool PaginaConfirmacaoCliente(const QString& chave, PaginaTerminal& p, QString& msg);
    bool MenuCorrentista(const QString& chave, PaginaTerminal& p, QString& msg);
    bool PaginaConsultaCorrentista(const QString& chave, PaginaTerminal& p, QString& msg);
    bool PaginaPagamentoCorrentista(const QString& chave, PaginaTerminal& p, QString& msg);
    bool ExibaConsultaCorrentista(const QString& chave, const RequisicaoTerminal& r, PaginaTerminal& p, QString& msg);
    bool PaginaDadosAdicionaisCorrentista(const QString& chave, const QString& forma, PaginaTerminal& p, QString& msg);
    bool ConfiraDadosAdicionaisCorrentista(const QString& chave, const RequisicaoTerminal& r, QString& msg);

    // Reports, sales periods and summaries printed at the terminal.
    bool PaginaResumoVendas(const QString& chave, int32_t rv, QString& msg, PaginaTerminal& p, bool porVendedor);
    bool PaginaPosicaoEncerrantes(const QString& chave, PaginaTerminal& p, QString& msg);
    bool PaginaEncerramentoPOS(const QString& chave, QString& msg, PaginaTerminal& p);
    bool ExecuteEncerramentoPOS(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p);
    bool PaginaVendaDiariaPOS(const QString& chave, QString& msg, PaginaTerminal& p);
    bool ExecuteVendaDiariaPOS(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p);
    // Prices per payment form: the calculator and the pump's price asked of the automation.
    bool PaginaPrecosPorForma(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p);
    bool ExibaCalculoPreco(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p);
    bool PaginaEscolhaFormaPrecoDif(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p);
    bool ConfirmePrecoDiferenciado(const QString& chave, int32_t bico, QString& msg, PaginaTerminal& p, Valor preco,
                                   const QString& forma);
    bool ExecutePrecoDiferenciado(const QString& chave, PaginaTerminal& p, QString& msg);
    // One look at the request; `leitura` counts the looks (the terminal asks again while pending).
    enum class RespostaPrecoDif { Aplicado, Pendente, Recusado };
    // How many looks at a pending request before the terminal is told it failed, one a second.
    static constexpr int LeiturasPrecoDiferenciado = 6;
    RespostaPrecoDif AguardeRespostaPrecoDiferenciado(const QString& chave, int32_t requisicao, QString& msg);
    int32_t SoliciteMudancaPrecoBomba(int32_t bico, int32_t vendedor, const QString& forma, Valor preco);
    // A preset paid by card: its nozzle's pump asked for the debit or credit price (the product's,
    // or the form's special price). Nothing is asked for other card kinds or with the requests
    // off; Falhou when the request was due and no row could be written.
    enum class PrecoPreset { NaoPedido, Pedido, Falhou };
    PrecoPreset SoliciteMudancaPrecoPreset(int32_t bico, int32_t vendedor, const QString& tipoCartao);
    // The card application's administrative pages and the wallet's refund pages.
    bool PaginaTEFAdministrativo(PaginaTerminal& p, int modalidade);
    bool CarteiraDigital_InformeCarrinho(const QString& chave, QString& msg, PaginaTerminal& p);
    bool CarteiraDigital_ConfirmeEstorno(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p);
    bool CarteiraDigital_Estorne(const QString& chave, QString& msg, PaginaTerminal& p);
    bool CarteiraDigital_ImprimaEstorno(const QString& chave, QString& msg, PaginaTerminal& p);
    bool ImprimaComprovante(const QString& chave, const QStringList& linhas, QString& msg, PaginaTerminal& p);

private:
    // The rows of the fueling and customer flows: true when the action was theirs.
    bool atendaAbastecimentos(const QString& acao, RequisicaoTerminal& r, PaginaTerminal& p, bool& resultado);
    // The coupon, loose and preset payment pages: true when the action was theirs.
    bool atendaCuponsAvulsos(const QString& acao, RequisicaoTerminal& r, PaginaTerminal& p, bool& resultado);
    // A seller logged in with a back-office code, else the message every flow page shows.
    bool vendedorInformado(const QString& chave, QString& msg, QString* login = nullptr);
    int32_t registreVendedor(const QString& chave, int32_t codigo, const QString& menu, QString& msg, QString& login);
    bool ehGerenteDaSessao(const QString& chave);
    // The fueling's payment page and its result; false when the action is none of theirs.
    bool AtendaPagamentoAbastecimento(const QString& acao, RequisicaoTerminal& r, PaginaTerminal& p, bool& ok);
    // The report, period, price and administration pages: true when the action was theirs.
    bool atendaResumosPrecos(const QString& acao, RequisicaoTerminal& r, PaginaTerminal& p, bool& resultado);
    // A menu page followed by the block the terminal prints.
    void acrescenteImpressao(PaginaTerminal& p, const QStringList& linhas, const QString& login, int brancos);
    bool cartaoVendedor(RequisicaoTerminal& r, PaginaTerminal& p);
    bool cartaoCorrentista(RequisicaoTerminal& r, PaginaTerminal& p);
    QString base() const { return config_.EnderecoServidorPHP; }

    ConfigPOS config_;
    Conexao* conexaoServidor_ = nullptr;
    Conexao* conexaoAutomacao_ = nullptr;
    RegistroTerminais terminais_;
    SessoesTerminal sessoes_;
};
