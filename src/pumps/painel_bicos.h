#pragma once
// The visual nozzle panel without a screen: one tile per nozzle (number, count and value of the
// pending fuelings) and, behind the tiles, the fuelings buffer: one entry per pending fueling of
// the automation's ABASTECIMENTOS, plus per-nozzle totals. It reloads the buffer only when the
// automation's change marker moved, every tick of its 5-second timer or when another routine
// asks; the pending-fuelings list is filled from the buffer, and its sale reads it directly.
// TfrmVendas_ListaVisualBicos draws it.
#include "common/valor.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class ListaAbastecimentos;

// The per-nozzle lists, one entry per nozzle loaded from BICOS.DAT in file order.
struct BicoPainel {
    int32_t Numero = 0;           // BicosNumero: the sale code
    QString Sigla;                // BicosSigla: first three characters of the tank abbreviation
    QString Identificacao;        // the tile's hint
    int32_t QtdePendentes = 0;    // BicosQtdePendentes
    Valor UltimoValor;            // BicosUltimoValor: kept after its fueling leaves the buffer
    int32_t TanqueLMC = 0;        // BicosTanqueLMC
    Valor VolumePendente;         // BicosVolumePendente, discontinuity marks excluded
    QString IDBomba;              // BicosIDBomba
    Valor PrecoMinimoBase;        // BicosPrecoMinimoBase; -10000 when the back office set none
    Valor PrecoMinimoAdicional;   // BicosPrecoMinimoAdicional
    QChar Status = u'L';          // the number's colour letter: "F" communication lost, "L" neutral
};

// One entry of BUFFER.ABASTECIMENTOS, its texts in the form the list shows.
struct AbastecimentoBuffer {
    int32_t BICO = 0;
    QString DIA, DATA, HORA, CLIENTE, SELECAO, VOLUME, PPL, VALOR, ENCERRANTE;
    int32_t INDEXFIELD = 0;
    QString OWNER, CHAVE, STATUS, RFID;
    int32_t VENDEDOR = 0;
    QString MODALIDADE;
    int32_t PGTOPENDCAIXA = 0;
    Valor Volume, Ppl, Valor_;     // the same numbers, for the sale and the totals
    int32_t Selecao = 0;
    int32_t Owner = 0;
    bool Descontinuidade = false;
};

class PainelBicos {
public:
    PainelBicos();
    ~PainelBicos();
    PainelBicos(const PainelBicos&) = delete;
    PainelBicos& operator=(const PainelBicos&) = delete;

    // --- Life ---------------------------------------------------------------------------------
    // The nozzles, employees and the first tick (the window's showing).
    void FormShow();
    void CarregueBicos();
    void CarregueFuncionarios();
    // The 5-second tick; skipped while busy or while the operator works in the list.
    void TimerAtualizacaoTimer();
    bool timerAtivo() const { return timerAtivo_; }

    // --- The buffer ---------------------------------------------------------------------------
    void FB_RefreshInfo();
    // The next refresh reads the automation database whatever its change marker says.
    void SoliciteRecarga() { recarregar_ = true; }
    // Fills the pending-fuelings list from the buffer.
    void AtualizeListaAbastecimentos(bool forcar);
    const std::vector<BicoPainel>& bicos() const { return bicos_; }
    const std::vector<AbastecimentoBuffer>& buffer() const { return buffer_; }
    // The buffered entry of a fueling; nullptr when the buffer no longer holds it.
    const AbastecimentoBuffer* abastecimento(int32_t indexfield) const;
    const BicoPainel* bico(int32_t numero) const;

    // --- Operations other parts use --------------------------------------------------------
    bool VerifiquePrecoMinimo(int32_t bico, Valor ppl, QString& mensagem) const;
    int32_t ReturnDescontinuidadeBico(int32_t bico) const;
    static bool PagamentoRecebido(int64_t status);
    static int16_t TipoRecebimento(int64_t status);
    void AltereModoFiltro();
    bool EmissaoAutomaticaAtiva() const { return ModoFiltro == 3; }
    void ReturnSiglaBico(int32_t bico, QString& sigla) const;
    void ReturnCodigoFuncionario(int32_t codigoPemu, QString& codigo) const;
    int32_t ReturnCodigoPemuFuncionario(int32_t codigo) const;
    void ReturnNomeFuncionario(int32_t codigoPemu, QString& nome) const;
    static void CarregueCartoesRFID(QStringList& funcionarios, QStringList& cartoes);
    int32_t ReturnVendedorRFID(const QString& cartao);
    static bool GraveVendedorAbastecimento(int32_t indexfield, int32_t vendedor);
    static bool MarquePagamentoPendenteCaixa(const QList<int32_t>& indexfields, int32_t caixa);
    // A tile was clicked: the list shows only that nozzle.
    void FiltreBico(int32_t bico);

