#pragma once
// The sales screen's clock timer without a screen: the time and date of the top bar, the
// handheld-POS pending list, the notice of prices the back office published, the automatic
// synchronisation of its exports and the watch of the network path to the data folder, whose
// loss covers the screen until the path is back. The window runs a timer at the interval it
// asks and draws the state; the clock is relogio().
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct ConfigRelogioVendas {
    bool UtilizarBaseDeDadosEmRede = false;     // "Modulo de Rede - Configuracoes"
    bool VPNViaDropBox = false;                 // on only with its "PastaDropBox" folder present
    bool IntegracaoPOSAtiva = false;
    bool AnalisePrecosExportadaParaPDV = false; // OP19_ExportacaoAtivadaParaPDV_AnalisePrecoProdutos
    int TipoAtualizacaoAnalisePrecos = 0;       // OP19_TipoAtualizacaoAnalisePrecosProdutosNoPDV
};
// From a loaded CONFIG.INI and the back office's general options (WC6169779.PEMU lines).
ConfigRelogioVendas LeiaConfigRelogioVendas(const QStringList& config, const QStringList& opcoesGerais);
// The same read from the station's files.
ConfigRelogioVendas CarregueConfigRelogioVendas();

enum class CorRede { Amarela, Lima, Vermelha };

class RelogioVendas {
public:
    static constexpr int IntervaloInicial = 5000;
    static constexpr int IntervaloCiclo = 15000;
    static constexpr int SegundosCiclo = 15;

    explicit RelogioVendas(const ConfigRelogioVendas& config) : config_(config) {}
    ConfigRelogioVendas& config() { return config_; }

    // What the screen knows at a tick.
    std::function<bool()> documentoAberto;     // a document is open on this screen
    std::function<bool()> codFocado;           // the code field has the focus
    std::function<bool()> cupomOutroPDV;       // another terminal has an open document
    std::function<void()> atualizePainelPOS;   // the handheld POS pending payments list
    std::function<void()> sincronizeDados;     // the back office's exports synchronised

    // One tick of PDV_TimerRelogio.
    void PDV_TimerRelogioTimer();
    int intervalo() const { return intervalo_; }

    QString PDV_Hora() const { return hora_; }
    QString PDV_Data() const { return data_; }
    // The same day as DD/MM/YYYY, where the bar has no room for the long form.
    QString PDV_DataCurta() const { return dataCurta_; }
    bool lRedeVisivel() const { return config_.UtilizarBaseDeDadosEmRede; }
    CorRede lRedeCor() const { return corRede_; }
    static constexpr const char* lRedeHint = "Status da conexão com a rede";
    bool pnSemConexaoRedeVisivel() const { return semConexao_; }
    QString pnSemConexaoRede_Local() const { return local_; }

    // The price-update notice.
    void AtualizeAvisoPrecosPendentes();
    bool avisoPrecosVisivel() const { return avisoPrecos_; }
    void oculteAvisoPrecos() { avisoPrecos_ = false; }

    // The file whose presence says the network path to the data folder is alive.
    static QString ArquivoRede();
    // The file the back office leaves while published prices wait for this till.
    static QString ArquivoAnalisePrecos();

private:
    ConfigRelogioVendas config_;
    bool cicloIniciado_ = false;
    int64_t proximoCiclo_ = 0;  // ms of the clock's monotonic counter
    int intervalo_ = IntervaloInicial;
    QString hora_, data_, dataCurta_, local_;
    CorRede corRede_ = CorRede::Amarela;
    bool semConexao_ = false;
    bool avisoPrecos_ = false;
};

// The click on the price-update notice. escape handles an Esc as typed on the screen; the
// access check asks for the restricted option 14; abraAtualizacao opens the dated price update
// form; atualizePrecos applies the prices at once (true when they were applied).
struct PedidoAtualizacaoPrecos {
    std::function<bool()> documentoAberto;
    std::function<bool()> cupomOutroPDV;
    std::function<void()> escape;
    std::function<bool()> acessoAtualizacao;
    std::function<void()> abraAtualizacao;
    std::function<bool()> atualizePrecos;
};
void PanelAtualizacaoProdPendenteClick(RelogioVendas& relogio, const PedidoAtualizacaoPrecos& pedido);
// After the prices were applied: the notice hidden and the date of the update in SYSTEM.INI of
// the station folder; a date that could not be written is told.
void ConcluaAtualizacaoPrecos(RelogioVendas& relogio, const QString& arquivoSystemIni);