    // --- Alerts printed on the fiscal printer (pumps/alertas_bicos.cpp) ------------------------
    // Losses and returns of communication of the nozzles longer than the limit, each printed once
    // and marked in MONITOR_ATV; short interruptions are deleted. From the panel's timer, every
    // 30 seconds (5 after a printer failure).
    void MonitoreComunicacaoBicos();
    // A tank whose pending fuelings exceed its stock: the "#PE:" alert, printed once a day for
    // the same loss and recorded in PERDACOMB_EVENTO. After each refresh of the buffer.
    void PAF_VerifiqueSeTemosPerdaDeCombustivel();
    Valor ProximaVerificacaoComunicacao;  // monotonic seconds; 0 checks at the first tick
    // The table of nozzles and tanks sent to the automation module (informacoes_estacao.h): from
    // the timer, two minutes after the panel comes up, then every ten minutes.
    void EnvieInformacoesEstacao();
    Valor ProximoEnvioInformacoes;  // monotonic seconds
    int LimiteSemComunicacao = 10;        // minutes without communication that make an alert
    // The tiles' number colour: "F" for one nozzle, "L" for all.
    void DefinaStatusBico(int32_t numero, QChar status);
    void DefinaStatusTodos(QChar status);

    // --- State other parts read or set ----------------------------------------------------------
    int16_t ModoFiltro = 0;              // 0 all, 1 received, 2 pending, 3 automatic emission
    // The last fueling of the shift whose closing started; later ones belong to the next shift. 0 none.
    int32_t UltimoAbastecimentoTurno = 0;
    QString BicosDoTurno;                // "þ"-wrapped nozzle numbers of the shift
    bool ListarSomenteBicosDoTurno = false;
    bool ForaDoTimer = false;
    bool IdentificacaoFrentistaAtiva = false;
    bool ColunaVendedorAjustada = false;
    bool SemConexaoBDAut = false;        // the panel pnSemConexaoBDAut is shown
    bool Automatico = false;             // pnAutomatico: an automatic emission runs
    bool Ocupado = false;                // cbBusy: a tick is working
    QString FiltroExclusao;
    QStringList DescontinuidadeBicos, DescontinuidadeIndexfield;
    // The nozzles whose pending count reached their automatic-emission limit (each reload, while
    // the automatic emission is on), and the texts of pnAutomatico while an emission runs.
    QStringList BicosLimiteAtingido;
    QString MensagemAutomatico;
    QString InfoAutomatico = QStringLiteral("Imprimindo documento, aguarde...");

    // The list the panel fills (the sales screen's or the open registers'); nullptr when none.
    ListaAbastecimentos* lista = nullptr;
    // What it asks of others: the fuelings held on open consumption tabs ("þ"-wrapped ids), the
    // sales screen's status line, and whether the attendant identification is reported.
    std::function<QString()> FichasAbertas;
    std::function<QString()> StatusVendas;
    std::function<void(const QString&)> DefinaStatusVendas;
    std::function<bool()> IdentificacaoFrentista;
    std::function<void()> aoMudar;

private:
    void zereTotais();
    void mudou() { if (aoMudar) aoMudar(); }
    int indiceBico(int32_t numero) const { return indiceBico_.value(numero, -1); }

    std::vector<BicoPainel> bicos_;
    QHash<int32_t, int> indiceBico_;
    std::vector<AbastecimentoBuffer> buffer_;
    QHash<int32_t, int> indiceAbastecimento_;
    QStringList funcionariosCodigoPemu_, funcionariosCodigo_, funcionariosNome_;
    QStringList rfidFuncionarios_, rfidCartoes_;
    qint64 ultimaCargaRFID_ = -1;
    bool atualizando_ = false;
    bool recarregar_ = true;
    bool timerAtivo_ = false;
};

// The panel while it exists (the one global instance); nullptr otherwise.
PainelBicos* painelBicos();

// "DD/MM/YYYY" of the fueling whose day of the month is known but not its month: this month,
// or the month before when that day is still to come this month (the automation's lists carry
// the day alone).
QString DataDoDiaDoMes(int dia, const QDate& hoje);
